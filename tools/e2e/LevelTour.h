// The levels' part of the screen tour: one run of the game shows the hallway and the mini-games hall of
// every level without playing them. At the main menu the level is chosen with the game's own level keys
// (Ctrl+Shift+D and the number typed into its prompt), and Play opens that level's hallway with a nameplate
// on every door. Back at the main menu, a saved game of the level with its rooms done is written beside the
// game (PreparedGame.h) and Play continues it: the completed hallway leads on to the hall with the level's
// own mini-games.
#pragma once

#include <functional>
#include <string>

#include "e2e/Report.h"
#include "e2e/Session.h"

namespace e2e
{
struct LevelTourOptions
{
    std::string mDataFolder; // the game's "Resources" folder
    int mFirst = 1;          // levels, 1 to 15
    int mLast = 15;
    // Called with "hallway-levelN" and "hall-levelN" once each screen has settled.
    std::function<void(const std::string&)> mOnScreen;
};

class LevelTour
{
public:
    LevelTour(Session& session, LevelTourOptions options);

    // From the game's start (the player's profile already made) through every level's hallway and hall to
    // the main menu; a Failure when a step does not happen.
    void Run();

private:
    // Polls until the condition holds while no transition plays, answering every message, question and
    // tutorial hint with its first button meanwhile.
    Report Settle(const std::string& what, const std::function<bool(const Report&)>& condition);
    void ChooseLevel(int level);
    // Play, a saved game continued when one is offered, and the level's story read to its end.
    void Play();
    void Show(const std::string& name);
    // Clicks the button of the screen and waits for the main menu.
    void BackToMenu(const std::string& screen, int button);

    Session& mSession;
    LevelTourOptions mOptions;
};
} // namespace e2e
