// Software blits of display images into their locked surfaces: the normal blit with its volatile, no-alpha
// and run-length alpha families, its mirrored twin, and the additive blits.
#include "blitters/DDImageBlt.h"

#include "blitters/Rows32.h"
#include "blitters/SurfaceLock.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Vexa
{
// Copies the locked surface's pointer, pitch, bit count and channel masks, plus the image height,
// into a BltTarget. Since pixels is whatever lpSurface holds, the target is only usable while that
// description belongs to a current lock.
BltTarget LockedTarget(DDImage& image)
{
    BltTarget target;
    const _DDSURFACEDESC& desc = image.mLockedSurfaceDesc;
    target.pixels = static_cast<uint8_t*>(desc.lpSurface);
    target.pitch = desc.lPitch;
    target.bitCount = desc.ddpfPixelFormat.dwRGBBitCount;
    target.redMask = desc.ddpfPixelFormat.dwRBitMask;
    target.greenMask = desc.ddpfPixelFormat.dwGBitMask;
    target.blueMask = desc.ddpfPixelFormat.dwBBitMask;
    target.height = image.mHeight;
    // The additive paths read these shifts, bit counts and add tables. Without a DDInterface they
    // keep BltTarget's own defaults.
    if (const DDInterface* display = image.mDDInterface; display != nullptr)
    {
        target.redShift = display->mRedShift;
        target.greenShift = display->mGreenShift;
        target.blueShift = display->mBlueShift;
        target.redBits = display->mRedBitCount;
        target.greenBits = display->mGreenBitCount;
        target.blueBits = display->mBlueBitCount;
        target.redAdd = display->mRedAddTable;
        target.greenAdd = display->mGreenAddTable;
        target.blueAdd = display->mBlueAddTable;
    }
    return target;
}

namespace
{
// ---- DDI_NormalBlt_Volatile ----

// Each writes the destination pixel d from the plain source word s, whatever its alpha.
template <uint32_t K, bool Is565> struct VolatileSpread
{
    // p repacks the 8-bit channels into 16-bit fields (top 5 bits of red and blue, top 5 or 6 of
    // green) with green lifted 16 bits higher. The blend dd + (p - dd) * (a >> 3) / 32 then runs
    // on all fields at once, and & K drops spill between fields before Fold. Alpha works at 5
    // bits: a = 128 gives 16, half way; a below 8 gives 0 and leaves d; a = 255 gives 31, so d
    // keeps a 1/32 share.
    uint16_t operator()(uint16_t d, uint32_t s) const
    {
        const uint32_t a = s >> 24;
        const uint32_t dd = Spread<K>(d);
        const uint32_t p = Is565 ? ((s & 0xFC00) << 11) + ((s >> 8) & 0xF800) + ((s >> 3) & 0x1F)
                                 : ((s & 0xF800) << 10) + ((s >> 9) & 0x7C00) + ((s >> 3) & 0x1F);
        return static_cast<uint16_t>(Fold((dd + (((p - dd) * (a >> 3)) >> 5)) & K));
    }
};

struct VolatileMask16
{
    uint32_t r, g, b;
    // Each field under mask m keeps 256 - a shares of d, and the 8-bit channel c becomes c * a * m
    // / 65536, which is c scaled into the field's span; m >> 1 rounds. For blue mask 0x1F with c =
    // 255, a = 255 and a black d: (0 + 7874 + 15) >> 8 = 30.
    uint16_t operator()(uint16_t d, uint32_t s) const
    {
        const uint32_t a = s >> 24;
        const uint32_t ia = 256 - a;
        auto term = [&](uint32_t c, uint32_t m)
        { return (((((d & m) * ia) + ((c * a * m) >> 8) + (m >> 1)) >> 8) & m) & 0xFFFF; };
        return static_cast<uint16_t>(term(s & 0xFF, b) + term((s >> 8) & 0xFF, g) +
                                     term((s >> 16) & 0xFF, r));
    }
};

struct VolatileMask32
{
    uint32_t r, g, b;
    // The per-mask blend matches VolatileMask16, but here c is scaled by a before the mask
    // multiply. c * a * m would not fit in 32 bits for a mask like 0x00FF0000. The top byte is
    // forced to 0xFF.
    uint32_t operator()(uint32_t d, uint32_t s) const
    {
        const uint32_t a = s >> 24;
        const uint32_t ia = 256 - a;
        auto term = [&](uint32_t c, uint32_t m)
        { return ((((d & m) * ia) + (((c * a) >> 8) * m) + (m >> 1)) >> 8) & m; };
        return term(s & 0xFF, b) + term((s >> 8) & 0xFF, g) + term((s >> 16) & 0xFF, r) + 0xFF000000u;
    }
};

// Fixed layout; the top byte comes out 0.
struct VolatileFixed32
{
    // Blends the kRB and kG8 groups two channels at a time, each as d + (s - d) * a >> 8, masked
    // back to its own bits. With a = 0, d's colour stays as it is.
    uint32_t operator()(uint32_t d, uint32_t s) const
    {
        const uint32_t a = s >> 24;
        return ((((((s & kRB) - (d & kRB)) * a) >> 8) + (d & kRB)) & kRB) |
               ((((((s & kG8) - (d & kG8)) * a) >> 8) + (d & kG8)) & kG8);
    }
};

template <typename P, typename Src, typename Op>
void VolatileLoop(const BltTarget& t, int x, int y, const Src& src, size_t start, int stride, int w, int h,
                  const Op& op)
{
    // Destination rows advance by RowStep pixels and source rows by stride words, from the word at
    // start. Each destination pixel is read and rewritten by op, so the blend always sees the
    // current surface contents.
    P* row = PixelAt<P>(t, x, y);
    const ptrdiff_t step = RowStep<P>(t);
    for (int r = 0; r < h; ++r, row += step, start += static_cast<size_t>(stride))
        for (int i = 0; i < w; ++i)
            row[i] = op(row[i], src[start + static_cast<size_t>(i)]);
}

template <typename Src>
void VolatileFamily(const BltTarget& t, int x, int y, const Src& src, size_t start, int stride, int w, int h)
{
    // The 565 and 555 spread ops are used only when gOptimizeSoftwareDrawing is set. Otherwise
    // those formats, like generic P16, break out to VolatileMask16 after the switch. P32 returns
    // inside the switch with the fixed or mask op, and None draws nothing.
    switch (FormatOf(t))
    {
    case BltFormat::P565:
        if (gOptimizeSoftwareDrawing)
            return VolatileLoop<uint16_t>(t, x, y, src, start, stride, w, h,
                                          VolatileSpread<kSpread565, true>{});
        break;
    case BltFormat::P555:
        if (gOptimizeSoftwareDrawing)
            return VolatileLoop<uint16_t>(t, x, y, src, start, stride, w, h,
                                          VolatileSpread<kSpread555, false>{});
        break;
    case BltFormat::P16:
        break;
    case BltFormat::P32:
        if (gOptimizeSoftwareDrawing)
            return VolatileLoop<uint32_t>(t, x, y, src, start, stride, w, h, VolatileFixed32{});
        return VolatileLoop<uint32_t>(t, x, y, src, start, stride, w, h,
                                      VolatileMask32{t.redMask, t.greenMask, t.blueMask});
    case BltFormat::None:
        return;
    }
    VolatileLoop<uint16_t>(t, x, y, src, start, stride, w, h,
                           VolatileMask16{t.redMask, t.greenMask, t.blueMask});
}

// ---- DDI_FastBlt_NoAlpha ----

// 32-bit rows are whole-row copies (memcpy-class moves, or the keyed row loops of Rows32 that leave the
// transparent pixels alone), so that the copy of every opaque picture does not depend on the optimiser.
template <typename P, bool Trans, typename Src>
void NoAlphaLoop(const BltTarget& t, int x, int y, const Src& src, size_t start, int stride, int w, int h)
{
    P* row = PixelAt<P>(t, x, y);
    const ptrdiff_t step = RowStep<P>(t);
    // When the pitch in pixels and the source width both equal w, a 32-bit blit of h rows becomes
    // one row, e.g. 640 x 480 becomes one row of 307200. The 64-bit product keeps w * h within
    // int.
    if (sizeof(P) == 4 && step == w && stride == w && h > 1 && static_cast<int64_t>(w) * h <= INT32_MAX)
    {
        // Whole rows on both sides (a full-width picture): one row of all the pixels.
        w *= h;
        h = 1;
    }
    for (int r = 0; r < h; ++r, row += step, start += static_cast<size_t>(stride))
    {
        if constexpr (sizeof(P) == 4 && Trans)
            Rows32::KeyedRow<1>(row, src, start, w);
        else if constexpr (sizeof(P) == 4)
            Rows32::CopyRow<1>(row, src, start, w);
        else
            for (int i = 0; i < w; ++i)
            {
                // 16-bit surfaces take the pixel from the low 16 bits of the native word. With
                // transparency on, a word whose top byte is 0 leaves the destination pixel alone.
                const uint32_t n = src[start + static_cast<size_t>(i)];
                if (!Trans || (n >> 24) != 0)
                    row[i] = static_cast<P>(n);
            }
    }
}

template <typename Src>
void NoAlphaFamily(const BltTarget& t, bool trans, int x, int y, const Src& src, size_t start, int stride,
                   int w, int h)
{
    // Surfaces of any bit count other than 32 or 16 get nothing drawn.
    if (t.bitCount == 32)
        trans ? NoAlphaLoop<uint32_t, true>(t, x, y, src, start, stride, w, h)
              : NoAlphaLoop<uint32_t, false>(t, x, y, src, start, stride, w, h);
    else if (t.bitCount == 16)
        trans ? NoAlphaLoop<uint16_t, true>(t, x, y, src, start, stride, w, h)
              : NoAlphaLoop<uint16_t, false>(t, x, y, src, start, stride, w, h);
}

// ---- DDI_AlphaBlt ----

// Colour terms of one call: ca, the premultiplied channels and whether they are equal (grey, k = r').
struct ColorTerms
{
    // When true, Inverse ignores ca and uses the pixel alpha alone.
    bool white;
    // Premultiplied example: (255, 128, 0) at alpha 128 gives r = 128, g = 64 (16384 / 255
    // truncated), b = 0.
    uint32_t ca, r, g, b;
    bool grey;

    // grey compares the premultiplied channels, so the grey ops can use r as one factor for all
    // three. Inverse of an alpha-255 pixel under ca = 128 is 256 - 128 = 128, so half the
    // destination stays; white gives 256 - 255 = 1.
    explicit ColorTerms(const Color& c)
        : white(c == Color::White), ca(static_cast<uint32_t>(c.mAlpha)),
          r(static_cast<uint32_t>(c.mRed * c.mAlpha / 255)),
          g(static_cast<uint32_t>(c.mGreen * c.mAlpha / 255)),
          b(static_cast<uint32_t>(c.mBlue * c.mAlpha / 255)), grey(r == g && g == b)
    {
    }
    // The destination factor of a partial pixel.
    uint32_t Inverse(uint32_t pa) const { return white ? 256 - pa : 256 - (pa * ca) / 255; }
};

// Each op has the opaque formula, the partial formula (given the factor ia) and whether opaque runs exist.
template <uint32_t K> struct WhiteSpread
{
    uint16_t Opaque(uint16_t, uint32_t n) const { return static_cast<uint16_t>(n); }
    // The destination is scaled by ia at 5-bit precision and n is added unscaled, so only the
    // destination is weighted. An alpha-255 pixel inside a partial run has ia = 1 and ia >> 3 = 0,
    // so the result is n alone.
    uint16_t Partial(uint16_t d, uint32_t n, uint32_t ia) const
    {
        return static_cast<uint16_t>(Fold(((Spread<K>(d) * (ia >> 3)) >> 5) & K) + n);
    }
};

struct WhiteMask16
{
    uint32_t r, g, b;
    uint16_t Opaque(uint16_t, uint32_t n) const { return static_cast<uint16_t>(n); }
    // The white partial formula works field by field through the surface masks at full 8-bit
    // factor precision: each destination field is scaled by ia / 256, then n is added.
    uint16_t Partial(uint16_t d, uint32_t n, uint32_t ia) const
    {
        return static_cast<uint16_t>((((d & r) * ia) >> 8 & r) + (((d & g) * ia) >> 8 & g) +
                                     (((d & b) * ia) >> 8 & b) + n);
    }
};

template <uint32_t K> struct GreySpread
{
    // The premultiplied grey channel is cut to 5 bits (c.r >> 3) and shared by all fields. c.r =
    // 128 gives 16, so an opaque pixel comes out at half brightness.
    uint32_t k5;
    uint16_t Opaque(uint16_t, uint32_t n) const
    {
        return static_cast<uint16_t>(Fold(((Spread<K>(n) * k5) >> 5) & K));
    }
    uint16_t Partial(uint16_t d, uint32_t n, uint32_t ia) const
    {
        // Both products are summed before the one >> 5, so d and n share a single truncation per
        // field.
        return static_cast<uint16_t>(Fold((((ia >> 3) * Spread<K>(d) + k5 * Spread<K>(n)) >> 5) & K));
    }
};

struct ColorMask16
{
    // mr, mg and mb are the surface masks; r, g and b are the premultiplied channels. Each source
    // field is scaled by its own channel over 256, so r = 128 halves red.
    uint32_t mr, mg, mb, r, g, b;
    uint16_t Opaque(uint16_t, uint32_t n) const
    {
        return static_cast<uint16_t>((((n & mr) * r) >> 8 & mr) + (((n & mg) * g) >> 8 & mg) +
                                     (((n & mb) * b) >> 8 & mb));
    }
    uint16_t Partial(uint16_t d, uint32_t n, uint32_t ia) const
    {
        // The destination term (times ia) and the source term (times the channel) are added before
        // the shared >> 8, then masked, so rounding happens once per field.
        return static_cast<uint16_t>(((((d & mr) * ia) + ((n & mr) * r)) >> 8 & mr) +
                                     ((((d & mg) * ia) + ((n & mg) * g)) >> 8 & mg) +
                                     ((((d & mb) * ia) + ((n & mb) * b)) >> 8 & mb));
    }
};

struct White32
{
    uint32_t Opaque(uint32_t, uint32_t n) const { return n; }
    uint32_t Partial(uint32_t d, uint32_t n, uint32_t ia) const
    {
        // The destination's kRB and kG8 groups are scaled by ia / 256; n is added whole, top byte
        // included, while d's top byte is masked away.
        return (((d & kRB) * ia) >> 8 & kRB) + n + (((d & kG8) * ia) >> 8 & kG8);
    }
};

struct Grey32
{
    // The premultiplied grey channel at full 8 bits scales both the kRB and the kG8 group.
    uint32_t k;
    uint32_t Opaque(uint32_t, uint32_t n) const
    {
        return (((n & kRB) * k) >> 8 & kRB) + (((n & kG8) * k) >> 8 & kG8) + 0xFF000000u;
    }
    uint32_t Partial(uint32_t d, uint32_t n, uint32_t ia) const
    {
        return ((((d & kRB) * ia) + ((n & kRB) * k)) >> 8 & kRB) +
               ((((d & kG8) * ia) + ((n & kG8) * k)) >> 8 & kG8);
    }
};

struct Color32
{
    // The same per-field scaling as ColorMask16, applied through the 32-bit surface masks.
    uint32_t mr, mg, mb, r, g, b;
    uint32_t Opaque(uint32_t, uint32_t n) const
    {
        return (((n & mr) * r) >> 8 & mr) + (((n & mg) * g) >> 8 & mg) + (((n & mb) * b) >> 8 & mb);
    }
    uint32_t Partial(uint32_t d, uint32_t n, uint32_t ia) const
    {
        return ((((d & mr) * ia) + ((n & mr) * r)) >> 8 & mr) +
               ((((d & mg) * ia) + ((n & mg) * g)) >> 8 & mg) +
               ((((d & mb) * ia) + ((n & mb) * b)) >> 8 & mb) + 0xFF000000u;
    }
};

// Walks each row by its run-length alpha runs: transparent runs are skipped, opaque runs take the opaque
// formula, partial ones the partial formula with each pixel's own alpha. Dir is +1, or -1 for the mirrored
// blit, whose destination row starts at its right end.
template <typename P, int Dir, typename Src, typename Op>
void AlphaLoop(const BltTarget& t, const ColorTerms& c, int x, int y, const Src& src, const uint8_t* runs,
               size_t start, int stride, int w, int h, const Op& op)
{
    // Opaque runs use the cheap Opaque op only when Inverse(255) leaves at most 1/256 of d: a
    // white colour or a colour alpha of 255. For ca = 128, Inverse(255) is 128, so opaque pixels
    // still need Partial to keep half of d.
    const bool opaqueRuns = c.white || c.ca == 255;
    // Mirroring comes from d moving by Dir while s always moves right. For Dir = -1, pixel x + w -
    // 1 receives the first source word.
    P* row = PixelAt<P>(t, Dir > 0 ? x : x + w - 1, y);
    const ptrdiff_t step = RowStep<P>(t);
    for (int r = 0; r < h; ++r, row += step, start += static_cast<size_t>(stride))
    {
        P* d = row;
        size_t s = start;
        int remaining = w;
        while (remaining > 0)
        {
            // A run byte of 0 counts as 1 so the loop always advances. A run that goes past w, the
            // right edge of srcRect, is cut to what is left of the row.
            int run = runs[s] == 0 ? 1 : runs[s];
            if (run > remaining)
                run = remaining;
            // The kind of the whole run is decided by its first word's alpha. Inside a partial run
            // each pixel still gets its own factor through Inverse.
            const uint32_t pa = src[s] >> 24;
            if (pa == 255 && opaqueRuns)
                for (int i = 0; i < run; ++i, d += Dir, ++s)
                    *d = op.Opaque(*d, src[s]);
            else if (pa == 0)
            {
                d += Dir * run;
                s += static_cast<size_t>(run);
            }
            else
                for (int i = 0; i < run; ++i, d += Dir, ++s)
                {
                    const uint32_t n = src[s];
                    *d = op.Partial(*d, n, c.Inverse(n >> 24));
                }
            remaining -= run;
        }
    }
}

// Runs of fewer pixels than this are not skipped or copied on their own: they join the neighbouring
// pixels in the vector loops, which treat each pixel by its own source word.
constexpr int kLongRun = 8;

inline int RunAt(const uint8_t* runs, size_t s, int remaining)
{
    const int run = runs[s] == 0 ? 1 : runs[s];
    return run > remaining ? remaining : run;
}

// The white normal blit into the fixed 32-bit layout: transparent runs are skipped and long opaque runs
// copied; the rest goes through the over blend of Rows32, which is the partial formula and, for alpha 255,
// the opaque one, and leaves pixels of alpha 0 as they are.
template <int Dir, typename Src>
void AlphaLoopWhite32(const BltTarget& t, int x, int y, const Src& src, const uint8_t* runs, size_t start,
                      int stride, int w, int h)
{
    uint32_t* row = PixelAt<uint32_t>(t, Dir > 0 ? x : x + w - 1, y);
    const ptrdiff_t step = RowStep<uint32_t>(t);
    for (int r = 0; r < h; ++r, row += step, start += static_cast<size_t>(stride))
    {
        // i counts pixels from the row's start in the blit direction; row + Dir * i reaches that
        // pixel, which for Dir = -1 lies to the left.
        int i = 0;
        while (i < w)
        {
            const int run = RunAt(runs, start + static_cast<size_t>(i), w - i);
            const uint32_t pa = src[start + static_cast<size_t>(i)] >> 24;
            if (pa == 0)
            {
                i += run;
                continue;
            }
            // Opaque runs shorter than kLongRun are not copied here. They join the merged stretch
            // below, where OverRow treats alpha 255 as a copy.
            if (pa == 255 && run >= kLongRun)
            {
                Rows32::CopyRow<Dir>(row + Dir * i, src, start + static_cast<size_t>(i), run);
                i += run;
                continue;
            }
            // The stretch grows over following runs until one that is at least kLongRun long and
            // fully transparent or opaque; the outer loop then skips or copies it. A partial run
            // of 3, an opaque 5 and a transparent 20 give one OverRow of 8 pixels, then a skip of
            // 20.
            int end = i + run;
            while (end < w)
            {
                const int next = RunAt(runs, start + static_cast<size_t>(end), w - end);
                const uint32_t na = src[start + static_cast<size_t>(end)] >> 24;
                if ((na == 0 || na == 255) && next >= kLongRun)
                    break;
                end += next;
            }
            Rows32::OverRow<Dir>(row + Dir * i, src, start + static_cast<size_t>(i), end - i);
            i = end;
        }
    }
}

template <int Dir, typename Src>
void AlphaFamily(const BltTarget& t, const Color& color, int x, int y, const Src& src, const uint8_t* runs,
                 size_t start, int stride, int w, int h)
{
    const ColorTerms c(color);
    const BltFormat format = FormatOf(t);
    auto run16 = [&](const auto& op)
    { AlphaLoop<uint16_t, Dir>(t, c, x, y, src, runs, start, stride, w, h, op); };
    auto run32 = [&](const auto& op)
    { AlphaLoop<uint32_t, Dir>(t, c, x, y, src, runs, start, stride, w, h, op); };
    const ColorMask16 color16{t.redMask, t.greenMask, t.blueMask, c.r, c.g, c.b};
    // 565 and 555 get spread ops for white and grey colours. Generic P16 has no grey op, so grey
    // colours use ColorMask16 there. Only the white case of a fixed 32-bit layout goes to
    // AlphaLoopWhite32; every other case runs AlphaLoop with the op picked here.
    switch (format)
    {
    case BltFormat::P565:
        if (c.white)
            return run16(WhiteSpread<kSpread565>{});
        if (c.grey)
            return run16(GreySpread<kSpread565>{c.r >> 3});
        return run16(color16);
    case BltFormat::P555:
        if (c.white)
            return run16(WhiteSpread<kSpread555>{});
        if (c.grey)
            return run16(GreySpread<kSpread555>{c.r >> 3});
        return run16(color16);
    case BltFormat::P16:
        if (c.white)
            return run16(WhiteMask16{t.redMask, t.greenMask, t.blueMask});
        return run16(color16);
    case BltFormat::P32:
        if (c.white && IsFixed32(t))
            return AlphaLoopWhite32<Dir>(t, x, y, src, runs, start, stride, w, h);
        if (c.white)
            return run32(White32{});
        if (c.grey)
            return run32(Grey32{c.r});
        return run32(Color32{t.redMask, t.greenMask, t.blueMask, c.r, c.g, c.b});
    case BltFormat::None:
        return;
    }
}

// ---- DDI_Additive ----

// Adds each non-black run of the source to the destination through the saturating tables; Tinted scales the
// source fields by k_c >> 8 first.
template <typename P, bool Tinted, int Dir, typename Src>
void AdditiveLoop(const BltTarget& t, const Color& color, int x, int y, const Src& src, const uint8_t* runs,
                  size_t start, int stride, int w, int h)
{
    // Tint factors are the colour channels premultiplied by its alpha; a factor of 128 adds half
    // of each source field.
    const uint32_t kr = static_cast<uint32_t>(color.mRed * color.mAlpha / 255);
    const uint32_t kg = static_cast<uint32_t>(color.mGreen * color.mAlpha / 255);
    const uint32_t kb = static_cast<uint32_t>(color.mBlue * color.mAlpha / 255);
    // 32-bit results get 0xFF in the top byte; 16-bit pixels have no alpha byte.
    const uint32_t top = sizeof(P) == 4 ? 0xFF000000u : 0u;
    P* row = PixelAt<P>(t, Dir > 0 ? x : x + w - 1, y);
    const ptrdiff_t step = RowStep<P>(t);
    for (int r = 0; r < h; ++r, row += step, start += static_cast<size_t>(stride))
    {
        P* d = row;
        size_t s = start;
        int remaining = w;
        while (remaining > 0)
        {
            int run = runs[s] == 0 ? 1 : runs[s];
            if (run > remaining)
                run = remaining;
            // Skipping is decided by the run's first word; black means all 24 colour bits are
            // zero, whatever the top byte holds.
            if ((src[s] & 0x00FFFFFFu) == 0)
            {
                d += Dir * run;
                s += static_cast<size_t>(run);
            }
            else
                for (int i = 0; i < run; ++i, d += Dir, ++s)
                {
                    const uint32_t n = src[s];
                    const uint32_t dv = *d;
                    // The source word is split with the destination's own masks and shifts, the
                    // same ones used on the destination pixel.
                    uint32_t fr = (n & t.redMask) >> t.redShift;
                    uint32_t fg = (n & t.greenMask) >> t.greenShift;
                    uint32_t fb = (n & t.blueMask) >> t.blueShift;
                    if (Tinted)
                    {
                        fr = (fr * kr) >> 8;
                        fg = (fg * kg) >> 8;
                        fb = (fb * kb) >> 8;
                    }
                    // Each field sum goes through AddField with that field's table and bit count,
                    // and the three results are shifted back into place.
                    const uint32_t vr = AddField(t.redAdd, t.redBits, ((dv & t.redMask) >> t.redShift) + fr);
                    const uint32_t vg =
                        AddField(t.greenAdd, t.greenBits, ((dv & t.greenMask) >> t.greenShift) + fg);
                    const uint32_t vb =
                        AddField(t.blueAdd, t.blueBits, ((dv & t.blueMask) >> t.blueShift) + fb);
                    *d = static_cast<P>(((vr << t.redShift) | (vg << t.greenShift) | (vb << t.blueShift)) +
                                        top);
                }
            remaining -= run;
        }
    }
}

// The additive blit into the fixed 32-bit layout with 8-bit fields: black runs of kLongRun pixels or more
// are skipped, the rest goes through the saturating byte add of Rows32, which leaves black pixels as they
// are. The runs of a row alternate between black and not black, since each is as long as it can be: only a
// run that reads 255 (the cap) may go on in the next, so only then is the next run's first word looked at.
template <int Dir, bool Tinted, typename Src>
void AdditiveLoopFixed32(const BltTarget& t, uint32_t k, int x, int y, const Src& src, const uint8_t* runs,
                         size_t start, int stride, int w, int h)
{
    uint32_t* row = PixelAt<uint32_t>(t, Dir > 0 ? x : x + w - 1, y);
    const ptrdiff_t step = RowStep<uint32_t>(t);
    auto black = [&](size_t s) { return (src[s] & 0x00FFFFFFu) == 0; };
    auto add = [&](int from, int to)
    {
        Rows32::AddRow<Dir>(row + Dir * from, src, start + static_cast<size_t>(from), to - from,
                            Rows32::AddSkip::BlackColour, Tinted, k);
    };
    for (int r = 0; r < h; ++r, row += step, start += static_cast<size_t>(stride))
    {
        // An empty row would otherwise still read its first word through black(start).
        if (w <= 0)
            continue;
        bool blackRun = black(start);
        // Holds the first pixel of the stretch not yet added, or -1 when there is none.
        int spanStart = -1;
        for (int i = 0; i < w;)
        {
            const int length =
                runs[start + static_cast<size_t>(i)] == 0 ? 1 : runs[start + static_cast<size_t>(i)];
            const int run = std::min(length, w - i);
            // Only black runs of kLongRun or more end the stretch. Shorter black runs are handed
            // to AddRow, which leaves black pixels as they are.
            if (blackRun && run >= kLongRun)
            {
                if (spanStart >= 0)
                    add(spanStart, i);
                spanStart = -1;
            }
            else if (spanStart < 0)
                spanStart = i;
            i += run;
            if (i < w)
                blackRun = length == 255 ? black(start + static_cast<size_t>(i)) : !blackRun;
        }
        if (spanStart >= 0)
            add(spanStart, w);
    }
}

template <int Dir, typename Src>
void AdditiveFamily(const BltTarget& t, const Color& color, int x, int y, const Src& src, const uint8_t* runs,
                    size_t start, int stride, int w, int h)
{
    // Without all three add tables nothing is drawn.
    if (t.redAdd == nullptr || t.greenAdd == nullptr || t.blueAdd == nullptr)
        return;
    const bool white = color == Color::White;
    const Color c = ClampedColor(color);
    if (IsFixedAdd32(t))
    {
        // Packs the clamped, alpha-premultiplied channels as red << 16 | green << 8 | blue. white
        // was decided before clamping and picks the untinted loop, which ignores k.
        const uint32_t k = static_cast<uint32_t>(c.mRed * c.mAlpha / 255) << 16 |
                           static_cast<uint32_t>(c.mGreen * c.mAlpha / 255) << 8 |
                           static_cast<uint32_t>(c.mBlue * c.mAlpha / 255);
        white ? AdditiveLoopFixed32<Dir, false>(t, k, x, y, src, runs, start, stride, w, h)
              : AdditiveLoopFixed32<Dir, true>(t, k, x, y, src, runs, start, stride, w, h);
        return;
    }
    // Other layouts go through the generic field loop; bit counts other than 32 or 16 draw
    // nothing.
    if (t.bitCount == 32)
        white ? AdditiveLoop<uint32_t, false, Dir>(t, c, x, y, src, runs, start, stride, w, h)
              : AdditiveLoop<uint32_t, true, Dir>(t, c, x, y, src, runs, start, stride, w, h);
    else if (t.bitCount == 16)
        white ? AdditiveLoop<uint16_t, false, Dir>(t, c, x, y, src, runs, start, stride, w, h)
              : AdditiveLoop<uint16_t, true, Dir>(t, c, x, y, src, runs, start, stride, w, h);
}

// Runs `draw` with the source's per-pixel words (direct) or its palette table and indices.
template <typename Draw> void WithSource(const MemoryImage* source, const uint32_t* words, const Draw& draw)
{
    // A paletted source is read through PaletteSource with mPaletteIndices and the given words;
    // otherwise words is indexed once per pixel.
    if (source->mPalette != nullptr)
        draw(PaletteSource{words, source->mPaletteIndices});
    else
        draw(DirectSource{words});
}
} // namespace

// ---- Normal blit ----

void DDImage::NormalBlt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color)
{
    // Set first, even when the source is not a MemoryImage and nothing is drawn.
    image->mDrawn = true;
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;
    auto* sourceDD = dynamic_cast<DDImage*>(image);
    // CommitBits runs before any of the source's pixel data, run data or surface is used.
    source->CommitBits();
    const int w = srcRect.mWidth;
    const int h = srcRect.mHeight;
    tagRECT destRECT{x, y, x + w, y + h};
    tagRECT srcRECT{srcRect.mX, srcRect.mY, srcRect.mX + w, srcRect.mY + h};
    const bool white = color == Color::White;
    const bool sourceHasSurface = sourceDD != nullptr && sourceDD->mSurface != nullptr;
    // start indexes the top-left source word of srcRect. For srcRect at (10, 2) in a 100-wide
    // image it is word 210, and each further row is mWidth words on.
    const size_t start = static_cast<size_t>(srcRect.mY) * static_cast<size_t>(source->mWidth) +
                         static_cast<size_t>(srcRect.mX);
    const int stride = source->mWidth;

    // Volatile sources without their own surface are blended straight from GetBits or the palette,
    // each pixel by its own alpha, with no run data. This only applies to an untinted blit into a
    // destination that can be locked in software.
    if (source->mVolatile && !sourceHasSurface && !mVideoOnly && white)
    {
        const uint32_t* words = source->mPalette != nullptr ? source->mPalette : source->GetBits();
        const SurfaceLock lock(*this);
        if (!lock)
            return;
        WithSource(source, words,
                   [&](const auto& src) { VolatileFamily(lock.Target(), x, y, src, start, stride, w, h); });
        return;
    }
    if (!source->mHasPartialAlpha && white)
    {
        // The surface blit is skipped when the destination is in system memory and the source in
        // video memory; the copy is then done in software below.
        if (sourceHasSurface && !(!mVideoMemory && sourceDD->mVideoMemory))
        {
            // The copy is the source surface's own blit; a caller's lock is released around it.
            if (mLockCount > 0 && mSurface != nullptr)
                mSurface->Unlock(nullptr);
            _DDBLTFX fx;
            std::memset(&fx, 0, sizeof(fx));
            fx.dwSize = 100;
            uint32_t flags = DDBLT_WAIT;
            // Transparent sources use the source colour key, so keyed pixels are not copied.
            if (source->mHasTransparency)
                flags |= DDBLT_KEYSRC;
            if (DIRECTDRAWSURFACE3* surface = GetSurface(); surface != nullptr)
                surface->Blt(&destRECT, sourceDD->GetSurface(), &srcRECT, flags, &fx);
            // Lock fills mLockedSurfaceDesc again, which LockedTarget reads, so the caller's lock
            // sees a fresh description.
            if (mLockCount > 0 && mSurface != nullptr)
                mSurface->Lock(nullptr, &mLockedSurfaceDesc, DDLOCK_WAIT, nullptr);
            return;
        }
        // Every software path needs a lock, so a video-only destination gets nothing drawn from
        // here on.
        if (mVideoOnly)
            return;
        const SurfaceLock lock(*this);
        if (!lock)
            return;
        const uint32_t* native = source->GetNativeAlphaData(mDDInterface);
        const bool trans = source->mHasTransparency;
        WithSource(source, native,
                   [&](const auto& src)
                   { NoAlphaFamily(lock.Target(), trans, x, y, src, start, stride, w, h); });
        return;
    }
    // Tinted colours and sources with partial alpha take the run-length alpha blit.
    if (mVideoOnly)
        return;
    const SurfaceLock lock(*this);
    if (!lock)
        return;
    const uint32_t* native = source->GetNativeAlphaData(mDDInterface);
    const uint8_t* runs = source->GetRLAlphaData();
    WithSource(source, native,
               [&](const auto& src)
               { AlphaFamily<1>(lock.Target(), color, x, y, src, runs, start, stride, w, h); });
}

void DDImage::NormalBltMirror(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color)
{
    // The mirror has no volatile, surface-blit or no-alpha path. Every source goes through the
    // run-length alpha blit with Dir = -1, fully opaque ones too.
    image->mDrawn = true;
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;
    source->CommitBits();
    if (mVideoOnly)
        return;
    const SurfaceLock lock(*this);
    if (!lock)
        return;
    const uint32_t* native = source->GetNativeAlphaData(mDDInterface);
    const uint8_t* runs = source->GetRLAlphaData();
    const size_t start = static_cast<size_t>(srcRect.mY) * static_cast<size_t>(source->mWidth) +
                         static_cast<size_t>(srcRect.mX);
    WithSource(source, native,
               [&](const auto& src)
               {
                   AlphaFamily<-1>(lock.Target(), color, x, y, src, runs, start, source->mWidth,
                                   srcRect.mWidth, srcRect.mHeight);
               });
}

// ---- Additive blits ----

namespace
{
template <int Dir>
void AdditiveBltInto(DDImage* dest, Image* image, int x, int y, const TRect<int>& srcRect, const Color& color)
{
    // Video-only is checked here before the source type.
    image->mDrawn = true;
    if (dest->mVideoOnly)
        return;
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;
    // The outer lock is held while the source data is prepared; drawing goes through the inner
    // lock's target.
    const SurfaceLock outer(*dest);
    if (!outer)
        return;
    const uint32_t* native = source->GetNativeAlphaData(dest->mDDInterface);
    source->CommitBits();
    const SurfaceLock inner(*dest);
    // The runs come from GetRLAdditiveData, which the additive loops read as black or non-black
    // stretches.
    const uint8_t* runs = source->GetRLAdditiveData(dest->mDDInterface);
    const size_t start = static_cast<size_t>(srcRect.mY) * static_cast<size_t>(source->mWidth) +
                         static_cast<size_t>(srcRect.mX);
    WithSource(source, native,
               [&](const auto& src)
               {
                   AdditiveFamily<Dir>(inner.Target(), color, x, y, src, runs, start, source->mWidth,
                                       srcRect.mWidth, srcRect.mHeight);
               });
}
} // namespace

void DDImage::AdditiveBlt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color)
{
    // Draws each destination row left to right.
    AdditiveBltInto<1>(this, image, x, y, srcRect, color);
}

void DDImage::AdditiveBltMirror(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color)
{
    // Dir = -1 starts each destination row at its right end, so the picture comes out mirrored
    // horizontally.
    AdditiveBltInto<-1>(this, image, x, y, srcRect, color);
}
} // namespace Vexa
