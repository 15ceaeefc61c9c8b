// Vexa::Board: the root widget of the game proper. It owns the game model, whose screens come and go as
// its children, runs the model once per update, redraws the whole screen every update, and covers
// everything with the pause screen while paused.
#pragma once

#include <string>

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace Vexa
{
class GameApp;

// Made by the application once loading is done, sized to the window, deleted by the application. Its
// children are not owned: the model deletes the screens it keeps, the others delete themselves when they
// are removed. Main thread only.
class Board : public Widget, public ButtonListener
{
public:
    GameApp* mApp;                          // not owned
    GamePlay::CurrentGameState* mGameState; // owned
    int mPauseCount = 0;                    // 0 running, above 0 paused; never below 0

    Board(GameApp* app, bool debug);
    ~Board() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float frac) override;
    void Draw(Graphics* g) override;
    using Widget::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
    void KeyChar(char c) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int btnNum, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // Word-wrapped text over its shadow in the rectangle moved 2 pixels right and down (the offset
    // argument does not move it); justification -1 left, 0 centred, 1 right.
    virtual void RenderTextWithShadow(Graphics* g, TRect<int> rect, std::string text, Color color,
                                      int justification, Color shadowColor, int shadowOffset);
    void ButtonDepress(int id) override;

    // Pausing nests: each Pause(true) needs its own Pause(false). Unpausing a running board does nothing.
    void Pause(bool pause);
};
} // namespace Vexa
