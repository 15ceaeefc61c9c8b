// Fixtures of the game model tests: one game application for the whole program on the demo data folder
// (properties, every resource group, a sound manager that plays nothing), recording the sounds and music it
// is asked for and answering modal dialogs by script; a board with its model for each test, in a per-user
// folder of its own; and helpers that make level files, step the game and find screens.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "model/CurrentGameState.h"
#include "screens/Board.h"
#include "sound/MusicInterface.h"

namespace GameScreens
{
class RoomViewer;
}

namespace GameItems
{
class Item;
}

namespace modeltest
{
class RecordingMusic : public Vexa::MusicInterface
{
public:
    bool LoadMusic(int songId, const std::string& fileName) override;
    void UnloadMusic(int songId) override { mCalls.push_back("UnloadMusic " + std::to_string(songId)); }
    void FadeIn(int songId, int offset, double speed, bool noLoop) override
    {
        mCalls.push_back("FadeIn " + std::to_string(songId));
    }
    void FadeOutAll(bool stopSong, double speed) override { mCalls.push_back("FadeOutAll"); }

    std::vector<std::string> mCalls;
};

// A folder that cannot be written to while the object lives: its mode is 0555, and when the tests run as
// root the calling thread sets aside its power to override file modes meanwhile.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const std::string& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string mPath;
    bool mOverrideDropped = false;
};

// A file that cannot be read while the object lives: its mode is 0, and when the tests run as root the
// calling thread sets aside its powers to override file modes meanwhile (the game reads the player's files
// on that thread). The file's folder stays open to its owner.
class UnreadableFile
{
public:
    explicit UnreadableFile(const std::string& path);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

private:
    std::string mPath;
    bool mOverridesDropped = false;
};

// A disk that takes no file beyond the size while the object lives: writes past it fail (EFBIG) as on a
// full disk, the signal they raise ignored meanwhile.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long mOldLimit;
    void (*mOldHandler)(int);
};

class ModelApp : public gmtest::ShellTestApp
{
public:
    ModelApp();
    ~ModelApp() override;

    void PlaySample(int soundId) override { mSounds.push_back(soundId); }
    // Runs mDuringDialog once at the first step of a modal wait, before the dialog is answered.
    bool UpdateAppStep(bool* updated) override;

    RecordingMusic* mMusic; // owned by the application
    std::vector<int> mSounds;
    std::function<void()> mDuringDialog;
};

// The program's application, made before the first test and deleted after the last.
ModelApp& App();

// The demo data folder the build writes.
std::string DemoData();

class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh board and model on the widget manager (the previous ones deleted first).
    void NewBoard();
    // Deletes the board and its model, which saves what the game saves when it ends.
    void EndBoard();
    // Closes the dialogs and deletes the transitions left on the widget manager.
    void ClearScreen();
    // Makes and chooses a player with tutorial hints as given.
    void NewPlayer(const std::string& name, bool hints);
    // n updates of the whole application.
    void Tick(int n = 1);
    // The screens on the board, in order.
    std::vector<Vexa::Widget*> Screens();
    // The single screen on the board, or null.
    Vexa::Widget* Screen();
    // The texts of the dialogs answered since the last call ("header | lines").
    std::vector<std::string> Asked();
    // A left click at (x, y) through the widget manager.
    void Click(int x, int y);
    // Clicks every item the room asks for and ticks until each found sequence has ended.
    void FindAll(GameScreens::RoomViewer* room);
    // Clicks the item where its hit test answers and ticks until its found sequence has ended; false, with
    // a test failure, when the click found nothing or the sequence did not end.
    bool FindOne(GameScreens::RoomViewer* room, GameItems::Item* item);
    // FindOne with an item still to find that one click finds whole (not a multi-part item); false, with a
    // test failure, when there is none.
    bool FindAnyOne(GameScreens::RoomViewer* room);
    // Points the data folder at a folder of the test's own until the test ends; returns it.
    std::string OwnDataFolder();

    std::string mFolder; // the per-user folder, ending in '/'
    std::string mDataFolder;
    Vexa::Board* mBoard = nullptr;
    GamePlay::CurrentGameState* mModel = nullptr;
};
} // namespace modeltest
