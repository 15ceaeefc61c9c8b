// Frames per second of the comparison scene (800x600 background, 30 translucent sprites, additive quads,
// polygons, lines) drawn through Graphics and presented, through the 3D path and through the software path,
// with the swap not waiting for the display's refresh.
#include "display/D3DInterface.h"
#include "display/DDInterface.h"
#include "DisplayTestSupport.h"
#include "HeadlessApp.h"
#include "PlatformGL.h"
#include "SceneSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
void SceneFrames(benchmark::State& state, bool is3D)
{
    setenv("GRAVEMONT_HEADLESS", "1", 0);
    gmtest::HeadlessApp app;
    app.mWidth = 800;
    app.mHeight = 600;
    WindowRef window = gmtest::MakeGameWindow(800, 600);
    if (window == nullptr)
    {
        state.SkipWithError("no display to make a window on (run under xvfb-run)");
        return;
    }
    Vexa::DDInterface* display = app.mDDInterface;
    display->mIs3D = is3D;
    if (display->Init(window, true) != Vexa::DDInterface::RESULT_OK || display->mIs3D != is3D)
    {
        state.SkipWithError("the display did not start in the asked mode");
        gmtest::DestroyGameWindow(window);
        return;
    }
    // Uncapped: no wait for a refresh on either context.
    if (is3D)
        Platform::SetCurrentGLContext(display->mD3DInterface->mDevice->mAGLContext);
    Platform::SetGLSwapInterval(0);
    Platform::SetCurrentGLContext(g_DDraw->mContext);
    Platform::SetGLSwapInterval(0);

    gmtest::SceneImages images(&app);
    for (auto _ : state)
    {
        gmtest::DrawScene(display->GetScreenImage(), images, is3D);
        if (!display->Redraw(nullptr))
        {
            state.SkipWithError("a frame could not be presented");
            break;
        }
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    display->Cleanup();
    gmtest::DestroyGameWindow(window);
}

void BM_Scene3D(benchmark::State& state)
{
    SceneFrames(state, true);
}

void BM_SceneSoftware(benchmark::State& state)
{
    SceneFrames(state, false);
}
} // namespace

BENCHMARK(BM_Scene3D)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
