// Transitions::DevPubTransition: one logo screen over everything: the window fades to black, the logo
// fades in, holds, fades out, and the black fades away; then the transition removes itself and tells its
// listener.
#pragma once

#include "widgets/Widget.h"

namespace Vexa
{
class Image;
}

namespace Transitions
{
class DevPubListener;

// Made with new and added to the widget manager; it deletes itself through the application's deferred
// deletion when it ends (440 updates: 85 black in, 85 logo in, 100 hold, 85 logo out, 85 black out).
// Main thread only.
class DevPubTransition : public Vexa::Widget
{
public:
    int mBlackAlpha = 0;       // opacity of the black cover, 0..255
    int mLogoAlpha = 0;        // opacity of the logo, 0..255
    int mState = 0;            // 0 black in, 1 logo in, 2 hold, 3 logo out, 4 black out
    int mHoldCount = 20;       // steps the logo stays at full opacity
    DevPubListener* mListener; // not owned; may be null
    Vexa::Image* mImage;       // the logo (IMAGE_LOGO unless replaced before adding); not owned; may be null

    explicit DevPubTransition(DevPubListener* listener);
    ~DevPubTransition() override;

    void AddedToManager(Vexa::WidgetManager* manager) override;
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    using Vexa::Widget::DrawOverlay;
    void DrawOverlay(Vexa::Graphics* g) override;
};
} // namespace Transitions
