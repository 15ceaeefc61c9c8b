// The hallway map: doors and their pictures, the level file's Map element, nameplates and clicks, level
// completion, reset, showing, drawing and the saved-game record.
#include "HallwayFixtures.h"

#include <algorithm>
#include <sstream>

#include "core/Common.h"
#include "data/XMLParser.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "hallway/Door.h"
#include "items/Item.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "widgets/ButtonWidget.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"
#include "xmlwriter/XMLWriter.h"

using hallwaytest::HallwayTest;

namespace
{
uint32_t Pixel(Vexa::Image* image, int x, int y)
{
    // Assumes the picture is a MemoryImage. Pixels are in rows, so (5, 5) in a 40-wide picture is
    // bits[5 * 40 + 5] = bits[205].
    auto* memory = dynamic_cast<Vexa::MemoryImage*>(image);
    return memory->GetBits()[y * memory->GetWidth() + x];
}

int Channel(uint32_t pixel, int shift)
{
    // Returns the byte at the given shift; 16, 8 and 0 pick the three colour bytes below the top
    // one.
    return static_cast<int>((pixel >> shift) & 0xFF);
}

int NextButtons(GameScreens::Map& map)
{
    // Counts the children that are buttons with the BUTTON_NEXT id, so a test can show that
    // repeated LevelUp calls leave only one.
    return static_cast<int>(std::count_if(map.mWidgets.begin(), map.mWidgets.end(),
                                          [](Vexa::Widget* w)
                                          {
                                              auto* b = dynamic_cast<Vexa::ButtonWidget*>(w);
                                              return b != nullptr && b->mId == GameScreens::Map::BUTTON_NEXT;
                                          }));
}

Vexa::ButtonWidget* Button(GameScreens::Map& map, int door)
{
    // The door index is not range-checked; callers pass 0 to 5.
    return map.mDoors[static_cast<size_t>(door)]->GetButtonWidget();
}

// Doors 0 to 5 lead to rooms r0 to r5.
const char* const kSixDoors = "<Door ID=\"0\" door_name=\"Study\" room_name=\"r0\"/>"
                              "<Door ID=\"1\" door_name=\"Attic\" room_name=\"r1\"/>"
                              "<Door ID=\"2\" room_name=\"r2\"/>"
                              "<Door ID=\"3\" room_name=\"r3\"/>"
                              "<Door ID=\"4\" room_name=\"r4\"/>"
                              "<Door ID=\"5\" room_name=\"r5\"/>";
} // namespace

TEST_F(HallwayTest, DoorsStandAtTheirPlacesWithTheirMadePictures)
{
    // Door 1's rectangle is 30 x 150, the cel of its two-column picture. The others take the full
    // 40 x 200 picture.
    const Vexa::TRect<int> expected[6] = {{7, 68, 40, 200},   {128, 151, 30, 150}, {468, 150, 40, 200},
                                          {531, 67, 40, 200}, {191, 192, 40, 200}, {430, 191, 40, 200}};
    ASSERT_EQ(mMap->mDoors.size(), 6u);
    for (int n = 0; n < 6; ++n)
    {
        Vexa::ButtonWidget* button = Button(*mMap, n);
        EXPECT_EQ(button->mId, n);
        EXPECT_EQ(button->GetRect(), expected[n]) << n;
        EXPECT_EQ(button->mParent, mMap.get());
        EXPECT_TRUE(mMap->mDoors[static_cast<size_t>(n)]->GetVisible());
        // Hover: the door (0x40, 0x20, 0x10 + n) drawn normally, then additively over itself: doubled.
        const uint32_t hover = Pixel(button->mImageHover, 5, 5);
        // Example: door 2's low byte is 0x12, so its hover low byte is near 0x24; a tolerance of 2
        // allows for blending rounding.
        EXPECT_NEAR(Channel(hover, 16), 0x80, 2) << n;
        EXPECT_NEAR(Channel(hover, 8), 0x40, 2) << n;
        EXPECT_NEAR(Channel(hover, 0), 2 * (0x10 + n), 2) << n;
        // Disabled: the half-transparent black overlay over the door halves it.
        const uint32_t grey = Pixel(button->mImageDisabled, 5, 5);
        // The door bytes 0x40 and 0x20, under the half-transparent black overlay, come out near
        // 0x20 and 0x10.
        EXPECT_NEAR(Channel(grey, 16), 0x20, 2) << n;
        EXPECT_NEAR(Channel(grey, 8), 0x10, 2) << n;
    }
    // Six doors, and twelve made pictures are expected.
    EXPECT_EQ(mMap->mMadeImages.size(), 12u);
    ASSERT_EQ(mMap->mWidgets.size(), 7u) << "six doors and the menu button";
    EXPECT_EQ(mMap->mWidgets.back()->GetRect(), Vexa::TRect<int>(662, 530, 126, 22));
    // The decor button exists but is not a child of the map, and no next button exists before the
    // level is complete.
    EXPECT_FALSE(mMap->HasWidget(mMap->mDecorButton));
    EXPECT_EQ(mMap->mNextButton, nullptr);
}

TEST_F(HallwayTest, DoorElementsFindTheirDoorByTheLeadingNumberOfTheirId)
{
    struct Case
    {
        const char* body;
        int door; // the door renamed "X", or -1 for none
    };
    // The ID's leading number picks the door. "abc" and an empty ID both count as 0, "2x" counts
    // as 2, and 7, -1 or a missing ID change no door at all.
    const Case cases[] = {
        {"<Door ID=\"abc\" door_name=\"X\"/>", 0}, {"<Door ID=\"\" door_name=\"X\"/>", 0},
        {"<Door ID=\"2x\" door_name=\"X\"/>", 2},  {"<Door ID=\"5\" door_name=\"X\"/>", 5},
        {"<Door ID=\"7\" door_name=\"X\"/>", -1},  {"<Door ID=\"-1\" door_name=\"X\"/>", -1},
        {"<Door door_name=\"X\"/>", -1},
    };
    for (const Case& c : cases)
    {
        // Reset before each case puts every name back to its default, "10" + n (for example "103"
        // for door 3), so only the door this case names reads "X".
        mMap->ResetMap();
        ReadMap(c.body);
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(mMap->mDoors[static_cast<size_t>(n)]->GetDoorName(),
                      n == c.door ? "X" : "10" + std::to_string(n))
                << c.body;
    }
}

TEST_F(HallwayTest, SecondDoorElementOverridesOnlyWhatItNames)
{
    // The second element names only door_name, so the room, the visibility and the button's
    // visibility set by the first element stay as they were.
    ReadMap("<Door ID=\"3\" visible=\"false\" door_name=\"Cellar\" room_name=\"data/rooms/cellar.xml\"/>"
            "<Other><Door ID=\"3\" door_name=\"Vault\"/></Other>");
    GameItems::Door* door = mMap->mDoors[3];
    EXPECT_EQ(door->GetDoorName(), "Vault") << "elements inside others are read as if they stood in Map";
    EXPECT_EQ(door->GetRoomName(), "data/rooms/cellar.xml");
    EXPECT_FALSE(door->GetVisible());
    EXPECT_FALSE(door->GetButtonWidget()->mVisible);
}

TEST_F(HallwayTest, ItemsArePlainAndAppendAcrossMapElements)
{
    // The item_type and bonus_type attributes do not make a bonus item here: the map builds a
    // plain Item, and a second Map element adds to the list instead of replacing it.
    ReadMap("<Item name=\"vase\" item_type=\"bonus_item\" bonus_type=\"2\"/>");
    ReadMap("<Item name=\"lamp\"/>");
    ASSERT_EQ(mMap->mItems.size(), 2u);
    GameItems::Item* first = mMap->mItems[0];
    EXPECT_EQ(typeid(*first), typeid(GameItems::Item));
    EXPECT_EQ(mMap->mItems[0]->GetName(), "vase");
    EXPECT_EQ(mMap->mItems[1]->GetName(), "lamp");
}

TEST_F(HallwayTest, LastParticleWithAPathIsShownAndAnimatedCountsByPresence)
{
    const std::string still = Psi("still", 10, 20, false);
    const std::string travel = Psi("travel", 30, 40, true);
    // The empty path and the missing path do not replace the effect loaded from the "still" file,
    // so its x of 10 stays; that file has no travel path and is not playing.
    ReadMap("<Particle path=\"" + still + "\"/><Particle path=\"\"/><Particle/>");
    EXPECT_FLOAT_EQ(mMap->mParticles->mLocation.x, 10.0f);
    EXPECT_FALSE(mMap->mParticles->mPlaying);

    // The travel file's effect plays even though its animated value is "false".
    ReadMap("<Particle path=\"" + travel + "\" animated=\"false\"/>");
    EXPECT_TRUE(mMap->mParticles->mPlaying);

    // Reset leaves the effect alone.
    mMap->ResetMap();
    EXPECT_TRUE(mMap->mParticles->mPlaying);
}

TEST_F(HallwayTest, MapWithoutItsEndTagKeepsWhatWasRead)
{
    Vexa::XMLParser parser;
    // The text stops before the Map end tag; the map keeps the door and the item it had read when
    // the input ran out.
    parser.SetStringSource("<Level><Map><Door ID=\"1\" door_name=\"Attic\"/><Item name=\"a\"/>");
    Vexa::XMLElement element;
    while (parser.NextElement(&element) && element.mValue != "Map")
    {
    }
    mMap->ParseXML(&parser, &element);
    EXPECT_EQ(mMap->mDoors[1]->GetDoorName(), "Attic");
    EXPECT_EQ(mMap->mItems.size(), 1u);
}

TEST_F(HallwayTest, ResetNamesTheDoorsAgainAndDropsTheLevel)
{
    // Sets up a level with every kind of state that reset should clear: named doors, a hidden
    // door, a disabled room, an item and a completed level.
    ReadMap(std::string(kSixDoors) + "<Door ID=\"4\" visible=\"false\"/><Item name=\"a\"/>");
    mMap->DisableRoom("r1");
    mMap->LevelUp();
    mMap->ResetMap();
    for (int n = 0; n < 6; ++n)
    {
        GameItems::Door* door = mMap->mDoors[static_cast<size_t>(n)];
        EXPECT_EQ(door->GetDoorName(), "10" + std::to_string(n));
        EXPECT_EQ(door->GetRoomName(), "");
        EXPECT_TRUE(door->GetVisible());
        EXPECT_TRUE(door->GetButtonWidget()->mVisible);
        EXPECT_FALSE(door->GetButtonWidget()->mDisabled);
    }
    EXPECT_TRUE(mMap->mItems.empty());
    EXPECT_EQ(mMap->mNextButton, nullptr);
    EXPECT_EQ(NextButtons(*mMap), 0);
    // Twelve made pictures remain after reset, not twenty-four.
    EXPECT_EQ(mMap->mMadeImages.size(), 12u) << "pictures made anew, the old ones freed";
}

TEST_F(HallwayTest, NameplatesAnswerInTheirHalfOpenHitRectangles)
{
    ReadMap(kSixDoors);
    // (left, top, width of the texture's cel at the door's scale, height of the plate)
    struct Case
    {
        int door;
        Vexa::TRect<int> hit;
        Vexa::TRect<int> plate;
    };
    // The hit rectangle takes the texture cel's width (50 at full scale), while the drawn plate
    // takes the full texture width (100). At scales below 1, each size is truncated.
    const Case cases[] = {
        {0, {7, 68, 50, 40}, {7, 68, 100, 40}},
        {1, {128, 163, 40, 32}, {128, 163, 80, 32}}, // left edge, 12 down
        {2, {428, 162, 40, 32}, {428, 162, 80, 32}}, // flush with the button's right edge 468 + 40
        {3, {471, 67, 50, 40}, {471, 67, 100, 40}},
        {4, {191, 242, 32, 26}, {191, 242, 65, 26}}, // 0.65: 32.49.. and 64.99.. and 25.99.. truncated
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(mMap->PlateRect(c.door), c.plate) << c.door;
        EXPECT_EQ(mMap->PlateHitRect(c.door), c.hit) << c.door;
        const std::string room = "OnSelectRoom r" + std::to_string(c.door);
        mListener.mCalls.clear();
        // The bottom-right pixel inside the rectangle selects the door's room.
        mMap->MouseUp(c.hit.mX + c.hit.mWidth - 1, c.hit.mY + c.hit.mHeight - 1, 0, 1);
        EXPECT_EQ(mListener.mCalls, std::vector<std::string>{room}) << c.door;
        mListener.mCalls.clear();
        // One past the right edge and one past the bottom edge both miss: the rectangle is
        // half-open.
        mMap->MouseUp(c.hit.mX + c.hit.mWidth, c.hit.mY, 0, 1);
        mMap->MouseUp(c.hit.mX, c.hit.mY + c.hit.mHeight, 0, 1);
        EXPECT_TRUE(mListener.mCalls.empty()) << c.door;
    }
}

TEST_F(HallwayTest, PlatesFollowTheDoorsFlagsNotTheButtons)
{
    // Door 0 is hidden by its element, while door 3 has only its button disabled through
    // DisableRoom.
    ReadMap(std::string(kSixDoors) + "<Door ID=\"0\" visible=\"false\"/>");
    mMap->DisableRoom("r3");
    EXPECT_TRUE(Button(*mMap, 3)->mDisabled);

    // (8, 69) lies in door 0's plate area, but the hidden door has no plate, so neither hover nor
    // a click there reaches it.
    mMap->MouseMove(8, 69);
    EXPECT_FALSE(Button(*mMap, 0)->mIsOver) << "an inactive door has no plate";
    mMap->MouseUp(8, 69, 0, 1);
    EXPECT_TRUE(mListener.mCalls.empty());

    // (472, 68) is inside door 3's plate, which starts at (471, 67); the plate still lights and
    // selects its room even though the button is disabled.
    mMap->MouseMove(472, 68);
    EXPECT_TRUE(Button(*mMap, 3)->mIsOver) << "a complete room's plate still lights";
    mMap->MouseUp(472, 68, 1, 1);
    EXPECT_EQ(mListener.mCalls, std::vector<std::string>{"OnSelectRoom r3"});

    // Moving away from the door clears its hover; moving over its button leaves it to the button.
    mMap->MouseMove(300, 500);
    EXPECT_FALSE(Button(*mMap, 3)->mIsOver);
}

TEST_F(HallwayTest, DrawingAsksTheCountOfActiveDoorsOnly)
{
    // Door 2 is hidden, so the map asks for its room's count only for the other five; r5's count
    // is still asked for even though its button is disabled.
    ReadMap(std::string(kSixDoors) + "<Door ID=\"2\" visible=\"false\"/>");
    mMap->DisableRoom("r5");
    Vexa::MemoryImage screen;
    screen.Create(800, 600);
    Vexa::Graphics g(&screen);
    // The map is sized to the whole 800 x 600 screen before drawing, so the doors and plates lie
    // inside the drawing area.
    mMap->Resize(0, 0, 800, 600);
    mMap->Draw(&g);
    mMap->DrawOverlay(&g);
    // A disabled button does not disable the door: the plate is drawn with the room's count.
    EXPECT_EQ(mListener.mCountsAsked, (std::vector<std::string>{"r0", "r1", "r3", "r4", "r5"}));

    mListener.mCountsAsked.clear();
    mMap->LevelUp();
    mMap->DrawOverlay(&g);
    // After LevelUp no plates are drawn, so no counts are asked for.
    EXPECT_TRUE(mListener.mCountsAsked.empty()) << "no plates once the level is complete";
}

TEST_F(HallwayTest, LevelUpMakesOneNextButtonAndAnyClickLeadsToTheHall)
{
    ReadMap(kSixDoors);
    mApp.mWidgetManager->AddWidget(mMap.get());
    // The second LevelUp must not add another next button.
    mMap->LevelUp();
    mMap->LevelUp();
    EXPECT_EQ(NextButtons(*mMap), 1);
    ASSERT_NE(mMap->mNextButton, nullptr);
    // The next button sits at y 1175, below the 600-pixel screen, so the click at (300, 520) does
    // not land on it; the check below shows that this click still leads to OnExitMapToMiniGames.
    EXPECT_EQ(mMap->mNextButton->GetRect(), Vexa::TRect<int>(275, 1175, 100, 25));
    for (int n = 0; n < 6; ++n)
        EXPECT_TRUE(Button(*mMap, n)->mDisabled) << n;

    // Once the level is complete, plates no longer light up.
    mMap->MouseMove(8, 69);
    EXPECT_FALSE(Button(*mMap, 0)->mIsOver);
    mApp.mSounds.clear();
    Click(300, 520);
    EXPECT_EQ(mListener.mCalls, std::vector<std::string>{"OnExitMapToMiniGames"});
    // Only the click sound is heard: the move to (300, 520) plays no hover sound.
    EXPECT_EQ(mApp.mSounds, std::vector<int>{hallwaytest::kMouseClick});
}

TEST_F(HallwayTest, ButtonsReportAfterTheClickSound)
{
    ReadMap(kSixDoors);
    mApp.mWidgetManager->AddWidget(mMap.get());
    mApp.mSounds.clear();
    // (20, 250) is inside door 0's button (y 68 to 267) but below its plate (y 68 to 107), so the
    // button handles the click, not the plate.
    Click(20, 250); // door 0's button, below its plate
    EXPECT_EQ(mListener.mCalls, std::vector<std::string>{"OnSelectRoom r0"});
    EXPECT_EQ(mApp.mSounds, (std::vector<int>{hallwaytest::kMouseOver, hallwaytest::kMouseClick}));
    mListener.mCalls.clear();
    // (700, 540) lies in the menu button at (662, 530, 126, 22), which reports OnExitMap.
    Click(700, 540);
    EXPECT_EQ(mListener.mCalls, std::vector<std::string>{"OnExitMap"});
}

TEST_F(HallwayTest, ShowingStartsTheHallwaySongAndShowsTheDoorsTheLevelUses)
{
    // The door is hidden by its element while its button is forced visible below, so showing the
    // map must set the button back from the door's flag.
    ReadMap("<Door ID=\"1\" visible=\"false\"/>");
    Button(*mMap, 1)->mVisible = true;
    mApp.mWidgetManager->AddWidget(mMap.get());
    // Showing the map fades out all music and then fades in song 2.
    EXPECT_EQ(mApp.mMusic->mCalls, (std::vector<std::string>{"FadeOutAll", "FadeIn 2"}));
    EXPECT_EQ(mMap->GetRect(), Vexa::TRect<int>(0, 0, 800, 600));
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, mMap.get());
    EXPECT_FALSE(Button(*mMap, 1)->mVisible);
    EXPECT_TRUE(Button(*mMap, 0)->mVisible);
    EXPECT_EQ(mMap->mMadeImages.size(), 12u);

    mApp.mWidgetManager->RemoveWidget(mMap.get());
    mApp.mMusic->mCalls.clear();
    // With song 2 already playing, showing the map again makes no music calls at all.
    mApp.mMusic->mPlaying = 2;
    mApp.mWidgetManager->AddWidget(mMap.get());
    EXPECT_TRUE(mApp.mMusic->mCalls.empty()) << "the song plays on";
}

TEST_F(HallwayTest, RecordHoldsEveryDoorButtonsDisabledFlag)
{
    // Door 2 is hidden, yet the record below still has a line for it: one line per door button.
    ReadMap("<Door ID=\"2\" visible=\"false\"/>");
    const bool flags[6] = {true, false, true, false, false, true};
    for (int n = 0; n < 6; ++n)
        Button(*mMap, n)->mDisabled = flags[n];
    std::ostringstream out;
    out << *mMap;
    // Each door button's disabled flag is written as 1 or 0 on its own line, in door order.
    EXPECT_EQ(out.str(), "1\n0\n1\n0\n0\n1\n");

    GameScreens::Map restored(&mListener);
    std::istringstream in(out.str());
    EXPECT_TRUE(in >> restored);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(Button(restored, n)->mDisabled, flags[n]) << n;

    GameScreens::Map damaged(&mListener);
    // The third line "x" makes reading fail. The first two flags have already been applied, and
    // the buttons after them keep their default, not disabled.
    std::istringstream bad("1\n1\nx\n1\n");
    EXPECT_FALSE(bad >> damaged);
    EXPECT_TRUE(Button(damaged, 0)->mDisabled);
    EXPECT_TRUE(Button(damaged, 1)->mDisabled);
    EXPECT_FALSE(Button(damaged, 2)->mDisabled);
    EXPECT_FALSE(Button(damaged, 3)->mDisabled);
}

TEST_F(HallwayTest, WrittenMapReadsBackWithoutItsParticleLine)
{
    mMap->ResetMap();
    // Door 5 has no door_name, so it is written with its default name "105"; the particle effect
    // is read from a file written by Psi.
    ReadMap(std::string(kSixDoors) +
            "<Door ID=\"5\" visible=\"false\"/><Item name=\"lamp\"/><Particle path=\"" +
            Psi("p", 1, 2, false) + "\"/>");
    const std::string path = mFolder + "/map.xml";
    Vexa::XMLWriter writer;
    ASSERT_TRUE(writer.OpenFile(path));
    mMap->WriteXML(&writer);
    ASSERT_TRUE(writer.CloseFile());
    const std::string text = gmtest::ReadFile(path);
    // WriteXML writes no Particle element.
    EXPECT_EQ(text.find("Particle"), std::string::npos);
    EXPECT_NE(text.find("<Door ID=\"5\" visible=\"false\" door_name=\"105\" room_name=\"r5\"/>"),
              std::string::npos);

    GameScreens::Map other(&mListener);
    Vexa::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path));
    Vexa::XMLElement element;
    ASSERT_TRUE(parser.NextElement(&element));
    // The first element of the written file is the map's own start tag, which is handed to
    // ParseXML just as ReadMap does.
    other.ParseXML(&parser, &element);
    for (int n = 0; n < 6; ++n)
    {
        EXPECT_EQ(other.mDoors[static_cast<size_t>(n)]->GetDoorName(),
                  mMap->mDoors[static_cast<size_t>(n)]->GetDoorName());
        EXPECT_EQ(other.mDoors[static_cast<size_t>(n)]->GetRoomName(), "r" + std::to_string(n));
        EXPECT_EQ(other.mDoors[static_cast<size_t>(n)]->GetVisible(), n != 5);
    }
    ASSERT_EQ(other.mItems.size(), 1u);
    EXPECT_EQ(other.mItems[0]->GetName(), "lamp");
}
