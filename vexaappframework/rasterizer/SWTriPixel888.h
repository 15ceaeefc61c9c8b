// The pixel-format policy of the 0888 triangle variants: 32-bit 0xAARRGGBB destinations whose alpha byte is
// never read and always written as 0xFF, with a blend that weights source and destination out of 256.
#pragma once

#include "rasterizer/SWTriScan.h"

#include <cstdint>

namespace Vexa
{
struct SWTri_Pixel888
{
    using Pixel = uint32_t;

    // The destination's colour weighted by (255 - a) / 256: red and blue in one product, green in another.
    static uint32_t Attenuate(uint32_t destination, uint32_t a)
    {
        const uint32_t keep = 255 - a;
        return ((((destination & 0xFF00FFu) * keep) >> 8) & 0xFF00FFu) |
               ((((destination & 0xFF00u) * keep) >> 8) & 0xFF00u);
    }

    // Untextured pixel from 16.16 vertex colours: alpha up to 8.0 leaves the word alone, above 240.0 writes
    // the whole-number colour, in between blends with a = the whole part of the alpha. Blue enters the
    // red-and-blue product unmasked, as its integer part.
    static void ShadeVertex(Pixel* pixel, uint32_t a, uint32_t r, uint32_t g, uint32_t b)
    {
        if (a > 0xF00000u)
        {
            *pixel = 0xFF000000u | (r & 0xFF0000u) | ((g >> 8) & 0xFF00u) | ((b >> 16) & 0xFFu);
        }
        else if (a > 0x80000u)
        {
            const uint32_t sa = a >> 16;
            const uint32_t source = (((((r & 0xFF0000u) | (b >> 16)) * sa) >> 8) & 0xFF00FFu) |
                                    ((((g & 0xFF0000u) * sa) >> 16) & 0xFF00u);
            *pixel = (source + Attenuate(*pixel, sa)) | 0xFF000000u;
        }
    }

    static void Opaque(Pixel* pixel, uint32_t colour) { *pixel = colour | 0xFF000000u; }

    // `colour` is straight for a nearest texel (BLEND0) and is multiplied by `a` here; a bilinear sample
    // (BLEND1) arrives weighted already and is added as it stands.
    template <bool BLEND> static void Blend(Pixel* pixel, uint32_t a, uint32_t colour)
    {
        uint32_t source;
        if constexpr (BLEND)
            source = colour & 0xFFFFFFu;
        else
            source =
                ((((colour & 0xFF00FFu) * a) >> 8) & 0xFF00FFu) | ((((colour & 0xFF00u) * a) >> 8) & 0xFF00u);
        *pixel = (source + Attenuate(*pixel, a)) | 0xFF000000u;
    }

    template <bool TALPHA, bool MOD, bool GLOB, bool BLEND>
    static void ShadeTexel(Pixel* pixel, uint32_t sample, const int32_t* colour,
                           const SWHelper::SWDiffuse& diffuse)
    {
        SWTri_ShadeTexel<SWTri_Pixel888, TALPHA, MOD, GLOB, BLEND>(pixel, sample, colour, diffuse);
    }
};
} // namespace Vexa
