// PerfTimer stopwatch and the VexaPerf section profiler.
#include "core/PerfTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>
#include <vector>

using Vexa::PerfTimer;
using Vexa::VexaPerf;

namespace
{
void SleepMs(int theMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(theMilliseconds));
}

struct SectionLine
{
    std::string mName;
    int mCalls = 0;
    double mShare = 0, mTotal = 0, mAverage = 0, mLongest = 0;
};

// Splits a report into its total and its section lines, checking the line format on the way.
std::vector<SectionLine> ParseResults(const std::string& theResults, double* theTotal)
{
    std::vector<SectionLine> aSections;
    std::istringstream aStream(theResults);
    std::string aLine;
    EXPECT_TRUE(std::getline(aStream, aLine));
    EXPECT_EQ(std::sscanf(aLine.c_str(), "Total Time: %lf", theTotal), 1) << aLine;
    while (std::getline(aStream, aLine))
    {
        SectionLine aSection;
        char aName[128];
        EXPECT_EQ(std::sscanf(aLine.c_str(), "%127s (%d calls, %%%lf time): %lf (%lf avg, %lf longest)",
                              aName, &aSection.mCalls, &aSection.mShare, &aSection.mTotal, &aSection.mAverage,
                              &aSection.mLongest),
                  6)
            << aLine;
        aSection.mName = aName;
        aSections.push_back(aSection);
    }
    EXPECT_EQ(theResults.back(), '\n');
    return aSections;
}
} // namespace

TEST(PerfTimerTest, StopwatchGrowsWhileRunningAndFreezesOnStop)
{
    PerfTimer aTimer;
    EXPECT_EQ(aTimer.GetDuration(), 0.0);
    aTimer.Stop();
    EXPECT_EQ(aTimer.GetDuration(), 0.0);

    aTimer.Start();
    SleepMs(5);
    double aFirst = aTimer.GetDuration();
    EXPECT_GE(aFirst, 5.0);
    SleepMs(2);
    double aSecond = aTimer.GetDuration();
    EXPECT_GT(aSecond, aFirst);

    aTimer.Stop();
    double aStopped = aTimer.GetDuration();
    SleepMs(2);
    EXPECT_EQ(aTimer.GetDuration(), aStopped);
    EXPECT_FALSE(aTimer.mRunning);
}

TEST(PerfTimerTest, CPUSpeedIsPositiveAndCached)
{
    int64_t aSpeed = PerfTimer::GetCPUSpeed();
    EXPECT_GE(aSpeed, 1);
    EXPECT_EQ(Vexa::gCPUSpeed, aSpeed);
    EXPECT_EQ(PerfTimer::GetCPUSpeed(), aSpeed);
}

TEST(VexaPerfTest, EmptyRunReportsOnlyTheTotal)
{
    VexaPerf::BeginPerf();
    EXPECT_TRUE(VexaPerf::IsPerfOn());
    VexaPerf::EndPerf();
    EXPECT_FALSE(VexaPerf::IsPerfOn());
    double aTotal = -1;
    EXPECT_TRUE(ParseResults(VexaPerf::GetResults(), &aTotal).empty());
    EXPECT_GE(aTotal, 0.0);

    // The collation at the end falls after the run's end: it must not be taken off the total, which
    // would then come out below zero whenever collating takes longer than the empty run itself.
    for (int i = 0; i < 2000; i++)
    {
        VexaPerf::BeginPerf();
        VexaPerf::EndPerf();
        double aRunTotal = -1;
        ParseResults(VexaPerf::GetResults(), &aRunTotal);
        ASSERT_GE(aRunTotal, 0.0) << "run " << i;
    }
}

TEST(VexaPerfTest, BracketsWhileOffChangeNothing)
{
    VexaPerf::BeginPerf(true);
    EXPECT_FALSE(VexaPerf::IsPerfOn());
    VexaPerf::StartTiming("Off");
    VexaPerf::StopTiming("Off");
    VexaPerf::EndPerf();
    std::string aResults = VexaPerf::GetResults();
    VexaPerf::StartTiming("Off");
    VexaPerf::StopTiming("Off");
    EXPECT_EQ(VexaPerf::GetResults(), aResults);
    double aTotal;
    EXPECT_TRUE(ParseResults(aResults, &aTotal).empty());
}

TEST(VexaPerfTest, NestedBracketsOfOneNameCountOnceInTime)
{
    VexaPerf::BeginPerf();
    VexaPerf::StartTiming("A");
    SleepMs(3);
    VexaPerf::StartTiming("A");
    SleepMs(3);
    VexaPerf::StopTiming("A");
    VexaPerf::StopTiming("A");
    VexaPerf::EndPerf();

    double aTotal;
    std::vector<SectionLine> aSections = ParseResults(VexaPerf::GetResults(), &aTotal);
    ASSERT_EQ(aSections.size(), 1u);
    EXPECT_EQ(aSections[0].mName, "A");
    EXPECT_EQ(aSections[0].mCalls, 2); // every start mark is a call
    // One span from the first start to the last stop: the total equals the longest call.
    EXPECT_GE(aSections[0].mTotal, 6.0);
    EXPECT_DOUBLE_EQ(aSections[0].mTotal, aSections[0].mLongest);
    EXPECT_NEAR(aSections[0].mAverage, aSections[0].mTotal / 2, 0.01); // both printed to two places
    EXPECT_GE(aTotal, aSections[0].mTotal);
}

TEST(VexaPerfTest, NamesDifferingInCaseShareOneSectionAndStrayStopsAreIgnored)
{
    VexaPerf::BeginPerf();
    VexaPerf::StopTiming("Never");
    VexaPerf::StartTiming("Draw");
    VexaPerf::StopTiming("Draw");
    VexaPerf::StartTiming("draw");
    VexaPerf::StopTiming("draw");
    VexaPerf::StartTiming("Update");
    SleepMs(2);
    VexaPerf::StopTiming("Update");
    VexaPerf::EndPerf();

    double aTotal;
    std::vector<SectionLine> aSections = ParseResults(VexaPerf::GetResults(), &aTotal);
    ASSERT_EQ(aSections.size(), 2u);
    EXPECT_EQ(aSections[0].mName, "Draw");
    EXPECT_EQ(aSections[0].mCalls, 2);
    EXPECT_EQ(aSections[1].mName, "Update");
    EXPECT_EQ(aSections[1].mCalls, 1);
    EXPECT_GE(aSections[1].mTotal, 2.0);
    // The report rounds to two places, so the share is checked loosely.
    EXPECT_NEAR(aSections[1].mShare, aSections[1].mTotal / aTotal * 100, 1.0);
}
