// The game shell's costs: the start of the game on the demo data up to the board's first frame (less the
// logos, which run on the update clock for a fixed 8.8 s) beside reading every file of the data folder;
// the fade transition's snapshot beside a plain copy of the same frame's bytes; a frame of a fade drawn and
// presented beside the bare SDL2 program's frame (the floor); and the resident memory a
// run of fade transitions leaves behind (it must stay flat: each snapshot goes with its transition). In a
// real window on the 3D path (run under a display, e.g. xvfb-run).
#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "BenchWindow.h"
#include "DisplayTestSupport.h"
#include "FloorFrame.h"
#include "core/Common.h"
#include "ShellTestSupport.h"
#include "TestEnvironment.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "MacFile.h"
#include "graphics/Graphics.h"
#include "screens/Board.h"
#include "screens/DevPubTransition.h"
#include "screens/FadeTransition.h"
#include "shell/GameApp.h"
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

// One start: Init (window, display, properties, manifest, the "Init" group, the title screen), the
// loading thread with the game's groups and the music list, then the logos taken off and their ends told
// at once, and the main loop until the board's first frame has been drawn.
void BM_StartToBoard(benchmark::State& state)
{
    setenv("GRAVEMONT_HEADLESS", "1", 0);
    // Settings and per-user files in a home folder of the benchmark's own, with a player chosen before: the
    // main menu then comes without the name prompt, a modal dialog that would wait for a person.
    gmtest::UseTemporaryHome();
    for (auto _ : state)
    {
        Vexa::gNumDevCredits = 2;
        const auto start = std::chrono::steady_clock::now();
        auto* app = new Vexa::GameApp();
        app->mIsWindowed = true;
        app->Init();
        const std::string users = Vexa::GetAppDataFolder() + "users/";
        std::filesystem::create_directories(users);
        std::ofstream(users + "Bench.xml")
            << "<Profile>\n\t<User current_level=\"0\" name=\"Bench\" hints_on=\"TRUE\" time=\"0\"/>\n"
               "\t<Hints/>\n</Profile>\n";
        app->RegistryWriteString("LastUser", "Bench");
        app->StartLoadingThread();
        while (!app->mLoaded && !app->mShutdown)
            app->UpdateAppStep(nullptr);
        if (app->mBoard == nullptr)
        {
            state.SkipWithError("loading failed: is the demo data beside the benchmark?");
            delete app;
            return;
        }
        for (int logo = 0; logo < 2; ++logo)
        {
            for (Vexa::Widget* widget : app->mWidgetManager->mWidgets)
                if (auto* transition = dynamic_cast<Transitions::DevPubTransition*>(widget))
                {
                    app->mWidgetManager->RemoveWidget(transition);
                    app->SafeDeleteWidget(transition);
                    break;
                }
            app->OnTransitionChangeScreen();
        }
        const int draws = app->mDrawCount;
        while (app->mDrawCount == draws && !app->mShutdown)
            app->UpdateAppStep(nullptr);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        delete app;
    }
}

// The floor under any start: every byte of the data folder read into memory.
void BM_ReadDataFolder(benchmark::State& state)
{
    const std::string folder = GetDataFolder();
    for (auto _ : state)
    {
        size_t bytes = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            bytes += data.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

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

// One frame of a fade transition over the screen: an update, the whole screen drawn and presented; a fade
// that has ended is followed by the next.
void BM_FadeFrame(benchmark::State& state)
{
    WindowedShell shell;
    if (!shell.mReady)
    {
        state.SkipWithError("no display to make a window on (run under xvfb-run)");
        return;
    }
    Vexa::WidgetManager* manager = shell.mApp.mWidgetManager;
    for (auto _ : state)
    {
        if (manager->mWidgets.empty())
            manager->AddWidget(new Transitions::FadeTransition());
        shell.mApp.Tick();
        manager->MarkAllDirty();
        manager->DrawScreen();
        if (!gmbench::PresentFrame(shell.mApp.mDDInterface))
        {
            state.SkipWithError("a frame could not be presented");
            break;
        }
    }
    manager->RemoveAllWidgets(true, false);
    shell.mApp.ProcessSafeDeleteList();
}

// The start to the board, the snapshot against a frame copy and the memory left by fades.
void ShellLines(const gmbench::MillisecondReporter& reporter)
{
    const double start = reporter.Ms("BM_StartToBoard"), data = reporter.Ms("BM_ReadDataFolder"),
                 snapshot = reporter.Ms("BM_FadeSnapshot"), copy = reporter.Ms("BM_FrameMemcpy");
    gmbench::WriteSummaryLine({"Shell start to board (logos skipped)", gmbench::MsCell(start), "-",
                               "data read " + gmbench::MsCell(data), "-", "-", ""});
    gmbench::WriteSummaryLine(
        {"Shell fade snapshot", gmbench::MsCell(snapshot), "-", gmbench::Format("%.3f ms", copy),
         snapshot > 0 && copy > 0 ? gmbench::Format("%.2f", snapshot / copy) : "-", "-", ""});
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

BENCHMARK(BM_StartToBoard)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ReadDataFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FadeSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FadeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FadeLifeMemory)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return gmbench::RunFrameBenchmarks(argc, argv, {{"BM_FadeFrame", "Shell fade frame (3D path)", 2.0}},
                                       ShellLines);
}
