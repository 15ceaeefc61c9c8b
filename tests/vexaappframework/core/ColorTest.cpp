// Color: unpacking, packing and equality.
#include "core/Color.h"

#include <gtest/gtest.h>

using Vexa::Color;

namespace
{
// Checks each public channel field separately, so a failure names the channel that differs.
void ExpectChannels(const Color& theColor, int r, int g, int b, int a)
{
    EXPECT_EQ(theColor.mRed, r);
    EXPECT_EQ(theColor.mGreen, g);
    EXPECT_EQ(theColor.mBlue, b);
    EXPECT_EQ(theColor.mAlpha, a);
}
} // namespace

TEST(ColorTest, ConstructorsFillChannels)
{
    // The default and three-channel forms are opaque, and the array form takes its three ints as
    // red, green and blue.
    ExpectChannels(Color(), 0, 0, 0, 255);
    ExpectChannels(Color(1, 2, 3), 1, 2, 3, 255);
    ExpectChannels(Color(1, 2, 3, 4), 1, 2, 3, 4);
    const int aRGB[3] = {10, 20, 30};
    ExpectChannels(Color(aRGB), 10, 20, 30, 255);
    ExpectChannels(Color::Black, 0, 0, 0, 255);
    ExpectChannels(Color::White, 255, 255, 255, 255);
}

TEST(ColorTest, PackedConstructorMakesZeroAlphaOpaque)
{
    // The packed form is 0xAARRGGBB, and an alpha byte of 0 is read as 255. So 0x000000 becomes
    // opaque black, while 0x80FF0000 keeps its alpha of 128.
    ExpectChannels(Color(0x000000), 0, 0, 0, 255);
    ExpectChannels(Color(0x80FF0000), 255, 0, 0, 128);
    ExpectChannels(Color(0x123456), 0x12, 0x34, 0x56, 255);
    ExpectChannels(Color(static_cast<int>(0xFF00FF00)), 0, 255, 0, 255);
}

TEST(ColorTest, ToIntPacksWithoutMasking)
{
    EXPECT_EQ(static_cast<uint32_t>(Color(static_cast<int>(0xFF00FF00)).ToInt()), 0xFF00FF00u);
    // Transparent black packs to 0, and unpacking 0 gives opaque black, so an alpha of 0 does not
    // survive a round trip.
    EXPECT_EQ(Color(0, 0, 0, 0).ToInt(), 0);
    ExpectChannels(Color(Color(0, 0, 0, 0).ToInt()), 0, 0, 0, 255);

    // Channels are stored unclamped. ToInt shifts red by 16 without masking, so 300 (0x12C)
    // becomes 0x12C0000 and spills into the alpha byte.
    Color aBig(300, 0, 0, 0);
    EXPECT_EQ(aBig.mRed, 300);
    EXPECT_EQ(aBig.ToInt(), 300 << 16); // bit 24 set by the red channel's overflow
    EXPECT_NE(aBig.ToInt() & (1 << 24), 0);

    // A red of -1 sign-extends across bits 16 to 31, giving 0xFFFF0000 with the other channels at
    // 0.
    EXPECT_EQ(static_cast<uint32_t>(Color(-1, 0, 0, 0).ToInt()), 0xFFFF0000u);
}

TEST(ColorTest, RoundTripThroughPackedForm)
{
    // Every sample has a non-zero alpha and channels within 0 to 255, which the packed form keeps
    // exactly.
    const Color aColors[] = {Color(1, 2, 3, 4), Color(255, 0, 128, 255), Color(0, 0, 0, 1)};
    for (const Color& aColor : aColors)
        EXPECT_EQ(Color(aColor.ToInt()), aColor);
}

TEST(ColorTest, EqualityComparesAllFourChannels)
{
    EXPECT_TRUE(Color(1, 2, 3, 4) == Color(1, 2, 3, 4));
    EXPECT_FALSE(Color(1, 2, 3, 4) != Color(1, 2, 3, 4));
    const Color aOthers[] = {Color(9, 2, 3, 4), Color(1, 9, 3, 4), Color(1, 2, 9, 4), Color(1, 2, 3, 9)};
    for (const Color& aOther : aOthers)
    {
        EXPECT_TRUE(aOther != Color(1, 2, 3, 4));
        EXPECT_FALSE(aOther == Color(1, 2, 3, 4));
    }
}
