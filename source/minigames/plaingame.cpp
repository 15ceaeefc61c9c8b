// MiniGames::PlainGame: the title, the winning click and the closing click.
#include "minigames/plaingame.h"

#include "graphics/Graphics.h"

namespace MiniGames
{
namespace
{
// No countdown states: play starts at 0, and a win moves to 2.
enum
{
    PLAYING = 0,
    WON = 2
};
} // namespace

PlainGame::PlainGame(GamePlay::MiniGameListener* model, int level, int gameId, int song, std::string titleKey)
    : MiniGame(model, level, gameId, song), mTitleKey(titleKey)
{
}

void PlainGame::Draw(Vexa::Graphics* g)
{
    g->SetColor(Vexa::Color(20, 24, 40));
    g->FillRect(0, 0, mWidth, mHeight);
    DrawCentreTitle(g, mTitleKey, 164);
    // The plate backs the exit link, which is detached once the game is won, so the plate is drawn
    // only while playing.
    if (mGameState == PLAYING)
        DrawButtonPlate(g);
}

void PlainGame::MouseDown(int, int, int button, int)
{
    // Only button 0 counts. The first click wins and detaches the links; the next one ends the
    // game.
    if (button != 0)
        return;
    if (mGameState == PLAYING)
    {
        mGameState = WON;
        EnterWon();
    }
    else if (mGameState == WON)
        FinishWonGame();
}
} // namespace MiniGames
