// The level file and the facts it names: reading (defaults, the hallway's completion at no items, the
// required mini-games, facts decoded twice, damaged and missing files), writing, and the demo's first level.
#include "ModelFixtures.h"

#include <unistd.h>

#include "TestEnvironment.h"
#include "core/Common.h"
#include "hallway/Door.h"
#include "hallway/Map.h"
#include "items/Item.h"
#include "minigames/minigameshall.h"
#include "room/RoomViewer.h"
#include "widgets/ButtonWidget.h"

using modeltest::App;
using modeltest::ModelTest;

namespace
{
// Makes the file's folder before writing. The ASSERT_TRUE returns only from this helper, so a
// failed write does not stop the calling test; its later checks fail instead.
void WriteData(const std::string& folder, const std::string& relative, const std::string& text)
{
    const std::string path = folder + "/" + relative;
    Vexa::MkDir(Vexa::GetFileDir(path, false));
    ASSERT_TRUE(gmtest::WriteFile(path, text)) << path;
}
} // namespace

TEST_F(ModelTest, LevelAttributesAndTheirDefaults)
{
    const std::string data = OwnDataFolder();
    struct Case
    {
        const char* level;
        int items;
        const char* story;
        const char* story2;
        bool levelledUp;
    };
    // Each case is a level tag and what loading it should give. The first shows the defaults: 10
    // items, story picture "images/story", no second picture. A count of 0, a negative count, or
    // one that does not read as a number (taken as 0) leaves the map with its next-level button
    // already made.
    const Case cases[] = {
        {"<Level>", 10, "images/story", "", false},
        {"<Level total_items=\"42\" story_screen=\"a\" story_screen2=\"b\">", 42, "a", "b", false},
        {"<Level total_items=\"0\">", 0, "images/story", "", true},
        {"<Level total_items=\"-3\">", -3, "images/story", "", true},
        {"<Level total_items=\"many\">", 0, "images/story", "", true},
    };
    for (const Case& c : cases)
    {
        // A fresh board for each case, so a next button made by an earlier case cannot answer for
        // a later one.
        NewBoard();
        WriteData(data, "data/levels/Test.xml", std::string(c.level) + "</Level>\n");
        ASSERT_TRUE(mModel->LoadLevel("Test")) << c.level;
        EXPECT_EQ(mModel->mLevelName, "Test");
        EXPECT_EQ(mModel->GetItemsLeft(), c.items) << c.level;
        EXPECT_EQ(mModel->mStoryScreen, c.story) << c.level;
        EXPECT_EQ(mModel->mStoryScreen2, c.story2) << c.level;
        EXPECT_EQ(mModel->mMap->mNextButton != nullptr, c.levelledUp) << c.level;
    }
}

TEST_F(ModelTest, LevelPartsAreReadWhereverTheyStand)
{
    const std::string data = OwnDataFolder();
    // Facts are found at any depth under any root element. Elements of other names and a Fact
    // without text are skipped, and "&amp;amp;" ends as "&", so the text is decoded once by the
    // XML reader and once more after it.
    WriteData(data, "data/facts/f.xml",
              "<Anything><Fact text=\"one\"/><Other text=\"no\"/><Fact/><Group><Fact text=\"a &amp;amp; b\"/>"
              "</Group></Anything>");
    // The Facts element sits inside an unknown element, the door gives its own ID, and the
    // MiniGames element after the closing Level tag must be ignored. A game counts whatever its
    // attribute's value is.
    WriteData(data, "data/levels/Test.xml",
              "<Level total_items=\"7\"><Stuff><Facts path=\"data/facts/f.xml\"/></Stuff>"
              "<Map><Door ID=\"2\" door_name=\"Den\" room_name=\"data/rooms/den.xml\"/></Map>"
              "<MiniGames puzzle=\"\" fish=\"anything\"/></Level><MiniGames fly=\"\"/>");
    // Every bit is set beforehand, so the expected 0x21 shows that loading replaces the mask
    // rather than adding to it.
    mModel->mMiniGamesHall->mGamesToWin = 0xFF;
    ASSERT_TRUE(mModel->LoadLevel("Test"));
    EXPECT_EQ(mModel->mFacts.mFactList, (std::vector<std::string>{"one", "a & b"}));
    EXPECT_EQ(mModel->mFacts.mFactsPath, "data/facts/f.xml");
    EXPECT_EQ(mModel->mMap->mDoors[2]->GetDoorName(), "Den");
    EXPECT_EQ(mModel->mMiniGamesHall->mGamesToWin, 0x21) << "puzzle and fish only, nothing after the level";

    // A facts element without a path, and a facts file that is missing, keep the list.
    WriteData(data, "data/levels/Two.xml", "<Level><Facts/><Facts path=\"data/facts/none.xml\"/></Level>");
    ASSERT_TRUE(mModel->LoadLevel("Two"));
    EXPECT_EQ(mModel->mFacts.mFactList, (std::vector<std::string>{"one", "a & b"}));
    EXPECT_EQ(mModel->mFacts.mFactsPath, "data/facts/f.xml");
}

TEST_F(ModelTest, MissingOrBrokenLevelFiles)
{
    const std::string data = OwnDataFolder();
    mModel->mLevelName = "Before";
    mModel->mItemsLeft = 33;
    // A level file that does not exist reports false and leaves the name and item count as they
    // were.
    EXPECT_FALSE(mModel->LoadLevel("Nowhere"));
    EXPECT_EQ(mModel->mLevelName, "Before");
    EXPECT_EQ(mModel->GetItemsLeft(), 33);

    // Reading stops at the error; what came before it stands.
    WriteData(data, "data/levels/Broken.xml",
              "<Level total_items=\"4\"><Map><Door ID=\"1\" door_name=\"Den\"/></Map><Facts path=\"x\" <<<");
    // The damaged file still reports success.
    EXPECT_TRUE(mModel->LoadLevel("Broken"));
    EXPECT_EQ(mModel->GetItemsLeft(), 4);
    EXPECT_EQ(mModel->mMap->mDoors[1]->GetDoorName(), "Den");
}

TEST_F(ModelTest, SavedLevelWritesItsAttributesInOrderAndLosesTheSecondStoryPicture)
{
    const std::string data = OwnDataFolder();
    WriteData(data, "data/facts/f.xml", "<F><Fact text=\"x\"/></F>");
    WriteData(data, "data/levels/Edit.xml",
              "<Level total_items=\"12\" story_screen=\"s1\" story_screen2=\"s2\"><Facts "
              "path=\"data/facts/f.xml\"/>"
              "<MiniGames simon=\"\" ropes=\"\"/></Level>");
    ASSERT_TRUE(mModel->LoadLevel("Edit"));
    // The level is written where the data files are looked for first.
    const std::string cwd = gmtest::MakeTempDir("cwd");
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
    // Saving writes under the working folder, so the test moves into an empty temporary one whose
    // data/levels folder exists before the save.
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    Vexa::MkDir(cwd + "/data/levels");
    EXPECT_TRUE(mModel->SaveLevel("Edit"));
    const std::string text = gmtest::ReadFile(cwd + "/data/levels/Edit.xml");
    ASSERT_EQ(chdir(before), 0);
    // rfind from position 0 matches only at the start, so the text must open with the Level tag,
    // story_screen written before total_items, followed by a newline.
    EXPECT_EQ(text.rfind("<Level story_screen=\"s1\" total_items=\"12\">\n", 0), 0u) << text;
    EXPECT_EQ(text.find("story_screen2"), std::string::npos);
    // Children are written one per line, indented by a tab, in the order they were read.
    EXPECT_NE(
        text.find("\t<Facts path=\"data/facts/f.xml\"/>\n\t<MiniGames simon=\"\" ropes=\"\"/>\n</Level>"),
        std::string::npos)
        << text;

    // The saved text is put back in the data folder and read again: the first story picture
    // survives, and the second falls back to empty.
    WriteData(data, "data/levels/Back.xml", text);
    ASSERT_TRUE(mModel->LoadLevel("Back"));
    EXPECT_EQ(mModel->mStoryScreen, "s1");
    EXPECT_EQ(mModel->mStoryScreen2, "");
}

TEST_F(ModelTest, DemoFirstLevelOpensItsRoomsFromTheNameplates)
{
    // Read from the demo data folder, since this test does not call OwnDataFolder.
    ASSERT_TRUE(mModel->LoadLevel("Level1"));
    EXPECT_EQ(mModel->GetItemsLeft(), 28);
    EXPECT_EQ(mModel->mStoryScreen, "images/story/level1_a");
    EXPECT_EQ(mModel->mStoryScreen2, "images/story/level1_b");
    // Doors 0 to 3 lead to rooms and are visible. Doors 4 and 5 are named Locked, have no room and
    // are hidden.
    const char* const names[6] = {"Kitchen", "Attic", "Gallery", "Library", "Locked", "Locked"};
    const char* const rooms[6] = {"kitchen", "attic", "gallery", "library", "", ""};
    for (int n = 0; n < 6; ++n)
    {
        GameItems::Door* door = mModel->mMap->mDoors[static_cast<size_t>(n)];
        EXPECT_EQ(door->GetDoorName(), names[n]) << n;
        // An empty entry stands for no room; each other entry expands, for example "kitchen" to
        // data/rooms/house_kitchen.xml.
        EXPECT_EQ(door->GetRoomName(),
                  *rooms[n] != '\0' ? std::string("data/rooms/house_") + rooms[n] + ".xml" : "")
            << n;
        EXPECT_EQ(door->GetVisible(), n < 4) << n;
    }
    ASSERT_EQ(mModel->mMap->mItems.size(), 2u);
    EXPECT_EQ(mModel->mMap->mItems[0]->GetName(), "vase");
    EXPECT_EQ(mModel->mMap->mItems[1]->GetName(), "painting");
    EXPECT_EQ(mModel->mMiniGamesHall->mGamesToWin, (1 << 0) | (1 << 4)) << "puzzle and match-3";
    EXPECT_EQ(mModel->mFacts.mFactList.size(), 5u);
    EXPECT_EQ(mModel->mFacts.mFactList[2].find("&amp;"), std::string::npos);

    // The plates show what each room asks for, read from the file without opening the room.
    EXPECT_EQ(mModel->GetNumItemsLeft("data/rooms/house_kitchen.xml"), 7);
    EXPECT_EQ(mModel->GetNumItemsLeft("data/rooms/house_library.xml"), 9);
    // Counting the items made no room.
    EXPECT_TRUE(mModel->mRooms.empty());

    // Ending the story screen leaves the map as the board's only screen.
    mModel->OnStoryScreenFinished();
    ASSERT_EQ(Screen(), mModel->mMap);
    // Plate 3 belongs to door 3, the library. The click lands one pixel inside the plate's
    // top-left corner.
    const Vexa::TRect<int> plate = mModel->mMap->PlateHitRect(3);
    mModel->mMap->MouseUp(plate.mX + 1, plate.mY + 1, 0, 1);
    ASSERT_EQ(mModel->mRooms.size(), 1u);
    EXPECT_EQ(mModel->mRooms.begin()->first, "data/rooms/house_library.xml");
    EXPECT_EQ(Screen(), mModel->mRooms.begin()->second);
    // Opening the room leaves the count the plate showed unchanged.
    EXPECT_EQ(mModel->GetNumItemsLeft("data/rooms/house_library.xml"), 9);
}
