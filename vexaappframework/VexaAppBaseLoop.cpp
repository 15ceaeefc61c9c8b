// The main loop, frame timing and the drawing schedule of the application object.
#include "VexaAppBase.h"

#include "Widget.h"

namespace Vexa
{
// ---- Main loop ----
void VexaAppBase::DoMainLoop() {}
bool VexaAppBase::UpdateAppStep(bool* updated)
{
    if (updated != nullptr)
        *updated = false;
    return !mShutdown;
}
bool VexaAppBase::UpdateApp()
{
    return UpdateAppStep(nullptr);
}
bool VexaAppBase::Process(bool)
{
    return !mShutdown;
}
void VexaAppBase::UpdateFrames()
{
    mUpdateCount++;
}
void VexaAppBase::DoUpdateFrames()
{
    UpdateFrames();
}
void VexaAppBase::DoUpdateFramesF(float) {}

// ---- Drawing ----
bool VexaAppBase::DrawDirtyStuff()
{
    return false;
}
void VexaAppBase::Redraw(TRect<int>*) {}
void VexaAppBase::EnforceCursor() {}

void VexaAppBase::SafeDeleteWidget(Widget* widget)
{
    WidgetSafeDeleteInfo info;
    info.mUpdateAppDepth = mUpdateAppDepth;
    info.mWidget = widget;
    mSafeDeleteList.push_back(info);
}
} // namespace Vexa
