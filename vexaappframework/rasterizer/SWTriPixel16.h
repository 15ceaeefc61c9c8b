// The pixel step shared by the 16-bit triangle variants (5-6-5 and x-5-5-5): packing a colour into the
// destination word, the opaque write and the blend, with the format's field positions as parameters.
#pragma once

#include "rasterizer/SWTriScan.h"

#include <cstdint>

namespace Vexa
{
// A 16-bit destination word, loaded and stored whole in native byte order, holding red at RED_MASK, green
// at GREEN_MASK and blue in bits 4..0. A colour word holds red in bits 23..16, green in 15..8 and blue in
// 7..0; packing keeps the top bits of each channel that fit its field (truncation) and ignores bits 31..24.
// RED_SHIFT and GREEN_SHIFT are the right shifts that bring the top of the red and the green byte of a
// colour word to the top of their fields.
template <int RED_SHIFT, uint32_t RED_MASK, int GREEN_SHIFT, uint32_t GREEN_MASK> struct SWTri_Pixel16
{
    using Pixel = uint16_t;

    static constexpr uint32_t kRedBlueMask = RED_MASK | 0x1Fu;

    static uint32_t Pack(uint32_t colour)
    {
        return ((colour >> RED_SHIFT) & RED_MASK) | ((colour >> GREEN_SHIFT) & GREEN_MASK) |
               ((colour >> 3) & 0x1Fu);
    }

    // The word source + destination x ((255 - a) >> 3) / 32, field by field (red and blue of the
    // destination in one product, green in another), summed in one 16-bit addition. `source` is the
    // colour word already weighted by a.
    static void Mix(Pixel* pixel, uint32_t a, uint32_t source)
    {
        const uint32_t d = *pixel;
        const uint32_t f = (255 - a) >> 3;
        const uint32_t destination =
            ((((d & kRedBlueMask) * f) >> 5) & kRedBlueMask) | ((((d & GREEN_MASK) * f) >> 5) & GREEN_MASK);
        *pixel = static_cast<Pixel>((Pack(source) + destination) & 0xFFFFu);
    }

    // Untextured pixel from 16.16 vertex colours: alpha up to 8.0 leaves the word alone, above 240.0 writes
    // the whole-number colour, in between blends with a = the whole part of the alpha. Blue enters the
    // red-and-blue product unmasked, as its integer part; green is taken in bits 23..16 and its product
    // shifted by 16.
    static void ShadeVertex(Pixel* pixel, uint32_t a, uint32_t r, uint32_t g, uint32_t b)
    {
        if (a > 0xF00000u)
        {
            *pixel = static_cast<Pixel>(((r >> RED_SHIFT) & RED_MASK) |
                                        ((g >> (GREEN_SHIFT + 8)) & GREEN_MASK) | ((b >> 19) & 0x1Fu));
        }
        else if (a > 0x80000u)
        {
            const uint32_t sa = a >> 16;
            const uint32_t source = (((((r & 0xFF0000u) | (b >> 16)) * sa) >> 8) & 0xFF00FFu) |
                                    ((((g & 0xFF0000u) * sa) >> 16) & 0xFF00u);
            Mix(pixel, sa, source);
        }
    }

    static void Opaque(Pixel* pixel, uint32_t colour) { *pixel = static_cast<Pixel>(Pack(colour)); }

    // `colour` is straight for a nearest texel (BLEND0) and is multiplied by `a` here; a bilinear sample
    // (BLEND1) arrives weighted already and is packed as it stands.
    template <bool BLEND> static void Blend(Pixel* pixel, uint32_t a, uint32_t colour)
    {
        if constexpr (BLEND)
            Mix(pixel, a, colour);
        else
            Mix(pixel, a,
                ((((colour & 0xFF00FFu) * a) >> 8) & 0xFF00FFu) |
                    ((((colour & 0xFF00u) * a) >> 8) & 0xFF00u));
    }

    template <bool TALPHA, bool MOD, bool GLOB, bool BLEND>
    static void ShadeTexel(Pixel* pixel, uint32_t sample, const int32_t* colour,
                           const SWHelper::SWDiffuse& diffuse)
    {
        SWTri_ShadeTexel<SWTri_Pixel16, TALPHA, MOD, GLOB, BLEND>(pixel, sample, colour, diffuse);
    }
};
} // namespace Vexa
