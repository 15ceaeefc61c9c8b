// WidgetManager: input dispatch (hover, capture, focus, keys), modality, frame update and screen drawing.
#include "widgets/WidgetManager.h"

#include <climits>

#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "app/VexaAppBase.h"
#include "core/VexaAssert.h"
#include "widgets/Widget.h"

namespace Vexa
{
namespace
{
// The click count also names the button. A negative count maps to bit 2, a count of 3 to bit 4,
// and any other count, double clicks included, to bit 1. DoMouseUps maps the bits back.
int ButtonBit(int clickCount)
{
    if (clickCount < 0)
        return 2;
    if (clickCount == 3)
        return 4;
    return 1;
}
} // namespace

WidgetManager::WidgetManager(VexaAppBase* app) : mApp(app)
{
    // The manager is its own manager, so container code that needs one, such as the update walk
    // and AddWidget, works at the root.
    mWidgetManager = this;
    // By default, widgets below a modal widget lose the mouse and focus.
    mDefaultBelowModalFlagsMod.mRemoveFlags = WF_ALLOW_MOUSE | WF_ALLOW_FOCUS;
}

WidgetManager::~WidgetManager()
{
    // Children are not owned; the base destructor asserts that they were all removed.
    FreeResources();
}

void WidgetManager::FreeResources() {}

// ---- Hover ----
void WidgetManager::EnterWidget(Widget* widget)
{
    // mIsOver changes before the hook runs, here and in LeaveWidget, so the hooks see the new
    // state.
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mFingerOnHover)
        widget->ShowFinger(true);
}

void WidgetManager::LeaveWidget(Widget* widget)
{
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->mFingerOnHover)
        widget->ShowFinger(false);
}

Widget* WidgetManager::GetAnyWidgetAt(int x, int y, int* widgetX, int* widgetY)
{
    bool found = false;
    return GetWidgetAtHelper(x, y, GetWidgetFlags(), &found, widgetX, widgetY);
}

Widget* WidgetManager::GetWidgetAt(int x, int y, int* widgetX, int* widgetY)
{
    // A disabled widget that is hit yields null, not the widget beneath it, because the hit test
    // already stopped there.
    Widget* widget = GetAnyWidgetAt(x, y, widgetX, widgetY);
    if (widget != nullptr && widget->mDisabled)
        return nullptr;
    return widget;
}

void WidgetManager::MousePosition(int x, int y)
{
    const int lastX = mLastMouseX;
    const int lastY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int widgetX = 0, widgetY = 0;
    Widget* widget = GetWidgetAt(x, y, &widgetX, &widgetY);
    // The same widget under a moved cursor only gets MouseMove; an unmoved cursor produces
    // nothing.
    if (widget == mHoverWidget)
    {
        if (x == lastX && y == lastY)
            return;
        if (widget != nullptr)
            widget->MouseMove(widgetX, widgetY);
        return;
    }
    Widget* old = mHoverWidget;
    // Hover is cleared before LeaveWidget, so a call made from inside MouseLeave does not treat
    // the old widget as hovered.
    mHoverWidget = nullptr;
    if (old != nullptr)
        LeaveWidget(old);
    mHoverWidget = widget;
    if (widget != nullptr)
    {
        EnterWidget(widget);
        widget->MouseMove(widgetX, widgetY);
    }
}

void WidgetManager::RehupMouse()
{
    // Re-tests hover after the tree changes. With no press, MousePosition runs again if the cursor
    // is in the window. During a press, hover is only taken away here; MouseDrag restores it.
    if (mPressedWidget == nullptr)
    {
        if (mMouseInWindow)
            MousePosition(mLastMouseX, mLastMouseY);
    }
    else if (mHoverWidget != nullptr)
    {
        if (GetWidgetAt(mLastMouseX, mLastMouseY) != mPressedWidget)
        {
            Widget* old = mHoverWidget;
            mHoverWidget = nullptr;
            LeaveWidget(old);
        }
    }
}

// ---- Mouse entry points ----
bool WidgetManager::MouseMove(int x, int y)
{
    mLastInputUpdateCount = mUpdateCount;
    // While any button is captured, movement is handled as a drag.
    if (mCaptureButtons == 0)
    {
        mMouseInWindow = true;
        MousePosition(x, y);
    }
    else
        MouseDrag(x, y);
    return true;
}

bool WidgetManager::MouseDrag(int x, int y)
{
    mLastInputUpdateCount = mUpdateCount;
    mMouseInWindow = true;
    mLastMouseX = x;
    mLastMouseY = y;
    // During a drag, only the pressed widget may be hovered.
    if (mHoverWidget != nullptr && mHoverWidget != mPressedWidget)
    {
        Widget* old = mHoverWidget;
        mHoverWidget = nullptr;
        LeaveWidget(old);
    }
    if (mPressedWidget == nullptr)
        return true;
    Widget* pressed = mPressedWidget;
    // The pressed widget gets positions in its own coordinates, even when the cursor is outside
    // it.
    TPoint<int> abs = pressed->GetAbsPos();
    pressed->MouseDrag(x - abs.mX, y - abs.mY);
    // The drag hook may have released the press. For example, removing the widget reaches
    // DisableWidget, which clears mPressedWidget.
    if (mPressedWidget == nullptr)
        return true;
    Widget* under = GetWidgetAt(x, y);
    // Hover returns only when the cursor is over the pressed widget again.
    if (under == mPressedWidget)
    {
        if (mHoverWidget == nullptr)
        {
            mHoverWidget = under;
            EnterWidget(under);
        }
    }
    else if (mHoverWidget != nullptr)
    {
        Widget* old = mHoverWidget;
        mHoverWidget = nullptr;
        LeaveWidget(old);
    }
    return true;
}

bool WidgetManager::MouseExit(int, int)
{
    mLastInputUpdateCount = mUpdateCount;
    mMouseInWindow = false;
    if (mHoverWidget != nullptr)
    {
        Widget* old = mHoverWidget;
        LeaveWidget(old);
        mHoverWidget = nullptr;
    }
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int clickCount)
{
    mLastInputUpdateCount = mUpdateCount;
    mHeldButtons |= ButtonBit(clickCount);
    MousePosition(x, y);
    Widget* widget = GetWidgetAt(x, y);
    // While a press is captured, each further button goes to the captured widget, wherever the
    // cursor is.
    if (mPressedWidget != nullptr)
        widget = mPressedWidget;
    if (clickCount < 0)
        mLastDownButton = -1;
    else if (clickCount == 3)
        mLastDownButton = 2;
    else
        mLastDownButton = 1;
    // Capture is recorded even over empty space, so later moves are drags with no pressed widget
    // until release.
    mCaptureButtons |= ButtonBit(clickCount);
    mPressedWidget = widget;
    if (widget == nullptr)
        return true;
    // Focus moves before the MouseDown hook runs.
    if (widget->WantsFocus())
        SetFocus(widget);
    widget->mIsDown = true;
    TPoint<int> abs = widget->GetAbsPos();
    widget->MouseDown(x - abs.mX, y - abs.mY, clickCount);
    return true;
}

bool WidgetManager::MouseUp(int x, int y, int clickCount)
{
    mLastInputUpdateCount = mUpdateCount;
    const int bit = ButtonBit(clickCount);
    mHeldButtons &= ~bit;
    // Only the release of a captured button reaches the widget. The widget stays pressed until
    // every captured button is up, but mIsDown clears at the first release. Example: with captured
    // bits 5, releasing count 1 leaves 4, and the widget is still pressed.
    if (mPressedWidget != nullptr && (mCaptureButtons & bit) != 0)
    {
        Widget* widget = mPressedWidget;
        mCaptureButtons &= ~bit;
        if (mCaptureButtons == 0)
            mPressedWidget = nullptr;
        widget->mIsDown = false;
        TPoint<int> abs = widget->GetAbsPos();
        widget->MouseUp(x - abs.mX, y - abs.mY, clickCount);
    }
    else
        mCaptureButtons &= ~bit;
    // Hover is tested again, since drag handling may have withdrawn it.
    MousePosition(x, y);
    return true;
}

void WidgetManager::DoMouseUps(Widget* widget, int buttons)
{
    // The click counts undo ButtonBit in bit order. Buttons 5 give ups with counts 1 and then 3,
    // at the last cursor position in the widget's coordinates.
    static const int kClickCounts[3] = {1, -1, 3};
    for (int i = 0; i < 3; i++)
    {
        if ((buttons & (1 << i)) == 0)
            continue;
        widget->mIsDown = false;
        TPoint<int> abs = widget->GetAbsPos();
        widget->MouseUp(mLastMouseX - abs.mX, mLastMouseY - abs.mY, kClickCounts[i]);
    }
}

void WidgetManager::DoMouseUps()
{
    // Ends the capture even when no widget was pressed.
    if (mPressedWidget != nullptr && mCaptureButtons != 0)
        DoMouseUps(mPressedWidget, mCaptureButtons);
    mPressedWidget = nullptr;
    mCaptureButtons = 0;
}

void WidgetManager::MouseWheel(int delta)
{
    mLastInputUpdateCount = mUpdateCount;
    // Wheel input goes to the focused widget, not the hovered one.
    if (mFocusWidget != nullptr)
        mFocusWidget->MouseWheel(delta);
}

// ---- Keyboard and focus ----
bool WidgetManager::KeyDown(KeyCode key)
{
    mLastInputUpdateCount = mUpdateCount;
    // Only codes 0 to 254 are tracked as held; other codes are still passed on.
    if (key >= 0 && key < 0xFF)
        mKeyDown[key] = true;
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyDown(key);
    return true;
}

bool WidgetManager::KeyUp(KeyCode key)
{
    mLastInputUpdateCount = mUpdateCount;
    if (key >= 0 && key < 0xFF)
        mKeyDown[key] = false;
    // A Tab released while Control is held is withheld from the focused widget, though its held
    // state is still cleared.
    if (key == KEYCODE_TAB && mKeyDown[KEYCODE_CONTROL])
        return true;
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyUp(key);
    return true;
}

bool WidgetManager::KeyChar(char c)
{
    mLastInputUpdateCount = mUpdateCount;
    // A Tab character typed with Control held is withheld as well.
    if (c == KEYCODE_TAB && mKeyDown[KEYCODE_CONTROL])
        return true;
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyChar(c);
    return true;
}

void WidgetManager::SetFocus(Widget* widget)
{
    // Setting the same widget again sends no repeated hooks.
    if (widget == mFocusWidget)
        return;
    // The old widget is told while it is still mFocusWidget.
    if (mFocusWidget != nullptr)
        mFocusWidget->LostFocus();
    // A null widget, or one attached to no manager or to another manager, clears focus.
    if (widget != nullptr && widget->mWidgetManager == this)
    {
        mFocusWidget = widget;
        // While the application is inactive, the widget gets GotFocus later, from the manager's
        // GotFocus.
        if (mAppHasFocus)
            widget->GotFocus();
    }
    else
        mFocusWidget = nullptr;
}

void WidgetManager::GotFocus()
{
    if (mAppHasFocus)
        return;
    mAppHasFocus = true;
    if (mFocusWidget != nullptr)
        mFocusWidget->GotFocus();
}

void WidgetManager::LostFocus()
{
    if (!mAppHasFocus)
        return;
    // Held mouse bits are cleared, but the capture is not.
    mHeldButtons = 0;
    // Keys still held are released through KeyUp while mAppHasFocus is true, so the focused widget
    // sees its key-ups before LostFocus.
    for (int key = 0; key < 0xFF; key++)
        if (mKeyDown[key])
            KeyUp(static_cast<KeyCode>(key));
    mAppHasFocus = false;
    if (mFocusWidget != nullptr)
        mFocusWidget->LostFocus();
}

void WidgetManager::DisableWidget(Widget* widget)
{
    // Each reference is cleared before its hook runs, so a hook that calls back into the manager
    // finds the widget gone. A pressed widget gets synthetic ups for its captured buttons. The
    // modal reference is dropped without restoring the previous one.
    if (mHoverWidget == widget)
    {
        mHoverWidget = nullptr;
        LeaveWidget(widget);
    }
    if (mPressedWidget == widget)
    {
        mPressedWidget = nullptr;
        DoMouseUps(widget, mCaptureButtons);
        mCaptureButtons = 0;
    }
    if (mFocusWidget == widget)
    {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (mModalWidget == widget)
        mModalWidget = nullptr;
}

// ---- Mouse remapping ----
// Before the first Resize the source rectangle is empty: positions pass through unchanged.
void WidgetManager::RemapMouse(int& x, int& y)
{
    // Scales from the source rectangle to the destination in integer arithmetic. Example: source
    // (0, 0, 800, 600) and destination (100, 0, 1600, 1200) map x 400 to 400 * 1600 / 800 + 100 =
    // 900.
    if (mMouseSourceRect.mWidth > 0)
        x = (x - mMouseSourceRect.mX) * mMouseDestRect.mWidth / mMouseSourceRect.mWidth + mMouseDestRect.mX;
    if (mMouseSourceRect.mHeight > 0)
        y = (y - mMouseSourceRect.mY) * mMouseDestRect.mHeight / mMouseSourceRect.mHeight + mMouseDestRect.mY;
}

void WidgetManager::Resize(const TRect<int>& destRect, const TRect<int>& sourceRect)
{
    mMouseDestRect = destRect;
    mMouseSourceRect = sourceRect;
    // The manager spans the destination plus an equal margin on each side: destination (100, 50,
    // 800, 600) gives 1000 by 700.
    mWidth = destRect.mWidth + 2 * destRect.mX;
    mHeight = destRect.mHeight + 2 * destRect.mY;
}

// ---- Modality ----
int WidgetManager::GetWidgetFlags()
{
    return mWidgetFlags;
}

void WidgetManager::InitModalFlags(ModalFlags* flags)
{
    // With no modal widget, every widget is over from the start. Otherwise the walks switch to the
    // over flags at the modal widget, and the widgets before it get the under flags, which add the
    // below-modal modifier.
    flags->mIsOver = mModalWidget == nullptr;
    flags->mOverFlags = GetWidgetFlags();
    flags->mUnderFlags = GetModFlags(flags->mOverFlags, mBelowModalFlagsMod);
}

void WidgetManager::SetBaseModal(Widget* widget, const FlagsMod& belowModalFlagsMod)
{
    // The new modal widget is stored first, so the tests below compare against it. Hover, a press
    // and focus held below it end when the modifier removes mouse or focus, each reference cleared
    // before its hooks or synthetic ups run.
    mModalWidget = widget;
    mBelowModalFlagsMod = belowModalFlagsMod;
    const int removed = belowModalFlagsMod.mRemoveFlags;
    if (mHoverWidget != nullptr && (removed & WF_ALLOW_MOUSE) != 0 && IsBelow(mHoverWidget, mModalWidget))
    {
        Widget* old = mHoverWidget;
        mHoverWidget = nullptr;
        LeaveWidget(old);
    }
    if (mPressedWidget != nullptr && (removed & WF_ALLOW_MOUSE) != 0 && IsBelow(mPressedWidget, mModalWidget))
    {
        Widget* pressed = mPressedWidget;
        int buttons = mCaptureButtons;
        mCaptureButtons = 0;
        mPressedWidget = nullptr;
        DoMouseUps(pressed, buttons);
    }
    if (mFocusWidget != nullptr && (removed & WF_ALLOW_FOCUS) != 0 && IsBelow(mFocusWidget, mModalWidget))
    {
        Widget* old = mFocusWidget;
        mFocusWidget = nullptr;
        old->LostFocus();
    }
}

void WidgetManager::AddBaseModal(Widget* widget, const FlagsMod& belowModalFlagsMod)
{
    // Records what RemoveBaseModal restores: the previous modal widget, focus widget and modifier.
    PreModalInfo info;
    info.mBaseModalWidget = widget;
    info.mPrevBaseModalWidget = mModalWidget;
    info.mPrevFocusWidget = mFocusWidget;
    info.mPrevBelowModalFlagsMod = mBelowModalFlagsMod;
    mPreModalInfoList.push_back(info);
    SetBaseModal(widget, belowModalFlagsMod);
}

void WidgetManager::AddBaseModal(Widget* widget)
{
    AddBaseModal(widget, mDefaultBelowModalFlagsMod);
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    // Only the newest modal widget can be removed; other requests are ignored.
    if (mPreModalInfoList.empty())
    {
        AssertFailed("vexaappframework/WidgetManager", __LINE__, "mPreModalInfoList.size() > 0");
        return;
    }
    if (mPreModalInfoList.back().mBaseModalWidget != widget)
        return;
    while (!mPreModalInfoList.empty())
    {
        PreModalInfo info = mPreModalInfoList.back();
        // An entry whose previous modal widget is null is unwound further unless it is the last
        // entry. WidgetRemovedHelper nulls references to removed widgets, so unwinding passes over
        // them.
        const bool last = info.mPrevBaseModalWidget != nullptr || mPreModalInfoList.size() == 1;
        SetBaseModal(info.mPrevBaseModalWidget, info.mPrevBelowModalFlagsMod);
        // Focus returns to the stored widget only if the restored modality left nothing focused.
        if (mFocusWidget == nullptr)
        {
            mFocusWidget = info.mPrevFocusWidget;
            if (mFocusWidget != nullptr)
                mFocusWidget->GotFocus();
        }
        mPreModalInfoList.pop_back();
        if (last)
            break;
    }
}

// ---- Frames ----
bool WidgetManager::UpdateFrame()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    mUpdateCount++;
    // Setting the manager's own count before the walk makes UpdateAll skip the root's Update,
    // while each widget updates once for the new frame. The returned flag is the root's, set by
    // any dirty marking.
    mLastManagerUpdateCount = mUpdateCount;
    UpdateAll(&flags);
    return mDirty;
}

bool WidgetManager::UpdateFrameF(float frac)
{
    ModalFlags flags;
    InitModalFlags(&flags);
    // Does not advance the frame count.
    UpdateFAll(&flags, frac);
    return mDirty;
}

bool WidgetManager::DrawScreen()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    // Only dirty, visible top-level widgets are drawn, each with its whole subtree.
    int dirtyCount = 0;
    for (Widget* widget : mWidgets)
        if (widget->mDirty)
            dirtyCount++;
    mLowestDeferredPriority = INT_MAX;
    mDeferredOverlays.clear();
    bool drewStuff = false;
    Graphics screen(mImage);
    mCurrentGraphics = &screen;
    DDImage* displayImage = dynamic_cast<DDImage*>(mImage);
    // The display image is unlocked at the end only if this lock succeeded.
    const bool locked = displayImage != nullptr && displayImage->LockSurface();
    if (dirtyCount > 0)
    {
        Graphics translated(screen);
        // Widget coordinates include the destination's offset, but the image does not.
        translated.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
        const bool is3D = mApp != nullptr && mApp->Is3DAccelerated();
        for (Widget* widget : mWidgets)
        {
            if (widget == mModalWidget)
                flags.mIsOver = true;
            if (widget->mDirty && widget->mVisible)
            {
                Graphics copy(translated);
                // Accelerated displays blend linearly; others use fast stretching.
                copy.SetFastStretch(!is3D);
                copy.SetLinearBlend(is3D);
                copy.Translate(widget->mX, widget->mY);
                widget->DrawAll(&flags, &copy);
                widget->mDirty = false;
                drewStuff = true;
            }
        }
    }
    // Overlays not drawn during a container's DrawAll are drawn over everything.
    FlushDeferredOverlayWidgets(INT_MAX);
    WidgetContainer::sDrawing = nullptr;
    if (locked)
        displayImage->UnlockSurface();
    // Outside a pass, FlushDeferredOverlayWidgets does nothing.
    mCurrentGraphics = nullptr;
    return drewStuff;
}

void WidgetManager::DeferOverlay(Widget* widget, int priority)
{
    // A widget deferred twice is drawn twice.
    mDeferredOverlays.push_back(std::make_pair(widget, priority));
    if (priority < mLowestDeferredPriority)
        mLowestDeferredPriority = priority;
}

void WidgetManager::FlushDeferredOverlayWidgets(int maxPriority)
{
    if (mCurrentGraphics == nullptr)
        return;
    // Each round draws every entry at the lowest priority in request order, nulls it instead of
    // erasing so indices stay valid, and finds the next lowest. Example: priorities [5, 1, 5] with
    // maxPriority 3 draw the 1 and stop, leaving the 5s for a later flush.
    for (;;)
    {
        int nextPriority = INT_MAX;
        // Overlays may request more overlays while drawing; index rather than iterate.
        for (size_t i = 0; i < mDeferredOverlays.size(); i++)
        {
            Widget* widget = mDeferredOverlays[i].first;
            const int priority = mDeferredOverlays[i].second;
            if (widget == nullptr)
                continue;
            if (priority == mLowestDeferredPriority)
            {
                Graphics copy(*mCurrentGraphics);
                copy.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
                copy.Translate(widget->mX, widget->mY);
                copy.SetFastStretch(!copy.Is3D());
                copy.SetLinearBlend(copy.Is3D());
                WidgetContainer::NoteDrawing(widget);
                widget->DrawOverlay(&copy, priority);
                mDeferredOverlays[i].first = nullptr;
            }
            else if (priority < nextPriority)
                nextPriority = priority;
        }
        mLowestDeferredPriority = nextPriority;
        if (nextPriority == INT_MAX)
        {
            mDeferredOverlays.clear();
            return;
        }
        if (nextPriority >= maxPriority)
            return;
    }
}
} // namespace Vexa
