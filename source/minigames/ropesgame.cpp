// MiniGames::RopesGame: the game's id, song and title.
#include "minigames/ropesgame.h"

#include "model/CurrentGameState.h"

namespace MiniGames
{
RopesGame::RopesGame(GamePlay::CurrentGameState* gameState, int level)
    : PlainGame(gameState, level, 3, 5, "IDS_MINIGAME_ROPES")
{
}
} // namespace MiniGames
