// The floor of the frame benchmarks and their lines of the final table. The floor is a bare SDL2 program
// (sdlfloor, built beside the benchmarks) that uploads and presents an 800 x 600 picture on the same display:
// a frame of ours, drawn and presented, is compared with its frame. A frame benchmark program registers its
// cases as usual and ends with RunFrameBenchmarks, which adds the floor's benchmark (run in the same program
// run, under the same load), prints the table of its frames and writes one summary line per frame case:
// case, our milliseconds per frame, the floor's, ratio ours / floor, goal, status.
#pragma once

#include "MillisecondReporter.h"
#include "PixmanComparison.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace gmbench
{
// A program built beside this one.
inline std::string BesideSelf(const std::string& name)
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    const std::string self = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    return self.substr(0, self.find_last_of('/') + 1) + name;
}

// Runs the program with the arguments (no shell) and returns what it printed on its standard output; empty
// when it could not be started or failed.
inline std::string RunForOutput(const std::vector<std::string>& argv)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string output;
    if (spawned == 0)
    {
        char chunk[256];
        ssize_t got;
        while ((got = read(fds[0], chunk, sizeof(chunk))) > 0)
            output.append(chunk, static_cast<size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::string();
    return output;
}

// The floor's milliseconds per uploaded and presented frame over the given number of frames, on this
// program's display; -1 when it could not run.
inline double FloorMsPerFrame(int frames)
{
    const std::string output = RunForOutput({BesideSelf("sdlfloor"), "--frames", std::to_string(frames)});
    double ms = -1;
    if (std::sscanf(output.c_str(), "ms_per_frame %lf", &ms) != 1)
        return -1;
    return ms;
}

// The floor as a benchmark of this program: its time is the floor's time per frame.
inline void BM_SdlFloor(benchmark::State& state)
{
    for (auto _ : state)
    {
        const double ms = FloorMsPerFrame(300);
        if (ms < 0)
        {
            state.SkipWithError("the SDL2 floor program did not run (no display, or not built beside)");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

// A frame case of the program: its benchmark (whose time is one frame, drawn and presented), its name in
// the table, and the largest ratio to the floor it may reach (0: no goal).
struct FrameRow
{
    std::string mBenchmark;
    std::string mCase;
    double mGoal = 0;
};

inline std::string MsCell(double ms)
{
    return ms < 0 ? std::string("-") : Format("%.2f ms", ms);
}

// Runs the program's benchmarks and the floor, then prints and writes the lines of the frame cases; more,
// when given, adds the program's other lines first.
inline int RunFrameBenchmarks(int argc, char** argv, const std::vector<FrameRow>& rows,
                              const std::function<void(const MillisecondReporter&)>& more = nullptr)
{
    benchmark::RegisterBenchmark("BM_SdlFloor", BM_SdlFloor)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    MillisecondReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (more)
        more(reporter);
    const double floor = reporter.Ms("BM_SdlFloor");
    std::printf("\n%-44s %12s %12s %7s %8s\n", "frame (drawn and presented)", "ours", "SDL2 floor", "ratio",
                "goal");
    for (const FrameRow& row : rows)
    {
        const double ours = reporter.Ms(row.mBenchmark);
        if (ours < 0)
            continue;
        const double ratio = floor > 0 ? ours / floor : -1;
        const bool missed = row.mGoal > 0 && (ratio < 0 || ratio > row.mGoal);
        const std::string goal = row.mGoal > 0 ? Format("<= %.2f", row.mGoal) : "-";
        const std::string ratioCell = ratio < 0 ? std::string("-") : Format("%.2f", ratio);
        std::printf("%-44s %12s %12s %7s %8s%s\n", row.mCase.c_str(), MsCell(ours).c_str(),
                    MsCell(floor).c_str(), ratioCell.c_str(), goal.c_str(), missed ? "  <- MISSES GOAL" : "");
        WriteSummaryLine({row.mCase, MsCell(ours), "floor " + MsCell(floor), "-", ratioCell, goal,
                          missed ? "MISSES GOAL" : ""});
    }
    benchmark::Shutdown();
    return 0;
}
} // namespace gmbench
