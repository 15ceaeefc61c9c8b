// kelvColor: the particle engine's colour of four single-precision channels, each meant to be 0 .. 1.
#pragma once

#include <cstdint>

namespace Kelv
{
class kelvColor
{
public:
    float r;
    float g;
    float b;
    float a;

    kelvColor() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    kelvColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    kelvColor operator*(float factor) const
    {
        return kelvColor(r * factor, g * factor, b * factor, a * factor);
    }
    kelvColor& operator+=(const kelvColor& c)
    {
        r += c.r;
        g += c.g;
        b += c.b;
        a += c.a;
        return *this;
    }

    // The colour as the pixel word 0xAARRGGBB: each channel times 255, cut to 0 .. 255 (a channel that
    // has run past its range, or is not a number, takes the nearer end) and truncated toward zero.
    uint32_t GetHWColor() const;
};
} // namespace Kelv
