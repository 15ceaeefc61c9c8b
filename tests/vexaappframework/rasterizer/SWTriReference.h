// A slow reference of the triangle variants of every pixel format: every pixel is computed on its own from
// closed forms of the edge and attribute positions, with the switches tested at run time. For tests only.
#pragma once

#include "rasterizer/SWTri.h"

#include <cstdint>

namespace swref
{
struct Switches
{
    bool tex;
    bool talpha;
    bool mod;
    bool glob;
    bool blend;
};

// The switches of slot 0..31 of the 8888 family.
Switches SlotSwitches(int slot);

// Draws what the 8888 variant of `slot` draws, into 32-bit pixels rows `pitch` bytes apart.
void DrawTriangle8888(int slot, const Vexa::SWHelper::SWVertex vertices[3], uint32_t* pixels,
                      unsigned int pitch, const Vexa::SWHelper::SWTextureInfo* texture,
                      const Vexa::SWHelper::SWDiffuse& diffuse);

// The families other than 8888: 32-bit words with the alpha byte written as 0xFF, 16-bit 5-6-5 and 16-bit
// x-5-5-5 words.
enum class Format
{
    k888,
    k565,
    k555
};

// Draws what variant `slot` (0..31) of `format` draws into `pixels` (uint32_t words for k888, uint16_t
// otherwise), rows (pitch >> 2) or (pitch >> 1) words apart.
void DrawTriangleIn(Format format, int slot, const Vexa::SWHelper::SWVertex vertices[3], void* pixels,
                    unsigned int pitch, const Vexa::SWHelper::SWTextureInfo* texture,
                    const Vexa::SWHelper::SWDiffuse& diffuse);

// The samplers and the over blend on their own.
uint32_t NearestTexel(int32_t u, int32_t v, const Vexa::SWHelper::SWTextureInfo& texture);
uint32_t BilinearTexel(int32_t u, int32_t v, const Vexa::SWHelper::SWTextureInfo& texture);
uint32_t Over8888(uint32_t destination, uint32_t sa, uint32_t pr, uint32_t pg, uint32_t pb);
} // namespace swref
