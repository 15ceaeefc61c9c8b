// MiniGames::SimonSays: the game's id, song and title.
#include "minigames/simonsays.h"

#include "model/CurrentGameState.h"

namespace MiniGames
{
SimonSays::SimonSays(GamePlay::CurrentGameState* gameState, int level)
    : PlainGame(gameState, level, 2, 8, "IDS_MINIGAMES_SIMON_SAYS")
{
}
} // namespace MiniGames
