// GamePlay::CurrentGameState: the game model the board holds: it owns the player's profile, runs once
// per board update, and is told by the shell's transitions and end screens when to change the screen.
#pragma once

#include "screens/ElevatorListener.h"

namespace Vexa
{
class Board;
}

namespace GamePlay
{
class Profile;

// Made and deleted by the board. Main thread only.
class CurrentGameState : public Transitions::ElevatorListener
{
public:
    Vexa::Board* mBoard; // not owned
    Profile* mProfile;   // owned
    bool mDebug;

    CurrentGameState(Vexa::Board* board, bool debug);
    ~CurrentGameState() override;

    // One step of the model; the board calls it on every update while it is not paused.
    virtual void Update();
    virtual Profile* GetProfile();

    void OnElevatorDoorsClosed() override;
    void OnElevatorDoorsNextLevel() override;
    // The game-over dialog's button: back to the main screen.
    virtual void OnGameOver();
    // The closing screen has played: on to the top-players table.
    virtual void OnGameOverWinScreenFinished();
};
} // namespace GamePlay
