// MiniGames::FishGame: the game's id, song and title.
#include "minigames/fishgame.h"

#include "model/CurrentGameState.h"

namespace MiniGames
{
FishGame::FishGame(GamePlay::CurrentGameState* gameState, int level)
    : PlainGame(gameState, level, 5, 7, "IDS_MINIGAME_FISHING")
{
}
} // namespace MiniGames
