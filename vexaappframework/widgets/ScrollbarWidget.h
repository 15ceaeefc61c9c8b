// ScrollbarWidget: a drawn scroll bar with an arrow button at each end, a track and a thumb sized by the
// visible share; its value runs from 0 to the maximum less the page size and every change is reported
// to its ScrollListener. Held arrows and track parts repeat after a delay.
#pragma once

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace Vexa
{
class ScrollbuttonWidget;
class ScrollListener;

// Owns its two arrow buttons (children); the listener is not owned and must be set.
class ScrollbarWidget : public Widget, public ButtonListener
{
public:
    ScrollbuttonWidget* mUpButton;
    ScrollbuttonWidget* mDownButton;
    bool mInvisIfNoScroll = false;
    int mId;
    double mValue = 0.0;
    double mMaxValue = 0.0;
    double mPageSize = 0.0;
    bool mHorizontal = false;
    bool mDragging = false;
    int mDragThumbPos = 0;
    int mDragMouseX = 0;
    int mDragMouseY = 0;
    int mPressedTrack = 0; // 0 none, 1 before the thumb, 2 after it
    int mTrackTicks = 0;
    int mArrowTicks = 0;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    ScrollListener* mScrollListener;

    ScrollbarWidget(int id, ScrollListener* listener);
    ~ScrollbarWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int btnNum, int clickCount) override;
    void MouseUp(int x, int y, int btnNum, int clickCount) override;
    void MouseDrag(int x, int y) override;

    virtual void SetInvisIfNoScroll(bool invisIfNoScroll);
    virtual void SetMaxValue(double maxValue);
    virtual void SetPageSize(double pageSize);
    virtual void SetValue(double value);
    virtual void SetHorizontal(bool horizontal);
    virtual void ResizeScrollbar(int x, int y, int width, int height);
    virtual bool AtBottom();
    virtual void GoToBottom();
    virtual void DrawThumb(Graphics* g, int x, int y, int width, int height);
    virtual int GetTrackSize();
    virtual int GetThumbSize();
    virtual int GetThumbPosition();
    virtual void ClampValue();
    virtual void SetThumbPosition(int position);
    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void ButtonDownTick(int id) override;
    virtual int ThumbCompare(int x, int y);
};
} // namespace Vexa
