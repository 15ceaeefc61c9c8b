// MiniGames::FishGame: the fishing mini-game (id 5).
#pragma once

#include "minigames/plaingame.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace MiniGames
{
// Made by the game model for the level 0 to 14; deletes itself when taken off the board.
class FishGame : public PlainGame
{
public:
    FishGame(GamePlay::CurrentGameState* gameState, int level);
};
} // namespace MiniGames
