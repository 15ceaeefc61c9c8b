// The 0888, 5-6-5 and x-5-5-5 variant families against the per-pixel reference, their registration, the
// twin 16-bit families' shared decisions and the row addressing of odd pitches.
#include "SWTriCanvas.h"
#include "SWTriReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <vector>

using swref::Format;
using swtest::Corner;
using swtest::MakeTexture;
using swtest::RandomColour;
using swtest::RandomPosition;
using swtest::Surface;
using Vexa::DrawTriFunc;
using Vexa::gDrawTriFunc;
using Vexa::SWHelper::SWDiffuse;
using Vexa::SWHelper::SWTextureInfo;
using Vexa::SWHelper::SWVertex;

namespace Vexa
{
namespace
{
// The variants by name, in slot order.
#define SWTRI_TEST_ENTRY(F, t, a, m, g, b) &SWTRI_VARIANT_NAME(F, t, a, m, g, b),
const DrawTriFunc kNamed888[32] = {SWTRI_FOR_EACH_SWITCH(SWTRI_TEST_ENTRY, 0888)};
const DrawTriFunc kNamed565[32] = {SWTRI_FOR_EACH_SWITCH(SWTRI_TEST_ENTRY, 0565)};
const DrawTriFunc kNamed555[32] = {SWTRI_FOR_EACH_SWITCH(SWTRI_TEST_ENTRY, 0555)};
const DrawTriFunc kNamed8888[32] = {SWTRI_FOR_EACH_SWITCH(SWTRI_TEST_ENTRY, 8888)};
#undef SWTRI_TEST_ENTRY
} // namespace
} // namespace Vexa

namespace
{
const Format kFormats[] = {Format::k888, Format::k565, Format::k555};

DrawTriFunc Named(Format format, int slot)
{
    switch (format)
    {
    case Format::k888:
        return Vexa::kNamed888[slot];
    case Format::k565:
        return Vexa::kNamed565[slot];
    default:
        return Vexa::kNamed555[slot];
    }
}

const char* Name(Format format)
{
    return format == Format::k888 ? "0888" : format == Format::k565 ? "0565" : "0555";
}

// Draws with `func` and with the reference over the same random destination (rows `pitch` bytes apart; 0
// for the narrowest) and expects the same pixels, an intact guard band and unchanged vertex records.
template <class P>
void ExpectSameAsReference(Format format, int slot, DrawTriFunc func, const SWVertex (&v)[3],
                           const SWTextureInfo* texture, const SWDiffuse& diffuse, std::mt19937& rng,
                           int width, int height, unsigned int pitch)
{
    Surface<P> drawn(width, height, 0, pitch);
    Surface<P> expected(width, height, 0, pitch);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const P d = static_cast<P>(rng());
            drawn.At(x, y) = d;
            expected.At(x, y) = d;
        }
    SWVertex given[3] = {v[0], v[1], v[2]};
    SWDiffuse d = diffuse;
    func(given, drawn.Pixels(), drawn.Pitch(), texture, d);
    swref::DrawTriangleIn(format, slot, v, expected.Pixels(), expected.Pitch(), texture, diffuse);
    ASSERT_TRUE(drawn.GuardIntact()) << Name(format) << " slot " << slot;
    ASSERT_EQ(0, std::memcmp(given, v, sizeof(given))) << Name(format) << " slot " << slot;
    ASSERT_EQ(0, std::memcmp(&d, &diffuse, sizeof(d))) << Name(format) << " slot " << slot;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(expected.At(x, y), drawn.At(x, y))
                << Name(format) << " slot " << slot << " pixel " << x << "," << y;
}

void ExpectSameAsReferenceIn(Format format, int slot, DrawTriFunc func, const SWVertex (&v)[3],
                             const SWTextureInfo* texture, const SWDiffuse& diffuse, std::mt19937& rng,
                             int width, int height, unsigned int pitch = 0)
{
    if (format == Format::k888)
        ExpectSameAsReference<uint32_t>(format, slot, func, v, texture, diffuse, rng, width, height, pitch);
    else
        ExpectSameAsReference<uint16_t>(format, slot, func, v, texture, diffuse, rng, width, height, pitch);
}

const SWDiffuse kDiffuses[] = {{255, 255, 255, 255}, {128, 255, 128, 64},  {0, 255, 255, 255},
                               {1, 10, 20, 30},      {240, 255, 255, 255}, {241, 100, 200, 50}};

TEST(SWTriFamilyTest, EveryVariantMatchesTheReferenceOnRandomTriangles)
{
    std::mt19937 rng(2026);
    const int tw = 7, th = 5;
    std::vector<uint32_t> texels = MakeTexture(rng, tw, th);
    const SWTextureInfo texture{texels.data(), tw, tw * th};
    const int width = 24, height = 20;
    for (Format format : kFormats)
        for (int slot = 0; slot < 32; ++slot)
            for (int n = 0; n < 40; ++n)
            {
                SWVertex v[3];
                std::uniform_real_distribution<double> texelPos(-1.5, tw + 1.5);
                // Every fourth triangle is flat: one colour at all three corners.
                const bool flat = n % 4 == 0;
                const uint32_t flatColour = RandomColour(rng);
                for (auto& corner : v)
                    corner =
                        Corner(RandomPosition(rng, width), RandomPosition(rng, height),
                               flat ? flatColour : RandomColour(rng), texelPos(rng), texelPos(rng) * th / tw);
                // Every third destination has a pitch with spare bytes, odd for the 16-bit families.
                const unsigned int unit = format == Format::k888 ? 4 : 2;
                const unsigned int pitch = n % 3 == 0 ? (width + 20) * unit + 1 + rng() % unit : 0;
                ExpectSameAsReferenceIn(format, slot, Named(format, slot), v, &texture, kDiffuses[rng() % 6],
                                        rng, width, height, pitch);
            }
}

TEST(SWTriFamilyTest, EveryVariantMatchesTheReferenceOnATable)
{
    std::mt19937 rng(98);
    std::vector<uint32_t> texels = MakeTexture(rng, 4, 4);
    const SWTextureInfo texture{texels.data(), 4, 16};
    struct Tri
    {
        double x[3], y[3];
    };
    const Tri tris[] = {
        {{0, 10, 0}, {0, 0, 10}},
        {{2, 12, 7}, {3, 3, 9}},
        {{7, 2, 12}, {2, 9, 9}},
        {{0.5, 10.5, 0.5}, {0.5, 0.5, 10.5}},
        {{0, 15, 15}, {0, 1, 15}},
        {{15, 0, 8}, {0, 7, 15}},
        {{3.25, 14.75, 9.125}, {1.5, 6.0, 14.875}},
    };
    for (Format format : kFormats)
        for (const Tri& t : tris)
            for (int slot = 0; slot < 32; ++slot)
            {
                // Colours and texture positions that vary strongly across the triangle.
                const SWVertex v[3] = {Corner(t.x[0], t.y[0], 0xFF00FF00u, 0.5, 0.5),
                                       Corner(t.x[1], t.y[1], 0x10FF0080u, 3.5, 0.25),
                                       Corner(t.x[2], t.y[2], 0xC0404040u, 1.75, 3.9)};
                ExpectSameAsReferenceIn(format, slot, Named(format, slot), v, &texture, {200, 128, 255, 30},
                                        rng, 16, 16);
            }
}

// ---- The texture's first row and column under bilinear filtering ----

// Every pixel of the triangle samples the centre of the texel it lies on (u = x + 0.5, v = y + 0.5), also in
// the texture's first row and column, where the whole part of u - 0.5 or v - 0.5 is 0: the floor takes the
// texel itself with all of the bilinear weight, so each pixel shows its own texel at alpha 254 / 256.
TEST(SWTriFamilyTest, FilteredTexelCentresOfTheFirstRowAndColumnShowTheirTexel)
{
    std::vector<uint32_t> texels(16);
    for (int i = 0; i < 16; ++i)
        texels[i] = 0xFF000000u | (static_cast<uint32_t>(0x0F1E2D * (i + 1)) & 0xFFFFFFu);
    const SWTextureInfo texture{texels.data(), 4, 16};
    auto weighted = [&](int x, int y, int shift)
    { return ((((texels[y * 4 + x] >> shift) & 0xFFu) * 254) >> 8) & 0xFFu; };
    const SWVertex v[3] = {Corner(0, 0, 0, 0.5, 0.5), Corner(4, 0, 0, 4.5, 0.5), Corner(0, 4, 0, 0.5, 4.5)};
    SWDiffuse diffuse{255, 255, 255, 255};

    // 0888 without texture alpha (key 49) and with it (key 57), 5-6-5 without texture alpha (key 81).
    for (int slot : {17, 25})
    {
        Surface<uint32_t> s(4, 4, 0x00000000u);
        SWVertex copy[3] = {v[0], v[1], v[2]};
        Named(Format::k888, slot)(copy, s.Pixels(), s.Pitch(), &texture, diffuse);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x + y < 4; ++x)
                EXPECT_EQ(0xFF000000u | weighted(x, y, 16) << 16 | weighted(x, y, 8) << 8 | weighted(x, y, 0),
                          s.At(x, y))
                    << slot << " " << x << "," << y;
        EXPECT_TRUE(s.GuardIntact());
    }
    Surface<uint16_t> s(4, 4, 0x0000);
    SWVertex copy[3] = {v[0], v[1], v[2]};
    Named(Format::k565, 17)(copy, s.Pixels(), s.Pitch(), &texture, diffuse);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x + y < 4; ++x)
            EXPECT_EQ((weighted(x, y, 16) >> 3) << 11 | (weighted(x, y, 8) >> 2) << 5 |
                          weighted(x, y, 0) >> 3,
                      s.At(x, y))
                << x << "," << y;
    EXPECT_TRUE(s.GuardIntact());
}

// ---- Registration ----

TEST(SWTriFamilyTest, AddAllFillsEverySlotWithItsNamedVariant)
{
    std::fill(gDrawTriFunc, gDrawTriFunc + 128, nullptr);
    Vexa::SWTri_AddAllDrawTriFuncs();
    for (int slot = 0; slot < 32; ++slot)
    {
        EXPECT_EQ(Vexa::kNamed8888[slot], gDrawTriFunc[slot]) << slot;
        EXPECT_EQ(Vexa::kNamed888[slot], gDrawTriFunc[32 + slot]) << slot;
        EXPECT_EQ(Vexa::kNamed565[slot], gDrawTriFunc[64 + slot]) << slot;
        EXPECT_EQ(Vexa::kNamed555[slot], gDrawTriFunc[96 + slot]) << slot;
    }
    const std::set<DrawTriFunc> distinct(gDrawTriFunc, gDrawTriFunc + 128);
    EXPECT_EQ(128u, distinct.size());
    EXPECT_EQ(0u, distinct.count(nullptr));
    EXPECT_EQ(&Vexa::DrawTriangle_0555_TEX1_TALPHA1_MOD1_GLOB1_BLEND1, gDrawTriFunc[127]);
    EXPECT_EQ(&Vexa::DrawTriangle_0888_TEX1_TALPHA1_MOD0_GLOB1_BLEND1, gDrawTriFunc[59]);
    EXPECT_EQ(&Vexa::DrawTriangle_0565_TEX1_TALPHA1_MOD0_GLOB1_BLEND0, gDrawTriFunc[90]);
}

// Every slot of the three families, reached through the dispatcher with its format code, draws as the
// reference of its format and switches.
TEST(SWTriFamilyTest, DispatchedSlotsDrawAsTheirFormat)
{
    Vexa::SWTri_AddAllDrawTriFuncs();
    std::mt19937 rng(17);
    std::vector<uint32_t> texels = MakeTexture(rng, 5, 5);
    const SWTextureInfo texture{texels.data(), 5, 25};
    const int codes[] = {Vexa::kSWTriFormat888, Vexa::kSWTriFormat565, Vexa::kSWTriFormat555};
    for (int f = 0; f < 3; ++f)
        for (int slot = 0; slot < 32; ++slot)
        {
            const swref::Switches s = swref::SlotSwitches(slot);
            const int code = codes[f];
            // The dispatcher's own call, wrapped to the variant signature.
            static int sCode;
            static swref::Switches sSwitches;
            sCode = code;
            sSwitches = s;
            const DrawTriFunc viaDispatch =
                [](SWVertex* v, void* pixels, unsigned int pitch, const SWTextureInfo* t, SWDiffuse& d)
            {
                Vexa::SWHelper::SWDrawTriangle(sSwitches.tex, sSwitches.talpha, sSwitches.mod, sSwitches.glob,
                                               v, static_cast<unsigned int*>(pixels), pitch, t, d, sCode,
                                               sSwitches.blend);
            };
            const SWVertex v[3] = {Corner(1.5, 0.25, 0xFFFF8000u, 0.3, 0.6),
                                   Corner(13.0, 4.5, 0x80204060u, 4.8, 1.0),
                                   Corner(4.25, 13.75, 0x20FFFFFFu, 2.0, 4.9)};
            ExpectSameAsReferenceIn(kFormats[f], slot, viaDispatch, v, &texture, {160, 250, 100, 30}, rng, 16,
                                    16);
        }
}

// ---- Carried alpha near 0 ----

// The red channel of a pixel, as 0..255.
uint32_t RedOf(Format format, uint32_t pixel)
{
    if (format == Format::k565)
        return ((pixel >> 11) & 31u) << 3;
    if (format == Format::k555)
        return ((pixel >> 10) & 31u) << 3;
    return (pixel >> 16) & 0xFFu;
}

template <class P>
void ExpectNothingBright(Format format, const char* name, DrawTriFunc func, const SWTextureInfo* texture)
{
    // Transparent at two corners and 17 at the third: the alpha accumulator walks along an edge of alpha 0
    // and steps just below 0 at (4, 8), (7, 9) and (10, 10). No pixel of this triangle may come out more
    // than 17/256 of its red 200 over black; an opaque write would show the full 200.
    SWVertex v[3] = {Corner(13, 11, 0x00C86432u), Corner(13, 2, 0x11C86432u), Corner(1, 7, 0x00C86432u)};
    // Opaque black: the 8888 blend keeps a destination's colour in proportion to its alpha.
    Surface<P> surface(16, 16, sizeof(P) == 4 ? static_cast<P>(0xFF000000u) : 0);
    SWDiffuse diffuse{255, 255, 255, 255};
    func(v, surface.Pixels(), surface.Pitch(), texture, diffuse);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_LE(RedOf(format, surface.At(x, y)), 200u * 17 / 256 + 8)
                << name << " at " << x << "," << y;
}

TEST(SWTriFamilyTest, AlphaSteppedBelowZeroDrawsNothingOpaque)
{
    const uint32_t white = 0xFFFFFFFFu;
    const SWTextureInfo texture{&white, 1, 1};
    // Untextured with vertex colours (slot 4) and textured with colour modulation (slot 20).
    for (int slot : {4, 20})
    {
        ExpectNothingBright<uint32_t>(Format::k888, "8888", Vexa::kNamed8888[slot], &texture);
        for (Format format : kFormats)
        {
            if (format == Format::k888)
                ExpectNothingBright<uint32_t>(format, Name(format), Named(format, slot), &texture);
            else
                ExpectNothingBright<uint16_t>(format, Name(format), Named(format, slot), &texture);
        }
    }
}

// ---- Row addressing ----

// An opaque white right triangle with its corner at (0, 0) reaches rows 0..3; the bytes between rows are
// where a pitch's spare bytes lie.
TEST(SWTriFamilyTest, RowsLieWholePixelsApartForOddPitches)
{
    struct Case
    {
        Format format;
        unsigned int pitch;
        unsigned int rowBytes;
    };
    const Case cases[] = {{Format::k565, 641, 640},
                          {Format::k555, 131, 130},
                          {Format::k555, 134, 134},
                          {Format::k888, 643, 640},
                          {Format::k888, 645, 644}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes(c.pitch * 6, 0);
        SWVertex v[3] = {Corner(0, 0, 0xFFFFFFFFu), Corner(4, 0, 0xFFFFFFFFu), Corner(0, 4, 0xFFFFFFFFu)};
        SWDiffuse diffuse{255, 255, 255, 255};
        const int slot = 4; // vertex colours only
        Named(c.format, slot)(v, bytes.data(), c.pitch, nullptr, diffuse);
        const unsigned int unit = c.format == Format::k888 ? 4 : 2;
        const uint32_t white = c.format == Format::k888   ? 0xFFFFFFFFu
                               : c.format == Format::k565 ? 0xFFFFu
                                                          : 0x7FFFu;
        for (unsigned int row = 0; row < 5; ++row)
            for (unsigned int column = 0; column < c.rowBytes / unit; ++column)
            {
                uint32_t word = 0;
                std::memcpy(&word, &bytes[row * c.rowBytes + column * unit], unit);
                const uint32_t expected = row < 4 && column + row < 4 ? white : 0u;
                EXPECT_EQ(expected, word)
                    << Name(c.format) << " pitch " << c.pitch << " " << column << "," << row;
            }
        EXPECT_TRUE(
            std::all_of(bytes.begin() + 4 * c.rowBytes, bytes.end(), [](uint8_t b) { return b == 0; }));
    }
}

// ---- The 16-bit twins ----

// What a pixel went through, read off two drawings over different destinations: left alone, written
// independently of the destination, or blended with it.
enum class Decision
{
    Kept,
    Written,
    Blended
};

template <class P> Decision Decide(P fillA, P gotA, P fillB, P gotB)
{
    if (gotA == fillA && gotB == fillB)
        return Decision::Kept;
    return gotA == gotB ? Decision::Written : Decision::Blended;
}

TEST(SWTriFamilyTest, TwinFamiliesDecideAlikeAtEveryPixel)
{
    std::mt19937 rng(31);
    const int tw = 6, th = 6;
    std::vector<uint32_t> texels = MakeTexture(rng, tw, th);
    const SWTextureInfo texture{texels.data(), tw, tw * th};
    const int width = 20, height = 20;
    int blended = 0, kept = 0, written = 0;
    for (int slot = 0; slot < 32; ++slot)
        for (int n = 0; n < 25; ++n)
        {
            SWVertex v[3];
            std::uniform_real_distribution<double> texelPos(-1.0, tw + 1.0);
            for (auto& corner : v)
            {
                // Vertex alphas away from exactly 240.0, where the blend of a white 5-bit field with the
                // factor 1 cannot be told from a write.
                uint32_t colour = RandomColour(rng);
                if ((colour >> 24) == 240)
                    colour ^= 0x01000000u;
                corner = Corner(RandomPosition(rng, width), RandomPosition(rng, height), colour,
                                texelPos(rng), texelPos(rng));
            }
            const SWDiffuse diffuse = kDiffuses[rng() % 6];
            Surface<uint16_t> a565(width, height, 0x0000), b565(width, height, 0xFFFF);
            Surface<uint16_t> a555(width, height, 0x0000), b555(width, height, 0x7FFF);
            auto draw = [&](Format format, Surface<uint16_t>& s)
            {
                SWVertex copy[3] = {v[0], v[1], v[2]};
                SWDiffuse d = diffuse;
                Named(format, slot)(copy, s.Pixels(), s.Pitch(), &texture, d);
            };
            draw(Format::k565, a565);
            draw(Format::k565, b565);
            draw(Format::k555, a555);
            draw(Format::k555, b555);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const Decision d565 = Decide<uint16_t>(0x0000, a565.At(x, y), 0xFFFF, b565.At(x, y));
                    const Decision d555 = Decide<uint16_t>(0x0000, a555.At(x, y), 0x7FFF, b555.At(x, y));
                    ASSERT_EQ(d565, d555) << "slot " << slot << " pixel " << x << "," << y;
                    kept += d565 == Decision::Kept;
                    written += d565 == Decision::Written;
                    blended += d565 == Decision::Blended;
                }
        }
    // The sweep meets all three decisions.
    EXPECT_GT(blended, 0);
    EXPECT_GT(written, 0);
    EXPECT_GT(kept, 0);
}
} // namespace
