// Start-up, the loading thread, shutdown and the screen mode of the application object.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "display/DDInterface.h"
#include "FakeClock.h"
#include "HeadlessApp.h"
#include "MacWindow.h"
#include "TestEnvironment.h"
#include "resources/ResourceManager.h"
#include "widgets/WidgetManager.h"

using gmtest::FakeClock;

// Not started and not loaded gives 0. Zero tasks gives 0 without dividing. 250 of 1000 gives 0.25.
// More done than planned is held at 1.0, and once loaded the result is 1.0 whatever the counts.
TEST(LoadingProgress, FollowsTheStepCounts)
{
    gmtest::HeadlessApp app;
    const struct
    {
        bool started;
        bool loaded;
        int tasks;
        int done;
        double expect;
    } cases[] = {
        {false, false, 1000, 250, 0.0}, {true, false, 0, 5, 0.0},     {true, false, 1000, 250, 0.25},
        {true, false, 10, 12, 1.0},     {true, true, 1000, 250, 1.0}, {false, true, 0, 0, 1.0},
    };
    for (const auto& c : cases)
    {
        app.mLoadingThreadStarted = c.started;
        app.mLoaded = c.loaded;
        app.mNumLoadingThreadTasks = c.tasks;
        app.mCompletedLoadingThreadTasks = c.done;
        EXPECT_EQ(app.GetLoadingThreadProgress(), c.expect) << c.done << " of " << c.tasks;
    }
    app.mLoadingThreadStarted = false;
}

namespace
{
// Loads 1000 steps; at step 250 it stops until the test has looked at the progress, then asks for
// shutdown from the loading thread and finishes. The main loop waits in that update until the thread has
// seen what its request did, so that it cannot carry the shutdown out in between.
class LoadingApp : public gmtest::HeadlessApp
{
public:
    // At step 250 the thread sets mAtQuarter, spins until the main loop has sampled the progress,
    // calls Shutdown off the main thread, and records what that call did.
    void LoadingThreadProc() override
    {
        mNumLoadingThreadTasks = 1000;
        for (int i = 0; i < 1000; i++)
        {
            mCompletedLoadingThreadTasks++;
            if (i + 1 == 250)
            {
                mAtQuarter = true;
                while (!mLookedAtProgress)
                    std::this_thread::yield();
                Shutdown();
                // Recorded before mThreadLooked is set, while the main loop is still held in its
                // update and cannot carry the shutdown out yet.
                mShutdownSeenOnThread = mShutdown.load();
                mThreadLooked = true;
            }
        }
    }
    void LoadingThreadCompleted() override { mCompletedCalls++; }
    void UpdateFrames() override
    {
        // The base update runs first; the handshake follows only once, when the thread has reached
        // step 250.
        VexaAppBase::UpdateFrames();
        if (mAtQuarter && !mLookedAtProgress)
        {
            mProgressAtQuarter = GetLoadingThreadProgress();
            mLookedAtProgress = true;
            // Holds the main loop until the thread has recorded mShutdown, so the loop cannot act
            // on the request in between.
            while (!mThreadLooked)
                std::this_thread::yield();
        }
    }

    std::atomic<bool> mAtQuarter{false};
    std::atomic<bool> mLookedAtProgress{false};
    std::atomic<bool> mThreadLooked{false};
    // Starts as true, so the expectation of false fails if the handshake never happens.
    std::atomic<bool> mShutdownSeenOnThread{true};
    double mProgressAtQuarter = -1.0;
    int mCompletedCalls = 0;
};
} // namespace

TEST(LoadingThread, ReportsProgressAndItsShutdownRequestIsCarriedOutByTheMainLoop)
{
    FakeClock clock;
    LoadingApp app;
    app.mClock = &clock;
    // Start runs the main loop on this thread. Marking it as primary makes Shutdown on the loading
    // thread count as off the main thread.
    app.mPrimaryThreadId = GetCurrentThreadId();
    app.mNumLoadingThreadTasks = 1000;
    app.Start();
    EXPECT_EQ(app.mProgressAtQuarter, 0.25);
    EXPECT_FALSE(app.mShutdownSeenOnThread) << "off the main thread shutdown is only requested";
    EXPECT_TRUE(app.mShutdownRequested);
    EXPECT_TRUE(app.mShutdown);
    // Once Start returns, the loading thread has finished and been joined.
    EXPECT_TRUE(app.mLoadingThreadDone);
    EXPECT_FALSE(app.mRunning);
    EXPECT_FALSE(app.mLoadingThread.joinable());
}

TEST(LoadingThread, StartsOnce)
{
    FakeClock clock;
    LoadingApp app;
    app.mClock = &clock;
    // Preset so that the loading thread does not wait at step 250 for a main loop that never runs.
    app.mLookedAtProgress = true;
    app.StartLoadingThread();
    app.StartLoadingThread();
    app.WaitForLoadingThread();
    // Exactly 1000 steps shows the second call started no second thread, which would have added
    // another 1000.
    EXPECT_EQ(app.mCompletedLoadingThreadTasks, 1000);
    EXPECT_TRUE(app.mThrottleWhileLoading);
}

namespace
{
std::atomic<uint32_t> gBoxThread{0};
std::string gBoxCaption;
std::string gBoxText;

// Records which thread showed the box and what it said, and answers IDOK.
int RecordBoxThread(const char* text, const char* caption, int)
{
    gBoxThread = GetCurrentThreadId();
    gBoxText = text;
    gBoxCaption = caption;
    return IDOK;
}

// Fails its loading with a resource error, as the game does: shows it, then asks for shutdown.
class FailingLoadApp : public gmtest::HeadlessApp
{
public:
    void LoadingThreadProc() override
    {
        // The loading thread shows the error itself; mAnswered is set only after ShowResourceError
        // has returned.
        mResourceManager->Fail("Failed to load image: images/missing");
        ShowResourceError(false);
        mAnswered = true;
        mShutdownRequested = true;
    }
    std::atomic<bool> mAnswered{false};
};
} // namespace

TEST(LoadingThread, ResourceErrorIsShownOnTheMainThreadWhileTheLoaderWaits)
{
    FakeClock clock;
    FailingLoadApp app;
    app.mClock = &clock;
    app.mPrimaryThreadId = GetCurrentThreadId();
    // The hook is installed only for the run, so other tests get the normal box.
    SetMessageBoxHook(RecordBoxThread);
    app.Start();
    SetMessageBoxHook(nullptr);
    EXPECT_TRUE(app.mAnswered);
    EXPECT_EQ(gBoxThread, GetCurrentThreadId());
    EXPECT_EQ(gBoxCaption, "FATAL ERROR");
    EXPECT_EQ(gBoxText, "Failed to load image: images/missing");
    EXPECT_TRUE(app.mShutdown);
}

TEST(Shutdown, OnTheMainThreadHidesTheWindowOnceAndAgainDoesNothing)
{
    gmtest::HeadlessApp app;
    app.mIsWindowed = true;
    app.MakeWindow();
    ShowWindow(app.mWindow);
    app.mPrimaryThreadId = GetCurrentThreadId();
    // On the main thread, Shutdown sets mShutdown and mUnwindToMainLoop and hides the window.
    app.Shutdown();
    EXPECT_TRUE(app.mShutdown);
    EXPECT_TRUE(app.mUnwindToMainLoop);
    EXPECT_FALSE(IsWindowVisible(app.mWindow));
    ShowWindow(app.mWindow);
    app.Shutdown();
    EXPECT_TRUE(IsWindowVisible(app.mWindow)) << "a second shutdown does nothing";
}

// The stand-in display of the tests is 1280 x 1024.
TEST(MakeWindow, PlacesAFramedWindow)
{
    const struct
    {
        int preferredX, preferredY;
        int expectX, expectY;
    } cases[] = {
        {-1, -1, 240, 161},  // centred: (1280 - 800) / 2, (1024 - 600) * 0.382 truncated
        {-50, 5000, 4, 420}, // kept 4 pixels inside: 1024 - 600 - 4
        {2, 100, 4, 100},    // 2 pixels from the left edge becomes 4
        {476, 10, 476, 10},  // right edge at 1276 stays
        {477, 10, 476, 10},  // right edge touching 1280 - 4 moves in
    };
    for (const auto& c : cases)
    {
        // A fresh application for each case places its window only from the preferred position and
        // size.
        gmtest::HeadlessApp app;
        app.mWidth = 800;
        app.mHeight = 600;
        app.mIsWindowed = true;
        app.mPreferredX = c.preferredX;
        app.mPreferredY = c.preferredY;
        app.MakeWindow();
        int left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(GetWindowContentBounds(app.mWindow, &left, &top, &right, &bottom));
        EXPECT_EQ(left, c.expectX) << c.preferredX << "," << c.preferredY;
        EXPECT_EQ(top, c.expectY) << c.preferredX << "," << c.preferredY;
        EXPECT_TRUE(app.mDisplayWindowed);
        // The widget manager draws straight into the display's screen image.
        EXPECT_EQ(app.mWidgetManager->mImage,
                  reinterpret_cast<Vexa::Image*>(app.mDDInterface->GetScreenImage()));
    }
}

namespace
{
// A display whose 3D set-up fails; software set-up works.
class No3DDisplay : public Vexa::DDInterface
{
public:
    using DDInterface::DDInterface;
    // Counts every set-up attempt; while mIs3D is set it reports a 3D failure instead of setting
    // up.
    int Init(WindowRef window, bool windowed) override
    {
        mInits++;
        if (mIs3D)
            return RESULT_3D_FAIL;
        return DDInterface::Init(window, windowed);
    }
    int mInits = 0;
};
} // namespace

TEST(ScreenMode, FailedThreeDStartEndsInSoftwareWithoutAMessage)
{
    gmtest::MessageBoxAnswer answer(IDOK);
    gmtest::HeadlessApp app;
    delete app.mDDInterface;
    auto* display = new No3DDisplay(&app);
    display->mIs3D = true;
    app.mDDInterface = display;
    app.MakeWindow();
    EXPECT_FALSE(app.Is3DAccelerated());
    // Two set-ups: the failed 3D one, then the software one. The answer object would have answered
    // any box, and its count stays 0.
    EXPECT_EQ(display->mInits, 2);
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 0);
    EXPECT_NE(app.mWidgetManager->mImage, nullptr);
}

TEST(ScreenMode, ThreeDSwitchAndForcedFullScreen)
{
    gmtest::HeadlessApp app;
    app.MakeWindow();
    app.mDDInterface->mIs3D = true;
    app.mUserChanged3DSetting = false;
    // The display already reports 3D, so asking for 3D leaves mUserChanged3DSetting unchanged.
    app.Set3DAcclerated(true, true);
    EXPECT_FALSE(app.mUserChanged3DSetting) << "already in 3D: nothing happens";

    app.mForceFullscreen = true;
    app.SwitchScreenMode(true);
    EXPECT_FALSE(app.mIsWindowed) << "a forced full screen turns a request for a window into full screen";
    EXPECT_FALSE(app.mDisplayWindowed);
    WindowRef window = app.mWindow;
    app.SwitchScreenMode(true);
    EXPECT_EQ(app.mWindow, window) << "already in full screen: no new window";
    // With no argument the window is re-created even though the mode stays the same.
    app.SwitchScreenMode();
    EXPECT_NE(app.mWindow, window) << "no argument re-creates the window";
    app.mUserChanged3DSetting = false;
}

TEST(ScreenMode, SwitchDuringDispatchDropsTheOldWindowsQueuedMessages)
{
    // A button of the options dialog switches the mode while the queue is being dispatched; the timer
    // and mouse messages queued for the window it replaces must never reach the disposed window.
    gmtest::HeadlessApp app;
    app.mIsWindowed = true;
    app.MakeWindow();
    WindowRef old = app.mWindow;
    for (uint32_t message : {WM_TIMER, WM_MOUSEMOVE, WM_TIMER})
    {
        MSG msg{};
        msg.hwnd = old;
        msg.message = message;
        app.mDeferredMessages.push_back(msg);
    }
    // A message not addressed to the old window must survive the switch.
    MSG other{};
    other.hwnd = nullptr;
    other.message = WM_KEYDOWN;
    app.mDeferredMessages.push_back(other);
    app.SwitchScreenMode(false);
    ASSERT_NE(app.mWindow, old);
    ASSERT_EQ(app.mDeferredMessages.size(), 1u);
    EXPECT_EQ(app.mDeferredMessages.front().message, static_cast<uint32_t>(WM_KEYDOWN));
    // Dispatches what is left, which is only the key message.
    app.ProcessDeferredMessages(false);
}

TEST(ResourceErrors, ShowTheManagersErrorText)
{
    gmtest::MessageBoxAnswer answer(IDOK);
    gmtest::HeadlessApp app;
    // With two failures recorded, the text shown is the first one.
    app.mResourceManager->Fail("first error");
    app.mResourceManager->Fail("second error");
    app.ShowResourceError(false);
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastText, "first error");
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastCaption, "FATAL ERROR");
}

TEST(ResourceErrors, UnreadableManifestEndsTheProgramWithCodeZero)
{
    // The child re-runs the program, so its exit does not remove this process's temporary home.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A data folder without a manifest (the build's own Resources folder has one).
            setenv("GRAVEMONT_DATA", gmtest::MakeTempDir("nomanifest").c_str(), 1);
            gmtest::HeadlessApp app;
            app.mResourceManager->mErrorText.clear();
            app.LoadResourceManifest();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(QuitHandler, CallsShutdown)
{
    gmtest::HeadlessApp app;
    // The application arrives as the handler's third argument; the handler returns 0 and shuts it
    // down.
    EXPECT_EQ(Vexa::HandleQuitApplication(nullptr, nullptr, &app), 0);
    EXPECT_TRUE(app.mShutdown);
}
