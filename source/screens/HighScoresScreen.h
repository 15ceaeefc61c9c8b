// GameScreens::HighScoresScreen: the top-players table: names with their total play time, best first; a
// click closes it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "widgets/Widget.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace GameScreens
{
// Made for one showing; deletes itself (deferred) when it is taken off the board. Main thread only.
class HighScoresScreen : public Vexa::Widget
{
public:
    GamePlay::CurrentGameState* mGameState;           // not owned
    std::vector<std::pair<std::string, int>> mScores; // name, seconds; fewest seconds first

    explicit HighScoresScreen(GamePlay::CurrentGameState* gameState);

    // Enters a player's total time in seconds.
    void AddHighScore(std::string name, int seconds);
    void AddedToManager(Vexa::WidgetManager* manager) override;
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Draw(Vexa::Graphics* g) override;
    using Vexa::Widget::MouseUp;
    void MouseUp(int x, int y, int button, int clickCount) override;
};
} // namespace GameScreens
