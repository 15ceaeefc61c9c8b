// MemoryImage stretch blits: clipping a stretched draw, the nearest-pixel sampler and the area-averaging
// sampler.
#include <algorithm>
#include <type_traits>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/MemoryImage.h"
#include "graphics/MemoryImageBlend.h"
#include "core/VexaAssert.h"

namespace Vexa
{
// ---- Clipping ----

void MemoryImage::StretchBlt(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                             const TRect<int>& clipRect, const Color& color, int drawMode, bool fastStretch)
{
    image->mDrawn = true;
    TRect<double> srcOut;
    TRect<int> destOut;
    if (!StretchBltClipHelper(srcRect, clipRect, destRect, srcOut, destOut))
        return;
    if (fastStretch)
        FastStretchBlt(image, destOut, srcOut, color, drawMode);
    else
        SlowStretchBlt(image, destOut, srcOut, color, drawMode);
}

// The source rectangle that shows in destOut, given that srcRect fills destRect; srcX is the source x of
// destOut's left edge.
static bool ClipStretch(const TRect<int>& srcRect, const TRect<int>& destRect, const TRect<int>& destOut,
                        double srcX, TRect<double>& srcOut)
{
    // An empty destination shows nothing, and would make the factors below undefined.
    if (destRect.mWidth <= 0 || destRect.mHeight <= 0)
    {
        srcOut = TRect<double>();
        return false;
    }
    double xFactor = static_cast<double>(srcRect.mWidth) / destRect.mWidth;
    double yFactor = static_cast<double>(srcRect.mHeight) / destRect.mHeight;
    srcOut = TRect<double>(srcRect.mX + srcX * xFactor, srcRect.mY + (destOut.mY - destRect.mY) * yFactor,
                           srcRect.mWidth + (destOut.mWidth - destRect.mWidth) * xFactor,
                           srcRect.mHeight + (destOut.mHeight - destRect.mHeight) * yFactor);
    return srcOut.mWidth > 0 && srcOut.mHeight > 0;
}

bool MemoryImage::StretchBltClipHelper(const TRect<int>& srcRect, const TRect<int>& clipRect,
                                       const TRect<int>& destRect, TRect<double>& srcRectOut,
                                       TRect<int>& destRectOut)
{
    destRectOut = destRect.Intersection(clipRect);
    return ClipStretch(srcRect, destRect, destRectOut, destRectOut.mX - destRect.mX, srcRectOut);
}

bool MemoryImage::StretchBltMirrorClipHelper(const TRect<int>& srcRect, const TRect<int>& clipRect,
                                             const TRect<int>& destRect, TRect<double>& srcRectOut,
                                             TRect<int>& destRectOut)
{
    destRectOut = destRect.Intersection(clipRect);
    // The destination's right edge shows the source's left edge, so the source x follows the right-hand cut.
    int rightCut = (destRect.mWidth - destRectOut.mWidth) - (destRectOut.mX - destRect.mX);
    return ClipStretch(srcRect, destRect, destRectOut, rightCut, srcRectOut);
}

// ---- Nearest-pixel sampler ----

void MemoryImage::FastStretchBlt(Image* image, const TRect<int>& destRect, const TRect<double>& srcRect,
                                 const Color& color, int drawMode)
{
    image->mDrawn = true;
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
    {
        BitsChanged();
        return;
    }
    // Both pixel arrays are fetched first, whatever the colour: a palettised source is converted to
    // 32-bit words here, as for every other fast stretch.
    const uint32_t* srcBits = source->GetBits();
    uint32_t* destRow = GetBits() + destRect.mX + static_cast<size_t>(destRect.mY) * mWidth;
    if (color == Color::White)
    {
        const int srcWidth = source->mWidth;
        const double xStep = srcRect.mWidth / destRect.mWidth;
        const double yStep = srcRect.mHeight / destRect.mHeight;
        const OverBlendTables& tables = GetOverBlendTables();
        double srcY = srcRect.mY;
        for (int y = 0; y < destRect.mHeight; y++, srcY += yStep, destRow += mWidth)
        {
            const uint32_t* srcRow = srcBits + static_cast<size_t>(static_cast<int>(srcY)) * srcWidth;
            double srcX = srcRect.mX;
            for (int x = 0; x < destRect.mWidth; x++, srcX += xStep)
            {
                uint32_t s = srcRow[static_cast<int>(srcX)];
                uint32_t a = s >> 24;
                if (a == 0)
                    continue;
                uint32_t d = destRow[x];
                uint32_t key = (d >> 24) << 8 | a;
                uint32_t w = tables.mWeight[key];
                uint32_t iw = 256 - w;
                uint32_t r = (((d >> 16) & 0xFF) * iw + ((s >> 16) & 0xFF) * w) >> 8;
                uint32_t g = (((d >> 8) & 0xFF) * iw + ((s >> 8) & 0xFF) * w) >> 8;
                uint32_t b = (((d & 0xFF) * iw) >> 8) + (((s & 0xFF) * w) >> 8);
                destRow[x] = uint32_t(tables.mNewAlpha[key]) << 24 | r << 16 | g << 8 | b;
            }
        }
    }
    BitsChanged();
}

// ---- Area-averaging sampler ----

// The sampler runs row by row and weights vertically first: each source row of the region adds its pixels
// times its vertical weight into the one or two output rows it reaches (16-bit sums per channel: the vertical
// weights reaching one output row add up to at most 256, so a sum is at most 255 * 256), and an output row
// is filtered horizontally into cells (32-bit sums: the horizontal weights reaching one cell add up to at
// most 257) and composited as soon as no later source row can reach it. Only cells 1 to dw and rows 1 to dh
// are composited, so weight falling before or beyond the destination is not accumulated. Integer sums do not
// depend on their order or grouping, so this gives exactly the pixels of the two-pass description (a
// horizontal pass into one buffer, then a vertical pass into another).
//
// When an enlarged source is less than one pixel across, the step is negative and a weight pair can be, say,
// 375 and 257 - 375 (wrapped as unsigned); the region is then one pixel across and both weights fall on the
// same pixel, so they are merged first into their unsigned sum, exactly 257 (or 256).
namespace
{
// One horizontal contribution: source column adds its pixel times weight to a cell (1 to dw); when pair is
// set, column + 1 adds its pixel times weight2 too. Weights are at most 257.
struct Contribution
{
    int column;
    int cell;
    uint32_t weight;
    uint32_t weight2;
    bool pair;
    uint16_t lanes[8]; // weight in the first four 16-bit lanes, weight2 in the last four
};

// The contributions of the horizontal pass, in cell order, for cells 1 to dw.
std::vector<Contribution> HorizontalPlan(const TRect<double>& srcRect, int dw, int x0, int regionWidth)
{
    std::vector<Contribution> plan;
    // Two contributions of one column to one cell are merged (their unsigned sum is the pixel's weight; see
    // SlowStretch), and one of the next column to the same cell makes a pair.
    auto add = [&](int column, int cell, uint32_t weight)
    {
        if (cell < 1 || cell > dw)
            return;
        if (!plan.empty() && plan.back().cell == cell && !plan.back().pair && plan.back().column == column)
            plan.back().weight += weight;
        else if (weight != 0)
            plan.push_back({column, cell, weight, 0, false, {}});
    };
    auto pairUp = [&]()
    {
        std::vector<Contribution> paired;
        for (const Contribution& c : plan)
        {
            if (c.weight == 0)
                continue;
            if (!paired.empty() && paired.back().cell == c.cell && !paired.back().pair &&
                paired.back().column + 1 == c.column)
            {
                paired.back().pair = true;
                paired.back().weight2 = c.weight;
            }
            else
                paired.push_back(c);
        }
        for (Contribution& c : paired)
            for (int k = 0; k < 4; k++)
            {
                c.lanes[k] = static_cast<uint16_t>(c.weight);
                c.lanes[4 + k] = static_cast<uint16_t>(c.weight2);
            }
        plan.swap(paired);
    };
    if (srcRect.mWidth >= dw)
    {
        const double scale = dw / srcRect.mWidth;
        const double start = (x0 - srcRect.mX) * scale + 1.0;
        const uint32_t whole = static_cast<uint32_t>(scale * 257.0);
        for (int i = 0; i < regionWidth; i++)
        {
            double X1 = i * scale + start;
            double X2 = X1 + scale;
            int d1 = static_cast<int>(X1);
            int d2 = static_cast<int>(X2);
            if (d1 == d2)
            {
                add(x0 + i, d1, whole);
                continue;
            }
            add(x0 + i, d1, static_cast<uint32_t>((d2 - X1) * 257.0));
            add(x0 + i, d1 + 1, static_cast<uint32_t>((X2 - d2) * 257.0));
        }
    }
    else
    {
        const double step = dw == 1 ? srcRect.mWidth / dw : (srcRect.mWidth - 1.0) / (dw - 1);
        const int lastColumn = x0 + regionWidth - 1;
        for (int c = 1; c <= dw; c++)
        {
            double p = (c - 1) * step + srcRect.mX;
            int k = static_cast<int>(p);
            uint32_t w1 = static_cast<uint32_t>((1.0 - (p - k)) * 257.0);
            add(std::clamp(k, x0, lastColumn), c, w1);
            add(std::clamp(k + 1, x0, lastColumn), c, 257 - w1);
        }
    }
    pairUp();
    return plan;
}

// to += the pixels of one source row times weight, as 16-bit sums per channel (count pixels); a fresh row is
// written instead of added to.
template <typename Reader>
void AddWeightedPixels(const Reader& src, size_t start, int count, uint32_t weight, uint16_t* to, bool fresh)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    for (; i + 4 <= count; i += 4)
    {
        const __m128i pixels = Load4(src, start + i);
        __m128i* at = reinterpret_cast<__m128i*>(to + static_cast<size_t>(i) * 4);
        const __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), w);
        const __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), w);
        _mm_storeu_si128(at, fresh ? lo : _mm_add_epi16(_mm_loadu_si128(at), lo));
        _mm_storeu_si128(at + 1, fresh ? hi : _mm_add_epi16(_mm_loadu_si128(at + 1), hi));
    }
#endif
    for (; i < count; i++)
    {
        uint32_t pixel = src[start + i];
        for (int k = 0; k < 4; k++)
        {
            uint16_t& sum = to[static_cast<size_t>(i) * 4 + k];
            sum = static_cast<uint16_t>((fresh ? 0 : sum) + ((pixel >> (8 * k)) & 0xFF) * weight);
        }
    }
}

// Where each cell's contributions start in the plan: cell c uses entries starts[c - 1] to starts[c] - 1.
std::vector<size_t> CellStarts(const std::vector<Contribution>& plan, int dw)
{
    std::vector<size_t> starts(static_cast<size_t>(dw) + 1);
    size_t next = 0;
    for (int cell = 1; cell <= dw; cell++)
    {
        starts[cell - 1] = next;
        while (next < plan.size() && plan[next].cell == cell)
            next++;
    }
    starts[dw] = next;
    return starts;
}

// The horizontal pass over a row of vertical sums (region columns from x0, 16-bit per channel) into dw cells
// of 32-bit sums.
void FilterSums(const uint16_t* sums, int x0, const std::vector<Contribution>& plan,
                const std::vector<size_t>& starts, uint32_t* cells, int dw)
{
    for (int cell = 1; cell <= dw; cell++)
    {
        uint32_t* out = cells + static_cast<size_t>(cell - 1) * 4;
        const size_t end = starts[cell];
#if defined(__SSE2__)
        __m128i sum = _mm_setzero_si128();
        for (size_t next = starts[cell - 1]; next < end; next++)
        {
            const Contribution& c = plan[next];
            const uint16_t* at = sums + static_cast<size_t>(c.column - x0) * 4;
            const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.lanes));
            if (c.pair)
            {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
                const __m128i lo = _mm_mullo_epi16(v, weights);
                const __m128i hi = _mm_mulhi_epu16(v, weights);
                sum =
                    _mm_add_epi32(sum, _mm_add_epi32(_mm_unpacklo_epi16(lo, hi), _mm_unpackhi_epi16(lo, hi)));
            }
            else
            {
                const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
                sum = _mm_add_epi32(
                    sum, _mm_unpacklo_epi16(_mm_mullo_epi16(v, weights), _mm_mulhi_epu16(v, weights)));
            }
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), sum);
#else
        std::fill(out, out + 4, 0u);
        for (size_t next = starts[cell - 1]; next < end; next++)
        {
            const Contribution& c = plan[next];
            const uint16_t* at = sums + static_cast<size_t>(c.column - x0) * 4;
            for (int k = 0; k < 4; k++)
                out[k] += at[k] * c.weight + (c.pair ? at[4 + k] * c.weight2 : 0);
        }
#endif
    }
}

// Composites one row of dw output cells over the destination row: channel = sum >> 16, alpha a; the colour
// is straight, not premultiplied. An alpha of 0 leaves the pixel (weights 256 and 0, alpha dA + 0).
void CompositeRow(const uint32_t* cells, uint32_t* d, int dw)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i all256 = _mm_set1_epi16(256);
    const __m128i all255 = _mm_set1_epi16(255);
    const __m128i by255 = _mm_set1_epi16(static_cast<short>(0x8081));
    auto two = [&](int at)
    {
        const __m128i* c = reinterpret_cast<const __m128i*>(cells + static_cast<size_t>(at) * 4);
        const __m128i s16 = _mm_packs_epi32(_mm_srli_epi32(_mm_loadu_si128(c), 16),
                                            _mm_srli_epi32(_mm_loadu_si128(c + 1), 16));
        const __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        const __m128i d16 =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + at)), zero);
        const __m128i da16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(d16, 0xFF), 0xFF);
        const __m128i colour =
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(all256, a16)), 8),
                          _mm_srli_epi16(_mm_mullo_epi16(s16, a16), 8));
        // (255 - dA) * a / 255 as (t * 0x8081) >> 23, exact for t up to 65535.
        const __m128i t = _mm_mullo_epi16(_mm_sub_epi16(all255, da16), a16);
        const __m128i alpha = _mm_add_epi16(da16, _mm_srli_epi16(_mm_mulhi_epu16(t, by255), 7));
        return _mm_or_si128(_mm_and_si128(alphaLanes, alpha), _mm_andnot_si128(alphaLanes, colour));
    };
    const __m128i alphaSums = _mm_set_epi32(-1, 0, 0, 0);
    for (; x + 4 <= dw; x += 4)
    {
        // Four cells whose alpha sums are below 65536 (alpha 0) leave their pixels as they are.
        const __m128i* c = reinterpret_cast<const __m128i*>(cells + static_cast<size_t>(x) * 4);
        const __m128i alphas = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(c), _mm_loadu_si128(c + 1)),
                                            _mm_or_si128(_mm_loadu_si128(c + 2), _mm_loadu_si128(c + 3)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(_mm_and_si128(alphas, alphaSums), 16), zero)) ==
            0xFFFF)
            continue;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(two(x), two(x + 2)));
    }
    for (; x + 2 <= dw; x += 2)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(two(x), zero));
#endif
    for (; x < dw; x++)
    {
        const uint32_t* c = cells + static_cast<size_t>(x) * 4;
        uint32_t a = c[3] >> 16;
        if (a == 0)
            continue;
        uint32_t dw32 = d[x];
        uint32_t da = dw32 >> 24;
        uint32_t ia = 256 - a;
        uint32_t outA = da + ((255 - da) * a) / 255;
        uint32_t r = ((((dw32 >> 16) & 0xFF) * ia) >> 8) + (((c[2] >> 16) * a) >> 8);
        uint32_t g = ((((dw32 >> 8) & 0xFF) * ia) >> 8) + (((c[1] >> 16) * a) >> 8);
        uint32_t b = (((dw32 & 0xFF) * ia) >> 8) + (((c[0] >> 16) * a) >> 8);
        d[x] = outA << 24 | r << 16 | g << 8 | b;
    }
}

template <typename Reader>
void SlowStretch(const Reader& src, int srcWidth, uint32_t* destBits, uint32_t* destEnd, int destWidth,
                 const TRect<int>& destRect, const TRect<double>& srcRect, int x0, int y0, int regionWidth,
                 int regionHeight)
{
    const int dw = destRect.mWidth;
    const int dh = destRect.mHeight;
    const size_t lanes = static_cast<size_t>(dw) * 4;
    const std::vector<Contribution> plan = HorizontalPlan(srcRect, dw, x0, regionWidth);

    // Output row y (1 to dh) goes to destination row y - 1; a write past the destination is refused.
    auto composite = [&](const uint32_t* cells, int y)
    {
        if (y < 1 || y > dh)
            return;
        uint32_t* d = destBits + static_cast<size_t>(destRect.mY + y - 1) * destWidth + destRect.mX;
        if (d + dw > destEnd)
        {
            AssertFailed("vexaappframework/MI_SlowStretchBlt", 300, "aDestPixels < aDestEnd");
            return;
        }
        CompositeRow(cells, d, dw);
    };
    auto rowStart = [&](int r) { return static_cast<size_t>(y0 + r) * srcWidth; };

    if (srcRect.mHeight >= dh)
    {
        // Shrinking: source row r reaches output rows d1 and d2 = d1 or d1 + 1, and d1 never decreases, so
        // two output rows are open at a time, first and first + 1. The vertical weighting runs first, on the
        // pixels (its sums stay below 256 * 256), and the horizontal pass once per output row; integer sums
        // do not depend on that order.
        const double scale = dh / srcRect.mHeight;
        const double start = (y0 - srcRect.mY) * scale + 1.0;
        const uint32_t whole = static_cast<uint32_t>(scale * 256.0);
        const size_t sumLanes = static_cast<size_t>(regionWidth) * 4;
        // An open row that no source row has reached yet holds no sums: it is written, not added to, by the
        // first one, and composites as nothing.
        std::vector<uint16_t> open[2] = {std::vector<uint16_t>(sumLanes), std::vector<uint16_t>(sumLanes)};
        bool written[2] = {false, false};
        std::vector<uint32_t> cells(lanes);
        const std::vector<size_t> starts = CellStarts(plan, dw);
        auto flush = [&](const std::vector<uint16_t>& sums, bool any, int y)
        {
            if (!any || y < 1 || y > dh)
                return;
            FilterSums(sums.data(), x0, plan, starts, cells.data(), dw);
            composite(cells.data(), y);
        };
        int first = -1;
        for (int r = 0; r < regionHeight; r++)
        {
            double Y1 = r * scale + start;
            double Y2 = Y1 + scale;
            int d1 = static_cast<int>(std::floor(Y1));
            int d2 = static_cast<int>(std::floor(Y2));
            uint32_t w1 = whole, w2 = 0;
            if (d1 != d2)
            {
                w1 = static_cast<uint32_t>((d2 - Y1) * 256.0);
                w2 = static_cast<uint32_t>((Y2 - d2) * 256.0);
            }
            if (first < 0)
                first = d1;
            while (first < d1)
            {
                flush(open[0], written[0], first);
                std::swap(open[0], open[1]);
                written[0] = written[1];
                written[1] = false;
                first++;
            }
            const size_t pixels = rowStart(r) + x0;
            if (d1 >= 1 && d1 <= dh)
            {
                AddWeightedPixels(src, pixels, regionWidth, w1, open[0].data(), !written[0]);
                written[0] = true;
            }
            if (d1 != d2 && w2 != 0 && d2 >= 1 && d2 <= dh)
            {
                AddWeightedPixels(src, pixels, regionWidth, w2, open[d2 - first].data(),
                                  !written[d2 - first]);
                written[d2 - first] = true;
            }
        }
        flush(open[0], written[0], first);
        flush(open[1], written[1], first + 1);
    }
    else
    {
        // Enlarging: output row y mixes source rows r and r + 1 (r itself at the last row), weighted on the
        // pixels first, then filtered horizontally.
        const double step = dh == 1 ? srcRect.mHeight / dh : (srcRect.mHeight - 1.0) / (dh - 1);
        const double offset = srcRect.mY - static_cast<int>(srcRect.mY);
        std::vector<uint16_t> sums(static_cast<size_t>(regionWidth) * 4);
        std::vector<uint32_t> cells(lanes);
        const std::vector<size_t> starts = CellStarts(plan, dw);
        for (int y = 1; y <= dh; y++)
        {
            double p = (y - 1) * step + offset;
            int r = std::min(static_cast<int>(p), regionHeight - 1);
            uint32_t w1 = static_cast<uint32_t>((1.0 - (p - r)) * 256.0);
            uint32_t w2 = 256 - w1;
            int next = r == regionHeight - 1 ? r : r + 1;
            if (next == r)
                AddWeightedPixels(src, rowStart(r) + x0, regionWidth, w1 + w2, sums.data(), true);
            else
            {
                AddWeightedPixels(src, rowStart(r) + x0, regionWidth, w1, sums.data(), true);
                AddWeightedPixels(src, rowStart(next) + x0, regionWidth, w2, sums.data(), false);
            }
            FilterSums(sums.data(), x0, plan, starts, cells.data(), dw);
            composite(cells.data(), y);
        }
    }
}
} // namespace

void MemoryImage::SlowStretchBlt(Image* image, const TRect<int>& destRect, const TRect<double>& srcRect,
                                 const Color& color, int drawMode)
{
    image->mDrawn = true;
    uint32_t* destBits = GetBits();
    uint32_t* destEnd = destBits + static_cast<size_t>(mWidth) * mHeight;
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;

    int x0 = static_cast<int>(std::floor(srcRect.mX));
    int y0 = static_cast<int>(std::floor(srcRect.mY));
    int regionWidth = static_cast<int>(std::ceil(srcRect.mWidth + (srcRect.mX - x0)));
    int regionHeight = static_cast<int>(std::ceil(srcRect.mHeight + (srcRect.mY - y0)));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    regionWidth = std::min(regionWidth, source->mWidth - x0);
    regionHeight = std::min(regionHeight, source->mHeight - y0);
    if (regionWidth < 1 || regionHeight < 1)
        return;

    WithSourceReader(source,
                     [&](const auto& src)
                     {
                         SlowStretch(src, source->mWidth, destBits, destEnd, mWidth, destRect, srcRect, x0,
                                     y0, regionWidth, regionHeight);
                     });
    BitsChanged();
}
} // namespace Vexa
