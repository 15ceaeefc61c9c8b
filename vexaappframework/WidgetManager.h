// Interim widget manager: the root of the widget tree with the state the application object reads,
// the update, draw and modality entry points and the input entry points it calls. Input goes to the
// top-most visible child under the mouse and to the focus widget; modality is only recorded.
#pragma once

#include "KeyCodes.h"
#include "Rect.h"
#include "WidgetContainer.h"

namespace Vexa
{
class Image;
class VexaAppBase;
class Widget;

class WidgetManager : public WidgetContainer
{
public:
    VexaAppBase* mApp;
    Image* mImage = nullptr;
    bool mKeyDown[0xFF] = {};
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mDownButtons = 0;    // held buttons: bit 0 left, bit 1 right, bit 2 middle
    int mCaptureButtons = 0; // buttons pressed on mLastDownWidget and not yet released
    int mUpdateCnt = 0;
    int mMouseUpsSent = 0; // DoMouseUps calls that found buttons held
    Widget* mBaseModalWidget = nullptr;
    Widget* mFocusWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mLastDownWidget = nullptr;
    bool mHasFocus = true;
    bool mMouseIn = false;
    TRect<int> mRect;
    TRect<int> mMouseSourceRect;
    TRect<int> mMouseDestRect;

    explicit WidgetManager(VexaAppBase* app);

    void Resize(const TRect<int>& dest, const TRect<int>& source);
    void RemoveWidget(Widget* widget) override;

    // One logical update of the tree; true when something was marked dirty.
    bool UpdateFrame();
    // The fractional update of every widget.
    void UpdateFrameF(float fraction);
    // Draws the dirty widgets (clearing their marks); true when one was drawn.
    bool DrawScreen();
    void AddBaseModal(Widget* widget);
    void RemoveBaseModal(Widget* widget);

    // Gives the keyboard focus to the widget (null: nobody).
    void SetFocus(Widget* widget);

    // Window content coordinates to the manager's, scaling between the two rectangles of Resize.
    void RemapMouse(int& x, int& y);

    // Input entry points; each returns true. Positions are in the manager's coordinates.
    bool MouseMove(int x, int y);
    // clickCount: 1 or 2 left, -1 or -2 right, 3 middle.
    bool MouseDown(int x, int y, int clickCount);
    bool MouseUp(int x, int y, int clickCount);
    bool MouseExit(int x, int y);
    void MouseWheel(int delta);
    bool KeyDown(KeyCode key);
    bool KeyUp(KeyCode key);
    bool KeyChar(char c);
    void GotFocus();
    void LostFocus();
    // Releases the captured buttons on the widget that got the press.
    void DoMouseUps();

private:
    Widget* GetWidgetAt(int x, int y);
    void SetOverWidget(Widget* widget);
};
} // namespace Vexa
