// GameScreens::MainMenu: the main menu: the menu picture with its buttons, each reported to the menu's
// listener when released (3 exit, 4 play, 7 credits, 8 options, 9 profiles, 10 top players).
#pragma once

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace GameScreens
{
class MainMenuListener;

// Made once by the game model and shown again and again. Main thread only.
class MainMenu : public Vexa::Widget, public Vexa::ButtonListener
{
public:
    enum
    {
        BUTTON_EXIT = 3,
        BUTTON_PLAY = 4,
        BUTTON_CREDITS = 7,
        BUTTON_OPTIONS = 8,
        BUTTON_PROFILES = 9,
        BUTTON_TOP_PLAYERS = 10
    };

    MainMenuListener* mListener; // not owned
    bool mDebugMode;

    explicit MainMenu(MainMenuListener* listener);
    ~MainMenu() override;

    // Fills the window, starts the menu song and tells the listener it has started.
    void AddedToManager(Vexa::WidgetManager* manager) override;
    void Draw(Vexa::Graphics* g) override;
    void ButtonDepress(int id) override;
    void SetDebugMode(bool on);
};
} // namespace GameScreens
