// Shared frame of the benchmarks that run each case three ways (our code, pixman, memcpy of the same
// bytes as the bandwidth line) on the same inputs, in turns within one benchmark: the cases, the one-time
// check that both sides drew the same pixels, the ratio report after Google Benchmark's console report, and
// the summary lines that scripts/bench.sh gathers into its final table.
//
// Summary lines: when the environment variable GM_BENCH_SUMMARY names a file, every case appends one line
// of tab-separated cells to it: case, our rate, the reference's rate, memcpy's rate, ratio, goal, status.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace gmbench
{
// ---- Cases ----

// One comparison. Ours and Pixman draw the same picture onto the same destination words (0xAARRGGBB,
// opaque for pixman's premultiplied reading); Memcpy copies as many bytes as our call writes.
class Case
{
public:
    virtual ~Case() = default;
    virtual void Ours() = 0;
    virtual void Pixman() = 0;
    virtual void Memcpy() = 0;
    // The words both sides draw into, and how many.
    virtual uint32_t* Destination() = 0;
    virtual size_t DestinationSize() const = 0;
    // For the check: turn the destination into the form pixman reads before its run, and its result back
    // into ours (premultiplied against straight colour, for destinations that are not opaque).
    virtual void ToPixmanForm() {}
    virtual void FromPixmanForm() {}
    // Pixels drawn per run: the unit of the rates.
    double mPixels = 0;
    // The destination is put back before every timed run (each run would otherwise change what the next
    // one blends over).
    bool mRestoreEachRun = false;
};

// How far the two sides may differ: a colour channel by up to mChannel; and, for the cases whose sides
// sample or rasterise by slightly different rules (edges of turned pictures, ties of lines), a fraction
// mFraction of the drawn pixels by more.
struct Tolerance
{
    int mChannel = 2;
    double mFraction = 0.0;
};

struct CaseInfo
{
    std::string mName;
    double mGoal = 0; // least ratio of our rate over pixman's; 0 when the case has none
    Tolerance mTolerance;
    std::function<std::unique_ptr<Case>()> mMake;
    std::string mCheck; // the check's verdict
    bool mCheckPassed = true;
    // Set for a case whose two sides draw by different rules: why they are not comparable. Such a case has
    // no check and no ratio.
    std::string mNotComparable;
};

inline std::vector<CaseInfo>& Cases()
{
    static std::vector<CaseInfo> cases;
    return cases;
}

inline double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Registers the benchmark of a case. Each iteration runs ours and pixman once each, in turns first, each
// after a run of memcpy, and times every run on the thread's processor clock, so that both meet the same
// load of a shared machine and the same state of the caches; the counters are the three rates in
// megapixels per second and our rate over pixman's.
inline void RegisterCase(const std::string& name, double goal, Tolerance tolerance,
                         std::function<std::unique_ptr<Case>()> make, const std::string& notComparable = "")
{
    Cases().push_back(CaseInfo{name, goal, tolerance, make, "", true, notComparable});
    benchmark::RegisterBenchmark(
        name.c_str(),
        [make](benchmark::State& state)
        {
            std::unique_ptr<Case> c = make();
            std::vector<uint32_t> fresh;
            if (c->mRestoreEachRun)
                fresh.assign(c->Destination(), c->Destination() + c->DestinationSize());
            double seconds[3] = {0, 0, 0};
            auto timed = [&](int side)
            {
                if (c->mRestoreEachRun)
                    std::memcpy(c->Destination(), fresh.data(), fresh.size() * 4);
                const double begin = ThreadSeconds();
                side == 0 ? c->Ours() : side == 1 ? c->Pixman() : c->Memcpy();
                benchmark::ClobberMemory();
                seconds[side] += ThreadSeconds() - begin;
            };
            // Each of ours and pixman's runs comes right after a memcpy, so that both start from the same
            // state of the caches; which of the two goes first alternates.
            bool oursFirst = true;
            for (auto _ : state)
            {
                timed(2);
                timed(oursFirst ? 0 : 1);
                timed(2);
                timed(oursFirst ? 1 : 0);
                oursFirst = !oursFirst;
            }
            const double pixels = c->mPixels * static_cast<double>(state.iterations()) * 1e-6;
            auto rate = [&](int side)
            { return seconds[side] > 0 ? pixels * (side == 2 ? 2 : 1) / seconds[side] : 0.0; };
            state.counters["ours"] = rate(0);
            state.counters["pixman"] = rate(1);
            state.counters["memcpy"] = rate(2);
            state.counters["ratio"] = rate(1) > 0 ? rate(0) / rate(1) : 0.0;
        })
        ->Unit(benchmark::kMicrosecond);
}

// ---- The check ----

struct PixelDifference
{
    size_t mOursChanged = 0;
    size_t mPixmanChanged = 0;
    size_t mBeyond = 0; // pixels whose colour differs between the sides by more than the tolerance
    int mLargest = 0;
};

// Compares the colour channels (the alpha byte is not shown on the screen and the formulas set it apart).
inline PixelDifference ComparePixels(const std::vector<uint32_t>& before, const std::vector<uint32_t>& ours,
                                     const std::vector<uint32_t>& pixman, int tolerance)
{
    PixelDifference d;
    for (size_t i = 0; i < before.size(); ++i)
    {
        d.mOursChanged += (ours[i] & 0xFFFFFF) != (before[i] & 0xFFFFFF);
        d.mPixmanChanged += (pixman[i] & 0xFFFFFF) != (before[i] & 0xFFFFFF);
        int largest = 0;
        for (int shift = 0; shift <= 16; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>((ours[i] >> shift) & 0xFF) -
                                                 static_cast<int>((pixman[i] >> shift) & 0xFF)));
        d.mLargest = std::max(d.mLargest, largest);
        d.mBeyond += largest > tolerance;
    }
    return d;
}

// Draws one run of each side on the same starting words and compares them.
inline void RunCheck(CaseInfo& info)
{
    if (!info.mNotComparable.empty())
    {
        info.mCheck = "not comparable: " + info.mNotComparable;
        return;
    }
    std::unique_ptr<Case> c = info.mMake();
    const size_t n = c->DestinationSize();
    const std::vector<uint32_t> before(c->Destination(), c->Destination() + n);
    c->Ours();
    const std::vector<uint32_t> ours(c->Destination(), c->Destination() + n);
    std::memcpy(c->Destination(), before.data(), n * 4);
    c->ToPixmanForm();
    c->Pixman();
    c->FromPixmanForm();
    const std::vector<uint32_t> pixman(c->Destination(), c->Destination() + n);
    const PixelDifference d = ComparePixels(before, ours, pixman, info.mTolerance.mChannel);
    const double drawn = static_cast<double>(std::max<size_t>(1, std::max(d.mOursChanged, d.mPixmanChanged)));
    const double beyond = static_cast<double>(d.mBeyond) / drawn;
    info.mCheckPassed = beyond <= info.mTolerance.mFraction && d.mOursChanged > 0;
    char text[256];
    std::snprintf(text, sizeof(text),
                  "%s: ours changed %zu pixels, pixman %zu; %zu differ by more than %d (largest %d)",
                  info.mCheckPassed ? "same" : "DIFFERENT", d.mOursChanged, d.mPixmanChanged, d.mBeyond,
                  info.mTolerance.mChannel, d.mLargest);
    info.mCheck = text;
}

// ---- Report ----

inline bool ColourOutput()
{
    return isatty(fileno(stdout)) != 0;
}

// Appends one summary line (cells already formatted) to the file named by GM_BENCH_SUMMARY.
inline void WriteSummaryLine(const std::vector<std::string>& cells)
{
    const char* path = std::getenv("GM_BENCH_SUMMARY");
    if (path == nullptr || *path == '\0')
        return;
    FILE* file = std::fopen(path, "a");
    if (file == nullptr)
        return;
    for (size_t i = 0; i < cells.size(); ++i)
        std::fprintf(file, "%s%s", i == 0 ? "" : "\t", cells[i].c_str());
    std::fprintf(file, "\n");
    std::fclose(file);
}

inline std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// Collects each case's counters: the median of the repetitions when there are several
// (--benchmark_repetitions), else the single run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(ColourOutput() ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred || run.counters.count("ratio") == 0)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration && mMedians.count(name) != 0)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            if (run.run_type == Run::RT_Aggregate)
                mMedians.insert(name);
            Rates& r = mRates[name];
            r.ours = run.counters.at("ours").value;
            r.pixman = run.counters.at("pixman").value;
            r.memcpy = run.counters.at("memcpy").value;
            r.ratio = run.counters.at("ratio").value;
        }
    }

    // The ratio table of this program, and its summary lines.
    void PrintRatios() const
    {
        std::printf("\n%-30s %10s %10s %10s %8s %6s  %s\n", "case (Mpix/s)", "ours", "pixman", "memcpy",
                    "ratio", "goal", "check");
        for (const CaseInfo& info : Cases())
        {
            const auto found = mRates.find(info.mName);
            if (found == mRates.end())
                continue;
            const Rates& r = found->second;
            const bool comparable = info.mNotComparable.empty();
            const bool missed = comparable && info.mGoal > 0 && r.ratio < info.mGoal;
            const std::string goal = info.mGoal > 0 ? Format("%.2f", info.mGoal) : "-";
            std::string status = missed ? "MISSES GOAL" : "";
            if (!info.mCheckPassed)
                status += status.empty() ? "PIXELS DIFFER" : ", PIXELS DIFFER";
            const std::string ratio = comparable ? Format("%.2f", r.ratio) : "-";
            std::printf("%-30s %10.1f %10.1f %10.1f %8s %6s  %s%s%s\n", info.mName.c_str(), r.ours, r.pixman,
                        r.memcpy, ratio.c_str(), goal.c_str(), info.mCheck.c_str(),
                        status.empty() ? "" : "  <- ", status.c_str());
            WriteSummaryLine({info.mName, Format("%.1f", r.ours), Format("%.1f", r.pixman),
                              Format("%.1f", r.memcpy), ratio, goal, comparable ? status : "not comparable"});
        }
    }

private:
    struct Rates
    {
        double ours = 0, pixman = 0, memcpy = 0, ratio = 0;
    };
    std::map<std::string, Rates> mRates;
    std::set<std::string> mMedians;
};

// Runs every case's check, then the registered benchmarks with the ratio report; the body of main after
// registration.
inline int RunWithRatios(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (CaseInfo& info : Cases())
        RunCheck(info);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
} // namespace gmbench
