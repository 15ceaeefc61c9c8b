// Fixtures of the fly and fishing game tests, beside the data folder of MiniGameFiles.h: pictures in solid
// colours and cel strips, memory pictures for the resource globals, and pixel probes of a memory screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "MiniGameFiles.h"
#include "core/Point.h"
#include "graphics/MemoryImage.h"

namespace minigametest
{
// A PNG of one colour (0xAARRGGBB) at the path (".png" added).
inline void WriteSolidPng(const std::string& path, int width, int height, uint32_t colour)
{
    WriteSolidPicture(path + ".png", width, height, colour);
}

// A point as a pair, for comparisons in expectations.
inline std::pair<int, int> XY(const Vexa::TPoint<int>& point)
{
    return {point.mX, point.mY};
}

// A PNG strip of cels in one row, cel n in colours[n] (".png" added).
inline void WriteCelPicture(const std::string& path, int celWidth, int celHeight,
                            const std::vector<uint32_t>& colours)
{
    WritePicture(path + ".png", celWidth * static_cast<int>(colours.size()), celHeight,
                 [&](int x, int) { return colours[static_cast<size_t>(x / celWidth)]; });
}

// A memory picture in four coloured quadrants, so that a probe tells mirrored and flipped draws apart.
class QuadrantPicture : public Vexa::MemoryImage
{
public:
    static constexpr uint32_t kTopLeft = 0xFFFF0000;
    static constexpr uint32_t kTopRight = 0xFF0000FF;
    static constexpr uint32_t kBottomLeft = 0xFF00FF00;
    static constexpr uint32_t kBottomRight = 0xFFFFFF00;

    QuadrantPicture(int width, int height)
    {
        Create(width, height);
        uint32_t* bits = GetBits();
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                bits[y * width + x] = y < height / 2 ? (x < width / 2 ? kTopLeft : kTopRight)
                                                     : (x < width / 2 ? kBottomLeft : kBottomRight);
        CommitBits();
    }
};

// Pixels within 3 levels per channel of each other: image draws may round a level or two away.
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > 3 || e - a > 3)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// An 800 x 600 memory screen cleared to opaque black. A memory image has no mirrored drawing: mirrored
// draws are checked with a DrawRecorder.
class MemoryScreen : public Vexa::MemoryImage
{
public:
    MemoryScreen()
    {
        Create(800, 600);
        std::fill(GetBits(), GetBits() + 800 * 600, 0xFF000000u);
        CommitBits();
    }
    uint32_t At(int x, int y) { return GetBits()[y * 800 + x] | 0xFF000000u; }
};
} // namespace minigametest
