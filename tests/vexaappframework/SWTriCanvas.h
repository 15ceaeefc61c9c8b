// Test helpers for the triangle rasterizer: a pixel buffer with a guard band around it, and vertex makers.
#pragma once

#include "SWTri.h"

#include <cstddef>
#include <cstdint>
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

// A corner at (x, y) in pixels with the colour 0xAARRGGBB and texture position (u, v) in texels.
Vexa::SWHelper::SWVertex Corner(double x, double y, uint32_t argb = 0, double u = 0, double v = 0);
} // namespace swtest
