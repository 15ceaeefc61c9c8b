// MemoryImage stretch blits: clipping a stretched draw, the nearest-pixel sampler and the area-averaging
// sampler.
#include <algorithm>
#include <cmath>
#include <vector>

#include "MemoryImage.h"
#include "MemoryImageBlend.h"
#include "VexaAssert.h"

namespace Vexa
{
// ---- Clipping ----

void MemoryImage::StretchBlt(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                             const TRect<int>& clipRect, const Color& color, int drawMode, bool fastStretch)
{
    // The source is marked as drawn even when clipping then leaves nothing to draw.
    image->mDrawn = true;
    TRect<double> srcOut;
    TRect<int> destOut;
    // Clipping first gives both samplers a destination inside clipRect and a fractional source
    // rectangle that maps onto exactly that area; nothing is drawn when either comes out empty.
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
        // The output is cleared so callers never read a stale rectangle after a false return.
        srcOut = TRect<double>();
        return false;
    }
    double xFactor = static_cast<double>(srcRect.mWidth) / destRect.mWidth;
    double yFactor = static_cast<double>(srcRect.mHeight) / destRect.mHeight;
    // Only the left and top cuts move the source origin; right and bottom cuts only shrink the
    // size. Example: srcRect (0,0,100,50), destRect (10,10,200,100), destOut (60,10,150,100), srcX
    // 50: factors 0.5 give srcOut (25,0,75,50).
    srcOut = TRect<double>(srcRect.mX + srcX * xFactor, srcRect.mY + (destOut.mY - destRect.mY) * yFactor,
                           srcRect.mWidth + (destOut.mWidth - destRect.mWidth) * xFactor,
                           srcRect.mHeight + (destOut.mHeight - destRect.mHeight) * yFactor);
    // A destOut that misses the clip entirely has width 0, so srcOut's width drops to 0 and this
    // returns false.
    return srcOut.mWidth > 0 && srcOut.mHeight > 0;
}

bool MemoryImage::StretchBltClipHelper(const TRect<int>& srcRect, const TRect<int>& clipRect,
                                       const TRect<int>& destRect, TRect<double>& srcRectOut,
                                       TRect<int>& destRectOut)
{
    destRectOut = destRect.Intersection(clipRect);
    // With no mirroring the source x follows the left-hand cut.
    return ClipStretch(srcRect, destRect, destRectOut, destRectOut.mX - destRect.mX, srcRectOut);
}

bool MemoryImage::StretchBltMirrorClipHelper(const TRect<int>& srcRect, const TRect<int>& clipRect,
                                             const TRect<int>& destRect, TRect<double>& srcRectOut,
                                             TRect<int>& destRectOut)
{
    destRectOut = destRect.Intersection(clipRect);
    // The destination's right edge shows the source's left edge, so the source x follows the right-hand cut.
    int rightCut = (destRect.mWidth - destRectOut.mWidth) - (destRectOut.mX - destRect.mX);
    // Example with destRect (10,10,200,100) and destOut (60,10,150,100): rightCut = 50 - 50 = 0,
    // so the source starts at its own left edge, because nothing is cut from the destination's
    // right side.
    return ClipStretch(srcRect, destRect, destRectOut, rightCut, srcRectOut);
}

// ---- Nearest-pixel sampler ----

void MemoryImage::FastStretchBlt(Image* image, const TRect<int>& destRect, const TRect<double>& srcRect,
                                 const Color& color, int drawMode)
{
    image->mDrawn = true;
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    // Only a MemoryImage source drawn with plain white is handled; any other source or colour
    // changes no pixels, though BitsChanged still runs.
    if (source != nullptr && color == Color::White)
    {
        const uint32_t* srcBits = source->GetBits();
        const int srcWidth = source->mWidth;
        // destRow walks whole rows of this image, so destRect must already lie inside it; the clip
        // helpers ensure that for StretchBlt.
        uint32_t* destRow = GetBits() + destRect.mX + static_cast<size_t>(destRect.mY) * mWidth;
        // Steps are source pixels per destination pixel, e.g. 75 source columns into 150
        // destination columns gives 0.5, so each source column is used twice.
        const double xStep = srcRect.mWidth / destRect.mWidth;
        const double yStep = srcRect.mHeight / destRect.mHeight;
        const OverBlendTables& tables = GetOverBlendTables();
        double srcY = srcRect.mY;
        for (int y = 0; y < destRect.mHeight; y++, srcY += yStep, destRow += mWidth)
        {
            // Sampling truncates the running coordinate, taking the source pixel under its
            // top-left corner rather than the closest centre.
            const uint32_t* srcRow = srcBits + static_cast<size_t>(static_cast<int>(srcY)) * srcWidth;
            double srcX = srcRect.mX;
            for (int x = 0; x < destRect.mWidth; x++, srcX += xStep)
            {
                uint32_t s = srcRow[static_cast<int>(srcX)];
                uint32_t a = s >> 24;
                // Fully transparent source pixels leave the destination as it is.
                if (a == 0)
                    continue;
                uint32_t d = destRow[x];
                // The destination alpha and source alpha together pick one entry of the 256 by 256
                // blend tables, which give the source weight and the resulting alpha.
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

namespace
{
// Four accumulators per cell, in the order B, G, R, A.
struct Cell
{
    // Channel sums stay small enough for 32 bits: a cell covered by full coverage holds at most
    // value times 257 times 256, about 2^24.
    uint32_t c[4];
};

// Adds one pixel's four channels, each multiplied by a coverage weight, into the cell.
inline void AddWeighted(Cell& cell, uint32_t pixel, uint32_t weight)
{
    cell.c[0] += (pixel & 0xFF) * weight;
    cell.c[1] += ((pixel >> 8) & 0xFF) * weight;
    cell.c[2] += ((pixel >> 16) & 0xFF) * weight;
    cell.c[3] += (pixel >> 24) * weight;
}

// Adds another cell's sums, scaled again, so the vertical pass can weight rows of horizontal sums.
inline void AddWeighted(Cell& cell, const Cell& from, uint32_t weight)
{
    for (int k = 0; k < 4; k++)
        cell.c[k] += from.c[k] * weight;
}

// Reports a write that would leave a work buffer and refuses it.
inline bool CellInside(size_t index, size_t size, unsigned line, const char* expression)
{
    // A refused index is reported through AssertFailed and the caller skips the write, so the work
    // buffers are never written out of range.
    if (index < size)
        return true;
    AssertFailed("vexaappframework/MI_SlowStretchBlt", line, expression);
    return false;
}

// Averages a source region into a dw by dh grid in two passes, horizontal then vertical, with
// weights scaled by 257 and then 256, so that shifting by 16 in the composite gives back 0 to 255
// (255 * 257 * 256 >> 16 = 255).
template <typename Reader>
void SlowStretch(const Reader& src, int srcWidth, uint32_t* destBits, uint32_t* destEnd, int destWidth,
                 const TRect<int>& destRect, const TRect<double>& srcRect, int x0, int y0, int regionWidth,
                 int regionHeight)
{
    const int dw = destRect.mWidth;
    const int dh = destRect.mHeight;
    // Rows carry four spare cells: data starts at column 1 and the upscaling paths write up to
    // column dw + 2.
    const size_t rowCells = static_cast<size_t>(dw) + 4;
    const size_t horzSize = static_cast<size_t>(regionHeight) * rowCells;
    const size_t finalSize = (static_cast<size_t>(dh) + 4) * rowCells;
    // horz has one row per region row; final has one row per destination row plus padding, also
    // starting at row 1.
    std::vector<Cell> horz(horzSize, Cell{});
    std::vector<Cell> final(finalSize, Cell{});
    // Rows are relative to y0 and columns are absolute source columns.
    auto pixel = [&](int row, int column) { return src[static_cast<size_t>(y0 + row) * srcWidth + column]; };

    // Horizontal pass: each region row into its row of the horizontal buffer.
    if (srcRect.mWidth >= dw)
    {
        // Downscaling: each source column covers scale destination cells, placed from cell 1 by
        // the +1.0 in start.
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
            // A column that crosses a cell boundary splits its weight between the two cells.
            // Example: 3 columns into 2 (scale 2/3): column 0 gives cell 1 weight 171; column 1
            // spans 1.667 to 2.333 and gives 85 to each of cells 1 and 2; each cell ends near 256.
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
        // Upscaling by interpolation: the step makes the first and last destination columns land
        // on the first and last source columns; a single column steps by the full width.
        const double step = dw == 1 ? srcRect.mWidth / dw : (srcRect.mWidth - 1.0) / (dw - 1);
        const int lastColumn = x0 + regionWidth - 1;
        for (int c = 1; c <= dw + 2; c++)
        {
            double p = (c - 1) * step + srcRect.mX;
            int k = static_cast<int>(p);
            // Example: 2 source columns into 5 gives step 0.25; column c = 3 has p = 0.5, so w1 =
            // 128 and w2 = 129, a near-even mix.
            uint32_t w1 = static_cast<uint32_t>((1.0 - (p - k)) * 257.0);
            uint32_t w2 = 257 - w1;
            // Clamping keeps both neighbours inside the region, so the edge columns interpolate
            // with themselves.
            int left = std::clamp(k, x0, lastColumn);
            int right = std::clamp(k + 1, x0, lastColumn);
            for (int r = 0; r < regionHeight; r++)
            {
                size_t d = static_cast<size_t>(r) * rowCells + c;
                if (!CellInside(d, horzSize, 126, "d <= aNewHorzPixelsEnd"))
                    continue;
                Cell cell{};
                AddWeighted(cell, pixel(r, left), w1);
                AddWeighted(cell, pixel(r, right), w2);
                horz[d] = cell;
            }
        }
    }

    // Vertical pass: rows of the horizontal buffer into the final buffer.
    if (srcRect.mHeight >= dh)
    {
        // Same splitting as the horizontal downscale, but scaled by 256 and moving whole rows of
        // horizontal sums.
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
            const Cell* from = horz.data() + static_cast<size_t>(r) * rowCells;
            // The check uses the last cell of the target row, so a row is either added whole or
            // skipped.
            if (CellInside(d1 * rowCells + rowCells - 1, finalSize, 195, "d1 <= aNewPixelsEnd"))
            {
                Cell* to = final.data() + d1 * rowCells;
                for (size_t c = 0; c < rowCells; c++)
                    AddWeighted(to[c], from[c], w1);
            }
            if (d1 != d2 && CellInside(d2 * rowCells + rowCells - 1, finalSize, 196, "d2 <= aNewPixelsEnd"))
            {
                Cell* to = final.data() + d2 * rowCells;
                for (size_t c = 0; c < rowCells; c++)
                    AddWeighted(to[c], from[c], w2);
            }
        }
    }
    else
    {
        // Row interpolation, with rows spaced as in the horizontal upscale.
        const double step = dh == 1 ? srcRect.mHeight / dh : (srcRect.mHeight - 1.0) / (dh - 1);
        // horz row 0 is source row y0 = floor(srcRect.mY), so positions start from the fractional
        // part.
        const double offset = srcRect.mY - static_cast<int>(srcRect.mY);
        for (int y = 1; y <= dh; y++)
        {
            double p = (y - 1) * step + offset;
            // Positions past the last region row are held at that row, and next then repeats it.
            int r = std::min(static_cast<int>(p), regionHeight - 1);
            uint32_t w1 = static_cast<uint32_t>((1.0 - (p - r)) * 256.0);
            uint32_t w2 = 256 - w1;
            int next = r == regionHeight - 1 ? r : r + 1;
            const Cell* upper = horz.data() + static_cast<size_t>(r) * rowCells;
            const Cell* lower = horz.data() + static_cast<size_t>(next) * rowCells;
            size_t rowStart = static_cast<size_t>(y) * rowCells;
            // The whole destination row is checked before writing, so it is either written in full
            // or skipped.
            if (!CellInside(rowStart + dw + 2, finalSize, 170, "d <= aNewPixelsEnd"))
                continue;
            for (int c = 1; c <= dw + 2; c++)
            {
                Cell cell{};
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
        // Row and column 1 of final hold destination pixel (0, 0), matching the padding used when
        // it was filled.
        const Cell* cells = final.data() + static_cast<size_t>(y + 1) * rowCells + 1;
        for (int x = 0; x < dw; x++)
        {
            // The shift by 16 removes the 257 * 256 weight scale, giving alpha in 0 to 255.
            uint32_t a = cells[x].c[3] >> 16;
            if (a == 0)
                continue;
            // The first pixel outside this image's buffer stops the whole composite.
            if (d + x >= destEnd)
            {
                AssertFailed("vexaappframework/MI_SlowStretchBlt", 300, "aDestPixels < aDestEnd");
                return;
            }
            uint32_t dw32 = d[x];
            uint32_t da = dw32 >> 24;
            uint32_t ia = 256 - a;
            // Standard over alpha: a transparent destination takes the source alpha, and an opaque
            // one stays 255.
            uint32_t outA = da + ((255 - da) * a) / 255;
            uint32_t r = ((((dw32 >> 16) & 0xFF) * ia) >> 8) + (((cells[x].c[2] >> 16) * a) >> 8);
            uint32_t g = ((((dw32 >> 8) & 0xFF) * ia) >> 8) + (((cells[x].c[1] >> 16) * a) >> 8);
            uint32_t b = (((dw32 & 0xFF) * ia) >> 8) + (((cells[x].c[0] >> 16) * a) >> 8);
            d[x] = outA << 24 | r << 16 | g << 8 | b;
        }
    }
}
} // namespace

void MemoryImage::SlowStretchBlt(Image* image, const TRect<int>& destRect, const TRect<double>& srcRect,
                                 const Color& color, int drawMode)
{
    image->mDrawn = true;
    uint32_t* destBits = GetBits();
    // destEnd bounds every composite write to this image's pixel buffer.
    uint32_t* destEnd = destBits + static_cast<size_t>(mWidth) * mHeight;
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;

    int x0 = static_cast<int>(std::floor(srcRect.mX));
    int y0 = static_cast<int>(std::floor(srcRect.mY));
    // The region is the whole-pixel box around srcRect; e.g. x 2.5 and width 3 give x0 = 2 and 4
    // columns, 2 to 5.
    int regionWidth = static_cast<int>(std::ceil(srcRect.mWidth + (srcRect.mX - x0)));
    int regionHeight = static_cast<int>(std::ceil(srcRect.mHeight + (srcRect.mY - y0)));
    // The box is then clipped to the source image, and a box with no pixels draws nothing.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    regionWidth = std::min(regionWidth, source->mWidth - x0);
    regionHeight = std::min(regionHeight, source->mHeight - y0);
    if (regionWidth < 1 || regionHeight < 1)
        return;

    // SlowStretch runs with the reader that WithSourceReader supplies for the source.
    WithSourceReader(source,
                     [&](const auto& src)
                     {
                         SlowStretch(src, source->mWidth, destBits, destEnd, mWidth, destRect, srcRect, x0,
                                     y0, regionWidth, regionHeight);
                     });
    // Reports the changed pixels once both passes and the composite have finished.
    BitsChanged();
}
} // namespace Vexa
