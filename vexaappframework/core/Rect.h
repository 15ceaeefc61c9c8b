// TRect<T>: an axis-aligned rectangle over int or double covering [mX, mX + mWidth) x [mY, mY + mHeight).
// Zero or negative sizes are representable; such a rectangle contains no point.
#pragma once

#include "core/Point.h"

#include <cstdint>

// The port layer's Win32-style rectangle (left, top, right, bottom as signed 32-bit), defined with the
// Win32-style calls; ToRECT needs its definition only where it is called.
struct tagRECT;

namespace Vexa
{

template <typename T> class TRect
{
public:
    T mX;
    T mY;
    T mWidth;
    T mHeight;

    TRect() : mX(0), mY(0), mWidth(0), mHeight(0) {}
    TRect(T theX, T theY, T theWidth, T theHeight) : mX(theX), mY(theY), mWidth(theWidth), mHeight(theHeight)
    {
    }
    TRect(const TRect& theRect) = default;
    TRect& operator=(const TRect& theRect) = default;

    bool Contains(T theX, T theY) const
    {
        return theX >= mX && theX < mX + mWidth && theY >= mY && theY < mY + mHeight;
    }

    bool Contains(const TPoint<T>& thePoint) const { return Contains(thePoint.mX, thePoint.mY); }

    // True only when the overlap has positive extent both ways: rectangles sharing an edge do not intersect.
    bool Intersects(const TRect& theRect) const
    {
        return theRect.mX + theRect.mWidth > mX && theRect.mY + theRect.mHeight > mY &&
               theRect.mX < mX + mWidth && theRect.mY < mY + mHeight;
    }

    // The overlap, or (0, 0, 0, 0) when there is none. Rectangles touching along an edge give a
    // rectangle of zero width or height at the contact.
    TRect Intersection(const TRect& theRect) const
    {
        T aLeft = mX > theRect.mX ? mX : theRect.mX;
        T aRight = mX + mWidth < theRect.mX + theRect.mWidth ? mX + mWidth : theRect.mX + theRect.mWidth;
        T aTop = mY > theRect.mY ? mY : theRect.mY;
        T aBottom = mY + mHeight < theRect.mY + theRect.mHeight ? mY + mHeight : theRect.mY + theRect.mHeight;
        if (aRight - aLeft < 0 || aBottom - aTop < 0)
            return TRect();
        return TRect(aLeft, aTop, aRight - aLeft, aBottom - aTop);
    }

    void Offset(T theDX, T theDY)
    {
        mX += theDX;
        mY += theDY;
    }

    // left = mX, top = mY, right = mX + mWidth, bottom = mY + mHeight.
    template <typename R = tagRECT> R ToRECT() const
    {
        R aRect;
        aRect.left = static_cast<int32_t>(mX);
        aRect.top = static_cast<int32_t>(mY);
        aRect.right = static_cast<int32_t>(mX + mWidth);
        aRect.bottom = static_cast<int32_t>(mY + mHeight);
        return aRect;
    }

    bool operator==(const TRect& theRect) const
    {
        return mX == theRect.mX && mY == theRect.mY && mWidth == theRect.mWidth && mHeight == theRect.mHeight;
    }
};

} // namespace Vexa
