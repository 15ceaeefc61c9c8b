// Tests of the MemoryImage stretch blits: clipping, the nearest-pixel sampler and the weights of the
// area-averaging sampler.
#include "MemoryImageTestUtil.h"

using namespace Vexa;
using namespace mitest;

using MemoryImageStretchTest = MemoryImageTest;

namespace
{
// A one-row opaque source whose red channel takes the given values (green and blue 0).
void RedRow(MemoryImage& image, std::initializer_list<uint32_t> reds)
{
    std::vector<uint32_t> words;
    for (uint32_t r : reds)
        words.push_back(Px(255, r, 0, 0));
    Fill(image, static_cast<int>(words.size()), 1, words);
}

uint32_t Red(uint32_t word)
{
    return (word >> 16) & 0xFF;
}
} // namespace

TEST_F(MemoryImageStretchTest, ClipHelpers)
{
    TRect<double> src;
    TRect<int> dest;
    EXPECT_TRUE(MemoryImage::StretchBltClipHelper(TRect<int>(0, 0, 10, 10), TRect<int>(5, 0, 100, 100),
                                                  TRect<int>(0, 0, 20, 20), src, dest));
    EXPECT_EQ(dest, TRect<int>(5, 0, 15, 20));
    EXPECT_EQ(src.mX, 2.5);
    EXPECT_EQ(src.mY, 0.0);
    EXPECT_EQ(src.mWidth, 7.5);
    EXPECT_EQ(src.mHeight, 10.0);

    // Mirrored: the cut on the destination's right comes off the source's left.
    EXPECT_TRUE(MemoryImage::StretchBltMirrorClipHelper(TRect<int>(0, 0, 10, 10), TRect<int>(0, 0, 15, 100),
                                                        TRect<int>(0, 0, 20, 20), src, dest));
    EXPECT_EQ(dest, TRect<int>(0, 0, 15, 20));
    EXPECT_EQ(src.mX, 2.5);
    EXPECT_EQ(src.mWidth, 7.5);
    EXPECT_TRUE(MemoryImage::StretchBltClipHelper(TRect<int>(0, 0, 10, 10), TRect<int>(0, 0, 15, 100),
                                                  TRect<int>(0, 0, 20, 20), src, dest));
    EXPECT_EQ(src.mX, 0.0);

    EXPECT_FALSE(MemoryImage::StretchBltClipHelper(TRect<int>(0, 0, 10, 10), TRect<int>(50, 50, 10, 10),
                                                   TRect<int>(0, 0, 20, 20), src, dest));
}

TEST_F(MemoryImageStretchTest, OutsideTheClipDrawsNothing)
{
    MemoryImage src;
    RedRow(src, {255, 255});
    MemoryImage dst;
    Fill(dst, 4, 4, std::vector<uint32_t>(16, 0));
    int count = dst.mChangeCount;
    for (bool fast : {false, true})
        dst.StretchBlt(&src, TRect<int>(10, 10, 4, 4), TRect<int>(0, 0, 2, 1), TRect<int>(0, 0, 4, 4),
                       Color::White, 0, fast);
    EXPECT_EQ(dst.mChangeCount, count);
    EXPECT_TRUE(src.mDrawn);
}

TEST_F(MemoryImageStretchTest, NearestOneToOne)
{
    MemoryImage src;
    Fill(src, 3, 1, {Px(255, 255, 10, 0), Px(0, 99, 99, 99), Px(128, 200, 0, 100)});
    MemoryImage dst;
    Fill(dst, 3, 1, {Px(0, 0, 0, 0), Px(255, 1, 2, 3), Px(255, 0, 0, 0)});
    for (int mode = 0; mode < 2; mode++)
    {
        MemoryImage d;
        Fill(d, 3, 1, {Px(0, 0, 0, 0), Px(255, 1, 2, 3), Px(255, 0, 0, 0)});
        d.StretchBlt(&src, TRect<int>(0, 0, 3, 1), TRect<int>(0, 0, 3, 1), TRect<int>(0, 0, 3, 1),
                     Color::White, mode, true);
        // Opaque source over a transparent pixel: nA = 255, w = 255, (0 * 1 + c * 255) >> 8.
        EXPECT_EQ(At(d, 0, 0), Px(255, 254, 9, 0));
        EXPECT_EQ(At(d, 1, 0), Px(255, 1, 2, 3));
        // a = 128 over opaque black: w = 128, R = (200 * 128) >> 8 = 100, B = (100 * 128) >> 8 = 50.
        EXPECT_EQ(At(d, 2, 0), Px(255, 100, 0, 50));
    }
}

TEST_F(MemoryImageStretchTest, NearestPicksSourceColumns)
{
    MemoryImage src;
    RedRow(src, {10, 20, 30, 40});
    MemoryImage dst;
    Fill(dst, 8, 1, std::vector<uint32_t>(8, Px(255, 0, 0, 0)));
    dst.StretchBlt(&src, TRect<int>(0, 0, 2, 1), TRect<int>(0, 0, 4, 1), TRect<int>(0, 0, 8, 1), Color::White,
                   0, true);
    EXPECT_EQ(Red(At(dst, 0, 0)), (10u * 255) >> 8);
    EXPECT_EQ(Red(At(dst, 1, 0)), (30u * 255) >> 8);
    dst.StretchBlt(&src, TRect<int>(0, 0, 8, 1), TRect<int>(0, 0, 4, 1), TRect<int>(0, 0, 8, 1), Color::White,
                   0, true);
    EXPECT_EQ(Red(At(dst, 7, 0)), (40u * 255) >> 8);
}

TEST_F(MemoryImageStretchTest, NearestWithTintDrawsNothing)
{
    MemoryImage src;
    RedRow(src, {255});
    ASSERT_TRUE(src.Palletize());
    MemoryImage dst;
    Fill(dst, 2, 1, std::vector<uint32_t>(2, Px(255, 0, 0, 0)));
    int count = dst.mChangeCount;
    dst.StretchBlt(&src, TRect<int>(0, 0, 2, 1), TRect<int>(0, 0, 1, 1), TRect<int>(0, 0, 2, 1),
                   Color(255, 255, 255, 128), 0, true);
    EXPECT_EQ(At(dst, 0, 0), Px(255, 0, 0, 0));
    EXPECT_EQ(dst.mChangeCount, count + 1);
    // The source's pixels are fetched before the colour is looked at: the palettised source now holds
    // 32-bit words, as after any other fast stretch.
    EXPECT_EQ(src.mPalette, nullptr);
    ASSERT_NE(src.mBits, nullptr);
    EXPECT_EQ(src.mBits[0], Px(255, 255, 0, 0));
}

TEST_F(MemoryImageStretchTest, AreaAverageShrinkFourToOne)
{
    // Uniform opaque c: horizontal weights 4 x trunc(0.25 * 257) = 256, vertical 4 x trunc(0.25 * 256) = 256,
    // so the cell holds c * 65536 and composites as (c * 255) >> 8 with alpha 255.
    MemoryImage src;
    Fill(src, 8, 8, std::vector<uint32_t>(64, Px(255, 200, 100, 7)));
    for (int mode = 0; mode < 2; mode++)
    {
        MemoryImage dst;
        Fill(dst, 2, 2, std::vector<uint32_t>(4, Px(0, 0, 0, 0)));
        dst.StretchBlt(&src, TRect<int>(0, 0, 2, 2), TRect<int>(0, 0, 8, 8), TRect<int>(0, 0, 2, 2),
                       Color(1, 2, 3, 4), mode, false);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(dst.mBits[i], Px(255, (200 * 255) >> 8, (100 * 255) >> 8, (7 * 255) >> 8)) << i;
    }
}

TEST_F(MemoryImageStretchTest, AreaAverageEnlargeTwoToFive)
{
    // Column weights (257, 0), (192, 65), (128, 129), (64, 193), and the right column alone at 257; the
    // vertical weight of the 1:1 row is 256. Red 0 and 255: cell >> 8 gives 0, 64, 128, 192, 255, and the
    // opaque composite over black (r * 255) >> 8.
    MemoryImage src;
    RedRow(src, {0, 255});
    MemoryImage dst;
    Fill(dst, 5, 1, std::vector<uint32_t>(5, Px(255, 0, 0, 0)));
    dst.StretchBlt(&src, TRect<int>(0, 0, 5, 1), TRect<int>(0, 0, 2, 1), TRect<int>(0, 0, 5, 1), Color::White,
                   0, false);
    const uint32_t expected[5] = {0, 63, 127, 191, 254};
    for (int x = 0; x < 5; x++)
    {
        EXPECT_EQ(Red(At(dst, x, 0)), expected[x]) << x;
        EXPECT_EQ(At(dst, x, 0) >> 24, 255u);
    }
}

TEST_F(MemoryImageStretchTest, AreaAverageEnlargeVertically)
{
    // Rows of red 0 and 255 enlarged to 3 rows: step 0.5, row weights (256, 0), (128, 128), (0, 256) on a
    // horizontal weight of trunc(1.0 * 257) = 257.
    MemoryImage src;
    Fill(src, 1, 2, {Px(255, 0, 0, 0), Px(255, 255, 0, 0)});
    MemoryImage dst;
    Fill(dst, 1, 3, std::vector<uint32_t>(3, Px(255, 0, 0, 0)));
    dst.StretchBlt(&src, TRect<int>(0, 0, 1, 3), TRect<int>(0, 0, 1, 2), TRect<int>(0, 0, 1, 3), Color::White,
                   0, false);
    // 255 * 257 * 128 >> 16 = 127 -> (127 * 255) >> 8 = 126; 255 * 257 * 256 >> 16 = 255 -> 254.
    EXPECT_EQ(Red(At(dst, 0, 0)), 0u);
    EXPECT_EQ(Red(At(dst, 0, 1)), 126u);
    EXPECT_EQ(Red(At(dst, 0, 2)), 254u);
}

TEST_F(MemoryImageStretchTest, AreaAverageToWidthOne)
{
    // Clipping a 4 -> 8 enlargement to one column leaves a source 0.5 wide at 1.5, which steps by its own
    // width.
    MemoryImage src;
    RedRow(src, {0, 100, 200, 255});
    MemoryImage dst;
    Fill(dst, 8, 1, std::vector<uint32_t>(8, Px(255, 0, 0, 0)));
    dst.StretchBlt(&src, TRect<int>(0, 0, 8, 1), TRect<int>(0, 0, 4, 1), TRect<int>(3, 0, 1, 1), Color::White,
                   0, false);
    // Column 1 alone (its neighbour is outside the one-column region): 100 * 257 * 256 >> 16 = 100.
    EXPECT_EQ(Red(At(dst, 3, 0)), (100u * 255) >> 8);
    EXPECT_EQ(At(dst, 2, 0), Px(255, 0, 0, 0));
    EXPECT_EQ(At(dst, 4, 0), Px(255, 0, 0, 0));
}

TEST_F(MemoryImageStretchTest, AreaAverageCountsTransparentColour)
{
    // Transparent white beside opaque black, shrunk 2:1: both take weight 128 (trunc(0.5 * 257)); the cell's
    // alpha and colour are 127, composited over black as (127 * 127) >> 8 = 63.
    MemoryImage src;
    Fill(src, 2, 1, {Px(0, 255, 255, 255), Px(255, 0, 0, 0)});
    MemoryImage dst;
    Fill(dst, 1, 1, {Px(255, 0, 0, 0)});
    dst.StretchBlt(&src, TRect<int>(0, 0, 1, 1), TRect<int>(0, 0, 2, 1), TRect<int>(0, 0, 1, 1), Color::White,
                   0, false);
    EXPECT_EQ(At(dst, 0, 0), Px(255, 63, 63, 63));

    // The nearest sampler never draws a transparent pixel.
    MemoryImage fast;
    Fill(fast, 1, 1, {Px(255, 1, 2, 3)});
    fast.StretchBlt(&src, TRect<int>(0, 0, 1, 1), TRect<int>(0, 0, 1, 1), TRect<int>(0, 0, 1, 1),
                    Color::White, 0, true);
    EXPECT_EQ(At(fast, 0, 0), Px(255, 1, 2, 3));
}

TEST_F(MemoryImageStretchTest, AreaAverageReadsPalettisedSourceInPlace)
{
    std::vector<uint32_t> words;
    for (int i = 0; i < 30; i++)
        words.push_back(Px(i % 3 == 0 ? 0 : 255 - i, i * 8, 255 - i * 8, 60));
    MemoryImage plain, palettised;
    Fill(plain, 6, 5, words);
    Fill(palettised, 6, 5, words);
    ASSERT_TRUE(palettised.Palletize());
    MemoryImage a, b;
    Fill(a, 9, 7, std::vector<uint32_t>(63, Px(200, 10, 20, 30)));
    Fill(b, 9, 7, std::vector<uint32_t>(63, Px(200, 10, 20, 30)));
    a.StretchBlt(&plain, TRect<int>(1, 1, 8, 5), TRect<int>(1, 0, 5, 5), TRect<int>(0, 0, 9, 7), Color::White,
                 0, false);
    b.StretchBlt(&palettised, TRect<int>(1, 1, 8, 5), TRect<int>(1, 0, 5, 5), TRect<int>(0, 0, 9, 7),
                 Color::White, 0, false);
    EXPECT_EQ(std::vector<uint32_t>(a.mBits, a.mBits + 63), std::vector<uint32_t>(b.mBits, b.mBits + 63));
    EXPECT_NE(palettised.mPalette, nullptr);
}

TEST_F(MemoryImageStretchTest, AreaAverageOfSourceNarrowerThanOnePixel)
{
    // One source pixel across 115 columns, clipped to three, leaves a source 0.026 wide: the step is negative
    // and the weights of a column pair wrap (375 and 257 - 375 at the second column), but both fall on the
    // one pixel of the region, so each column shows it: 200 * 257 * 256 >> 16 = 200, then (200 * 255) >> 8.
    MemoryImage column;
    Fill(column, 1, 1, {Px(255, 200, 0, 0)});
    MemoryImage wide;
    Fill(wide, 120, 1, std::vector<uint32_t>(120, Px(255, 0, 0, 0)));
    wide.StretchBlt(&column, TRect<int>(0, 0, 115, 1), TRect<int>(0, 0, 1, 1), TRect<int>(50, 0, 3, 1),
                    Color::White, 0, false);
    for (int x = 50; x < 53; x++)
        EXPECT_EQ(At(wide, x, 0), Px(255, 199, 0, 0)) << x;

    // The same across rows: one source row over 40 rows, clipped to rows 10 to 14.
    MemoryImage tall;
    Fill(tall, 1, 40, std::vector<uint32_t>(40, Px(255, 0, 0, 0)));
    tall.StretchBlt(&column, TRect<int>(0, 0, 1, 40), TRect<int>(0, 0, 1, 1), TRect<int>(0, 10, 1, 5),
                    Color::White, 0, false);
    for (int y = 10; y < 15; y++)
        EXPECT_EQ(At(tall, 0, y), Px(255, 199, 0, 0)) << y;
    EXPECT_EQ(At(tall, 0, 9), Px(255, 0, 0, 0));
}
