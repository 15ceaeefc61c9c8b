// The game shell's costs: the fade transition's snapshot beside a plain copy of the same frame's bytes,
// and the resident memory a run of fade transitions leaves behind (it must stay flat: each snapshot goes
// with its transition). In a real window on the 3D path (run under a display, e.g. xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DisplayTestSupport.h"
#include "ShellTestSupport.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "screens/FadeTransition.h"
#include "widgets/WidgetManager.h"

namespace
{
// Resident set size of this process in kilobytes.
long ResidentKilobytes()
{
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return resident * 4;
}

// The game application with its display in a window, a frame drawn and presented.
struct WindowedShell
{
    WindowedShell()
    {
        setenv("GRAVEMONT_HEADLESS", "1", 0);
        mWindow = gmtest::MakeGameWindow(800, 600);
        if (mWindow == nullptr)
            return;
        mApp.mDDInterface->mIs3D = true;
        mReady = mApp.mDDInterface->Init(mWindow, true) == Vexa::DDInterface::RESULT_OK;
        if (!mReady)
            return;
        mApp.mWidgetManager->mImage = mApp.mDDInterface->GetScreenImage();
        Vexa::Graphics g(mApp.mDDInterface->GetScreenImage());
        g.SetColor(Vexa::Color(200, 120, 40));
        g.FillRect(0, 0, 800, 600);
        mReady = mApp.mDDInterface->Redraw(nullptr);
    }
    ~WindowedShell()
    {
        mApp.mWidgetManager->mImage = nullptr;
        if (mWindow != nullptr)
        {
            mApp.mDDInterface->Cleanup();
            gmtest::DestroyGameWindow(mWindow);
        }
    }

    gmtest::ShellTestApp mApp;
    WindowRef mWindow = nullptr;
    bool mReady = false;
};

void BM_FadeSnapshot(benchmark::State& state)
{
    WindowedShell shell;
    if (!shell.mReady)
    {
        state.SkipWithError("no display to make a window on (run under xvfb-run)");
        return;
    }
    for (auto _ : state)
    {
        Transitions::FadeTransition fade;
        benchmark::DoNotOptimize(fade.mSnapshot);
    }
}

// The bandwidth line: copying the bytes of one 800 x 600 frame.
void BM_FrameMemcpy(benchmark::State& state)
{
    std::vector<uint32_t> from(800 * 600, 0xFF336699u);
    std::vector<uint32_t> to(800 * 600);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
    }
}

// Each iteration is one fade's whole life: made, added, run and drawn until it removes itself, deleted.
// The counter gives the resident memory gained over 200 of them.
void BM_FadeLifeMemory(benchmark::State& state)
{
    WindowedShell shell;
    if (!shell.mReady)
    {
        state.SkipWithError("no display to make a window on (run under xvfb-run)");
        return;
    }
    auto runOne = [&shell]()
    {
        shell.mApp.mWidgetManager->AddWidget(new Transitions::FadeTransition());
        while (!shell.mApp.mWidgetManager->mWidgets.empty())
        {
            shell.mApp.Tick();
            shell.mApp.mWidgetManager->MarkAllDirty();
            shell.mApp.mWidgetManager->DrawScreen();
        }
    };
    // Warm up the caches of the display and the allocator before measuring.
    for (int i = 0; i < 5; ++i)
        runOne();
    const long before = ResidentKilobytes();
    for (auto _ : state)
        runOne();
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentKilobytes() - before);
}
} // namespace

BENCHMARK(BM_FadeSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FadeLifeMemory)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
