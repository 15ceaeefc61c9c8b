// Tests of the matrix and textured-triangle blits of memory images through the triangle rasterizer.
#include "MemoryImageTestUtil.h"

#include "rasterizer/SWTri.h"
#include "graphics/VexaMatrix3.h"

#include <cmath>

using namespace mitest;
using Vexa::Color;
using Vexa::MemoryImage;
using Vexa::TRect;
using Vexa::TriVertex;
using Vexa::VexaMatrix3;

namespace
{
// Builds the identity through LoadIdentity, so each blit below starts from an untransformed
// placement whatever a default-constructed matrix holds.
VexaMatrix3 Identity()
{
    VexaMatrix3 m;
    m.LoadIdentity();
    return m;
}

// Every test below uses this fixture, so the triangle rasterizer has its draw functions registered
// before any BltMatrix or BltTrianglesTex call.
class MemoryImageMatrixTest : public MemoryImageTest
{
protected:
    // Registration runs in the constructor, so it happens before each test;
    // ForcedOpaqueDestinationUsesTheOpaqueFormat adds one more function on top of these.
    MemoryImageMatrixTest() { Vexa::SWTri_AddAllDrawTriFuncs(); }

    // A 4 x 4 source: left half opaque red, right half opaque blue.
    void MakeSource(MemoryImage& src)
    {
        // Row-major words for the 4 x 4 picture, with columns 0 and 1 red and columns 2 and 3
        // blue, all with alpha 255.
        std::vector<uint32_t> words;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                words.push_back(x < 2 ? Px(255, 255, 0, 0) : Px(255, 0, 0, 255));
        Fill(src, 4, 4, words);
    }

    // The bounding box of the pixels that are no longer 0.
    static TRect<int> Drawn(MemoryImage& image)
    {
        // The sentinels lie outside every image used here (at most 30 wide); x1 stays -1 only when
        // no pixel differs from 0.
        int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
        for (int y = 0; y < image.mHeight; ++y)
            for (int x = 0; x < image.mWidth; ++x)
                if (At(image, x, y) != 0)
                {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        // Width and height are inclusive spans. For example, pixels found in columns 8 to 11 give
        // x0 = 8 and width 11 - 8 + 1 = 4. When nothing is found the result is a
        // default-constructed rectangle.
        return x1 < 0 ? TRect<int>() : TRect<int>(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }
};
} // namespace

TEST_F(MemoryImageMatrixTest, IdentityPlacesTheSourceCentredOnThePosition)
{
    MemoryImage src, dest;
    MakeSource(src);
    dest.Create(20, 20);
    dest.BltMatrix(&src, 10, 10, Identity(), TRect<int>(0, 0, 20, 20), Color::White, 0,
                   TRect<int>(0, 0, 4, 4), false);
    // Corners land at (7.5, 7.5) and (11.5, 11.5): four pixel columns and rows.
    const TRect<int> box = Drawn(dest);
    // A 4 x 4 box means the quad covers exactly one destination pixel per texel, with no extra row
    // or column.
    EXPECT_EQ(box.mWidth, 4);
    EXPECT_EQ(box.mHeight, 4);
    // The blit sets mDrawn on the source image.
    EXPECT_TRUE(src.mDrawn);
    // Red at the top-left and blue at the bottom-right shows the texture is neither mirrored nor
    // rotated.
    EXPECT_EQ(At(dest, box.mX, box.mY), Px(255, 255, 0, 0));
    EXPECT_EQ(At(dest, box.mX + 3, box.mY + 3), Px(255, 0, 0, 255));
}

TEST_F(MemoryImageMatrixTest, SubRectangleTakesItsFractionOfTheTexture)
{
    MemoryImage src, dest;
    MakeSource(src);
    dest.Create(20, 20);
    dest.BltMatrix(&src, 10, 10, Identity(), TRect<int>(0, 0, 20, 20), Color::White, 0,
                   TRect<int>(2, 0, 2, 4), false);
    const TRect<int> box = Drawn(dest);
    // ASSERT rather than EXPECT: if the box were empty, the loop below would check nothing and the
    // test would pass anyway.
    ASSERT_GT(box.mWidth, 0);
    for (int y = box.mY; y < box.mY + box.mHeight; ++y)
        for (int x = box.mX; x < box.mX + box.mWidth; ++x)
            EXPECT_EQ(At(dest, x, y), Px(255, 0, 0, 255)) << x << "," << y;
}

TEST_F(MemoryImageMatrixTest, MatrixScalesAndAdditiveModeBlendsNormally)
{
    MemoryImage src, normal, additive;
    MakeSource(src);
    normal.Create(30, 30);
    additive.Create(30, 30);
    VexaMatrix3 scale = Identity();
    // Scales x by 2 and y by 3, so the 4 x 4 source should cover 8 x 12 pixels.
    scale.m00 = 2;
    scale.m11 = 3;
    normal.BltMatrix(&src, 15, 15, scale, TRect<int>(0, 0, 30, 30), Color::White, 0, TRect<int>(0, 0, 4, 4),
                     false);
    additive.BltMatrix(&src, 15, 15, scale, TRect<int>(0, 0, 30, 30), Color::White, 1, TRect<int>(0, 0, 4, 4),
                       false);
    const TRect<int> box = Drawn(normal);
    EXPECT_EQ(box.mWidth, 8);
    EXPECT_EQ(box.mHeight, 12);
    // The additive blit (mode 1) must produce the same word at every position as the normal one;
    // ASSERT stops at the first difference.
    for (int i = 0; i < 30 * 30; ++i)
        ASSERT_EQ(normal.GetBits()[i], additive.GetBits()[i]) << i;
}

TEST_F(MemoryImageMatrixTest, ClipRectangleLimitsTheDraw)
{
    MemoryImage src, dest;
    MakeSource(src);
    dest.Create(20, 20);
    // The clip keeps columns 0 to 9 only, while the quad centred at x = 10 reaches past column 10.
    dest.BltMatrix(&src, 10, 10, Identity(), TRect<int>(0, 0, 10, 20), Color::White, 0,
                   TRect<int>(0, 0, 4, 4), false);
    // The rasterizer clips to the columns 0 to 9 as coordinates: part of the 4-wide quad is cut away.
    const TRect<int> box = Drawn(dest);
    EXPECT_GT(box.mWidth, 0);
    EXPECT_LT(box.mWidth, 4);
    // Nothing may be drawn at column 10 or beyond.
    EXPECT_LE(box.mX + box.mWidth, 10);
}

// Counts calls to Record888; the test resets it before use.
int gFormat888Calls = 0;
// Matches the signature of a triangle draw function but draws nothing, so any triangle routed to
// it leaves the destination untouched.
void Record888(Vexa::SWHelper::SWVertex*, void*, unsigned int, Vexa::SWHelper::SWTextureInfo const*,
               Vexa::SWHelper::SWDiffuse&)
{
    ++gFormat888Calls;
}

TEST_F(MemoryImageMatrixTest, ForcedOpaqueDestinationUsesTheOpaqueFormat)
{
    MemoryImage src, dest;
    // Alpha 128 gives the source partial alpha.
    Fill(src, 2, 2, std::vector<uint32_t>(4, Px(128, 255, 255, 255)));
    gFormat888Calls = 0;
    // Registers Record888 for format 0x888 with the given flags, replacing or joining the function
    // chosen for that combination.
    Vexa::SWTri_AddDrawTriFunc(true, true, false, false, 0x888, false, Record888);
    dest.Create(10, 10);
    dest.BltMatrix(&src, 5, 5, Identity(), TRect<int>(0, 0, 10, 10), Color::White, 0, TRect<int>(0, 0, 2, 2),
                   false);
    // With the destination as Create leaves it, the blit must not go through the 0x888 function,
    // and it must still draw something.
    EXPECT_EQ(gFormat888Calls, 0);
    EXPECT_NE(Drawn(dest).mWidth, 0);
    // Recreates the destination so the second blit starts from a fresh image.
    dest.Create(10, 10);
    dest.SetImageMode(false, false);
    dest.BltMatrix(&src, 5, 5, Identity(), TRect<int>(0, 0, 10, 10), Color::White, 0, TRect<int>(0, 0, 2, 2),
                   false);
    // After SetImageMode(false, false) the same blit reaches Record888 twice, so the quad reaches
    // the rasterizer as two triangle calls.
    EXPECT_EQ(gFormat888Calls, 2);
}

TEST_F(MemoryImageMatrixTest, TrianglesUseVertexColoursOnlyWhenOneIsSet)
{
    MemoryImage src, plain, coloured;
    Fill(src, 2, 2, std::vector<uint32_t>(4, Px(255, 255, 255, 255)));
    plain.Create(20, 20);
    coloured.Create(20, 20);
    // One triangle with corners (1,1), (15,1) and (1,15) and texture coordinates (0,0), (1,0) and
    // (0,1); the last field of each vertex is its colour, 0 here.
    TriVertex tri[1][3] = {{{1, 1, 0, 0, 0}, {15, 1, 1, 0, 0}, {1, 15, 0, 1, 0}}};
    plain.BltTrianglesTex(&src, tri, 1, TRect<int>(0, 0, 20, 20), Color::White, 0, 2, 2, false);
    // With no vertex colour set, the white texture is copied as it is.
    EXPECT_EQ(At(plain, 5, 5), Px(255, 255, 255, 255));
    EXPECT_EQ(At(plain, 2, 2), 0u);
    // Giving all three corners a nonzero colour switches the triangle to modulating the texture by
    // the vertex colours.
    tri[0][0].color = Px(255, 0, 255, 0);
    tri[0][1].color = Px(255, 0, 255, 0);
    tri[0][2].color = Px(255, 0, 255, 0);
    coloured.BltTrianglesTex(&src, tri, 1, TRect<int>(0, 0, 20, 20), Color::White, 0, 2, 2, false);
    // The texture's white modulated by the corners' green.
    const uint32_t p = At(coloured, 5, 5);
    // The mask keeps alpha, red and blue: alpha stays 255, while red and blue become 0 because
    // white times green has no red or blue.
    EXPECT_EQ(p & 0xFFFF00FF, Px(255, 0, 0, 0));
    // Green only needs to reach 254, which leaves room for a rounding loss in the 255 x 255
    // product.
    EXPECT_GE((p >> 8) & 0xFF, 254u);
}
