// Interim widget manager: the root of the widget tree with the state the application object reads,
// and the update, draw, focus and modality entry points it calls.
#pragma once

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
    int mDownButtons = 0;
    int mUpdateCnt = 0;
    int mMouseUpsSent = 0;
    Widget* mBaseModalWidget = nullptr;
    TRect<int> mRect;
    TRect<int> mMouseSourceRect;
    TRect<int> mMouseDestRect;

    explicit WidgetManager(VexaAppBase* app);

    void Resize(const TRect<int>& dest, const TRect<int>& source);
    // One logical update of the tree; true when something was marked dirty.
    bool UpdateFrame();
    // The fractional update of every widget.
    void UpdateFrameF(float fraction);
    // Draws the dirty widgets (clearing their marks); true when one was drawn.
    bool DrawScreen();
    // Releases every held mouse button.
    void DoMouseUps();
    // Input entry points; each returns true. Positions are in the manager's coordinates.
    bool MouseMove(int x, int y);
    bool MouseDown(int x, int y, int clickCount);
    bool MouseUp(int x, int y, int clickCount);
    bool MouseExit(int x, int y);
    void MouseWheel(int delta);
    bool KeyDown(int key);
    bool KeyUp(int key);
    bool KeyChar(char c);
    void AddBaseModal(Widget* widget);
    void RemoveBaseModal(Widget* widget);
};
} // namespace Vexa
