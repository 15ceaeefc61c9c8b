// Interim description of the display's pixel format.
#pragma once

namespace Vexa
{
class NativeDisplay
{
public:
    virtual ~NativeDisplay() = default;

    int mRGBBits = 0;
    unsigned long mRedMask = 0;
    unsigned long mGreenMask = 0;
    unsigned long mBlueMask = 0;
    int mRedBitCount = 0;
    int mGreenBitCount = 0;
    int mBlueBitCount = 0;
    int mRedShift = 0;
    int mGreenShift = 0;
    int mBlueShift = 0;
};
} // namespace Vexa
