// ScrollbarWidget: value clamping, thumb geometry, track and arrow repeat, drawing.
#include "widgets/ScrollbarWidget.h"

#include <algorithm>

#include "graphics/Graphics.h"
#include "widgets/ScrollListener.h"
#include "widgets/ScrollbuttonWidget.h"

namespace Vexa
{
// Keeps a scroll value between 0 and the maximum less the page size, reports it to the listener,
// and turns mouse input on the arrows, the track and the thumb into value changes. The setters for
// maximum, page size and value all pass through ClampValue, which also enables or disables the bar
// and both arrows and, when hiding is on, shows or hides them by whether there is room to scroll.
// Thumb size and position are worked out from the value on each call, so Draw and ThumbCompare
// follow the current value. Held arrows repeat through ButtonDownTick and a held track part
// through Update, each after a delay counted in ticks.
ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener) : mId(id), mScrollListener(listener)
{
    SetDisabled(true);
    mUpButton = new ScrollbuttonWidget(0, this, 0);
    mUpButton->SetDisabled(true);
    mDownButton = new ScrollbuttonWidget(1, this, 0);
    mDownButton->SetDisabled(true);
    AddWidget(mUpButton);
    AddWidget(mDownButton);
}

ScrollbarWidget::~ScrollbarWidget()
{
    RemoveAllWidgets(true, false);
}

void ScrollbarWidget::SetInvisIfNoScroll(bool invisIfNoScroll)
{
    mInvisIfNoScroll = invisIfNoScroll;
    // Only turning the option on hides the bar at once; turning it off leaves visibility as it is,
    // because ClampValue touches visibility only while the option is on.
    if (invisIfNoScroll)
    {
        SetVisible(false);
        mDownButton->SetVisible(false);
        mUpButton->SetVisible(false);
    }
}

void ScrollbarWidget::SetMaxValue(double maxValue)
{
    mMaxValue = maxValue;
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetPageSize(double pageSize)
{
    mPageSize = pageSize;
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetValue(double value)
{
    mValue = value;
    ClampValue();
    // The listener gets the clamped value; if clamping changed it, ClampValue has already reported
    // it once.
    mScrollListener->ScrollPosition(mId, mValue);
    MarkDirty();
}

void ScrollbarWidget::SetHorizontal(bool horizontal)
{
    mHorizontal = horizontal;
    mUpButton->mHorizontal = horizontal;
    mDownButton->mHorizontal = horizontal;
}

void ScrollbarWidget::ResizeScrollbar(int x, int y, int width, int height)
{
    Resize(x, y, width, height);
    if (mHorizontal)
    {
        // The arrow buttons are squares as thick as the bar, one at each end: a vertical bar of 16
        // by 200 gets 16 by 16 buttons at y 0 and y 184.
        mUpButton->Resize(0, 0, height, height);
        mDownButton->Resize(width - height, 0, height, height);
    }
    else
    {
        mUpButton->Resize(0, 0, width, width);
        mDownButton->Resize(0, height - width, width, width);
    }
}

bool ScrollbarWidget::AtBottom()
{
    // Anything within one unit of the end counts as the bottom, so a fractional value near the end
    // still counts.
    return mMaxValue - mPageSize - mValue <= 1.0;
}

void ScrollbarWidget::GoToBottom()
{
    // With a maximum of 100 and a page of 30 this gives 70; a page larger than the maximum gives a
    // negative value, which clamping turns into 0.
    mValue = mMaxValue - mPageSize;
    ClampValue();
    SetValue(mValue);
}

void ScrollbarWidget::ClampValue()
{
    // The upper bound is applied before the lower one, so when the page exceeds the maximum the
    // value ends at 0: a maximum of 20 and a page of 30 give -10, then 0.
    const double old = mValue;
    if (mValue > mMaxValue - mPageSize)
        mValue = mMaxValue - mPageSize;
    if (mValue < 0.0)
        mValue = 0.0;
    // A page equal to the maximum also counts as nothing to scroll.
    const bool canScroll = mPageSize < mMaxValue;
    SetDisabled(!canScroll);
    mUpButton->SetDisabled(!canScroll);
    mDownButton->SetDisabled(!canScroll);
    if (mInvisIfNoScroll)
    {
        SetVisible(canScroll);
        mDownButton->SetVisible(canScroll);
        mUpButton->SetVisible(canScroll);
    }
    // The listener is told here only when clamping moved the value.
    if (mValue != old)
        mScrollListener->ScrollPosition(mId, mValue);
}

// ---- Geometry ----
int ScrollbarWidget::GetTrackSize()
{
    // The track excludes both arrows; the up button's width serves as the length of each, because
    // ResizeScrollbar makes both square.
    return (mHorizontal ? mWidth : mHeight) - 2 * mUpButton->mWidth;
}

int ScrollbarWidget::GetThumbSize()
{
    // With no thumb, Draw skips it. With a track of 168, a page of 30 and a maximum of 100: 168 *
    // 0.3 = 50.4, plus 0.5, truncated to 50. The thumb is never smaller than 8.
    if (mPageSize > mMaxValue)
        return 0;
    if (mMaxValue <= 0.0) // empty range: the thumb fills the track rather than sizing by 0 / 0
        return std::max(8, GetTrackSize());
    return std::max(8, static_cast<int>(GetTrackSize() * mPageSize / mMaxValue + 0.5));
}

// With no range (page equal to the maximum) the thumb stays at the track's start.
int ScrollbarWidget::GetThumbPosition()
{
    if (mPageSize > mMaxValue || mMaxValue - mPageSize <= 0.0)
        return mUpButton->mWidth;
    // With a value of 35, a track of 168, a thumb of 50 and a range of 70: 35 * 118 / 70 = 59,
    // plus the 16-pixel up button gives 75 in bar coordinates.
    return static_cast<int>(mValue * (GetTrackSize() - GetThumbSize()) / (mMaxValue - mPageSize) + 0.5) +
           mUpButton->mWidth;
}

// A thumb that fills its track leaves no room to move: the value is kept rather than dividing by zero.
void ScrollbarWidget::SetThumbPosition(int position)
{
    // This is the inverse of GetThumbPosition: position 75 gives (75 - 16) * 70 / 118 = 35.
    // SetValue then clamps a position dragged past either end.
    const int room = GetTrackSize() - GetThumbSize();
    if (room <= 0)
        return;
    SetValue((position - mUpButton->mWidth) * (mMaxValue - mPageSize) / room);
}

int ScrollbarWidget::ThumbCompare(int x, int y)
{
    // Only the coordinate along the bar's axis counts: -1 is before the thumb, 1 is after it and 0
    // is on it.
    const int c = mHorizontal ? x : y;
    const int position = GetThumbPosition();
    if (c < position)
        return -1;
    if (c >= position + GetThumbSize())
        return 1;
    return 0;
}

// ---- Arrows ----
void ScrollbarWidget::ButtonPress(int id)
{
    // Resetting the tick count gives each new press the full delay before repeating. Button id 0
    // is the up button built in the constructor and steps back one unit.
    mArrowTicks = 0;
    SetValue(id == 0 ? mValue - 1.0 : mValue + 1.0);
}

void ScrollbarWidget::ButtonDepress(int) {}

void ScrollbarWidget::ButtonDownTick(int id)
{
    // The first repeat comes after more than 24 ticks; holding the count at 24 then steps again on
    // every later tick.
    mArrowTicks++;
    if (mArrowTicks > 24)
    {
        SetValue(id == 0 ? mValue - 1.0 : mValue + 1.0);
        mArrowTicks = 24;
    }
}

// ---- Mouse on the bar ----
void ScrollbarWidget::MouseDown(int x, int y, int btnNum, int clickCount)
{
    Widget::MouseDown(x, y, btnNum, clickCount);
    if (!mDisabled)
    {
        const int side = ThumbCompare(x, y);
        if (side == 0)
        {
            // The thumb and mouse positions at drag start are kept, so the thumb moves by the
            // mouse's offset and does not jump to the cursor.
            mDragging = true;
            mDragThumbPos = GetThumbPosition();
            mDragMouseX = x;
            mDragMouseY = y;
        }
        else if (side < 0)
        {
            // A click before the thumb moves back one page and marks that part as held, so Update
            // repeats it.
            SetValue(mValue - mPageSize);
            mPressedTrack = 1;
            mTrackTicks = 0;
        }
        else
        {
            SetValue(mValue + mPageSize);
            mPressedTrack = 2;
            mTrackTicks = 0;
        }
    }
    // The last mouse position is kept even when disabled; Update uses it to check that the cursor
    // is still on the held side.
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseDrag(int x, int y)
{
    Widget::MouseDrag(x, y);
    if (mDragging)
    {
        // For example, a thumb at 75 grabbed at y 80 and dragged to y 100 is asked to move to 95.
        if (mHorizontal)
            SetThumbPosition(mDragThumbPos + x - mDragMouseX);
        else
            SetThumbPosition(mDragThumbPos + y - mDragMouseY);
    }
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseUp(int x, int y, int btnNum, int clickCount)
{
    Widget::MouseUp(x, y, btnNum, clickCount);
    // Releasing ends both paging and dragging; MarkDirty redraws the held track part in its idle
    // colour.
    mPressedTrack = 0;
    mDragging = false;
    MarkDirty();
}

void ScrollbarWidget::Update()
{
    Widget::Update();
    if (mPressedTrack == 0)
        return;
    const int wanted = mPressedTrack == 1 ? -1 : 1;
    // Paging stops once the thumb has moved under the cursor, which is when the cursor is no
    // longer on the held side.
    if (ThumbCompare(mLastMouseX, mLastMouseY) != wanted)
    {
        mPressedTrack = 0;
        MarkDirty();
        return;
    }
    mTrackTicks++;
    // The first repeat comes after 25 ticks; resetting to 20 makes later repeats come every 5
    // ticks.
    if (mTrackTicks > 24)
    {
        SetValue(mPressedTrack == 1 ? mValue - mPageSize : mValue + mPageSize);
        mTrackTicks = 20;
    }
}

// ---- Drawing ----
void ScrollbarWidget::DrawThumb(Graphics* g, int x, int y, int width, int height)
{
    // A bevel: a light grey fill, a white highlight at the top and left, a black edge at the
    // bottom and right, and a dark grey inner shadow.
    g->SetColor(Color(212, 212, 212, 255));
    g->FillRect(x, y, width, height);
    g->SetColor(Color(255, 255, 255, 255));
    g->FillRect(x + 1, y + 1, width - 2, 1);
    g->FillRect(x + 1, y + 1, 1, height - 2);
    g->SetColor(Color(0, 0, 0, 255));
    g->FillRect(x, y + height - 1, width, 1);
    g->FillRect(x + width - 1, y, 1, height);
    g->SetColor(Color(132, 132, 132, 255));
    g->FillRect(x + 1, y + height - 2, width - 2, 1);
    g->FillRect(x + width - 2, y + 1, 1, height - 2);
}

void ScrollbarWidget::Draw(Graphics* g)
{
    // The track is drawn in two parts split at the thumb, each dark only while that part is held.
    // When the page exceeds the maximum the size is 0 and the position is the up button's width,
    // so the two parts meet there and no thumb is drawn.
    const int s = GetThumbSize();
    const int p = GetThumbPosition();
    const Color held(48, 48, 48, 255);
    const Color idle(232, 232, 232, 255);
    g->SetColor(mPressedTrack == 1 ? held : idle);
    if (mHorizontal)
        g->FillRect(0, 0, p, mHeight);
    else
        g->FillRect(0, 0, mWidth, p);
    if (s > 0)
    {
        if (mHorizontal)
            DrawThumb(g, p, 0, s, mHeight);
        else
            DrawThumb(g, 0, p, mWidth, s);
    }
    g->SetColor(mPressedTrack == 2 ? held : idle);
    if (mHorizontal)
        g->FillRect(p + s, 0, mWidth - p - s, mHeight);
    else
        g->FillRect(0, p + s, mWidth, mHeight - p - s);
}
} // namespace Vexa
