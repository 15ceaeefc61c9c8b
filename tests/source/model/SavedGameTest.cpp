// The saved game: a level in progress written and read back, the scrambling, the records the file holds,
// damaged files, and saves that fail or are killed part way.
#include "ModelFixtures.h"

#include <csignal>
#include <dirent.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "TestEnvironment.h"
#include "core/Common.h"
#include "hallway/Door.h"
#include "hallway/Map.h"
#include "items/MultiItem.h"
#include "items/Item.h"
#include "minigames/minigameshall.h"
#include "model/Profile.h"
#include "model/SafeFile.h"
#include "room/RoomViewer.h"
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
        // A one-part item, so that one click finds it whole.
        GameItems::Item* item = nullptr;
        for (int index : toFind)
            if (item == nullptr &&
                dynamic_cast<GameItems::MultiItem*>(kitchen->mItems[static_cast<size_t>(index)]) == nullptr)
                item = kitchen->mItems[static_cast<size_t>(index)];
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(FindOne(kitchen, item));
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
    struct Case
    {
        std::string content;
        const char* level;
        int hints;
        int seconds;
        size_t rooms;
    };
    const Case cases[] = {
        {"", "", 5, 1200, 0},
        {"Level1\n", "Level1", 5, 1200, 0},
        {"Level1\nimages/story\n2\n", "Level1", 2, 1200, 0},
        {"Level1\nimages/story\n2\nabc\n7\n", "Level1", 2, 1200, 0},
        {"Level1\nimages/story\n2\n60\n4\n1\n0\n", "Level1", 2, 60, 0},
        {"Level1\nimages/story\n2\n60\n4\n0\n0\n0\n0\n0\n0\n1\n\x01\n99999999\n", "Level1", 2, 60, 0},
        {plain.substr(0, plain.size() - 30), "Level1", 3, 345, 1},
        {plain.substr(0, countLine) + "3" + plain.substr(countLine + 1), "Level1", 3, 345, 2},
    };
    for (const Case& c : cases)
    {
        NewBoard();
        mModel->OnSelectUser("Sam");
        ASSERT_TRUE(gmtest::WriteFile(mModel->SavePath(), Scrambled(c.content)));
        ASSERT_TRUE(mModel->RestoreGame());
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
