// The body every triangle variant is compiled from: 16.16 arithmetic, texel sampling, texel modulation and
// the scan converter template SWTri_DrawTriangle, instantiated once per switch set and pixel-format policy.
#pragma once

#include "rasterizer/SWTri.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

// A pixel-format policy is a struct (SWTri_Pixel8888, SWTri_Pixel888, SWTri_Pixel565, SWTri_Pixel555) with
//   using Pixel = uint32_t or uint16_t;   the destination word; the pitch is used in whole Pixels
//   static void ShadeVertex(Pixel*, uint32_t a, uint32_t r, uint32_t g, uint32_t b);
//       the untextured pixel step, given the interpolated 16.16 vertex colour (read as unsigned)
//   template <bool TALPHA, bool MOD, bool GLOB, bool BLEND>
//   static void ShadeTexel(Pixel*, uint32_t sample, const int32_t* colour, const SWHelper::SWDiffuse&);
//       the textured pixel step, given the sampled word (nearest or bilinear) and, with MOD, the
//       interpolated 16.16 a, r, g, b in colour[0..3]
// A format whose textured step runs in the common order (cut-off, modulation, opaque threshold, blend)
// implements ShadeTexel with SWTri_ShadeTexel and supplies Opaque(Pixel*, colour) and
// template <bool BLEND> Blend(Pixel*, alpha, colour) (BLEND: the colour is premultiplied).
// Everything else (sorting, set-up, the fill rule, stepping, sampling, the global-colour scaling of vertex
// colours, drawing nothing without texture and vertex colour) is shared. A family of 32 variants is then
// SWTRI_FOR_EACH_SWITCH(SWTRI_DEFINE_VARIANT, F) (or a wrapper of SWTRI_DEFINE_VARIANT_OF naming the policy),
// declared in SWTri.h and listed in the families that SWTri_AddAllDrawTriFuncs registers.

namespace Vexa
{
// ---- 16.16 arithmetic ----
// Sums and differences wrap modulo 2^32, so they are formed in unsigned arithmetic.

inline int32_t FixedAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t FixedSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// A whole number as a 16.16 value (wrapping).
inline int32_t FixedFromInt(int32_t n)
{
    return static_cast<int32_t>(static_cast<uint32_t>(n) << 16);
}

// The ceiling of v as a whole number and as a 16.16 value; exact for negative values too.
inline int32_t FixedCeilInt(int32_t v)
{
    return FixedAdd(v, 0xFFFF) >> 16;
}

inline int32_t FixedCeil(int32_t v)
{
    return static_cast<int32_t>((static_cast<uint32_t>(v) + 0xFFFFu) & 0xFFFF0000u);
}

// The largest multiple of 0x10000 not greater than v.
inline int32_t FixedFloor(int32_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v) & 0xFFFF0000u);
}

// 2^48 / d truncated toward zero: 1/d with 32 fraction bits. d must not be 0.
inline int64_t FixedReciprocal(int32_t d)
{
    return INT64_C(0x0001000000000000) / d;
}

// Bits 32..63 of a 64-bit product.
inline int32_t FixedHigh(uint64_t product)
{
    return static_cast<int32_t>(static_cast<uint32_t>(product >> 32));
}

// n / d in 16.16, given the reciprocal of d; the 64-bit product wraps.
inline int32_t FixedQuotient(int32_t n, int64_t reciprocal)
{
    return FixedHigh(static_cast<uint64_t>(static_cast<int64_t>(n)) * static_cast<uint64_t>(reciprocal));
}

// p x q in 16.16: bits 16..47 of the 64-bit product.
inline int32_t FixedProduct(int32_t p, int32_t q)
{
    return static_cast<int32_t>(
        static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(p) * q) >> 16));
}

// ---- Texel sampling ----

inline uint32_t SWTri_FetchTexel(const SWHelper::SWTextureInfo& texture, uint32_t index)
{
    return index < static_cast<uint32_t>(texture.pixelCount) ? texture.pixels[index] : 0u;
}

// Nearest texel (BLEND0): the stored word, or 0 when the linear index falls outside the texture. Bilinear
// (BLEND1): the four texels around the sample point weighted by position and alpha; the result's alpha is
// the sum of the alpha weights (at most 254) and its colour is premultiplied by it.
template <bool BLEND>
inline uint32_t SWTri_GetTexel(int32_t u, int32_t v, const SWHelper::SWTextureInfo& texture)
{
    const uint32_t width = static_cast<uint32_t>(texture.width);
    if constexpr (!BLEND)
    {
        const uint32_t index = (static_cast<uint32_t>(v) >> 16) * width + (static_cast<uint32_t>(u) >> 16);
        return SWTri_FetchTexel(texture, index);
    }
    else
    {
        // Measured from the texel centres; the whole parts are signed here.
        const int32_t su = FixedSub(u, 0x8000);
        const int32_t sv = FixedSub(v, 0x8000);
        const int32_t u0 = FixedFloor(su);
        const int32_t v0 = FixedFloor(sv);
        const uint32_t index = static_cast<uint32_t>(v0 >> 16) * width + static_cast<uint32_t>(u0 >> 16);
        const uint32_t c00 = SWTri_FetchTexel(texture, index);
        const uint32_t c10 = SWTri_FetchTexel(texture, index + 1);
        const uint32_t c01 = SWTri_FetchTexel(texture, index + width);
        const uint32_t c11 = SWTri_FetchTexel(texture, index + width + 1);

        // Odd fractions in 1..65535 keep every weight product inside 32 bits.
        const uint32_t fu = ((static_cast<uint32_t>(su) - static_cast<uint32_t>(u0)) & 0xFFFEu) + 1;
        const uint32_t fv = ((static_cast<uint32_t>(sv) - static_cast<uint32_t>(v0)) & 0xFFFEu) + 1;
        const uint32_t w00 = (((c00 >> 24) * (((65536 - fu) * (65536 - fv)) >> 16)) >> 16);
        const uint32_t w10 = (((c10 >> 24) * (((65536 - fv) * fu) >> 16)) >> 16);
        const uint32_t w01 = (((c01 >> 24) * (((65536 - fu) * fv) >> 16)) >> 16);
        const uint32_t w11 = (((c11 >> 24) * ((fu * fv) >> 16)) >> 16);

        auto channel = [&](uint32_t mask) {
            return (((c00 & mask) * w00 + (c10 & mask) * w10 + (c11 & mask) * w11 + (c01 & mask) * w01) >>
                    8) &
                   mask;
        };
        return ((w00 + w10 + w01 + w11) << 24) | channel(0xFF0000u) | channel(0xFF00u) | channel(0xFFu);
    }
}

// ---- Texel modulation ----

// The sampled word after modulation: the effective alpha and the colour word (alpha lane 0).
struct SWTri_Texel
{
    uint32_t alpha;
    uint32_t colour;
};

inline uint32_t SWTri_ScaleLanes(uint32_t word, uint32_t fr, uint32_t fg, uint32_t fb)
{
    return ((((word & 0xFF0000u) * fr) >> 8) & 0xFF0000u) | ((((word & 0xFF00u) * fg) >> 8) & 0xFF00u) |
           ((((word & 0xFFu) * fb) >> 8) & 0xFFu);
}

// Multiplies the source alpha and the colour lanes of `sample` by the factors (each product / 256,
// truncated, in wrapping unsigned arithmetic). A bilinear sample holds premultiplied colour, so its colour
// is scaled by the alpha factor as well.
template <bool BLEND>
inline SWTri_Texel SWTri_TexelARGB(uint32_t sample, uint32_t sourceAlpha, uint32_t fa, uint32_t fr,
                                   uint32_t fg, uint32_t fb)
{
    uint32_t colour = SWTri_ScaleLanes(sample, fr, fg, fb);
    if constexpr (BLEND)
        colour = SWTri_ScaleLanes(colour, fa, fa, fa);
    return {(fa * sourceAlpha) >> 8, colour};
}

// The carried alpha as the pixel step reads it. Stepping from a vertex of alpha 0 can leave the 16.16
// accumulator just below 0; read as an unsigned number that would be nearly 65536 and write an opaque
// pixel at the edge of a transparent corner, so an accumulator below 0 counts as alpha 0.
inline uint32_t SWTri_CarriedAlpha(int32_t a)
{
    return a < 0 ? 0u : static_cast<uint32_t>(a);
}

// The common textured shading: a TALPHA variant skips texels of alpha 8 or less; with MOD or GLOB the
// texel is modulated; an effective alpha of 240 or more is written opaque, anything less is blended.
// Without TALPHA, MOD and GLOB the sample is written opaque at once.
template <class Format, bool TALPHA, bool MOD, bool GLOB, bool BLEND>
inline void SWTri_ShadeTexel(typename Format::Pixel* pixel, uint32_t sample, const int32_t* colour,
                             const SWHelper::SWDiffuse& diffuse)
{
    if constexpr (!TALPHA && !MOD && !GLOB)
    {
        Format::Opaque(pixel, sample);
    }
    else
    {
        const uint32_t sourceAlpha = TALPHA ? sample >> 24 : 255u;
        if (TALPHA && sourceAlpha <= 8)
            return;
        uint32_t alpha = sourceAlpha;
        uint32_t word = sample;
        if constexpr (MOD)
        {
            const SWTri_Texel t = SWTri_TexelARGB<BLEND>(
                sample, sourceAlpha, SWTri_CarriedAlpha(colour[0]) >> 16,
                static_cast<uint32_t>(colour[1]) >> 16, static_cast<uint32_t>(colour[2]) >> 16,
                static_cast<uint32_t>(colour[3]) >> 16);
            alpha = t.alpha;
            word = t.colour;
        }
        else if constexpr (GLOB)
        {
            const SWTri_Texel t = SWTri_TexelARGB<BLEND>(
                sample, sourceAlpha, static_cast<uint32_t>(diffuse.a), static_cast<uint32_t>(diffuse.r),
                static_cast<uint32_t>(diffuse.g), static_cast<uint32_t>(diffuse.b));
            alpha = t.alpha;
            word = t.colour;
        }
        if (alpha > 239)
            Format::Opaque(pixel, word);
        else
            Format::template Blend<BLEND>(pixel, alpha, word);
    }
}

// ---- Scan conversion ----

// The walk state of one triangle: the long edge, the span bounds and the carried attributes (a, r, g, b
// with MOD, then u, v with TEX).
template <class Pixel, int ATTRIBS> struct SWTri_Walk
{
    Pixel* pixels;      // pixel (0, 0)
    std::ptrdiff_t row; // offset of the current row's pixel 0, in pixels
    std::ptrdiff_t rowPixels;
    bool longLeft;
    int32_t longX;
    int32_t longStep;
    int32_t minColumn; // spans are kept inside the columns the three vertices span
    int32_t endColumn;
    std::array<int32_t, ATTRIBS> longAttrib;
    std::array<int32_t, ATTRIBS> longAttribStep;
    std::array<int32_t, ATTRIBS> gradient;
};

// Walks `rows` rows of one half of the triangle, the short edge starting at shortX.
template <class Format, bool TEX, bool TALPHA, bool MOD, bool GLOB, bool BLEND, int ATTRIBS>
inline void SWTri_Loop(SWTri_Walk<typename Format::Pixel, ATTRIBS>& walk, int32_t rows, int32_t shortX,
                       int32_t shortStep, SWHelper::SWTextureInfo const* texture,
                       const SWHelper::SWDiffuse& diffuse)
{
    constexpr int kU = MOD ? 4 : 0;
    for (; rows > 0; --rows)
    {
        const int32_t left = walk.longLeft ? walk.longX : shortX;
        const int32_t right = walk.longLeft ? shortX : walk.longX;
        const int32_t count = FixedSub(FixedCeil(right), FixedCeil(left)) >> 16;
        // A wrapped edge step can put a boundary anywhere; the clamp keeps the span inside the triangle's
        // columns and changes nothing for a boundary that lies on its edge.
        const int32_t start = std::max(FixedCeilInt(left), walk.minColumn);
        const int32_t end = std::min(FixedCeilInt(left) + count, walk.endColumn);
        if (count > 0 && end > start)
        {
            std::array<int32_t, ATTRIBS> at;
            const int32_t prestep = FixedSub(FixedFromInt(start), walk.longX);
            for (int i = 0; i < ATTRIBS; ++i)
                at[i] = FixedAdd(walk.longAttrib[i], FixedProduct(walk.gradient[i], prestep));
            typename Format::Pixel* pixel = walk.pixels + walk.row + start;
            for (int32_t n = end - start; n > 0; --n, ++pixel)
            {
                if constexpr (TEX)
                {
                    const uint32_t sample = SWTri_GetTexel<BLEND>(at[kU], at[kU + 1], *texture);
                    Format::template ShadeTexel<TALPHA, MOD, GLOB, BLEND>(pixel, sample, at.data(), diffuse);
                }
                else
                {
                    Format::ShadeVertex(pixel, SWTri_CarriedAlpha(at[0]), static_cast<uint32_t>(at[1]),
                                        static_cast<uint32_t>(at[2]), static_cast<uint32_t>(at[3]));
                }
                for (int i = 0; i < ATTRIBS; ++i)
                    at[i] = FixedAdd(at[i], walk.gradient[i]);
            }
        }
        walk.longX = FixedAdd(walk.longX, walk.longStep);
        shortX = FixedAdd(shortX, shortStep);
        walk.row += walk.rowPixels;
        for (int i = 0; i < ATTRIBS; ++i)
            walk.longAttrib[i] = FixedAdd(walk.longAttrib[i], walk.longAttribStep[i]);
    }
}

// Draws one triangle: sorts the corners by y, sets up the edges and the attribute gradients in 16.16 and
// walks the upper and lower halves. Pixel (c, k) is drawn when its whole-number point lies on or right of
// the left edge and left of the right edge, on or below the top and above the bottom. Leaves the caller's
// records unchanged; without texture and vertex colours it draws nothing.
template <class Format, bool TEX, bool TALPHA, bool MOD, bool GLOB, bool BLEND>
void SWTri_DrawTriangle(SWHelper::SWVertex* vertices, void* pixels, unsigned int pitch,
                        SWHelper::SWTextureInfo const* texture, SWHelper::SWDiffuse& diffuse)
{
    if constexpr (TEX || MOD)
    {
        using Pixel = typename Format::Pixel;
        constexpr int kAttribs = (MOD ? 4 : 0) + (TEX ? 2 : 0);
        struct Corner
        {
            int32_t x;
            int32_t y;
            std::array<int32_t, kAttribs> at;
        };
        Corner corners[3];
        for (int i = 0; i < 3; ++i)
        {
            const SWHelper::SWVertex& v = vertices[i];
            corners[i].x = v.x;
            corners[i].y = v.y;
            int n = 0;
            if constexpr (MOD)
            {
                corners[i].at[n++] = v.a;
                corners[i].at[n++] = v.r;
                corners[i].at[n++] = v.g;
                corners[i].at[n++] = v.b;
            }
            if constexpr (TEX)
            {
                corners[i].at[n++] = v.u;
                corners[i].at[n++] = v.v;
            }
            if constexpr (MOD && GLOB)
            {
                const uint32_t factor[4] = {
                    static_cast<uint32_t>(diffuse.a), static_cast<uint32_t>(diffuse.r),
                    static_cast<uint32_t>(diffuse.g), static_cast<uint32_t>(diffuse.b)};
                for (int c = 0; c < 4; ++c)
                    corners[i].at[c] =
                        static_cast<int32_t>((static_cast<uint32_t>(corners[i].at[c]) * factor[c]) >> 8);
            }
        }

        const Corner* top = &corners[0];
        const Corner* middle = &corners[1];
        const Corner* bottom = &corners[2];
        if (top->y > middle->y)
            std::swap(top, middle);
        if (middle->y > bottom->y)
            std::swap(middle, bottom);
        if (top->y > middle->y)
            std::swap(top, middle);

        const int32_t firstRow = FixedCeilInt(top->y);
        const int32_t middleRow = FixedCeilInt(middle->y);
        const int32_t endRow = FixedCeilInt(bottom->y);
        if (firstRow == endRow)
            return;

        SWTri_Walk<Pixel, kAttribs> walk;
        const int64_t longReciprocal = FixedReciprocal(FixedSub(bottom->y, top->y));
        walk.longStep = FixedQuotient(FixedSub(bottom->x, top->x), longReciprocal);
        for (int i = 0; i < kAttribs; ++i)
            walk.longAttribStep[i] = FixedQuotient(FixedSub(bottom->at[i], top->at[i]), longReciprocal);

        const int32_t upperHeight = FixedSub(middle->y, top->y);
        const int32_t splitX = FixedAdd(top->x, FixedProduct(walk.longStep, upperHeight));
        if (middle->x == splitX)
            return;
        walk.longLeft = middle->x > splitX;

        const int32_t prestep = FixedSub(FixedFromInt(firstRow), top->y);
        walk.longX = FixedAdd(top->x, FixedProduct(walk.longStep, prestep));
        for (int i = 0; i < kAttribs; ++i)
            walk.longAttrib[i] = FixedAdd(top->at[i], FixedProduct(walk.longAttribStep[i], prestep));

        if constexpr (kAttribs > 0)
        {
            const int64_t widthReciprocal = FixedReciprocal(FixedSub(middle->x, splitX));
            for (int i = 0; i < kAttribs; ++i)
            {
                const int64_t onLongEdge =
                    static_cast<int64_t>(top->at[i]) +
                    ((static_cast<int64_t>(walk.longAttribStep[i]) * static_cast<int64_t>(upperHeight)) >>
                     16);
                walk.gradient[i] =
                    FixedHigh(static_cast<uint64_t>(static_cast<int64_t>(middle->at[i]) - onLongEdge) *
                              static_cast<uint64_t>(widthReciprocal));
            }
        }

        walk.minColumn = FixedCeilInt(std::min({top->x, middle->x, bottom->x}));
        walk.endColumn = FixedCeilInt(std::max({top->x, middle->x, bottom->x}));
        walk.pixels = static_cast<Pixel*>(pixels);
        walk.rowPixels = static_cast<std::ptrdiff_t>(pitch / sizeof(Pixel));
        walk.row = static_cast<std::ptrdiff_t>(firstRow) * walk.rowPixels;

        if (middleRow > firstRow)
        {
            const int32_t step = FixedQuotient(FixedSub(middle->x, top->x), FixedReciprocal(upperHeight));
            SWTri_Loop<Format, TEX, TALPHA, MOD, GLOB, BLEND>(walk, middleRow - firstRow,
                                                              FixedAdd(top->x, FixedProduct(step, prestep)),
                                                              step, texture, diffuse);
        }
        if (endRow > middleRow)
        {
            const int32_t step = FixedQuotient(FixedSub(bottom->x, middle->x),
                                               FixedReciprocal(FixedSub(bottom->y, middle->y)));
            const int32_t shortX =
                FixedAdd(middle->x, FixedProduct(step, FixedSub(FixedFromInt(middleRow), middle->y)));
            SWTri_Loop<Format, TEX, TALPHA, MOD, GLOB, BLEND>(walk, endRow - middleRow, shortX, step, texture,
                                                              diffuse);
        }
    }
}

// Defines the variant DrawTriangle_<F>_TEX.._BLEND.. as the instance of SWTri_DrawTriangle with the pixel
// policy P; SWTRI_FOR_EACH_SWITCH(SWTRI_DEFINE_VARIANT, F) defines a whole family with the policy
// SWTri_Pixel<F>, and a family whose policy is named otherwise wraps SWTRI_DEFINE_VARIANT_OF.
#define SWTRI_DEFINE_VARIANT_OF(P, F, t, a, m, g, b)                                                         \
    void SWTRI_VARIANT_NAME(F, t, a, m, g, b)(SWHelper::SWVertex * vertices, void* pixels,                   \
                                              unsigned int pitch, SWHelper::SWTextureInfo const* texture,    \
                                              SWHelper::SWDiffuse& diffuse)                                  \
    {                                                                                                        \
        SWTri_DrawTriangle<P, t != 0, a != 0, m != 0, g != 0, b != 0>(vertices, pixels, pitch, texture,      \
                                                                      diffuse);                              \
    }
#define SWTRI_DEFINE_VARIANT(F, t, a, m, g, b) SWTRI_DEFINE_VARIANT_OF(SWTri_Pixel##F, F, t, a, m, g, b)
} // namespace Vexa
