// Frames per second of the comparison scene (800x600 background, 30 translucent sprites, additive quads,
// polygons, lines) drawn through Graphics and presented, through the 3D path and through the software path,
// with the swap not waiting for the display's refresh.
#include "BenchWindow.h"
#include "HeadlessApp.h"
#include "SceneSupport.h"

#include <benchmark/benchmark.h>

namespace
{
void SceneFrames(benchmark::State& state, bool is3D)
{
    gmtest::HeadlessApp app;
    gmbench::BenchWindow window(state, app, is3D);
    Vexa::DDInterface* display = window.Display();
    if (display == nullptr)
        return;
    gmtest::SceneImages images(&app);
    gmbench::TimeFrames(state, display, true,
                        [&] { gmtest::DrawScene(display->GetScreenImage(), images, is3D); });
    gmbench::CountFramesPerSecond(state);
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
