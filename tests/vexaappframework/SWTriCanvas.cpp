// Test helpers for the triangle rasterizer.
#include "SWTriCanvas.h"

#include <cmath>

namespace swtest
{
// The store covers the guard band as well and starts out wholly kGuardWord; the loop then
// overwrites only the inner width x height pixels with fill. A 4 x 3 canvas, for example, holds (4
// + 16) * (3 + 16) = 380 words.
Canvas::Canvas(int width, int height, uint32_t fill)
    : mWidth(width), mHeight(height),
      mStore(static_cast<size_t>((width + 2 * kGuard) * (height + 2 * kGuard)), kGuardWord)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            At(x, y) = fill;
}

bool Canvas::GuardIntact() const
{
    // Coordinates run from -kGuard so the whole padded area is visited; a pixel outside the
    // destination rectangle that no longer holds kGuardWord means drawing wrote out of bounds.
    for (int y = -kGuard; y < mHeight + kGuard; ++y)
        for (int x = -kGuard; x < mWidth + kGuard; ++x)
        {
            const bool inside = x >= 0 && x < mWidth && y >= 0 && y < mHeight;
            if (!inside && At(x, y) != kGuardWord)
                return false;
        }
    return true;
}

std::vector<uint32_t> Canvas::Contents() const
{
    std::vector<uint32_t> out;
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            out.push_back(At(x, y));
    return out;
}

Vexa::SWHelper::SWVertex Corner(double x, double y, uint32_t argb, double u, double v)
{
    // Positions and texture coordinates become 16.16 fixed point, rounded to nearest, so 1.5
    // becomes 98304; each colour channel is shifted into the integer part, so alpha 0xFF becomes
    // 0xFF0000.
    auto fixed = [](double value) { return static_cast<int32_t>(std::llround(value * 65536.0)); };
    return {fixed(x),
            fixed(y),
            static_cast<int32_t>((argb >> 24) << 16),
            static_cast<int32_t>(((argb >> 16) & 0xFF) << 16),
            static_cast<int32_t>(((argb >> 8) & 0xFF) << 16),
            static_cast<int32_t>((argb & 0xFF) << 16),
            fixed(u),
            fixed(v)};
}
} // namespace swtest
