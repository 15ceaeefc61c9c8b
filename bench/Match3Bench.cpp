// The match-3 game's costs: one update of a tile board while every tile falls (4 x 4, the 6 x 5 of the
// tuning files and the largest 20 x 20), and frames per second of a match-3 screen (background, board,
// pieces, meter, plates) drawn and presented through the 3D path and the software path. The frame cases
// need a display (scripts/bench.sh runs this program under xvfb-run when there is none).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchWindow.h"
#include "FloorFrame.h"
#include "HeadlessApp.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "match3/gametile.h"
#include "match3/gametileslot.h"
#include "match3/rectgameboard.h"
#include "match3/tileanim.h"
#include "minigames/match3game.h"
#include "resids/Res.h"

namespace
{
// A board whose tiles all start a million pixels above their slots: they fall for over a thousand
// updates.
std::unique_ptr<GameMechanics::CRectGameBoard> FallingBoard(int columns, int rows)
{
    auto board = std::make_unique<GameMechanics::CRectGameBoard>(nullptr, 16, 12, 584, 528);
    board->CreateBoard(columns, rows, 4);
    for (GameMechanics::CGameTile* tile : board->mTiles)
    {
        Vexa::TPoint<int> far(tile->GetSlot()->GetCenterPoint().mX, -1000000);
        tile->SetPosition(far);
        tile->SetSlot(tile->GetSlot());
    }
    return board;
}

void BM_BoardUpdateAllFalling(benchmark::State& state)
{
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    std::unique_ptr<GameMechanics::CRectGameBoard> board = FallingBoard(columns, rows);
    int updates = 0;
    for (auto _ : state)
    {
        if (++updates == 1000)
        {
            state.PauseTiming();
            board = FallingBoard(columns, rows);
            updates = 0;
            state.ResumeTiming();
        }
        board->Update();
    }
    state.counters["tiles"] = columns * rows;
    state.counters["tile updates/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * columns * rows, benchmark::Counter::kIsRate);
}

// An opaque picture of one colour on the application's display.
Vexa::DDImage* Picture(Vexa::VexaAppBase* app, int width, int height, uint32_t colour)
{
    Vexa::DDImage* image = new Vexa::DDImage(app->mDDInterface);
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < width * height; i++)
        bits[i] = colour;
    image->CommitBits();
    return image;
}

void Match3Frames(benchmark::State& state, bool is3D)
{
    gmtest::HeadlessApp app;
    app.SetString("IDS_EXIT", L"Exit");
    gmbench::BenchWindow window(state, app, is3D);
    Vexa::DDInterface* display = window.Display();
    if (display == nullptr)
        return;

    std::unique_ptr<Vexa::DDImage> pieces[4] = {
        std::unique_ptr<Vexa::DDImage>(Picture(&app, 128, 128, 0xFFC03030)),
        std::unique_ptr<Vexa::DDImage>(Picture(&app, 128, 128, 0xFF30C030)),
        std::unique_ptr<Vexa::DDImage>(Picture(&app, 128, 128, 0xFF3030C0)),
        std::unique_ptr<Vexa::DDImage>(Picture(&app, 128, 128, 0xFFC0C030))};
    std::unique_ptr<Vexa::DDImage> slot(Picture(&app, 64, 64, 0xFF404040));
    std::unique_ptr<Vexa::DDImage> plate(Picture(&app, 150, 40, 0xFF806040));
    Vexa::IMAGE_JOKER = pieces[0].get();
    Vexa::IMAGE_KING = pieces[1].get();
    Vexa::IMAGE_QUEEN = pieces[2].get();
    Vexa::IMAGE_JACK = pieces[3].get();
    Vexa::IMAGE_RECT_TILE_SLOT_BG = slot.get();
    Vexa::IMAGE_BUTTON_NORMAL = plate.get();
    {
        MiniGames::Match3Game game(nullptr, 0);
        bgImageMatch3 = Picture(&app, 800, 600, 0xFF203040);
        game.mMeterImage = Picture(&app, 24, 400, 0xFFE0A000);
        game.mMeter = 600;
        game.mGameState = 1;
        delete game.mBoard;
        game.mBoard = new GameMechanics::CRectGameBoard(&game, 16, 12, 584, 528);
        game.mBoard->CreateBoard(6, 5, 4);
        for (int n = 0; n < 400; n++)
            game.mBoard->Update();

        gmbench::TimeFrames(state, display, true,
                            [&]
                            {
                                Vexa::Graphics g(display->GetScreenImage());
                                game.Draw(&g);
                            });
        gmbench::CountFramesPerSecond(state);
    }
    // The game's piece pictures (loaded from the data folder by its constructor) outlive the game and are
    // only replaced by the next game: they live on this run's display, so they go with it.
    for (Vexa::Image** tile : {&TileImages::gTileImage1, &TileImages::gTileImage2, &TileImages::gTileImage3,
                               &TileImages::gTileImage4})
    {
        delete *tile;
        *tile = nullptr;
    }
    Vexa::IMAGE_JOKER = Vexa::IMAGE_KING = Vexa::IMAGE_QUEEN = Vexa::IMAGE_JACK = nullptr;
    Vexa::IMAGE_RECT_TILE_SLOT_BG = Vexa::IMAGE_BUTTON_NORMAL = nullptr;
    for (auto& piece : pieces)
        piece.reset();
    slot.reset();
    plate.reset();
}

void BM_Match3Frame3D(benchmark::State& state)
{
    Match3Frames(state, true);
}

void BM_Match3FrameSoftware(benchmark::State& state)
{
    Match3Frames(state, false);
}
} // namespace

BENCHMARK(BM_BoardUpdateAllFalling)->Args({4, 4})->Args({6, 5})->Args({20, 20});
BENCHMARK(BM_Match3Frame3D)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Match3FrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return gmbench::RunFrameBenchmarks(argc, argv,
                                       {{"BM_Match3Frame3D", "Match-3 frame (3D path)", 2.0},
                                        {"BM_Match3FrameSoftware", "Match-3 frame (software path)", 2.0}});
}
