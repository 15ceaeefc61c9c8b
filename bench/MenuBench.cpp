// Frames of the main menu (its particle effect and lightning) and of the credits (burning letters over
// lightning) on the demo data, in a real window through the 3D path and the software path, each beside a
// plain frame of one full-screen picture on the same path; and the latency from the Top Players button to
// the table's first presented frame (the screen built over the menu, drawn and presented). Run under a
// display (e.g. xvfb-run).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "BenchWindow.h"
#include "FloorFrame.h"
#include "ShellTestSupport.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "resids/Res.h"
#include "resources/ResourceManager.h"
#include "screens/CreditScreen.h"
#include "screens/HighScoresScreen.h"
#include "screens/MainMenu.h"
#include "sound/DSoundManager.h"
#include "widgets/WidgetManager.h"

namespace
{
// The game application in a window on the asked path, with the demo data's groups loaded and bound.
struct MenuDisplay
{
    MenuDisplay(benchmark::State& state, bool is3D) : mWindow(state, mApp, is3D)
    {
        setenv("GRAVEMONT_DATA", GM_BINARY_DIR "/Resources", 1);
        Vexa::DDInterface* display = mWindow.Display();
        if (display == nullptr)
            return;
        mApp.mWidgetManager->mImage = display->GetScreenImage();
        mApp.mSoundManager = new Vexa::DSoundManager(nullptr, false);
        mApp.LoadProperties();
        Vexa::ResourceManager* resources = mApp.mResourceManager;
        if (!resources->ParseResourcesFile("properties\\resources.xml"))
        {
            state.SkipWithError("no demo data beside the benchmark");
            return;
        }
        for (const char* group : {"Init", "Game", "MainMenu", "User_TopPlayers"})
            resources->LoadResources(group);
        mReady = Vexa::ExtractInitResources(resources) && Vexa::ExtractGameResources(resources) &&
                 Vexa::ExtractMainMenuResources(resources) &&
                 Vexa::ExtractUser_TopPlayersResources(resources);
        if (!mReady)
            state.SkipWithError("the demo data's groups did not load");
    }

    ~MenuDisplay()
    {
        mApp.mWidgetManager->RemoveAllWidgets(false, false);
        mApp.ProcessSafeDeleteList();
        mApp.mWidgetManager->mImage = nullptr;
    }

    // One update and the whole screen drawn.
    void Update()
    {
        mApp.Tick();
        mApp.mWidgetManager->MarkAllDirty();
        mApp.mWidgetManager->DrawScreen();
    }

    // One update, the whole screen drawn and presented.
    bool Frame()
    {
        Update();
        return gmbench::PresentFrame(mApp.mDDInterface);
    }

    gmtest::ShellTestApp mApp;
    gmbench::BenchWindow mWindow;
    bool mReady = false;
};

// The reference frame: the menu's background picture alone, drawn and presented.
class PlainScreen : public Vexa::Widget
{
public:
    explicit PlainScreen(std::nullptr_t) {}
    void Draw(Vexa::Graphics* g) override { g->DrawImage(Vexa::IMAGE_MENU_BACKGROUND, 0, 0); }
};

template <typename Screen> void Frames(benchmark::State& state, bool is3D)
{
    MenuDisplay display(state, is3D);
    if (!display.mReady)
        return;
    Screen screen(nullptr);
    display.mApp.mWidgetManager->AddWidget(&screen);
    screen.Resize(0, 0, 800, 600);
    gmbench::TimeFrames(state, display.mApp.mDDInterface, true, [&] { display.Update(); });
    display.mApp.mWidgetManager->RemoveWidget(&screen);
    display.mApp.mSafeDeleteList.clear();
    gmbench::CountFramesPerSecond(state);
}

void BM_PlainFrame3D(benchmark::State& state)
{
    Frames<PlainScreen>(state, true);
}
void BM_PlainFrameSoftware(benchmark::State& state)
{
    Frames<PlainScreen>(state, false);
}
void BM_MenuFrame3D(benchmark::State& state)
{
    Frames<GameScreens::MainMenu>(state, true);
}
void BM_MenuFrameSoftware(benchmark::State& state)
{
    Frames<GameScreens::MainMenu>(state, false);
}
void BM_CreditsFrame3D(benchmark::State& state)
{
    Frames<GameScreens::CreditScreen>(state, true);
}
void BM_CreditsFrameSoftware(benchmark::State& state)
{
    Frames<GameScreens::CreditScreen>(state, false);
}

// From the Top Players button over the shown menu to the table's first presented frame: the game model
// answers the button by adding a new table screen over the menu (its file read, its particles pre-run).
void TopPlayers(benchmark::State& state, bool is3D)
{
    MenuDisplay display(state, is3D);
    if (!display.mReady)
        return;
    GameScreens::MainMenu menu(nullptr);
    Vexa::WidgetManager* manager = display.mApp.mWidgetManager;
    manager->AddWidget(&menu);
    display.Frame();
    for (auto _ : state)
    {
        manager->AddWidget(new GameScreens::HighScoresScreen(nullptr));
        display.Frame();
        state.PauseTiming();
        manager->RemoveWidget(manager->mWidgets.back());
        display.mApp.ProcessSafeDeleteList();
        state.ResumeTiming();
    }
    manager->RemoveWidget(&menu);
}

void BM_TopPlayersLatency3D(benchmark::State& state)
{
    TopPlayers(state, true);
}
void BM_TopPlayersLatencySoftware(benchmark::State& state)
{
    TopPlayers(state, false);
}
} // namespace

BENCHMARK(BM_PlainFrame3D)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MenuFrame3D)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreditsFrame3D)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MenuFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreditsFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TopPlayersLatency3D)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_TopPlayersLatencySoftware)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

int main(int argc, char** argv)
{
    return gmbench::RunFrameBenchmarks(
        argc, argv,
        {{"BM_PlainFrame3D", "Menus: background only (3D path)"},
         {"BM_PlainFrameSoftware", "Menus: background only (software path)"},
         {"BM_MenuFrame3D", "Main menu frame (3D path)", 2.0},
         {"BM_MenuFrameSoftware", "Main menu frame (software path)", 2.0},
         {"BM_CreditsFrame3D", "Credits frame (3D path)", 2.0},
         {"BM_CreditsFrameSoftware", "Credits frame (software path)", 2.0},
         {"BM_TopPlayersLatency3D", "Top players: button to frame (3D path)"},
         {"BM_TopPlayersLatencySoftware", "Top players: button to frame (software path)"}});
}
