// MiniGames::PuzzleGame: the game's id, song and title.
#include "minigames/puzzlegame.h"

#include "model/CurrentGameState.h"

namespace MiniGames
{
PuzzleGame::PuzzleGame(GamePlay::CurrentGameState* gameState, int level)
    : PlainGame(gameState, level, 0, 3, "IDS_MINIGAME_PUZZLE")
{
}
} // namespace MiniGames
