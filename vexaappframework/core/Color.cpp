// Color constructors, packing and the two program-wide colour constants.
#include "core/Color.h"

#include <cstdint>

namespace Vexa
{

const Color Color::Black(0, 0, 0, 255);
const Color Color::White(255, 255, 255, 255);

Color::Color() : mRed(0), mGreen(0), mBlue(0), mAlpha(255) {}

// Example: 0x00FF8040 unpacks to red 255, green 128, blue 64 and alpha byte 0, which then becomes
// 255, so no packed value gives a fully transparent colour.
Color::Color(int thePacked)
    : mRed((thePacked >> 16) & 0xFF), mGreen((thePacked >> 8) & 0xFF), mBlue(thePacked & 0xFF),
      mAlpha((thePacked >> 24) & 0xFF)
{
    if (mAlpha == 0)
        mAlpha = 255;
}

Color::Color(int theRed, int theGreen, int theBlue)
    : mRed(theRed), mGreen(theGreen), mBlue(theBlue), mAlpha(255)
{
}

Color::Color(int theRed, int theGreen, int theBlue, int theAlpha)
    : mRed(theRed), mGreen(theGreen), mBlue(theBlue), mAlpha(theAlpha)
{
}

// theRGB must point at three or more ints; only the first three are read.
Color::Color(const int* theRGB) : mRed(theRGB[0]), mGreen(theRGB[1]), mBlue(theRGB[2]), mAlpha(255) {}

int Color::ToInt() const
{
    // Shifted as unsigned words so that negative or oversized fields spill bits instead of overflowing.
    uint32_t aPacked = (static_cast<uint32_t>(mAlpha) << 24) | (static_cast<uint32_t>(mRed) << 16) |
                       (static_cast<uint32_t>(mGreen) << 8) | static_cast<uint32_t>(mBlue);
    // An alpha of 128 or more sets the top bit, so White packs to 0xFFFFFFFF, which reads back as
    // -1.
    return static_cast<int>(aPacked);
}

bool operator==(const Color& theColor1, const Color& theColor2)
{
    // All four fields count, so colours that differ only in alpha are unequal.
    return theColor1.mRed == theColor2.mRed && theColor1.mGreen == theColor2.mGreen &&
           theColor1.mBlue == theColor2.mBlue && theColor1.mAlpha == theColor2.mAlpha;
}

bool operator!=(const Color& theColor1, const Color& theColor2)
{
    return !(theColor1 == theColor2);
}

} // namespace Vexa
