// PerfTimer and the VexaPerf section profiler over the monotonic clock.
#include "core/PerfTimer.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <map>
#include <strings.h>
#include <time.h>
#include <vector>

namespace Vexa
{

int64_t gCPUSpeed = 0;

namespace
{
// Monotonic clock in nanoseconds: the time stamps of PerfTimer and the profiler's counter.
int64_t QueryCounters()
{
    timespec aTime;
    clock_gettime(CLOCK_MONOTONIC, &aTime);
    return static_cast<int64_t>(aTime.tv_sec) * 1000000000 + aTime.tv_nsec;
}

// Milliseconds from nanoseconds, at microsecond resolution while the count of microseconds fits in 31 bits
// and at whole milliseconds beyond.
double NanosecondsToDuration(int64_t theNanoseconds)
{
    int64_t aMicroseconds = theNanoseconds / 1000;
    if (aMicroseconds <= INT32_MAX)
        return static_cast<double>(aMicroseconds) / 1000.0;
    int64_t aMilliseconds = theNanoseconds / 1000000;
    return static_cast<double>(aMilliseconds < INT32_MAX ? aMilliseconds : INT32_MAX);
}

// The highest clock the kernel reports for the first processor, in hertz; 0 when none is reported.
int64_t ReadCPUSpeed()
{
    std::ifstream aMaxFreq("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    long long aKilohertz = 0;
    if (aMaxFreq >> aKilohertz && aKilohertz > 0)
        return static_cast<int64_t>(aKilohertz) * 1000;

    std::ifstream aCPUInfo("/proc/cpuinfo");
    std::string aLine;
    while (std::getline(aCPUInfo, aLine))
    {
        double aMegahertz = 0;
        if (std::sscanf(aLine.c_str(), "cpu MHz : %lf", &aMegahertz) == 1 && aMegahertz > 0)
            return static_cast<int64_t>(aMegahertz * 1000000.0);
    }
    return 0;
}
} // namespace

// ---- PerfTimer ----

PerfTimer::PerfTimer() : mStart(0), mDuration(0), mRunning(false) {}

void PerfTimer::CalcDuration()
{
    mDuration = NanosecondsToDuration(QueryCounters() - mStart);
}

void PerfTimer::Start()
{
    mRunning = true;
    mStart = QueryCounters();
}

void PerfTimer::Stop()
{
    if (mRunning)
    {
        CalcDuration();
        mRunning = false;
    }
}

double PerfTimer::GetDuration()
{
    if (mRunning)
        CalcDuration();
    return mDuration;
}

int64_t PerfTimer::GetCPUSpeed()
{
    if (gCPUSpeed == 0)
    {
        gCPUSpeed = ReadCPUSpeed();
        if (gCPUSpeed <= 0)
            gCPUSpeed = 1;
    }
    return gCPUSpeed;
}

// ---- Profiler state ----

namespace
{
struct PerfRecord
{
    const char* mName;
    int64_t mTime;
    bool mIsStart;
};

struct PerfInfo
{
    const char* mName = nullptr;
    int64_t mStartTime = 0; // counter at the outermost open start
    int64_t mDuration = 0;  // counter sum
    double mMillisecondDuration = 0;
    double mLongestCall = 0; // counter units until EndPerf converts it to milliseconds
    int mStartCount = 0;     // open nesting depth
    int mCallCount = 0;
};

struct CaseInsensitiveLess
{
    bool operator()(const char* theLeft, const char* theRight) const
    {
        return strcasecmp(theLeft, theRight) < 0;
    }
};

bool gPerfOn = false;
int64_t gStartTime = 0;
int64_t gCollateTime = 0;
double gDuration = 0;
std::vector<PerfRecord> gPerfRecordVector;
int gPerfRecordTop = 0;
int gStartCount = 0;
std::map<const char*, PerfInfo, CaseInsensitiveLess> gPerfInfoSet;

void PushPerfRecord(const char* theName, bool theIsStart)
{
    PerfRecord aRecord{theName, QueryCounters(), theIsStart};
    if (gPerfRecordTop < static_cast<int>(gPerfRecordVector.size()))
        gPerfRecordVector[gPerfRecordTop] = aRecord;
    else
        gPerfRecordVector.push_back(aRecord);
    gPerfRecordTop++;
}

void InsertPerfRecord(const PerfRecord& theRecord)
{
    if (theRecord.mIsStart)
    {
        PerfInfo& anInfo = gPerfInfoSet[theRecord.mName];
        if (anInfo.mName == nullptr)
            anInfo.mName = theRecord.mName;
        anInfo.mCallCount++;
        if (++anInfo.mStartCount == 1)
            anInfo.mStartTime = theRecord.mTime;
        return;
    }

    auto anItr = gPerfInfoSet.find(theRecord.mName);
    if (anItr == gPerfInfoSet.end())
        return;
    PerfInfo& anInfo = anItr->second;
    if (--anInfo.mStartCount == 0)
    {
        int64_t aDuration = theRecord.mTime - anInfo.mStartTime;
        anInfo.mDuration += aDuration;
        if (aDuration > anInfo.mLongestCall)
            anInfo.mLongestCall = static_cast<double>(aDuration);
    }
}

// Turns the pending marks into totals; the time this takes is left out of the run's total.
void CollatePerfRecords()
{
    int64_t aStart = QueryCounters();
    for (int i = 0; i < gPerfRecordTop; i++)
        InsertPerfRecord(gPerfRecordVector[i]);
    gPerfRecordTop = 0;
    gCollateTime += QueryCounters() - aStart;
}
} // namespace

// ---- VexaPerf ----

void VexaPerf::BeginPerf(bool theMeasureOverhead)
{
    gPerfInfoSet.clear();
    gPerfRecordTop = 0;
    gStartCount = 0;
    gCollateTime = 0;
    gPerfOn = !theMeasureOverhead;
    gStartTime = QueryCounters();
}

void VexaPerf::EndPerf()
{
    int64_t aNow = QueryCounters();
    // The collation below runs after the run's end was noted, so only the collating done inside the
    // run is left out of the total; leaving this one out too could make the total negative.
    int64_t aCollateTimeInRun = gCollateTime;
    CollatePerfRecords();
    gPerfOn = false;
    gDuration = static_cast<double>(aNow - gStartTime - aCollateTimeInRun) / 1000000.0;
    for (auto& anEntry : gPerfInfoSet)
    {
        PerfInfo& anInfo = anEntry.second;
        anInfo.mMillisecondDuration = static_cast<double>(anInfo.mDuration) / 1000000.0;
        anInfo.mLongestCall = anInfo.mLongestCall / 1000000.0;
    }
}

void VexaPerf::StartTiming(const char* theName)
{
    if (!gPerfOn)
        return;
    gStartCount++;
    PushPerfRecord(theName, true);
}

void VexaPerf::StopTiming(const char* theName)
{
    if (!gPerfOn)
        return;
    PushPerfRecord(theName, false);
    if (--gStartCount == 0)
        CollatePerfRecords();
}

std::string VexaPerf::GetResults()
{
    char aLine[512];
    std::snprintf(aLine, sizeof(aLine), "Total Time: %.2f\n", gDuration);
    std::string aResult = aLine;
    for (const auto& anEntry : gPerfInfoSet)
    {
        const PerfInfo& anInfo = anEntry.second;
        std::snprintf(aLine, sizeof(aLine), "%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n",
                      anInfo.mName, anInfo.mCallCount, anInfo.mMillisecondDuration / gDuration * 100,
                      anInfo.mMillisecondDuration, anInfo.mMillisecondDuration / anInfo.mCallCount,
                      anInfo.mLongestCall);
        aResult += aLine;
    }
    return aResult;
}

bool VexaPerf::IsPerfOn()
{
    return gPerfOn;
}

} // namespace Vexa
