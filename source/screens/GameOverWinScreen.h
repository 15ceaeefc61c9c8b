// GameScreens::GameOverWinScreen: the closing screen after the last level: two full-screen pages, each
// fading in and, on a click, out; then the closing words as a burning credit entry over a background
// particle effect; then the game model is told, and it goes on to the top-players table.
#pragma once

#include <string>

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace Credits
{
class FadeCreditAnim;
}

namespace GamePlay
{
class CurrentGameState;
}

namespace Kelv
{
class kelvParticleManager;
}

namespace Vexa
{
class HyperlinkWidget;
class Image;
} // namespace Vexa

namespace GameScreens
{
// Put on the board by the game model; deletes itself through the deferred deletion when it is removed.
// Main thread only.
class GameOverWinScreen : public Vexa::Widget, public Vexa::ButtonListener
{
public:
    Vexa::HyperlinkWidget* mContinueLink;   // id 0; hidden and disabled; owned
    Vexa::Image* mPage1Image;               // "images/Game Over Win/page_1"; owned; may be null
    Vexa::Image* mPage2Image;               // "images/Game Over Win/page_2"; owned; may be null
    GamePlay::CurrentGameState* mGameState; // told when the screen has finished; not owned; may be null
    Credits::FadeCreditAnim* mClosingText;  // "The End"; owned
    int mFadePhase = 0;                     // 0 fading in, 1 fading out, 2 holding
    int mPage = 0;                          // 0 first picture, 1 second picture, 2 closing text, 3 finished
    int mAlpha = 0;                         // opacity of the current picture, 0..255
    Kelv::kelvParticleManager* mParticles;  // the background effect; owned

    explicit GameOverWinScreen(GamePlay::CurrentGameState* gameState);
    ~GameOverWinScreen() override;

    void AddedToManager(Vexa::WidgetManager* manager) override;
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    using Vexa::Widget::MouseUp;
    // Any button, anywhere: completes a fade-in, skips a fade-out, or starts fading out a held page.
    void MouseUp(int x, int y, int btnNum, int clickCount) override;

    using Vexa::ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonMouseEnter(int id) override;
    // Word-wrapped text over its shadow in the rectangle moved 2 pixels right and down.
    virtual void RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                      Vexa::Color color, int justification, Vexa::Color shadowColor,
                                      int shadowOffset);
};
} // namespace GameScreens
