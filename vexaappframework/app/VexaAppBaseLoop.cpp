// The main loop, frame timing, the drawing schedule, frame presentation and deferred widget deletion
// of the application object. Main thread only. Time comes from mClock.
#include "app/VexaAppBase.h"

#include <algorithm>
#include <cmath>

#include "display/D3DInterface.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "core/VexaAssert.h"
#include "core/MTRand.h"
#include "MacEventHandling.h"
#include "MacWindow.h"
#include "sound/MusicInterface.h"
#include "sound/SoundManager.h"
#include "widgets/Dialog.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Vexa
{
// Runs the application's main loop as a state machine of steps. Each step either pumps window
// events and dispatches one deferred message, or runs game updates against a time accumulator, or
// draws and presents a frame. Process decides between updating, catching up and drawing from the
// accumulated time, the refresh rate and mUpdateMultiplier. Widgets handed to SafeDeleteWidget are
// freed at fixed points in these paths once the nesting that asked for it has unwound. The
// frame-rate overlay state in the globals here is shared with the drawing path.
bool gIsFailing = false;
int gFrameCount = 0;
int gFPSDisplay = 0;
bool gForceDisplay = false;

namespace
{
// Clock time at which the current frame-rate sample began; ResetFPS and CalculateFPS restart it.
uint32_t gFPSTimerStart = 0;

// Height of the overlay image: the overlay font's line height plus 4.
const int kFPSImageHeight = 14;

// Creates the 50-pixel-wide overlay image once; later calls, or calls without a display, leave
// gFPSImage as it is.
void MakeFPSImage(DDInterface* display)
{
    if (gFPSImage != nullptr || display == nullptr)
        return;
    gFPSImage = new DDImage(display);
    gFPSImage->Create(50, kFPSImageHeight);
    gFPSImage->SetImageMode(false, false);
    gFPSImage->SetVolatile(true);
    gFPSImage->mPurgeBitsWanted = false;
    gFPSImage->mWantDDSurface = true;
    gFPSImage->PurgeBits();
}

// Opaque black over the whole overlay; the display re-reads the image after the change.
void FillFPSImage()
{
    gFPSImage->FillRect(TRect<int>(0, 0, gFPSImage->mWidth, gFPSImage->mHeight), Color(0, 0, 0, 255), 0);
    gFPSImage->BitsChanged();
}
} // namespace

// ---- Main loop ----
//
// The catch-up cap (a draw after at most ten passes at speed 1.0) and the backlog limit (200 ms owed at
// most) are kept in wall-clock time: when a scripted run makes the clock run faster than the wall clock
// (mClock->Factor()), both are that many times larger in the clock's time, so that the screen is still
// drawn as often in real time while the game catches up on as much more of its own time between draws.

void VexaAppBase::DoMainLoop()
{
    while (!mShutdown)
    {
        // Reaching here means an unwinding has finished, so the flag is cleared before the next
        // update.
        if (mUnwindToMainLoop)
            mUnwindToMainLoop = false;
        UpdateApp();
    }
}

// Repeats steps until one of them ran at least one game update, or returns false when an unwinding
// to the main loop is requested.
bool VexaAppBase::UpdateApp()
{
    for (;;)
    {
        bool updated = false;
        if (!UpdateAppStep(&updated))
            return false;
        if (updated)
            return true;
    }
}

// Advances one state per call: 0 handles messages, 1 and 2 are handled by Process, 3 means a pass
// ended and the next call starts again at 0. With mStepMode 1 one update and one draw run and the
// mode becomes 2, which only sleeps; updated is set only on the Process path.
bool VexaAppBase::UpdateAppStep(bool* updated)
{
    if (updated != nullptr)
        *updated = false;
    if (mUnwindToMainLoop)
        return false;
    // The nesting depth set here is what ProcessSafeDeleteList compares against, so it must be
    // raised before any message or update can run.
    if (mUpdateAppState == 3)
        mUpdateAppState = 0;
    mUpdateAppDepth++;

    if (mUpdateAppState == 0)
    {
        MacPumpEvents();
        ProcessMainThreadCalls();
        ProcessDemo();
        // Stays in state 0 while messages remain, so the queue is drained one message per step
        // before any update runs.
        if (!ProcessDeferredMessages(true))
            mUpdateAppState = 1;
    }
    else if (mStepMode == 2)
    {
        mClock->Sleep(static_cast<uint32_t>(mFrameTime));
        mUpdateAppState = 3;
    }
    else if (mStepMode == 1)
    {
        mStepMode = 2;
        DoUpdateFrames();
        DoUpdateFramesF(1.0f);
        DrawDirtyStuff();
    }
    else
    {
        const int updateCount = mUpdateCount;
        Process(true);
        if (updated != nullptr)
            *updated = mUpdateCount != updateCount;
    }

    mUpdateAppDepth--;
    return true;
}

// Returns false only when allowSleep is false and a sleep would be needed, so that the caller can
// decide what to do instead.
bool VexaAppBase::Process(bool allowSleep)
{
    if (mShutdownRequested)
        Shutdown();

    // Updates are paced by display refresh only while a real frame was drawn last time, the sync
    // test has not failed, and the display either is full screen or waits for vertical sync in
    // hardware.
    const bool isRefreshSynced = !mPlayingDemoBuffer && mRefreshPacedUpdates && !mLastDrawEmpty &&
                                 !mRefreshSyncBroken &&
                                 (!mDisplayWindowed || (mWaitForVSync && !mSoftRefreshWait));
    // Milliseconds per update at the current speed; refresh-paced at 60 Hz and multiplier 1.0 this
    // is 1000 / 60 ≈ 16.67.
    const double aFrameTime =
        mRefreshPacedUpdates ? (1000.0 / mRefreshRate) / mUpdateMultiplier : mFrameTime / mUpdateMultiplier;
    // Game updates owed per drawn frame; with mFrameTime 10 and 60 Hz it is 1000 / 600 ≈ 1.667,
    // otherwise exactly 1.
    const double aUpdatesPerFrame =
        mRefreshPacedUpdates ? static_cast<double>(static_cast<float>(1000.0 / (mFrameTime * mRefreshRate)))
                             : 1.0;

    // ---- Demo fast-forward ----
    if (mPlayingDemoBuffer && (mUpdateCount < mFastForwardToUpdateNum || mFastForwardToMarker))
    {
        // Clock time of the last progress draw during fast-forward; it survives between calls
        // because fast-forward spans many steps.
        static uint32_t sFastForwardTick = 0;
        if (!mDemoFastForwardMuted)
        {
            sFastForwardTick = mClock->Now();
            // A single step ('n') keeps the sound on, since only one update is skipped.
            if (!mFastForwardStep)
            {
                Mute(true);
                mDemoFastForwardMuted = true;
            }
        }
        while (mUpdateCount < mFastForwardToUpdateNum || mFastForwardToMarker)
        {
            // Each fast-forward update discards accumulated real time, so no backlog is owed when
            // normal play resumes.
            ClearUpdateBacklog(false);
            const int updateCount = mUpdateCount;
            if (DoUpdateFrames())
            {
                mExtraUpdatesAcc += aUpdatesPerFrame - 1.0;
                ProcessSafeDeleteList();
                CatchUpUpdates(aUpdatesPerFrame);
            }
            // Stops when no update actually happened, so that a demo that cannot advance does not
            // hang this loop.
            if (mUpdateCount == updateCount)
                return true;
            const uint32_t now = mClock->Now();
            // Draws about once per second of fast-forward, or right after a single step, so
            // progress stays visible.
            if (now - sFastForwardTick > 999 || mFastForwardStep)
            {
                mFastForwardStep = false;
                sFastForwardTick = now;
                DrawDirtyStuff();
                return true;
            }
        }
        if (mSoundManager != nullptr)
            mSoundManager->StopAllSounds();
        if (mDemoFastForwardMuted)
        {
            Unmute(true);
            mDemoFastForwardMuted = false;
        }
    }

    if (mPaused || !(mUpdateMultiplier > 0.0))
    {
        // Nothing runs, but the next step goes back to the messages, so the window stays responsive;
        // a frame's sleep keeps the idle loop from spinning.
        ProcessSafeDeleteList();
        mUpdateAppState = 3;
        if (allowSleep)
            mClock->Sleep(static_cast<uint32_t>(mFrameTime));
        return true;
    }
    const uint32_t aStartTime = mClock->Now();
    int aSleptMs = 0;

    // Refresh-synced pacing adds time to the accumulator only when a frame is presented in
    // DrawDirtyStuff.
    if (!isRefreshSynced)
        UpdateFTimeAcc();

    bool didUpdate = false;
    if (mUpdateAppState == 1)
    {
        mUpdatesSinceDraw++;
        // Example: multiplier 1.0 and Factor 1 give a limit of 10, so the counter reaching 10
        // skips updating and falls through to a draw.
        if (mUpdatesSinceDraw < static_cast<int>(std::ceil(mUpdateMultiplier * 10.0)) * mClock->Factor())
        {
            bool doUpdate;
            // In sync mode one update runs per presented frame, or a further one once three
            // quarters of a frame's time has built up.
            if (isRefreshSynced)
                doUpdate = !mDrawPending || mUpdateTimeAcc >= static_cast<int>(aFrameTime * 0.75);
            else
                doUpdate = mUpdateTimeAcc >= aFrameTime;
            if (doUpdate)
            {
                if (!mPlayingDemoBuffer && mUpdateMultiplier == 1.0)
                {
                    mRefreshSyncTestUpdates++;
                    // Counts about one second's worth of updates; with mFrameTime 10 that is (10 +
                    // 999) / 10 = 100.
                    if (mRefreshSyncTestUpdates >= (mFrameTime + 999) / mFrameTime)
                    {
                        // If those updates took 800 ms or less the display is not limiting the
                        // pace; after three such windows in a row sync pacing is turned off.
                        if (aStartTime - mRefreshSyncTestStart <= 800)
                        {
                            if (++mRefreshSyncFailures > 2)
                                mRefreshSyncBroken = true;
                        }
                        else
                            mRefreshSyncFailures = 0;
                        mRefreshSyncTestStart = aStartTime;
                        mRefreshSyncTestUpdates = 0;
                    }
                }
                // When DoUpdateFrames makes no update, the state stays 1 and the frame's extra and
                // fractional updates are skipped.
                if (DoUpdateFrames())
                    mUpdateAppState = 2;
                mDrawPending = true;
                didUpdate = true;
            }
        }
    }

    if (mUpdateAppState == 2)
    {
        mUpdateAppState = 3;
        // Example with 1.667 per frame: the accumulator becomes 0.667 (no extra), then 1.333 (one
        // extra update, 0.333 left).
        mExtraUpdatesAcc += aUpdatesPerFrame;
        mExtraUpdatesAcc -= 1.0;
        ProcessSafeDeleteList();
        CatchUpUpdates(aUpdatesPerFrame);
        if (isRefreshSynced)
            mUpdateTimeAcc = std::max(mUpdateTimeAcc - aFrameTime - static_cast<double>(0.2f), 0.0);
        else
            mUpdateTimeAcc -= aFrameTime;
        // During the relax period left by ClearUpdateBacklog any leftover time is dropped rather
        // than caught up.
        if (mBacklogRelaxMs > 0)
            mUpdateTimeAcc = 0.0;
        didUpdate = true;
    }

    if (!didUpdate)
    {
        mUpdateAppState = 3;
        mUpdatesSinceDraw = 0;
        if (mDrawPending)
            DrawDirtyStuff();
        else
        {
            // Example: aFrameTime 10 and 3.4 ms accumulated sleep 6 ms until the next update is
            // due.
            const int aWait = static_cast<int>(aFrameTime - mUpdateTimeAcc);
            if (aWait > 0)
            {
                if (!allowSleep)
                    return false;
                mClock->Sleep(static_cast<uint32_t>(aWait));
                aSleptMs += aWait;
            }
        }
    }

    if (mThrottleWhileLoading)
    {
        // Time spent working in this pass, not counting the sleep above.
        const int aElapsed = static_cast<int>(mClock->Now() - aStartTime) - aSleptMs;
        // Example: 20 ms of work and no sleep gives a 40 ms sleep, so work takes about a third of
        // the time while loading; the sleep is capped at 250 ms.
        const int aThrottle = std::min(250, 2 * aElapsed - aSleptMs);
        if (aThrottle >= 0)
        {
            if (!allowSleep)
                return false;
            mClock->Sleep(static_cast<uint32_t>(aThrottle));
        }
    }

    ProcessSafeDeleteList();
    return true;
}

// The whole updates owed beyond the one just made (refresh-paced updates can owe more than one per
// frame), then the fractional update of the frame.
void VexaAppBase::CatchUpUpdates(double updatesPerFrame)
{
    // Each extra update also runs ProcessDemo and counts toward the catch-up cap in Process.
    while (mExtraUpdatesAcc >= 1.0)
    {
        ProcessDemo();
        mUpdatesSinceDraw++;
        const bool hasRealUpdate = DoUpdateFrames();
        if (!hasRealUpdate)
        {
            // An extra update that cannot run ends the loop, leaving the owed amount for the next
            // frame.
            VEXA_ASSERT(hasRealUpdate);
            break;
        }
        ProcessSafeDeleteList();
        mExtraUpdatesAcc -= 1.0;
    }
    DoUpdateFramesF(static_cast<float>(updatesPerFrame));
    ProcessSafeDeleteList();
}

void VexaAppBase::UpdateFTimeAcc()
{
    const uint32_t aNow = mClock->Now();
    // The first call only records the time, so no backlog is owed from before the loop started.
    if (mLastTimeCheck != 0)
    {
        // The subtraction is done in unsigned arithmetic, so a wrap of the clock still gives the
        // right interval.
        const int aDelta = static_cast<int>(aNow - mLastTimeCheck);
        const double sum = mUpdateTimeAcc + aDelta;
        // Example: with Factor 2 the backlog caps at 400 ms of clock time.
        const double aMaxBacklog = 200.0 * mClock->Factor();
        mUpdateTimeAcc = sum < aMaxBacklog ? sum : aMaxBacklog;
        if (mBacklogRelaxMs > 0)
            mBacklogRelaxMs = std::max(mBacklogRelaxMs - aDelta, 0);
    }
    mLastTimeCheck = aNow;
}

void VexaAppBase::ClearUpdateBacklog(bool relaxForASecond)
{
    mLastTimeCheck = mClock->Now();
    mUpdateTimeAcc = 0.0;
    if (relaxForASecond)
        mBacklogRelaxMs = 1000;
}

bool VexaAppBase::DoUpdateFrames()
{
    // No updates run while the screen saver is active, so mUpdateCount stays unchanged.
    if (gScreenSaverActive)
        return false;
    if (mPlayingDemoBuffer)
    {
        // During playback, loading counts as finished only once the demo has recorded that it
        // finished too, so it happens at the same update as when recorded.
        if (mLoadingThreadDone && !mLoaded && mDemoLoadingComplete)
        {
            mLoaded = true;
            mThrottleWhileLoading = false;
            LoadingThreadCompleted();
        }
        // An update runs only when the loaded state matches the demo's and mUpdateCount differs
        // from mLastDemoUpdateCnt.
        if (mLoaded == mDemoLoadingComplete && mUpdateCount != mLastDemoUpdateCnt)
        {
            UpdateFrames();
            return true;
        }
        return false;
    }
    if (mLoadingThreadDone && !mLoaded)
    {
        mLoaded = true;
        mThrottleWhileLoading = false;
        LoadingThreadCompleted();
        if (mRecordingDemoBuffer)
        {
            // Records load completion as a long command with code 9, in the same layout
            // StartDemoCommand writes.
            WriteDemoTimingBlock();
            mDemoBuffer.WriteNumBits(0, 1);
            mDemoBuffer.WriteNumBits(9, 5);
        }
    }
    UpdateFrames();
    return true;
}

void VexaAppBase::DoUpdateFramesF(float fraction)
{
    if (mRefreshPacedUpdates && !mMinimized)
        mWidgetManager->UpdateFrameF(fraction);
}

void VexaAppBase::UpdateFrames()
{
    // The count advances even while minimized; only the widget update is skipped.
    mUpdateCount++;
    if (!mMinimized)
        mWidgetManager->UpdateFrame();
    if (mMusicInterface != nullptr)
        mMusicInterface->Update();
    CleanSharedImages();
}

// ---- Drawing schedule and presentation ----

bool VexaAppBase::DrawDirtyStuff()
{
    // The guard object lives for the whole call, early returns included.
    MTAutoDisallowRand noRandomNumbers;

    // While the display is failing, drawing is replaced by Redraw's recovery attempt and the frame
    // counts as empty.
    if (gIsFailing)
    {
        Redraw(nullptr);
        mDrawPending = false;
        mLastDrawEmpty = true;
        return false;
    }

    if (mShowFPS)
    {
        if (mShowFPSMode == 0)
            CalculateFPS();
        else if (mShowFPSMode == 1 && mWidgetManager != nullptr)
            FPSDrawCoords(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
        if (mPlayingDemoBuffer)
            CalculateDemoTimeLeft();
    }

    const uint32_t aStartTime = mClock->Now();
    static uint32_t sLastScreenSaverCheck = 0;
    // Screen-saver state is refreshed at most once a second.
    if (aStartTime - sLastScreenSaverCheck > 1000)
    {
        sLastScreenSaverCheck = aStartTime;
        UpdateScreenSaverInfo(aStartTime);
    }

    if (gScreenSaverActive)
    {
        mDrawPending = false;
        mLastDrawEmpty = true;
        return false;
    }

    mDrawing = true;
    const bool drewScreen = mWidgetManager->DrawScreen();
    mDrawing = false;

    // A frame is presented if widgets drew, a second has passed since the last present, or the
    // custom cursor changed.
    const bool wantPresent = drewScreen || aStartTime - mLastDrawTick > 999 || mCustomCursorDirty;
    // The signed difference keeps the comparison with mNextDrawTick right across a wrap of the
    // clock.
    if (!wantPresent || static_cast<int32_t>(aStartTime - mNextDrawTick) < 0)
    {
        mDrawPending = false;
        mLastDrawEmpty = true;
        return false;
    }

    mLastDrawEmpty = false;
    mDrawCount++;
    const uint32_t aMidTime = mClock->Now();
    mFPSFlipCount++;
    // Both totals receive only the widget drawing time, from start to mid, not the present.
    mFPSTime += aMidTime - aStartTime;
    mDrawTime += aMidTime - aStartTime;

    if (mWaitForVSync && mDisplayWindowed && mSoftRefreshWait && mDDInterface != nullptr)
    {
        const uint32_t period = static_cast<uint32_t>(mDDInterface->mMillisecondsPerFrame);
        const uint32_t since = mClock->Now() - mLastDrawTick;
        // In windowed mode with soft vsync, sleeps out the rest of the display period since the
        // last present.
        if (since < period)
            mClock->Sleep(period - since);
    }

    const uint32_t aPresentTime = mClock->Now();
    mLastDrawTick = aPresentTime;
    Redraw(nullptr);
    // The accumulator is brought up to date after presenting, so time spent drawing is owed to
    // updates.
    UpdateFTimeAcc();
    const uint32_t aEndTime = mClock->Now();
    mScreenBltTime = aEndTime - aPresentTime;

    if (mLoadingThreadStarted && !mLoadingThreadDone)
    {
        // While the loading thread runs, draws are spaced by the drawing time (at least 15 ms)
        // plus 35 ms; example: a 10 ms draw pushes the next allowed draw 50 ms later.
        uint32_t aTotal = aEndTime - aStartTime;
        if (aTotal < 15)
            aTotal = 15;
        mNextDrawTick += aTotal + 35;
        if (static_cast<int32_t>(aEndTime - mNextDrawTick) >= 0)
            mNextDrawTick = aEndTime;
    }
    else
        mNextDrawTick = aEndTime;

    mDrawPending = false;
    mCustomCursorDirty = false;
    return true;
}

// Presents the screen, or on failure tries to rebuild the display; it does nothing while drawing,
// shutting down, under the screen saver or without a display.
void VexaAppBase::Redraw(TRect<int>* clip)
{
    static uint32_t sLastRecoveryTick = 0;
    if (mDrawing || mShutdown || gScreenSaverActive || mDDInterface == nullptr)
        return;
    if (mDDInterface->Redraw(clip))
    {
        // A successful present after failures ends the failing state and resets the recovery
        // timer.
        if (gIsFailing)
        {
            gIsFailing = false;
            sLastRecoveryTick = 0;
        }
        return;
    }

    gD3DInterfacePreDrawError = false;
    gIsFailing = true;
    const uint32_t aTick = mClock->Now();
    // Recovery is tried on every failure while active; otherwise only windowed, and at most once a
    // second.
    const bool mayRecover = mActive || (aTick - sLastRecoveryTick > 1000 && mDisplayWindowed);
    if (!mayRecover || IsWindowCollapsed(mWindow))
        return;

    sLastRecoveryTick = aTick;
    // The widget manager loses its screen image until the display has been rebuilt.
    mWidgetManager->mImage = nullptr;
    int displayWidth = 0;
    int displayHeight = 0;
    GetMainDisplaySize(&displayWidth, &displayHeight);
    // A window as large as the desktop in either dimension cannot be kept windowed: the app quits
    // if windowed is forced, otherwise it switches to full screen.
    if (mIsWindowed && (static_cast<unsigned>(mWidth) >= static_cast<unsigned>(displayWidth) ||
                        static_cast<unsigned>(mHeight) >= static_cast<unsigned>(displayHeight)))
    {
        if (mForceWindowed)
        {
            Popup(GetString("PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."));
            Shutdown();
        }
        else
        {
            mForceFullscreen = true;
            SwitchScreenMode(false);
        }
        return;
    }

    const int result = InitDDInterface();
    // A colour-depth failure in windowed mode switches to full screen only while active; otherwise
    // it is retried later.
    if (result == DDInterface::RESULT_INVALID_COLORDEPTH && mIsWindowed)
    {
        if (mActive)
        {
            SwitchScreenMode(false);
            mForceFullscreen = true;
        }
        return;
    }
    if (result == DDInterface::RESULT_3D_FAIL)
    {
        // A 3D failure turns acceleration off instead of retrying with it.
        Set3DAcclerated(false, true);
        return;
    }
    if (result != DDInterface::RESULT_OK)
        return;
    ReInitImages();
    mWidgetManager->mImage = mDDInterface->GetScreenImage();
    // The new display has no content yet, so every widget is redrawn.
    mWidgetManager->MarkAllDirty();
}

// ---- Deferred widget deletion ----

void VexaAppBase::SafeDeleteWidget(Widget* widget)
{
    // Records the nesting depth at the request, so the widget outlives the step that requested the
    // deletion.
    WidgetSafeDeleteInfo info;
    info.mUpdateAppDepth = mUpdateAppDepth;
    info.mWidget = widget;
    mSafeDeleteList.push_back(info);
}

// Frees each widget whose requesting step has returned, keeping dialogs still in a wait loop; it
// is called after each update and at the end of each Process pass.
void VexaAppBase::ProcessSafeDeleteList()
{
    MTAutoDisallowRand noRandomNumbers;
    for (auto it = mSafeDeleteList.begin(); it != mSafeDeleteList.end();)
    {
        auto* dialog = dynamic_cast<Dialog*>(it->mWidget);
        if (mUpdateAppDepth > it->mUpdateAppDepth || (dialog != nullptr && dialog->mWaitDepth > 0))
        {
            ++it;
            continue;
        }
        Widget* widget = it->mWidget;
        // The entry is removed from the list before the widget is deleted.
        it = mSafeDeleteList.erase(it);
        delete widget;
    }
}

// ---- Frame-rate and coordinate overlays ----

void VexaAppBase::ResetFPS()
{
    // The next CalculateFPS then publishes at once, with a rate of 0.
    gFPSTimerStart = mClock->Now();
    gFrameCount = 0;
    gFPSDisplay = 0;
    gForceDisplay = true;
}

void VexaAppBase::CalculateFPS()
{
    gFrameCount++;
    MakeFPSImage(mDDInterface);
    const uint32_t now = mClock->Now();
    const uint32_t elapsed = now - gFPSTimerStart;
    // The rate is published about once a second; until then only the frame count grows.
    if (elapsed < 1000 && !gForceDisplay)
        return;
    if (gForceDisplay)
    {
        gForceDisplay = false;
        gFPSDisplay = 0;
    }
    else
        gFPSDisplay = static_cast<int>(gFrameCount * 1000.0 / elapsed + 0.5);
    gFPSTimerStart = now;
    gFrameCount = 0;
    if (gFPSImage != nullptr)
        FillFPSImage();
}

// The coordinates are not used; this only creates and clears the overlay image.
void VexaAppBase::FPSDrawCoords(int, int)
{
    MakeFPSImage(mDDInterface);
    if (gFPSImage != nullptr)
        FillFPSImage();
}
} // namespace Vexa
