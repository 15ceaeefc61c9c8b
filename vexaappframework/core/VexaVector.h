// VexaVector2 and VexaVector3: single-precision vectors of two and three components.
#pragma once

#include <cmath>

namespace Vexa
{

class VexaVector2
{
public:
    float x;
    float y;

    VexaVector2() : x(0), y(0) {}
    VexaVector2(float theX, float theY) : x(theX), y(theY) {}

    VexaVector2 operator*(float theScale) const { return VexaVector2(x * theScale, y * theScale); }
    VexaVector2 operator/(float theDivisor) const { return VexaVector2(x / theDivisor, y / theDivisor); }
    VexaVector2 operator-(const VexaVector2& theVector) const
    {
        return VexaVector2(x - theVector.x, y - theVector.y);
    }

    VexaVector2& operator+=(const VexaVector2& theVector)
    {
        x += theVector.x;
        y += theVector.y;
        return *this;
    }

    VexaVector2& operator-=(const VexaVector2& theVector)
    {
        x -= theVector.x;
        y -= theVector.y;
        return *this;
    }

    VexaVector2& operator*=(float theScale)
    {
        x *= theScale;
        y *= theScale;
        return *this;
    }

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    float MagnitudeSquared() const { return x * x + y * y; }

    // A unit vector in the same direction; the zero vector stays zero. This vector is left unchanged.
    VexaVector2 Normalize() const
    {
        float aMagnitude = Magnitude();
        if (aMagnitude == 0.0f)
            return *this;
        return *this / aMagnitude;
    }

    // The vector turned a quarter left: (-y, x).
    VexaVector2 Perp() const { return VexaVector2(-y, x); }
};

class VexaVector3
{
public:
    float x;
    float y;
    float z;

    VexaVector3() : x(0), y(0), z(0) {}
    VexaVector3(float theX, float theY, float theZ) : x(theX), y(theY), z(theZ) {}
};

} // namespace Vexa
