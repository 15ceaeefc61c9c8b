// NativeDisplay: the display's pixel format, which the premultiplied native data of memory images follows.
#pragma once

namespace Vexa
{
// Filled by the display interface when it sets up the display: the depth and the channel masks from the
// drawing surface, then per channel shift = position of the mask's lowest set bit and bit count = position of
// its highest set bit - shift + 1 (both 0 for an empty mask). All fields are 0 until then. The display of
// this system is 32-bit with masks 0x00FF0000, 0x0000FF00, 0x000000FF (counts 8, shifts 16, 8, 0).
class NativeDisplay
{
public:
    int mBitDepth = 0;
    int mRedMask = 0;
    int mGreenMask = 0;
    int mBlueMask = 0;
    int mRedBitCount = 0;
    int mGreenBitCount = 0;
    int mBlueBitCount = 0;
    int mRedShift = 0;
    int mGreenShift = 0;
    int mBlueShift = 0;

    NativeDisplay() = default;
    virtual ~NativeDisplay() = default;
};
} // namespace Vexa
