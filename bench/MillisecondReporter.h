// Console reporter that also keeps each benchmark's time in milliseconds (real and processor time), by
// function name, so that a benchmark program can print its own summary after Google Benchmark's table. When a
// benchmark is repeated, the median is kept; otherwise the single run's time.
#pragma once

#include "PixmanComparison.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace gmbench
{
class MillisecondReporter : public benchmark::ConsoleReporter
{
public:
    MillisecondReporter() : ConsoleReporter(ColourOutput() ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            const double unit = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const double ms = run.GetAdjustedRealTime() * unit;
            const double cpuMs = run.GetAdjustedCPUTime() * unit;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                mMedians[name] = true;
                mMs[name] = ms;
                mCpuMs[name] = cpuMs;
            }
            else if (run.run_type == Run::RT_Iteration && !mMedians[name])
            {
                mMs[name] = ms;
                mCpuMs[name] = cpuMs;
            }
        }
    }

    // The benchmark's time in milliseconds, or -1 when it did not run or failed.
    double Ms(const std::string& name) const
    {
        auto found = mMs.find(name);
        return found != mMs.end() ? found->second : -1.0;
    }

    // The same in processor time of the benchmark's thread.
    double CpuMs(const std::string& name) const
    {
        auto found = mCpuMs.find(name);
        return found != mCpuMs.end() ? found->second : -1.0;
    }

private:
    std::map<std::string, double> mMs;
    std::map<std::string, double> mCpuMs;
    std::map<std::string, bool> mMedians;
};

// The bandwidth line of the frame benchmarks: copying one 800x600 frame of 32-bit words.
inline void CopyFrameWords(benchmark::State& state)
{
    std::vector<uint32_t> from(static_cast<size_t>(800) * 600, 0xFF123456u), to(from.size());
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::ClobberMemory();
    }
}
} // namespace gmbench
