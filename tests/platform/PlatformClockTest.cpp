// The program's clock: the factor a scripted run names, and the ticks of a monotonic time at a factor.
#include <gtest/gtest.h>

#include <cstdint>

#include "PlatformClock.h"

TEST(PlatformClock, TheFactorIsAWholeNumberFromOneToAHundred)
{
    const struct
    {
        const char* text;
        int factor;
    } cases[] = {
        {"1", 1},
        {"10", 10},
        {"100", 100},
        {"007", 7},
        {"0", 0},
        {"101", 0},
        {"-3", 0},
        {"2.5", 0},
        {"5x", 0},
        {" 5", 0},
        {"", 0},
        {nullptr, 0},
        {"99999999999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::Clock::ParseFactor(c.text), c.factor) << (c.text != nullptr ? c.text : "null");
}

TEST(PlatformClock, TicksAreMillisecondsTimesTheFactorWrappedTo32Bits)
{
    constexpr uint64_t kMs = 1000000; // nanoseconds in a millisecond
    const struct
    {
        uint64_t ns;
        int factor;
        uint32_t ticks;
    } cases[] = {
        {0, 1, 0},
        {kMs - 1, 1, 0},
        {kMs, 1, 1},
        {123456789, 1, 123},
        // The factor multiplies the whole time, its part below a millisecond too.
        {123456789, 10, 1234},
        {kMs / 10, 10, 1},
        {kMs / 10 - 1, 10, 0},
        {1500 * kMs, 100, 150000},
        // 2^32 + 5 ms wraps to 5; 42949673 ms at 100 times is 4294967300, which wraps to 4.
        {(4294967296ull + 5) * kMs, 1, 5},
        {42949673 * kMs, 100, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::Clock::TicksAt(c.ns, c.factor), c.ticks) << c.ns << " ns at " << c.factor;
}
