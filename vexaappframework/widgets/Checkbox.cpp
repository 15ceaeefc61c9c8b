// Checkbox: toggling and the three looks.
#include "widgets/Checkbox.h"

#include "widgets/CheckboxListener.h"
#include "graphics/Graphics.h"

namespace Vexa
{
// Implements the check box. SetChecked stores a state and can notify the listener, while any
// four-argument mouse-down flips the state and always notifies a non-null listener. Draw picks one
// of three looks from which images and rectangles are set.
Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : mListener(listener), mId(id), mImageUnchecked(uncheckedImage), mImageChecked(checkedImage)
{
    mFingerOnHover = true;
}

Checkbox::~Checkbox() = default;

bool Checkbox::IsChecked()
{
    return mChecked;
}

void Checkbox::SetChecked(bool checked, bool notify)
{
    mChecked = checked;
    // Passing notify as false lets code set the state without triggering the listener's callback.
    if (notify && mListener != nullptr)
        mListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

void Checkbox::MouseDown(int x, int y, int clickCount)
{
    // The three-argument form goes straight to the base class, so toggling happens only in the
    // four-argument overload.
    Widget::MouseDown(x, y, clickCount);
}

void Checkbox::MouseDown(int, int, int, int)
{
    // Every mouse-down toggles the state, whatever the button number or click count.
    mChecked = !mChecked;
    if (mListener != nullptr)
        mListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

void Checkbox::Draw(Graphics* g)
{
    // Two whole images are used only when no checked rectangle is set and both image pointers are
    // present.
    if (mRectChecked.mWidth == 0 && mImageChecked != nullptr && mImageUnchecked != nullptr)
    {
        g->DrawImage(mChecked ? mImageChecked : mImageUnchecked, 0, 0);
    }
    else if (mRectChecked.mWidth != 0 && mImageUnchecked != nullptr)
    {
        // With a checked rectangle, mImageUnchecked serves as a sheet, and the state picks which
        // rectangle of it is drawn.
        g->DrawImage(mImageUnchecked, 0, 0, mChecked ? mRectChecked : mRectUnchecked);
    }
    else if (mImageUnchecked == nullptr && mImageChecked == nullptr)
    {
        // With no images, an outline-coloured fill is covered by the box colour one pixel in, and
        // the cross is drawn as two diagonals inside the outline.
        g->SetColor(mOutlineColor);
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(mBoxColor);
        g->FillRect(1, 1, mWidth - 2, mHeight - 2);
        if (mChecked)
        {
            g->SetColor(mCrossColor);
            g->DrawLine(1, 1, mWidth - 2, mHeight - 2);
            g->DrawLine(mWidth - 1, 1, 1, mHeight - 2);
        }
    }
}
} // namespace Vexa
