// The 3D path without a window: polygon clipping, vertex lists, the texture grid layout and piece look-up,
// the texture converters and pixel-format records, and error recording.
#include "display/D3DInterface.h"
#include "HeadlessApp.h"
#include "graphics/MemoryImage.h"
#include "display/PointClipper.h"
#include "display/TextureData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
using Vexa::TextureData;
using Vexa::VertexList;

// V fills the vertex fields in declaration order: position, depth 0, rhw 1, the colour (opaque
// white by default), a zero, then the texture coordinates u and v.
_D3DTLVERTEX V(float x, float y, float u = 0, float v = 0, uint32_t color = 0xFFFFFFFFu)
{
    return _D3DTLVERTEX{x, y, 0.0f, 1.0f, color, 0, u, v};
}

// Clips the polygon to the rectangle as DrawPolyClipped does, without drawing.
VertexList ClipToRect(const VertexList& poly, float left, float top, float right, float bottom)
{
    // There is one pass per edge of the rectangle, with axis 0 for x and 1 for y; the less passes
    // take the left and top bounds, and the greaterEqual passes take the right and bottom ones.
    // The two lists take turns as input and output, and each list is emptied just before it
    // becomes the output of the next pass.
    Vexa::PointClipper<std::less<float>> less;
    Vexa::PointClipper<std::greater_equal<float>> greaterEqual;
    // Working on a copy leaves the caller's polygon untouched.
    VertexList a(poly);
    VertexList b;
    less.ClipPoints(0, left, a, b);
    a.clear();
    less.ClipPoints(1, top, b, a);
    b.clear();
    greaterEqual.ClipPoints(0, right, a, b);
    a.clear();
    greaterEqual.ClipPoints(1, bottom, b, a);
    return a;
}

// Corners go round the box in order, with u and v running from 0 to 1 so each corner's coordinates
// match its side; for example the third corner (x1, y1) has u = v = 1.
VertexList Square(float x0, float y0, float x1, float y1)
{
    VertexList list;
    list.push_back(V(x0, y0, 0, 0));
    list.push_back(V(x1, y0, 1, 0));
    list.push_back(V(x1, y1, 1, 1));
    list.push_back(V(x0, y1, 0, 1));
    return list;
}

TEST(PolygonClipTest, InsideOutsideAndOnTheBounds)
{
    // A square wholly inside the rectangle keeps its four corners in their order, and one wholly
    // outside clips to nothing.
    const VertexList inside = ClipToRect(Square(2, 2, 5, 5), 0, 0, 10, 10);
    ASSERT_EQ(inside.size(), 4);
    EXPECT_EQ(inside[0].sx, 2.0f);
    EXPECT_EQ(inside[0].sy, 2.0f);

    EXPECT_EQ(ClipToRect(Square(20, 20, 30, 30), 0, 0, 10, 10).size(), 0);

    // Equal to the clip: the corners on the right and bottom bounds come back as crossings at t = 1.
    const VertexList equal = ClipToRect(Square(0, 0, 10, 10), 0, 0, 10, 10);
    // The count is only bounded below, because corners lying on a bound may come back as extra
    // crossing points.
    ASSERT_GE(equal.size(), 3);
    float maxX = 0;
    float maxY = 0;
    for (int i = 0; i < equal.size(); ++i)
    {
        maxX = std::max(maxX, equal[i].sx);
        maxY = std::max(maxY, equal[i].sy);
    }
    EXPECT_EQ(maxX, 10.0f);
    EXPECT_EQ(maxY, 10.0f);
}

TEST(PolygonClipTest, SquareAcrossTheCornerKeepsItsTextureCoordinates)
{
    // Cutting the -5..5 square at x = 0 and y = 0 leaves the 0..5 quarter, still with four
    // corners. U and v are interpolated along with the position, so the new corner at x = 0 gets
    // tu = (0 + 5) / 10 = 0.5.
    const VertexList cut = ClipToRect(Square(-5, -5, 5, 5), 0, 0, 10, 10);
    ASSERT_EQ(cut.size(), 4);
    for (int i = 0; i < cut.size(); ++i)
    {
        EXPECT_GE(cut[i].sx, 0.0f);
        EXPECT_LE(cut[i].sx, 5.0f);
        // tu runs 0..1 over x -5..5.
        EXPECT_FLOAT_EQ(cut[i].tu, (cut[i].sx + 5.0f) / 10.0f);
        EXPECT_FLOAT_EQ(cut[i].tv, (cut[i].sy + 5.0f) / 10.0f);
    }
}

TEST(PolygonClipTest, ShortListsAndTheTextureSquare)
{
    VertexList one;
    one.push_back(V(1, 1));
    // A single point is no polygon and clips to an empty list.
    EXPECT_EQ(ClipToRect(one, 0, 0, 10, 10).size(), 0);

    VertexList tri;
    tri.push_back(V(0, 0, 0.5f, 0.5f));
    tri.push_back(V(10, 0, 1.5f, 0.5f));
    tri.push_back(V(0, 10, 0.5f, 0.9f));
    // DoPolyTextureClip clips in texture space to u at most 1: the edge from (0, 0, tu 0.5) to
    // (10, 0, tu 1.5) is cut at x = 5, where tu reaches 1.
    Vexa::DoPolyTextureClip(tri);
    ASSERT_GE(tri.size(), 3);
    bool onEdge = false;
    for (int i = 0; i < tri.size(); ++i)
    {
        EXPECT_LE(tri[i].tu, 1.0f);
        onEdge = onEdge || tri[i].tu == 1.0f;
    }
    EXPECT_TRUE(onEdge) << "an edge leaving the square ends on tu = 1 exactly";
}

TEST(PolygonClipTest, InterpolatedColoursAndHeapStorage)
{
    // The colour is interpolated per channel, so halfway between red 200 and red 100 gives 150 in
    // both argument orders, and a vertex paired with itself keeps its colour.
    const _D3DTLVERTEX a = V(0, 0, 0, 0, 0xFFC80000u);  // red 200
    const _D3DTLVERTEX b = V(10, 0, 1, 0, 0xFF640000u); // red 100
    EXPECT_EQ((Vexa::Interpolate(a, b, 0.5f).color >> 16) & 0xFF, 150u);
    EXPECT_EQ((Vexa::Interpolate(b, a, 0.5f).color >> 16) & 0xFF, 150u);
    EXPECT_EQ(Vexa::Interpolate(a, a, 0.3f).color, a.color);

    // 150 vertices no longer fit the inline buffer, so the list moves to the heap and ends with
    // capacity 200. Clear keeps that heap block, and a copy of an empty list starts in its own
    // inline buffer again.
    VertexList big;
    for (int i = 0; i < 150; ++i)
        big.push_back(V(static_cast<float>(i), 0));
    EXPECT_NE(big.mVertices, big.mInline);
    EXPECT_EQ(big.mCapacity, 200);
    EXPECT_EQ(big[149].sx, 149.0f);
    _D3DTLVERTEX* storage = big.mVertices;
    big.clear();
    EXPECT_EQ(big.mVertices, storage);
    VertexList copy(big);
    EXPECT_EQ(copy.mVertices, copy.mInline);
}

// The maximum texture sizes are globals, so each layout sets them and TearDown puts back 64 for
// the tests that follow.
class TextureLayoutTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Vexa::gMaxTextureWidth = 64;
        Vexa::gMaxTextureHeight = 64;
    }
    // CreateTextureDimensions reads the global maxima, so they must be set before it runs.
    void Layout(int width, int height, int maximum)
    {
        Vexa::gMaxTextureWidth = maximum;
        Vexa::gMaxTextureHeight = maximum;
        mImage.Create(width, height);
        mData.CreateTextureDimensions(&mImage);
    }
    gmtest::HeadlessApp mApp;
    Vexa::MemoryImage mImage{&mApp};
    TextureData mData;
};

TEST_F(TextureLayoutTest, PiecesOfExactSize)
{
    // An image within the maximum becomes one piece of its own exact size, with extent 1.
    Layout(800, 600, 1024);
    EXPECT_EQ(mData.mColumns, 1);
    EXPECT_EQ(mData.mRows, 1);
    EXPECT_EQ(mData.mPieces[0].mWidth, 800);
    EXPECT_EQ(mData.mPieces[0].mHeight, 600);
    EXPECT_EQ(mData.mExtentU, 1.0f);

    // A width of 1500 with a maximum of 1024 splits into pieces of 1024 and 1500 - 1024 = 476, and
    // the U extent counts in units of the first piece: 1500 / 1024.
    Layout(1500, 700, 1024);
    ASSERT_EQ(mData.mPieces.size(), 2u);
    EXPECT_EQ(mData.mPieces[0].mWidth, 1024);
    EXPECT_EQ(mData.mPieces[1].mWidth, 476);
    EXPECT_EQ(mData.mPieces[1].mHeight, 700);
    EXPECT_FLOAT_EQ(mData.mExtentU, 1500.0f / 1024.0f);
    EXPECT_EQ(mData.mExtentV, 1.0f);

    Layout(2048, 10, 1024);
    ASSERT_EQ(mData.mColumns, 2);
    EXPECT_EQ(mData.mPieces[1].mWidth, 1024);

    // 100 x 70 with a maximum of 48 gives columns of 48, 48 and 4 and rows of 48 and 22. Pieces go
    // row by row, so piece 3 starts the second row (48 x 22) and piece 5 ends it (4 x 22).
    Layout(100, 70, 48);
    ASSERT_EQ(mData.mPieces.size(), 6u);
    EXPECT_EQ(mData.mPieces[5].mWidth, 4);
    EXPECT_EQ(mData.mPieces[5].mHeight, 22);
    EXPECT_EQ(mData.mPieces[3].mWidth, 48);
    EXPECT_EQ(mData.mPieces[3].mHeight, 22);
}

// With a zero side the grid has no pieces and no cells, and Blt and BltTriangles return before
// using the device, which is null here.
TEST_F(TextureLayoutTest, ZeroSizedImagesGetAnEmptyGridThatDrawsNothing)
{
    const Vexa::TriVertex triangle[1][3] = {{{0, 0, 0, 0, 0}, {10, 0, 1, 0, 0}, {0, 10, 0, 1, 0}}};
    for (const auto& [width, height] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{0, 200}})
    {
        Layout(width, height, 64);
        EXPECT_TRUE(mData.mPieces.empty()) << width << "x" << height;
        EXPECT_EQ(mData.mColumns * mData.mRows, 0);
        // No piece and no device is touched (the device here is null).
        mData.Blt(nullptr, 0, 0, Vexa::TRect<int>(0, 0, width, height), Vexa::Color::White);
        mData.BltTriangles(nullptr, triangle, 1, 0xFFFFFFFF, 0, 0);
    }
}

TEST_F(TextureLayoutTest, ReleaseDestroysThePalette)
{
    // The leak check of the test run reports a palette that is not destroyed.
    Layout(8, 8, 64);
    mData.mTexturePalette = new DIRECTDRAWPALETTE();
    // ReleaseTextures destroys the palette, nulls its pointer and empties the piece list.
    mData.ReleaseTextures();
    EXPECT_EQ(mData.mTexturePalette, nullptr);
    EXPECT_TRUE(mData.mPieces.empty());
}

TEST_F(TextureLayoutTest, GetTextureCutsTheWishAtThePiece)
{
    Layout(1500, 700, 1024);
    int width = 100;
    int height = 50;
    float u1, v1, u2, v2;
    // x 1000 lies in the first piece, so the wished width of 100 is cut to 1024 - 1000 = 24, and u
    // runs from 1000 / 1024 to 1.
    mData.GetTexture(1000, 0, width, height, u1, v1, u2, v2);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 50);
    EXPECT_FLOAT_EQ(u1, 1000.0f / 1024.0f);
    EXPECT_FLOAT_EQ(u2, 1.0f);
    width = 76;
    // x 1030 lies 1030 - 1024 = 6 pixels into the second, 476-wide piece, so u runs from 6 / 476
    // to (6 + 76) / 476.
    mData.GetTexture(1030, 0, width, height, u1, v1, u2, v2);
    EXPECT_EQ(width, 76);
    EXPECT_FLOAT_EQ(u1, 6.0f / 476.0f);
    EXPECT_FLOAT_EQ(u2, 82.0f / 476.0f);
}

TEST(TextureConvertTest, ConvertersKeepTheTopBits)
{
    gmtest::HeadlessApp app;
    Vexa::MemoryImage image(&app);
    // Pixels are read as alpha, red, green and blue from the top byte down.
    const uint32_t pixels[2] = {0x80FF4010u, 0xFFFF8040u};
    image.SetBits(pixels, 2, 1);
    uint16_t out[3] = {};
    // The pitch is given in bytes, so 6 bytes is three 16-bit units. 4444 keeps the top nibble of
    // each channel, so 0x80FF4010 gives 8, F, 4, 1.
    TextureData::CopyImageToTexture4444(out, 6, &image, 0, 0, 1, 1, false);
    EXPECT_EQ(out[0], 0x8F41);
    // 565 keeps the top 5, 6 and 5 bits of red, green and blue, so FF, 80, 40 give 31, 32, 8. With
    // the last argument true, one more unit is written past the one-pixel width.
    TextureData::CopyImageToTexture565(out, 6, &image, 1, 0, 1, 1, true);
    EXPECT_EQ(out[0], (31 << 11) | (32 << 5) | 8);
    EXPECT_EQ(out[1], out[0]) << "the right edge repeats the last unit";
    uint32_t words[2] = {};
    // 8888 copies each pixel word unchanged, with a pitch of 8 bytes for the two words.
    TextureData::CopyImageToTexture8888(words, 8, &image, 0, 0, 2, 1, false);
    EXPECT_EQ(words[0], pixels[0]);
    EXPECT_EQ(words[1], pixels[1]);
}

TEST(TextureConvertTest, PixelFormatRecords)
{
    struct Case
    {
        Vexa::PixelFormat format;
        uint32_t flags, bits, r, g, b, a;
    } cases[] = {
        {Vexa::PixelFormat8888, 0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u},
        {Vexa::PixelFormat4444, 0x41, 16, 0xF00, 0xF0, 0xF, 0xF000},
        {Vexa::PixelFormat565, 0x40, 16, 0xF800, 0x7E0, 0x1F, 0},
        {Vexa::PixelFormatPalette8, 0x60, 8, 0, 0, 0, 0},
        {Vexa::PixelFormatNone, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        _DDPIXELFORMAT pf;
        // Filling the record with 0xAB first makes any field the call leaves unwritten show up in
        // the checks.
        std::memset(&pf, 0xAB, sizeof(pf));
        // Each format sets size 32 and FourCC 0, and the none format also zeroes the flags, the
        // bit count and the masks.
        Vexa::D3DInterface::MakeDDPixelFormat(c.format, &pf);
        EXPECT_EQ(pf.dwSize, 32u);
        EXPECT_EQ(pf.dwFlags, c.flags);
        EXPECT_EQ(pf.dwRGBBitCount, c.bits);
        EXPECT_EQ(pf.dwRBitMask, c.r);
        EXPECT_EQ(pf.dwGBitMask, c.g);
        EXPECT_EQ(pf.dwBBitMask, c.b);
        EXPECT_EQ(pf.dwRGBAlphaBitMask, c.a);
        EXPECT_EQ(pf.dwFourCC, 0u);
    }
}

TEST(D3DInterfaceErrorTest, OnlyFailuresAreRecorded)
{
    gmtest::HeadlessApp app;
    // The error string is static, so it is cleared before and after to keep other tests
    // independent.
    Vexa::D3DInterface::mErrorString.clear();
    // Only negative codes count as failures: 0 and 3 return false and record nothing, while -2
    // returns true and records the context, a colon and the code's text.
    EXPECT_FALSE(Vexa::D3DInterface::CheckDXError(0, "DrawPrimitive (Line)"));
    EXPECT_FALSE(Vexa::D3DInterface::CheckDXError(3, "DrawPrimitive (Line)"));
    EXPECT_TRUE(Vexa::D3DInterface::mErrorString.empty());
    EXPECT_TRUE(Vexa::D3DInterface::CheckDXError(-2, "Lock Texture"));
    EXPECT_EQ(Vexa::D3DInterface::mErrorString, "Lock Texture: fffffffe");
    Vexa::D3DInterface::mErrorString.clear();
}

TEST(D3DInterfaceErrorTest, ConstructionSetsTheSmallPieceSize)
{
    // Constructing the interface sets both maxima to 64 whatever they were before, here after the
    // width was raised to 1024.
    Vexa::gMaxTextureWidth = 1024;
    Vexa::D3DInterface d3d;
    EXPECT_EQ(Vexa::gMaxTextureWidth, 64);
    EXPECT_EQ(Vexa::gMaxTextureHeight, 64);
    EXPECT_EQ(d3d.mWidth, 640);
    EXPECT_TRUE(d3d.mWindowed);
    // Nothing to draw on: every entry returns without a device.
    d3d.FillRect(Vexa::TRect<int>(0, 0, 10, 10), Vexa::Color(1, 2, 3), 0);
    // Cleanup with no device leaves the device pointer null.
    d3d.Cleanup();
    EXPECT_EQ(d3d.mDevice, nullptr);
}
} // namespace
