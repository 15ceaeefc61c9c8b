// MiniGames::RopesGame: the ropes mini-game (id 3).
#pragma once

#include "minigames/plaingame.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace MiniGames
{
// Made by the game model for the level 0 to 14; deletes itself when taken off the board.
class RopesGame : public PlainGame
{
public:
    RopesGame(GamePlay::CurrentGameState* gameState, int level);
};
} // namespace MiniGames
