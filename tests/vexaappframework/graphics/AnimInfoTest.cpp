// Tests of AnimInfo: Compute's frame maps and delays, and the cel chosen for a time.
#include <gtest/gtest.h>

#include "graphics/AnimInfo.h"

using namespace Vexa;

namespace
{
// Compute reads the type and the frame delay, so both are set before it runs.
AnimInfo Make(int type, int frameDelay, int numCels, int beginDelay = 0, int endDelay = 0)
{
    AnimInfo info;
    info.mAnimType = type;
    info.mFrameDelay = frameDelay;
    info.Compute(numCels, beginDelay, endDelay);
    return info;
}
} // namespace

TEST(AnimInfoTest, DefaultsAndCopy)
{
    AnimInfo info;
    EXPECT_EQ(info.mAnimType, AnimType_None);
    EXPECT_EQ(info.mFrameDelay, 1);
    EXPECT_EQ(info.mNumCels, 1);
    EXPECT_TRUE(info.mPerFrameDelay.empty());
    EXPECT_TRUE(info.mFrameMap.empty());
    // With no frame map, time 5 gives cel 0.
    EXPECT_EQ(info.GetCel(5), 0);

    info.mFrameMap = {2, 1};
    // The copy owns its own frame map, so changing the original afterwards leaves the copy
    // unchanged.
    AnimInfo copy(info);
    info.mFrameMap[0] = 7;
    EXPECT_EQ(copy.mFrameMap[0], 2);
}

TEST(AnimInfoTest, PingPongBuildsForwardAndBackMap)
{
    // Four cels ping-pong as 0, 1, 2, 3, 2, 1, and six frames of 10 make a 60-long pass. Time 45
    // is frame 4, which shows cel 2, and 65 wraps to frame 0.
    AnimInfo info = Make(AnimType_PingPong, 10, 4);
    EXPECT_EQ(info.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(info.mNumCels, 6);
    EXPECT_EQ(info.mTotalAnimTime, 60);
    const std::pair<int, int> cases[] = {{0, 0}, {35, 3}, {45, 2}, {55, 1}, {65, 0}};
    for (auto [time, cel] : cases)
        EXPECT_EQ(info.GetCel(time), cel) << "time " << time;
}

TEST(AnimInfoTest, SingleCelPingPongHasNoMap)
{
    // One cel has nothing to go back over, so no map is built and the pass lasts one frame delay.
    AnimInfo info = Make(AnimType_PingPong, 7, 1);
    EXPECT_TRUE(info.mFrameMap.empty());
    EXPECT_EQ(info.mNumCels, 1);
    EXPECT_EQ(info.mTotalAnimTime, 7);
}

TEST(AnimInfoTest, OnceHoldsLastFrame)
{
    // Once stops on the last frame: at and after the 15-long pass, at time 15 or 100, cel 2 stays.
    AnimInfo info = Make(AnimType_Once, 5, 3);
    EXPECT_EQ(info.mTotalAnimTime, 15);
    EXPECT_EQ(info.GetCel(14), 2);
    EXPECT_EQ(info.GetCel(15), 2);
    EXPECT_EQ(info.GetCel(100), 2);

    AnimInfo mapped;
    mapped.mAnimType = AnimType_Once;
    mapped.mFrameDelay = 5;
    mapped.mFrameMap = {2, 1, 0};
    // With a given map, Once holds the map's last entry, cel 0, rather than the last cel number.
    mapped.Compute(3, 0, 0);
    EXPECT_EQ(mapped.GetCel(0), 2);
    EXPECT_EQ(mapped.GetCel(100), 0);
}

TEST(AnimInfoTest, BeginAndEndDelays)
{
    // The begin delay replaces the first frame's delay, giving 20 + 5 + 5 = 30. Time 20 is the
    // first moment of cel 1, and 30 wraps back to cel 0.
    AnimInfo info = Make(AnimType_Loop, 5, 3, 20);
    EXPECT_EQ(info.mPerFrameDelay, (std::vector<int>{20, 5, 5}));
    EXPECT_EQ(info.mTotalAnimTime, 30);
    const std::pair<int, int> cases[] = {{19, 0}, {20, 1}, {24, 1}, {25, 2}, {29, 2}, {30, 0}};
    for (auto [time, cel] : cases)
        EXPECT_EQ(info.GetCel(time), cel) << "time " << time;

    // The end delay likewise replaces the last frame's delay, giving 20 + 5 + 40 = 65.
    AnimInfo both = Make(AnimType_Loop, 5, 3, 20, 40);
    EXPECT_EQ(both.mPerFrameDelay, (std::vector<int>{20, 5, 40}));
    EXPECT_EQ(both.mTotalAnimTime, 65);
}

TEST(AnimInfoTest, ComputeRaisesSmallValues)
{
    // Compute raises a zero delay and a zero cel count to 1.
    AnimInfo info = Make(AnimType_Loop, 0, 0);
    EXPECT_EQ(info.mFrameDelay, 1);
    EXPECT_EQ(info.mNumCels, 1);
    EXPECT_EQ(info.mTotalAnimTime, 1);
}

TEST(AnimInfoTest, GivenFrameMapSetsCelCount)
{
    AnimInfo info;
    info.mAnimType = AnimType_Loop;
    info.mFrameDelay = 2;
    info.mFrameMap = {3, 3, 0, 1, 2};
    // The map's five entries set the cel count, not the 4 passed in. At delay 2, time 3 is frame 1
    // (cel 3) and time 4 is frame 2 (cel 0).
    info.Compute(4, 0, 0);
    EXPECT_EQ(info.mNumCels, 5);
    EXPECT_EQ(info.mTotalAnimTime, 10);
    EXPECT_EQ(info.GetCel(3), 3);
    EXPECT_EQ(info.GetCel(4), 0);
}

TEST(AnimInfoTest, PerFrameDelaysBelowOneTakeFrameDelay)
{
    AnimInfo info;
    info.mAnimType = AnimType_Loop;
    info.mFrameDelay = 4;
    // SetPerFrameDelay grows the list with zeros up to the index.
    info.SetPerFrameDelay(1, 10);
    EXPECT_EQ(info.mPerFrameDelay, (std::vector<int>{0, 10}));
    // Compute extends the list to three entries and gives any entry below 1 the frame delay, so
    // the total is 4 + 10 + 4 = 18.
    info.Compute(3, 0, 0);
    EXPECT_EQ(info.mPerFrameDelay, (std::vector<int>{4, 10, 4}));
    EXPECT_EQ(info.mTotalAnimTime, 18);
}

TEST(AnimInfoTest, NegativeTimeWrapsIntoThePass)
{
    // One pass is 60 long, so -5 shows what 55 shows.
    AnimInfo pingPong = Make(AnimType_PingPong, 10, 4);
    EXPECT_EQ(pingPong.GetCel(-5), pingPong.GetCel(55));
    EXPECT_EQ(pingPong.GetCel(-60), 0);

    AnimInfo delays = Make(AnimType_Loop, 5, 3, 20);
    // With a 30-long pass, -1 acts as 29 (cel 2) and -11 acts as 19 (cel 0), which is still inside
    // the begin delay.
    EXPECT_EQ(delays.GetCel(-1), 2);
    EXPECT_EQ(delays.GetCel(-11), 0);

    AnimInfo once = Make(AnimType_Once, 5, 3);
    // Once also wraps negative time, so -1 acts as 14 and shows the last cel.
    EXPECT_EQ(once.GetCel(-1), 2);
}
