// A clock for driving the application's loop in simulated time: Now() reads a counter, Sleep advances
// it; and an application whose presents advance that clock to the next refresh, or by a fixed time.
#pragma once

#include <atomic>
#include <thread>

#include "AppClock.h"
#include "HeadlessApp.h"

namespace gmtest
{
class FakeClock : public Vexa::AppClock
{
public:
    explicit FakeClock(uint32_t start = 100000) : mNow(start) {}

    uint32_t Now() override { return mNow; }
    void Sleep(uint32_t milliseconds) override
    {
        mNow += milliseconds;
        mSleptMs += milliseconds;
        // Other threads of a test get their turn while the main thread "sleeps".
        std::this_thread::yield();
    }
    void Advance(uint32_t milliseconds) { mNow += milliseconds; }

    std::atomic<uint32_t> mNow;
    uint64_t mSleptMs = 0;
};

// Application whose presents take time on the fake clock: with a refresh rate a present waits for the next
// refresh (the moments k * 1000 / rate ms, rounded down); otherwise it takes mPresentMs. The frame still
// goes to the display.
class ClockedApp : public HeadlessApp
{
public:
    explicit ClockedApp(FakeClock* clock) : mFakeClock(clock) { mClock = clock; }

    void Redraw(Vexa::TRect<int>* clip) override
    {
        if (mDrawing || mShutdown)
            return;
        if (mVSyncRate > 0)
        {
            const uint64_t now = mFakeClock->Now();
            uint64_t frame = now * mVSyncRate / 1000;
            while (frame * 1000 / mVSyncRate <= now)
                frame++;
            mFakeClock->mNow = static_cast<uint32_t>(frame * 1000 / mVSyncRate);
        }
        else
            mFakeClock->Advance(mPresentMs);
        mPresents++;
        HeadlessApp::Redraw(clip);
    }

    FakeClock* mFakeClock;
    int mVSyncRate = 0;
    uint32_t mPresentMs = 0;
    int mPresents = 0;
};
} // namespace gmtest
