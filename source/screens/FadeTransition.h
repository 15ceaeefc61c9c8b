// Transitions::FadeTransition: covers a screen change: a snapshot of the frame last drawn, taken when the
// transition is made, shown over the new screen and faded out.
#pragma once

#include "widgets/Widget.h"

namespace Vexa
{
class DDImage;
}

namespace Transitions
{
// Usage: make it (the snapshot is taken in the constructor), add it to the widget manager, then change
// the screen below it. It removes itself after 17 steps of 15 (85 updates when each update is followed by
// one UpdateF) and is deleted through the application's deferred deletion. Main thread only.
class FadeTransition : public Vexa::Widget
{
public:
    int mAlpha;               // opacity of the snapshot, 255 down to 0
    Vexa::DDImage* mSnapshot; // copy of the frame last drawn; owned; null when no frame could be read

    FadeTransition();
    ~FadeTransition() override;

    void AddedToManager(Vexa::WidgetManager* manager) override;
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float frac) override;
    void Draw(Vexa::Graphics* g) override;
    using Vexa::Widget::DrawOverlay;
    void DrawOverlay(Vexa::Graphics* g) override;

    // Copies the frame last drawn into mSnapshot: the drawing surface on the software path, what the
    // window shows on the 3D path (where frames do not pass through that surface).
    virtual void TakeScreenShot();
};
} // namespace Transitions
