// A clock for driving the application's loop in simulated time: Now() reads a counter, Sleep advances
// it. Optionally a display whose presents advance the clock to the next refresh, or by a fixed time.
#pragma once

#include <atomic>
#include <thread>

#include "app/AppClock.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "app/VexaAppBase.h"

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
    int Factor() override { return mFactor; }
    void Advance(uint32_t milliseconds) { mNow += milliseconds; }

    std::atomic<uint32_t> mNow;
    uint64_t mSleptMs = 0;
    int mFactor = 1; // a clock faster than the wall clock, as a scripted run's
};

// Display whose present takes time on the fake clock: with a refresh rate it waits for the next
// refresh (the moments k * 1000 / rate ms, rounded down); otherwise it takes mPresentMs. It needs no
// window: its set-up only gives it the application's size and a screen image in memory.
class FakeDisplay : public Vexa::DDInterface
{
public:
    FakeDisplay(Vexa::VexaAppBase* app, FakeClock* clock) : DDInterface(app), mClock(clock) {}

    int Init(WindowRef window, bool windowed) override
    {
        Cleanup();
        mWindow = window;
        mIsWindowed = windowed;
        mWidth = mApp->mWidth;
        mHeight = mApp->mHeight;
        mPresentationRect = Vexa::TRect<int>(0, 0, mWidth, mHeight);
        mMillisecondsPerFrame = 1000 / mRefreshRate;
        mScreenImage = new Vexa::DDImage(this);
        mScreenImage->Create(mWidth, mHeight);
        mScreenImage->SetImageMode(false, false);
        mInitialized = true;
        return RESULT_OK;
    }

    bool Redraw(Vexa::TRect<int>* clip) override
    {
        if (mVSyncRate > 0)
        {
            const uint64_t now = mClock->Now();
            uint64_t frame = now * mVSyncRate / 1000;
            while (frame * 1000 / mVSyncRate <= now)
                frame++;
            mClock->mNow = static_cast<uint32_t>(frame * 1000 / mVSyncRate);
        }
        else
            mClock->Advance(mPresentMs);
        mPresents++;
        return !mFail && mInitialized;
    }

    FakeClock* mClock;
    int mVSyncRate = 0;
    uint32_t mPresentMs = 0;
    int mPresents = 0;
    bool mFail = false;
};
} // namespace gmtest
