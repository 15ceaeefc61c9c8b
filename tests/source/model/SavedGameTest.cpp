// The saved game: a level in progress written and read back, the scrambling, the records the file holds,
// damaged files, and saves that fail or are killed part way.
#include "ModelFixtures.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "TestEnvironment.h"
#include "core/Common.h"
#include "hallway/Door.h"
#include "hallway/Map.h"
#include "minigames/minigameshall.h"
#include "model/Profile.h"
#include "model/SafeFile.h"
#include "room/RoomViewer.h"
#include "screens/MainMenu.h"
#include "widgets/ButtonWidget.h"

using modeltest::App;
using modeltest::ModelTest;

namespace
{
std::string Plain(const GamePlay::CurrentGameState& model)
{
    std::ostringstream out;
    out << model;
    return out.str();
}

std::string Scrambled(const std::string& plain)
{
    std::string bytes = plain;
    for (char& c : bytes)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ GamePlay::CurrentGameState::kSaveKey);
    return bytes;
}

std::vector<std::string> TempFiles(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name).find(".tmp") != std::string::npos)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// The lines written on stderr while it lives, through a pipe (a file would be held to the size limit of a
// full-disk case).
class StderrLines
{
public:
    StderrLines()
    {
        std::fflush(stderr);
        mSaved = dup(2);
        if (pipe(mPipe) == 0)
        {
            fcntl(mPipe[0], F_SETFL, O_NONBLOCK);
            dup2(mPipe[1], 2);
        }
    }
    ~StderrLines() { Take(); }
    std::string Take()
    {
        if (mSaved < 0)
            return mText;
        std::fflush(stderr);
        dup2(mSaved, 2);
        close(mSaved);
        mSaved = -1;
        close(mPipe[1]);
        char chunk[4096];
        ssize_t n;
        while ((n = read(mPipe[0], chunk, sizeof(chunk))) > 0)
            mText.append(chunk, static_cast<size_t>(n));
        close(mPipe[0]);
        return mText;
    }

private:
    int mSaved = -1;
    int mPipe[2] = {-1, -1};
    std::string mText;
};

size_t Count(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

class SavedGameTest : public ModelTest
{
protected:
    // A level in progress: the demo's first level, the library entered and left, one item found in the
    // kitchen, which is the room in play; a door greyed, a game added to the hall, the clock and hints moved.
    void PlayAWhile()
    {
        NewPlayer("Sam", false);
        ASSERT_TRUE(mModel->LoadLevel("Level1"));
        mModel->OnSelectRoom("data/rooms/house_library.xml");
        mModel->OnRoomExitToMap();
        mModel->OnSelectRoom("data/rooms/house_kitchen.xml");
        Tick(100);
        GameScreens::RoomViewer* kitchen = mModel->mRooms["data/rooms/house_kitchen.xml"];
        const std::vector<int> toFind = kitchen->mHiddenItems;
        ASSERT_TRUE(FindAnyOne(kitchen));
        ASSERT_EQ(kitchen->mHiddenItems.size(), toFind.size() - 1);
        ASSERT_EQ(mModel->GetItemsLeft(), 27);
        mModel->mMap->DisableRoom("data/rooms/house_attic.xml");
        mModel->mMiniGamesHall->ActivateGame(5);
        mModel->SetTime(345);
        mModel->mNumHints = 3;
    }
};
} // namespace

TEST_F(SavedGameTest, RestoredGameEqualsTheSavedOneFieldByField)
{
    PlayAWhile();
    ASSERT_TRUE(mModel->SaveUser());
    const std::string saved = Plain(*mModel);
    const unsigned char mask = mModel->mMiniGamesHall->mGamesToWin;

    NewBoard();
    mModel->OnSelectUser("Sam");
    ASSERT_TRUE(mModel->RestoreGame());
    EXPECT_EQ(mModel->mLevelName, "Level1");
    EXPECT_EQ(mModel->mTimeLeft, 345);
    EXPECT_EQ(mModel->mNumHints, 3);
    EXPECT_EQ(mModel->GetItemsLeft(), 27);
    EXPECT_TRUE(mModel->mMap->mDoors[1]->GetButtonWidget()->mDisabled);
    EXPECT_FALSE(mModel->mMap->mDoors[0]->GetButtonWidget()->mDisabled);
    EXPECT_EQ(mModel->mMiniGamesHall->mGamesToWin, mask);
    ASSERT_EQ(mModel->mRooms.size(), 2u);
    EXPECT_EQ(mModel->mRooms["data/rooms/house_kitchen.xml"]->GetNumItemsLeft(), 6);
    EXPECT_EQ(mModel->mStoryScreen2, "images/story/level1_b") << "from the level file";
    EXPECT_EQ(Plain(*mModel), saved);

    // The file is the plain content scrambled, exactly as long.
    EXPECT_EQ(gmtest::ReadFile(mModel->SavePath()), Scrambled(saved));
}

TEST_F(SavedGameTest, ScramblingTwiceGivesThePlainContentBack)
{
    const std::string plain = "Level3\nimages/story\n5\n-20\n0\n\x01\x7f\xff\n";
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    stream << plain;
    stream.get();
    EXPECT_EQ(mModel->CipherBuffer(stream), static_cast<int>(plain.size()));
    EXPECT_EQ(stream.str(), Scrambled(plain));
    EXPECT_EQ(stream.tellg(), 0);
    EXPECT_EQ(mModel->CipherBuffer(stream), static_cast<int>(plain.size()));
    EXPECT_EQ(stream.str(), plain);
}

TEST_F(SavedGameTest, NegativeClockAndACompleteLevelComeBack)
{
    PlayAWhile();
    mModel->SetTime(-10);
    mModel->mItemsLeft = 0;
    mModel->mMap->LevelUp();
    // The flags written are read after the hallway has been levelled up again.
    mModel->mMap->mDoors[1]->GetButtonWidget()->mDisabled = false;
    ASSERT_TRUE(mModel->SaveUser());
    EXPECT_NE(Plain(*mModel).find("\n-10\n0\n"), std::string::npos);

    NewBoard();
    mModel->OnSelectUser("Sam");
    ASSERT_TRUE(mModel->RestoreGame());
    EXPECT_EQ(mModel->mTimeLeft, -10);
    EXPECT_NE(mModel->mMap->mNextButton, nullptr);
    EXPECT_FALSE(mModel->mMap->mDoors[1]->GetButtonWidget()->mDisabled);
    EXPECT_TRUE(mModel->mMap->mDoors[0]->GetButtonWidget()->mDisabled);
}

TEST_F(SavedGameTest, HallMaskComesBackWhateverItsByte)
{
    for (unsigned char mask : {0x00, 0x09, 0x0A, 0x0D, 0x20, 0x3F})
    {
        NewBoard();
        NewPlayer("Mo", false);
        ASSERT_TRUE(mModel->LoadLevel("Level1"));
        mModel->mMiniGamesHall->mGamesToWin = mask;
        mModel->mMiniGamesHall->mGameCount = 4;
        ASSERT_TRUE(mModel->SaveUser());
        NewBoard();
        mModel->OnSelectUser("Mo");
        ASSERT_TRUE(mModel->RestoreGame());
        EXPECT_EQ(mModel->mMiniGamesHall->mGamesToWin, mask) << static_cast<int>(mask);
        EXPECT_EQ(mModel->mMiniGamesHall->mGameCount, 4);
    }
}

TEST_F(SavedGameTest, RoomsAreWrittenInPathOrder)
{
    PlayAWhile();
    const std::string plain = Plain(*mModel);
    const size_t kitchen = plain.find("data/rooms/house_kitchen.xml");
    const size_t library = plain.find("data/rooms/house_library.xml");
    ASSERT_NE(kitchen, std::string::npos);
    ASSERT_NE(library, std::string::npos);
    EXPECT_LT(kitchen, library) << "entered library first, written second";
}

TEST_F(SavedGameTest, DamagedFilesAreReadUpToTheirFirstBadRecord)
{
    PlayAWhile();
    const std::string plain = Plain(*mModel);
    // The room count stands on the line before the first room record.
    const size_t firstRoom = plain.find("data/rooms/house_kitchen.xml");
    const size_t countLine = plain.rfind('\n', firstRoom - 2) + 1;
    ASSERT_EQ(plain.substr(countLine, 2), "2\n");
    const std::string noPath = "data/rooms/house_kitchen.xml";
    struct Case
    {
        std::string content;
        bool restored; // a game of a level that loads
        const char* level;
        int hints;
        int seconds;
        size_t rooms;
    };
    const Case cases[] = {
        {"", false, "", 5, 1200, 0},
        {"Level1\n", true, "Level1", 5, 1200, 0},
        {"Level1\nimages/story\n2\n", true, "Level1", 2, 1200, 0},
        {"Level1\nimages/story\n2\nabc\n7\n", true, "Level1", 2, 1200, 0},
        {"Level1\nimages/story\n2\n60\n4\n1\n0\n", true, "Level1", 2, 60, 0},
        {"Level1\nimages/story\n2\n60\n4\n0\n0\n0\n0\n0\n0\n1\n\x01\n99999999\n", true, "Level1", 2, 60, 0},
        {plain.substr(0, plain.size() - 30), true, "Level1", 3, 345, 1},
        {plain.substr(0, countLine) + "3" + plain.substr(countLine + 1), true, "Level1", 3, 345, 2},
        // A room record whose path line is empty: no room of the level, and nothing after it is read.
        {plain.substr(0, firstRoom) + plain.substr(firstRoom + noPath.size()), true, "Level1", 3, 345, 0},
    };
    for (const Case& c : cases)
    {
        NewBoard();
        mModel->OnSelectUser("Sam");
        ASSERT_TRUE(gmtest::WriteFile(mModel->SavePath(), Scrambled(c.content)));
        EXPECT_EQ(mModel->RestoreGame(), c.restored) << c.content;
        EXPECT_EQ(mModel->mLevelName, c.level) << c.content;
        EXPECT_EQ(mModel->mNumHints, c.hints) << c.content;
        EXPECT_EQ(mModel->mTimeLeft, c.seconds) << c.content;
        EXPECT_EQ(mModel->mRooms.size(), c.rooms) << c.content;
    }
}

TEST_F(SavedGameTest, FailedSaveIsReportedAndKeepsTheOldFile)
{
    PlayAWhile();
    ASSERT_TRUE(mModel->SaveUser());
    const std::string before = gmtest::ReadFile(mModel->SavePath());
    mModel->SetTime(100);
    for (int step = GamePlay::SafeFile::STEP_OPEN; step <= GamePlay::SafeFile::STEP_RENAME; ++step)
    {
        static int failing;
        failing = step;
        GamePlay::SafeFile::SetFaultHook([](GamePlay::SafeFile::Step s) { return s != failing; });
        EXPECT_FALSE(mModel->SaveUser()) << step;
        GamePlay::SafeFile::SetFaultHook(nullptr);
        EXPECT_EQ(gmtest::ReadFile(mModel->SavePath()), before) << step;
        EXPECT_TRUE(TempFiles(mFolder + "users").empty()) << step;
    }
    // A failed profile save writes no saved game.
    const std::string profile = mFolder + "users/Sam.xml";
    std::remove(profile.c_str());
    Vexa::MkDir(profile);
    EXPECT_FALSE(mModel->SaveUser());
    EXPECT_EQ(gmtest::ReadFile(mModel->SavePath()), before);
}

// A saved game that cannot be written leaves the profile as it was too (the profile is put in place between
// the saved game's write and its rename), and the next start offers a game that plays, or none.
TEST_F(SavedGameTest, AfterAFailedSavedGameWriteTheNextStartOffersAGameThatPlays)
{
    const std::string offer = App().GetString("IDS_LOAD_SAVED_GAME");
    struct Case
    {
        const char* what;
        int failingStep; // -1: a folder stands where the saved game goes
        bool profileKept;
        bool offered;
    };
    const Case cases[] = {
        {"no temporary file", GamePlay::SafeFile::STEP_OPEN, true, true},
        {"a failed write", GamePlay::SafeFile::STEP_WRITE, true, true},
        {"a failed flush", GamePlay::SafeFile::STEP_FLUSH, true, true},
        {"a failed close", GamePlay::SafeFile::STEP_CLOSE, true, true},
        {"a failed rename, after the profile's", GamePlay::SafeFile::STEP_RENAME, false, true},
        {"a folder where the saved game goes", -1, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NewBoard();
        PlayAWhile();
        ASSERT_TRUE(mModel->SaveUser());
        const std::string save = mModel->SavePath();
        const std::string profile = mFolder + "users/Sam.xml";
        const std::string profileBefore = gmtest::ReadFile(profile);
        const std::string saveBefore = gmtest::ReadFile(save);
        mModel->SetTime(200);
        mModel->GetProfile()->mTotalTime += 100;
        static int failing;
        failing = c.failingStep;
        if (c.failingStep >= 0)
            GamePlay::SafeFile::SetFaultHook([](GamePlay::SafeFile::Step s) { return s != failing; });
        else
        {
            std::remove(save.c_str());
            Vexa::MkDir(save);
        }
        // The room is left (a save that fails), and the game ends in the hallway.
        mModel->OnRoomExitToMap();
        GamePlay::SafeFile::SetFaultHook(nullptr);
        EXPECT_EQ(gmtest::ReadFile(profile) == profileBefore, c.profileKept);
        if (c.failingStep >= 0)
        {
            EXPECT_EQ(gmtest::ReadFile(save), saveBefore);
        }

        // The next start.
        NewBoard();
        ASSERT_EQ(mModel->GetProfileName(), "Sam");
        Asked();
        App().mAnswers.push_back("1000");
        mModel->OnMainMenuEvent(GameScreens::MainMenu::BUTTON_PLAY);
        App().mAnswers.clear();
        const std::vector<std::string> asked = Asked();
        EXPECT_EQ(asked.size() == 1 && asked[0].find(offer) != std::string::npos, c.offered);
        EXPECT_EQ(mModel->mLevelName, "Level1");
        EXPECT_EQ(mModel->mTimeLeft, c.offered ? 345 : GamePlay::CurrentGameState::kLevelSeconds);
        EXPECT_EQ(mModel->mRooms.size(), c.offered ? 2u : 0u);
        mModel->OnStoryScreenFinished();
        mModel->OnSelectRoom("data/rooms/house_kitchen.xml");
        Tick(100);
        GameScreens::RoomViewer* kitchen = mModel->mRooms["data/rooms/house_kitchen.xml"];
        const size_t toFind = kitchen->mHiddenItems.size();
        ASSERT_TRUE(FindAnyOne(kitchen));
        EXPECT_EQ(kitchen->mHiddenItems.size(), toFind - 1);
        if (c.failingStep < 0)
            rmdir(save.c_str());
    }
}

// The player is told of a failed save once, in a message, and again only after a save has succeeded and
// another fails; every failure writes a line on stderr; the files saved before stay whole.
TEST_F(SavedGameTest, FailedSavesAreToldOnceUntilASaveSucceeds)
{
    PlayAWhile();
    ASSERT_TRUE(mModel->SaveUser());
    Asked();
    const std::string users = mFolder + "users";
    const std::string told =
        App().GetString("IDS_MESSAGE_BOX_HEADER") + " | " + App().GetString("IDS_SAVE_FAILED");
    ASSERT_NE(App().GetString("IDS_SAVE_FAILED"), "IDS_SAVE_FAILED") << "the demo data has the text";
    struct Case
    {
        const char* what;
        std::function<void()> fail;
        std::function<void()> mend;
    };
    std::unique_ptr<modeltest::ReadOnlyFolder> readOnly;
    std::unique_ptr<modeltest::FileSizeLimit> full;
    const std::string save = mModel->SavePath();
    const Case cases[] = {
        {"a read-only users folder", [&] { readOnly = std::make_unique<modeltest::ReadOnlyFolder>(users); },
         [&] { readOnly.reset(); }},
        {"a full disk", [&] { full = std::make_unique<modeltest::FileSizeLimit>(16); },
         [&] { full.reset(); }},
        {"a folder where the saved game goes",
         [&]
         {
             std::remove(save.c_str());
             Vexa::MkDir(save);
         },
         [&] { rmdir(save.c_str()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(mModel->SaveUser());
        const std::string profileBefore = gmtest::ReadFile(users + "/Sam.xml");
        const std::string saveBefore = gmtest::ReadFile(save);
        mModel->SetTime(mModel->mTimeLeft - 1);
        std::string lines;
        {
            StderrLines capture;
            c.fail();
            EXPECT_FALSE(mModel->SaveUser());
            EXPECT_FALSE(mModel->SaveUser());
            c.mend();
            lines = capture.Take();
        }
        EXPECT_EQ(Asked(), std::vector<std::string>{told}) << "told once for two failures";
        EXPECT_EQ(Count(lines, "could not be saved to " + users + "/Sam."), 2u) << lines;
        EXPECT_EQ(gmtest::ReadFile(users + "/Sam.xml"), profileBefore);
        if (std::string(c.what) != "a folder where the saved game goes")
        {
            EXPECT_EQ(gmtest::ReadFile(save), saveBefore);
        }
        EXPECT_TRUE(TempFiles(users).empty());

        EXPECT_TRUE(mModel->SaveUser());
        EXPECT_TRUE(Asked().empty());
        {
            StderrLines capture;
            c.fail();
            EXPECT_FALSE(mModel->SaveUser());
            c.mend();
        }
        EXPECT_EQ(Asked(), std::vector<std::string>{told}) << "told again after a save succeeded";
    }
}

// A saved game read damaged is copied aside before the first save replaces it, under a name no earlier
// copy holds, and the player is told once.
TEST_F(SavedGameTest, DamagedSavedGamesAreKeptAsideBeforeTheFirstSave)
{
    PlayAWhile();
    ASSERT_TRUE(mModel->SaveUser());
    const std::string plain = Plain(*mModel);
    const std::string save = mModel->SavePath();

    // An intact file is no damage.
    NewBoard();
    mModel->OnSelectUser("Sam");
    ASSERT_TRUE(mModel->RestoreGame());
    EXPECT_FALSE(mModel->mSaveDamaged);
    ASSERT_TRUE(mModel->SaveUser());
    EXPECT_FALSE(Vexa::FileExists(save + ".damaged"));
    Asked();

    struct Case
    {
        const char* what;
        std::string bytes;
        std::string keptAs;
    };
    const Case cases[] = {
        {"cut short", Scrambled(plain.substr(0, plain.size() - 30)), save + ".damaged"},
        {"bytes after the last record", Scrambled(plain + "Level2\n"), save + ".damaged.1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NewBoard();
        mModel->OnSelectUser("Sam");
        ASSERT_TRUE(gmtest::WriteFile(save, c.bytes));
        ASSERT_TRUE(mModel->RestoreGame());
        EXPECT_TRUE(mModel->mSaveDamaged);
        EXPECT_EQ(mModel->mLevelName, "Level1");
        EXPECT_FALSE(Vexa::FileExists(c.keptAs)) << "nothing is kept before a save";

        ASSERT_TRUE(mModel->SaveUser());
        EXPECT_EQ(gmtest::ReadFile(c.keptAs), c.bytes);
        const std::string name = Vexa::GetFileName(c.keptAs);
        const std::vector<std::string> asked = Asked();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find(name), std::string::npos) << asked[0];
        EXPECT_EQ(asked[0].find("%s"), std::string::npos);

        // Told once: the next save writes over the new file only.
        mModel->SetTime(99);
        ASSERT_TRUE(mModel->SaveUser());
        EXPECT_TRUE(Asked().empty());
        EXPECT_EQ(gmtest::ReadFile(c.keptAs), c.bytes);
    }
    EXPECT_EQ(gmtest::ReadFile(save + ".damaged"), cases[0].bytes) << "never overwritten";
    EXPECT_FALSE(Vexa::FileExists(save + ".damaged.2"));
}

// A damaged file is kept once: a regular file among its copies' names that holds its very bytes is its
// copy, and nothing is written; otherwise the first free name gets the bytes. A folder that cannot be
// written to keeps nothing new, while a copy already there still counts.
TEST_F(SavedGameTest, DamagedFileIsKeptOnce)
{
    const std::string bytes = std::string("damaged\0\xff", 9);
    enum Kind
    {
        FILE_OF,   // a file holding the bytes given
        LINK_BACK, // a link to the damaged file itself
        FOLDER,
    };
    struct Present
    {
        const char* name;
        Kind kind;
        std::string bytes;
    };
    const struct
    {
        const char* what;
        std::vector<Present> present;
        bool readOnly;
        const char* keptAs; // empty: not kept
    } cases[] = {
        {"no copy yet", {}, false, "f.damaged"},
        {"a copy of the same bytes", {{"f.damaged", FILE_OF, bytes}}, false, "f.damaged"},
        {"other bytes of the same length", {{"f.damaged", FILE_OF, "DAMAGED!!"}}, false, "f.damaged.1"},
        {"a copy that holds more", {{"f.damaged", FILE_OF, bytes + "x"}}, false, "f.damaged.1"},
        {"the same bytes after a free name",
         {{"f.damaged", FILE_OF, "other"}, {"f.damaged.2", FILE_OF, bytes}},
         false,
         "f.damaged.2"},
        {"a link back to the damaged file", {{"f.damaged", LINK_BACK, ""}}, false, "f.damaged.1"},
        {"a folder", {{"f.damaged", FOLDER, ""}}, false, "f.damaged.1"},
        {"the same bytes past the last name", {{"f.damaged.1000", FILE_OF, bytes}}, false, "f.damaged"},
        {"a read-only folder with a copy", {{"f.damaged.1", FILE_OF, bytes}}, true, "f.damaged.1"},
        {"a read-only folder without one", {{"f.damaged", FILE_OF, "other"}}, true, ""},
    };
    int number = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string folder = mFolder + "keep" + std::to_string(number++) + "/";
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        ASSERT_TRUE(gmtest::WriteFile(folder + "f", bytes));
        std::vector<std::string> expected = {"f"};
        for (const Present& p : c.present)
        {
            const std::string path = folder + p.name;
            if (p.kind == FILE_OF)
                ASSERT_TRUE(gmtest::WriteFile(path, p.bytes));
            else if (p.kind == LINK_BACK)
                ASSERT_EQ(symlink((folder + "f").c_str(), path.c_str()), 0);
            else
                ASSERT_TRUE(std::filesystem::create_directory(path));
            expected.push_back(p.name);
        }
        if (*c.keptAs != '\0' && std::find(expected.begin(), expected.end(), c.keptAs) == expected.end())
            expected.push_back(c.keptAs);
        std::sort(expected.begin(), expected.end());

        std::string kept;
        {
            std::optional<modeltest::ReadOnlyFolder> readOnly;
            if (c.readOnly)
                readOnly.emplace(folder);
            kept = GamePlay::SafeFile::KeepDamaged(folder + "f");
        }
        EXPECT_EQ(kept, *c.keptAs == '\0' ? "" : folder + c.keptAs);
        if (!kept.empty())
        {
            EXPECT_EQ(gmtest::ReadFile(kept), bytes);
        }
        EXPECT_EQ(gmtest::ReadFile(folder + "f"), bytes);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected) << "one copy at most, no temporary file";
    }
}

// A saved game whose level does not load holds no game: at Play it is kept aside at once (under a name no
// earlier copy holds) and taken away, the player is told once, and the game starts on the profile's level
// as without a saved game. That game plays and saves a real level, and the next start offers it.
TEST_F(SavedGameTest, SavedGamesWhoseLevelDoesNotLoadAreKeptAsideAndTheProfilesLevelPlays)
{
    PlayAWhile();
    ASSERT_TRUE(mModel->SaveUser());
    const std::string plain = Plain(*mModel);
    const std::string save = mModel->SavePath();
    const std::string rest = plain.substr(plain.find('\n'));
    const std::string offer = App().GetString("IDS_LOAD_SAVED_GAME");
    const std::string damaged = App().GetString("IDS_SAVED_GAME_DAMAGED");
    const std::string told = damaged.substr(0, damaged.find("%s"));

    std::string noise;
    uint32_t seed = 12345;
    for (int i = 0; i < 700; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(seed >> 24));
    }
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string keptAs;
    };
    const Case cases[] = {
        {"random bytes", noise, save + ".damaged"},
        {"a level name that names no level", Scrambled("Level99999999999999999999" + rest),
         save + ".damaged.1"},
        {"a level name outside the levels' folder", Scrambled("../levels/Level1" + rest),
         save + ".damaged.2"},
        {"no level name", "", save + ".damaged.3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A player on the second level, so that the level started is the profile's.
        NewBoard();
        mModel->OnSelectUser("Sam");
        mModel->GetProfile()->SetCurrentLevel(1);
        ASSERT_TRUE(gmtest::WriteFile(save, c.bytes));
        Asked();
        App().mAnswers.push_back("1000");
        mModel->OnMainMenuEvent(GameScreens::MainMenu::BUTTON_PLAY);
        const std::vector<std::string> asked = Asked();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_NE(asked[0].find(offer), std::string::npos) << asked[0];
        EXPECT_NE(asked[1].find(told + Vexa::GetFileName(c.keptAs)), std::string::npos) << asked[1];
        EXPECT_EQ(gmtest::ReadFile(c.keptAs), c.bytes);
        EXPECT_FALSE(Vexa::FileExists(save)) << "not offered again";
        EXPECT_EQ(mModel->mLevelName, "Level2");
        EXPECT_TRUE(mModel->mRooms.empty());
        EXPECT_EQ(mModel->mTimeLeft, GamePlay::CurrentGameState::kLevelSeconds);

        // It plays: a room of the level, an item found, the room left (which saves).
        mModel->OnStoryScreenFinished();
        ASSERT_FALSE(mModel->mMap->mDoors.empty());
        const std::string room = mModel->mMap->mDoors[0]->GetRoomName();
        mModel->OnSelectRoom(room);
        Tick(100);
        GameScreens::RoomViewer* viewer = mModel->mRooms[room];
        const size_t toFind = viewer->mHiddenItems.size();
        ASSERT_TRUE(FindAnyOne(viewer));
        mModel->OnRoomExitToMap();
        EXPECT_TRUE(Asked().empty()) << "told once";
        const std::string written = Scrambled(gmtest::ReadFile(save));
        EXPECT_EQ(written.substr(0, written.find('\n')), "Level2");

        // The next start offers that game, and it plays on.
        NewBoard();
        mModel->OnSelectUser("Sam");
        App().mAnswers.push_back("1000");
        mModel->OnMainMenuEvent(GameScreens::MainMenu::BUTTON_PLAY);
        const std::vector<std::string> again = Asked();
        ASSERT_EQ(again.size(), 1u);
        EXPECT_NE(again[0].find(offer), std::string::npos);
        EXPECT_EQ(mModel->mLevelName, "Level2");
        ASSERT_EQ(mModel->mRooms.count(room), 1u);
        EXPECT_EQ(mModel->mRooms[room]->mHiddenItems.size(), toFind - 1);
        EXPECT_FALSE(mModel->mSaveDamaged);
        mModel->OnStoryScreenFinished();
        mModel->OnSelectRoom(room);
        Tick(100);
        ASSERT_TRUE(FindAnyOne(mModel->mRooms[room]));
    }
    EXPECT_EQ(gmtest::ReadFile(save + ".damaged"), noise) << "never overwritten";
}

// What saves cut short by a kill left behind (temporary files of the player's profile, saved game and their
// damaged copies) is removed when the player is loaded at start; other players' files, files of a process
// that still runs, the damaged copies themselves and files of other names stay.
TEST_F(SavedGameTest, StaleTemporaryFilesGoAtStart)
{
    NewPlayer("Sam", false);
    ASSERT_TRUE(mModel->SaveUser());
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string users = mFolder + "users/";
    const std::string dead = std::to_string(ended);
    const std::vector<std::string> stale = {"Sam.xml." + dead + ".0.tmp",
                                            "Sam.sav." + dead + ".12.tmp",
                                            "Sam.sav." + std::to_string(getpid()) + ".3.tmp",
                                            "Sam.sav.damaged." + dead + ".1.tmp",
                                            "Sam.sav.damaged.2." + dead + ".0.tmp",
                                            "Sam.xml.damaged." + dead + ".1.tmp"};
    const std::vector<std::string> kept = {"Bob.xml." + dead + ".0.tmp",
                                           "Sam.xml.1.0.tmp",
                                           "Sam.xml.notes.tmp",
                                           "Sam.xml." + dead + ".0.tmp.old",
                                           "Samuel.sav." + dead + ".0.tmp",
                                           "Sam.sav.damaged",
                                           "Sam.sav.damaged.2",
                                           "Sam.xml.damaged"};
    for (const std::string& name : stale)
        ASSERT_TRUE(gmtest::WriteFile(users + name, "<Prof"));
    for (const std::string& name : kept)
        ASSERT_TRUE(gmtest::WriteFile(users + name, "x"));

    App().RegistryWriteString("LastUser", "Sam");
    NewBoard();
    ASSERT_EQ(mModel->GetProfileName(), "Sam");
    for (const std::string& name : stale)
        EXPECT_FALSE(Vexa::FileExists(users + name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(Vexa::FileExists(users + name)) << name;
    EXPECT_TRUE(Vexa::FileExists(users + "Sam.xml"));
}

TEST_F(SavedGameTest, KilledSavesLeaveWholeFiles)
{
    PlayAWhile();
    ASSERT_TRUE(mModel->SaveUser());
    const std::string oldSave = gmtest::ReadFile(mModel->SavePath());
    const std::string oldProfile = gmtest::ReadFile(mFolder + "users/Sam.xml");
    mModel->SetTime(100);
    mModel->GetProfile()->mTotalTime += 1000;
    const std::string newSave = Scrambled(Plain(*mModel));

    // Killed at every step of the saved game's write, and at random moments of whole saves.
    std::vector<int> delays;
    for (int step = GamePlay::SafeFile::STEP_OPEN; step <= GamePlay::SafeFile::STEP_RENAME + 1; ++step)
        delays.push_back(-step - 1);
    for (int i = 0; i < 12; ++i)
        delays.push_back(i * 700);
    for (int delay : delays)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            if (delay < 0)
            {
                static int killAt;
                killAt = -delay - 1;
                GamePlay::SafeFile::SetFaultHook(
                    [](GamePlay::SafeFile::Step s)
                    {
                        if (s == killAt)
                            raise(SIGKILL);
                        return true;
                    });
                mModel->SaveUser();
                _exit(0);
            }
            for (;;)
                mModel->SaveUser();
        }
        if (delay >= 0)
        {
            usleep(static_cast<useconds_t>(delay));
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const std::string save = gmtest::ReadFile(mModel->SavePath());
        EXPECT_TRUE(save == oldSave || save == newSave) << delay;
        GamePlay::Profile profile;
        EXPECT_EQ(profile.LoadUser("Sam"), 1) << delay;
        EXPECT_TRUE(profile.GetTotalTime() == mModel->GetProfile()->GetTotalTime() ||
                    gmtest::ReadFile(mFolder + "users/Sam.xml") == oldProfile)
            << delay;
    }
}
