// The pixel-format policy of the 8888 triangle variants: 32-bit 0xAARRGGBB destinations whose alpha takes
// part in the blend, with the over blend that keeps the destination's colour straight (not premultiplied).
#pragma once

#include "rasterizer/SWTriScan.h"

#include <cstdint>

namespace Vexa
{
struct SWTri_Pixel8888
{
    using Pixel = uint32_t;

    // Porter-Duff "over" into a destination that keeps straight colour, alpha in units of 1/256: with the
    // combined alpha N = 256 - ((256 - sa)(256 - da) >> 8) each channel becomes
    // ((256 - sa) x (dc x da >> 8) + 256 x p) / N and the alpha byte N - 1. `p` are the source channels
    // premultiplied by sa / 256. A source of alpha 0 over a destination of alpha 0 (N = 0) leaves the
    // pixel as it is; a channel quotient above 255 is saturated to 255.
    static void Blend8888(Pixel* pixel, uint32_t sa, uint32_t pr, uint32_t pg, uint32_t pb)
    {
        const uint32_t d = *pixel;
        const uint32_t da = d >> 24;
        const uint32_t n = 256 - (((256 - sa) * (256 - da)) >> 8);
        if (n == 0)
            return;
        const uint32_t keep = 256 - sa;
        // Each channel stays in its own byte lane; the source term sits 8 bits above the lane.
        auto lane = [&](uint32_t mask, uint32_t source)
        {
            const uint32_t destination = (((d & mask) * da) >> 8) & mask;
            const uint32_t q = (keep * destination + source) / n;
            return q > mask ? mask : q & mask;
        };
        *pixel = ((n - 1) << 24) | lane(0xFF0000u, pr << 24) | lane(0xFF00u, pg << 16) | lane(0xFFu, pb << 8);
    }

    // Untextured pixel from 16.16 vertex colours: alpha up to 8.0 draws nothing, above 240.0 is opaque with
    // the whole-number colour, in between blends with sa = the whole part of the alpha.
    static void ShadeVertex(Pixel* pixel, uint32_t a, uint32_t r, uint32_t g, uint32_t b)
    {
        if (a > 0xF00000u)
        {
            *pixel = 0xFF000000u | (r & 0xFF0000u) | ((g >> 8) & 0xFF00u) | ((b >> 16) & 0xFFu);
        }
        else if (a > 0x80000u)
        {
            const uint32_t sa = a >> 16;
            Blend8888(pixel, sa, (r * sa) >> 24, ((g >> 8) * sa) >> 16, ((b >> 16) * sa) >> 8);
        }
    }

    static void Opaque(Pixel* pixel, uint32_t colour) { *pixel = colour | 0xFF000000u; }

    // `colour` holds straight colour for a nearest texel (BLEND0) and premultiplied colour for a bilinear
    // sample (BLEND1).
    template <bool BLEND> static void Blend(Pixel* pixel, uint32_t sa, uint32_t colour)
    {
        const uint32_t r = (colour >> 16) & 0xFFu;
        const uint32_t g = (colour >> 8) & 0xFFu;
        const uint32_t b = colour & 0xFFu;
        if constexpr (BLEND)
            Blend8888(pixel, sa, r, g, b);
        else
            Blend8888(pixel, sa, (r * sa) >> 8, (g * sa) >> 8, (b * sa) >> 8);
    }

    template <bool TALPHA, bool MOD, bool GLOB, bool BLEND>
    static void ShadeTexel(Pixel* pixel, uint32_t sample, const int32_t* colour,
                           const SWHelper::SWDiffuse& diffuse)
    {
        SWTri_ShadeTexel<SWTri_Pixel8888, TALPHA, MOD, GLOB, BLEND>(pixel, sample, colour, diffuse);
    }
};
} // namespace Vexa
