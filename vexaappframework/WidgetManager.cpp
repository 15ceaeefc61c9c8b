// Interim widget manager.
#include "WidgetManager.h"

#include "Widget.h"

namespace Vexa
{
namespace
{
bool UpdateAll(WidgetContainer* container)
{
    bool dirtied = false;
    for (Widget* widget : container->mWidgets)
    {
        const bool wasDirty = widget->mDirty;
        widget->Update();
        dirtied |= !wasDirty && widget->mDirty;
        dirtied |= UpdateAll(widget);
    }
    return dirtied;
}

void UpdateFAll(WidgetContainer* container, float fraction)
{
    for (Widget* widget : container->mWidgets)
    {
        widget->UpdateF(fraction);
        UpdateFAll(widget, fraction);
    }
}

bool DrawAll(WidgetContainer* container)
{
    bool drew = false;
    for (Widget* widget : container->mWidgets)
    {
        if (widget->mDirty)
        {
            widget->mDirty = false;
            widget->mDrawCount++;
            drew = true;
        }
        drew |= DrawAll(widget);
    }
    return drew;
}
} // namespace

WidgetManager::WidgetManager(VexaAppBase* app) : mApp(app)
{
    mWidgetManager = this;
}

void WidgetManager::Resize(const TRect<int>& dest, const TRect<int>& source)
{
    mRect = dest;
    mMouseDestRect = dest;
    mMouseSourceRect = source;
    MarkDirty();
}

bool WidgetManager::UpdateFrame()
{
    mUpdateCnt++;
    return UpdateAll(this);
}

void WidgetManager::UpdateFrameF(float fraction)
{
    UpdateFAll(this, fraction);
}

bool WidgetManager::DrawScreen()
{
    const bool drewSelf = mDirty && mImage != nullptr;
    mDirty = false;
    return DrawAll(this) || drewSelf;
}

void WidgetManager::DoMouseUps()
{
    if (mDownButtons != 0)
        mMouseUpsSent++;
    mDownButtons = 0;
}

bool WidgetManager::MouseMove(int x, int y)
{
    mLastMouseX = x;
    mLastMouseY = y;
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int clickCount)
{
    mLastMouseX = x;
    mLastMouseY = y;
    mDownButtons |= clickCount < 0 ? 2 : clickCount == 3 ? 4 : 1;
    return true;
}

bool WidgetManager::MouseUp(int x, int y, int clickCount)
{
    mLastMouseX = x;
    mLastMouseY = y;
    mDownButtons &= ~(clickCount < 0 ? 2 : clickCount == 3 ? 4 : 1);
    return true;
}

bool WidgetManager::MouseExit(int, int)
{
    return true;
}

void WidgetManager::MouseWheel(int) {}

bool WidgetManager::KeyDown(int key)
{
    if (key >= 0 && key < 0xFF)
        mKeyDown[key] = true;
    return true;
}

bool WidgetManager::KeyUp(int key)
{
    if (key >= 0 && key < 0xFF)
        mKeyDown[key] = false;
    return true;
}

bool WidgetManager::KeyChar(char)
{
    return true;
}

void WidgetManager::AddBaseModal(Widget* widget)
{
    mBaseModalWidget = widget;
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    if (mBaseModalWidget == widget)
        mBaseModalWidget = nullptr;
}
} // namespace Vexa
