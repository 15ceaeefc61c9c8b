// GameScreens::MainMenu: the main menu: a stormy background that flashes with lightning to a fixed rhythm
// of thunder, a particle effect, six picture buttons and the welcome line with the player's name. Every
// button goes to the listener (the game model) as a menu event; the menu decides nothing itself.
#pragma once

#include <vector>

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace Kelv
{
class kelvParticleManager;
}

namespace Vexa
{
class Image;
}

namespace GameScreens
{
class MainMenuListener;

// Brightness of the lightning flash being drawn, 0 to 255; shared by every draw of the menu.
extern int gMenuFlashBrightness;

// Made once by the game model and kept for its whole life; added to the board and removed again as the
// screens change, it rebuilds its buttons at each showing. Main thread only.
class MainMenu : public Vexa::Widget, public Vexa::ButtonListener
{
public:
    enum
    {
        // The debug set: the level editor's buttons.
        BUTTON_LOAD_LEVEL = 0,
        BUTTON_SAVE_LEVEL = 1,
        BUTTON_NEW_LEVEL = 2,
        BUTTON_EXIT = 3,
        BUTTON_PLAY = 4,
        BUTTON_EDIT_MAP = 5,
        BUTTON_EDIT_ROOMS = 6,
        BUTTON_CREDITS = 7,
        BUTTON_OPTIONS = 8,
        BUTTON_PROFILES = 9,
        BUTTON_TOP_PLAYERS = 10,
    };

    MainMenuListener* mListener; // not owned; may be null (nothing reported, no name drawn)
    bool mDebugMode = false;
    Kelv::kelvParticleManager* mParticles; // owned
    std::vector<int> mLightningPauses;     // ticks between flashes
    std::vector<int> mThunderSounds;       // sound ids, -1 silence; one per flash
    int mPauseIndex = 0;
    int mSoundIndex = 0;
    int mPauseCounter = 0; // ticks since the last flash ended
    int mFlashing = 0;     // 1 while a flash is drawn
    Vexa::Image* mBackground;
    std::vector<Vexa::Image*> mMadeImages; // highlight images; owned

    explicit MainMenu(MainMenuListener* listener);
    ~MainMenu() override;

    // Fills the window, starts the menu song unless it plays, rebuilds the buttons, tells the listener and
    // takes the keyboard focus.
    void AddedToManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    // Shift+Ctrl+D asks for a level number (0 to 14) for the current player.
    void KeyUp(Vexa::KeyCode key) override;

    using Vexa::ButtonListener::ButtonPress;
    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;
    // Takes effect the next time the menu is shown.
    virtual void SetDebugMode(bool debugMode);
    // A display image of the picture drawn once normally and once more additively over itself (a
    // brightened copy), kept in mMadeImages; null for a null picture.
    virtual Vexa::Image* CreateHighlightImage(Vexa::Image* image);

private:
    void MakeButtons();
    void AddPictureButton(int id, Vexa::Image* normal, Vexa::Image* over, int x, int y);
    void AddTextButton(int id, const char* labelId, int x, int y);
    void SelectLevel();
};
} // namespace GameScreens
