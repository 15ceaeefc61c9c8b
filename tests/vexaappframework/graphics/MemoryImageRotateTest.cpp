// Tests of the MemoryImage rotated blits: bounds and clipping, the rows and columns a turned draw reaches,
// the bilinear weights and the normal, tinted and additive writes.
#include "MemoryImageTestUtil.h"

#include <cmath>

using namespace Vexa;
using namespace mitest;

using MemoryImageRotateTest = MemoryImageTest;

namespace
{
const uint32_t kMarker = Px(255, 1, 2, 3);

// Draws a uniform 4 x 4 source of the given pixel at an integer position on a 10 x 10 destination filled
// with dest, and returns the pixel at (4, 4) (source column 2, row 1).
uint32_t DrawUniform(uint32_t source, uint32_t dest, const Color& color, int mode)
{
    MemoryImage src;
    Fill(src, 4, 4, std::vector<uint32_t>(16, source));
    MemoryImage dst;
    Fill(dst, 10, 10, std::vector<uint32_t>(100, dest));
    dst.BltRotated(&src, 2, 3, TRect<int>(0, 0, 4, 4), TRect<int>(0, 0, 10, 10), color, mode, 0.0, 0, 0);
    return At(dst, 4, 4);
}
} // namespace

TEST_F(MemoryImageRotateTest, UnturnedDrawSkipsEdgeColumnsAndLastRow)
{
    // At an integer position the sample point is the pixel's corner: fx = fy = 1, w00 = 65534, so an
    // opaque pixel gives a = 254 and is stored opaque with (c * 254) >> 8.
    std::vector<uint32_t> words(20);
    for (int i = 0; i < 20; i++)
        words[i] = Px(255, 255, i * 10, 0);
    MemoryImage src;
    Fill(src, 5, 4, words);
    MemoryImage dst;
    Fill(dst, 10, 10, std::vector<uint32_t>(100, kMarker));
    dst.BltF(&src, 2, 3, TRect<int>(0, 0, 5, 4), TRect<int>(0, 0, 10, 10), Color::White, 0);
    EXPECT_TRUE(src.mDrawn);
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++)
        {
            int sx = x - 2, sy = y - 3;
            bool drawn = sx >= 1 && sx <= 3 && sy >= 0 && sy <= 2;
            uint32_t expected = drawn ? Px(255, 253, ((sy * 5 + sx) * 10 * 254) >> 8, 0) : kMarker;
            EXPECT_EQ(At(dst, x, y), expected) << x << "," << y;
        }
}

TEST_F(MemoryImageRotateTest, BilinearWeights)
{
    // At (2.25, 3.75) the destination pixel (3, 4) samples source (0.75, 0.25): fx = 49153, fy = 16385,
    // w00 = 12287, w10 = 36863, w01 = 4095, w11 = 12289; alpha weights 47, 143, 15, 47 (a = 252, opaque).
    MemoryImage src;
    std::vector<uint32_t> words(16, Px(255, 0, 0, 0));
    words[0] = Px(255, 255, 0, 0);
    words[1] = Px(255, 0, 255, 0);
    words[4] = Px(255, 0, 0, 255);
    Fill(src, 4, 4, words);
    MemoryImage dst;
    Fill(dst, 10, 10, std::vector<uint32_t>(100, kMarker));
    dst.BltRotated(&src, 2.25f, 3.75f, TRect<int>(0, 0, 4, 4), TRect<int>(0, 0, 10, 10), Color::White, 0, 0.0,
                   0, 0);
    EXPECT_EQ(At(dst, 3, 4), Px(255, (255 * 47) >> 8, (255 * 143) >> 8, (255 * 15) >> 8));
    // Row 3 samples v < 0 and is skipped whole.
    for (int x = 0; x < 10; x++)
        EXPECT_EQ(At(dst, x, 3), kMarker) << x;
}

TEST_F(MemoryImageRotateTest, HalfPixelMixesNeighbours)
{
    // x = 2.5: fx = 32769, so w00 = 32766 and w10 = 32768; alpha weights 127 and 127.
    MemoryImage src;
    std::vector<uint32_t> words(16, Px(255, 0, 0, 100));
    for (int y = 0; y < 4; y++)
        words[y * 4 + 1] = Px(255, 200, 0, 0);
    Fill(src, 4, 4, words);
    MemoryImage dst;
    Fill(dst, 10, 10, std::vector<uint32_t>(100, kMarker));
    dst.BltRotated(&src, 2.5f, 3, TRect<int>(0, 0, 4, 4), TRect<int>(0, 0, 10, 10), Color::White, 0, 0.0, 0,
                   0);
    // Pixel (3, 3) samples columns 0 and 1 of row 0: R = (200 * 127) >> 8, B = (100 * 127) >> 8.
    EXPECT_EQ(At(dst, 3, 3), Px(255, 99, 0, 49));
    EXPECT_EQ(At(dst, 4, 3), Px(255, 99, 0, 49));
}

TEST_F(MemoryImageRotateTest, SampleWrites)
{
    const Color tint(255, 128, 64, 128);
    const Color addTint(255, 128, 0, 128); // premultiplied 128, 64, 0
    struct Case
    {
        const char* what;
        uint32_t source, dest;
        Color color;
        int mode;
        uint32_t expected;
    };
    const Case cases[] = {
        // a = 127 over alpha 0: nA = 127, out = (S << 8) / 127 with S = 99, 49, 24; alpha nA - 1.
        {"translucent over transparent", Px(128, 200, 100, 50), Px(0, 0, 0, 0), Color::White, 0,
         Px(126, 199, 98, 48)},
        // Over opaque: d' = (d * 255) >> 8, nA = 256; B = (24 * 256 + 129 * 254) / 256 = 151.
        {"translucent over opaque", Px(128, 200, 100, 50), Px(255, 0, 0, 255), Color::White, 0,
         Px(255, 99, 49, 151)},
        // Tinted weights (254 * 128) >> 8 = 127: S_R = (255 * 127 * 256) >> 16 = 126,
        // S_G = (126 * 129) >> 8 = 63, S_B = (126 * 65) >> 8 = 31; over opaque black nA = 256.
        {"tinted", Px(255, 255, 255, 255), Px(255, 0, 0, 0), tint, 0, Px(255, 126, 63, 31)},
        {"transparent source", Px(0, 255, 255, 255), Px(9, 1, 2, 3), Color::White, 0, Px(9, 1, 2, 3)},
        {"transparent source, additive", Px(0, 255, 255, 255), Px(9, 1, 2, 3), Color::White, 1,
         Px(9, 1, 2, 3)},
        // A tint of alpha 1 scales every weight to 0: over a transparent pixel nothing changes.
        {"tint alpha 1 over transparent", Px(255, 255, 255, 255), Px(0, 10, 20, 30), Color(255, 255, 255, 1),
         0, Px(0, 10, 20, 30)},
        // S = (200 * 254) >> 8 = 198, added with saturation; destination alpha kept.
        {"additive", Px(255, 200, 200, 200), Px(77, 100, 0, 60), Color::White, 1, Px(77, 255, 198, 255)},
        {"draw mode 2 is additive", Px(255, 200, 200, 200), Px(77, 100, 0, 60), Color::White, 2,
         Px(77, 255, 198, 255)},
        // S_R = ((50800 >> 8) * 128) >> 8 = 99, S_G = (50800 * 64) >> 16 = 49, S_B = 0.
        {"additive tinted", Px(255, 200, 200, 200), Px(77, 10, 10, 10), addTint, 1, Px(77, 109, 59, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawUniform(c.source, c.dest, c.color, c.mode), c.expected)
            << c.what << std::hex << ": got " << DrawUniform(c.source, c.dest, c.color, c.mode);
}

TEST_F(MemoryImageRotateTest, QuarterTurnSwapsBounds)
{
    float x = 20, y = 20;
    TRect<double> bounds;
    ASSERT_TRUE(MemoryImage::BltRotatedClipHelper(x, y, TRect<int>(0, 0, 10, 4), TRect<int>(0, 0, 100, 100),
                                                  3.14159265358979 / 2, bounds, 0, 0));
    EXPECT_NEAR(bounds.mX, 20.0, 1e-5);
    EXPECT_NEAR(bounds.mY, 10.0, 1e-5);
    EXPECT_NEAR(bounds.mWidth, 4.0, 1e-5);
    EXPECT_NEAR(bounds.mHeight, 10.0, 1e-5);

    // Cut to the clip rectangle.
    ASSERT_TRUE(MemoryImage::BltRotatedClipHelper(x, y, TRect<int>(0, 0, 10, 4), TRect<int>(0, 0, 22, 15),
                                                  3.14159265358979 / 2, bounds, 0, 0));
    EXPECT_NEAR(bounds.mWidth, 2.0, 1e-5);
    EXPECT_NEAR(bounds.mHeight, 5.0, 1e-5);
}

TEST_F(MemoryImageRotateTest, QuarterTurnDrawsTheSourceTurned)
{
    // A 6 x 3 source turned by pi/2 about its top-left corner at (10, 10) covers x 10..13, y 4..10: source
    // column c lands on row 10 - c, source row r on column 10 + r (counter-clockwise on screen).
    std::vector<uint32_t> words(18);
    for (int i = 0; i < 18; i++)
        words[i] = Px(255, 10 * i, 0, 0);
    MemoryImage src;
    Fill(src, 6, 3, words);
    MemoryImage dst;
    Fill(dst, 20, 20, std::vector<uint32_t>(400, kMarker));
    dst.BltRotated(&src, 10, 10, TRect<int>(0, 0, 6, 3), TRect<int>(0, 0, 20, 20), Color::White, 0,
                   3.14159265358979 / 2, 0, 0);
    int drawn = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++)
        {
            uint32_t p = At(dst, x, y);
            if (p == kMarker)
                continue;
            drawn++;
            EXPECT_TRUE(x >= 10 && x < 13 && y >= 4 && y <= 10) << x << "," << y;
        }
    EXPECT_GT(drawn, 0);
}

TEST_F(MemoryImageRotateTest, OutsideTheClipDrawsNothing)
{
    MemoryImage src;
    Fill(src, 4, 4, std::vector<uint32_t>(16, Px(255, 255, 255, 255)));
    MemoryImage dst;
    Fill(dst, 10, 10, std::vector<uint32_t>(100, kMarker));
    int count = dst.mChangeCount;
    dst.BltRotated(&src, 30, 30, TRect<int>(0, 0, 4, 4), TRect<int>(0, 0, 10, 10), Color::White, 0, 0.3, 2,
                   2);
    EXPECT_EQ(dst.mChangeCount, count);
    EXPECT_TRUE(src.mDrawn);
}

TEST_F(MemoryImageRotateTest, PalettisedSourceDrawsLikeItsPixels)
{
    std::vector<uint32_t> words;
    for (int i = 0; i < 64; i++)
        words.push_back(Px(i % 5 == 0 ? 0 : 255 - i * 3, i * 4, 255 - i * 2, 7 * (i % 9)));
    const Color colors[] = {Color::White, Color(200, 100, 50, 150)};
    for (const Color& color : colors)
        for (int mode = 0; mode < 2; mode++)
        {
            MemoryImage plain, palettised;
            Fill(plain, 8, 8, words);
            Fill(palettised, 8, 8, words);
            ASSERT_TRUE(palettised.Palletize());
            MemoryImage a, b;
            Fill(a, 16, 16, std::vector<uint32_t>(256, Px(120, 30, 60, 90)));
            Fill(b, 16, 16, std::vector<uint32_t>(256, Px(120, 30, 60, 90)));
            a.BltRotated(&plain, 3.3f, 2.7f, TRect<int>(1, 1, 7, 6), TRect<int>(0, 0, 16, 16), color, mode,
                         0.6, 3, 2);
            b.BltRotated(&palettised, 3.3f, 2.7f, TRect<int>(1, 1, 7, 6), TRect<int>(0, 0, 16, 16), color,
                         mode, 0.6, 3, 2);
            EXPECT_EQ(std::vector<uint32_t>(a.mBits, a.mBits + 256),
                      std::vector<uint32_t>(b.mBits, b.mBits + 256));
            EXPECT_NE(palettised.mPalette, nullptr);
        }
}
