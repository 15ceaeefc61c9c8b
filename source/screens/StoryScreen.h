// GameScreens::StoryScreen: the story page before a level: the level's two story pictures side by side;
// a click goes on to the hallway.
#pragma once

#include <string>

#include "widgets/Widget.h"

namespace Vexa
{
class Image;
}

namespace GamePlay
{
class CurrentGameState;
}

namespace GameScreens
{
// Made for one showing; deletes itself (deferred) when it is taken off the board. Main thread only.
class StoryScreen : public Vexa::Widget
{
public:
    GamePlay::CurrentGameState* mGameState; // not owned
    std::string mPicturePath;
    std::string mPicturePath2;
    Vexa::Image* mPicture;  // owned
    Vexa::Image* mPicture2; // owned

    StoryScreen(GamePlay::CurrentGameState* gameState, std::string picture, std::string picture2);
    ~StoryScreen() override;

    void AddedToManager(Vexa::WidgetManager* manager) override;
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Draw(Vexa::Graphics* g) override;
    using Vexa::Widget::MouseUp;
    void MouseUp(int x, int y, int button, int clickCount) override;
};
} // namespace GameScreens
