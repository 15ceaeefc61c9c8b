// The optimised software drawing of MemoryImage against slow references written per pixel from the blend
// formulas (normal blit paths, additive blit, fills, area-averaging stretch), on random pictures, positions
// and colours: every pixel must match.
#include "MemoryImageTestUtil.h"

#include "graphics/MemoryImageBlend.h"

#include <algorithm>
#include <cmath>
#include <random>

using namespace Vexa;
using namespace mitest;

using MemoryImageReferenceTest = MemoryImageTest;

namespace
{
// Channel extractors for words laid out as alpha, red, green, blue from the top byte down, the
// same order Px takes.
uint32_t A(uint32_t p)
{
    return p >> 24;
}
uint32_t R(uint32_t p)
{
    return (p >> 16) & 0xFF;
}
uint32_t G(uint32_t p)
{
    return (p >> 8) & 0xFF;
}
uint32_t B(uint32_t p)
{
    return p & 0xFF;
}

// ---- Per-pixel references ----

uint32_t RefNormal(uint32_t d, uint32_t s, const Color& c, bool opaqueDest)
{
    // Exact reference for one pixel of a normal-mode (mode 0) blit. Each shift is placed as it is
    // in the blend code, because the test compares words exactly and a one-off rounding difference
    // would fail.
    const bool white = c == Color::White;
    if (opaqueDest && white)
    {
        // Opaque destination with a white colour: alpha 0 keeps d, alpha 255 copies s, and
        // anything else mixes by a/256. Blue uses two separately shifted terms. For example, a =
        // 128 over red 255 with source red 0 gives (255 x 128) >> 8 = 127.
        uint32_t a = A(s);
        if (a == 0)
            return d;
        if (a == 255)
            return s;
        return Px(255, (R(d) * (256 - a) + R(s) * a) >> 8, (G(d) * (256 - a) + G(s) * a) >> 8,
                  ((B(d) * (256 - a)) >> 8) + ((B(s) * a) >> 8));
    }
    // A tint scales the source alpha by the colour's alpha. For example, A(s) = 200 and mAlpha =
    // 128 give 25600 / 255 = 100.
    uint32_t a = white ? A(s) : (A(s) * c.mAlpha) / 255;
    if (a == 0)
        return d;
    // Over-blend alpha. For example, dA = 100 and a = 128 give 100 + (155 x 128) / 255 = 100 + 77
    // = 177. na is never 0 here: a > 0, and either dA > 0 or na equals a.
    uint32_t na = A(d) + ((255 - A(d)) * a) / 255;
    // f is the source's share rescaled to the resulting alpha. Over a transparent pixel na = a, so
    // f = 255 and g = 1, which leaves almost only the source colour.
    uint32_t f = (a * 255) / na, g = 256 - f;
    if (white)
        return Px(na, (R(d) * g + R(s) * f) >> 8, (G(d) * g + G(s) * f) >> 8,
                  ((B(d) * g) >> 8) + ((B(s) * f) >> 8));
    // Grey tint (all three channels equal): each source channel is scaled by k, then by f. Green
    // folds k and f into one product before shifting.
    uint32_t cr = c.mRed, cg = c.mGreen, cb = c.mBlue;
    if (cr == cg && cr == cb)
    {
        uint32_t k = cr;
        return Px(na, (R(d) * g + ((R(s) * k) >> 8) * f) >> 8, (G(d) * g + ((G(s) * k * f) >> 8)) >> 8,
                  ((B(d) * g) >> 8) + ((((B(s) * k) >> 8) * f) >> 8));
    }
    // Coloured tint: source channel x f x tint. Red and green shift once before adding to the
    // destination share; blue shifts by 16 at once.
    return Px(na, (R(d) * g + ((R(s) * f * cr) >> 8)) >> 8, (G(d) * g + ((G(s) * f * cg) >> 8)) >> 8,
              ((B(d) * g) >> 8) + ((B(s) * f * cb) >> 16));
}

// Reference for an additive blit (mode 1). partial is the source's partial-alpha flag. Destination
// alpha is kept and each colour channel saturates at 255.
uint32_t RefAdditive(uint32_t d, uint32_t s, const Color& c, bool partial)
{
    auto sat = [](uint32_t v) { return v > 255 ? 255u : v; };
    uint32_t ar, ag, ab;
    if (c == Color::White)
    {
        // A source without partial alpha is added as it is, so a = 256 is never used. With partial
        // alpha, red 200 at alpha 128 adds (200 x 128) >> 8 = 100.
        uint32_t a = partial ? A(s) : 256;
        ar = partial ? (R(s) * a) >> 8 : R(s);
        ag = partial ? (G(s) * a) >> 8 : G(s);
        ab = partial ? (B(s) * a) >> 8 : B(s);
    }
    else
    {
        // The tint is first scaled by its own alpha. For example, mRed = 200 and mAlpha = 128 give
        // 25600 / 255 = 100.
        uint32_t kr = (c.mRed * c.mAlpha) / 255, kg = (c.mGreen * c.mAlpha) / 255,
                 kb = (c.mBlue * c.mAlpha) / 255;
        if (!partial)
        {
            ar = (R(s) * kr) >> 8;
            ag = (G(s) * kg) >> 8;
            ab = (B(s) * kb) >> 8;
        }
        else
        {
            // With partial alpha, red and green take both products and shift by 16, while blue
            // shifts by 8 twice, so its rounding differs.
            ar = (R(s) * kr * A(s)) >> 16;
            ag = (G(s) * kg * A(s)) >> 16;
            ab = (((B(s) * kb) >> 8) * A(s)) >> 8;
        }
    }
    return Px(A(d), sat(R(d) + ar), sat(G(d) + ag), sat(B(d) + ab));
}

// Reference for FillRect. Alpha 255 replaces the whole word, alpha included; alpha 0 keeps it;
// anything else over-blends with the same na and f as RefNormal, with one shift per channel.
uint32_t RefFill(uint32_t d, const Color& c)
{
    uint32_t a = c.mAlpha;
    if (a == 255)
        return Px(255, c.mRed, c.mGreen, c.mBlue);
    if (a == 0)
        return d;
    uint32_t na = A(d) + ((255 - A(d)) * a) / 255;
    uint32_t f = (a * 255) / na, g = 256 - f;
    return Px(na, (R(d) * g + c.mRed * f) >> 8, (G(d) * g + c.mGreen * f) >> 8,
              (B(d) * g + c.mBlue * f) >> 8);
}

// Seeded Mersenne Twister, so each test draws the same sequence on every run and a failing round
// can be reproduced.
class Random
{
public:
    explicit Random(uint32_t seed) : mGen(seed) {}
    // Both bounds are inclusive.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(mGen); }
    uint32_t Pixel()
    {
        // Half the alphas come from this list of edge values, with 255 listed twice; the other
        // half are uniform over 0 to 255.
        static const uint32_t alphas[] = {0, 255, 255, 1, 128, 254};
        uint32_t a = Int(0, 1) ? alphas[Int(0, 5)] : static_cast<uint32_t>(Int(0, 255));
        return Px(a, Int(0, 255), Int(0, 255), Int(0, 255));
    }
    // Each word starts a new run colour with chance 1 in 10, and copies the current run with
    // chance 4 in 5 (otherwise it takes a fresh pixel). Pictures therefore hold both uniform
    // stretches and isolated changes.
    std::vector<uint32_t> Picture(int n)
    {
        std::vector<uint32_t> words(n);
        uint32_t run = Pixel();
        for (uint32_t& w : words)
        {
            if (Int(0, 9) == 0)
                run = Pixel();
            w = Int(0, 4) ? run : Pixel();
        }
        return words;
    }
    Color AnyColor()
    {
        int k = Int(0, 255);
        // One in four colours is white, one in four is grey with a random alpha (reaching
        // RefNormal's equal-channel branch), and the rest are arbitrary.
        switch (Int(0, 3))
        {
        case 0:
            return Color::White;
        case 1:
            return Color(k, k, k, Int(0, 255));
        default:
            return Color(Int(0, 255), Int(0, 255), Int(0, 255), Int(0, 255));
        }
    }

private:
    std::mt19937 mGen;
};
} // namespace

TEST_F(MemoryImageReferenceTest, BlitsMatchThePerPixelFormulas)
{
    Random random(7);
    for (int round = 0; round < 1500; round++)
    {
        // The destination is at least as large as the source, so any source rectangle fits and the
        // ranges for x and y at 598 are never empty.
        const int sw = random.Int(1, 70), sh = random.Int(1, 6);
        const int dw = random.Int(sw, 80), dh = random.Int(sh, 8);
        MemoryImage src;
        src.SetBits(random.Picture(sw * sh).data(), sw, sh, true);
        if (random.Int(0, 4) == 0)
            src.Palletize();
        // The partial flag and the reference words are read back from the image after the first
        // possible Palletize. A second Palletize may follow, and the blit is still expected to
        // match these words.
        const bool partial = src.mHasPartialAlpha;
        std::vector<uint32_t> srcWords(src.GetBits(), src.GetBits() + sw * sh);
        if (random.Int(0, 4) == 0)
            src.Palletize();

        std::vector<uint32_t> destWords = random.Picture(dw * dh);
        const bool opaqueDest = random.Int(0, 1) == 1;
        MemoryImage dest;
        // The destination flags are set by hand: opaqueDest selects RefNormal's opaque branch even
        // where the words hold alpha below 255.
        dest.SetBits(destWords.data(), dw, dh, false);
        dest.mHasTransparency = false;
        dest.mHasPartialAlpha = !opaqueDest;

        // Only the origin of this rectangle is used.
        const TRect<int> rect(random.Int(0, sw - 1), random.Int(0, sh - 1), 0, 0);
        // Widths and heights start at 1 and stop at the source edge, so the source rectangle is
        // never empty and never leaves the source.
        const TRect<int> srcRect(rect.mX, rect.mY, random.Int(1, sw - rect.mX), random.Int(1, sh - rect.mY));
        const int x = random.Int(0, dw - srcRect.mWidth), y = random.Int(0, dh - srcRect.mHeight);
        const Color color = random.AnyColor();
        const int mode = random.Int(0, 1);
        dest.Blt(&src, x, y, srcRect, color, mode);

        // Every destination pixel is checked; those outside the blit must keep their original
        // word.
        for (int j = 0; j < dh; j++)
            for (int i = 0; i < dw; i++)
            {
                uint32_t d = destWords[j * dw + i];
                // sx and sy are only meaningful when the pixel is inside the blit.
                int sx = i - x + srcRect.mX, sy = j - y + srcRect.mY;
                bool inside = i >= x && i < x + srcRect.mWidth && j >= y && j < y + srcRect.mHeight;
                uint32_t expected = d;
                if (inside)
                {
                    uint32_t s = srcWords[sy * sw + sx];
                    expected =
                        mode == 0 ? RefNormal(d, s, color, opaqueDest) : RefAdditive(d, s, color, partial);
                }
                ASSERT_EQ(At(dest, i, j), expected)
                    << "round " << round << " at " << i << "," << j << " mode " << mode;
            }
    }
}

TEST_F(MemoryImageReferenceTest, FillsMatchThePerPixelFormula)
{
    Random random(11);
    for (int round = 0; round < 1500; round++)
    {
        const int w = random.Int(1, 70), h = random.Int(1, 5);
        std::vector<uint32_t> words = random.Picture(w * h);
        // In one round in three the destination is fully opaque.
        if (random.Int(0, 2) == 0)
            for (uint32_t& word : words)
                word |= 0xFF000000;
        MemoryImage image;
        image.SetBits(words.data(), w, h, false);
        const int x = random.Int(0, w - 1), y = random.Int(0, h - 1);
        // Width and height may be 0, and an empty fill must change nothing.
        const TRect<int> rect(x, y, random.Int(0, w - x), random.Int(0, h - y));
        const Color color =
            random.Int(0, 3) == 0
                ? Color(random.Int(0, 255), random.Int(0, 255), random.Int(0, 255))
                : Color(random.Int(0, 255), random.Int(0, 255), random.Int(0, 255), random.Int(0, 255));
        // The mode is random, yet both modes are expected to match RefFill.
        image.FillRect(rect, color, random.Int(0, 1));
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++)
            {
                uint32_t d = words[j * w + i];
                ASSERT_EQ(At(image, i, j), rect.Contains(i, j) ? RefFill(d, color) : d) << "round " << round;
            }
    }
}

TEST_F(MemoryImageReferenceTest, EveryAlphaPairOfTheOverBlend)
{
    // Row dA, column a: a destination pixel of alpha dA under a source pixel of alpha a, for all 65536 pairs,
    // through the white path, the tinted paths and the fill.
    Random random(3);
    // Index dA x 256 + a holds destination alpha dA and source alpha a, with random colour
    // channels.
    std::vector<uint32_t> srcWords(256 * 256), destWords(256 * 256);
    for (int dA = 0; dA < 256; dA++)
        for (int a = 0; a < 256; a++)
        {
            srcWords[dA * 256 + a] = Px(a, random.Int(0, 255), random.Int(0, 255), random.Int(0, 255));
            destWords[dA * 256 + a] = Px(dA, random.Int(0, 255), random.Int(0, 255), random.Int(0, 255));
        }
    MemoryImage src;
    src.SetBits(srcWords.data(), 256, 256, true);
    // White, a grey tint with alpha 200, and a non-grey colour at full alpha, so each RefNormal
    // path sees all 65536 alpha pairs.
    const Color colors[] = {Color::White, Color(99, 99, 99, 200), Color(10, 250, 128, 255)};
    for (const Color& color : colors)
    {
        MemoryImage dest;
        // Each colour starts from a fresh copy of the destination words.
        dest.SetBits(destWords.data(), 256, 256, true);
        dest.Blt(&src, 0, 0, TRect<int>(0, 0, 256, 256), color, 0);
        for (int i = 0; i < 256 * 256; i++)
            ASSERT_EQ(dest.mBits[i], RefNormal(destWords[i], srcWords[i], color, false)) << i;
    }
    // Fills with every colour alpha from 0 to 255, each with random channels, cover every pair of
    // destination alpha and fill alpha.
    for (int ca = 0; ca < 256; ca++)
    {
        MemoryImage dest;
        dest.SetBits(destWords.data(), 256, 256, true);
        Color color(random.Int(0, 255), random.Int(0, 255), random.Int(0, 255), ca);
        dest.FillRect(TRect<int>(0, 0, 256, 256), color, 0);
        for (int i = 0; i < 256 * 256; i++)
            ASSERT_EQ(dest.mBits[i], RefFill(destWords[i], color)) << i;
    }
}

// ---- Area-averaging stretch, written step by step from the sampler's description ----

namespace
{
// Four accumulators per cell, in the order B, G, R, A.
struct RefCell
{
    // Weighted channel sums. A full horizontal weight (257) times a full vertical weight (256)
    // turns 255 into 16776960, and >> 16 brings it back to 255.
    uint32_t c[4];
};

// Adds each byte of the word times weight, low byte first, so c[3] collects alpha.
inline void AddWeighted(RefCell& cell, uint32_t pixel, uint32_t weight)
{
    cell.c[0] += (pixel & 0xFF) * weight;
    cell.c[1] += ((pixel >> 8) & 0xFF) * weight;
    cell.c[2] += ((pixel >> 16) & 0xFF) * weight;
    cell.c[3] += (pixel >> 24) * weight;
}

// Adds a horizontally summed cell times a vertical weight.
inline void AddWeighted(RefCell& cell, const RefCell& from, uint32_t weight)
{
    for (int k = 0; k < 4; k++)
        cell.c[k] += from.c[k] * weight;
}

// Reports a write that would leave a work buffer and refuses it.
inline bool CellInside(size_t index, size_t size, unsigned line, const char* expression)
{
    if (index < size)
        return true;
    ADD_FAILURE() << expression << " at " << line;
    return false;
}

// Resamples the region in two passes: source columns into horz, then horz rows into final. Both
// buffers have dw + 4 cells per row, and output cell (x, y) is read from row y + 1, column x + 1,
// which matches the +1.0 start of the shrinking passes.
template <typename Reader>
void RefSlowStretchRows(const Reader& src, int srcWidth, uint32_t* destBits, uint32_t* destEnd, int destWidth,
                        const TRect<int>& destRect, const TRect<double>& srcRect, int x0, int y0,
                        int regionWidth, int regionHeight)
{
    const int dw = destRect.mWidth;
    const int dh = destRect.mHeight;
    const size_t rowCells = static_cast<size_t>(dw) + 4;
    const size_t horzSize = static_cast<size_t>(regionHeight) * rowCells;
    const size_t finalSize = (static_cast<size_t>(dh) + 4) * rowCells;
    std::vector<RefCell> horz(horzSize, RefCell{});
    std::vector<RefCell> final(finalSize, RefCell{});
    // row is relative to y0; column is absolute.
    auto pixel = [&](int row, int column) { return src[static_cast<size_t>(y0 + row) * srcWidth + column]; };

    // Horizontal pass: each region row into its row of the horizontal buffer.
    if (srcRect.mWidth >= dw)
    {
        // Shrinking: each source column covers scale destination units and splits across two cells
        // when it crosses a boundary. For srcW = 4, dw = 2 and x0 = 0, column 0 spans 1 to 1.5
        // with whole = 128, and column 1 spans 1.5 to 2.0 with w1 = 128 and w2 = 0.
        const double scale = dw / srcRect.mWidth;
        const double start = (x0 - srcRect.mX) * scale + 1.0;
        const uint32_t whole = static_cast<uint32_t>(scale * 257.0);
        struct ColumnWeights
        {
            int d1;
            bool straddles;
            uint32_t w1, w2;
        };
        std::vector<ColumnWeights> columns(regionWidth);
        for (int i = 0; i < regionWidth; i++)
        {
            double X1 = i * scale + start;
            double X2 = X1 + scale;
            int d1 = static_cast<int>(X1);
            int d2 = static_cast<int>(X2);
            if (d1 != d2)
                columns[i] = {d1, true, static_cast<uint32_t>((d2 - X1) * 257.0),
                              static_cast<uint32_t>((X2 - d2) * 257.0)};
            else
                columns[i] = {d1, false, whole, 0};
        }
        for (int r = 0; r < regionHeight; r++)
        {
            size_t rowStart = static_cast<size_t>(r) * rowCells;
            for (int i = 0; i < regionWidth; i++)
            {
                const ColumnWeights& cw = columns[i];
                uint32_t p = pixel(r, x0 + i);
                size_t d = rowStart + cw.d1;
                if (CellInside(d, horzSize, 61, "d <= aNewHorzPixelsEnd"))
                    AddWeighted(horz[d], p, cw.w1);
                if (cw.straddles && CellInside(d + 1, horzSize, 88, "d <= aNewHorzPixelsEnd"))
                    AddWeighted(horz[d + 1], p, cw.w2);
            }
        }
    }
    else
    {
        // Enlarging: endpoints map to endpoints, with step (srcW - 1) / (dw - 1). Each cell
        // linearly mixes two clamped neighbouring columns with weights summing to 257; for
        // example, p = 2.25 gives w1 = 192 and w2 = 65. This pass fills cells 1 to dw + 2 by
        // assignment, not by addition.
        const double step = dw == 1 ? srcRect.mWidth / dw : (srcRect.mWidth - 1.0) / (dw - 1);
        const int lastColumn = x0 + regionWidth - 1;
        for (int c = 1; c <= dw + 2; c++)
        {
            double p = (c - 1) * step + srcRect.mX;
            int k = static_cast<int>(p);
            uint32_t w1 = static_cast<uint32_t>((1.0 - (p - k)) * 257.0);
            uint32_t w2 = 257 - w1;
            int left = std::clamp(k, x0, lastColumn);
            int right = std::clamp(k + 1, x0, lastColumn);
            for (int r = 0; r < regionHeight; r++)
            {
                size_t d = static_cast<size_t>(r) * rowCells + c;
                if (!CellInside(d, horzSize, 126, "d <= aNewHorzPixelsEnd"))
                    continue;
                RefCell cell{};
                AddWeighted(cell, pixel(r, left), w1);
                AddWeighted(cell, pixel(r, right), w2);
                horz[d] = cell;
            }
        }
    }

    // Vertical pass: rows of the horizontal buffer into the final buffer.
    if (srcRect.mHeight >= dh)
    {
        // The same split as the horizontal shrink, with weights out of 256 and floor for the cell
        // index. Each source row adds into one or two rows of final.
        const double scale = dh / srcRect.mHeight;
        const double start = (y0 - srcRect.mY) * scale + 1.0;
        const uint32_t whole = static_cast<uint32_t>(scale * 256.0);
        for (int r = 0; r < regionHeight; r++)
        {
            double Y1 = r * scale + start;
            double Y2 = Y1 + scale;
            size_t d1 = static_cast<size_t>(std::floor(Y1));
            size_t d2 = static_cast<size_t>(std::floor(Y2));
            uint32_t w1 = whole, w2 = 0;
            if (d1 != d2)
            {
                w1 = static_cast<uint32_t>((d2 - Y1) * 256.0);
                w2 = static_cast<uint32_t>((Y2 - d2) * 256.0);
            }
            const RefCell* from = horz.data() + static_cast<size_t>(r) * rowCells;
            // The whole destination row must fit in final before any cell of it is written.
            if (CellInside(d1 * rowCells + rowCells - 1, finalSize, 195, "d1 <= aNewPixelsEnd"))
            {
                RefCell* to = final.data() + d1 * rowCells;
                for (size_t c = 0; c < rowCells; c++)
                    AddWeighted(to[c], from[c], w1);
            }
            if (d1 != d2 && CellInside(d2 * rowCells + rowCells - 1, finalSize, 196, "d2 <= aNewPixelsEnd"))
            {
                RefCell* to = final.data() + d2 * rowCells;
                for (size_t c = 0; c < rowCells; c++)
                    AddWeighted(to[c], from[c], w2);
            }
        }
    }
    else
    {
        // Enlarging vertically interpolates between region rows. offset is the fractional part of
        // srcRect.mY, because rows are counted from y0. At the last row, next stays on r.
        const double step = dh == 1 ? srcRect.mHeight / dh : (srcRect.mHeight - 1.0) / (dh - 1);
        const double offset = srcRect.mY - static_cast<int>(srcRect.mY);
        for (int y = 1; y <= dh; y++)
        {
            double p = (y - 1) * step + offset;
            int r = std::min(static_cast<int>(p), regionHeight - 1);
            uint32_t w1 = static_cast<uint32_t>((1.0 - (p - r)) * 256.0);
            uint32_t w2 = 256 - w1;
            int next = r == regionHeight - 1 ? r : r + 1;
            const RefCell* upper = horz.data() + static_cast<size_t>(r) * rowCells;
            const RefCell* lower = horz.data() + static_cast<size_t>(next) * rowCells;
            size_t rowStart = static_cast<size_t>(y) * rowCells;
            // Only rows 1 to dh are filled, and only columns 1 to dw + 2 of each row.
            if (!CellInside(rowStart + dw + 2, finalSize, 170, "d <= aNewPixelsEnd"))
                continue;
            for (int c = 1; c <= dw + 2; c++)
            {
                RefCell cell{};
                AddWeighted(cell, upper[c], w1);
                AddWeighted(cell, lower[c], w2);
                final[rowStart + c] = cell;
            }
        }
    }

    // Composite the averaged source, straight (not premultiplied) colour, over the destination.
    for (int y = 0; y < dh; y++)
    {
        uint32_t* d = destBits + static_cast<size_t>(destRect.mY + y) * destWidth + destRect.mX;
        const RefCell* cells = final.data() + static_cast<size_t>(y + 1) * rowCells + 1;
        for (int x = 0; x < dw; x++)
        {
            // Averaged alpha back in 0 to 255. A zero alpha leaves the destination pixel
            // untouched.
            uint32_t a = cells[x].c[3] >> 16;
            if (a == 0)
                continue;
            if (d + x >= destEnd)
            {
                ADD_FAILURE() << "destination end";
                return;
            }
            uint32_t dw32 = d[x];
            uint32_t da = dw32 >> 24;
            // Mixes the averaged straight colour by a/256 and combines alpha with the over
            // formula, without rescaling by the new alpha.
            uint32_t ia = 256 - a;
            uint32_t outA = da + ((255 - da) * a) / 255;
            uint32_t r = ((((dw32 >> 16) & 0xFF) * ia) >> 8) + (((cells[x].c[2] >> 16) * a) >> 8);
            uint32_t g = ((((dw32 >> 8) & 0xFF) * ia) >> 8) + (((cells[x].c[1] >> 16) * a) >> 8);
            uint32_t b = (((dw32 & 0xFF) * ia) >> 8) + (((cells[x].c[0] >> 16) * a) >> 8);
            d[x] = outA << 24 | r << 16 | g << 8 | b;
        }
    }
}

// The region and buffers of the sampler for a 32-bit source of the given size.
void RefSlowStretch(const std::vector<uint32_t>& src, int srcWidth, int srcHeight,
                    std::vector<uint32_t>& dest, int destWidth, const TRect<int>& destRect,
                    const TRect<double>& srcRect)
{
    // The region starts at the floored origin and widens to cover the fraction. For example, mX =
    // 1.5 and width 2 give x0 = 1 and regionWidth = ceil(2.5) = 3, then clamping keeps the region
    // inside the source. An empty region draws nothing.
    int x0 = static_cast<int>(std::floor(srcRect.mX));
    int y0 = static_cast<int>(std::floor(srcRect.mY));
    int regionWidth = static_cast<int>(std::ceil(srcRect.mWidth + (srcRect.mX - x0)));
    int regionHeight = static_cast<int>(std::ceil(srcRect.mHeight + (srcRect.mY - y0)));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    regionWidth = std::min(regionWidth, srcWidth - x0);
    regionHeight = std::min(regionHeight, srcHeight - y0);
    if (regionWidth < 1 || regionHeight < 1)
        return;
    RefSlowStretchRows(BitsReader{src.data()}, srcWidth, dest.data(), dest.data() + dest.size(), destWidth,
                       destRect, srcRect, x0, y0, regionWidth, regionHeight);
}
} // namespace

TEST_F(MemoryImageReferenceTest, AreaAveragingStretchMatchesTheStepByStepSampler)
{
    Random random(5);
    for (int round = 0; round < 1200; round++)
    {
        const int sw = random.Int(1, 40), sh = random.Int(1, 40);
        const int dw = random.Int(1, 50), dh = random.Int(1, 50);
        std::vector<uint32_t> srcWords = random.Picture(sw * sh);
        std::vector<uint32_t> destWords = random.Picture(dw * dh);
        MemoryImage src;
        src.SetBits(srcWords.data(), sw, sh, true);
        if (random.Int(0, 4) == 0)
            src.Palletize();
        MemoryImage dest;
        dest.SetBits(destWords.data(), dw, dh, false);

        const int sx = random.Int(0, sw - 1), sy = random.Int(0, sh - 1);
        const TRect<int> srcRect(sx, sy, random.Int(1, sw - sx), random.Int(1, sh - sy));
        // Destination rectangles may start up to 10 pixels off the image and reach three times its
        // size, so both shrinking and enlarging are exercised, along with partly offscreen
        // targets.
        const TRect<int> destRect(random.Int(-10, dw), random.Int(-10, dh), random.Int(1, 3 * dw),
                                  random.Int(1, 3 * dh));
        // One clip in three is the whole image; otherwise a random rectangle cut to the image,
        // which may be empty.
        const TRect<int> clip = random.Int(0, 2) == 0
                                    ? TRect<int>(0, 0, dw, dh)
                                    : TRect<int>(random.Int(0, dw - 1), random.Int(0, dh - 1),
                                                 random.Int(0, dw), random.Int(0, dh))
                                          .Intersection(TRect<int>(0, 0, dw, dh));
        TRect<double> srcOut;
        TRect<int> destOut;
        // The reference draws into destWords only when the clip helper leaves something to draw;
        // otherwise the destination must stay unchanged.
        if (MemoryImage::StretchBltClipHelper(srcRect, clip, destRect, srcOut, destOut))
            RefSlowStretch(srcWords, sw, sh, destWords, dw, destOut, srcOut);
        // The real stretch uses the untouched source rectangle and clip, and must agree with the
        // reference on every word.
        dest.StretchBlt(&src, destRect, srcRect, clip, Color::White, 0, false);
        for (int i = 0; i < dw * dh; i++)
            ASSERT_EQ(dest.mBits[i], destWords[i])
                << "round " << round << " pixel " << i << " src " << sw << "x" << sh << " rect " << srcRect.mX
                << "," << srcRect.mY << "," << srcRect.mWidth << "," << srcRect.mHeight << " dest " << dw
                << "x" << dh << " " << destRect.mX << "," << destRect.mY << "," << destRect.mWidth << ","
                << destRect.mHeight << " clip " << clip.mX << "," << clip.mY << "," << clip.mWidth << ","
                << clip.mHeight << std::hex << " got " << dest.mBits[i] << " want " << destWords[i];
    }
}
