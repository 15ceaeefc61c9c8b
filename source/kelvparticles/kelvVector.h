// kelvVector: the particle engine's 2D vector of two single-precision floats.
#pragma once

#include <cmath>

#include "kelvparticles/kelvMath.h"

namespace Kelv
{
class kelvVector
{
public:
    float x;
    float y;

    kelvVector() : x(0.0f), y(0.0f) {}
    kelvVector(float theX, float theY) : x(theX), y(theY) {}

    kelvVector operator-(const kelvVector& v) const { return kelvVector(x - v.x, y - v.y); }
    kelvVector operator+(const kelvVector& v) const { return kelvVector(x + v.x, y + v.y); }
    kelvVector operator*(float factor) const { return kelvVector(x * factor, y * factor); }
    kelvVector& operator+=(const kelvVector& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    kelvVector& operator*=(float factor)
    {
        x *= factor;
        y *= factor;
        return *this;
    }

    float Dot(const kelvVector* v) const { return x * v->x + y * v->y; }

    // Scales the vector to unit length with the fast inverse square root (a zero vector stays zero,
    // since zero times the estimate is zero) and returns it.
    kelvVector& Normalize()
    {
        const float scale = InvSqrt(Dot(this));
        x *= scale;
        y *= scale;
        return *this;
    }

    // With null (as the engine calls it), the vector's own angle atan2(y, x) in radians; with another
    // vector, the unsigned angle between the two, 0 .. pi.
    float Angle(const kelvVector* v = nullptr) const
    {
        if (v == nullptr)
            return std::atan2(y, x);
        kelvVector a = *this;
        kelvVector b = *v;
        const float cosine = a.Normalize().Dot(&b.Normalize());
        return std::acos(cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine));
    }
};
} // namespace Kelv
