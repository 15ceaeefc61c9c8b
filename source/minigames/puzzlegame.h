// MiniGames::PuzzleGame: the jigsaw puzzle mini-game (id 0).
#pragma once

#include "minigames/plaingame.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace MiniGames
{
// Made by the game model for the level 0 to 14; deletes itself when taken off the board.
class PuzzleGame : public PlainGame
{
public:
    PuzzleGame(GamePlay::CurrentGameState* gameState, int level);
};
} // namespace MiniGames
