// The mini-games hall: its buttons and fuse from the mask, the blink and the spark run's sounds at exact
// updates, the reports of its buttons, the level-file element and the saved-game record.
#include "minigames/minigameshall.h"

#include <gtest/gtest.h>

#include <sstream>

#include "DrawRecorder.h"
#include "MiniGameTestSupport.h"
#include "TestEnvironment.h"
#include "data/XMLParser.h"
#include "graphics/Graphics.h"
#include "hallway/Door.h"
#include "hallway/Map.h"
#include "items/Item.h"
#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "minigames/animatedbutton.h"
#include "resids/Res.h"
#include "xmlwriter/XMLWriter.h"

using GameScreens::MiniGamesHall;
using gmtest::BlankPicture;
using gmtest::DrawCall;
using gmtest::DrawRecorder;
using minigametest::GameTestApp;
using minigametest::RecordingHallListener;
using Vexa::TRect;

namespace
{
// Values start at 101 and run on one by one, so each sound the application records can be told
// apart, and SPARK_1 + i names the i-th spark sound.
enum Sound
{
    CLICK = 101,
    OVER,
    FUSE_CHARGED,
    ELEVATOR_CHARGED,
    SPARK_1,
    SPARK_2,
    SPARK_3,
    SPARK_4,
    SPARK_5,
    SPARK_6
};

// The hall's pictures and sounds, bound to the resource globals for the fixture's life.
struct HallResources
{
    // Points every hall picture and sound global at this struct's own pictures and ids, so each
    // draw and each played sound can be matched to a member or an enumerator; all six game buttons
    // share one picture.
    HallResources()
    {
        Vexa::IMAGE_HALLWAY = &hallway;
        Vexa::IMAGE_ELEVATOR_BAR = &bar;
        Vexa::IMAGE_FUSE_CHARGED = &charged;
        Vexa::IMAGE_FUSE_NOT_CHARGED = &notCharged;
        Vexa::IMAGE_ELEVATOR_GO_ACTIVE = &goActive;
        Vexa::IMAGE_ELEVATOR_GO_DISABLED = &goDisabled;
        Vexa::IMAGE_ELEVATOR_GO_MOUSE_OVER = &goOver;
        Vexa::IMAGE_ELEVATOR_CHARGED = &lampOn;
        Vexa::IMAGE_ELEVATOR_NOT_CHARGED = &lampOff;
        Vexa::IMAGE_MENU_BUTTON = &menu;
        Vexa::IMAGE_MENU_BUTTON_OVER = &menuOver;
        Vexa::IMAGE_MINIGAMES_BAR = &minigamesBar;
        Vexa::Image** games[] = {&Vexa::IMAGE_PUZZLE_BUTTON, &Vexa::IMAGE_FLY_BUTTON,
                                 &Vexa::IMAGE_SIMON_BUTTON,  &Vexa::IMAGE_ROPES_BUTTON,
                                 &Vexa::IMAGE_MATCH3_BUTTON, &Vexa::IMAGE_FISH_BUTTON};
        for (Vexa::Image** game : games)
            *game = &gameButton;
        Vexa::SOUND_MOUSE_CLICK = CLICK;
        Vexa::SOUND_MOUSE_OVER = OVER;
        Vexa::SOUND_FUSE_CHARGED = FUSE_CHARGED;
        Vexa::SOUND_ELEVATOR_CHARGED = ELEVATOR_CHARGED;
        int* sparks[] = {&Vexa::SOUND_FUSE_SPARK_1, &Vexa::SOUND_FUSE_SPARK_2, &Vexa::SOUND_FUSE_SPARK_3,
                         &Vexa::SOUND_FUSE_SPARK_4, &Vexa::SOUND_FUSE_SPARK_5, &Vexa::SOUND_FUSE_SPARK_6};
        // The six spark sounds get SPARK_1 to SPARK_6 in order, which the spark run's expected
        // sound list depends on.
        for (int i = 0; i < 6; i++)
            *sparks[i] = SPARK_1 + i;
    }
    // Resets the picture globals to null, so nothing read after the fixture ends sees pictures
    // that have been destroyed.
    ~HallResources()
    {
        Vexa::IMAGE_HALLWAY = Vexa::IMAGE_ELEVATOR_BAR = Vexa::IMAGE_FUSE_CHARGED = nullptr;
        Vexa::IMAGE_FUSE_NOT_CHARGED = Vexa::IMAGE_ELEVATOR_GO_ACTIVE = Vexa::IMAGE_ELEVATOR_GO_DISABLED =
            nullptr;
        Vexa::IMAGE_ELEVATOR_GO_MOUSE_OVER = Vexa::IMAGE_ELEVATOR_CHARGED = Vexa::IMAGE_ELEVATOR_NOT_CHARGED =
            nullptr;
        Vexa::IMAGE_MENU_BUTTON = Vexa::IMAGE_MENU_BUTTON_OVER = Vexa::IMAGE_MINIGAMES_BAR = nullptr;
        Vexa::IMAGE_PUZZLE_BUTTON = Vexa::IMAGE_FLY_BUTTON = Vexa::IMAGE_SIMON_BUTTON = nullptr;
        Vexa::IMAGE_ROPES_BUTTON = Vexa::IMAGE_MATCH3_BUTTON = Vexa::IMAGE_FISH_BUTTON = nullptr;
    }
    // The sizes fix the expected rectangles: game buttons 100 x 60, GO 40 x 24, and menu 120 x 50.
    // The lamp is 50 wide in two cels, so button 202 is 25 wide.
    BlankPicture hallway{800, 600}, bar{60, 600}, charged{20, 30}, notCharged{20, 30};
    BlankPicture goActive{40, 24}, goDisabled{40, 24}, goOver{40, 24}, lampOn{50, 60, 2, 1},
        lampOff{50, 60, 2, 1};
    BlankPicture menu{120, 50}, menuOver{120, 50}, minigamesBar{800, 80}, gameButton{100, 60};
};

// Members are destroyed in reverse order, so the hall goes before the application whose widget
// manager holds it.
class HallTest : public ::testing::Test
{
protected:
    // The hall is a member, not a heap widget, so it is taken off the screen here; otherwise the
    // widget manager would still hold it after it is destroyed.
    ~HallTest() override
    {
        if (hall.mWidgetManager != nullptr)
            app.mWidgetManager->RemoveWidget(&hall);
    }

    // Re-adding a hall that is already shown removes it first; each add reports "enter" again and
    // lays out the buttons afresh after games are won.
    void Show()
    {
        if (hall.mWidgetManager != nullptr)
            app.mWidgetManager->RemoveWidget(&hall);
        app.mWidgetManager->AddWidget(&hall);
    }

    // The hall's children as "id" or "id!" for one that ignores the mouse.
    std::vector<std::string> Buttons()
    {
        std::vector<std::string> ids;
        for (Vexa::Widget* child : hall.mWidgets)
        {
            // Every child of the hall is expected to be a ButtonWidget.
            auto* button = dynamic_cast<Vexa::ButtonWidget*>(child);
            ids.push_back(std::to_string(button->mId) + (button->mAcceptsMouse ? "" : "!"));
        }
        return ids;
    }

    Vexa::ButtonWidget* Button(int id)
    {
        for (Vexa::Widget* child : hall.mWidgets)
        {
            auto* button = dynamic_cast<Vexa::ButtonWidget*>(child);
            if (button->mId == id)
                return button;
        }
        // Null when no child carries the id.
        return nullptr;
    }

    // The fuse segments drawn charged, by k (0 the bottom one).
    std::vector<int> ChargedSegments()
    {
        // Each charged segment is drawn at x 760 (800 - 30 - 10), 35 pixels above the one below
        // it, so k = (360 - y) / 35: y 360 gives 0, and y 325 gives 1.
        DrawRecorder screen(800, 600);
        Vexa::Graphics g(&screen);
        hall.Draw(&g);
        std::vector<int> segments;
        for (const DrawCall& call : screen.DrawsOf(&resources.charged))
        {
            EXPECT_EQ(call.mDrawMode, 1);
            EXPECT_EQ(call.mDest.mX, 800 - 30 - 10);
            segments.push_back((360 - call.mDest.mY) / 35);
        }
        return segments;
    }

    GameTestApp app;
    HallResources resources;
    RecordingHallListener listener;
    MiniGamesHall hall{&listener};
};

// Skips ahead to the MiniGames start element and hands the parser to the hall; a level without one
// leaves the hall untouched.
void ParseMask(MiniGamesHall& hall, const std::string& level)
{
    Vexa::XMLParser parser;
    parser.SetStringSource(level);
    Vexa::XMLElement element;
    while (parser.NextElement(&element))
    {
        if (element.mType == Vexa::XMLElement::TYPE_START && element.mValue == "MiniGames")
        {
            hall.ParseXML(&parser, &element);
            return;
        }
    }
}
} // namespace

TEST_F(HallTest, ButtonsAndFuseFollowTheGamesLeftToWin)
{
    // Only known attribute names count, whatever their value: fly gives bit 1 and ropes bit 3, so
    // 0x02 | 0x08 = 0x0A. The bogus attribute is ignored.
    ParseMask(hall, "<Level><MiniGames fly=\"x\" ropes=\"\" bogus=\"1\"/></Level>");
    EXPECT_EQ(hall.mGamesToWin, 0x0A);
    EXPECT_EQ(hall.mGameCount, 2);
    Show();
    EXPECT_EQ(listener.mEvents, (std::vector<std::string>{"enter"}));
    // One button per game still to win, then GO (102) and the lamp (202), which ignore the mouse
    // while games remain, then the menu button (100).
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"1", "3", "102!", "202!", "100"}));
    EXPECT_EQ(Button(1)->GetRect(), TRect<int>(262, 225, 100, 60));
    EXPECT_EQ(Button(3)->GetRect(), TRect<int>(254, 523, 100, 60));
    EXPECT_EQ(Button(102)->GetRect(), TRect<int>(800 - 20 - 30, 409, 40, 24));
    EXPECT_EQ(Button(202)->GetRect(), TRect<int>(800 - 12 - 30, 68, 25, 60)); // a cel of the lamp
    EXPECT_EQ(Button(202)->mImageNormal, &resources.lampOff);
    EXPECT_EQ(Button(100)->GetRect(), TRect<int>(662, 530, 120, 50));
    EXPECT_FALSE(Button(1)->mClip);

    // Four segments are charged from the start; the newest shows while the blink flag is set.
    hall.mBlink = 1;
    EXPECT_EQ(ChargedSegments(), (std::vector<int>{0, 1, 2, 3}));
    hall.mBlink = 0;
    EXPECT_EQ(ChargedSegments(), (std::vector<int>{0, 1, 2}));

    // With both required games won, their buttons are gone, GO takes the mouse, the lamp is lit
    // and all six segments are charged.
    hall.GameWon(1);
    hall.GameWon(3);
    Show();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"102", "202!", "100"}));
    EXPECT_EQ(Button(202)->mImageNormal, &resources.lampOn);
    hall.mBlink = 1;
    EXPECT_EQ(ChargedSegments(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // GO is clicked: one report, and the click sound.
    app.mPlayed.clear();
    Vexa::WidgetManager* manager = app.mWidgetManager;
    // (770, 420) lies inside GO's rectangle (750..790, 409..433). Moving there plays the hover
    // sound before the press plays the click.
    manager->MouseMove(770, 420);
    manager->MouseDown(770, 420, 1);
    manager->MouseUp(770, 420, 1);
    EXPECT_EQ(listener.mEvents, (std::vector<std::string>{"enter", "enter", "next level"}));
    ASSERT_EQ(app.mPlayed.size(), 2u);
    EXPECT_EQ(app.mPlayed[0].sound, OVER);
    EXPECT_EQ(app.mPlayed[1].sound, CLICK);
}

TEST_F(HallTest, ButtonReportsAndTheHoverFlash)
{
    // All six bits set, so there are six game buttons, listed in the order the hall adds them.
    hall.mGamesToWin = 0x3F;
    Show();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"0", "5", "1", "3", "4", "2", "102!", "202!", "100"}));
    hall.ButtonDepress(4);
    // Both 100 and 101 report "exit".
    hall.ButtonDepress(100);
    hall.ButtonDepress(101);
    EXPECT_EQ(listener.mEvents, (std::vector<std::string>{"enter", "play 4", "exit", "exit"}));

    // Every 100 updates the game buttons away from the mouse swap their hover look; the one under the
    // mouse keeps it.
    app.mWidgetManager->MouseMove(500, 540); // over the puzzle button
    // Calls Update directly, so the hover flash is counted in the hall's own updates, not in the
    // application's tick.
    for (int n = 1; n <= 200; n++)
    {
        hall.Update();
        if (n == 100)
        {
            EXPECT_TRUE(Button(1)->mIsOver);
            EXPECT_TRUE(Button(0)->mIsOver);
        }
    }
    EXPECT_FALSE(Button(1)->mIsOver);
    EXPECT_TRUE(Button(0)->mIsOver);

    // With no listener, a button press still plays its click sound.
    MiniGamesHall silent(nullptr);
    app.mPlayed.clear();
    silent.ButtonDepress(102);
    ASSERT_EQ(app.mPlayed.size(), 1u);
    EXPECT_EQ(app.mPlayed[0].sound, CLICK);
}

TEST_F(HallTest, LastWinBlinksThenSparksDownTheFuse)
{
    // Only game 4 is required, so winning it is the last win.
    hall.mGamesToWin = 0x10;
    Show();
    hall.GameWon(4); // the blink starts lit and toggles 20 times
    std::vector<int> blinkChanges;
    int blink = hall.mBlink;
    // mTick is set before each update so every recorded sound carries the update it was asked for
    // in.
    for (int tick = 1; tick <= 800; tick++)
    {
        app.mTick = tick;
        hall.Update();
        if (tick == 11 || tick == 201 || tick == 626)
        {
            // The spark fired at the newest segment, at the top segment, and below the bottom one.
            const float y = tick == 626 ? 360 + 15 + 35 : 360 + 15 - 5 * 35;
            Kelv::kelvParticleManager* particles = hall.mParticles;
            ASSERT_GT(particles->mCount, 0) << tick;
            EXPECT_EQ(particles->mSystems[particles->mCount - 1]->mLocation.x, 770.0f);
            EXPECT_EQ(particles->mSystems[particles->mCount - 1]->mLocation.y, y) << tick;
        }
        if (hall.mBlink != blink)
            blinkChanges.push_back(tick);
        blink = hall.mBlink;
    }
    std::vector<int> expectedChanges;
    // The blink toggles every 10 updates from update 10 to 200, 20 changes in all, and ends lit.
    for (int tick = 10; tick <= 200; tick += 10)
        expectedChanges.push_back(tick);
    EXPECT_EQ(blinkChanges, expectedChanges);
    EXPECT_EQ(hall.mBlink, 1);

    std::vector<std::pair<int, int>> played;
    for (const GameTestApp::Played& p : app.mPlayed)
        played.push_back({p.tick, p.sound});
    // The charged sound comes one update after the win. The first spark comes at 201, the sparks
    // are 71 updates apart from SPARK_6 down to SPARK_1, and the elevator sound comes 70 updates
    // after the last spark.
    EXPECT_EQ(played, (std::vector<std::pair<int, int>>{{11, FUSE_CHARGED},
                                                        {201, SPARK_6},
                                                        {272, SPARK_5},
                                                        {343, SPARK_4},
                                                        {414, SPARK_3},
                                                        {485, SPARK_2},
                                                        {556, SPARK_1},
                                                        {626, ELEVATOR_CHARGED}}));
    // After the run the spark index has passed below the bottom segment's -1.
    EXPECT_LT(hall.mSparkIndex, -1);

    // A game already won reported again restarts the blink, and the run since nothing is left.
    hall.GameWon(4);
    // A repeated win resets both counters: the blink counter to 0 and the spark index to the top
    // segment, 5.
    EXPECT_EQ(hall.mFuseCounter, 0);
    EXPECT_EQ(hall.mSparkIndex, 5);
}

TEST_F(HallTest, GameIdsOutsideTheMaskAreIgnored)
{
    hall.mGamesToWin = 0x21;
    hall.mGameCount = 2;
    // None of these ids is a game the hall knows, so neither call changes the mask, the count or
    // the fuse counter.
    for (int id : {-1, 8, 31, 1000})
    {
        hall.GameWon(id);
        hall.ActivateGame(id);
    }
    EXPECT_EQ(hall.mGamesToWin, 0x21);
    EXPECT_EQ(hall.mGameCount, 2);
    EXPECT_EQ(hall.mFuseCounter, 500);

    hall.ActivateGame(5); // already required: only the count rises
    EXPECT_EQ(hall.mGamesToWin, 0x21);
    EXPECT_EQ(hall.mGameCount, 3);
    // Bit 2 is added, giving 0x21 | 0x04 = 0x25.
    hall.ActivateGame(2);
    EXPECT_EQ(hall.mGamesToWin, 0x25);
    EXPECT_EQ(hall.GetNumActiveGames(), 3);
}

TEST_F(HallTest, LevelElementIsReadToItsEndAndWrittenBack)
{
    Vexa::XMLParser parser;
    parser.SetStringSource(
        "<Level><MiniGames puzzle=\"\" fish=\"\"><Note/></MiniGames><Rooms a=\"1\"/></Level>");
    Vexa::XMLElement element;
    // Stops on the MiniGames start element, or at the end of the input.
    while (parser.NextElement(&element) && element.mValue != "MiniGames")
    {
    }
    // The parse reads through the nested Note up to MiniGames' own end, so the next element is
    // Rooms. puzzle (bit 0) and fish (bit 5) give 0x21.
    hall.ParseXML(&parser, &element);
    EXPECT_EQ(hall.mGamesToWin, 0x21);
    ASSERT_TRUE(parser.NextElement(&element));
    EXPECT_EQ(element.mType, Vexa::XMLElement::TYPE_START);
    EXPECT_EQ(element.mValue, "Rooms");

    std::string path = gmtest::MakeTempDir("hall") + "/level.xml";
    {
        Vexa::XMLWriter writer;
        ASSERT_TRUE(writer.OpenFile(path));
        hall.WriteXML(&writer);
        // A null writer writes nothing, so the file holds just one MiniGames element.
        hall.WriteXML(nullptr);
        ASSERT_TRUE(writer.CloseFile());
    }
    std::string written = gmtest::ReadFile(path);
    // The element is written back with each required game as an empty attribute, in the same order
    // as the level file.
    EXPECT_NE(written.find("<MiniGames puzzle=\"\" fish=\"\"/>"), std::string::npos) << written;
}

TEST_F(HallTest, SavedRecordRoundTripsEveryMaskByte)
{
    // 0x09 to 0x0D and 0x20 are whitespace bytes. The mask must be read back as a raw byte, not
    // skipped as whitespace before a value.
    for (int mask : {0x00, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x3F, 0xFF})
    {
        hall.mGamesToWin = static_cast<unsigned char>(mask);
        hall.mGameCount = 4;
        std::stringstream record;
        record << hall << 7;
        std::string bytes = record.str();
        // The record is the count, a newline, the raw mask byte and a newline: mask 0x0A gives
        // "4\n\n\n7".
        EXPECT_EQ(bytes, std::string("4\n") + static_cast<char>(mask) + "\n7");

        MiniGamesHall restored(nullptr);
        int next = 0;
        record >> restored >> next;
        EXPECT_EQ(restored.mGamesToWin, mask);
        EXPECT_EQ(restored.mGameCount, 4);
        EXPECT_EQ(next, 7) << "the reader stops right after the mask";
    }

    // A missing or non-numeric count, a missing mask byte, or a space in place of the newline sets
    // the stream's fail flag. The restored hall then keeps its defaults of 0xFF and 6.
    for (const std::string damaged : {"", "x\n\x01\n", "3", "3\n", "3 \x01"})
    {
        MiniGamesHall restored(nullptr);
        std::istringstream record(damaged);
        record >> restored;
        EXPECT_TRUE(record.fail()) << damaged;
        EXPECT_EQ(restored.mGamesToWin, 0xFF);
        EXPECT_EQ(restored.mGameCount, 6);
    }
}

TEST_F(HallTest, DrawsTheHallwayDecorWhenGivenTheMap)
{
    minigametest::RecordingFont font;
    // The hall's drawing may write text with the default font, so the recording font stands in for
    // it.
    Vexa::FONT_DEFAULT = &font;
    {
        GameScreens::Map map(nullptr);
        BlankPicture doorPicture(90, 200);
        for (GameItems::Door* door : map.mDoors)
        {
            door->GetButtonWidget()->mImageNormal = &doorPicture;
            door->SetVisible(true);
        }
        // Door 2 is hidden, so it must not be drawn.
        map.mDoors[2]->SetVisible(false);
        auto* item = new GameItems::Item();
        BlankPicture* itemPicture = new BlankPicture(30, 20);
        item->SetImage(itemPicture);
        item->SetPosition(Vexa::TPoint<int>(100, 100));
        map.mItems.push_back(item);

        DrawRecorder screen(800, 600);
        Vexa::Graphics g(&screen);
        hall.Draw(&g);
        EXPECT_TRUE(screen.DrawsOf(&doorPicture).empty()); // no map, no decor
        EXPECT_TRUE(screen.DrawsOf(&resources.minigamesBar).empty());

        // Once given the map, the hall draws each visible door at its button's position, in door
        // order, plus the map's items, plus the games bar along the bottom at y 520.
        hall.CopyMapDecor(&map);
        hall.Draw(&g);
        std::vector<DrawCall> doors = screen.DrawsOf(&doorPicture);
        ASSERT_EQ(doors.size(), 5u);
        for (int d = 0, drawn = 0; d < 6; d++)
        {
            if (d == 2)
                continue;
            Vexa::ButtonWidget* button = map.mDoors[d]->GetButtonWidget();
            EXPECT_EQ(doors[drawn].mDest.mX, button->mX) << d;
            EXPECT_EQ(doors[drawn].mDest.mY, button->mY) << d;
            drawn++;
        }
        EXPECT_FALSE(screen.DrawsOf(itemPicture).empty());
        std::vector<DrawCall> bar = screen.DrawsOf(&resources.minigamesBar);
        ASSERT_EQ(bar.size(), 1u);
        EXPECT_EQ(bar[0].mDest, TRect<int>(0, 520, 800, 80));
        // The hall lets go of the map before the map is destroyed at the end of the scope.
        hall.CopyMapDecor(nullptr);
    }
    Vexa::FONT_DEFAULT = nullptr;
}
