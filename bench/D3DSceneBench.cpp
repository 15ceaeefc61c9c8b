// Frames per second of the comparison scene (800x600 background, 30 translucent sprites, additive quads,
// polygons, lines) drawn through Graphics and presented, through the 3D path and through the software path,
// with the swap not waiting for the display's refresh; beside the frame of the bare SDL2 program (the floor).
#include "BenchWindow.h"
#include "FloorFrame.h"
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

int main(int argc, char** argv)
{
    return gmbench::RunFrameBenchmarks(
        argc, argv,
        {{"BM_Scene3D", "3D scene frame (3D path)"}, {"BM_SceneSoftware", "3D scene frame (software path)"}});
}
