// PerfTimer, a millisecond stopwatch, and VexaPerf, a profiler of named code sections.
// Both read the monotonic clock. Neither is locked: use them from the main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace Vexa
{

// The processor clock cached by PerfTimer::GetCPUSpeed; 0 until first asked.
extern int64_t gCPUSpeed;

class PerfTimer
{
public:
    int64_t mStart;   // monotonic clock reading at Start, nanoseconds
    double mDuration; // milliseconds, with microsecond resolution
    bool mRunning;

    PerfTimer();

    void Start();
    // Freezes the duration; does nothing when not running.
    void Stop();
    // The duration in milliseconds, measured up to now while running; 0 for a timer never started.
    double GetDuration();

    // The processor clock in hertz, 1 when the system does not tell it. Cached in gCPUSpeed.
    static int64_t GetCPUSpeed();

private:
    void CalcDuration();
};

// Sections are bracketed with StartTiming(name) / StopTiming(name); names are compared without regard to
// case and must stay valid until the report has been made (the text is not copied). While profiling is
// off a bracket costs one test.
class VexaPerf
{
public:
    // Forgets earlier totals and starts a run; with theMeasureOverhead the brackets stay switched off.
    static void BeginPerf(bool theMeasureOverhead = false);
    // Ends the run and totals every section in milliseconds.
    static void EndPerf();

    static void StartTiming(const char* theName);
    static void StopTiming(const char* theName);

    // "Total Time: <ms>\n" and one line per section name, in name order:
    // "<name> (<calls> calls, %<share> time): <ms> (<avg> avg, <longest> longest)\n".
    static std::string GetResults();

    static bool IsPerfOn();
};

} // namespace Vexa
