// Top-players table: the file's layout and scrambling, the default rows, adding rows, damaged files, the
// place of the screen and its continue button, and the time column's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "MenuTestSupport.h"
#include "TestEnvironment.h"
#include "core/Common.h"
#include "graphics/Font.h"
#include "screens/HighScoresScreen.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

using GameScreens::HighScore;
using GameScreens::HighScoresScreen;

namespace
{
// A model that reports a chosen player name and records that the screen finished.
class ScoresModel : public gmtest::RecordingModel
{
public:
    ScoresModel() : gmtest::RecordingModel(nullptr) {}
    void OnHighScoresScreenFinished() override { mCalls.push_back("OnHighScoresScreenFinished"); }
    std::string GetProfileName() override { return mName; }
    std::string mName;
};

// XORs every byte with the screen's scramble byte; applying it twice gives the text back. The cast
// through unsigned char keeps bytes above 127 intact.
std::string Scramble(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ HighScoresScreen::kScrambleByte);
    return text;
}

std::vector<std::pair<std::string, int>> Rows(const HighScoresScreen& screen)
{
    std::vector<std::pair<std::string, int>> rows;
    for (const HighScore& row : screen.mTable)
        rows.emplace_back(row.mName, row.mSeconds);
    return rows;
}

std::vector<int> Times(const HighScoresScreen& screen)
{
    std::vector<int> times;
    for (const HighScore& row : screen.mTable)
        times.push_back(row.mSeconds);
    return times;
}

class HighScoresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets its own data folder. The users folder is created because the table file
        // lives there.
        mFolder = gmtest::MakeTempDir("scores") + "/";
        Vexa::SetAppDataFolder(mFolder);
        Vexa::MkDir(mFolder + "users");
    }

    std::string FilePath() { return mFolder + "users/highscores.dat"; }
    // Scrambles the plain text first, so that the tests can write cases in readable form.
    void WriteTable(const std::string& plain) { ASSERT_TRUE(gmtest::WriteFile(FilePath(), Scramble(plain))); }

    gmtest::ScriptedApp mApp;
    gmtest::MenuResources mResources;
    ScoresModel mModel;
    std::string mFolder;
};

// The seven default times in seconds; 10500 is 2:55:00, as the time-text test shows.
const std::vector<int> kDefaultTimes = {10500, 12000, 14000, 17500, 19800, 24900, 30000};
} // namespace

TEST_F(HighScoresTest, WithoutAFileTheSevenDefaultsShowAndNothingIsWritten)
{
    HighScoresScreen screen(&mModel);
    EXPECT_EQ(Times(screen), kDefaultTimes);
    for (const HighScore& row : screen.mTable)
        EXPECT_FALSE(row.mName.empty());
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(HighScoresTest, OneRowIsTwelveScrambledBytes)
{
    HighScoresScreen screen(&mModel);
    screen.mTable.clear();
    // The table is emptied first, so the file holds only the new row: count 1, marker 0, seconds,
    // name. That is 12 bytes.
    screen.AddHighScore("Q", 10500);
    EXPECT_EQ(gmtest::ReadFile(FilePath()), Scramble("1\n0\n10500\nQ\n"));
    std::stringstream twice("any text\n");
    // Scrambles the stream in place. The test expects the second call to return 9, the byte count
    // of "any text\n".
    screen.CipherBuffer(twice);
    EXPECT_EQ(screen.CipherBuffer(twice), 9);
    EXPECT_EQ(twice.str(), "any text\n") << "scrambling twice gives the text back";
}

TEST_F(HighScoresTest, FinishedGameJoinsTheDefaultsInTimeOrderAndTheFileReadsBack)
{
    {
        // The screen is destroyed at the end of this scope, so the next screen reads the table
        // back from the file.
        HighScoresScreen screen(&mModel);
        screen.AddHighScore("Alice", 15000);
        screen.AddHighScore("Bob", 12000);
        screen.AddHighScore("Neg", -5);
    }
    HighScoresScreen again(&mModel);
    // Rows sort by ascending time, so -5 comes first and the added 12000 sits beside the default
    // one. Alice's 15000 lands at index 5.
    EXPECT_EQ(Times(again),
              (std::vector<int>{-5, 10500, 12000, 12000, 14000, 15000, 17500, 19800, 24900, 30000}));
    EXPECT_EQ(again.mTable[5].mName, "Alice");
    EXPECT_FALSE(std::filesystem::exists(FilePath() + ".tmp"));
}

TEST_F(HighScoresTest, DamagedFilesGiveDefaultsEmptyRowsOrNothing)
{
    struct Case
    {
        std::string plain;
        std::vector<std::pair<std::string, int>> rows; // empty: the defaults expected
        bool defaults;
    };
    // An empty file, unreadable text or a count of 0 give the defaults, and a negative count gives
    // an empty table. Missing rows come as empty rows with 0 seconds, which sort ahead of real
    // times.
    const Case cases[] = {
        {"", {}, true},
        {"garbage", {}, true},
        {"0\n0\n5\nA\n", {}, true},
        {"-3\n0\n5\nA\n", {}, false},
        {"3\n0\n5\nA\n", {{"", 0}, {"", 0}, {"A", 5}}, false}, // rows missing at the end come empty
        {"2\n7\n5\nA\n", {{"", 0}, {"", 0}}, false},           // a marker not 0: no fields read
        {"1\n0\n20 Tab Name\n", {{" Tab Name", 20}}, false},   // the rest of the seconds' line
        {"4\n", {{"", 0}, {"", 0}, {"", 0}, {"", 0}}, false},  // a count longer than the file itself
    };
    for (const Case& c : cases)
    {
        WriteTable(c.plain);
        HighScoresScreen screen(&mModel);
        if (c.defaults)
        {
            EXPECT_EQ(Times(screen), kDefaultTimes) << c.plain;
        }
        else
        {
            EXPECT_EQ(Rows(screen), c.rows) << c.plain;
        }
    }
}

// A damaged count of 15 bytes once made 100,000 empty rows, which the screen then built into text on
// every frame. Missing rows stop at the lines the 187-pixel rectangle shows, in the table and in the file
// written when a row is added, and the columns hold only the rows on those lines.
TEST_F(HighScoresTest, AHugeCountAddsNoMoreEmptyRowsThanTheRectangleShows)
{
    // Shown lines are 187 divided by the line spacing, rounded up; a spacing of 20, for example,
    // gives 10.
    const int spacing = mResources.mFont->GetLineSpacing();
    ASSERT_GT(spacing, 0);
    const size_t lines = static_cast<size_t>((187 + spacing - 1) / spacing);
    const std::string plain = "99999999\n0\n5\nA\n";
    ASSERT_EQ(plain.size(), 15u);
    WriteTable(plain);
    {
        HighScoresScreen screen(&mModel);
        EXPECT_EQ(screen.VisibleLines(), static_cast<int>(lines));
        // The empty rows stop at the shown line count, and the one real row, A, follows them.
        ASSERT_EQ(screen.mTable.size(), lines + 1);
        EXPECT_EQ(screen.mTable.back().mName, "A");
        screen.AddHighScore("Zed", 9);
    }
    HighScoresScreen again(&mModel);
    // Reading back after adding Zed gives two real rows and still only the shown count of empty
    // rows.
    ASSERT_EQ(again.mTable.size(), lines + 2) << "the file written after adding a row holds no more";
    EXPECT_EQ(std::count_if(again.mTable.begin(), again.mTable.end(),
                            [](const HighScore& row) { return row.mName.empty(); }),
              static_cast<long>(lines));

    // A valid table far longer than the rectangle: every row stays, only the shown ones are built.
    std::string many = "500\n";
    // Each row is marker 0, seconds 1000 + i and name Pi, so P0 has the lowest time.
    for (int i = 0; i < 500; i++)
        many += "0\n" + std::to_string(1000 + i) + "\nP" + std::to_string(i) + "\n";
    WriteTable(many);
    HighScoresScreen full(&mModel);
    EXPECT_EQ(full.mTable.size(), 500u);
    std::string names, times;
    full.ColumnTexts(&names, &times);
    // Each column holds one line per shown line, not one per row; P0 comes first as the fastest
    // row.
    EXPECT_EQ(static_cast<size_t>(std::count(names.begin(), names.end(), '\n')), lines);
    EXPECT_EQ(static_cast<size_t>(std::count(times.begin(), times.end(), '\n')), lines);
    EXPECT_EQ(names.substr(0, 3), "P0\n");
}

TEST_F(HighScoresTest, TimeTextShowsHoursPastOneHundred)
{
    struct Case
    {
        int seconds;
        const char* text;
    };
    // Hours take at least two digits and are not capped, so 360061 seconds is 100 h 01 min 01 s.
    // The seconds are enclosed in ^FBE2D1^ tags.
    const Case cases[] = {{0, "00:00:^FBE2D1^00^FBE2D1^\n"},
                          {10500, "02:55:^FBE2D1^00^FBE2D1^\n"},
                          {3599, "00:59:^FBE2D1^59^FBE2D1^\n"},
                          {360000 + 61, "100:01:^FBE2D1^01^FBE2D1^\n"}};
    for (const Case& c : cases)
        EXPECT_EQ(HighScoresScreen::TimeLine(c.seconds), c.text) << c.seconds;
}

TEST_F(HighScoresTest, CurrentPlayersRowsCycleTheirColour)
{
    mModel.mName = "Bob";
    HighScoresScreen screen(&mModel);
    // The current player's colour is hue 0 at saturation and lightness 127, keeping only the low
    // 24 bits. Only an exact name match is coloured, so Bobby is not.
    const uint32_t color = mApp.HSLToRGB(0, 127, 127) & 0xFFFFFF;
    EXPECT_EQ(HighScoresScreen::NameLine("Bob", "Bob", 0), Vexa::StrFormat("^%x^Bob^FBE2D1^\n", color));
    EXPECT_EQ(HighScoresScreen::NameLine("Bobby", "Bob", 0), "Bobby\n");
    // Each update moves the hue by 2: from 0 to 2, and from 254 to 1, since 256 wraps past 255.
    screen.Update();
    EXPECT_EQ(screen.mHue, 2);
    screen.mHue = 254;
    screen.Update();
    EXPECT_EQ(screen.mHue, 1);
}

TEST_F(HighScoresTest, StandsCentredAndItsButtonFinishes)
{
    auto* screen = new HighScoresScreen(&mModel);
    mApp.mWidgetManager->AddWidget(screen);
    // Frame 393 x 401, continue button 124 x 28.
    EXPECT_EQ(screen->GetRect(), Vexa::TRect<int>(203, 99, 393, 401));
    // The button sits 75 from the right and 33 from the bottom: x 194, y 340.
    EXPECT_EQ(screen->mContinueButton->GetRect(), Vexa::TRect<int>(393 - 124 - 75, 401 - 28 - 33, 124, 28));
    EXPECT_EQ(screen->mId, 9875);
    screen->ButtonPress(0);
    EXPECT_EQ(screen->mResult, 1000);
    EXPECT_EQ(mModel.Count("OnHighScoresScreenFinished"), 1);
    mApp.mWidgetManager->RemoveWidget(screen);
    // Removal detaches the button and queues the screen for deferred deletion, so the test never
    // deletes it itself.
    EXPECT_EQ(screen->mContinueButton->mParent, nullptr);
    ASSERT_EQ(mApp.mSafeDeleteList.size(), 1u);
    mApp.ProcessSafeDeleteList();
}
