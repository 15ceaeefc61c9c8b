// The pixel steps of the 0888 triangle variants (32-bit words whose alpha byte is written as 0xFF) on the
// values their formulas fix.
#include "rasterizer/SWTriPixel888.h"

#include <gtest/gtest.h>

using Vexa::SWTri_Pixel888;
using Vexa::SWHelper::SWDiffuse;

namespace
{
template <bool TALPHA, bool MOD, bool GLOB, bool BLEND>
uint32_t Texel(uint32_t destination, uint32_t sample, SWDiffuse diffuse = {255, 255, 255, 255},
               const uint32_t (&factors)[4] = {255, 255, 255, 255})
{
    const int32_t colour[4] = {static_cast<int32_t>(factors[0] << 16), static_cast<int32_t>(factors[1] << 16),
                               static_cast<int32_t>(factors[2] << 16),
                               static_cast<int32_t>(factors[3] << 16)};
    uint32_t pixel = destination;
    SWTri_Pixel888::ShadeTexel<TALPHA, MOD, GLOB, BLEND>(&pixel, sample, colour, diffuse);
    return pixel;
}

uint32_t Vertex(uint32_t destination, uint32_t a, uint32_t rgb)
{
    uint32_t pixel = destination;
    SWTri_Pixel888::ShadeVertex(&pixel, a, ((rgb >> 16) & 0xFF) << 16, ((rgb >> 8) & 0xFF) << 16,
                                (rgb & 0xFF) << 16);
    return pixel;
}

TEST(SWTriPixel888Test, VertexColourThresholdsAndBlend)
{
    struct Case
    {
        uint32_t destination, a, rgb, expected;
    };
    const Case cases[] = {
        {0x12345678u, 0x80000u, 0xFFFFFF, 0x12345678u}, // 8.0 keeps the word, top byte included
        {0x00000000u, 0x80001u, 0xFFFFFF, 0xFF070707u},    {0x00FFFFFFu, 0x80001u, 0x000000, 0xFFF6F6F6u},
        {0xFF000000u, 0xF00000u, 0xFFFFFF, 0xFFEFEFEFu}, // 240.0 still blends
        {0xFFFFFFFFu, 0xF00000u, 0x000000, 0xFF0E0E0Eu},   {0x00000000u, 0xF00001u, 0xFFFFFF, 0xFFFFFFFFu},
        {0x00ABCDEFu, 0xFF0000u, 0x123456, 0xFF123456u},   {0xFF0000FFu, 0x800000u, 0xFF0000, 0xFF7F007Eu},
        {0x00FFFFFFu, 0x800000u, 0xFFFFFF, 0xFFFDFDFDu},   {0xFFFFFFFFu, 0x800000u, 0xFFFFFF, 0xFFFDFDFDu},
        {0x00000000u, 0xFFFFFFFFu, 0x102030, 0xFF102030u}, // any word above 240.0 is opaque
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Vertex(c.destination, c.a, c.rgb)) << std::hex << c.a << " " << c.destination;

    // Global colour 128 folded into white, opaque vertices: alpha and colour 127.5, blended with 127.
    uint32_t pixel = 0xFF000000u;
    SWTri_Pixel888::ShadeVertex(&pixel, 0x7F8000u, 0x7F8000u, 0x7F8000u, 0x7F8000u);
    EXPECT_EQ(0xFF3F3F3Fu, pixel);
    pixel = 0xFFFFFFFFu;
    SWTri_Pixel888::ShadeVertex(&pixel, 0x7F8000u, 0x7F8000u, 0x7F8000u, 0x7F8000u);
    EXPECT_EQ(0xFFBEBEBEu, pixel);
}

TEST(SWTriPixel888Test, NearestTexelWithAlpha)
{
    // Alpha 192 texel under the global colour (128, 255, 128, 0): A = 96, colour (127, 32, 0).
    EXPECT_EQ(0xFF381F1Du, (Texel<true, false, true, false>(0x00102030u, 0xC0804020u, {128, 255, 128, 0})));
    EXPECT_EQ(0x00102030u, (Texel<true, false, false, false>(0x00102030u, 0x08FFFFFFu)));
    EXPECT_EQ(0xFF080808u, (Texel<true, false, false, false>(0x00000000u, 0x09FFFFFFu)));
    EXPECT_EQ(0xFFFDFDFDu, (Texel<true, false, false, false>(0x00FFFFFFu, 0x09FFFFFFu)));
    EXPECT_EQ(0xFFEEEEEEu, (Texel<true, false, false, false>(0x00000000u, 0xEFFFFFFFu)));
    EXPECT_EQ(0xFF123456u, (Texel<true, false, false, false>(0x00FFFFFFu, 0xF0123456u)));
    // Global alpha 0 still blends: every channel one step darker.
    EXPECT_EQ(0xFFFE7F00u, (Texel<true, false, true, false>(0x00FF8001u, 0xFFFFFFFFu, {0, 255, 255, 255})));
    // A white global colour is not neutral: alpha 240 becomes 239 and blends.
    EXPECT_EQ(0xFFED763Au, (Texel<true, false, true, false>(0xFF000000u, 0xF0FF8040u)));
    // Factors 254 everywhere: 255 becomes 253 and alpha 0xF0 gives 238.
    EXPECT_EQ(0xFFFDFDFDu,
              (Texel<true, true, false, false>(0x00000000u, 0xFFFFFFFFu, {}, {254, 254, 254, 254})));
    EXPECT_EQ(0xFFEBEBEBu,
              (Texel<true, true, false, false>(0x00000000u, 0xF0FFFFFFu, {}, {254, 254, 254, 254})));
}

TEST(SWTriPixel888Test, FilteredTexelWithAlpha)
{
    // Filtered samples: opaque white at a texel centre (alpha 254, channels 253), red of alpha 128.
    EXPECT_EQ(0xFFFDFDFDu, (Texel<true, false, false, true>(0x00000000u, 0xFEFDFDFDu)));
    EXPECT_EQ(0xFFFD7F7Fu, (Texel<true, false, false, true>(0x00FFFFFFu, 0x7F7E0000u)));
    const SWDiffuse half{128, 255, 255, 255};
    EXPECT_EQ(0xFF7E7E7Eu, (Texel<true, false, true, true>(0x00000000u, 0xFEFDFDFDu, half)));
    EXPECT_EQ(0xFFFDFDFDu, (Texel<true, false, true, true>(0x00FFFFFFu, 0xFEFDFDFDu, half)));
    EXPECT_EQ(0xFFFEFEFEu, (Texel<true, false, true, true>(0x00FFFFFFu, 0xFEFDFDFDu, {0, 255, 255, 255})));
}

TEST(SWTriPixel888Test, TexturesWithoutAlpha)
{
    EXPECT_EQ(0xFF336699u, (Texel<false, false, false, false>(0x12345678u, 0x00336699u)));
    EXPECT_EQ(0xFF000000u, (Texel<false, false, false, false>(0x12345678u, 0u)));
    EXPECT_EQ(0xFFC76331u, (Texel<false, false, true, false>(0x00000000u, 0xFFFFFFFFu, {255, 200, 100, 50})));
    EXPECT_EQ(0xFFFE7F00u, (Texel<false, false, true, false>(0x00FF8001u, 0x00FFFFFFu, {0, 255, 255, 255})));
    EXPECT_EQ(0xFF402010u, (Texel<false, false, true, false>(0xFF804020u, 0u, {128, 10, 20, 30})));
    // An alpha accumulator below 0 (0xFFFF0000 as 16.16) counts as alpha 0: nothing of the texel is added.
    EXPECT_EQ(0xFF000000u,
              (Texel<false, true, false, false>(0x00000000u, 0x00FFFFFFu, {}, {65535, 255, 255, 255})));
    // Bilinear: the filtered colour is written, weighted by the texels' alphas.
    EXPECT_EQ(0xFFFDFDFDu, (Texel<false, false, false, true>(0x00000000u, 0xFEFDFDFDu)));
    EXPECT_EQ(0xFFFBFBFBu, (Texel<false, false, false, true>(0x00000000u, 0xFCFBFBFBu)));
    EXPECT_EQ(0xFF000000u, (Texel<false, false, false, true>(0x00FFFFFFu, 0x00000000u)));
    EXPECT_EQ(0xFF7E0000u, (Texel<false, false, false, true>(0x00FFFFFFu, 0x7F7E0000u)));
    EXPECT_EQ(0xFFFBFBFBu, (Texel<false, false, true, true>(0x00000000u, 0xFEFDFDFDu)));
    EXPECT_EQ(0xFFEDEDEDu, (Texel<false, false, true, true>(0x00FFFFFFu, 0xFEFDFDFDu, {241, 255, 255, 255})));
    EXPECT_EQ(0xFFECECECu, (Texel<false, false, true, true>(0x00000000u, 0xFEFDFDFDu, {240, 255, 255, 255})));
    EXPECT_EQ(0xFFFBFBFBu, (Texel<false, false, true, true>(0x00FFFFFFu, 0xFEFDFDFDu, {240, 255, 255, 255})));
    EXPECT_EQ(0xFFFEFEFEu, (Texel<false, false, true, true>(0x00FFFFFFu, 0xFEFDFDFDu, {0, 255, 255, 255})));
    // Folded vertex colours (127.5, 254.0039): A = 126, colour 124.
    EXPECT_EQ(0xFF7C7C7Cu,
              (Texel<false, true, true, true>(0x00000000u, 0xFEFDFDFDu, {}, {127, 254, 254, 254})));
    EXPECT_EQ(0xFFFCFCFCu,
              (Texel<false, true, true, true>(0x00FFFFFFu, 0xFEFDFDFDu, {}, {127, 254, 254, 254})));
}
} // namespace
