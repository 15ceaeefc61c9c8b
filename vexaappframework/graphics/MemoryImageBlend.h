// Blend helpers shared by the software drawing sources of MemoryImage: the over blend's alpha and weight
// tables and the pixel readers of 32-bit and palettised sources.
#pragma once

#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/MemoryImage.h"

namespace Vexa
{
// The over blend with destination alpha, for an effective source alpha a (1 to 255) over a destination
// alpha dA: A_new = dA + ((255 - dA) * a) / 255 and f = (a * 255) / A_new (1 to 255). Both are looked up
// from tables built once, indexed by (dA << 8) | a. A_new is 0 only for a = 0 over dA = 0, where f is 0.
struct OverBlendTables
{
    uint8_t mNewAlpha[65536];
    uint8_t mWeight[65536];

    OverBlendTables();
};

const OverBlendTables& GetOverBlendTables();

// Reads source pixels of a 32-bit picture.
struct BitsReader
{
    const uint32_t* mBits;
    uint32_t operator[](size_t i) const { return mBits[i]; }
};

// Reads source pixels of a palettised picture through its palette, without converting it.
struct PaletteReader
{
    const uint8_t* mIndices;
    const uint32_t* mPalette;
    uint32_t operator[](size_t i) const { return mPalette[mIndices[i]]; }
};

// Calls body(reader) with the reader that fits the source's current form.
template <typename Body> void WithSourceReader(MemoryImage* source, Body body)
{
    if (source->mPalette != nullptr)
        body(PaletteReader{source->mPaletteIndices, source->mPalette});
    else
        body(BitsReader{source->GetBits()});
}
#if defined(__SSE2__)
// Four source words from a reader, as one vector.
template <typename Reader> inline __m128i Load4(const Reader& src, size_t i)
{
    if constexpr (std::is_same_v<Reader, BitsReader>)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src.mBits + i));
    else
        return _mm_set_epi32(static_cast<int>(src[i + 3]), static_cast<int>(src[i + 2]),
                             static_cast<int>(src[i + 1]), static_cast<int>(src[i]));
}
#endif
} // namespace Vexa
