// GameScreens::CreditScreen: the game's credits: entries of a title line and a burning name line, shown one
// after another over the credits picture with lightning flashes and thunder, over and over until a mouse
// button is released. Typing one of four code words plays a hidden list of thanks instead, after which the
// regular list starts again.
#pragma once

#include <string>
#include <vector>

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace Credits
{
class CreditAnimation;
}

namespace GamePlay
{
class CurrentGameState;
}

namespace Vexa
{
class Image;
}

namespace GameScreens
{
// Brightness of the credits' lightning flash being drawn, 0 to 255; shared by every credits screen.
extern int theAlpha;

// Made by the game model for each showing and added to the emptied board; it deletes itself through the
// deferred deletion when the board lets it go. Main thread only.
class CreditScreen : public Vexa::Widget, public Vexa::ButtonListener
{
public:
    Vexa::Image* mBackground;                        // "images/credits"; owned; may be null
    GamePlay::CurrentGameState* mGameState;          // not owned; may be null
    std::vector<Credits::CreditAnimation*> mEntries; // owned
    size_t mCurrentEntry = 0;
    std::vector<int> mLightningPauses; // ticks between flashes
    std::vector<int> mThunderSounds;   // sound ids, -1 silence; one per flash
    int mPauseIndex = 0;
    int mThunderIndex = 0;
    int mPauseCounter = 0;     // ticks since the last flash ended
    int mFlashing = 0;         // 1 while a flash is drawn
    std::string mTypedLetters; // the letters typed towards a code word

    explicit CreditScreen(GamePlay::CurrentGameState* model);
    ~CreditScreen() override;

    // Fills the window, keeps or starts the menu song and takes the keyboard.
    void AddedToManager(Vexa::WidgetManager* manager) override;
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    // Letters A to Z towards the code words "WUBEX", "QV", "TOZ" and "YULF".
    void KeyDown(Vexa::KeyCode key) override;
    using Vexa::Widget::MouseUp;
    // Any button's release ends the screen.
    void MouseUp(int x, int y) override;

    using Vexa::ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonMouseEnter(int id) override;
    // The regular list from its first entry.
    virtual void RestartCredits();

private:
    void ClearEntries();
    void BuildRegularList();
    void BuildHiddenList(const std::string& codeWord);
};
} // namespace GameScreens
