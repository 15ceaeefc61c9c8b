// MemoryImage software blits and fills: Blt with its normal and additive blends, BltF, FillRect and
// FillScanLinesWithCoverage.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/MemoryImage.h"
#include "graphics/MemoryImageBlend.h"
#include "core/VexaAssert.h"

namespace Vexa
{
// ---- Over blend tables ----

OverBlendTables::OverBlendTables()
{
    // Builds two 256 x 256 tables keyed by destination alpha in the high byte and source alpha in
    // the low byte, so each over blend looks up its result alpha and source weight with one index
    // instead of dividing per pixel.
    for (uint32_t destAlpha = 0; destAlpha < 256; destAlpha++)
    {
        for (uint32_t a = 0; a < 256; a++)
        {
            // The over rule for alpha in integers. For example, dA = 128 and a = 128 give (127 *
            // 128) / 255 = 63, so newAlpha = 191. With dA = 255 the result is always 255, and with
            // dA = 0 it is a.
            uint32_t newAlpha = destAlpha + ((255 - destAlpha) * a) / 255;
            mNewAlpha[destAlpha << 8 | a] = static_cast<uint8_t>(newAlpha);
            // The source weight out of 255 is a * 255 / newAlpha, so 128 * 255 / 191 = 170 in the
            // example. Because newAlpha >= a, the weight never exceeds 255, and callers can use
            // 256 - f as the destination weight. The only case with newAlpha of 0 is dA = 0 with a
            // = 0, which gets weight 0 instead of a division by zero.
            mWeight[destAlpha << 8 | a] = static_cast<uint8_t>(newAlpha == 0 ? 0 : (a * 255) / newAlpha);
        }
    }
}

const OverBlendTables& GetOverBlendTables()
{
    // A function-local static, so the 128 KiB of tables is built once, on the first call, and
    // every blend shares it afterwards.
    static const OverBlendTables tables;
    return tables;
}

// ---- Blt ----

void MemoryImage::Blt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color, int drawMode)
{
    // The source is marked drawn before any checks, so it stays marked even when the draw mode
    // matches neither case or the source is not a MemoryImage.
    image->mDrawn = true;

    // Each channel is checked separately against 0..255. The per-pixel paths index tables and pack
    // channels into bytes on the assumption that every channel lies in that range.
    if (color.mRed < 0 || color.mRed > 255)
        AssertFailed("vexaappframework/MemoryImage", 1524, "(theColor.mRed >= 0) && (theColor.mRed <= 255)");
    if (color.mGreen < 0 || color.mGreen > 255)
        AssertFailed("vexaappframework/MemoryImage", 1525,
                     "(theColor.mGreen >= 0) && (theColor.mGreen <= 255)");
    if (color.mBlue < 0 || color.mBlue > 255)
        AssertFailed("vexaappframework/MemoryImage", 1526,
                     "(theColor.mBlue >= 0) && (theColor.mBlue <= 255)");
    if (color.mAlpha < 0 || color.mAlpha > 255)
        AssertFailed("vexaappframework/MemoryImage", 1527,
                     "(theColor.mAlpha >= 0) && (theColor.mAlpha <= 255)");

    // Mode 0 is the over blend and mode 1 is the additive blend. Any other mode draws nothing.
    if (drawMode == 0)
        NormalBlt(image, x, y, srcRect, color);
    else if (drawMode == 1)
        AdditiveBlt(image, x, y, srcRect, color);
}

void MemoryImage::BltF(Image* image, float x, float y, const TRect<int>& srcRect, const TRect<int>& clipRect,
                       const Color& color, int drawMode)
{
    image->mDrawn = true;
    // A fractional-position blit is a rotated blit with zeros for its last three arguments, so it
    // follows that routine's clipping and filtering.
    BltRotated(image, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

// ---- Normal blend ----

namespace
{
// Walks the source rectangle row by row with the matching destination row; body(src, srcIndex, dest, width)
// handles one row, src indexed from the row's first source pixel.
template <typename Reader, typename RowBody>
void ForEachRow(const Reader& src, int srcWidth, uint32_t* dest, int destWidth, const TRect<int>& srcRect,
                RowBody body)
{
    for (int row = 0; row < srcRect.mHeight; row++)
    {
        // The row start is computed in size_t so a large image cannot overflow int. For example,
        // mY = 2, row 1, srcWidth 100 and mX = 5 give index 305.
        size_t srcStart = static_cast<size_t>(srcRect.mY + row) * srcWidth + srcRect.mX;
        // The destination is already positioned at the rectangle's top-left corner, so each row
        // simply advances by the destination's own width.
        body(srcStart, dest + static_cast<size_t>(row) * destWidth, srcRect.mWidth);
    }
}

// The blend of the opaque-destination path: the destination counts as opaque, so the result is opaque and
// the source alpha is the only weight.
inline uint32_t BlendOntoOpaque(uint32_t d, uint32_t s)
{
    // The destination is taken as opaque, so only source alpha weighs the mix. A weight of 256 - a
    // keeps the sum within 16 bits and lets a shift by 8 replace a division by 255.
    uint32_t a = s >> 24;
    uint32_t ia = 256 - a;
    uint32_t r = (((d >> 16) & 0xFF) * ia + ((s >> 16) & 0xFF) * a) >> 8;
    uint32_t g = (((d >> 8) & 0xFF) * ia + ((s >> 8) & 0xFF) * a) >> 8;
    // Blue is rounded as two separately shifted halves, while red and green use one combined
    // shift. For d = 200, s = 100 and a = 128, every channel gives 150.
    uint32_t b = (((d & 0xFF) * ia) >> 8) + (((s & 0xFF) * a) >> 8);
    // The alpha is forced to 255, which keeps the destination opaque for later blits that take
    // this path.
    return 0xFF000000 | r << 16 | g << 8 | b;
}

template <typename Reader>
void OpaqueDestinationBlt(const Reader& src, const uint8_t* runLengths, int srcWidth, uint32_t* dest,
                          int destWidth, const TRect<int>& srcRect)
{
    ForEachRow(src, srcWidth, dest, destWidth, srcRect,
               [&](size_t srcIndex, uint32_t* d, int width)
               {
                   int remaining = width;
                   while (remaining > 0)
                   {
                       // A run length gives how many pixels from srcIndex the path treats like the
                       // first one. Clamping to the pixels left in the row keeps a run from
                       // reaching past the rectangle. The loop advances by n, so each run length
                       // must be at least 1.
                       int n = std::min<int>(runLengths[srcIndex], remaining);
                       // The whole run is classified by its first pixel's alpha: 255 copies, 0
                       // skips, and anything else blends pixel by pixel.
                       uint32_t a = src[srcIndex] >> 24;
                       if (a == 255)
                       {
                           // The direct bit reader exposes its pixel array, so a fully opaque run
                           // becomes one memcpy. Other readers go through operator[] one pixel at
                           // a time.
                           if constexpr (std::is_same_v<Reader, BitsReader>)
                               std::memcpy(d, src.mBits + srcIndex, n * sizeof(uint32_t));
                           else
                               for (int i = 0; i < n; i++)
                                   d[i] = src[srcIndex + i];
                       }
                       else if (a != 0)
                       {
                           for (int i = 0; i < n; i++)
                               d[i] = BlendOntoOpaque(d[i], src[srcIndex + i]);
                       }
                       // A run of alpha 0 falls through to here and leaves the destination
                       // untouched.
                       srcIndex += n;
                       d += n;
                       remaining -= n;
                   }
               });
}

// The three tinted or untinted paths blend each source pixel of effective alpha a over a destination of any
// alpha; they differ only in how the source channels are weighted.
enum class BlendPath
{
    // Chosen when the colour equals Color::White: source channels are used as they are.
    White,
    // Chosen when red, green and blue are equal: one scale, cr, serves all three channels.
    Grey,
    // Any other colour: each channel is scaled by its own colour component.
    General
};

#if defined(__SSE2__)
// The white path for four pixels at a time while four remain; returns the number of pixels done. The over
// blend's alpha and weight are computed for four pixels at once: A_new = dA + ((255 - dA) * a) / 255 with the
// division by 255 done as (x + 1 + (x >> 8)) >> 8, exact below 65535; f = (a * 255) / A_new in single
// precision, truncated (see below). An alpha-0 source pixel has f = 0, g = 256 and A_new = dA,
// so it comes out unchanged. Channels are 16-bit lanes: d * g + s * f never exceeds 255 * 256.
template <typename Reader> int WhiteOverRow4(const Reader& src, size_t srcIndex, uint32_t* d, int width)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi32(1);
    const __m128i byteMask = _mm_set1_epi32(255);
    // Lanes 0 and 4 are the blue channels of the two pixels unpacked into each half. Masking the
    // low byte of their products makes one add and shift equal the scalar (d * g >> 8) + (s * f >>
    // 8) for blue.
    const __m128i blueLowCleared =
        _mm_set_epi16(-1, -1, -1, static_cast<short>(0xFF00), -1, -1, -1, static_cast<short>(0xFF00));
    const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i all256 = _mm_set1_epi16(256);
    int i = 0;
    // Only whole groups of four are done here. OverBlt's scalar loop finishes the last one to
    // three pixels, starting from the returned count.
    for (; i + 4 <= width; i += 4)
    {
        const __m128i s = Load4(src, srcIndex + i);
        const __m128i a = _mm_srli_epi32(s, 24);
        // When all four source alphas are 0, the destination is left as it is. This matches the
        // scalar path's skip of a == 0.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF)
            continue;
        // Both loads and stores are unaligned, so the destination row needs no 16-byte alignment.
        __m128i* at = reinterpret_cast<__m128i*>(d + i);
        const __m128i dv = _mm_loadu_si128(at);
        const __m128i da = _mm_srli_epi32(dv, 24);
        __m128i newAlpha, fv;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, byteMask)) == 0xFFFF)
        {
            // Opaque sources: A_new = 255 and f = 255 whatever the destination.
            newAlpha = byteMask;
            fv = byteMask;
        }
        else if (_mm_movemask_epi8(_mm_cmpeq_epi32(da, byteMask)) == 0xFFFF)
        {
            // Opaque destinations: A_new = 255 and f = a.
            newAlpha = byteMask;
            fv = a;
        }
        else
        {
            // The 16-bit multiply is enough on 32-bit lanes: both factors are at most 255 and
            // their high halves are zero. The product, at most 65025, therefore lands whole in the
            // low half.
            const __m128i x = _mm_mullo_epi16(_mm_sub_epi32(byteMask, da), a);
            // For example, x = 127 * 128 = 16256 gives (16256 + 1 + 63) >> 8 = 63, the same as the
            // table's 16256 / 255.
            newAlpha = _mm_add_epi32(
                da, _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, one), _mm_srli_epi32(x, 8)), 8));
            // A newAlpha of 0 happens only when da = 0 and a = 0. It is divided as 1, and the
            // numerator a * 255 is 0 there, so f comes out 0.
            const __m128i divisor =
                _mm_or_si128(newAlpha, _mm_and_si128(_mm_cmpeq_epi32(newAlpha, zero), one));
            // 1 / A_new to about 2^-23 from the estimate and one Newton step; n / A_new is then off by less
            // than 1e-4, and adding 1/512 keeps a whole quotient whole without reaching the next one (a
            // non-whole quotient lies at least 1/255 below it).
            const __m128 d = _mm_cvtepi32_ps(divisor);
            const __m128 estimate = _mm_rcp_ps(d);
            const __m128 reciprocal =
                _mm_mul_ps(estimate, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(d, estimate)));
            // The truncating conversion reproduces the table's integer division. For a = 128 and
            // newAlpha = 191, 32640 / 191 is about 170.9, plus 1/512, which truncates to 170.
            fv = _mm_cvttps_epi32(
                _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_mullo_epi16(a, byteMask)), reciprocal),
                           _mm_set1_ps(1.0f / 512.0f)));
        }
        // f is copied into both 16-bit halves of each pixel's lane. Unpacking each pixel's lane
        // with itself then gives that pixel's f in all four of its channel lanes, matching the
        // byte unpack of d and s.
        fv = _mm_or_si128(fv, _mm_slli_epi32(fv, 16));
        __m128i out[2];
        for (int half = 0; half < 2; half++)
        {
            const __m128i f16 = half == 0 ? _mm_unpacklo_epi32(fv, fv) : _mm_unpackhi_epi32(fv, fv);
            const __m128i g16 = _mm_sub_epi16(all256, f16);
            const __m128i d16 = half == 0 ? _mm_unpacklo_epi8(dv, zero) : _mm_unpackhi_epi8(dv, zero);
            const __m128i s16 = half == 0 ? _mm_unpacklo_epi8(s, zero) : _mm_unpackhi_epi8(s, zero);
            // Blue takes (d * g) >> 8 plus (s * f) >> 8: clearing the low bytes of its two products first
            // lets one sum and shift serve every lane.
            const __m128i dg = _mm_and_si128(_mm_mullo_epi16(d16, g16), blueLowCleared);
            const __m128i sf = _mm_and_si128(_mm_mullo_epi16(s16, f16), blueLowCleared);
            out[half] = _mm_srli_epi16(_mm_add_epi16(dg, sf), 8);
        }
        // The packed bytes are never clamped, since every lane is already at most 255.
        const __m128i packed = _mm_packus_epi16(out[0], out[1]);
        // The colour bytes come from the blend, while the alpha byte is replaced by the
        // over-blended newAlpha.
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(packed, colourMask), _mm_slli_epi32(newAlpha, 24)));
    }
    // The count includes groups skipped as fully transparent, so it is always a multiple of four.
    return i;
}
#endif

template <BlendPath Path, typename Reader>
void OverBlt(const Reader& src, int srcWidth, uint32_t* dest, int destWidth, const TRect<int>& srcRect,
             const Color& color)
{
    // The colour channels are widened once for the whole blit, because the per-pixel products of
    // up to three 255-scale factors need 32 bits.
    const OverBlendTables& tables = GetOverBlendTables();
    const uint32_t cr = color.mRed;
    const uint32_t cg = color.mGreen;
    const uint32_t cb = color.mBlue;
    const uint32_t ca = color.mAlpha;
    ForEachRow(src, srcWidth, dest, destWidth, srcRect,
               [&](size_t srcIndex, uint32_t* d, int width)
               {
                   int i = 0;
#if defined(__SSE2__)
                   // Only the white path has a vector loop. Grey and general tints run fully in
                   // the scalar loop.
                   if constexpr (Path == BlendPath::White)
                       i = WhiteOverRow4(src, srcIndex, d, width);
#endif
                   for (; i < width; i++)
                   {
                       uint32_t s = src[srcIndex + i];
                       // Tinted paths scale source alpha by the colour alpha first: a source alpha
                       // of 200 with ca = 128 gives 25600 / 255 = 100. The white path ignores ca.
                       uint32_t a = Path == BlendPath::White ? s >> 24 : ((s >> 24) * ca) / 255;
                       // An effective alpha of 0 leaves the pixel alone and never reaches the
                       // tables.
                       if (a == 0)
                           continue;
                       uint32_t dw = d[i];
                       // The key is built exactly as the tables are laid out: destination alpha in
                       // the high byte, effective alpha in the low byte.
                       uint32_t key = (dw >> 24) << 8 | a;
                       uint32_t newAlpha = tables.mNewAlpha[key];
                       uint32_t f = tables.mWeight[key];
                       uint32_t g = 256 - f;
                       uint32_t rd = (dw >> 16) & 0xFF, gd = (dw >> 8) & 0xFF, bd = dw & 0xFF;
                       uint32_t rs = (s >> 16) & 0xFF, gs = (s >> 8) & 0xFF, bs = s & 0xFF;
                       uint32_t r, gr, b;
                       if constexpr (Path == BlendPath::White)
                       {
                           r = (rd * g + rs * f) >> 8;
                           gr = (gd * g + gs * f) >> 8;
                           b = ((bd * g) >> 8) + ((bs * f) >> 8);
                       }
                       else if constexpr (Path == BlendPath::Grey)
                       {
                           // Red and blue are scaled by the grey level before weighting. Green
                           // folds the grey level and the weight into one product, so its rounding
                           // can differ by one from red and blue.
                           uint32_t rScaled = (rs * cr) >> 8;
                           uint32_t bScaled = (bs * cr) >> 8;
                           r = (rd * g + rScaled * f) >> 8;
                           gr = (gd * g + ((gs * cr * f) >> 8)) >> 8;
                           b = ((bd * g) >> 8) + ((bScaled * f) >> 8);
                       }
                       else
                       {
                           // The product rs * f * cr is at most 255 cubed, which fits in 32 bits.
                           // Blue applies both scales and shifts 16 bits before the add, as the
                           // other paths do for blue.
                           r = (rd * g + ((rs * f * cr) >> 8)) >> 8;
                           gr = (gd * g + ((gs * f * cg) >> 8)) >> 8;
                           b = ((bd * g) >> 8) + ((bs * f * cb) >> 16);
                       }
                       // The result alpha is the over-blended alpha from the table, not the
                       // destination's alpha.
                       d[i] = newAlpha << 24 | r << 16 | gr << 8 | b;
                   }
               });
}
} // namespace

void MemoryImage::NormalBlt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color)
{
    image->mDrawn = true;
    // Sources that are not MemoryImages are skipped silently, although they still count as drawn.
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;

    // No clipping is done here. The caller must keep (x, y) plus srcRect inside this image and
    // srcRect inside the source.
    uint32_t* dest = GetBits() + static_cast<size_t>(y) * mWidth + x;
    bool white = color == Color::White;
    // The fast path needs an untinted colour and this destination to have neither partial alpha
    // nor transparency. Only then does BlendOntoOpaque's opaque result hold.
    if (!mHasPartialAlpha && !mHasTransparency && white)
    {
        // Run lengths come from the source, indexed like its pixels, so OpaqueDestinationBlt can
        // skip or copy whole runs.
        const uint8_t* runLengths = source->GetRLAlphaData();
        WithSourceReader(source, [&](const auto& src)
                         { OpaqueDestinationBlt(src, runLengths, source->mWidth, dest, mWidth, srcRect); });
    }
    else if (white)
        WithSourceReader(source, [&](const auto& src)
                         { OverBlt<BlendPath::White>(src, source->mWidth, dest, mWidth, srcRect, color); });
    else if (color.mRed == color.mGreen && color.mRed == color.mBlue)
        WithSourceReader(source, [&](const auto& src)
                         { OverBlt<BlendPath::Grey>(src, source->mWidth, dest, mWidth, srcRect, color); });
    else
        WithSourceReader(source, [&](const auto& src)
                         { OverBlt<BlendPath::General>(src, source->mWidth, dest, mWidth, srcRect, color); });
    // Called once after all rows are written, on every path that reaches here.
    BitsChanged();
}

// ---- Additive blend ----

namespace
{
// The four ways a source pixel's colour is weighted before it is added.
enum class AddPath
{
    White,        // c
    WhitePartial, // (c * A) >> 8
    Tinted,       // (c * k) >> 8
    TintedPartial // red and green (c * k * A) >> 16, blue (((c * k) >> 8) * A) >> 8
};

// Each path keeps only the operands it needs. For example, with c = 200, k = 128 and a = 128, the
// tinted-partial red is 3276800 >> 16 = 50, and blue is ((25600 >> 8) * 128) >> 8 = 50.
template <AddPath Path> inline uint32_t AddedChannel(uint32_t c, uint32_t k, uint32_t a, bool blue)
{
    if constexpr (Path == AddPath::White)
        return c;
    else if constexpr (Path == AddPath::WhitePartial)
        return (c * a) >> 8;
    else if constexpr (Path == AddPath::Tinted)
        return (c * k) >> 8;
    else
        return blue ? (((c * k) >> 8) * a) >> 8 : (c * k * a) >> 16;
}

// Adds with saturation at 255, as the application's table mAddClampTable (entry i = min(i, 255)) gives it;
// the destination alpha is kept.
inline uint32_t SaturatedAdd(uint32_t c, uint32_t add)
{
    // For example, 200 + 100 gives 255. Neither operand exceeds 255, so the sum cannot wrap.
    uint32_t sum = c + add;
    return sum > 255 ? 255 : sum;
}

#if defined(__SSE2__)
// The colour to add for two pixels held as 16-bit lanes B, G, R, A; the alpha lane comes out 0.
template <AddPath Path> inline __m128i AddedColour(__m128i s16, __m128i k16)
{
    // Lanes 3 and 7 hold each pixel's alpha. They are cleared so the add leaves the destination
    // alpha untouched.
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    // Shuffle selector 0xFF copies lane 3 into all four lanes of each half, giving every channel
    // its own pixel's alpha.
    const __m128i alpha16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    if constexpr (Path == AddPath::WhitePartial)
        return _mm_and_si128(colourLanes, _mm_srli_epi16(_mm_mullo_epi16(s16, alpha16), 8));
    else if constexpr (Path == AddPath::Tinted)
        return _mm_srli_epi16(_mm_mullo_epi16(s16, k16), 8);
    else
    {
        const __m128i blueLanes = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
        // c * k is at most 65025, so it fits in an unsigned 16-bit lane. k's alpha lanes are 0,
        // which makes the alpha lanes of ck 0.
        const __m128i ck = _mm_mullo_epi16(s16, k16);
        // The unsigned high half of ck * A equals the scalar (c * k * A) >> 16 used for red and
        // green.
        const __m128i redGreen = _mm_mulhi_epu16(ck, alpha16);
        // Blue follows the scalar order: shift c * k first, then weight by alpha and shift again.
        const __m128i blue = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(ck, 8), alpha16), 8);
        return _mm_or_si128(_mm_and_si128(blueLanes, blue), _mm_andnot_si128(blueLanes, redGreen));
    }
}
#endif

template <AddPath Path, typename Reader>
void AddBlt(const Reader& src, int srcWidth, uint32_t* dest, int destWidth, const TRect<int>& srcRect,
            uint32_t kr, uint32_t kg, uint32_t kb)
{
    ForEachRow(src, srcWidth, dest, destWidth, srcRect,
               [&](size_t srcIndex, uint32_t* d, int width)
               {
                   int i = 0;
#if defined(__SSE2__)
                   const __m128i zero = _mm_setzero_si128();
                   const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
                   // k is laid out in B, G, R, A lane order for two pixels, with 0 in each alpha
                   // lane so tinted products clear the alpha.
                   const __m128i k16 = _mm_set_epi16(0, static_cast<short>(kr), static_cast<short>(kg),
                                                     static_cast<short>(kb), 0, static_cast<short>(kr),
                                                     static_cast<short>(kg), static_cast<short>(kb));
                   // An untinted, fully weighted add is a plain saturating byte add, so it takes
                   // eight pixels per pass with no unpacking.
                   if constexpr (Path == AddPath::White)
                       for (; i + 8 <= width; i += 8)
                       {
                           __m128i* at = reinterpret_cast<__m128i*>(d + i);
                           const __m128i a0 = _mm_and_si128(Load4(src, srcIndex + i), colourMask);
                           const __m128i a1 = _mm_and_si128(Load4(src, srcIndex + i + 4), colourMask);
                           // Saturating unsigned byte adds clamp at 255 exactly as SaturatedAdd
                           // does. The zeroed alpha byte leaves the destination alpha unchanged.
                           _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), a0));
                           _mm_storeu_si128(at + 1, _mm_adds_epu8(_mm_loadu_si128(at + 1), a1));
                       }
                   // Handles groups of four for the other paths, and the four to seven left over
                   // on the white path.
                   for (; i + 4 <= width; i += 4)
                   {
                       const __m128i s = Load4(src, srcIndex + i);
                       __m128i add;
                       if constexpr (Path == AddPath::White)
                           add = _mm_and_si128(s, colourMask);
                       else
                           add = _mm_packus_epi16(AddedColour<Path>(_mm_unpacklo_epi8(s, zero), k16),
                                                  AddedColour<Path>(_mm_unpackhi_epi8(s, zero), k16));
                       __m128i* at = reinterpret_cast<__m128i*>(d + i);
                       _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), add));
                   }
#endif
                   // Finishes the last pixels of each row, and the whole row in builds without
                   // SSE2.
                   for (; i < width; i++)
                   {
                       uint32_t s = src[srcIndex + i];
                       uint32_t a = s >> 24;
                       uint32_t dw = d[i];
                       // The destination alpha byte is copied, never summed.
                       d[i] =
                           (dw & 0xFF000000) |
                           SaturatedAdd((dw >> 16) & 0xFF, AddedChannel<Path>((s >> 16) & 0xFF, kr, a, false))
                               << 16 |
                           SaturatedAdd((dw >> 8) & 0xFF, AddedChannel<Path>((s >> 8) & 0xFF, kg, a, false))
                               << 8 |
                           SaturatedAdd(dw & 0xFF, AddedChannel<Path>(s & 0xFF, kb, a, true));
                   }
               });
}
} // namespace

void MemoryImage::AdditiveBlt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color)
{
    image->mDrawn = true;
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;

    uint32_t* dest = GetBits() + static_cast<size_t>(y) * mWidth + x;
    // The partial-alpha choice follows the source's flag. A source without it adds its full colour
    // regardless of per-pixel alpha.
    const bool partialAlpha = source->mHasPartialAlpha;
    const bool white = color == Color::White;
    // The colour alpha is folded into the tint. For example, red 255 with alpha 128 gives k = 128.
    const uint32_t kr = (color.mRed * color.mAlpha) / 255;
    const uint32_t kg = (color.mGreen * color.mAlpha) / 255;
    const uint32_t kb = (color.mBlue * color.mAlpha) / 255;
    WithSourceReader(source,
                     [&](const auto& src)
                     {
                         const int sw = source->mWidth;
                         if (white && !partialAlpha)
                             AddBlt<AddPath::White>(src, sw, dest, mWidth, srcRect, kr, kg, kb);
                         else if (white)
                             AddBlt<AddPath::WhitePartial>(src, sw, dest, mWidth, srcRect, kr, kg, kb);
                         else if (!partialAlpha)
                             AddBlt<AddPath::Tinted>(src, sw, dest, mWidth, srcRect, kr, kg, kb);
                         else
                             AddBlt<AddPath::TintedPartial>(src, sw, dest, mWidth, srcRect, kr, kg, kb);
                     });
    BitsChanged();
}

// ---- Fills ----

// The fill's over blend of one pixel with the colour (alpha ca, 1 to 254).
static inline uint32_t FillBlend(uint32_t d, uint32_t ca, uint32_t cr, uint32_t cg, uint32_t cb,
                                 const OverBlendTables& tables)
{
    // ca is never 0 here (FillRect skips that case), so the key always selects a nonzero source
    // alpha.
    uint32_t key = (d >> 24) << 8 | ca;
    uint32_t f = tables.mWeight[key];
    uint32_t g = 256 - f;
    uint32_t r = (((d >> 16) & 0xFF) * g + cr * f) >> 8;
    uint32_t gr = (((d >> 8) & 0xFF) * g + cg * f) >> 8;
    // Unlike the blit's blue, all three channels here round as one combined sum.
    uint32_t b = ((d & 0xFF) * g + cb * f) >> 8;
    return uint32_t(tables.mNewAlpha[key]) << 24 | r << 16 | gr << 8 | b;
}

void MemoryImage::FillRect(const TRect<int>& rect, const Color& color, int drawMode)
{
    // The alpha is read from the top byte of ToInt's packed value, and the same packed value is
    // what an opaque fill writes.
    uint32_t c = static_cast<uint32_t>(color.ToInt());
    uint32_t ca = c >> 24;
    uint32_t* bits = GetBits();
    if (ca == 255)
    {
        // A row is filled as 32-bit wide characters, so on a platform with 16-bit wchar_t this
        // does not compile.
        static_assert(sizeof(wchar_t) == sizeof(uint32_t), "rows are filled as 32-bit wide characters");
        // A width of 0 or less fills nothing. Rows are not clipped, so the rectangle must lie
        // inside the image.
        for (int y = rect.mY; y < rect.mY + rect.mHeight; y++)
            std::wmemset(reinterpret_cast<wchar_t*>(bits + static_cast<size_t>(y) * mWidth + rect.mX),
                         static_cast<wchar_t>(c), rect.mWidth > 0 ? rect.mWidth : 0);
    }
    else if (ca != 0)
    {
        // An alpha-0 colour leaves every pixel as it is (weight 0), so only visible colours are blended;
        // this also keeps an alpha-0 colour over an alpha-0 pixel from dividing by zero.
        const OverBlendTables& tables = GetOverBlendTables();
        const uint32_t cr = color.mRed, cg = color.mGreen, cb = color.mBlue;
#if defined(__SSE2__)
        // Over opaque pixels A_new = 255 and f = ca for every pixel, so four pixels go at once.
        const uint32_t f = ca;
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000));
        // The alpha lanes are 0 in both constants, and the alpha is ORed in as 255 after packing.
        const __m128i g16 = _mm_set_epi16(0, static_cast<short>(256 - f), static_cast<short>(256 - f),
                                          static_cast<short>(256 - f), 0, static_cast<short>(256 - f),
                                          static_cast<short>(256 - f), static_cast<short>(256 - f));
        // cr * f is at most 255 * 254. The short cast only reinterprets the bits, because the
        // 16-bit add and logical shift are modular. d * g + c * f never exceeds 65280.
        const __m128i cf16 = _mm_set_epi16(0, static_cast<short>(cr * f), static_cast<short>(cg * f),
                                           static_cast<short>(cb * f), 0, static_cast<short>(cr * f),
                                           static_cast<short>(cg * f), static_cast<short>(cb * f));
#endif
        for (int y = rect.mY; y < rect.mY + rect.mHeight; y++)
        {
            uint32_t* row = bits + static_cast<size_t>(y) * mWidth + rect.mX;
            int i = 0;
#if defined(__SSE2__)
            for (; i + 4 <= rect.mWidth; i += 4)
            {
                __m128i* at = reinterpret_cast<__m128i*>(row + i);
                const __m128i d = _mm_loadu_si128(at);
                // Vector blending is only valid when all four pixels are opaque. If even one is
                // not, the whole group goes through FillBlend.
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, alphaMask), alphaMask)) != 0xFFFF)
                {
                    // FillBlend over an opaque pixel gives the same result as the vector formula,
                    // since the tables give f = ca and alpha 255 there. For d = 100, c = 200 and
                    // ca = 128, both give 150.
                    for (int k = i; k < i + 4; k++)
                        row[k] = FillBlend(row[k], ca, cr, cg, cb, tables);
                    continue;
                }
                const __m128i lo =
                    _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), g16), cf16), 8);
                const __m128i hi =
                    _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), g16), cf16), 8);
                // The alpha is forced to 255, which is the over-blended alpha of any colour over
                // an opaque pixel.
                _mm_storeu_si128(at, _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask));
            }
#endif
            // Covers the last pixels of each row, and all of them without SSE2.
            for (; i < rect.mWidth; i++)
                row[i] = FillBlend(row[i], ca, cr, cg, cb, tables);
        }
    }
    // Called even for an alpha-0 fill that wrote nothing.
    BitsChanged();
}

void MemoryImage::FillScanLinesWithCoverage(Span* spans, int count, const Color& color, int drawMode,
                                            const unsigned char* coverage, int coverX, int coverY,
                                            int coverWidth, int coverHeight)
{
    uint32_t* bits = GetBits();
    uint32_t c = static_cast<uint32_t>(color.ToInt());
    uint32_t ca = c >> 24;
    uint32_t cr = color.mRed, cg = color.mGreen, cb = color.mBlue;
    const OverBlendTables& tables = GetOverBlendTables();
    for (int s = 0; s < count; s++)
    {
        const Span& span = spans[s];
        // Each span gives its row, first column and width directly in image coordinates.
        uint32_t* d = bits + static_cast<size_t>(span.mY) * mWidth + span.mX;
        // The coverage mask is addressed relative to its own origin (coverX, coverY), with rows
        // coverWidth bytes apart. Each span must therefore lie inside the mask.
        const unsigned char* k =
            coverage + static_cast<ptrdiff_t>(span.mY - coverY) * coverWidth + (span.mX - coverX);
        for (int i = 0; i < span.mWidth; i++)
        {
            // Coverage scales the colour alpha with a shift instead of a division. Full coverage
            // (255) keeps ca exactly, and 0 gives 0. For example, ca = 200 and k = 127 give 200 *
            // 128 >> 8 = 100.
            uint32_t a = (ca * (uint32_t(k[i]) + 1)) >> 8;
            // Uncovered pixels are skipped, so the tables are never asked for a zero source alpha.
            if (a == 0)
                continue;
            uint32_t dw = d[i];
            // The same table over blend as FillBlend, except that the coverage-scaled alpha
            // replaces the colour's alpha.
            uint32_t key = (dw >> 24) << 8 | a;
            uint32_t f = tables.mWeight[key];
            uint32_t g = 256 - f;
            uint32_t r = (((dw >> 16) & 0xFF) * g + cr * f) >> 8;
            uint32_t gr = (((dw >> 8) & 0xFF) * g + cg * f) >> 8;
            uint32_t b = ((dw & 0xFF) * g + cb * f) >> 8;
            d[i] = uint32_t(tables.mNewAlpha[key]) << 24 | r << 16 | gr << 8 | b;
        }
    }
    // Called once after all spans, even when count is 0.
    BitsChanged();
}
} // namespace Vexa
