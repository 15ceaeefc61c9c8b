// WidgetManager: the root of the widget tree and the entry point of all input: hover, capture, focus,
// held keys and buttons, mouse remapping, the base-modal stack, the update ticks, the screen draw and the
// deferred overlays.
#pragma once

#include <list>
#include <utility>
#include <vector>

#include "widgets/KeyCodes.h"
#include "widgets/WidgetContainer.h"

namespace Vexa
{
class Graphics;
class Image;
class VexaAppBase;

// One entry of the base-modal stack: what was in force before mBaseModalWidget became modal.
class PreModalInfo
{
public:
    Widget* mBaseModalWidget = nullptr;
    Widget* mPrevBaseModalWidget = nullptr;
    Widget* mPrevFocusWidget = nullptr;
    FlagsMod mPrevBelowModalFlagsMod;
};

typedef std::list<PreModalInfo> PreModalInfoList;
typedef std::vector<std::pair<Widget*, int>> DeferredOverlayVector;

// Owned by the application for its whole life; the application removes all widgets before deleting it.
// Hover, capture and focus are plain pointers that every detach or disable path clears. Main thread only.
class WidgetManager : public WidgetContainer
{
public:
    Graphics* mCurrentGraphics = nullptr; // the screen graphics while DrawScreen runs
    VexaAppBase* mApp;
    Image* mImage = nullptr; // the screen image, set by the application
    DeferredOverlayVector mDeferredOverlays;
    int mLowestDeferredPriority = 2147483647;
    bool mAppHasFocus = true;
    Widget* mFocusWidget = nullptr;
    Widget* mPressedWidget = nullptr;
    Widget* mHoverWidget = nullptr;
    Widget* mModalWidget = nullptr;
    FlagsMod mBelowModalFlagsMod;
    FlagsMod mDefaultBelowModalFlagsMod;
    PreModalInfoList mPreModalInfoList;
    TRect<int> mMouseDestRect;
    TRect<int> mMouseSourceRect;
    bool mMouseInWindow = false;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mCaptureButtons = 0; // buttons held for mPressedWidget: 1 left, 2 right, 4 middle
    int mHeldButtons = 0;    // buttons physically held, same bits
    int mLastInputUpdateCount = 0;
    bool mKeyDown[0xFF] = {};
    int mLastDownButton = 0; // 1 left, -1 right, 2 middle
    int mWidgetFlags = WF_UPDATE | WF_DRAW | WF_CLIP | WF_ALLOW_MOUSE | WF_ALLOW_FOCUS;

    explicit WidgetManager(VexaAppBase* app);
    ~WidgetManager() override;

    void DisableWidget(Widget* widget) override;
    void SetFocus(Widget* widget) override;

    void FreeResources();

    // ---- Input entry points (every one takes the event: true) ----
    // clickCount: 1 left, 2 left double, -1 right, -2 right double, 3 middle.
    bool MouseDown(int x, int y, int clickCount);
    bool MouseUp(int x, int y, int clickCount);
    bool MouseMove(int x, int y);
    bool MouseDrag(int x, int y);
    bool MouseExit(int x, int y);
    void MouseWheel(int delta);
    bool KeyDown(KeyCode key);
    bool KeyUp(KeyCode key);
    bool KeyChar(char c);
    void GotFocus();
    void LostFocus();

    // Window position to manager coordinates, scaling from the source to the dest rectangle of Resize.
    void RemapMouse(int& x, int& y);
    void Resize(const TRect<int>& destRect, const TRect<int>& sourceRect);

    Widget* GetWidgetAt(int x, int y, int* widgetX = nullptr, int* widgetY = nullptr);
    Widget* GetAnyWidgetAt(int x, int y, int* widgetX = nullptr, int* widgetY = nullptr);
    void RehupMouse();
    void MousePosition(int x, int y);
    void DoMouseUps(Widget* widget, int buttons);
    void DoMouseUps();

    // ---- Modality and frames ----
    int GetWidgetFlags();
    void InitModalFlags(ModalFlags* flags);
    void AddBaseModal(Widget* widget, const FlagsMod& belowModalFlagsMod);
    void AddBaseModal(Widget* widget);
    void RemoveBaseModal(Widget* widget);
    bool UpdateFrame();
    bool UpdateFrameF(float frac);
    bool DrawScreen();
    void DeferOverlay(Widget* widget, int priority);
    void FlushDeferredOverlayWidgets(int maxPriority);

private:
    void SetBaseModal(Widget* widget, const FlagsMod& belowModalFlagsMod);
    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
};
} // namespace Vexa
