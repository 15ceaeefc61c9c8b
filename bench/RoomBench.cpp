// The room scene: one tick of a room with 60 items and two particle layers of 500 particles each, and the
// heaviest room frames (the flashlight, and the last-item celebration with the game's two fountains; both
// draw the scene twice) drawn and presented through both paths, in a real window (run under a display, e.g.
// xvfb-run), beside the bare SDL2 program's frame (the floor); the software path's drawing alone beside one
// memcpy of the 800 x 600 screen, with its goal: at most 2 ms to draw. GM_BENCH_ROOM names a room file to
// measure instead (a path of the demo data folder, e.g. "data/rooms/house_kitchen_15.xml", of the levels
// from 10 on, whose rooms are the fullest).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../tools/PsiWriter.h"
#include "../tools/FixedRoomListener.h"
#include "BenchWindow.h"
#include "FloorFrame.h"
#include "HeadlessApp.h"
#include "ImageLib.h"
#include "MillisecondReporter.h"
#include "PixmanComparison.h"
#include "TestEnvironment.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "model/CurrentGameState.h"
#include "model/RoomListener.h"
#include "resids/Res.h"
#include "resources/ResourceManager.h"
#include "sound/DSoundManager.h"
#include "room/RoomViewer.h"
#include "widgets/WidgetManager.h"

namespace
{
constexpr int kW = 800;
constexpr int kH = 600;
constexpr double kGoalMs = 2.0;

class Model : public gmtools::FixedGameModel
{
public:
    Model() : FixedGameModel(60, 4, "19:42") {}
};

std::string WritePicture(const std::string& path, int width, int height, uint32_t (*pixel)(int, int))
{
    ImageLib::Image picture;
    picture.mWidth = width;
    picture.mHeight = height;
    picture.mBits = new uint32_t[static_cast<size_t>(width) * height];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.mBits[static_cast<size_t>(y) * width + x] = pixel(x, y);
    ImageLib::WritePNGImage(path, &picture);
    return path;
}

// A room file in a folder of its own: an 800 x 600 picture, 60 items of 48 x 48 with soft edges, one
// effect of 500 particles in each layer; returns the folder (room.xml and effect.psi in it).
std::string WriteRoomFiles()
{
    const std::string folder = gmtest::MakeTempDir("roombench");
    const std::string background = WritePicture(folder + "/bg.png", kW, kH,
                                                [](int x, int y)
                                                {
                                                    return 0xFF000000u |
                                                           static_cast<uint32_t>(x * 255 / kW) << 16 |
                                                           static_cast<uint32_t>(y * 255 / kH) << 8 | 0x60u;
                                                });
    const std::string item = WritePicture(folder + "/item.png", 48, 48,
                                          [](int x, int y)
                                          {
                                              const int dx = x - 24, dy = y - 24;
                                              const int d2 = dx * dx + dy * dy;
                                              const uint32_t alpha = d2 < 400 ? 255u : d2 < 576 ? 128u : 0u;
                                              return alpha << 24 | 0x00C08040u;
                                          });
    Kelv::kelvParticleSystemInfo info;
    info.mEmissionRate = 1000;
    info.mSystemLifetime = -1;
    info.mParticleLifeMin = 2;
    info.mParticleLifeMax = 3;
    info.mSpread = 6.28f;
    info.mSpeedMin = 1;
    info.mSpeedMax = 3;
    info.mSizeStart = 1;
    info.mSizeEnd = 0.5f;
    info.mColorStart = Kelv::kelvColor(1, 1, 1, 1);
    info.mColorEnd = Kelv::kelvColor(1, 0.5f, 0.2f, 0);
    psifile::PsiWriter effect(info);
    const std::string dot = WritePicture(folder + "/dot.png", 16, 16,
                                         [](int x, int y)
                                         {
                                             const int dx = x - 8, dy = y - 8;
                                             return (dx * dx + dy * dy < 64 ? 0xC0u : 0u) << 24 | 0x00FFE0A0u;
                                         });
    effect.Position(300, 300).Additive(1).Texture(dot);
    gmtest::WriteFile(folder + "/effect.psi", effect.Bytes());

    std::string xml =
        "<Room background_path=\"" + background + "\" items_needed=\"60\" flashlight_mode=\"true\">\n";
    for (int i = 0; i < 60; ++i)
        xml += "<Item name=\"item " + std::to_string(i) + "\" path=\"" + item + "\" position=\"" +
               std::to_string(40 + (i % 10) * 60) + "," + std::to_string(50 + (i / 10) * 90) +
               "\" rotation=\"" + std::to_string(i % 3 == 0 ? 0.4 : 0.0) + "\"/>\n";
    xml += "<Particle path=\"" + folder + "/effect.psi\" layer=\"1\"/>\n";
    xml += "<Particle path=\"" + folder + "/effect.psi\" layer=\"2\"/>\n</Room>\n";
    gmtest::WriteFile(folder + "/room.xml", xml);
    return folder;
}

// The game's resources and texts from the demo data folder beside the benchmark (image fonts, the sidebar,
// the flashlight picture, the eyes), loaded as the game loads them.
bool LoadDemoResources(Vexa::VexaAppBase* app)
{
    setenv("GRAVEMONT_DATA", GM_BINARY_DIR "/Resources", 1);
    if (app->mSoundManager == nullptr)
        app->mSoundManager = new Vexa::DSoundManager(nullptr, false);
    app->LoadProperties("properties/default.xml", false, false);
    Vexa::ResourceManager* resources = app->mResourceManager;
    return resources->ParseResourcesFile("properties\\resources.xml") && resources->LoadResources("Init") &&
           resources->LoadResources("Game") && Vexa::ExtractInitResources(resources) &&
           Vexa::ExtractGameResources(resources);
}

// The room loaded, with its particle layers in full flow.
struct BenchRoom
{
    explicit BenchRoom(Vexa::VexaAppBase* app)
        : folder(WriteRoomFiles()), loaded(LoadDemoResources(app)), room(&model)
    {
        const char* chosen = std::getenv("GM_BENCH_ROOM");
        room.ParseXML(chosen != nullptr && *chosen != '\0' ? std::string(chosen) : folder + "/room.xml");
        room.Resize(0, 0, kW, kH);
    }

    std::string folder;
    bool loaded;
    Model model;
    GameScreens::RoomViewer room;
};

void BM_RoomTick(benchmark::State& state)
{
    gmtest::UseTemporaryHome();
    gmtest::HeadlessApp app;
    app.mWidth = kW;
    app.mHeight = kH;
    BenchRoom bench(&app);
    if (!bench.loaded)
    {
        state.SkipWithError("the demo data folder did not load");
        return;
    }
    for (auto _ : state)
        bench.room.Update();
    double particles = 0;
    for (const auto* layer : {&bench.room.mParticleLayer1, &bench.room.mParticleLayer2})
        for (const auto* system : *layer)
            particles += system->GetParticlesAlive();
    state.counters["particles"] = particles;
}

// The display in the asked mode on a window, and the room; skips the benchmark without one.
struct RoomDisplay
{
    RoomDisplay(benchmark::State& state, bool is3D) : window(state, app, is3D), display(window.Display())
    {
        if (display != nullptr)
            bench = std::make_unique<BenchRoom>(&app);
    }

    gmtest::HeadlessApp app;
    gmbench::BenchWindow window;
    Vexa::DDInterface* display;
    std::unique_ptr<BenchRoom> bench;
};

enum class Scene
{
    Flashlight, // the scene, the darkness, the scene again inside the light
    Celebration // the scene, the darkening, the scene again inside the spot, the fountains
};

void Frames(benchmark::State& state, bool is3D, bool present, Scene scene)
{
    gmtest::UseTemporaryHome();
    RoomDisplay frame(state, is3D);
    if (frame.display == nullptr)
        return;
    if (!frame.bench->loaded)
    {
        state.SkipWithError("the demo data folder did not load");
        return;
    }
    GameScreens::RoomViewer& room = frame.bench->room;
    frame.app.mWidgetManager->mLastMouseX = 300;
    frame.app.mWidgetManager->mLastMouseY = 260;
    if (scene == Scene::Celebration)
    {
        room.mFlashlightMode = false;
        room.mLastItemMode = true;
        room.mLastItemDarkness = 225;
        room.mSelectedItem = room.mItems[room.mHiddenItems.front()];
        // The game's two fountains in full flow.
        for (const char* path :
             {"data/particles/last_item_fountain_left.psi", "data/particles/last_item_fountain_right.psi"})
            if (Kelv::kelvParticleSystem* fountain = room.mParticleManager->SpawnPS(path, nullptr))
                fountain->Fire();
        for (int i = 0; i < 300; ++i)
            room.mParticleManager->Update(0.01f);
    }
    gmbench::TimeFrames(state, frame.display, present,
                        [&]
                        {
                            Vexa::Graphics g(frame.display->GetScreenImage());
                            room.Draw(&g);
                            if (is3D)
                                room.DrawOverlay(&g);
                        });
    room.mSelectedItem = nullptr;
}

void BM_RoomFlashlightSoftwareDraw(benchmark::State& state)
{
    Frames(state, false, false, Scene::Flashlight);
}

void BM_RoomCelebrationSoftwareDraw(benchmark::State& state)
{
    Frames(state, false, false, Scene::Celebration);
}

void BM_RoomFlashlightSoftwarePresented(benchmark::State& state)
{
    Frames(state, false, true, Scene::Flashlight);
}

void BM_RoomCelebrationSoftwarePresented(benchmark::State& state)
{
    Frames(state, false, true, Scene::Celebration);
}

void BM_RoomFlashlight3DPresented(benchmark::State& state)
{
    Frames(state, true, true, Scene::Flashlight);
}

void BM_RoomCelebration3DPresented(benchmark::State& state)
{
    Frames(state, true, true, Scene::Celebration);
}

void BM_RoomMemcpy(benchmark::State& state)
{
    gmbench::CopyFrameWords(state);
}

// The tick and the drawing goal of the software frames (their drawing alone, without the present).
void RoomLines(const gmbench::MillisecondReporter& reporter)
{
    const double copy = reporter.Ms("BM_RoomMemcpy");
    const std::string goal = gmbench::Format("<= %.2f ms", kGoalMs);
    std::printf("\n%-44s %12s %12s  %s\n", "room (ms per run)", "ours", "memcpy", "goal");
    const double tick = reporter.Ms("BM_RoomTick");
    std::printf("%-44s %12s %12s\n", "tick, 60 items, 1000 particles", gmbench::MsCell(tick).c_str(),
                gmbench::MsCell(copy).c_str());
    gmbench::WriteSummaryLine({"Room tick (60 items, 1000 particles)", gmbench::Format("%.3f ms", tick), "-",
                               gmbench::MsCell(copy), "-", "-", ""});
    for (const auto& [label, name] :
         {std::pair<const char*, const char*>{"flashlight", "BM_RoomFlashlightSoftwareDraw"},
          {"celebration", "BM_RoomCelebrationSoftwareDraw"}})
    {
        const double draw = reporter.Ms(name);
        const bool missed = draw < 0 || draw > kGoalMs;
        std::printf("%-44s %12s %12s  %s\n", (std::string(label) + " frame, software drawing alone").c_str(),
                    gmbench::MsCell(draw).c_str(), gmbench::MsCell(copy).c_str(), goal.c_str());
        gmbench::WriteSummaryLine({std::string("Room ") + label + " drawing only (software)",
                                   gmbench::MsCell(draw), "-", gmbench::MsCell(copy), "-", goal,
                                   missed ? "MISSES GOAL" : ""});
    }
}
} // namespace

BENCHMARK(BM_RoomTick)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RoomFlashlightSoftwareDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomCelebrationSoftwareDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomFlashlightSoftwarePresented)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomCelebrationSoftwarePresented)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomFlashlight3DPresented)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomCelebration3DPresented)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return gmbench::RunFrameBenchmarks(
        argc, argv,
        {{"BM_RoomFlashlightSoftwarePresented", "Room flashlight frame (software path)"},
         {"BM_RoomCelebrationSoftwarePresented", "Room celebration frame (software path)"},
         {"BM_RoomFlashlight3DPresented", "Room flashlight frame (3D path)"},
         {"BM_RoomCelebration3DPresented", "Room celebration frame (3D path)"}},
        RoomLines);
}
