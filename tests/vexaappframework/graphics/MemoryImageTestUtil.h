// Helpers for the memory-image tests: pixel words from channels, small images filled from word lists, and a
// fixture with the headless application every memory image registers with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "display/DDInterface.h"
#include "HeadlessApp.h"
#include "graphics/MemoryImage.h"

namespace mitest
{
// The pixel word (alpha, red, green, blue) -> 0xAARRGGBB.
constexpr uint32_t Px(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// A memory image of the given size whose pixels are the words given (row after row), committed.
inline void Fill(Vexa::MemoryImage& image, int width, int height, const std::vector<uint32_t>& words)
{
    image.SetBits(words.data(), width, height, true);
}

inline uint32_t At(Vexa::MemoryImage& image, int x, int y)
{
    return image.GetBits()[static_cast<size_t>(y) * image.mWidth + x];
}

// Gives a display description the 32-bit format of this system, as the display interface fills it in.
inline void Set32BitFormat(Vexa::NativeDisplay& display)
{
    display.mBitDepth = 32;
    display.mRedMask = 0x00FF0000;
    display.mGreenMask = 0x0000FF00;
    display.mBlueMask = 0x000000FF;
    display.mRedBitCount = display.mGreenBitCount = display.mBlueBitCount = 8;
    display.mRedShift = 16;
    display.mGreenShift = 8;
    display.mBlueShift = 0;
}

// Every test runs with a headless application whose display has the 32-bit format of this system.
class MemoryImageTest : public ::testing::Test
{
protected:
    MemoryImageTest() { Set32BitFormat(*mAppObject.mDDInterface); }

    gmtest::HeadlessApp mAppObject;
};
} // namespace mitest
