// Tests of the MemoryImage software blits and fills: each path of the normal blend, the additive blend with
// saturation, fills and coverage fills. Expected pixels are worked out from the blend formulas.
#include "MemoryImageTestUtil.h"

#include <string>

using namespace Vexa;
using namespace mitest;

using MemoryImageBltTest = MemoryImageTest;

namespace
{
// A destination (one row unless a width is given) whose alpha flags mark it as opaque (both false) or not.
void MakeDest(MemoryImage& dest, const std::vector<uint32_t>& words, bool opaque, int width = 0)
{
    // A width of 0 lays all the words out as a single row.
    if (width == 0)
        width = static_cast<int>(words.size());
    Fill(dest, width, static_cast<int>(words.size()) / width, words);
    // With both alpha flags false the destination counts as opaque. Setting mHasPartialAlpha
    // instead sends blits down the paths that blend alpha.
    dest.mHasTransparency = false;
    dest.mHasPartialAlpha = !opaque;
}

// Blits a one-pixel source onto a one-pixel destination and returns the result.
uint32_t BlendOne(uint32_t source, uint32_t dest, bool opaqueDest, const Color& color, int mode = 0)
{
    // Each call builds fresh one-pixel images, so the cases cannot affect one another.
    MemoryImage src;
    Fill(src, 1, 1, {source});
    MemoryImage dst;
    MakeDest(dst, {dest}, opaqueDest);
    dst.Blt(&src, 0, 0, TRect<int>(0, 0, 1, 1), color, mode);
    return At(dst, 0, 0);
}
} // namespace

TEST_F(MemoryImageBltTest, NormalBlendPaths)
{
    const Color grey(128, 128, 128, 255);
    const Color tint(200, 100, 50, 128);
    struct Case
    {
        const char* path;
        uint32_t source, dest;
        bool opaqueDest;
        Color color;
        uint32_t expected;
    };
    // Each case drives one branch of the mode-0 blend, chosen by destination opacity, tint colour
    // and source alpha.
    const Case cases[] = {
        // a = 128: R = (0 * 128 + 255 * 128) >> 8, B = (255 * 128) >> 8 + 0.
        {"opaque destination", Px(128, 255, 0, 0), Px(255, 0, 0, 255), true, Color::White,
         Px(255, 127, 0, 127)},
        {"opaque destination, opaque source copied", Px(255, 255, 255, 255), Px(255, 0, 0, 0), true,
         Color::White, Px(255, 255, 255, 255)},
        // f = 255, g = 1: (0 * 1 + 255 * 255) >> 8 = 254.
        {"white", Px(255, 255, 255, 255), Px(255, 0, 0, 0), false, Color::White, Px(255, 254, 254, 254)},
        // A_new = 128, f = 255, g = 1.
        {"white onto transparent", Px(128, 255, 0, 0), Px(0, 0, 0, 0), false, Color::White,
         Px(128, 254, 0, 0)},
        // A_new = 64 + (191 * 128) / 255 = 159, f = 32640 / 159 = 205, g = 51.
        // R = (100 * 51 + 200 * 205) >> 8 = 180; G = (100 * 51 + 0) >> 8 = 19; B = 19 + (40 * 205 >> 8) = 51.
        {"white onto translucent", Px(128, 200, 0, 40), Px(64, 100, 100, 100), false, Color::White,
         Px(159, 180, 19, 51)},
        // Red and blue are scaled first: (255 * 128) >> 8 = 127, then (127 * 255) >> 8 = 126; green
        // (0 + (255 * 128 * 255 >> 8)) >> 8 = 127.
        {"grey", Px(255, 255, 255, 255), Px(255, 0, 0, 0), false, grey, Px(255, 126, 127, 126)},
        // a = 128, f = 128, g = 128: R = (12800 + ((200 * 128 * 200) >> 8)) >> 8 = 128,
        // G = (12800 + 5000) >> 8 = 69, B = 50 + (50 * 128 * 50) >> 16 = 54.
        {"general", Px(255, 200, 100, 50), Px(255, 100, 100, 100), false, tint, Px(255, 128, 69, 54)},
        // A tinted colour on an opaque destination takes the general path too.
        {"general on opaque destination", Px(255, 200, 100, 50), Px(255, 100, 100, 100), true, tint,
         Px(255, 128, 69, 54)},
        {"alpha 0 leaves the pixel", Px(0, 255, 255, 255), Px(77, 1, 2, 3), false, Color::White,
         Px(77, 1, 2, 3)},
        // (1 * 100) / 255 = 0: the tinted alpha is 0 and the pixel stays.
        {"tinted alpha 0 leaves the pixel", Px(1, 255, 255, 255), Px(77, 1, 2, 3), false, tint,
         Px(77, 1, 2, 3)},
    };
    // The blend is run again in the message only to print the actual value; gtest evaluates the
    // stream only when the check fails.
    for (const Case& c : cases)
        EXPECT_EQ(BlendOne(c.source, c.dest, c.opaqueDest, c.color), c.expected)
            << c.path << ": got " << std::hex << BlendOne(c.source, c.dest, c.opaqueDest, c.color);
}

TEST_F(MemoryImageBltTest, OpaqueDestinationRow)
{
    MemoryImage src;
    // The row has two alpha-0 pixels, one opaque pixel and one half-alpha pixel. These exercise
    // the skip, copy and blend steps of the opaque-destination path.
    Fill(src, 4, 1, {Px(0, 99, 99, 99), Px(0, 99, 99, 99), Px(255, 1, 2, 3), Px(128, 200, 100, 50)});
    MemoryImage dst;
    MakeDest(dst, std::vector<uint32_t>(4, Px(255, 10, 20, 30)), true);
    dst.Blt(&src, 0, 0, TRect<int>(0, 0, 4, 1), Color::White, 0);
    EXPECT_EQ(At(dst, 0, 0), Px(255, 10, 20, 30));
    EXPECT_EQ(At(dst, 1, 0), Px(255, 10, 20, 30));
    EXPECT_EQ(At(dst, 2, 0), Px(255, 1, 2, 3));
    // R = (10 * 128 + 200 * 128) >> 8 = 105, G = (20 * 128 + 100 * 128) >> 8 = 60, B = 15 + 25.
    EXPECT_EQ(At(dst, 3, 0), Px(255, 105, 60, 40));
}

TEST_F(MemoryImageBltTest, OpaqueDestinationFollowsLongRunsAndRectangle)
{
    // 300 opaque pixels, then 20 of alpha 128, on rows 1 of a 320 x 2 source; the rectangle starts 10 pixels
    // into the opaque run and stops 5 pixels before the row's end.
    std::vector<uint32_t> words(640, Px(0, 0, 0, 0));
    for (int x = 0; x < 320; x++)
        words[320 + x] = x < 300 ? Px(255, x % 256, 1, 2) : Px(128, 255, 255, 255);
    MemoryImage src;
    Fill(src, 320, 2, words);
    MemoryImage dst;
    MakeDest(dst, std::vector<uint32_t>(400, Px(255, 0, 0, 0)), true);
    // Columns 10 to 299 of the source give 290 opaque pixels, followed by 15 of alpha 128 (columns
    // 300 to 314). They are written from destination x = 50.
    dst.Blt(&src, 50, 0, TRect<int>(10, 1, 305, 1), Color::White, 0);
    for (int i = 0; i < 290; i++)
        ASSERT_EQ(At(dst, 50 + i, 0), Px(255, (10 + i) % 256, 1, 2)) << i;
    for (int i = 290; i < 305; i++)
        ASSERT_EQ(At(dst, 50 + i, 0), Px(255, 127, 127, 127)) << i;
    // The pixels just before x = 50 and just after x = 354 must stay untouched.
    EXPECT_EQ(At(dst, 49, 0), Px(255, 0, 0, 0));
    EXPECT_EQ(At(dst, 355, 0), Px(255, 0, 0, 0));
}

TEST_F(MemoryImageBltTest, BlitsIntoSubRectangleOfLargerImages)
{
    // Source rows are the source's width apart and destination rows the destination's.
    MemoryImage src;
    std::vector<uint32_t> words(12);
    for (int i = 0; i < 12; i++)
        words[i] = Px(255, i, 0, 0);
    Fill(src, 4, 3, words);
    MemoryImage dst;
    Fill(dst, 5, 4, std::vector<uint32_t>(20, Px(255, 0, 0, 0)));
    // Marking partial alpha sends these opaque pixels down the white blend path instead of the
    // copy path.
    dst.mHasPartialAlpha = true;
    dst.Blt(&src, 3, 1, TRect<int>(1, 1, 2, 2), Color::White, 0);
    // f = 255: channel (c * 255) >> 8 for opaque sources on the white path.
    EXPECT_EQ(At(dst, 3, 1), Px(255, (5 * 255) >> 8, 0, 0));
    EXPECT_EQ(At(dst, 4, 1), Px(255, (6 * 255) >> 8, 0, 0));
    EXPECT_EQ(At(dst, 3, 2), Px(255, (9 * 255) >> 8, 0, 0));
    EXPECT_EQ(At(dst, 4, 2), Px(255, (10 * 255) >> 8, 0, 0));
    // The pixel left of the target area and the one below it confirm that only the 2 x 2 block
    // changed.
    EXPECT_EQ(At(dst, 2, 1), Px(255, 0, 0, 0));
    EXPECT_EQ(At(dst, 3, 3), Px(255, 0, 0, 0));
}

TEST_F(MemoryImageBltTest, PalettisedSourceDrawsLikeItsPixels)
{
    std::vector<uint32_t> words;
    // The alphas step by 50 modulo 256, so the source mixes transparent, partial and opaque
    // pixels.
    for (int i = 0; i < 24; i++)
        words.push_back(Px((i * 50) % 256, 255 - i * 7, i * 9, 100));
    const Color colors[] = {Color::White, Color(90, 90, 90, 200), Color(10, 200, 30, 180)};
    // Every colour, both draw modes and both destination kinds are checked.
    for (const Color& color : colors)
        for (int mode = 0; mode < 2; mode++)
            for (bool opaque : {true, false})
            {
                MemoryImage plain, palettised;
                Fill(plain, 6, 4, words);
                Fill(palettised, 6, 4, words);
                // After palettising, the image keeps only the palette form (mBits is null), so the
                // second blit must read through it.
                ASSERT_TRUE(palettised.Palletize());
                MemoryImage a, b;
                // Destination alpha is 255 for the opaque case and 90 otherwise.
                std::vector<uint32_t> dest(24, Px(opaque ? 255 : 90, 40, 50, 60));
                MakeDest(a, dest, opaque, 6);
                MakeDest(b, dest, opaque, 6);
                a.Blt(&plain, 0, 0, TRect<int>(1, 1, 5, 3), color, mode);
                b.Blt(&palettised, 0, 0, TRect<int>(1, 1, 5, 3), color, mode);
                // All 24 words of the two results must match exactly.
                EXPECT_EQ(std::vector<uint32_t>(a.mBits, a.mBits + 24),
                          std::vector<uint32_t>(b.mBits, b.mBits + 24))
                    << "mode " << mode << " opaque " << opaque;
                EXPECT_NE(palettised.mPalette, nullptr);
                EXPECT_EQ(palettised.mBits, nullptr);
            }
}

TEST_F(MemoryImageBltTest, OtherDrawModesDrawNothing)
{
    MemoryImage src;
    Fill(src, 1, 1, {Px(255, 255, 255, 255)});
    MemoryImage dst;
    MakeDest(dst, {Px(255, 0, 0, 0)}, false);
    int count = dst.mChangeCount;
    // Assertion reports go to stderr, so they are captured for the check below.
    testing::internal::CaptureStderr();
    // Draw mode 2 with alpha -1 leaves the pixel and the change count as they were. The source is
    // still marked drawn, and the alpha range report appears.
    dst.Blt(&src, 0, 0, TRect<int>(0, 0, 1, 1), Color(0, 0, 0, -1), 2);
    std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dst.mChangeCount, count);
    EXPECT_EQ(At(dst, 0, 0), Px(255, 0, 0, 0));
    EXPECT_TRUE(src.mDrawn);
    EXPECT_NE(text.find("(theColor.mAlpha >= 0) && (theColor.mAlpha <= 255)"), std::string::npos) << text;
}

TEST_F(MemoryImageBltTest, OutOfRangeColourIsReportedAndDrawn)
{
    MemoryImage src;
    Fill(src, 1, 1, {Px(255, 255, 255, 255)});
    MemoryImage dst;
    MakeDest(dst, {Px(255, 0, 0, 0)}, false);
    testing::internal::CaptureStderr();
    // Red 300 is reported out of range, but the blit still writes the pixel.
    dst.Blt(&src, 0, 0, TRect<int>(0, 0, 1, 1), Color(300, 0, 0, 255), 0);
    std::string text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("vexaappframework/MemoryImage:1524: failed assertion `(theColor.mRed >= 0) && "
                        "(theColor.mRed <= 255)'"),
              std::string::npos)
        << text;
    EXPECT_NE(At(dst, 0, 0), Px(255, 0, 0, 0));
}

TEST_F(MemoryImageBltTest, SourceOfAnotherKindDrawsNothing)
{
    // A plain Image is not a MemoryImage. In both modes the blit leaves the change count
    // unchanged, yet it marks the source drawn.
    Image plain;
    plain.mWidth = plain.mHeight = 1;
    MemoryImage dst;
    MakeDest(dst, {Px(255, 0, 0, 0)}, false);
    int count = dst.mChangeCount;
    dst.Blt(&plain, 0, 0, TRect<int>(0, 0, 1, 1), Color::White, 0);
    dst.Blt(&plain, 0, 0, TRect<int>(0, 0, 1, 1), Color::White, 1);
    EXPECT_EQ(dst.mChangeCount, count);
    EXPECT_TRUE(plain.mDrawn);
}

TEST_F(MemoryImageBltTest, AdditiveBlend)
{
    // Sources made of one pixel have no partial alpha unless their alpha is 1 to 254.
    const Color tint(255, 128, 64, 128); // premultiplied tint 128, 64, 32
    struct Case
    {
        const char* what;
        uint32_t source, dest;
        Color color;
        uint32_t expected;
    };
    // Each case runs mode 1 onto a destination flagged as not opaque.
    const Case cases[] = {
        {"saturates, keeps destination alpha", Px(255, 192, 192, 192), Px(64, 128, 128, 128), Color::White,
         Px(64, 255, 255, 255)},
        {"transparent pixel of a source without partial alpha adds its colour", Px(0, 10, 20, 30),
         Px(255, 1, 1, 1), Color::White, Px(255, 11, 21, 31)},
        // (c * 128) >> 8 for a source of alpha 128.
        {"partial alpha weights the colour", Px(128, 100, 200, 255), Px(255, 10, 10, 10), Color::White,
         Px(255, 60, 110, 137)},
        // (200 * 128) >> 8 = 100, (200 * 64) >> 8 = 50, (200 * 32) >> 8 = 25.
        {"tinted", Px(255, 200, 200, 200), Px(7, 100, 100, 100), tint, Px(7, 200, 150, 125)},
        // (200 * 128 * 128) >> 16 = 50, (200 * 64 * 128) >> 16 = 25, (((200 * 32) >> 8) * 128) >> 8 = 12.
        {"tinted with partial alpha", Px(128, 200, 200, 200), Px(7, 100, 100, 100), tint,
         Px(7, 150, 125, 112)},
    };
    // The blend is run again in the message only when the check fails, to print the actual value.
    for (const Case& c : cases)
        EXPECT_EQ(BlendOne(c.source, c.dest, false, c.color, 1), c.expected)
            << c.what << ": got " << std::hex << BlendOne(c.source, c.dest, false, c.color, 1);
}

// ---- Fills ----

TEST_F(MemoryImageBltTest, FillRectBlends)
{
    struct Case
    {
        Color color;
        uint32_t dest, expected;
    };
    const Case cases[] = {
        {Color(255, 255, 255, 128), Px(255, 0, 0, 0), Px(255, 127, 127, 127)},
        {Color(255, 0, 0, 128), Px(0, 0, 0, 0), Px(128, 254, 0, 0)},
        {Color(1, 2, 3, 255), Px(9, 9, 9, 9), Px(255, 1, 2, 3)},
        // A_new = 64 + (191 * 128) / 255 = 159, f = 205, g = 51: R = (100 * 51 + 200 * 205) >> 8 = 180,
        // G = (100 * 51) >> 8 = 19, B = (100 * 51 + 40 * 205) >> 8 = 51.
        {Color(200, 0, 40, 128), Px(64, 100, 100, 100), Px(159, 180, 19, 51)},
        // Alpha 0: nothing changes, also over a transparent pixel (no division by zero).
        {Color(255, 255, 255, 0), Px(0, 0, 0, 0), Px(0, 0, 0, 0)},
        {Color(255, 255, 255, 0), Px(0, 10, 20, 30), Px(0, 10, 20, 30)},
        {Color(255, 255, 255, 0), Px(128, 10, 20, 30), Px(128, 10, 20, 30)},
    };
    // Both draw modes are expected to give the same pixels for every case.
    for (const Case& c : cases)
        for (int mode = 0; mode < 2; mode++)
        {
            MemoryImage image;
            Fill(image, 3, 3, std::vector<uint32_t>(9, c.dest));
            int count = image.mChangeCount;
            // The rectangle (1, 1, 2, 1) covers only pixels (1, 1) and (2, 1). The four neighbours
            // checked below must keep the destination word.
            image.FillRect(TRect<int>(1, 1, 2, 1), c.color, mode);
            EXPECT_EQ(At(image, 1, 1), c.expected) << std::hex << At(image, 1, 1);
            EXPECT_EQ(At(image, 2, 1), c.expected);
            EXPECT_EQ(At(image, 0, 1), c.dest);
            EXPECT_EQ(At(image, 1, 0), c.dest);
            EXPECT_EQ(At(image, 1, 2), c.dest);
            // One FillRect call raises the change count by exactly one.
            EXPECT_EQ(image.mChangeCount, count + 1);
        }
}

TEST_F(MemoryImageBltTest, CoverageFill)
{
    MemoryImage image;
    Fill(image, 5, 3, std::vector<uint32_t>(15, Px(255, 0, 0, 0)));
    // Coverage bitmap 4 x 3 with its top-left at (1, 0); the span (row 1, columns 2 to 4) reads bytes 5,
    // 6, 7.
    const unsigned char coverage[12] = {9, 9, 9, 9, 9, 0, 255, 0, 9, 9, 9, 9};
    // The second span has width 0 and fills nothing.
    Span spans[] = {{1, 2, 3}, {2, 0, 0}};
    int count = image.mChangeCount;
    // The arguments after the draw mode are the coverage bytes, the bitmap's left and top, and its
    // width and height.
    image.FillScanLinesWithCoverage(spans, 2, Color(255, 255, 255, 128), 0, coverage, 1, 0, 4, 3);
    // The change count rises once per call, not once per span.
    EXPECT_EQ(image.mChangeCount, count + 1);
    EXPECT_EQ(At(image, 2, 1), Px(255, 0, 0, 0));
    EXPECT_EQ(At(image, 3, 1), Px(255, 127, 127, 127)); // a = (128 * 256) >> 8 = 128
    EXPECT_EQ(At(image, 4, 1), Px(255, 0, 0, 0));

    // Opaque colour: coverage 0 gives a = 0, 255 gives a = 255 (f = 255, g = 1).
    MemoryImage opaque;
    Fill(opaque, 2, 1, {Px(255, 0, 0, 0), Px(255, 0, 0, 0)});
    const unsigned char full[2] = {0, 255};
    Span span = {0, 0, 2};
    // Here mode 1 with an opaque white colour follows the same coverage rule: a zero byte leaves
    // the pixel, and a full byte gives (255 * 255) >> 8 = 254.
    opaque.FillScanLinesWithCoverage(&span, 1, Color(255, 255, 255, 255), 1, full, 0, 0, 2, 1);
    EXPECT_EQ(At(opaque, 0, 0), Px(255, 0, 0, 0));
    EXPECT_EQ(At(opaque, 1, 0), Px(255, 254, 254, 254));
}
