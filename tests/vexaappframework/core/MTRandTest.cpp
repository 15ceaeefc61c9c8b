// MTRand: MT19937 sequences with the top bit cleared, the program-wide Rand/SRand and the disallow scopes.
#include "core/MTRand.h"

#include "core/Common.h"

#include <gtest/gtest.h>

#include <random>

using Vexa::MTRand;

TEST(MTRandTest, Seed5489GivesReferenceOutputWithTopBitCleared)
{
    // The MT19937 reference outputs for seed 5489 are 3499211612, 581869302, 3890346734, 3586334585,
    // 545404204; clearing bit 31 gives these.
    const uint32_t aExpected[] = {3499211612u - 0x80000000u, 581869302u, 3890346734u - 0x80000000u,
                                  3586334585u - 0x80000000u, 545404204u};
    MTRand aRand;
    aRand.SRand(5489);
    for (uint32_t aValue : aExpected)
        EXPECT_EQ(aRand.NextNoAssert(), aValue);
}

TEST(MTRandTest, MatchesStandardEngineAcrossRegenerations)
{
    // The standard library's mt19937 is an independent implementation of the same generator.
    for (uint32_t aSeed : {1u, 4357u, 0xFFFFFFFFu})
    {
        // Masking the reference output with 0x7FFFFFFF matches MTRand's cleared top bit. 2000
        // draws go well past MT19937's 624-word state, so the state is regenerated several times.
        // The seeds include the largest 32-bit value.
        std::mt19937 aReference(aSeed);
        MTRand aRand;
        aRand.SRand(aSeed);
        for (int i = 0; i < 2000; i++)
            ASSERT_EQ(aRand.NextNoAssert(), aReference() & 0x7FFFFFFFu) << "seed " << aSeed << " draw " << i;
    }
}

TEST(MTRandTest, SeedZeroAndDefaultAreSeed4357)
{
    // Seeding with 0 and default construction must both produce the same sequence as seed 4357.
    MTRand aZero;
    aZero.SRand(0);
    MTRand aDefault;
    MTRand a4357;
    a4357.SRand(4357);
    for (int i = 0; i < 1000; i++)
    {
        uint32_t aValue = a4357.NextNoAssert();
        ASSERT_EQ(aZero.NextNoAssert(), aValue);
        ASSERT_EQ(aDefault.NextNoAssert(), aValue);
    }
}

TEST(MTRandTest, ProgramWideRandFollowsSRand)
{
    // Rand and SRand share one program-wide generator, so seeding with 5489 repeats the first two
    // values from the reference test.
    Vexa::SRand(5489);
    EXPECT_EQ(Vexa::Rand(), static_cast<int>(3499211612u - 0x80000000u));
    EXPECT_EQ(Vexa::Rand(), 581869302);
}

TEST(MTRandTest, RandInsideDisallowScopeReportsAndStillAnswers)
{
    Vexa::SRand(5489);
    testing::internal::CaptureStderr();
    int aValue;
    {
        // Each scope raises gRandAllowed by one on entry and lowers it on exit. Rand called while
        // the count is non-zero writes a failed-assertion report to stderr.
        Vexa::MTAutoDisallowRand aOuter;
        {
            Vexa::MTAutoDisallowRand aInner;
            EXPECT_EQ(Vexa::gRandAllowed.load(), 2);
        }
        EXPECT_EQ(Vexa::gRandAllowed.load(), 1);
        aValue = Vexa::Rand();
    }
    std::string aReport = testing::internal::GetCapturedStderr();
    // Even inside the scope, Rand returns the first value after seeding, so the report neither
    // skips nor consumes a draw.
    EXPECT_EQ(aValue, static_cast<int>(3499211612u - 0x80000000u));
    EXPECT_NE(aReport.find("vexaappframework/MTRand:"), std::string::npos);
    EXPECT_NE(aReport.find(": failed assertion `gRandAllowed==0'\n"), std::string::npos);

    // After both scopes end the count is back at 0, and Rand runs without writing anything.
    EXPECT_EQ(Vexa::gRandAllowed.load(), 0);
    testing::internal::CaptureStderr();
    Vexa::Rand();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(MTRandTest, AllowingWithNoScopeOpenReportsAndStaysAtZero)
{
    testing::internal::CaptureStderr();
    // Allowing with no scope open writes a report, and the counter stays at 0 rather than going
    // negative.
    MTRand::SetRandAllowed(true);
    std::string aReport = testing::internal::GetCapturedStderr();
    EXPECT_NE(aReport.find(": failed assertion `false'\n"), std::string::npos);
    EXPECT_EQ(Vexa::gRandAllowed.load(), 0);
}
