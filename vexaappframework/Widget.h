// Interim widget: a rectangle in the tree with update hooks, the input callbacks the widget manager
// calls and a virtual destructor.
#pragma once

#include "KeyCodes.h"
#include "WidgetContainer.h"

namespace Vexa
{
class Widget : public WidgetContainer
{
public:
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mDrawCount = 0;
    bool mVisible = true;
    bool mAcceptsMouse = true;
    bool mWantsFocus = false;
    bool mHasFocus = false;
    bool mIsOver = false;

    virtual void Resize(int x, int y, int width, int height);
    // One logical update; the fractional update of refresh-paced drawing.
    virtual void Update() {}
    virtual void UpdateF(float fraction) {}

    // Input callbacks; positions are in the widget's own coordinates. They do nothing here except
    // keeping mHasFocus.
    virtual void GotFocus() { mHasFocus = true; }
    virtual void LostFocus() { mHasFocus = false; }
    virtual void KeyChar(char) {}
    virtual void KeyDown(KeyCode) {}
    virtual void KeyUp(KeyCode) {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseMove(int, int) {}
    virtual void MouseDown(int, int, int) {}
    virtual void MouseUp(int, int, int) {}
    virtual void MouseDrag(int, int) {}
    virtual void MouseWheel(int) {}
};
} // namespace Vexa
