// The 8888 over blend and the textured shading of the 8888 variants, on the values their formulas fix.
#include "SWTriCanvas.h"
#include "rasterizer/SWTriPixel8888.h"

#include <gtest/gtest.h>

#include <vector>

using swtest::Canvas;
using swtest::Corner;
using Vexa::gDrawTriFunc;
using Vexa::SWTri_Pixel8888;
using Vexa::SWHelper::SWDiffuse;
using Vexa::SWHelper::SWTextureInfo;
using Vexa::SWHelper::SWVertex;

namespace
{
uint32_t Over(uint32_t destination, uint32_t sa, uint32_t pr, uint32_t pg, uint32_t pb)
{
    uint32_t pixel = destination;
    SWTri_Pixel8888::Blend8888(&pixel, sa, pr, pg, pb);
    return pixel;
}

TEST(SWTriPixel8888Test, OverBlendKeepsStraightColour)
{
    struct Case
    {
        uint32_t sa, pr, pg, pb, destination, expected;
    };
    const Case cases[] = {
        {128, 127, 0, 0, 0x00000000u, 0x7FFE0000u}, // alpha sa - 1 over a transparent destination
        {128, 127, 0, 0, 0x00FFFFFFu, 0x7FFE0000u}, // whose colour bits do not count
        {128, 127, 0, 0, 0xFFFFFFFFu, 0xFFFE7F7Fu},
        {128, 127, 0, 0, 0x800000FFu, 0xBFA90054u}, // N = 192
        {128, 127, 127, 127, 0xFFFFFFFFu, 0xFFFEFEFEu},
        // A source of alpha 0 still changes an opaque destination: alpha 254, each channel
        // (dc x 255 >> 8) x 256 / 255.
        {0, 0, 0, 0, 0xFF808080u, 0xFE7F7F7Fu},
        {0, 0, 0, 0, 0xFFFFFFFFu, 0xFEFEFEFEu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Over(c.destination, c.sa, c.pr, c.pg, c.pb)) << std::hex << c.destination;
}

TEST(SWTriPixel8888Test, OverBlendWithoutCombinedAlphaLeavesThePixel)
{
    // sa 0 over da 0 has no combined alpha to divide by.
    for (uint32_t destination : {0x00000000u, 0x00FFFFFFu, 0x00123456u})
        EXPECT_EQ(destination, Over(destination, 0, 0, 0, 0));
}

TEST(SWTriPixel8888Test, OverBlendSaturatesAFullChannel)
{
    // A premultiplied channel equal to sa over alpha 0 gives the quotient 256: the channel is full.
    EXPECT_EQ(0x3EFF0000u, Over(0x00000000u, 63, 63, 0, 0));
    EXPECT_EQ(0x3EFFFFFFu, Over(0x00FFFFFFu, 63, 63, 63, 63));
    EXPECT_EQ(0x3E00FF00u, Over(0x00000000u, 63, 0, 63, 0));
}

// Draws the triangle (0,0) (7,0) (0,7) with one constant texel position and vertex colour through the
// variant of `slot` onto a destination of `destination` and returns the pixel at (1, 1).
uint32_t Shade(int slot, uint32_t texel, uint32_t destination, SWDiffuse diffuse = {255, 255, 255, 255},
               uint32_t vertexColour = 0xFFFFFFFFu)
{
    Vexa::SWTri_AddAllDrawTriFuncs();
    const uint32_t texels[1] = {texel};
    const SWTextureInfo texture{texels, 1, 1};
    Canvas canvas(8, 8, destination);
    SWVertex v[3] = {Corner(0, 0, vertexColour, 0.5, 0.5), Corner(7, 0, vertexColour, 0.5, 0.5),
                     Corner(0, 7, vertexColour, 0.5, 0.5)};
    gDrawTriFunc[slot](v, canvas.Pixels(), canvas.Pitch(), &texture, diffuse);
    EXPECT_TRUE(canvas.GuardIntact());
    return canvas.At(1, 1);
}

TEST(SWTriPixel8888Test, TexturedShadingTable)
{
    constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kClear = 0x00000000u;
    struct Case
    {
        const char* what;
        int slot;
        uint32_t texel, destination;
        SWDiffuse diffuse;
        uint32_t vertexColour;
        uint32_t expected;
    };
    const SWDiffuse none{255, 255, 255, 255};
    const Case cases[] = {
        {"alpha 8 is cut off", 24, 0x08FFFFFFu, kBlack, none, kWhite, kBlack},
        {"alpha 9 blends", 24, 0x09FFFFFFu, kBlack, none, kWhite, 0xFF080808u},
        {"alpha 239 blends", 24, 0xEFFFFFFFu, kBlack, none, kWhite, 0xFFEEEEEEu},
        {"alpha 240 is opaque", 24, 0xF0123456u, 0x80ABCDEFu, none, kWhite, 0xFF123456u},
        {"over transparent black", 24, 0x80FF0000u, kClear, none, kWhite, 0x7FFE0000u},
        {"over transparent white", 24, 0x80FF0000u, 0x00FFFFFFu, none, kWhite, 0x7FFE0000u},
        {"over opaque white", 24, 0x80FF0000u, kWhite, none, kWhite, 0xFFFE7F7Fu},
        {"white over white", 24, 0x80FFFFFFu, kWhite, none, kWhite, 0xFFFEFEFEu},
        {"over half-transparent blue", 24, 0x80FF0000u, 0x800000FFu, none, kWhite, 0xBFA90054u},
        {"alpha 9 over transparent", 24, 0x09FFFFFFu, kClear, none, kWhite, 0x08E3E3E3u},
        {"global colour, opaque", 26, 0xF1FFFFFFu, 0x12345678u, {255, 255, 255, 128}, kWhite, 0xFFFEFE7Fu},
        {"global colour, blended", 26, 0xF0FFFFFFu, kBlack, {255, 255, 255, 128}, kWhite, 0xFFEDED76u},
        {"global alpha 1 over white", 26, 0xFFFFFFFFu, kWhite, {1, 255, 255, 255}, kWhite, 0xFEFEFEFEu},
        {"global alpha 1 over grey", 26, 0xFFFFFFFFu, 0xFF808080u, {1, 255, 255, 255}, kWhite, 0xFE7F7F7Fu},
        {"global alpha 1 over transparent",
         26,
         0xFFFFFFFFu,
         0x00ABCDEFu,
         {1, 255, 255, 255},
         kWhite,
         0x00ABCDEFu},
        {"bilinear word over transparent", 25, 0x81800000u, kClear, none, kWhite, 0x7F800000u},
        {"bilinear white is opaque", 25, 0xFFFFFFFFu, kBlack, none, kWhite, 0xFFFDFDFDu},
        {"vertex colour over black", 28, 0xFFFFFFFFu, kBlack, none, 0x80FF00FFu, 0xFF7E007Eu},
        {"vertex colour over transparent", 28, 0xFFFFFFFFu, kClear, none, 0x80FF00FFu, 0x7EFD00FDu},
        {"vertex and global colour", 30, 0xFFFFFFFFu, kBlack, {128, 255, 255, 255}, kWhite, 0xFF7C7C7Cu},
        {"no alpha: alpha byte ignored", 16, 0x00123456u, 0x00ABCDEFu, none, kWhite, 0xFF123456u},
        {"no alpha, bilinear of clear texels", 17, 0x00FFFFFFu, kWhite, none, kWhite, 0xFF000000u},
        {"global alpha 240 blends", 18, 0x00FFFFFFu, kBlack, {240, 255, 255, 255}, kWhite, 0xFFEDEDEDu},
        {"global alpha 241 is opaque", 18, 0x00FFFFFFu, kBlack, {241, 255, 255, 255}, kWhite, 0xFFFEFEFEu},
        {"global alpha 255 is opaque", 18, 0x00FFFFFFu, kBlack, {255, 255, 255, 255}, kWhite, 0xFFFEFEFEu},
        {"global alpha 0 over transparent",
         18,
         0x00FFFFFFu,
         0x00445566u,
         {0, 255, 255, 255},
         kWhite,
         0x00445566u},
        {"vertex alpha 0 over transparent", 20, 0xFF808080u, 0x00445566u, none, 0x00FFFFFFu, 0x00445566u},
        {"vertex alpha 255, global 128", 22, 0xFFFFFFFFu, kBlack, {128, 255, 255, 255}, kWhite, 0xFF7C7C7Cu},
        // A bilinear word of alpha 254 with channel 253 under a global alpha of 64 and red of 255, over alpha
        // 0: the premultiplied red equals sa (63) and the quotient is 256, saturated to 255.
        {"full channel saturates", 27, 0xFFFFFFFFu, kClear, {64, 255, 0, 0}, kWhite, 0x3EFF0000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Shade(c.slot, c.texel, c.destination, c.diffuse, c.vertexColour)) << c.what;
}

TEST(SWTriPixel8888Test, TexelOutsideTheTexture)
{
    Vexa::SWTri_AddAllDrawTriFuncs();
    const uint32_t texels[1] = {0xFFFFFFFFu};
    const SWTextureInfo texture{texels, 1, 1};
    auto draw = [&](int slot, uint32_t destination)
    {
        Canvas canvas(8, 8, destination);
        // u from 2 texels on: every read falls outside the one-texel texture.
        SWVertex v[3] = {Corner(0, 0, 0xFFFFFFFFu, 2, 0), Corner(7, 0, 0xFFFFFFFFu, 9, 0),
                         Corner(0, 7, 0xFFFFFFFFu, 2, 0)};
        SWDiffuse diffuse{255, 255, 255, 255};
        gDrawTriFunc[slot](v, canvas.Pixels(), canvas.Pitch(), &texture, diffuse);
        return canvas.At(1, 1);
    };
    EXPECT_EQ(0xFF000000u, draw(16, 0xFF123456u)); // opaque black
    EXPECT_EQ(0xFF123456u, draw(24, 0xFF123456u)); // cut off
    EXPECT_EQ(0xFF000000u, draw(20, 0xFFFFFFFFu)); // black at alpha 254: opaque
}

TEST(SWTriPixel8888Test, SwitchesWithoutEffectDrawAlike)
{
    Vexa::SWTri_AddAllDrawTriFuncs();
    std::vector<uint32_t> texels(16);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0x30405060u * static_cast<uint32_t>(i + 1);
    const SWTextureInfo texture{texels.data(), 4, 16};
    auto draw = [&](int slot, SWDiffuse diffuse, uint32_t colour)
    {
        Canvas canvas(12, 12, 0x80808080u);
        SWVertex v[3] = {Corner(0.5, 0.25, colour, 0, 0), Corner(11, 2, colour ^ 0x00FF00FFu, 4, 0.5),
                         Corner(3, 11, colour, 1, 4)};
        gDrawTriFunc[slot](v, canvas.Pixels(), canvas.Pitch(), &texture, diffuse);
        return canvas.Contents();
    };
    // GLOB0 variants ignore the diffuse; MOD0 variants ignore the vertex colours.
    for (int slot = 0; slot < 32; ++slot)
    {
        if ((slot & 2) == 0)
        {
            EXPECT_EQ(draw(slot, {255, 255, 255, 255}, 0x80C0C0C0u),
                      draw(slot, {7, 99, 3, 250}, 0x80C0C0C0u));
        }
        if ((slot & 4) == 0)
        {
            EXPECT_EQ(draw(slot, {90, 80, 70, 60}, 0x80C0C0C0u), draw(slot, {90, 80, 70, 60}, 0x12345678u));
        }
    }
    // Without a texture TALPHA and BLEND change nothing.
    for (int slot : {4, 6})
        for (int twin : {slot + 1, slot + 8, slot + 9})
            EXPECT_EQ(draw(slot, {200, 100, 50, 25}, 0x90A0B0C0u),
                      draw(twin, {200, 100, 50, 25}, 0x90A0B0C0u));
}
} // namespace
