// GameScreens::MiniGamesHallListener: what the mini-games hall reports to the game model.
#pragma once

namespace GameScreens
{
class MiniGamesHallListener
{
public:
    virtual ~MiniGamesHallListener() {}

    // A game button, mini-game id 0 to 5.
    virtual void OnPlayMiniGame(int gameId) = 0;
    // The exit buttons.
    virtual void OnExitMiniGameHall() = 0;
    // The go button.
    virtual void OnNextLevel() = 0;
    // The hall was added to an attached board.
    virtual void OnEnterMiniGamesHall() = 0;
};
} // namespace GameScreens
