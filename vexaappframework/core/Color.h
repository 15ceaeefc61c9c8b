// Color: a colour of four signed ints (red, green, blue, alpha), each meant to be 0..255.
// Packed form is the pixel word 0xAARRGGBB. No operation clamps: values outside 0..255 are kept as given.
#pragma once

namespace Vexa
{

class Color
{
public:
    int mRed;
    int mGreen;
    int mBlue;
    int mAlpha;

    static const Color Black; // (0, 0, 0, 255)
    static const Color White; // (255, 255, 255, 255): the tint image blits get when none is wanted

    // Opaque black.
    Color();
    // Unpacks 0xAARRGGBB; an alpha byte of 0 becomes 255, so 0xRRGGBB is opaque.
    Color(int thePacked);
    Color(int theRed, int theGreen, int theBlue);
    Color(int theRed, int theGreen, int theBlue, int theAlpha);
    // Red, green and blue from the first three ints; alpha 255.
    Color(const int* theRGB);

    int GetRed() const { return mRed; }
    int GetGreen() const { return mGreen; }
    int GetBlue() const { return mBlue; }

    // mAlpha << 24 | mRed << 16 | mGreen << 8 | mBlue without masking: out-of-range fields spill into
    // the neighbouring channel's bits.
    int ToInt() const;
};

bool operator==(const Color& theColor1, const Color& theColor2);
bool operator!=(const Color& theColor1, const Color& theColor2);

} // namespace Vexa
