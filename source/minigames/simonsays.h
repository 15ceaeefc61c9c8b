// MiniGames::SimonSays: the Simon says mini-game (id 2).
#pragma once

#include "minigames/plaingame.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace MiniGames
{
// Made by the game model for the level 0 to 14; deletes itself when taken off the board.
class SimonSays : public PlainGame
{
public:
    SimonSays(GamePlay::CurrentGameState* gameState, int level);
};
} // namespace MiniGames
