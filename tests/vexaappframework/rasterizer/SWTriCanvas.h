// Test helpers for the triangle rasterizer: a pixel buffer with a guard band around it, and vertex makers.
#pragma once

#include "rasterizer/SWTri.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace swtest
{
// A width x height buffer of 32-bit pixels inside a guard band of kGuard pixels on every side, filled with
// a pattern that drawing must leave alone.
class Canvas
{
public:
    static constexpr int kGuard = 8;
    static constexpr uint32_t kGuardWord = 0x5A3CC3A5u;

    Canvas(int width, int height, uint32_t fill);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    uint32_t* Pixels() { return &mStore[Index(0, 0)]; }
    unsigned int Pitch() const { return static_cast<unsigned int>(Stride() * 4); }
    uint32_t& At(int x, int y) { return mStore[Index(x, y)]; }
    uint32_t At(int x, int y) const { return mStore[Index(x, y)]; }
    // True when every guard pixel still holds the pattern.
    bool GuardIntact() const;
    // The destination pixels, row after row, without the guard band.
    std::vector<uint32_t> Contents() const;

private:
    int Stride() const { return mWidth + 2 * kGuard; }
    size_t Index(int x, int y) const { return static_cast<size_t>((y + kGuard) * Stride() + x + kGuard); }

    int mWidth;
    int mHeight;
    std::vector<uint32_t> mStore;
};

// A width x height buffer of P pixels (uint32_t or uint16_t) whose rows lie `pitch` bytes apart as the
// variants address them, that is (pitch / sizeof(P)) whole pixels (an odd pitch loses its odd bytes), inside
// a guard band of kGuard rows above and below and at least kGuard pixels left and right, filled with a
// pattern that drawing must leave alone.
template <class P> class Surface
{
public:
    static constexpr int kGuard = 8;
    static constexpr P kGuardWord = static_cast<P>(0x5A3CC3A5u);

    // The narrowest pitch is used when `pitch` is 0.
    Surface(int width, int height, P fill, unsigned int pitch = 0)
        : mWidth(width), mHeight(height),
          mPitch(pitch != 0 ? pitch : static_cast<unsigned int>((width + 2 * kGuard) * sizeof(P))),
          mRowPixels(mPitch / sizeof(P)),
          mStore(static_cast<size_t>(mRowPixels) * (height + 2 * kGuard), kGuardWord)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                At(x, y) = fill;
    }

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    unsigned int Pitch() const { return mPitch; }
    P* Pixels() { return &mStore[Index(0, 0)]; }
    P& At(int x, int y) { return mStore[Index(x, y)]; }
    P At(int x, int y) const { return mStore[Index(x, y)]; }

    bool GuardIntact() const
    {
        for (size_t i = 0; i < mStore.size(); ++i)
        {
            const int x = static_cast<int>(i % mRowPixels) - kGuard;
            const int y = static_cast<int>(i / mRowPixels) - kGuard;
            const bool inside = x >= 0 && x < mWidth && y >= 0 && y < mHeight;
            if (!inside && mStore[i] != kGuardWord)
                return false;
        }
        return true;
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>((y + kGuard) * mRowPixels + x + kGuard); }

    int mWidth;
    int mHeight;
    unsigned int mPitch;
    size_t mRowPixels;
    std::vector<P> mStore;
};

// A corner at (x, y) in pixels with the colour 0xAARRGGBB and texture position (u, v) in texels.
Vexa::SWHelper::SWVertex Corner(double x, double y, uint32_t argb = 0, double u = 0, double v = 0);

// ---- Random inputs ----

// A texture whose alphas cover the cut-off, the blend range, the opaque threshold and the extremes.
std::vector<uint32_t> MakeTexture(std::mt19937& rng, int width, int height);
// A colour 0xAARRGGBB whose channels are often values at the rasterizer's thresholds.
uint32_t RandomColour(std::mt19937& rng);
// A position in [0, extent - 1]: on a pixel's edge, on its centre, or anywhere.
double RandomPosition(std::mt19937& rng, int extent);
} // namespace swtest
