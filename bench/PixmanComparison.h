// Shared frame of the benchmarks that run each case three ways (our code, pixman, memcpy of the same
// bytes) and print the rate ratios after Google Benchmark's console report.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gmbench
{
// Collects each case's time: the median of the repetitions when there are several
// (--benchmark_repetitions), else the single run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred)
                continue;
            std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration && mMedians.count(name) == 0)
                mTimes[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                mMedians.insert(name);
                mTimes[name] = run.GetAdjustedRealTime();
            }
        }
    }

    void PrintRatios() const
    {
        std::printf("\n%-28s %14s %14s %14s\n", "case", "ours/pixman", "ours/memcpy", "(rate ratios)");
        const std::string suffix = "/ours";
        for (const auto& [name, time] : mTimes)
        {
            if (name.size() < suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string base = name.substr(0, name.size() - suffix.size());
            auto pixman = mTimes.find(base + "/pixman");
            auto memcpyTime = mTimes.find(base + "/memcpy");
            if (pixman == mTimes.end() || memcpyTime == mTimes.end())
                continue;
            std::printf("%-28s %14.2f %14.2f\n", base.c_str(), pixman->second / time,
                        memcpyTime->second / time);
        }
    }

private:
    std::map<std::string, double> mTimes;
    std::set<std::string> mMedians;
};

// Registers name/ours, name/pixman and name/memcpy; the body gets the implementation's name.
inline void RegisterCase(const std::string& name, std::function<void(benchmark::State&, const char*)> body)
{
    for (const char* impl : {"ours", "pixman", "memcpy"})
        benchmark::RegisterBenchmark((name + "/" + impl).c_str(),
                                     [body, impl](benchmark::State& s) { body(s, impl); })
            ->Unit(benchmark::kMicrosecond);
}

// Runs the registered cases with the ratio report; the body of main after registration.
inline int RunWithRatios(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
} // namespace gmbench
