// Scan conversion of the triangle variants: fill-rule coverage, agreement of all 32 8888 variants with the
// per-pixel reference on tables and random sets of triangles, shared edges, slivers, and texel sampling.
#include "SWTriCanvas.h"
#include "SWTriReference.h"
#include "rasterizer/SWTriScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

using swtest::Canvas;
using swtest::Corner;
using swtest::MakeTexture;
using swtest::RandomColour;
using swtest::RandomPosition;
using Vexa::gDrawTriFunc;
using Vexa::SWHelper::SWDiffuse;
using Vexa::SWHelper::SWTextureInfo;
using Vexa::SWHelper::SWVertex;

namespace
{
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr int kSlotVertexColour = 4; // TEX0 TALPHA0 MOD1 GLOB0 BLEND0

class SWTriScanTest : public ::testing::Test
{
protected:
    // Each test indexes gDrawTriFunc by slot, so the registration call runs first in every fixture
    // test.
    void SetUp() override { Vexa::SWTri_AddAllDrawTriFuncs(); }

    // Draws through the registered 8888 variant and returns the pixels, checking the guard band and that
    // the vertex records are left unchanged.
    static void Draw(int slot, Canvas& canvas, SWVertex (&v)[3], const SWTextureInfo* texture = nullptr,
                     SWDiffuse diffuse = {255, 255, 255, 255})
    {
        // The registered function takes the vertex array by non-const pointer, so a byte copy
        // shows whether it leaves the records as they were.
        SWVertex before[3] = {v[0], v[1], v[2]};
        gDrawTriFunc[slot](v, canvas.Pixels(), canvas.Pitch(), texture, diffuse);
        // A fatal assertion here returns from Draw only; the calling test goes on unless it checks
        // for fatal failures.
        ASSERT_TRUE(canvas.GuardIntact());
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(0, std::memcmp(&before[i], &v[i], sizeof(SWVertex)));
    }

    // The pixels an opaque vertex-coloured triangle covers, as rows of column ranges "row:first-last".
    static std::vector<std::string> Coverage(SWVertex (&v)[3], int width = 16, int height = 16)
    {
        // On a zero background every written pixel is nonzero, since an opaque red triangle never
        // writes 0.
        Canvas canvas(width, height, 0);
        Draw(kSlotVertexColour, canvas, v);
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y)
        {
            int first = -1, last = -1, count = 0;
            for (int x = 0; x < width; ++x)
                if (canvas.At(x, y) != 0)
                {
                    if (first < 0)
                        first = x;
                    last = x;
                    ++count;
                }
            if (count > 0)
            {
                // Each row must be one contiguous span, as a convex triangle gives.
                EXPECT_EQ(count, last - first + 1) << "row " << y << " is not one span";
                rows.push_back(std::to_string(y) + ":" + std::to_string(first) + "-" + std::to_string(last));
            }
        }
        return rows;
    }
};

constexpr uint32_t kRed = 0xFFFF0000u;

TEST_F(SWTriScanTest, CoverageFollowsTheFillRule)
{
    struct Case
    {
        const char* name;
        double x[3], y[3];
        std::vector<std::string> rows;
    };
    // Right triangle: row y runs from column 0 to 9 - y, because the hypotenuse meets that row at
    // x = 10 - y and a pixel exactly on the right edge is not drawn; row 10 lies on the bottom
    // vertex and is left out. With half-pixel positions the first column and row become 1, and on
    // row 10 left and right both round up to 1, so it is empty.
    const std::vector<Case> cases = {
        {"right triangle",
         {0, 10, 0},
         {0, 0, 10},
         {"0:0-9", "1:0-8", "2:0-7", "3:0-6", "4:0-5", "5:0-4", "6:0-3", "7:0-2", "8:0-1", "9:0-0"}},
        {"flat top", {2, 12, 7}, {3, 3, 9}, {"3:2-11", "4:3-11", "5:4-10", "6:5-9", "7:6-8", "8:7-7"}},
        {"flat bottom", {7, 2, 12}, {2, 9, 9}, {"3:7-7", "4:6-8", "5:5-9", "6:5-9", "7:4-10", "8:3-11"}},
        {"half-pixel positions",
         {0.5, 10.5, 0.5},
         {0.5, 0.5, 10.5},
         {"1:1-9", "2:1-8", "3:1-7", "4:1-6", "5:1-5", "6:1-4", "7:1-3", "8:1-2", "9:1-1"}},
        {"three vertices on one row", {1, 5, 9}, {4, 4, 4}, {}},
        {"between two rows", {1, 5, 9}, {2.2, 2.5, 2.9}, {}},
        {"collinear", {0, 5, 10}, {0, 5, 10}, {}},
    };
    for (const Case& c : cases)
    {
        // next_permutation from the sorted order visits all six vertex orders, and each must give
        // the same rows.
        int order[3] = {0, 1, 2};
        do
        {
            SWVertex v[3];
            for (int i = 0; i < 3; ++i)
                v[i] = Corner(c.x[order[i]], c.y[order[i]], kRed);
            EXPECT_EQ(c.rows, Coverage(v)) << c.name;
        } while (std::next_permutation(order, order + 3));
    }
}

TEST_F(SWTriScanTest, AnyVertexOrderDrawsTheSamePixels)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0, 31);
    for (int n = 0; n < 100; ++n)
    {
        SWVertex base[3];
        for (int i = 0; i < 3; ++i)
            base[i] = Corner(pos(rng), pos(rng), 0x80000000u | rng(), pos(rng), pos(rng));
        std::vector<uint32_t> first;
        int order[3] = {0, 1, 2};
        do
        {
            // An opaque non-black background, so a blended pixel differs from it.
            Canvas canvas(32, 32, 0xFF102030u);
            SWVertex v[3] = {base[order[0]], base[order[1]], base[order[2]]};
            Draw(kSlotVertexColour, canvas, v);
            // The pixels of the first order are the baseline the other five must match.
            if (first.empty())
                first = canvas.Contents();
            else
                EXPECT_EQ(first, canvas.Contents());
        } while (std::next_permutation(order, order + 3));
    }
}

// ---- Agreement with the per-pixel reference ----

void ExpectSameAsReference(int slot, SWVertex (&v)[3], const SWTextureInfo* texture, const SWDiffuse& diffuse,
                           std::mt19937& rng, int width, int height)
{
    Canvas drawn(width, height, 0);
    Canvas expected(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // 0 and 255 appear twice, so fully transparent and opaque destinations are drawn most
            // often; a 0 meeting a source alpha of 0 reaches the n = 0 case of the over blend.
            const uint32_t alphas[] = {0, 0, 1, 128, 254, 255, 255};
            const uint32_t d = (alphas[rng() % 7] << 24) | (rng() & 0xFFFFFFu);
            drawn.At(x, y) = d;
            expected.At(x, y) = d;
        }
    SWDiffuse d = diffuse;
    // The reference draws from a copy taken before the call, so it sees the vertices as given even
    // if the check below fails.
    SWVertex before[3] = {v[0], v[1], v[2]};
    gDrawTriFunc[slot](v, drawn.Pixels(), drawn.Pitch(), texture, d);
    swref::DrawTriangle8888(slot, before, expected.Pixels(), expected.Pitch(), texture, diffuse);
    ASSERT_TRUE(drawn.GuardIntact()) << "slot " << slot;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(0, std::memcmp(&before[i], &v[i], sizeof(SWVertex))) << "slot " << slot;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(expected.At(x, y), drawn.At(x, y)) << "slot " << slot << " pixel " << x << "," << y;
}

TEST_F(SWTriScanTest, EveryVariantMatchesTheReferenceOnRandomTriangles)
{
    std::mt19937 rng(2024);
    const int tw = 7, th = 5;
    std::vector<uint32_t> texels = MakeTexture(rng, tw, th);
    const SWTextureInfo texture{texels.data(), tw, tw * th};
    // Global colours around the cutoffs: alpha 0 and 1; 240, which leaves an opaque texel at 240 x
    // 255 >> 8 = 239 and blends; and 241, which reaches 240 and writes opaque.
    const SWDiffuse diffuses[] = {{255, 255, 255, 255}, {128, 255, 128, 64},  {0, 255, 255, 255},
                                  {1, 10, 20, 30},      {240, 255, 255, 255}, {241, 100, 200, 50}};
    const int width = 24, height = 20;
    for (int slot = 0; slot < 32; ++slot)
        for (int n = 0; n < 60; ++n)
        {
            SWVertex v[3];
            // Texture positions reach 1.5 texels past each side, so nearest and bilinear reads
            // also fall outside the 7 x 5 array and read 0; v is scaled by th / tw to the shorter
            // height.
            std::uniform_real_distribution<double> texelPos(-1.5, tw + 1.5);
            // Every fourth triangle is flat: one colour at all three corners.
            const bool flat = n % 4 == 0;
            const uint32_t flatColour = RandomColour(rng);
            for (auto& corner : v)
                corner =
                    Corner(RandomPosition(rng, width), RandomPosition(rng, height),
                           flat ? flatColour : RandomColour(rng), texelPos(rng), texelPos(rng) * th / tw);
            ExpectSameAsReference(slot, v, &texture, diffuses[rng() % 6], rng, width, height);
        }
}

TEST_F(SWTriScanTest, EveryVariantMatchesTheReferenceOnATable)
{
    std::mt19937 rng(99);
    std::vector<uint32_t> texels = MakeTexture(rng, 4, 4);
    const SWTextureInfo texture{texels.data(), 4, 16};
    struct Tri
    {
        double x[3], y[3];
    };
    // The first four repeat shapes from the coverage test; the others span the 16 x 16 canvas or
    // sit at fractional positions.
    const Tri tris[] = {
        {{0, 10, 0}, {0, 0, 10}},
        {{2, 12, 7}, {3, 3, 9}},
        {{7, 2, 12}, {2, 9, 9}},
        {{0.5, 10.5, 0.5}, {0.5, 0.5, 10.5}},
        {{0, 15, 15}, {0, 1, 15}},
        {{15, 0, 8}, {0, 7, 15}},
        {{3.25, 14.75, 9.125}, {1.5, 6.0, 14.875}},
    };
    for (const Tri& t : tris)
        for (int slot = 0; slot < 32; ++slot)
        {
            // Colours and texture positions that vary strongly across the triangle.
            SWVertex v[3] = {Corner(t.x[0], t.y[0], 0xFF00FF00u, 0.5, 0.5),
                             Corner(t.x[1], t.y[1], 0x10FF0080u, 3.5, 0.25),
                             Corner(t.x[2], t.y[2], 0xC0404040u, 1.75, 3.9)};
            ExpectSameAsReference(slot, v, &texture, {200, 128, 255, 30}, rng, 16, 16);
        }
}

// ---- Shared edges ----

// Draws triangles in turn with vertex alpha 128 white over opaque black, so that a pixel covered once
// becomes 0xFF7F7F7F and one covered twice something else.
TEST_F(SWTriScanTest, TrianglesSharingAnEdgeCoverEachPixelOnce)
{
    std::mt19937 rng(5);
    // White at alpha 128 over opaque black: each channel 255 x 128 / 256 truncates to 127 and the
    // combined alpha stays 255, so a second layer over the same pixel changes the colour again.
    const uint32_t kOnce = 0xFF7F7F7Fu;
    const int size = 40;
    std::uniform_real_distribution<double> pos(0, size - 1);
    for (int n = 0; n < 300; ++n)
    {
        // A fan of triangles around a centre point, each sharing an edge with the next; four spokes or more
        // keep every triangle's angle below 180 degrees.
        const double cx = 12 + pos(rng) / 3, cy = 12 + pos(rng) / 3;
        const int spokes = 4 + static_cast<int>(rng() % 5);
        std::vector<std::pair<double, double>> rim;
        for (int i = 0; i < spokes; ++i)
        {
            const double angle =
                (i + 0.8 * std::uniform_real_distribution<double>(0, 1)(rng)) * 2 * M_PI / spokes;
            const double radius = 3 + std::uniform_real_distribution<double>(0, 8)(rng);
            double x = cx + radius * std::cos(angle), y = cy + radius * std::sin(angle);
            // One rim point in three is rounded to whole pixels, so shared edges pass exactly
            // through pixel centres and the tie rule decides.
            if (rng() % 3 == 0)
                x = std::round(x), y = std::round(y);
            rim.emplace_back(x, y);
        }
        Canvas together(size, size, kBlack);
        // How many triangles, each drawn alone on black, mark a pixel as covered.
        std::vector<uint32_t> union_(size * size, 0);
        for (int i = 0; i < spokes; ++i)
        {
            const auto& a = rim[i];
            const auto& b = rim[(i + 1) % spokes];
            SWVertex v[3] = {Corner(cx, cy, 0x80FFFFFFu), Corner(a.first, a.second, 0x80FFFFFFu),
                             Corner(b.first, b.second, 0x80FFFFFFu)};
            Draw(kSlotVertexColour, together, v);
            // Each triangle is also drawn on a fresh canvas to learn which pixels it covers by
            // itself.
            Canvas alone(size, size, kBlack);
            Draw(kSlotVertexColour, alone, v);
            const std::vector<uint32_t> single = alone.Contents();
            for (size_t p = 0; p < single.size(); ++p)
                union_[p] += single[p] == kOnce ? 1 : 0;
        }
        const std::vector<uint32_t> all = together.Contents();
        for (size_t p = 0; p < all.size(); ++p)
        {
            // No pixel belongs to two triangles, and the fan drawn together is exactly the union
            // of the single triangles.
            ASSERT_LE(union_[p], 1u) << "pixel " << p % size << "," << p / size << " in two triangles";
            ASSERT_EQ(union_[p] == 1 ? kOnce : kBlack, all[p]) << "pixel " << p % size << "," << p / size;
        }
    }
}

// Pixels well inside a triangle are drawn, pixels well outside are not, whatever its shape.
TEST_F(SWTriScanTest, CoverageAgreesWithTheExactTriangle)
{
    std::mt19937 rng(11);
    const int size = 48;
    std::uniform_real_distribution<double> pos(0, size - 1);
    for (int n = 0; n < 400; ++n)
    {
        double x[3], y[3];
        SWVertex v[3];
        for (int i = 0; i < 3; ++i)
        {
            v[i] = Corner(pos(rng), pos(rng), kRed);
            // The exact test uses the positions read back from the fixed-point vertex, so rounding
            // of the input does not count as error.
            x[i] = v[i].x / 65536.0;
            y[i] = v[i].y / 65536.0;
        }
        Canvas canvas(size, size, 0);
        Draw(kSlotVertexColour, canvas, v);
        // Twice the signed area, whose sign gives the winding; triangles with less than half a
        // pixel of area are skipped.
        const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
        if (std::fabs(area) < 1.0)
            continue;
        for (int py = 0; py < size; ++py)
            for (int px = 0; px < size; ++px)
            {
                // Smallest signed distance of the sample point to the three edges, inside positive.
                double inside = 1e9;
                for (int e = 0; e < 3; ++e)
                {
                    const int f = (e + 1) % 3;
                    const double ex = x[f] - x[e], ey = y[f] - y[e];
                    // Cross product of the edge with the vector to the pixel, sign-corrected by
                    // the winding so that inside is positive either way; divided by the edge
                    // length it becomes a distance.
                    const double cross = (ex * (py - y[e]) - ey * (px - x[e])) * (area > 0 ? 1 : -1);
                    inside = std::min(inside, cross / std::hypot(ex, ey));
                }
                const bool drawn = canvas.At(px, py) != 0;
                // Pixels within 0.01 of an edge are not checked, since there ties and fixed-point
                // rounding may go either way.
                if (inside > 0.01)
                {
                    ASSERT_TRUE(drawn) << px << "," << py;
                }
                if (inside < -0.01)
                {
                    ASSERT_FALSE(drawn) << px << "," << py;
                }
            }
    }
}

// ---- Slivers ----

// A nearly horizontal edge that still crosses a row has a slope too steep for 16.16; the spans must
// still stay within the columns and rows of the triangle.
TEST_F(SWTriScanTest, SliverSpansStayInsideTheTriangleBounds)
{
    std::mt19937 rng(3);
    const int width = 64, height = 16;
    for (int n = 0; n < 2000; ++n)
    {
        // v0 lies 1 to 3 fixed-point units above a whole row and v1 0 to 2 units below it, so the
        // edge between them crosses that row with almost no height.
        const double row = 1 + rng() % 12;
        SWVertex v[3] = {Corner(rng() % width, row - (1 + rng() % 3) / 65536.0, 0xFF00FF00u),
                         Corner(rng() % width, row + (rng() % 3) / 65536.0, 0xFF00FF00u),
                         Corner(rng() % width, rng() % height, 0xFF00FF00u)};
        // Otherwise v1 is put 1 or 2 fixed-point units below v0, an edge that may or may not cross
        // a row at all.
        if (rng() % 2)
            v[1].y = v[0].y + 1 + rng() % 2;
        Canvas canvas(width, height, 0);
        // Draw gets a copy so that v stays available for the bounds and the reference run.
        SWVertex copy[3] = {v[0], v[1], v[2]};
        Draw(kSlotVertexColour, canvas, copy);
        int minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
        for (const SWVertex& c : v)
        {
            minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (canvas.At(x, y) != 0)
                {
                    // Every drawn pixel lies between the ceilings of the smallest and largest
                    // vertex coordinates, upper bound exclusive.
                    ASSERT_GE(x, Vexa::FixedCeilInt(minX));
                    ASSERT_LT(x, Vexa::FixedCeilInt(maxX));
                    ASSERT_GE(y, Vexa::FixedCeilInt(minY));
                    ASSERT_LT(y, Vexa::FixedCeilInt(maxY));
                }
        SWVertex again[3] = {v[0], v[1], v[2]};
        // The same sliver must also agree pixel for pixel with the reference.
        ExpectSameAsReference(kSlotVertexColour, again, nullptr, {255, 255, 255, 255}, rng, width, height);
    }
}

// ---- Untextured shading ----

TEST_F(SWTriScanTest, VertexColourAlphaDecidesSkipBlendOrOpaque)
{
    struct Case
    {
        int32_t alpha;
        uint32_t expected;
    };
    // Alpha is set directly in 16.16. At 8.0 exactly nothing is drawn; one unit more blends with
    // sa 8, giving channels 200, 100, 50 times 8 >> 8 = 6, 3, 1; at 240.0 the colour still blends,
    // and only above 240.0 is it written as it is.
    const Case cases[] = {
        {8 << 16, kBlack},           // at most 8.0: nothing
        {(8 << 16) + 1, 0xFF060301}, // blends with sa 8
        {240 << 16, 0xFFBB5D2E},     // blends to (187, 93, 46)
        {(240 << 16) + 1, 0xFFC86432},
        {255 << 16, 0xFFC86432},
    };
    for (const Case& c : cases)
    {
        Canvas canvas(8, 8, kBlack);
        SWVertex v[3] = {Corner(0, 0, 0x00C86432u), Corner(7, 0, 0x00C86432u), Corner(0, 7, 0x00C86432u)};
        for (SWVertex& corner : v)
            corner.a = c.alpha;
        // Slots 4, 5, 12 and 13 are MOD alone and with BLEND, TALPHA or both; without a texture
        // these switches must not change the pixel.
        for (int slot : {4, 5, 12, 13})
        {
            Canvas each(8, 8, kBlack);
            Draw(slot, each, v);
            EXPECT_EQ(c.expected, each.At(1, 1)) << std::hex << c.alpha << " slot " << std::dec << slot;
        }
    }
}

TEST_F(SWTriScanTest, WithoutTextureOrVertexColourNothingIsDrawn)
{
    // Slots with neither TEX (16) nor MOD (4): the whole canvas, not just the triangle, must stay
    // untouched even with a global colour.
    for (int slot : {0, 1, 2, 3, 8, 9, 10, 11})
    {
        Canvas canvas(8, 8, 0x12345678u);
        SWVertex v[3] = {Corner(0, 0, kOpaqueWhite), Corner(7, 0, kOpaqueWhite), Corner(0, 7, kOpaqueWhite)};
        Draw(slot, canvas, v, nullptr, {128, 10, 20, 30});
        EXPECT_EQ(std::vector<uint32_t>(64, 0x12345678u), canvas.Contents()) << "slot " << slot;
    }
}

TEST_F(SWTriScanTest, GlobalColourScalesTheTrianglesOwnVertexColours)
{
    SWVertex v[3] = {Corner(0, 0, 0xFFFF8000u), Corner(7, 0, 0xFFFF8000u), Corner(0, 7, 0xFFFF8000u)};
    const SWVertex before = v[0];
    // Drawing twice with the same vertices shows that the global colour is not folded into them
    // cumulatively.
    for (int round = 0; round < 2; ++round)
    {
        Canvas canvas(8, 8, 0);
        // Slot 6 is MOD with GLOB.
        Draw(6, canvas, v, nullptr, {255, 128, 255, 64});
        // (254.0039, 127.5, 127.5, 0): opaque, whole-number colour 127, 127, 0.
        EXPECT_EQ(0xFF7F7F00u, canvas.At(1, 1));
        EXPECT_EQ(0, std::memcmp(&before, &v[0], sizeof(SWVertex)));
    }
}

// ---- Texel sampling ----

TEST(SWTriTexelTest, FixedFloorIsTheTrueFloor)
{
    // A true floor rounds toward minus infinity: -1 unit becomes -1.0, and -1.5 becomes -2.0
    // rather than -1.0.
    const std::pair<int32_t, int32_t> cases[] = {{0x18000, 0x10000},   {0, 0},
                                                 {-1, -0x10000},       {-0x10000, -0x10000},
                                                 {-0x18000, -0x20000}, {0x7FFFFFFF, 0x7FFF0000}};
    for (auto [in, out] : cases)
        EXPECT_EQ(out, Vexa::FixedFloor(in)) << in;
}

TEST(SWTriTexelTest, NearestFetchReadsTheLinearIndexOrZero)
{
    const uint32_t t6[6] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15};
    const SWTextureInfo small{t6, 3, 6};
    // (2.5, 1.5) reads row 1, column 2: index 1 x 3 + 2 = 5.
    EXPECT_EQ(0x15u, Vexa::SWTri_GetTexel<false>((2 << 16) + 0x8000, (1 << 16) + 0x8000, small));
    EXPECT_EQ(0x13u, Vexa::SWTri_GetTexel<false>(3 << 16, 0, small));    // right edge: next row
    // Index 1 x 3 + 3 = 6 equals the count, so it reads 0.
    EXPECT_EQ(0u, Vexa::SWTri_GetTexel<false>(3 << 16, 1 << 16, small)); // last row: outside
    // v = -1 reads as row 65535, far past the array.
    EXPECT_EQ(0u, Vexa::SWTri_GetTexel<false>(0, -1, small));
    EXPECT_EQ(0u, Vexa::SWTri_GetTexel<false>(0, -65536, small));

    std::vector<uint32_t> t16(256, 1);
    // u = -1 reads as column 65535, which is outside a 256-texel array.
    EXPECT_EQ(0u, Vexa::SWTri_GetTexel<false>(-1, 0, SWTextureInfo{t16.data(), 16, 256}));
    std::vector<uint32_t> t300(300 * 300);
    for (size_t i = 0; i < t300.size(); ++i)
        t300[i] = static_cast<uint32_t>(i) | 0x05000000u;
    // In a 90000-texel array the same column 65535 on row 0 is inside: index 65535 = 218 x 300 +
    // 135.
    EXPECT_EQ((218u * 300 + 135) | 0x05000000u,
              Vexa::SWTri_GetTexel<false>(-1, 0, SWTextureInfo{t300.data(), 300, 90000}));
    EXPECT_EQ(0x05000000u | 7,
              Vexa::SWTri_GetTexel<false>(7 << 16, 0, SWTextureInfo{t300.data(), 300, 90000}));
}

TEST(SWTriTexelTest, BilinearFetchWeighsByPositionAndAlpha)
{
    // On a texel centre the result is that texel alone with the weight 65534.
    const uint32_t white[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
    // Main weight 65534: w = 255 x 65534 >> 16 = 254 and each channel 255 x 254 >> 8 = 253, hence
    // 0xFEFDFDFD.
    EXPECT_EQ(0xFEFDFDFDu, Vexa::SWTri_GetTexel<true>(0x8000, 0x8000, SWTextureInfo{white, 2, 4}));
    // A lone texel read at its centre: the other corners lie outside and weigh nothing.
    EXPECT_EQ(0xFEFDFDFDu, Vexa::SWTri_GetTexel<true>(0x8000, 0x8000, SWTextureInfo{white, 1, 1}));

    // Uniform opaque texture: alpha 251..254, each channel floor(c x alpha / 256).
    std::vector<uint32_t> uniform(64, 0xFFC08040u);
    const SWTextureInfo u8{uniform.data(), 8, 64};
    std::mt19937 rng(1);
    for (int n = 0; n < 500; ++n)
    {
        // Positions from a texel centre at 0.5 to under 6.5 keep all four corners inside the 8 x 8
        // array, so only rounding lowers the alpha.
        const int32_t u = 0x8000 + static_cast<int32_t>(rng() % (6 << 16));
        const int32_t v = 0x8000 + static_cast<int32_t>(rng() % (6 << 16));
        const uint32_t s = Vexa::SWTri_GetTexel<true>(u, v, u8);
        const uint32_t a = s >> 24;
        ASSERT_GE(a, 251u);
        ASSERT_LE(a, 254u);
        ASSERT_EQ((0xC0 * a) >> 8, (s >> 16) & 0xFF);
        ASSERT_EQ((0x80 * a) >> 8, (s >> 8) & 0xFF);
        ASSERT_EQ((0x40 * a) >> 8, s & 0xFF);
    }

    // Half way between an opaque red texel and a transparent green one: no green bleeds in, alpha halves.
    const uint32_t pair[2] = {0xFFFF0000u, 0x0000FF00u};
    // u = 1.0 gives fu = 0x8001 and v = 0.5 gives fv = 1: red weighs 32766 and scores w = 127,
    // green is weighed by its alpha 0, and the second row lies outside the 2-texel array.
    const uint32_t mixed = Vexa::SWTri_GetTexel<true>(0x10000, 0x8000, SWTextureInfo{pair, 2, 2});
    EXPECT_EQ(0u, mixed & 0xFF00u);
    EXPECT_EQ(127u, mixed >> 24);
    EXPECT_EQ((0xFFu * 127) >> 8, (mixed >> 16) & 0xFF);
}

TEST(SWTriTexelTest, BilinearNeighboursFollowTheLinearArray)
{
    std::mt19937 rng(4);
    std::vector<uint32_t> texels(5 * 4);
    for (uint32_t& t : texels)
        t = rng();
    const SWTextureInfo tex{texels.data(), 5, 20};
    // Edges of the texture: top half-row, left half-column, right half of the last column, bottom half
    // of the last row, and the plain inside.
    const std::pair<int32_t, int32_t> points[] = {{0x8000 + 0x1234, 0x2000},
                                                  {0x1000, (1 << 16) + 0x9000},
                                                  {(4 << 16) + 0xC000, 0x2000},
                                                  {(4 << 16) + 0xC000, (2 << 16) + 0x9000},
                                                  {(2 << 16) + 0x9999, (3 << 16) + 0xC000},
                                                  {(2 << 16) + 0x1111, (1 << 16) + 0xEEEE},
                                                  {-0x30000, 0x8000},
                                                  {0x8000, -0x30000}};
    // Each point must agree with the reference sampler, including the run into the next row at the
    // right edge and reads from negative positions.
    for (auto [u, v] : points)
        EXPECT_EQ(swref::BilinearTexel(u, v, tex), Vexa::SWTri_GetTexel<true>(u, v, tex)) << u << "," << v;
    // Top half-row of the first row: the upper corners read 0, so only the lower ones count.
    const uint32_t top = Vexa::SWTri_GetTexel<true>((1 << 16) + 0x8000, 0x4000, tex);
    // v = 0.25 falls in row -1, whose corners read 0, and the lower-left corner carries about
    // three quarters of the weight; the | 1 keeps the strict bound satisfiable when that texel's
    // alpha is 0.
    EXPECT_LT(top >> 24, texels[1] >> 24 | 1);
}
} // namespace
