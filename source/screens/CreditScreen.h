// GameScreens::CreditScreen: the credits; a click goes back to the main menu.
#pragma once

#include "widgets/Widget.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace GameScreens
{
// Made for one showing; deletes itself (deferred) when it is taken off the board. Main thread only.
class CreditScreen : public Vexa::Widget
{
public:
    GamePlay::CurrentGameState* mGameState; // not owned

    explicit CreditScreen(GamePlay::CurrentGameState* gameState);

    void AddedToManager(Vexa::WidgetManager* manager) override;
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Draw(Vexa::Graphics* g) override;
    using Vexa::Widget::MouseUp;
    void MouseUp(int x, int y, int button, int clickCount) override;
};
} // namespace GameScreens
