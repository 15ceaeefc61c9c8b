// minigameshot: draws one mini-game of a data folder as the game shows it (resources with fonts, tuning
// files, pictures) into an 800 x 600 PNG, in software as the display without 3D would, after the game has
// run for a number of updates with the mouse at a point. The memory image it draws into has no mirrored
// drawing: the mirrored plates behind the links are left out. With a state the game's state number is set
// before the shot (to look at its won or lost screen); with "won", the links are taken off as a win does.
// Usage: minigameshot <data folder> <game 0-5> <level 0-14> <output.png> [updates [x y [state [won]]]]
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "graphics/MemoryImage.h"
#include "ShotApp.h"
#include "graphics/Graphics.h"
#include "minigames/fishgame.h"
#include "minigames/flygame.h"
#include "minigames/match3game.h"
#include "minigames/puzzlegame.h"
#include "minigames/ropesgame.h"
#include "minigames/simonsays.h"
#include "widgets/WidgetManager.h"

namespace
{
MiniGames::MiniGame* Make(int id, int level)
{
    switch (id)
    {
    case MiniGames::MINIGAME_PUZZLE:
        return new MiniGames::PuzzleGame(nullptr, level);
    case MiniGames::MINIGAME_FLY:
        return new MiniGames::FlyGame(nullptr, level);
    case MiniGames::MINIGAME_SIMON:
        return new MiniGames::SimonSays(nullptr, level);
    case MiniGames::MINIGAME_ROPES:
        return new MiniGames::RopesGame(nullptr, level);
    case MiniGames::MINIGAME_MATCH3:
        return new MiniGames::Match3Game(nullptr, level);
    default:
        return new MiniGames::FishGame(nullptr, level);
    }
}

void DrawTree(Vexa::Widget* widget, Vexa::Graphics* g)
{
    widget->Draw(g);
    for (Vexa::Widget* child : widget->mWidgets)
    {
        if (!child->mVisible)
            continue;
        Vexa::Graphics childGraphics(*g);
        childGraphics.Translate(child->mX, child->mY);
        DrawTree(child, &childGraphics);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "usage: minigameshot <data folder> <game 0-5> <level 0-14> <output.png> "
                             "[updates [x y [state [won]]]]\n");
        return 2;
    }
    // The output path as given, before the change of folder.
    char here[4096];
    const std::string output = argv[4][0] == '/' || getcwd(here, sizeof(here)) == nullptr
                                   ? std::string(argv[4])
                                   : std::string(here) + "/" + argv[4];
    // The game runs in its data folder: the particle files name their textures relative to it.
    char data[PATH_MAX];
    if (realpath(argv[1], data) == nullptr || chdir(data) != 0)
    {
        std::fprintf(stderr, "minigameshot: no folder %s\n", argv[1]);
        return 1;
    }
    setenv("GRAVEMONT_DATA", data, 1);
    const int id = std::atoi(argv[2]);
    const int level = std::atoi(argv[3]);
    const int updates = argc > 5 ? std::atoi(argv[5]) : 700;
    const int x = argc > 7 ? std::atoi(argv[6]) : 400;
    const int y = argc > 7 ? std::atoi(argv[7]) : 300;
    if (id < 0 || id > 5 || level < 0 || level > 14)
    {
        std::fprintf(stderr, "minigameshot: games are 0 to 5, levels 0 to 14\n");
        return 2;
    }
    gmtools::ShotApp app;
    if (!app.LoadGameResources("minigameshot"))
        return 1;

    MiniGames::MiniGame* game = Make(id, level);
    app.mWidgetManager->AddWidget(game);
    app.mWidgetManager->MouseMove(x, y);
    for (int i = 0; i < updates; ++i)
        app.mWidgetManager->UpdateFrame();
    if (argc > 8)
        game->mGameState = std::atoi(argv[8]);
    if (argc > 9 && std::string(argv[9]) == "won")
        game->RemoveAllWidgets(false, false);

    // Drawn into a memory image, as the unit tests draw: the software path of the display draws the same
    // pictures (mirrored plates aside, which a memory image leaves out).
    Vexa::MemoryImage screen;
    screen.Create(800, 600);
    std::fill(screen.GetBits(), screen.GetBits() + 800 * 600, 0xFF000000u);
    screen.CommitBits();
    {
        Vexa::Graphics g(&screen);
        DrawTree(game, &g);
    }
    const int status = gmtools::WriteScreenPng("minigameshot", output, screen.GetBits()) ? 0 : 1;
    // Taken off, the game hands itself to the deferred deletion.
    app.mWidgetManager->RemoveWidget(game);
    app.ProcessSafeDeleteList();
    return status;
}
