// The 5-6-5 and x-5-5-5 pixel steps of the triangle variants on the words their formulas fix, and a
// shaded row drawn through a whole variant.
#include "SWTriCanvas.h"
#include "rasterizer/SWTriPixel555.h"
#include "rasterizer/SWTriPixel565.h"

#include <gtest/gtest.h>

using swtest::Corner;
using swtest::Surface;
using Vexa::SWTri_Pixel555;
using Vexa::SWTri_Pixel565;
using Vexa::SWHelper::SWDiffuse;
using Vexa::SWHelper::SWVertex;

namespace
{
// One textured pixel: the destination word after the step of switches (TALPHA, MOD, GLOB, BLEND) with the
// given sample, the whole-number vertex colour factors a, r, g, b (MOD) and the global colour (GLOB).
template <class Format, bool TALPHA, bool MOD, bool GLOB, bool BLEND>
uint16_t Texel(uint16_t destination, uint32_t sample, const uint32_t (&factors)[4] = {255, 255, 255, 255},
               SWDiffuse diffuse = {255, 255, 255, 255})
{
    const int32_t colour[4] = {static_cast<int32_t>(factors[0] << 16), static_cast<int32_t>(factors[1] << 16),
                               static_cast<int32_t>(factors[2] << 16),
                               static_cast<int32_t>(factors[3] << 16)};
    uint16_t pixel = destination;
    Format::template ShadeTexel<TALPHA, MOD, GLOB, BLEND>(&pixel, sample, colour, diffuse);
    return pixel;
}

// One untextured pixel from 16.16 vertex colour accumulators.
template <class Format> uint16_t Vertex(uint16_t destination, uint32_t a, uint32_t rgb)
{
    uint16_t pixel = destination;
    Format::ShadeVertex(&pixel, a, ((rgb >> 16) & 0xFF) << 16, ((rgb >> 8) & 0xFF) << 16, (rgb & 0xFF) << 16);
    return pixel;
}

struct Case
{
    uint16_t destination;
    uint32_t sample;
    uint16_t expected;
};

TEST(SWTriPixel16Test, NearestTexelWithAlphaIn565)
{
    const Case cases[] = {
        {0x0000, 0xFF123456u, 0x11AA}, {0x1234, 0xFFFFFFFFu, 0xFFFF},
        {0xFFFF, 0xFF070307u, 0x0000}, {0xFFFF, 0x80000000u, 0x73AE}, // black at 128: (14, 29, 14)
        {0x0000, 0x80FFFFFFu, 0x7BEF}, {0xFFFF, 0xEFFFFFFFu, 0xF7DE}, // no field overflows
        {0x0000, 0x09FFFFFFu, 0x0841}, {0x5555, 0xF0FFFFFFu, 0xFFFF},
        {0xABCD, 0x08FFFFFFu, 0xABCD}, // alpha 8 or less keeps the word
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, (Texel<SWTri_Pixel565, true, false, false, false>(c.destination, c.sample)))
            << std::hex << c.sample << " over " << c.destination;
}

TEST(SWTriPixel16Test, WeightedColourIsNotWeightedAgain)
{
    // A bilinear sample carries its alpha in its colour already.
    EXPECT_EQ(0x7BEF, (Texel<SWTri_Pixel565, true, false, false, true>(0x0000, 0x807F7F7Fu)));
    // Vertex colour factors 255: alpha 99, colour 0x585858, blended into white.
    EXPECT_EQ(0xEF7D, (Texel<SWTri_Pixel565, true, true, false, true>(0xFFFF, 0x645A5A5Au)));
    EXPECT_EQ(0x77BD, (Texel<SWTri_Pixel555, true, true, false, true>(0x7FFF, 0x645A5A5Au)));
    // A red or blue factor read as 65535 (a running channel just below zero) makes that channel 0xFE: the
    // field sum carries into the next field up, or out of the word.
    EXPECT_EQ(0x8F7D,
              (Texel<SWTri_Pixel565, true, true, false, true>(0xFFFF, 0x645A5A5Au, {255, 65535, 255, 255})));
    EXPECT_EQ(0xEF91,
              (Texel<SWTri_Pixel565, true, true, false, true>(0xFFFF, 0x645A5A5Au, {255, 255, 255, 65535})));
    EXPECT_EQ(0xC7BD,
              (Texel<SWTri_Pixel555, true, true, false, true>(0x7FFF, 0x645A5A5Au, {255, 65535, 255, 255})));
    EXPECT_EQ(0x77D1,
              (Texel<SWTri_Pixel555, true, true, false, true>(0x7FFF, 0x645A5A5Au, {255, 255, 255, 65535})));
}

TEST(SWTriPixel16Test, ModulatedAlphaZeroStillBlends)
{
    const SWDiffuse clear{0, 255, 255, 255};
    EXPECT_EQ(0xF7BE, (Texel<SWTri_Pixel565, true, false, true, false>(0xFFFF, 0xFFFFFFFFu, {}, clear)));
    EXPECT_EQ(0x7BDE, (Texel<SWTri_Pixel555, true, false, true, false>(0x7FFF, 0xFFFFFFFFu, {}, clear)));
    EXPECT_EQ(0x0000, (Texel<SWTri_Pixel555, true, false, true, false>(0x0421, 0xFFFFFFFFu, {}, clear)));
    EXPECT_EQ(0x0000, (Texel<SWTri_Pixel555, true, false, true, false>(0x8000, 0xFFFFFFFFu, {}, clear)));
    // The same through a filtered sample with a vertex alpha of 0.
    EXPECT_EQ(0x7BDE,
              (Texel<SWTri_Pixel555, true, true, false, true>(0x7FFF, 0xFEFDFDFDu, {0, 255, 255, 255})));
    EXPECT_EQ(0x0000,
              (Texel<SWTri_Pixel555, true, true, false, true>(0x0421, 0xFEFDFDFDu, {0, 255, 255, 255})));
}

TEST(SWTriPixel16Test, NearestTexelWithAlphaIn555)
{
    const Case cases[] = {
        {0x7FFF, 0x09FFFFFFu, 0x7BDE}, {0x0000, 0x09FFFFFFu, 0x0421}, {0x7FFF, 0x09000000u, 0x77BD},
        {0x0000, 0x80FFFFFFu, 0x3DEF}, {0x7FFF, 0x80000000u, 0x39CE}, {0x0000, 0xEFFFFFFFu, 0x77BD},
        {0x7FFF, 0xEFFFFFFFu, 0x7BDE}, {0x1234, 0xF0FFFFFFu, 0x7FFF}, {0x7FFF, 0xF0000000u, 0x0000},
        {0x0000, 0xFF123456u, 0x08CA}, {0xFFFF, 0x00FFFFFFu, 0xFFFF}, // a skipped pixel keeps bit 15
        {0xFFFF, 0x80FFFFFFu, 0x77BD},                                // a blended one loses it
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, (Texel<SWTri_Pixel555, true, false, false, false>(c.destination, c.sample)))
            << std::hex << c.sample << " over " << c.destination;

    // A white global colour takes a step off the alpha: 0xF0 blends, 0xF1 is opaque.
    EXPECT_EQ(0x77BD, (Texel<SWTri_Pixel555, true, false, true, false>(0x0000, 0xF0FFFFFFu)));
    EXPECT_EQ(0x7FFF, (Texel<SWTri_Pixel555, true, false, true, false>(0x0000, 0xF1FFFFFFu)));
    // Modulated alpha 8 from a texel alpha of 9 is blended, not skipped.
    EXPECT_EQ(0x77BD,
              (Texel<SWTri_Pixel555, true, false, true, false>(0x7FFF, 0x09FFFFFFu, {}, {255, 1, 2, 3})));
    EXPECT_EQ(0x7FFF, (Texel<SWTri_Pixel555, true, true, false, false>(0x0000, 0xF1FFFFFFu)));
}

TEST(SWTriPixel16Test, FilteredTexelsIn555)
{
    // Without texture alpha or modulators every sample is written, its weighted colour as it stands.
    EXPECT_EQ(0x7FFF, (Texel<SWTri_Pixel555, false, false, false, true>(0x1234, 0xFEFDFDFDu)));
    EXPECT_EQ(0x3DEF, (Texel<SWTri_Pixel555, false, false, false, true>(0x1234, 0xFE7F7F7Fu)));
    EXPECT_EQ(0x4210, (Texel<SWTri_Pixel555, false, false, false, false>(0x1234, 0xFF808080u)));
    // With texture alpha: opaque white at a texel centre, a half-transparent white texel, a mixed block.
    EXPECT_EQ(0x7FFF, (Texel<SWTri_Pixel555, true, false, false, true>(0x0000, 0xFEFDFDFDu)));
    EXPECT_EQ(0x7BDE, (Texel<SWTri_Pixel555, true, false, false, true>(0x7FFF, 0x7F7E7E7Eu)));
    EXPECT_EQ(0x3DEF, (Texel<SWTri_Pixel555, true, false, false, true>(0x0000, 0x7F7E7E7Eu)));
    EXPECT_EQ(0x7BDE, (Texel<SWTri_Pixel555, true, false, false, true>(0x7FFF, 0xBDBCBCBCu)));
    EXPECT_EQ(0x5EF7, (Texel<SWTri_Pixel555, true, false, false, true>(0x0000, 0xBDBCBCBCu)));
    // The room view's member: global alpha 128 on opaque white.
    const SWDiffuse half{128, 255, 255, 255};
    EXPECT_EQ(0x7BDE, (Texel<SWTri_Pixel555, true, false, true, true>(0x7FFF, 0xFEFDFDFDu, {}, half)));
    EXPECT_EQ(0x3DEF, (Texel<SWTri_Pixel555, true, false, true, true>(0x0000, 0xFEFDFDFDu, {}, half)));
    // The fully featured member: vertex alpha 127.5 and channels 254.0039 after folding.
    EXPECT_EQ(0x7BDE,
              (Texel<SWTri_Pixel555, true, true, true, true>(0x7FFF, 0xFEFDFDFDu, {127, 254, 254, 254})));
    EXPECT_EQ(0x3DEF,
              (Texel<SWTri_Pixel555, true, true, true, true>(0x0000, 0xFEFDFDFDu, {127, 254, 254, 254})));
}

TEST(SWTriPixel16Test, TexturesWithoutAlphaIn565)
{
    // The texel's alpha byte is ignored.
    EXPECT_EQ(0x3333, (Texel<SWTri_Pixel565, false, false, false, false>(0xFFFF, 0x00336699u)));
    EXPECT_EQ(0x0000, (Texel<SWTri_Pixel565, false, false, false, false>(0xFFFF, 0x00000000u)));
    // Outside the texture (texel 0) under global (127, 10, 20, 30): black blended with factor 16.
    EXPECT_EQ(0x7BEF, (Texel<SWTri_Pixel565, false, false, true, false>(0xFFFF, 0u, {}, {128, 10, 20, 30})));
    // Global alpha 0 and 1: factor 31.
    EXPECT_EQ(0xF7BE, (Texel<SWTri_Pixel565, false, false, true, false>(0xFFFF, 0xFFFFFFFFu, {},
                                                                        {0, 255, 255, 255})));
    EXPECT_EQ(0xF7BE, (Texel<SWTri_Pixel565, false, false, true, false>(0xFFFF, 0xFFFFFFFFu, {},
                                                                        {1, 255, 255, 255})));
    // Global alpha 240 blends with factor 2, 241 writes.
    EXPECT_EQ(0xEF7D, (Texel<SWTri_Pixel565, false, false, true, false>(0x0000, 0xFFFFFFFFu, {},
                                                                        {240, 255, 255, 255})));
    EXPECT_EQ(0xF7DE, (Texel<SWTri_Pixel565, false, false, true, false>(0xFFFF, 0xFFFFFFFFu, {},
                                                                        {240, 255, 255, 255})));
    EXPECT_EQ(0xFFFF, (Texel<SWTri_Pixel565, false, false, true, false>(0x0000, 0xFFFFFFFFu, {},
                                                                        {241, 255, 255, 255})));
    // A modulator of 255 takes a step off each channel.
    EXPECT_EQ(0xFFFF, (Texel<SWTri_Pixel565, false, false, true, false>(0x0000, 0xFFFFFFFFu)));
    EXPECT_EQ(0x0000, (Texel<SWTri_Pixel565, false, false, true, false>(0xFFFF, 0xFF080408u)));
    EXPECT_EQ(0x0821, (Texel<SWTri_Pixel565, false, false, false, false>(0xFFFF, 0xFF080408u)));
    EXPECT_EQ(0xC306, (Texel<SWTri_Pixel565, false, false, true, false>(0x0000, 0xFFFFFFFFu, {},
                                                                        {255, 200, 100, 50})));
    // Folded vertex colours (127.5, 254.0039): alpha 126, factor 16.
    EXPECT_EQ(0x7BEF,
              (Texel<SWTri_Pixel565, false, true, true, false>(0x0000, 0xFFFFFFFFu, {127, 254, 254, 254})));
    EXPECT_EQ(0xF7DE,
              (Texel<SWTri_Pixel565, false, true, true, false>(0xFFFF, 0xFFFFFFFFu, {127, 254, 254, 254})));
    // Bilinear: opaque white at a centre and midway, alpha-weighted red, global alphas on opaque white.
    EXPECT_EQ(0xFFFF, (Texel<SWTri_Pixel565, false, false, false, true>(0x0000, 0xFEFDFDFDu)));
    EXPECT_EQ(0xFFDF, (Texel<SWTri_Pixel565, false, false, false, true>(0x0000, 0xFCFBFBFBu)));
    EXPECT_EQ(0x7800, (Texel<SWTri_Pixel565, false, false, false, true>(0xFFFF, 0x7F7E0000u)));
    EXPECT_EQ(0xFFDF, (Texel<SWTri_Pixel565, false, false, true, true>(0x0000, 0xFEFDFDFDu)));
    EXPECT_EQ(0xEF7D, (Texel<SWTri_Pixel565, false, false, true, true>(0x0000, 0xFEFDFDFDu, {},
                                                                       {241, 255, 255, 255})));
    EXPECT_EQ(0xEF7D, (Texel<SWTri_Pixel565, false, false, true, true>(0x0000, 0xFEFDFDFDu, {},
                                                                       {240, 255, 255, 255})));
    EXPECT_EQ(0xF7DE, (Texel<SWTri_Pixel565, false, false, true, true>(0xFFFF, 0xFEFDFDFDu, {},
                                                                       {240, 255, 255, 255})));
    EXPECT_EQ(0xF7BE,
              (Texel<SWTri_Pixel565, false, false, true, true>(0xFFFF, 0xFEFDFDFDu, {}, {0, 255, 255, 255})));
    EXPECT_EQ(0x7BEF,
              (Texel<SWTri_Pixel565, false, true, true, true>(0x0000, 0xFEFDFDFDu, {127, 254, 254, 254})));
    EXPECT_EQ(0xF7DE,
              (Texel<SWTri_Pixel565, false, true, true, true>(0xFFFF, 0xFEFDFDFDu, {127, 254, 254, 254})));
}

TEST(SWTriPixel16Test, VertexColourIn565)
{
    EXPECT_EQ(0xFFFF, Vertex<SWTri_Pixel565>(0x0000, 0xFF0000u, 0xFFFFFF));
    EXPECT_EQ(0xF800, Vertex<SWTri_Pixel565>(0x0000, 0xFF0000u, 0xFF0000));
    EXPECT_EQ(0x07E0, Vertex<SWTri_Pixel565>(0x0000, 0xFF0000u, 0x00FF00));
    EXPECT_EQ(0x001F, Vertex<SWTri_Pixel565>(0x0000, 0xFF0000u, 0x0000FF));
    EXPECT_EQ(0x8410, Vertex<SWTri_Pixel565>(0x0000, 0xFF0000u, 0x808080));
    EXPECT_EQ(0x0000, Vertex<SWTri_Pixel565>(0xFFFF, 0xFF0000u, 0x070307));
    // 240.0 still blends (factor 1), one step more writes.
    EXPECT_EQ(0xEF7D, Vertex<SWTri_Pixel565>(0x0000, 0xF00000u, 0xFFFFFF));
    EXPECT_EQ(0xFFFF, Vertex<SWTri_Pixel565>(0x0000, 0xF00001u, 0xFFFFFF));
    // 8.0 keeps the word; one step more blends with a = 8 (factor 30).
    EXPECT_EQ(0x1234, Vertex<SWTri_Pixel565>(0x1234, 0x80000u, 0xFFFFFF));
    EXPECT_EQ(0x0020, Vertex<SWTri_Pixel565>(0x0000, 0x80001u, 0xFFFFFF));
    EXPECT_EQ(0xEF7D, Vertex<SWTri_Pixel565>(0xFFFF, 0x80001u, 0x000000));
    EXPECT_EQ(0x7BEF, Vertex<SWTri_Pixel565>(0x0000, 0x800000u, 0xFFFFFF));
    EXPECT_EQ(0x73AE, Vertex<SWTri_Pixel565>(0xFFFF, 0x800000u, 0x000000));
    // An alpha stepped just below zero is a large unsigned value: opaque.
    EXPECT_EQ(0xFFFF, Vertex<SWTri_Pixel565>(0x0000, 0xFFFFFFFFu, 0xFFFFFF));
}

TEST(SWTriPixel16Test, VertexColourIn555)
{
    for (uint32_t colour : {0xFFFFFFu, 0x000000u, 0x123456u})
        EXPECT_EQ(0x77BD, Vertex<SWTri_Pixel555>(0x7FFF, 0x80001u, colour));
    EXPECT_EQ(0x77BD, Vertex<SWTri_Pixel555>(0x0000, 0xF00000u, 0xFFFFFF));
    EXPECT_EQ(0x77BD, Vertex<SWTri_Pixel555>(0x7FFF, 0xF00000u, 0xFFFFFF));
    EXPECT_EQ(0x7FFF, Vertex<SWTri_Pixel555>(0x0000, 0xF00001u, 0xFFFFFF));
    EXPECT_EQ(0x77BD, Vertex<SWTri_Pixel555>(0x7FFF, 0x800000u, 0xFFFFFF));
    EXPECT_EQ(0x3DEF, Vertex<SWTri_Pixel555>(0x0000, 0x800000u, 0xFFFFFF));
    EXPECT_EQ(0x39CE, Vertex<SWTri_Pixel555>(0x7FFF, 0x800000u, 0x000000));
    EXPECT_EQ(0x08CA, Vertex<SWTri_Pixel555>(0x0000, 0xFF0000u, 0x123456));
    EXPECT_EQ(0xFFFF, Vertex<SWTri_Pixel555>(0xFFFF, 0x80000u, 0xFFFFFF));
    EXPECT_EQ(0x77BD, Vertex<SWTri_Pixel555>(0xFFFF, 0x800000u, 0xFFFFFF));
    // Only bits 23..19 of a channel count: red 255.99 is the field 31.
    uint16_t pixel = 0;
    SWTri_Pixel555::ShadeVertex(&pixel, 0xFF0000u, 0xFFFFFFu, 0, 0);
    EXPECT_EQ(0x7C00, pixel);
}

// A white triangle whose alpha is 255 at the middle vertex and 0 at the others, over black: row 5 falls
// from 255.0 in steps of 31.875.
TEST(SWTriPixel16Test, ShadedRowThroughTheVariant)
{
    auto row5 = [](double middleX, double longX)
    {
        Surface<uint16_t> s(12, 12, 0x0000);
        SWVertex v[3] = {Corner(longX, 0, 0x00FFFFFFu), Corner(middleX, 5, 0xFFFFFFFFu),
                         Corner(longX, 10, 0x00FFFFFFu)};
        SWDiffuse diffuse{255, 255, 255, 255};
        Vexa::DrawTriangle_0555_TEX0_TALPHA0_MOD1_GLOB0_BLEND0(v, s.Pixels(), s.Pitch(), nullptr, diffuse);
        EXPECT_TRUE(s.GuardIntact());
        std::vector<uint16_t> out;
        for (int x = 0; x < 11; ++x)
            out.push_back(s.At(x, 5));
        return out;
    };
    EXPECT_EQ(
        (std::vector<uint16_t>{0, 0, 0x7FFF, 0x6F7B, 0x5EF7, 0x4E73, 0x3DEF, 0x2D6B, 0x1CE7, 0x0C63, 0}),
        row5(2, 10));
    EXPECT_EQ((std::vector<uint16_t>{0, 0x0C63, 0x1CE7, 0x2D6B, 0x3DEF, 0x4E73, 0x5EF7, 0x6F7B, 0, 0, 0}),
              row5(8, 0));
}
} // namespace
