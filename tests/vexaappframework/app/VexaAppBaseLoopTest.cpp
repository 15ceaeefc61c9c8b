// The main loop, frame timing, drawing schedule and deferred deletion, driven by a fake clock.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "display/DDImage.h"
#include "widgets/Dialog.h"
#include "FakeClock.h"
#include "HeadlessApp.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

using gmtest::FakeClock;
using gmtest::FakeDisplay;

namespace
{
// Counts its updates and marks itself dirty on each, so every frame has something to draw.
class BusyWidget : public Vexa::Widget
{
public:
    void Update() override
    {
        mUpdates++;
        MarkDirty();
    }
    // Records each fraction passed to UpdateF; the refresh-paced test reads the values, and the
    // timer-paced test expects none at all.
    void UpdateF(float fraction) override { mFractions.push_back(fraction); }

    int mUpdates = 0;
    std::vector<float> mFractions;
};

// Sets the flag it was given when destroyed, so a test can see the moment a deferred deletion
// actually ran; the flag must outlive the widget.
class DeathWatch : public Vexa::Widget
{
public:
    explicit DeathWatch(bool* deleted) : mDeleted(deleted) {}
    ~DeathWatch() override { *mDeleted = true; }
    bool* mDeleted;
};

class LoopTest : public ::testing::Test
{
protected:
    // The fake display replaces the app's own display interface before InitDDInterface, so every
    // present and its time cost go through the fake clock; the widget manager is pointed at the
    // fake screen image so drawing lands there.
    void SetUp() override
    {
        app.mClock = &clock;
        delete app.mDDInterface;
        display = new FakeDisplay(&app, &clock);
        app.mDDInterface = display;
        ASSERT_EQ(app.InitDDInterface(), 0);
        app.mWidgetManager->mImage = display->GetScreenImage();
        // Both draw ticks start at the fake clock's time, so the first draw is scheduled against
        // fake time.
        app.mLastDrawTick = app.mNextDrawTick = clock.Now();
        app.mWidgetManager->AddWidget(&busy);
    }
    // Removes the busy widget before the fixture's members are destroyed; busy is declared after
    // app, so it is destroyed first, and the widget manager must no longer hold it then.
    void TearDown() override { app.mWidgetManager->RemoveWidget(&busy); }

    // Runs loop steps until the clock has advanced by the given time. Steps cost time too: after ten
    // steps in a row that neither slept nor presented, a millisecond passes.
    void RunFor(uint32_t milliseconds)
    {
        const uint32_t end = clock.Now() + milliseconds;
        int stillSteps = 0;
        // The signed difference keeps the end test right if the 32-bit tick wraps: a start of
        // 0xFFFFFF00 plus 500 ms gives end 244, and Now() - end is then -500 as int32, still below
        // zero.
        for (int steps = 0; static_cast<int32_t>(clock.Now() - end) < 0; steps++)
        {
            // Ten still steps cost 1 ms, so a million steps covers at least 100,000 ms even with
            // no sleeping or presenting; reaching the cap means the clock stopped moving
            // altogether.
            ASSERT_LT(steps, 1000000) << "the loop does not advance the clock";
            const uint32_t before = clock.Now();
            ASSERT_TRUE(app.UpdateAppStep(nullptr));
            // Any step that moved the clock by itself resets the count of still steps.
            stillSteps = clock.Now() == before ? stillSteps + 1 : 0;
            if (stillSteps == 10)
            {
                clock.Advance(1);
                stillSteps = 0;
            }
        }
    }

    FakeClock clock;
    gmtest::HeadlessApp app;
    FakeDisplay* display = nullptr;
    BusyWidget busy;
};
} // namespace

// At 100 updates a second one update is owed every 10 ms; the first 500 ms let the loop settle
// before counting.
TEST_F(LoopTest, TimerPacedRunsOneHundredUpdatesPerSecond)
{
    RunFor(500);
    const int before = app.mUpdateCount;
    const uint64_t sleptBefore = clock.mSleptMs;
    RunFor(1000);
    EXPECT_NEAR(app.mUpdateCount - before, 100, 1);
    EXPECT_EQ(busy.mFractions.size(), 0u) << "no fractional updates without refresh pacing";
    // Between updates the loop sleeps rather than spins.
    EXPECT_GT(clock.mSleptMs - sleptBefore, 500u);
}

TEST_F(LoopTest, IdleLoopSleepsAndPresentsOncePerSecond)
{
    // Without the busy widget nothing is dirty, so the only presents are the once-a-second ones,
    // about 3 in 3000 ms, and nearly all of that time goes to sleeping.
    app.mWidgetManager->RemoveWidget(&busy);
    RunFor(500);
    const int presents = display->mPresents;
    const uint64_t sleptBefore = clock.mSleptMs;
    RunFor(3000);
    EXPECT_NEAR(display->mPresents - presents, 3, 1);
    EXPECT_GT(clock.mSleptMs - sleptBefore, 2900u);
    // Re-added so TearDown's removal finds it.
    app.mWidgetManager->AddWidget(&busy);
}

TEST_F(LoopTest, RefreshPacedAt60HzRuns60FractionalUpdatesOf1Point67)
{
    // Refresh pacing at 60 Hz in full screen: updates still run 100 a second, and each of the 60
    // frames gets UpdateF with 100 / 60 = 1.6666666 updates, compared exactly as a float;
    // mRefreshRate must already read 60 from the fake display.
    display->mVSyncRate = 60;
    app.mRefreshPacedUpdates = true;
    app.mDisplayWindowed = false;
    ASSERT_EQ(app.mRefreshRate, 60);
    RunFor(500);
    const int before = app.mUpdateCount;
    const size_t fractionsBefore = busy.mFractions.size();
    const int presentsBefore = display->mPresents;
    RunFor(1000);
    EXPECT_NEAR(app.mUpdateCount - before, 100, 1);
    EXPECT_NEAR(static_cast<int>(busy.mFractions.size() - fractionsBefore), 60, 1);
    EXPECT_NEAR(display->mPresents - presentsBefore, 60, 1);
    for (size_t i = fractionsBefore; i < busy.mFractions.size(); i++)
        ASSERT_EQ(busy.mFractions[i], 1.6666666f);
    EXPECT_FALSE(app.mRefreshSyncBroken);
}

TEST_F(LoopTest, AccumulatorCapsAtTwoHundredAndBacklogClears)
{
    // mLastTimeCheck of 0 makes the first check only record the tick; the 5000 ms gap after it is
    // capped at 200 in the accumulator, and ClearUpdateBacklog(false) empties both the accumulator
    // and mBacklogRelaxMs.
    app.mLastTimeCheck = 0;
    app.UpdateFTimeAcc();
    EXPECT_EQ(app.mUpdateTimeAcc, 0.0) << "the first check only records the tick";
    clock.Advance(5000);
    app.UpdateFTimeAcc();
    EXPECT_EQ(app.mUpdateTimeAcc, 200.0);
    app.ClearUpdateBacklog(false);
    EXPECT_EQ(app.mUpdateTimeAcc, 0.0);
    EXPECT_EQ(app.mBacklogRelaxMs, 0);

    const struct
    {
        int relax;
        uint32_t elapsed;
        int expectRelax;
    } cases[] = {{1000, 300, 700}, {300, 500, 0}, {0, 50, 0}};
    for (const auto& c : cases)
    {
        app.mBacklogRelaxMs = c.relax;
        app.mUpdateTimeAcc = 0.0;
        app.mLastTimeCheck = clock.Now();
        clock.Advance(c.elapsed);
        app.UpdateFTimeAcc();
        EXPECT_EQ(app.mBacklogRelaxMs, c.expectRelax) << c.relax << " - " << c.elapsed;
    }
}

TEST_F(LoopTest, StallAfterRunningLeavesTwoHundredOwedAndSkipsTime)
{
    RunFor(200);
    const int before = app.mUpdateCount;
    // The stall goes through UpdateFTimeAcc directly, so the 5000 ms jump meets the 200 cap before
    // the loop sees it.
    clock.Advance(5000);
    app.UpdateFTimeAcc();
    EXPECT_EQ(app.mUpdateTimeAcc, 200.0);
    RunFor(100);
    // 20 owed updates plus about 10 for the 100 ms run, not 500.
    EXPECT_LE(app.mUpdateCount - before, 32);
}

TEST_F(LoopTest, CatchUpCapAndBacklogLimitKeepWallClockTimeAtAClockFactor)
{
    // A present that takes far longer than a frame: the game cannot keep up, so the catch-up cap decides
    // how many updates come between two draws: passes up to ceil(1.0 * 10) times the factor, one update
    // each, the last pass drawing instead. The backlog limit is 200 ms times the factor.
    display->mPresentMs = 5000;
    // Worked: factor 1 gives ceil(10) x 1 = 10 passes, 9 updates and one draw, so 9 updates per
    // present; factor 10 gives 100 passes and 99 updates. The 20000 ms run lets the loop settle
    // before counting over 50000 ms.
    for (const int factor : {1, 10})
    {
        clock.mFactor = factor;
        RunFor(20000);
        const int updates = app.mUpdateCount;
        const int presents = display->mPresents;
        RunFor(50000);
        EXPECT_EQ((app.mUpdateCount - updates) / (display->mPresents - presents), 10 * factor - 1)
            << "factor " << factor;
        EXPECT_LE(app.mUpdateTimeAcc, 200.0 * factor) << "factor " << factor;
        // A 100000 ms jump shows the cap itself: 200 ms at factor 1, 2000 ms at factor 10.
        clock.Advance(100000);
        app.UpdateFTimeAcc();
        EXPECT_EQ(app.mUpdateTimeAcc, 200.0 * factor) << "factor " << factor;
    }
    clock.mFactor = 1;
    display->mPresentMs = 0;
}

TEST_F(LoopTest, FiveQueuedMessagesTakeFiveStepsBeforeAnUpdate)
{
    for (int i = 0; i < 5; i++)
    {
        MSG msg;
        msg.message = WM_MOUSEMOVE;
        app.mDeferredMessages.push_back(msg);
    }
    // State 0 and a last check 20 ms back: the five queued messages are drained one per step with
    // no update reported, the state reaches 1 on the fifth step, and only the sixth step performs
    // the first update.
    app.mUpdateAppState = 0;
    app.mLastTimeCheck = clock.Now() - 20;
    for (int i = 0; i < 5; i++)
    {
        bool updated = true;
        ASSERT_TRUE(app.UpdateAppStep(&updated));
        EXPECT_FALSE(updated) << "step " << i;
        EXPECT_EQ(app.mDeferredMessages.size(), static_cast<size_t>(4 - i));
        EXPECT_EQ(app.mUpdateAppState, i < 4 ? 0 : 1);
    }
    EXPECT_EQ(app.mUpdateCount, 0);
    bool updated = false;
    ASSERT_TRUE(app.UpdateAppStep(&updated));
    EXPECT_TRUE(updated);
    EXPECT_EQ(app.mUpdateCount, 1);
}

TEST_F(LoopTest, PausedLoopKeepsHandlingMessagesWithoutUpdating)
{
    // Paused in state 1, the loop still drains the key message within 100 ms while the update
    // count stays 0.
    app.mPaused = true;
    app.mUpdateAppState = 1;
    RunFor(100);
    MSG msg;
    msg.message = WM_KEYDOWN;
    app.mDeferredMessages.push_back(msg);
    RunFor(100);
    EXPECT_TRUE(app.mDeferredMessages.empty());
    EXPECT_EQ(app.mUpdateCount, 0);
}

namespace
{
// On its first update opens a modal dialog and waits for it; a widget queued for deletion just before
// the wait must survive the wait.
class Opener : public Vexa::Widget
{
public:
    Opener(Vexa::VexaAppBase* app, bool* victimDeleted) : mApp(app), mVictimDeleted(victimDeleted) {}

    void Update() override
    {
        if (mOpened)
            return;
        mOpened = true;
        mApp->SafeDeleteWidget(new DeathWatch(mVictimDeleted));
        Vexa::Dialog* dialog = mApp->DoDialog(7, true, "Header", "Lines", "Footer", 1);
        // Read after DoDialog and before the wait, so mUpdatesDuringWait counts only updates of
        // the nested loop run by WaitForResult.
        mUpdatesBefore = mApp->mUpdateCount;
        mResult = dialog->WaitForResult(true);
        mUpdatesDuringWait = mApp->mUpdateCount - mUpdatesBefore;
        // Read as soon as the wait returns, before control gets back to the outer step at depth 1.
        mVictimDeletedDuringWait = *mVictimDeleted;
    }

    Vexa::VexaAppBase* mApp;
    bool* mVictimDeleted;
    bool mOpened = false;
    int mUpdatesBefore = 0;
    int mUpdatesDuringWait = 0;
    int mResult = 0;
    bool mVictimDeletedDuringWait = false;
};

// Answers dialog 7 with its first button after 30 updates, noting the loop depth it ran at.
class Answerer : public Vexa::Widget
{
public:
    explicit Answerer(Vexa::VexaAppBase* app) : mApp(app) {}

    void Update() override
    {
        // Returns early until dialog 7 exists, so mSeen counts only updates made while the dialog
        // is open.
        Vexa::Dialog* dialog = mApp->GetDialog(7);
        if (dialog == nullptr)
            return;
        if (++mSeen == 30)
        {
            mDepth = mApp->mUpdateAppDepth;
            dialog->ButtonDepress(Vexa::Dialog::ID_OK);
        }
    }

    Vexa::VexaAppBase* mApp;
    int mSeen = 0;
    int mDepth = 0;
};
} // namespace

TEST_F(LoopTest, ModalWaitKeepsUpdatingAndDeferredDeletionWaitsForItsDepth)
{
    bool victimDeleted = false;
    Opener opener(&app, &victimDeleted);
    Answerer answerer(&app);
    app.mWidgetManager->AddWidget(&opener);
    app.mWidgetManager->AddWidget(&answerer);
    app.mLastTimeCheck = clock.Now() - 20;
    // Steps the loop by hand until the opener has run and dialog 7 is gone; Opener's Update does
    // not return until its wait ends, so one outer step contains the whole nested loop, where the
    // answerer answers on its 30th update at depth 2.
    while (!opener.mOpened || app.GetDialog(7) != nullptr)
        ASSERT_TRUE(app.UpdateAppStep(nullptr));
    EXPECT_EQ(opener.mResult, Vexa::Dialog::ID_OK);
    EXPECT_GE(opener.mUpdatesDuringWait, 29);
    EXPECT_EQ(answerer.mDepth, 2);
    EXPECT_FALSE(opener.mVictimDeletedDuringWait);
    RunFor(20);
    EXPECT_TRUE(victimDeleted) << "deleted once the loop is back at depth 1";
    EXPECT_EQ(app.GetDialogCount(), 0);
    app.mWidgetManager->RemoveWidget(&opener);
    app.mWidgetManager->RemoveWidget(&answerer);
}

namespace
{
class WatchedDialog : public Vexa::Dialog
{
public:
    // Registered through AddDialog rather than DoDialog, so the test holds the flag that reports
    // its deletion.
    explicit WatchedDialog(bool* deleted)
        : Vexa::Dialog(nullptr, nullptr, 7, true, "A", "", "", Vexa::BUTTONS_YES_NO), mDeleted(deleted)
    {
    }
    ~WatchedDialog() override { *mDeleted = true; }
    bool* mDeleted;
};

// In its first update while dialog 7 is the given one, registers another dialog under id 7.
class Replacer : public Vexa::Widget
{
public:
    Replacer(Vexa::VexaAppBase* app, Vexa::Dialog* first) : mApp(app), mFirst(first) {}
    void Update() override
    {
        // Replaces only once, and only while id 7 still maps to the first dialog, so later updates
        // leave the second alone.
        if (mSecond == nullptr && mApp->GetDialog(7) == mFirst)
            mSecond = mApp->DoDialog(7, true, "B", "", "", 1);
    }
    Vexa::VexaAppBase* mApp;
    Vexa::Dialog* mFirst;
    Vexa::Dialog* mSecond = nullptr;
};
} // namespace

// The dialog closed from inside its own wait stays alive until the wait has returned, and the wait's
// closing leaves the dialog that took its id alone.
TEST_F(LoopTest, WaitOnADialogReplacedUnderItsIdEndsAndLeavesTheReplacement)
{
    bool deleted = false;
    auto* first = new WatchedDialog(&deleted);
    app.AddDialog(7, first);
    Replacer replacer(&app, first);
    app.mWidgetManager->AddWidget(&replacer);
    app.mLastTimeCheck = clock.Now() - 20;
    // The wait on the first dialog ends once its id maps to the second; the test expects
    // 0x7fffffff rather than a button id, and the first dialog still alive when the wait returns.
    EXPECT_EQ(first->WaitForResult(true), 0x7fffffff);
    EXPECT_FALSE(deleted);
    ASSERT_NE(replacer.mSecond, nullptr);
    EXPECT_EQ(app.GetDialog(7), replacer.mSecond);
    RunFor(20);
    EXPECT_TRUE(deleted);
    // Removes the replacement under id 7, then processes the deferred list outside any loop step
    // before the test ends.
    app.KillDialog(7);
    app.mWidgetManager->RemoveWidget(&replacer);
    app.ProcessSafeDeleteList();
}

TEST_F(LoopTest, SafeDeleteWaitsUntilTheLoopIsBackAtItsDepth)
{
    bool deleted = false;
    // SafeDeleteWidget records depth 1 with each entry, the null one included: both entries stay
    // while the depth is 2 and both go at depth 1; the depth is reset to 0 afterwards.
    app.mUpdateAppDepth = 1;
    app.SafeDeleteWidget(new DeathWatch(&deleted));
    app.SafeDeleteWidget(nullptr);
    app.mUpdateAppDepth = 2;
    app.ProcessSafeDeleteList();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(app.mSafeDeleteList.size(), 2u);
    app.mUpdateAppDepth = 1;
    app.ProcessSafeDeleteList();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(app.mSafeDeleteList.empty());
    app.mUpdateAppDepth = 0;
}

TEST_F(LoopTest, PresentsAreSpacedWhileLoading)
{
    // While loading, presents are spaced: a 5 ms present puts the next draw 50 ms after the start,
    // a 40 ms one 75 ms after; one millisecond early the draw is refused and marked empty, at the
    // exact tick it goes ahead. The 200 ms advance separates the cases.
    app.mLoadingThreadStarted = true;
    const struct
    {
        uint32_t drawMs;
        uint32_t spacing;
    } cases[] = {{5, 50}, {40, 75}};
    for (const auto& c : cases)
    {
        display->mPresentMs = c.drawMs;
        app.mNextDrawTick = clock.Now();
        const uint32_t start = clock.Now();
        busy.MarkDirty();
        ASSERT_TRUE(app.DrawDirtyStuff());
        EXPECT_EQ(app.mNextDrawTick, start + c.spacing) << "draw of " << c.drawMs << " ms";
        clock.mNow = start + c.spacing - 1;
        busy.MarkDirty();
        EXPECT_FALSE(app.DrawDirtyStuff()) << "too early";
        EXPECT_TRUE(app.mLastDrawEmpty);
        clock.mNow = start + c.spacing;
        busy.MarkDirty();
        EXPECT_TRUE(app.DrawDirtyStuff()) << "on time";
        clock.Advance(200);
    }
    // A present that ends after the next scheduled moment leaves the next one free to start at once.
    display->mPresentMs = 100;
    // The next tick lies 500 ms in the past and the present takes 100 ms, so the expected next
    // tick is the clock's time right after the draw.
    app.mNextDrawTick = clock.Now() - 500;
    busy.MarkDirty();
    ASSERT_TRUE(app.DrawDirtyStuff());
    EXPECT_EQ(app.mNextDrawTick, clock.Now());
    app.mLoadingThreadStarted = false;
}

TEST_F(LoopTest, PresentsOnlyWhenSomethingWasDrawnOrOnceASecond)
{
    // Nothing is dirty without the busy widget; the first call clears what setup left to draw,
    // then a present is due only 1000 ms after mLastDrawTick: refused at 500, made at 1000.
    app.mWidgetManager->RemoveWidget(&busy);
    app.DrawDirtyStuff();
    app.mLastDrawTick = clock.Now();
    clock.Advance(500);
    EXPECT_FALSE(app.DrawDirtyStuff());
    EXPECT_TRUE(app.mLastDrawEmpty);
    clock.Advance(500);
    EXPECT_TRUE(app.DrawDirtyStuff());
    EXPECT_FALSE(app.mLastDrawEmpty);
    app.mWidgetManager->AddWidget(&busy);
}

TEST_F(LoopTest, FailedPresentIsRecoveredByRebuildingTheDisplay)
{
    // The failing present must leave the widget manager attached to the rebuilt display's screen
    // image; one draw after recovery, then a dirty draw, expect a normal present.
    display->mFail = true;
    busy.MarkDirty();
    app.DrawDirtyStuff();
    display->mFail = false;
    EXPECT_EQ(app.mWidgetManager->mImage, display->GetScreenImage()) << "rebuilt and re-attached";
    app.DrawDirtyStuff();
    busy.MarkDirty();
    EXPECT_TRUE(app.DrawDirtyStuff());
}

TEST_F(LoopTest, FrameRateValue)
{
    const struct
    {
        int calls;
        uint32_t elapsed;
        int expect;
    } cases[] = {{60, 1000, 60}, {59, 1001, 59}, {30, 1500, 20}};
    for (const auto& c : cases)
    {
        // After ResetFPS the first call shows 0, and the calls after it make c.calls frames, the
        // 10 ms steps plus one jump ending c.elapsed ms after the first call: 30 calls take 29
        // steps to 290 ms, the jump adds 1210 to reach 1500, and 30 frames in 1.5 s give 20.
        app.ResetFPS();
        app.CalculateFPS();
        EXPECT_EQ(Vexa::gFPSDisplay, 0) << "the first frame after switching on shows 0";
        for (int i = 1; i < c.calls; i++)
        {
            clock.Advance(10);
            app.CalculateFPS();
        }
        clock.mNow = clock.Now() + (c.elapsed - 10 * (c.calls - 1));
        app.CalculateFPS();
        EXPECT_EQ(Vexa::gFPSDisplay, c.expect) << c.calls << " calls in " << c.elapsed << " ms";
    }
}

TEST_F(LoopTest, ShutdownRequestedOnAnotherThreadIsCarriedOutByTheLoop)
{
    // With this thread recorded as primary, Shutdown called from another thread leaves only
    // mShutdownRequested set; Process(true) here carries it out, after which UpdateAppStep returns
    // false.
    app.mPrimaryThreadId = GetCurrentThreadId();
    std::thread other([this] { app.Shutdown(); });
    other.join();
    EXPECT_TRUE(app.mShutdownRequested);
    EXPECT_FALSE(app.mShutdown);
    app.mUpdateAppState = 1;
    app.Process(true);
    EXPECT_TRUE(app.mShutdown);
    EXPECT_FALSE(app.UpdateAppStep(nullptr)) << "nested steps refuse after shutdown";
}
