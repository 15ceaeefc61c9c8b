// Interim widget manager.
#include "WidgetManager.h"

#include "Widget.h"

namespace Vexa
{
namespace
{
// A widget counts only when its own Update turned its dirty mark on. A widget that was already
// dirty before Update does not make the result true. Children are updated right after their
// parent, depth first.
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

// Each dirty widget has its mark cleared and its draw count raised. Children are visited whether
// or not their parent was dirty.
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

// Maps the click count to a button bit. Negative counts give 2 (right), 3 gives 4 (middle), and
// every other count, 1 and 2 included, gives 1 (left).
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
    // Pointing the root at itself lets AddWidget hand this manager to each direct child.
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
    // The manager itself counts as drawn only when it was dirty and has an image. Its own mark is
    // cleared either way.
    const bool drewSelf = mDirty && mImage != nullptr;
    mDirty = false;
    // DrawAll is evaluated before drewSelf so the children are always drawn. The other order would
    // skip them whenever the manager itself drew.
    return DrawAll(this) || drewSelf;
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

void WidgetManager::RemoveWidget(Widget* widget)
{
    // Every pointer the manager keeps to the widget is cleared before it is detached, so no later
    // input or focus call reaches it.
    if (mFocusWidget == widget)
        mFocusWidget = nullptr;
    if (mOverWidget == widget)
        mOverWidget = nullptr;
    if (mLastDownWidget == widget)
        mLastDownWidget = nullptr;
    if (mBaseModalWidget == widget)
        mBaseModalWidget = nullptr;
    WidgetContainer::RemoveWidget(widget);
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
        return;
    if (mFocusWidget != nullptr)
        mFocusWidget->LostFocus();
    mFocusWidget = widget;
    // The new widget is told of focus only while the manager itself has focus. Otherwise the
    // manager's GotFocus delivers it later.
    if (mFocusWidget != nullptr && mHasFocus)
        mFocusWidget->GotFocus();
}

void WidgetManager::RemapMouse(int& x, int& y)
{
    // Scales the point from the source rectangle to the destination one using integer division.
    // For example, source 0,0,800,600 and destination 0,0,400,300 turn x 200 into 100. A source
    // with no width or no height leaves the point unchanged.
    if (mMouseSourceRect.mWidth > 0 && mMouseSourceRect.mHeight > 0)
    {
        x = (x - mMouseSourceRect.mX) * mMouseDestRect.mWidth / mMouseSourceRect.mWidth + mMouseDestRect.mX;
        y = (y - mMouseSourceRect.mY) * mMouseDestRect.mHeight / mMouseSourceRect.mHeight + mMouseDestRect.mY;
    }
}

Widget* WidgetManager::GetWidgetAt(int x, int y)
{
    // Searches direct children from the last added back, so the latest added widget wins where
    // widgets overlap. Grandchildren are not searched, and the right and bottom edges count as
    // outside.
    for (auto it = mWidgets.rbegin(); it != mWidgets.rend(); ++it)
    {
        Widget* widget = *it;
        if (widget->mVisible && widget->mAcceptsMouse && x >= widget->mX && x < widget->mX + widget->mWidth &&
            y >= widget->mY && y < widget->mY + widget->mHeight)
            return widget;
    }
    return nullptr;
}

void WidgetManager::SetOverWidget(Widget* widget)
{
    if (widget == mOverWidget)
        return;
    if (mOverWidget != nullptr)
    {
        mOverWidget->mIsOver = false;
        mOverWidget->MouseLeave();
    }
    mOverWidget = widget;
    if (mOverWidget != nullptr)
    {
        mOverWidget->mIsOver = true;
        mOverWidget->MouseEnter();
    }
}

bool WidgetManager::MouseMove(int x, int y)
{
    mLastMouseX = x;
    mLastMouseY = y;
    mMouseIn = true;
    // While a button captured on a widget is held, motion goes to that widget as a drag and the
    // hover widget is not updated.
    if (mCaptureButtons != 0 && mLastDownWidget != nullptr)
    {
        mLastDownWidget->MouseDrag(x - mLastDownWidget->mX, y - mLastDownWidget->mY);
        return true;
    }
    SetOverWidget(GetWidgetAt(x, y));
    if (mOverWidget != nullptr)
        mOverWidget->MouseMove(x - mOverWidget->mX, y - mOverWidget->mY);
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int clickCount)
{
    const int bit = ButtonBit(clickCount);
    mDownButtons |= bit;
    mLastMouseX = x;
    mLastMouseY = y;
    // A new target is picked only when no capture is active. A second button pressed during a
    // capture goes to the widget that got the first press.
    if (mLastDownWidget == nullptr || mCaptureButtons == 0)
    {
        mLastDownWidget = GetWidgetAt(x, y);
        // Clearing the capture bits here drops any stale bits left from an earlier target.
        mCaptureButtons = 0;
    }
    Widget* widget = mLastDownWidget;
    if (widget != nullptr)
    {
        mCaptureButtons |= bit;
        if (widget->mWantsFocus)
            SetFocus(widget);
        widget->MouseDown(x - widget->mX, y - widget->mY, clickCount);
    }
    return true;
}

bool WidgetManager::MouseUp(int x, int y, int clickCount)
{
    const int bit = ButtonBit(clickCount);
    mDownButtons &= ~bit;
    // Only the release of a button captured on the press widget reaches a widget.
    if (mLastDownWidget != nullptr && (mCaptureButtons & bit) != 0)
    {
        Widget* widget = mLastDownWidget;
        mCaptureButtons &= ~bit;
        // Once no captured button remains, the capture is cleared before the widget's MouseUp
        // runs.
        if (mCaptureButtons == 0)
            mLastDownWidget = nullptr;
        widget->MouseUp(x - widget->mX, y - widget->mY, clickCount);
    }
    mLastMouseX = x;
    mLastMouseY = y;
    return true;
}

bool WidgetManager::MouseExit(int, int)
{
    mMouseIn = false;
    SetOverWidget(nullptr);
    return true;
}

void WidgetManager::MouseWheel(int delta)
{
    if (mFocusWidget != nullptr)
        mFocusWidget->MouseWheel(delta);
}

bool WidgetManager::KeyDown(KeyCode key)
{
    // Only codes 0 to 254 are tracked in mKeyDown; other codes still reach the focus widget.
    if (key >= 0 && key < 0xFF)
        mKeyDown[key] = true;
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyDown(key);
    return true;
}

bool WidgetManager::KeyUp(KeyCode key)
{
    if (key >= 0 && key < 0xFF)
        mKeyDown[key] = false;
    // A Tab release while Control is held is consumed and not passed to the focus widget.
    if (key == KEYCODE_TAB && mKeyDown[KEYCODE_CONTROL])
        return true;
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyUp(key);
    return true;
}

bool WidgetManager::KeyChar(char c)
{
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyChar(c);
    return true;
}

void WidgetManager::GotFocus()
{
    if (mHasFocus)
        return;
    mHasFocus = true;
    if (mFocusWidget != nullptr)
        mFocusWidget->GotFocus();
}

void WidgetManager::LostFocus()
{
    if (!mHasFocus)
        return;
    mDownButtons = 0;
    // Every key still marked down is released through KeyUp before mHasFocus clears, so the focus
    // widget gets a KeyUp for each one.
    for (int key = 0; key < 0xFF; ++key)
        if (mKeyDown[key])
            KeyUp(static_cast<KeyCode>(key));
    mHasFocus = false;
    if (mFocusWidget != nullptr)
        mFocusWidget->LostFocus();
}

void WidgetManager::DoMouseUps()
{
    mDownButtons = 0;
    if (mLastDownWidget != nullptr)
    {
        // Indexed by capture bit: bit 0 sends click count 1, bit 1 sends -1 and bit 2 sends 3.
        // These are the counts that ButtonBit maps back to those same bits.
        static const int kCounts[3] = {1, -1, 3};
        for (int i = 0; i < 3; ++i)
            if ((mCaptureButtons & (1 << i)) != 0)
                mLastDownWidget->MouseUp(mLastMouseX - mLastDownWidget->mX, mLastMouseY - mLastDownWidget->mY,
                                         kCounts[i]);
    }
    mCaptureButtons = 0;
    mLastDownWidget = nullptr;
}
} // namespace Vexa
