// Transitions::ElevatorTransition: a pair of elevator doors closing over the screen (fading in), the
// listener told once they are shut, then opening again (fading out) over whatever is behind them; the
// elevator's bar stands at the right edge with the level number in the top-right corner.
#pragma once

#include <string>

#include "widgets/Widget.h"

namespace Transitions
{
class ElevatorListener;

// Made with new and added to the widget manager; it deletes itself through the application's deferred
// deletion once the doors are open again. Steps run in UpdateF, whose argument is the number of update
// ticks it stands for. Main thread only.
class ElevatorTransition : public Vexa::Widget
{
public:
    int mState = 5;              // 5 before the first step, 1 closing, 0 opening
    float mDoorOffset = 400.0f;  // distance of each door's inner edge from the centre line; 0 is shut
    ElevatorListener* mListener; // not owned; null once told
    float mCenterX = 400.0f;     // where the doors meet
    float mAlpha = 0.0f;         // opacity of doors, bar and number, 0..255
    int mLevelNumber = 0;        // number shown in the corner

    // The number shown is the game model's current level counted from 1 when the listener is a game
    // model with a profile, else 0.
    explicit ElevatorTransition(ElevatorListener* listener);
    ~ElevatorTransition() override;

    void AddedToManager(Vexa::WidgetManager* manager) override;
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float frac) override;
    void Draw(Vexa::Graphics* g) override;
    using Vexa::Widget::DrawOverlay;
    void DrawOverlay(Vexa::Graphics* g) override;

    // Centred word-wrapped text over its shadow, which is always 2 pixels right and down (the offset
    // argument does not move it).
    virtual void RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                      Vexa::Color color, Vexa::Color shadowColor, int shadowOffset);

protected:
    // Width of the doors' travel: door width plus half the bar width (fully open).
    static int OpenOffset();
    // Removes the widget from its parent and queues it for deletion.
    void Finish();
    // The two doors (the right one mirrored and kept left of the bar), moved right by dx.
    void DrawDoors(Vexa::Graphics* g, float dx);
};
} // namespace Transitions
