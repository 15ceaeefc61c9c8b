// GameScreens::MainMenuListener: what the main menu reports to the game model and asks of it.
#pragma once

#include <string>

namespace GameScreens
{
// The interface has no virtual destructor: nobody deletes the model through it.
class MainMenuListener
{
public:
    // A menu button was released (3 exit, 4 play, 7 credits, 8 options, 9 profiles, 10 top players;
    // 0, 1, 2, 5 and 6 in debug mode).
    virtual void OnMainMenuEvent(int buttonId) = 0;
    // The greeting's player name.
    virtual std::string GetProfileName() = 0;
    // The menu was added to an attached board.
    virtual void OnMainMenuStart() = 0;
    // The portrait to show.
    virtual bool isMale() = 0;
    virtual bool isFemale() = 0;

protected:
    ~MainMenuListener() = default;
};
} // namespace GameScreens
