// GamePlay::CurrentGameState: the game model the board holds: it owns the player's profile, runs once
// per board update, hears of found bonus items and answers the room scene's count of items left, and is
// told by the shell's transitions and end screens when to change the screen.
#pragma once

#include <string>

#include "model/ElevatorListener.h"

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
    Vexa::Board* mBoard; // not owned; may be null
    Profile* mProfile;   // owned
    bool mDebug;

    explicit CurrentGameState(Vexa::Board* board = nullptr, bool debug = false);
    ~CurrentGameState() override;

    // One step of the model; the board calls it on every update while it is not paused.
    virtual void Update();
    virtual Profile* GetProfile();

    // A bonus item of that type (0 to 8) has been found and taken off the scene.
    virtual void OnBonusItem(int bonusType) {}
    // Items still to find in the level.
    virtual int GetItemsLeft() { return 0; }
    // The level clock's text.
    virtual std::string GetFormatedTime() { return std::string(); }

    void OnElevatorDoorsClosed() override;
    void OnElevatorDoorsNextLevel() override;
    // The game-over dialog's button: back to the main screen.
    virtual void OnGameOver();
    // The closing screen has played: on to the top-players table.
    virtual void OnGameOverWinScreenFinished();
    // The current player's name; empty when none is chosen.
    virtual std::string GetProfileName();
    // The story, credits and top-players screens have been left.
    virtual void OnStoryScreenFinished();
    virtual void OnCreditScreenFinished();
    virtual void OnHighScoresScreenFinished();
    // The options dialog closed: 0 back to the menu, -1 resume.
    virtual void OptionsDialogDone(int how);
};
} // namespace GamePlay
