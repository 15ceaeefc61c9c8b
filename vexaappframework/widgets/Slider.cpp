// Slider: thumb placement, dragging, track clicks and the three-part track.
#include "widgets/Slider.h"

#include <algorithm>

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "widgets/SliderListener.h"

namespace Vexa
{
// Holds a value from 0.0 to 1.0 and places the thumb at that share of the free room, the length
// less the thumb's size. A press on the thumb starts a drag that keeps the grab offset, and a
// press elsewhere jumps the value; the listener hears of changes during a drag and gets the value
// on every release. Draw splits the track image into three equal cells: an end cap at each end and
// the middle cell repeated and clipped between them.
Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mSliderListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage)
{
}

void Slider::SetValue(double value)
{
    // Setting the value directly clamps it but does not tell the listener.
    mValue = std::clamp(value, 0.0, 1.0);
    MarkDirtyFull();
}

bool Slider::HasTransparencies()
{
    return true;
}

int Slider::ThumbPos()
{
    // With a width of 200, a thumb 20 wide and a value of 0.5, the thumb sits at 90.
    if (mHorizontal)
        return static_cast<int>(mValue * (mWidth - mThumbImage->GetWidth()));
    return static_cast<int>(mValue * (mHeight - mThumbImage->GetHeight()));
}

bool Slider::OnThumb(int x, int y)
{
    // Without a thumb image nothing counts as a hit, so no drag can start.
    if (mThumbImage == nullptr)
        return false;
    const int position = ThumbPos();
    const int c = mHorizontal ? x : y;
    const int size = mHorizontal ? mThumbImage->GetWidth() : mThumbImage->GetHeight();
    return c >= position && c < position + size;
}

void Slider::MouseDown(int x, int y, int)
{
    if (OnThumb(x, y))
    {
        SetAppCursor(CURSOR_DRAGGING);
        mDragging = true;
        // The grab offset keeps the thumb under the same point while dragging: a thumb at 90
        // pressed at x 95 gives 5.
        if (mHorizontal)
            mGrabX = x - ThumbPos();
        else
            mGrabY = y - ThumbPos();
    }
    else if (mHorizontal && mWidth > 0)
        SetValue(static_cast<double>(x) / mWidth);
    else if (!mHorizontal && mHeight > 0)
        SetValue(static_cast<double>(y) / mHeight);
}

void Slider::MouseDrag(int x, int y)
{
    if (!mDragging || mThumbImage == nullptr)
        return;
    const double old = mValue;
    const int room = mHorizontal ? mWidth - mThumbImage->GetWidth() : mHeight - mThumbImage->GetHeight();
    // A thumb as long as the slider leaves no room, and the value stays as it is.
    if (room <= 0)
        return;
    const double value =
        mHorizontal ? static_cast<double>(x - mGrabX) / room : static_cast<double>(y - mGrabY) / room;
    mValue = std::clamp(value, 0.0, 1.0);
    // The listener is told only when the clamped value changed.
    if (mValue != old)
    {
        mSliderListener->SliderVal(mId, mValue);
        MarkDirtyFull();
    }
}

void Slider::MouseUp(int, int)
{
    mDragging = false;
    SetAppCursor(CURSOR_POINTER);
    // Every release reports the value, with or without a drag, so a track click reaches the
    // listener here.
    mSliderListener->SliderVal(mId, mValue);
}

void Slider::MouseMove(int x, int y)
{
    SetAppCursor(OnThumb(x, y) ? CURSOR_DRAGGING : CURSOR_POINTER);
}

void Slider::MouseLeave()
{
    // During a drag the cursor keeps its dragging shape when the mouse leaves the slider.
    if (!mDragging)
        SetAppCursor(CURSOR_POINTER);
}

void Slider::Draw(Graphics* g)
{
    if (mTrackImage != nullptr)
    {
        if (mHorizontal)
        {
            // A 30-pixel-wide track image gives three cells of 10, centred vertically in the
            // slider.
            const int cw = mTrackImage->GetWidth() / 3;
            const int ch = mTrackImage->GetHeight();
            const int y = (mHeight - ch) / 2;
            g->DrawImage(mTrackImage, 0, y, TRect<int>(0, 0, cw, ch));
            if (cw > 0)
            {
                // The copy takes the clip, so the end caps drawn on g are not clipped.
                Graphics middle(*g);
                middle.ClipRect(cw, y, mWidth - 2 * cw, ch);
                // For a width of 100 and cells of 10, (100 - 10 - 1) / 10 = 8 middle cells at x 10
                // to 80 fill the gap up to the right cap at 90; the clip trims any cell that would
                // run into a cap.
                for (int i = 0; i < (mWidth - cw - 1) / cw; i++)
                    middle.DrawImage(mTrackImage, cw * (i + 1), y, TRect<int>(cw, 0, cw, ch));
            }
            g->DrawImage(mTrackImage, mWidth - cw, y, TRect<int>(2 * cw, 0, cw, ch));
        }
        else
        {
            const int cw = mTrackImage->GetWidth();
            const int ch = mTrackImage->GetHeight() / 3;
            g->DrawImage(mTrackImage, 0, 0, TRect<int>(0, 0, cw, ch));
            if (ch > 0)
            {
                Graphics middle(*g);
                middle.ClipRect(0, ch, cw, mHeight - 2 * ch);
                for (int i = 0; i < (mHeight - ch - 1) / ch; i++)
                    middle.DrawImage(mTrackImage, 0, ch * (i + 1), TRect<int>(0, ch, cw, ch));
            }
            g->DrawImage(mTrackImage, 0, mHeight - ch, TRect<int>(0, 2 * ch, cw, ch));
        }
    }
    if (mThumbImage != nullptr)
    {
        // The thumb is centred across the track, matching ThumbPos along it.
        if (mHorizontal)
            g->DrawImage(mThumbImage, static_cast<int>(mValue * (mWidth - mThumbImage->GetWidth())),
                         (mHeight - mThumbImage->GetHeight()) / 2);
        else
            g->DrawImage(mThumbImage, (mWidth - mThumbImage->GetWidth()) / 2,
                         static_cast<int>(mValue * (mHeight - mThumbImage->GetHeight())));
    }
}
} // namespace Vexa
