// TPoint<T>: a point of two coordinates, used over int and double.
#pragma once

namespace Vexa
{

template <typename T> class TPoint
{
public:
    T mX;
    T mY;

    TPoint() : mX(0), mY(0) {}
    TPoint(T theX, T theY) : mX(theX), mY(theY) {}
    TPoint(const TPoint& thePoint) = default;
    TPoint& operator=(const TPoint& thePoint) = default;

    TPoint operator+(const TPoint& thePoint) const { return TPoint(mX + thePoint.mX, mY + thePoint.mY); }
    TPoint operator-(const TPoint& thePoint) const { return TPoint(mX - thePoint.mX, mY - thePoint.mY); }
    bool operator!=(const TPoint& thePoint) const { return mX != thePoint.mX || mY != thePoint.mY; }
};

} // namespace Vexa
