// The player's files at start: each reader of them (the profile, the saved game, the stored settings, the
// top-players table) finds in the file's place a folder, a file it may not read (its mode 0, the tests'
// power to read any file set aside meanwhile) or a FIFO. None throws, aborts or waits, and the game starts
// and plays.
#include "ModelFixtures.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "TestEnvironment.h"
#include "core/Common.h"
#include "data/SettingsStore.h"
#include "room/RoomViewer.h"
#include "screens/HighScoresScreen.h"
#include "screens/MainMenu.h"

using modeltest::App;
using modeltest::ModelTest;

namespace
{
const char* const kKitchen = "data/rooms/house_kitchen.xml";

enum class PlayerFile
{
    PROFILE,
    SAVED_GAME,
    SETTINGS,
    TOP_PLAYERS
};

enum class InPlace
{
    FOLDER,
    UNREADABLE,
    FIFO
};

class PlayerFilesTest : public ModelTest
{
protected:
    std::string PathOf(PlayerFile file)
    {
        switch (file)
        {
        case PlayerFile::PROFILE:
            return mFolder + "users/Alice.xml";
        case PlayerFile::SAVED_GAME:
            return mFolder + "users/Alice.sav";
        case PlayerFile::SETTINGS:
            return Vexa::SettingsStore::DefaultPath();
        case PlayerFile::TOP_PLAYERS:
            break;
        }
        return mFolder + "users/highscores.dat";
    }

    // Alice's files, all four written: her level in progress (the kitchen entered, an item found, the room
    // left) and a row of hers in the top-players table.
    void WriteAlicesFiles()
    {
        NewPlayer("Alice", false);
        mModel->OnMainMenuEvent(GameScreens::MainMenu::BUTTON_PLAY);
        mModel->OnStoryScreenFinished();
        mModel->OnSelectRoom(kKitchen);
        Tick(100);
        ASSERT_TRUE(FindAnyOne(mModel->mRooms[kKitchen]));
        mModel->OnRoomExitToMap();
        GameScreens::HighScoresScreen table(mModel);
        table.AddHighScore("Alice", 5000);
        for (PlayerFile file :
             {PlayerFile::PROFILE, PlayerFile::SAVED_GAME, PlayerFile::SETTINGS, PlayerFile::TOP_PLAYERS})
            ASSERT_TRUE(Vexa::FileExists(PathOf(file))) << PathOf(file);
    }
};
} // namespace

TEST_F(PlayerFilesTest, NoReaderStopsTheStartAndTheGamePlays)
{
    const std::string offer = App().GetString("IDS_LOAD_SAVED_GAME");
    const std::string saveFailed = App().GetString("IDS_SAVE_FAILED");
    const std::string settings = Vexa::SettingsStore::DefaultPath();
    const std::string settingsBefore = gmtest::ReadFile(settings);
    const struct
    {
        PlayerFile file;
        const char* name;
    } files[] = {{PlayerFile::PROFILE, "the profile"},
                 {PlayerFile::SAVED_GAME, "the saved game"},
                 {PlayerFile::SETTINGS, "the settings"},
                 {PlayerFile::TOP_PLAYERS, "the top players"}};
    const struct
    {
        InPlace kind;
        const char* name;
    } kinds[] = {{InPlace::FOLDER, "a folder"},
                 {InPlace::UNREADABLE, "a file it may not read"},
                 {InPlace::FIFO, "a FIFO"}};
    for (const auto& file : files)
        for (const auto& kind : kinds)
        {
            SCOPED_TRACE(std::string(kind.name) + " in the place of " + file.name);
            mFolder = gmtest::MakeTempDir("players") + "/";
            Vexa::SetAppDataFolder(mFolder);
            NewBoard();
            WriteAlicesFiles();
            EndBoard();
            const std::string path = PathOf(file.file);
            std::unique_ptr<modeltest::UnreadableFile> unreadable;
            if (kind.kind == InPlace::UNREADABLE)
                unreadable = std::make_unique<modeltest::UnreadableFile>(path);
            else
            {
                ASSERT_EQ(unlink(path.c_str()), 0);
                ASSERT_EQ(
                    kind.kind == InPlace::FOLDER ? mkdir(path.c_str(), 0755) : mkfifo(path.c_str(), 0644), 0);
            }

            // The start: the last player comes back unless the settings or her profile cannot be read; then
            // the player chooses her again, or makes a new profile when hers is lost.
            NewBoard();
            const bool profileLost = file.file == PlayerFile::PROFILE;
            const bool chosen = profileLost || file.file == PlayerFile::SETTINGS;
            EXPECT_EQ(mModel->GetProfileName(), chosen ? "" : "Alice");
            if (profileLost)
                NewPlayer("Bob", false);
            else if (chosen)
                mModel->OnSelectUser("Alice");

            mModel->OnMainMenuEvent(GameScreens::MainMenu::BUTTON_TOP_PLAYERS);
            auto* table = dynamic_cast<GameScreens::HighScoresScreen*>(Screens().back());
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->mTable.size(), file.file == PlayerFile::TOP_PLAYERS ? 7u : 8u);
            mModel->OnHighScoresScreenFinished();

            // Play: Alice's game is offered when it can be read.
            const bool offered = !profileLost && file.file != PlayerFile::SAVED_GAME;
            Asked();
            App().mAnswers.push_back("1000");
            mModel->OnMainMenuEvent(GameScreens::MainMenu::BUTTON_PLAY);
            App().mAnswers.clear();
            const std::vector<std::string> asked = Asked();
            EXPECT_EQ(asked.size() == 1 && asked[0].find(offer) != std::string::npos, offered);
            EXPECT_EQ(mModel->mLevelName, "Level1");
            EXPECT_EQ(mModel->mRooms.count(kKitchen), offered ? 1u : 0u);

            // It plays: an item found in the kitchen, the room left, which saves the game (except where a
            // folder stands in the saved game's place: the player is told).
            mModel->OnStoryScreenFinished();
            mModel->OnSelectRoom(kKitchen);
            Tick(100);
            EXPECT_TRUE(FindAnyOne(mModel->mRooms[kKitchen]));
            mModel->OnRoomExitToMap();
            const bool saveBlocked = file.file == PlayerFile::SAVED_GAME && kind.kind == InPlace::FOLDER;
            const std::vector<std::string> told = Asked();
            EXPECT_EQ(told.size() == 1 && told[0].find(saveFailed) != std::string::npos, saveBlocked);
            EXPECT_EQ(Vexa::FileExists(mModel->SavePath()), !saveBlocked);

            unreadable.reset();
            if (file.file == PlayerFile::SETTINGS)
            {
                if (kind.kind == InPlace::FOLDER)
                    rmdir(settings.c_str());
                else
                    unlink(settings.c_str());
                ASSERT_TRUE(gmtest::WriteFile(settings, settingsBefore));
            }
        }
}
