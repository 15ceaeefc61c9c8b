// Fixtures of the game model tests.
#include "ModelFixtures.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "DemoGroups.h"
#include "TestEnvironment.h"
#include "core/Common.h"
#include "display/DDInterface.h"
#include "items/Item.h"
#include "items/MultiItem.h"
#include "model/Profile.h"
#include "resids/Res.h"
#include "resources/ResourceManager.h"
#include "room/RoomViewer.h"
#include "sound/DSoundManager.h"
#include "statereport/StateReport.h"
#include "widgets/WidgetManager.h"

namespace modeltest
{
// Records the call and reports success, so the game goes on as if the song were loaded.
bool RecordingMusic::LoadMusic(int songId, const std::string& fileName)
{
    mCalls.push_back("LoadMusic " + std::to_string(songId) + " " + fileName);
    return true;
}

// ---- Failing disks ----

namespace
{
// Writing needs only this power; the read-search power bypasses read and search checks but not
// write checks.
constexpr uint32_t kWriteOverride = 1u << CAP_DAC_OVERRIDE;
// Both let root read a file whose mode forbids it.
constexpr uint32_t kReadOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Sets or clears the powers to override file modes (a mask of capability bits below 32) in the calling
// thread's effective capabilities; false when the thread cannot.
bool SetModeOverrides(uint32_t overrides, bool on)
{
    // Version 3 uses two data blocks, and data[0] holds capabilities 0 to 31, hence masks below
    // bit 32. Pid 0 selects the calling thread. Raising a power back succeeds only while it stays
    // in the permitted set.
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    if (on)
        data[0].effective |= overrides;
    else
        data[0].effective &= ~overrides;
    return syscall(SYS_capset, &header, data) == 0;
}
} // namespace

ReadOnlyFolder::ReadOnlyFolder(const std::string& path) : mPath(path)
{
    // The mode is set first; as root it would not stop writes until the override power is dropped.
    chmod(mPath.c_str(), 0555);
    if (geteuid() == 0)
        mOverrideDropped = SetModeOverrides(kWriteOverride, false);
    const std::string probe = mPath + "/probe";
    // O_EXCL creates a new probe file or fails. If it is created the folder is still writable, and
    // the probe is removed so it does not stay behind.
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    EXPECT_LT(fd, 0) << mPath << " can still be written to";
    if (fd >= 0)
    {
        close(fd);
        unlink(probe.c_str());
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // Restores the power only when this object dropped it, leaving it alone for a non-root run or
    // a failed capset.
    if (mOverrideDropped)
        SetModeOverrides(kWriteOverride, true);
    chmod(mPath.c_str(), 0755);
}

UnreadableFile::UnreadableFile(const std::string& path) : mPath(path)
{
    // Mode 0 alone does not stop root, hence dropping both override powers on the thread the game
    // reads on.
    chmod(mPath.c_str(), 0);
    if (geteuid() == 0)
        mOverridesDropped = SetModeOverrides(kReadOverrides, false);
    const int fd = open(mPath.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_LT(fd, 0) << mPath << " can still be read";
    if (fd >= 0)
        close(fd);
}

UnreadableFile::~UnreadableFile()
{
    if (mOverridesDropped)
        SetModeOverrides(kReadOverrides, true);
    // The file is handed back readable and writable by its owner.
    chmod(mPath.c_str(), 0644);
}

FileSizeLimit::FileSizeLimit(long bytes)
{
    rlimit limit = {};
    // Only the soft limit changes, so the hard limit read here stays. A request above the hard
    // limit fails the EXPECT.
    getrlimit(RLIMIT_FSIZE, &limit);
    mOldLimit = limit.rlim_cur;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit = {};
    // The limit is read again so the current hard limit is kept while the soft one is restored,
    // then the earlier handler.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = mOldLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, mOldHandler);
}

std::string DemoData()
{
    return std::string(GM_BINARY_DIR) + "/Resources";
}

ModelApp::ModelApp()
{
    // Set before the resource groups load, so they come from the demo data.
    setenv("GRAVEMONT_DATA", DemoData().c_str(), 1);
    // 800 by 600 matches the board size NewBoard gives.
    mWidth = 800;
    mHeight = 600;
    // The game's display starts in 3D, where pictures drawn into display images stay in memory.
    mDDInterface->mIs3D = true;
    mMusic = new RecordingMusic();
    // The same recorder serves as the music interface, and the application owns it.
    mMusicInterface = mMusic;
    mSoundManager = new Vexa::DSoundManager(nullptr, false);
    gmtest::LoadDemoGroups(*this);
}

ModelApp::~ModelApp()
{
    unsetenv("GRAVEMONT_DATA");
}

bool ModelApp::UpdateAppStep(bool* updated)
{
    if (mDuringDialog && !mDialogList.empty())
    {
        // Moved out and cleared before running, so the callback runs once, even if it opens
        // another dialog; a moved-from std::function has no specified state, hence the explicit
        // null.
        std::function<void()> once = std::move(mDuringDialog);
        mDuringDialog = nullptr;
        once();
    }
    return gmtest::ShellTestApp::UpdateAppStep(updated);
}

// ---- The program's application ----

namespace
{
ModelApp* gApp = nullptr;

class AppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { gApp = new ModelApp(); }
    void TearDown() override
    {
        delete gApp;
        gApp = nullptr;
    }
};

// Registered during static initialization. Google Test owns the environment and calls SetUp before
// the first test and TearDown after the last.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment());
} // namespace

ModelApp& App()
{
    return *gApp;
}

// ---- Per test ----

void ModelTest::SetUp()
{
    mFolder = gmtest::MakeTempDir("model") + "/";
    Vexa::SetAppDataFolder(mFolder);
    // Each test starts from the same random seed.
    Vexa::SRand(1);
    // With no last player the main menu opens the profile prompt, as NewBoard's comment relies on.
    App().RegistryEraseValue("LastUser");
    App().mSounds.clear();
    App().mMusic->mCalls.clear();
    App().mAnswers.clear();
    App().mAsked.clear();
    NewBoard();
}

void ModelTest::TearDown()
{
    // Does what EndBoard does, board removed before deletion, so no pointer to it remains on the
    // widget manager.
    if (mBoard != nullptr)
    {
        App().mWidgetManager->RemoveWidget(mBoard);
        delete mBoard;
        mBoard = nullptr;
        mModel = nullptr;
    }
    ClearScreen();
    // Only a test that called OwnDataFolder set mDataFolder; the data folder then points back at
    // the demo data.
    if (!mDataFolder.empty())
        setenv("GRAVEMONT_DATA", DemoData().c_str(), 1);
}

void ModelTest::ClearScreen()
{
    // Dialogs go first; ProcessSafeDeleteList then deletes what they queued.
    while (!App().mDialogMap.empty())
        App().KillDialog(App().mDialogMap.begin()->first);
    App().ProcessSafeDeleteList();
    // What is left beside the board are transitions still playing: nobody else would delete them.
    while (!App().mWidgetManager->mWidgets.empty())
    {
        // The board is removed but not deleted here, because its owner deletes it. Each pass
        // removes the front widget, so the loop ends once the list is empty.
        Vexa::Widget* widget = App().mWidgetManager->mWidgets.front();
        App().mWidgetManager->RemoveWidget(widget);
        if (widget != mBoard)
            delete widget;
        App().ProcessSafeDeleteList();
    }
}

void ModelTest::EndBoard()
{
    if (mBoard == nullptr)
        return;
    App().mWidgetManager->RemoveWidget(mBoard);
    delete mBoard;
    mBoard = nullptr;
    mModel = nullptr;
    ClearScreen();
}

void ModelTest::NewBoard()
{
    EndBoard();
    // The model is the board's own game state and is deleted with the board.
    mBoard = new Vexa::Board(&App(), false);
    mBoard->Resize(0, 0, 800, 600);
    mModel = mBoard->mGameState;
    // The main menu arrives: with no last player the profile prompt opens, and is cancelled.
    App().mWidgetManager->AddWidget(mBoard);
}

void ModelTest::NewPlayer(const std::string& name, bool hints)
{
    // The player is made, then chosen, before the hints are set on the chosen profile.
    mModel->OnNewUser(name);
    mModel->OnSelectUser(name);
    mModel->GetProfile()->SetHints(hints);
}

void ModelTest::Tick(int n)
{
    for (int i = 0; i < n; ++i)
        App().Tick();
}

std::vector<Vexa::Widget*> ModelTest::Screens()
{
    return std::vector<Vexa::Widget*>(mBoard->mWidgets.begin(), mBoard->mWidgets.end());
}

Vexa::Widget* ModelTest::Screen()
{
    // Null when the board shows no screen or more than one.
    return mBoard->mWidgets.size() == 1 ? mBoard->mWidgets.front() : nullptr;
}

std::vector<std::string> ModelTest::Asked()
{
    // Moved out, then cleared so the recorded list is in a known empty state.
    std::vector<std::string> asked = std::move(App().mAsked);
    App().mAsked.clear();
    return asked;
}

void ModelTest::Click(int x, int y)
{
    // Moving first puts the pointer over the point, so the press and release go to the widget
    // under it.
    App().mWidgetManager->MouseMove(x, y);
    App().mWidgetManager->MouseDown(x, y, 1);
    App().mWidgetManager->MouseUp(x, y, 1);
}

void ModelTest::FindAll(GameScreens::RoomViewer* room)
{
    // The first item of the list each time: a multi-part item stays first until its last part is found,
    // and silhouette items come in the order they may be found.
    for (int clicks = 0; clicks < 100 && !room->mHiddenItems.empty(); ++clicks)
        ASSERT_TRUE(FindOne(room, room->mItems[static_cast<size_t>(room->mHiddenItems.front())]));
    // The loop stops at 100 clicks; items still hidden then fail here.
    ASSERT_TRUE(room->mHiddenItems.empty()) << "items left after 100 clicks";
}

bool ModelTest::FindOne(GameScreens::RoomViewer* room, GameItems::Item* item)
{
    // A negative x means the item answers no click anywhere.
    const Vexa::TPoint<int> point = StateReport::HitPoint(item);
    EXPECT_GE(point.mX, 0) << item->GetName() << " answers no click anywhere";
    if (point.mX < 0)
        return false;
    Click(point.mX, point.mY);
    EXPECT_NE(room->mSelectedItem, nullptr) << "a click on " << item->GetName() << " found nothing";
    // At most 3000 ticks for the found sequence to clear the selection.
    for (int i = 0; i < 3000 && room->mSelectedItem != nullptr; ++i)
        Tick();
    EXPECT_EQ(room->mSelectedItem, nullptr) << "the found sequence did not end";
    return room->mSelectedItem == nullptr;
}

bool ModelTest::FindAnyOne(GameScreens::RoomViewer* room)
{
    // Follows the order of mHiddenItems and takes the first item that is not a MultiItem.
    for (int index : room->mHiddenItems)
    {
        GameItems::Item* item = room->mItems[static_cast<size_t>(index)];
        if (dynamic_cast<GameItems::MultiItem*>(item) == nullptr)
            return FindOne(room, item);
    }
    ADD_FAILURE() << "no one-part item to find";
    return false;
}

std::string ModelTest::OwnDataFolder()
{
    // Each call makes a new temporary folder. TearDown points the data folder back at the demo
    // data.
    mDataFolder = gmtest::MakeTempDir("data");
    setenv("GRAVEMONT_DATA", mDataFolder.c_str(), 1);
    return mDataFolder;
}
} // namespace modeltest
