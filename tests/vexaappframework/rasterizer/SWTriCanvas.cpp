// Test helpers for the triangle rasterizer.
#include "SWTriCanvas.h"

#include <cmath>

namespace swtest
{
// The store covers the canvas plus the band, all set to kGuardWord, and only the inner pixels are
// then overwritten with fill. For example, a 4 x 3 canvas has 20 * 19 = 380 words, of which 12
// hold fill.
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
    // Walks the band and the inner area together and skips the inner pixels. Any band word that
    // changed fails the check.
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
    // Positions and texture coordinates become 16.16 fixed point, rounded to nearest: x = 1.5
    // gives 98304. Each 8-bit channel is moved into the integer part, so alpha 0x80 becomes
    // 0x800000.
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

// ---- Random inputs ----

// A texture whose alphas cover the cut-off, the blend range, the opaque threshold and the extremes.
std::vector<uint32_t> MakeTexture(std::mt19937& rng, int width, int height)
{
    std::vector<uint32_t> texels(static_cast<size_t>(width * height));
    const uint32_t alphas[] = {0, 1, 8, 9, 100, 128, 239, 240, 254, 255, 255, 255};
    for (uint32_t& t : texels)
        t = (alphas[rng() % 12] << 24) | (rng() & 0xFFFFFFu);
    return texels;
}

uint32_t RandomColour(std::mt19937& rng)
{
    const uint32_t channels[] = {0, 1, 8, 9, 127, 128, 200, 239, 240, 241, 254, 255};
    uint32_t c = 0;
    for (int i = 0; i < 4; ++i)
        c = (c << 8) | (rng() % 3 == 0 ? channels[rng() % 12] : (rng() & 0xFF));
    return c;
}

double RandomPosition(std::mt19937& rng, int extent)
{
    std::uniform_real_distribution<double> any(0, extent - 1);
    // Case 0 lands on a pixel edge and case 1 on a pixel centre. Cases 2 and 3, half the draws,
    // give any value.
    switch (rng() % 4)
    {
    case 0:
        return std::floor(any(rng));
    case 1:
        return std::floor(any(rng)) + 0.5;
    default:
        return any(rng);
    }
}
} // namespace swtest
