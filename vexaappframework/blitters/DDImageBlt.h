// DDImageBlt: what the software blitters of display images share: the locked surface as a drawing target,
// its pixel format, destination addressing, the 16-bit spread form and the two source forms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blitters/Rows32.h"
#include "core/Color.h"

namespace Vexa
{
class DDImage;

// The locked surface of a display image as the blitters see it. Pixels are 16-bit words or 32-bit
// 0xAARRGGBB words (colour at the masks, alpha in the top byte); pitch is in bytes, signed. Masks come from
// the locked description; shifts, bit counts and the saturating add tables (2 * (2^bits - 1) + 1 entries,
// entry i = min(i, 2^bits - 1)) from the display interface. height is the image's height in pixels.
struct BltTarget
{
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    uint32_t bitCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    int redShift = 0;
    int greenShift = 0;
    int blueShift = 0;
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    const int* redAdd = nullptr;
    const int* greenAdd = nullptr;
    const int* blueAdd = nullptr;
    int height = 0;
};

// Destination formats, chosen from the bit count and (for 16 bits) the green mask.
enum class BltFormat
{
    None,
    P565,
    P555,
    P16,
    P32,
};

// The target of a locked image (call only while its lock is held).
BltTarget LockedTarget(DDImage& image);

inline BltFormat FormatOf(const BltTarget& target)
{
    if (target.bitCount == 16)
    {
        if (target.greenMask == 0x7E0)
            return BltFormat::P565;
        if (target.greenMask == 0x3E0)
            return BltFormat::P555;
        return BltFormat::P16;
    }
    return target.bitCount == 32 ? BltFormat::P32 : BltFormat::None;
}

// The fixed 32-bit layout 0xAARRGGBB (the masks of the locked description), for which the row loops of
// Rows32.h compute the masked formulas.
inline bool IsFixed32(const BltTarget& target)
{
    return target.bitCount == 32 && target.redMask == 0x00FF0000u && target.greenMask == 0x0000FF00u &&
           target.blueMask == 0x000000FFu;
}

// The fixed layout with the display's 8-bit fields at shifts 16, 8 and 0: its add tables (entry i =
// min(i, 255)) are then the saturating byte add of Rows32.h.
inline bool IsFixedAdd32(const BltTarget& target)
{
    return IsFixed32(target) && target.redShift == 16 && target.greenShift == 8 && target.blueShift == 0 &&
           target.redBits == 8 && target.greenBits == 8 && target.blueBits == 8 && target.redAdd != nullptr &&
           target.greenAdd != nullptr && target.blueAdd != nullptr;
}

// The pixel at column x, row y: the row offset is (y * pitch) / pixel size, truncated toward zero.
template <typename P> inline P* PixelAt(const BltTarget& target, int x, int y)
{
    const ptrdiff_t row = static_cast<ptrdiff_t>(y) * target.pitch / static_cast<ptrdiff_t>(sizeof(P));
    return reinterpret_cast<P*>(target.pixels) + row + x;
}

template <typename P> inline ptrdiff_t RowStep(const BltTarget& target)
{
    return target.pitch / static_cast<int32_t>(sizeof(P));
}

// Spread masks of the 5-6-5 and 5-5-5 formats: green in the upper half, red and blue in the lower.
constexpr uint32_t kSpread565 = 0x07E0F81Fu;
constexpr uint32_t kSpread555 = 0x03E07C1Fu;
constexpr uint32_t kRB = 0x00FF00FFu;
constexpr uint32_t kG8 = 0x0000FF00u;

template <uint32_t K> inline uint32_t Spread(uint32_t p)
{
    p &= 0xFFFFu;
    return (p | p << 16) & K;
}

inline uint32_t Fold(uint32_t v)
{
    return ((v >> 16) | v) & 0xFFFFu;
}

// Source words by pixel index: the per-pixel words, or a 256-entry table looked up by the index bytes.
using DirectSource = Rows32::Words;
using PaletteSource = Rows32::Palette;

// Channels cut to 0..255: the additive routines index the add tables with them.
inline Color ClampedColor(const Color& color)
{
    auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    return Color(clamp(color.mRed), clamp(color.mGreen), clamp(color.mBlue), clamp(color.mAlpha));
}

// Saturating add of one channel: the table entry of field(d) + amount, the index kept inside the table.
inline uint32_t AddField(const int* table, int bits, uint32_t index)
{
    const uint32_t last = 2u * ((1u << bits) - 1u);
    return static_cast<uint32_t>(table[index > last ? last : index]);
}
} // namespace Vexa
