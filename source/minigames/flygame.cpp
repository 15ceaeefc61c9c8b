// MiniGames::FlyGame: the game's id, song and title.
#include "minigames/flygame.h"

#include "model/CurrentGameState.h"

namespace MiniGames
{
FlyGame::FlyGame(GamePlay::CurrentGameState* gameState, int level)
    : PlainGame(gameState, level, 1, 6, "IDS_MINIGAME_FLYS")
{
}
} // namespace MiniGames
