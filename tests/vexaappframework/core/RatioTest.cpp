// Ratio: reduction, comparison and scaling.
#include "core/Ratio.h"

#include <gtest/gtest.h>

using Vexa::Ratio;

namespace
{
// Goes through Set so that each test sees the reduced pair Set stores, not the raw arguments.
Ratio MakeRatio(int n, int d)
{
    Ratio aRatio;
    aRatio.Set(n, d);
    return aRatio;
}
} // namespace

TEST(RatioTest, DefaultIsOneToOne)
{
    Ratio aRatio;
    EXPECT_EQ(aRatio.mNumerator, 1);
    EXPECT_EQ(aRatio.mDenominator, 1);
}

TEST(RatioTest, SetReduces)
{
    struct Case
    {
        int n, d, wantN, wantD;
    };
    // Each row gives n:d and the pair Set should store. For example, 1920:1200 is divided by its
    // gcd 240 to give 8:5. A zero numerator gives 0:1 and a zero denominator gives 1:0. The sign
    // always ends up on the numerator, so both -4:6 and 4:-6 give -2:3.
    const Case aCases[] = {
        {8, 6, 4, 3},   {1920, 1200, 8, 5}, {0, 5, 0, 1}, {7, 0, 1, 0},
        {-4, 6, -2, 3}, {4, -6, -2, 3},     {4, 3, 4, 3},
    };
    for (const Case& c : aCases)
    {
        Ratio aRatio = MakeRatio(c.n, c.d);
        EXPECT_EQ(aRatio.mNumerator, c.wantN) << c.n << ":" << c.d;
        EXPECT_EQ(aRatio.mDenominator, c.wantD) << c.n << ":" << c.d;
    }
}

TEST(RatioTest, ComparesAndScales)
{
    EXPECT_TRUE(MakeRatio(4, 3) < MakeRatio(16, 9));
    EXPECT_FALSE(MakeRatio(16, 9) < MakeRatio(4, 3));
    // 4:3 and 8:6 reduce to the same pair, so neither is less than the other.
    EXPECT_FALSE(MakeRatio(4, 3) < MakeRatio(8, 6));
    EXPECT_TRUE(MakeRatio(5, 4) < MakeRatio(4, 3));
    // An int times a Ratio scales by numerator over denominator, so 800 * 3/4 gives 600.
    EXPECT_EQ(800 * MakeRatio(3, 4), 600);
    EXPECT_EQ(600 * MakeRatio(4, 3), 800);
}

TEST(RatioTest, ZeroDenominatorsNeitherCrashNorOverflow)
{
    Ratio aInfinite = MakeRatio(7, 0);
    // A zero denominator scales any value to 0 rather than dividing by zero, and the ratio
    // compares greater than every finite ratio.
    EXPECT_EQ(800 * aInfinite, 0);
    EXPECT_FALSE(aInfinite < aInfinite);
    EXPECT_FALSE(aInfinite < MakeRatio(4, 3));
    EXPECT_TRUE(MakeRatio(4, 3) < aInfinite);
    Ratio aEmpty = MakeRatio(0, 0);
    EXPECT_EQ(aEmpty.mNumerator, 0);
    EXPECT_EQ(aEmpty.mDenominator, 0);
    // 2,000,000,000 * 3 does not fit in 32 bits; the quotient does.
    EXPECT_EQ(2000000000 * MakeRatio(3, 4), 1500000000);
}
