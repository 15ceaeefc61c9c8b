// The scoped surface lock: one unlock per successful lock, none after a failed one.
#include "blitters/SurfaceLock.h"

#include "display/DDImage.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Counts the calls; the lock fails while mFail is set.
class CountingImage : public Vexa::DDImage
{
public:
    // mStore supplies sixteen zeroed 32-bit words that LockSurface hands out as the surface
    // memory, so the test can compare Target().pixels against mStore.data().
    explicit CountingImage(Vexa::DDInterface* display) : DDImage(display), mStore(16, 0) {}

    // mLocks counts every attempt, including failed ones. Only a successful call raises
    // mLockCount, and the descriptor is filled only when the depth goes from 0 to 1, so nested
    // locks share the same surface.
    bool LockSurface() override
    {
        ++mLocks;
        if (mFail)
            return false;
        if (mLockCount++ == 0)
        {
            std::memset(&mLockedSurfaceDesc, 0, sizeof(mLockedSurfaceDesc));
            mLockedSurfaceDesc.lPitch = 16;
            mLockedSurfaceDesc.lpSurface = mStore.data();
            mLockedSurfaceDesc.ddpfPixelFormat.dwRGBBitCount = 32;
        }
        return true;
    }
    bool UnlockSurface() override
    {
        // There is no failure path here, so mUnlocks equals the number of unlocks actually issued,
        // and mLockCount drops back by one each time.
        ++mUnlocks;
        --mLockCount;
        return true;
    }

    std::vector<uint32_t> mStore;
    bool mFail = false;
    int mLocks = 0;
    int mUnlocks = 0;
};

TEST(SurfaceLockTest, UnlocksOnceAtTheEndOfItsScopeAndNeverAfterAFailedLock)
{
    gmtest::HeadlessApp app;
    CountingImage image(app.mDDInterface);
    {
        // The first lock takes the depth from 0 to 1 and fills the descriptor, so the target's
        // pixel pointer is the start of mStore.
        const Vexa::SurfaceLock outer(image);
        ASSERT_TRUE(outer);
        EXPECT_EQ(outer.Target().pixels, reinterpret_cast<uint8_t*>(image.mStore.data()));
        {
            // A nested lock succeeds without refilling the descriptor; the depth of 2, falling
            // back to 1 when the inner scope ends, shows each scope is paired with exactly one
            // unlock.
            const Vexa::SurfaceLock inner(image);
            EXPECT_TRUE(inner);
            EXPECT_EQ(image.mLockCount, 2);
        }
        EXPECT_EQ(image.mLockCount, 1);
    }
    EXPECT_EQ(image.mLockCount, 0);
    EXPECT_EQ(image.mUnlocks, 2);

    // With mFail set, the third LockSurface call returns false. The counts of 3 locks against
    // still 2 unlocks show that the failed SurfaceLock issues no unlock when it is destroyed.
    image.mFail = true;
    {
        const Vexa::SurfaceLock failed(image);
        EXPECT_FALSE(failed);
    }
    EXPECT_EQ(image.mLocks, 3);
    EXPECT_EQ(image.mUnlocks, 2);
}
} // namespace
