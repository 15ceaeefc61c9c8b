// MiniGames::FlyGame: the fly swatting mini-game (id 1).
#pragma once

#include "minigames/plaingame.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace MiniGames
{
// Made by the game model for the level 0 to 14; deletes itself when taken off the board.
class FlyGame : public PlainGame
{
public:
    FlyGame(GamePlay::CurrentGameState* gameState, int level);
};
} // namespace MiniGames
