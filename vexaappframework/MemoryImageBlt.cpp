// MemoryImage software blits and fills: Blt with its normal and additive blends, BltF, FillRect and
// FillScanLinesWithCoverage.
#include <algorithm>
#include <cstring>

#include "MemoryImage.h"
#include "MemoryImageBlend.h"
#include "VexaAppBase.h"
#include "VexaAssert.h"

namespace Vexa
{
// ---- Over blend tables ----

OverBlendTables::OverBlendTables()
{
    // Both tables have 65536 entries indexed by destAlpha << 8 | a. Example: destAlpha 128, a 128
    // gives newAlpha 128 + 127 * 128 / 255 = 191 and weight 128 * 255 / 191 = 170, so the source
    // takes 170/256 of the colour.
    for (uint32_t destAlpha = 0; destAlpha < 256; destAlpha++)
    {
        for (uint32_t a = 0; a < 256; a++)
        {
            uint32_t newAlpha = destAlpha + ((255 - destAlpha) * a) / 255;
            mNewAlpha[destAlpha << 8 | a] = static_cast<uint8_t>(newAlpha);
            // The weight is the source's share of the combined alpha, scaled to 0..255; newAlpha
            // is 0 only when both alphas are 0, and then the weight is set to 0 instead of
            // dividing. An opaque destination gives weight a; a clear one gives 255 for any a
            // above 0.
            mWeight[destAlpha << 8 | a] = static_cast<uint8_t>(newAlpha == 0 ? 0 : (a * 255) / newAlpha);
        }
    }
}

const OverBlendTables& GetOverBlendTables()
{
    // A function-local static, built once on first use; C++11 makes that first construction
    // thread-safe.
    static const OverBlendTables tables;
    return tables;
}

// ---- Blt ----

void MemoryImage::Blt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color, int drawMode)
{
    image->mDrawn = true;

    // An out-of-range channel is only reported; AssertFailed returns and the blit goes ahead with
    // the value.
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

    // Any drawMode other than 0 or 1 draws nothing, though the source is already marked drawn.
    if (drawMode == 0)
        NormalBlt(image, x, y, srcRect, color);
    else if (drawMode == 1)
        AdditiveBlt(image, x, y, srcRect, color);
}

void MemoryImage::BltF(Image* image, float x, float y, const TRect<int>& srcRect, const TRect<int>& clipRect,
                       const Color& color, int drawMode)
{
    image->mDrawn = true;
    // BltF has no path of its own: it is BltRotated with rotation 0 around 0,0.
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
    // srcWidth and destWidth are the row strides in pixels, and dest already points at the first
    // target pixel; nothing is clipped here, so callers keep the rectangle inside both images.
    for (int row = 0; row < srcRect.mHeight; row++)
    {
        size_t srcStart = static_cast<size_t>(srcRect.mY + row) * srcWidth + srcRect.mX;
        body(srcStart, dest + static_cast<size_t>(row) * destWidth, srcRect.mWidth);
    }
}

// The blend of the opaque-destination path: the destination counts as opaque, so the result is opaque and
// the source alpha is the only weight.
inline uint32_t BlendOntoOpaque(uint32_t d, uint32_t s)
{
    // ia is 256 - a, so even at a = 255 the destination keeps 1/256. Example: destination red 200,
    // source red 100, a 128 gives (200 * 128 + 100 * 128) >> 8 = 150. Blue is shifted in two
    // halves and can come out one lower than red or green would.
    uint32_t a = s >> 24;
    uint32_t ia = 256 - a;
    uint32_t r = (((d >> 16) & 0xFF) * ia + ((s >> 16) & 0xFF) * a) >> 8;
    uint32_t g = (((d >> 8) & 0xFF) * ia + ((s >> 8) & 0xFF) * a) >> 8;
    uint32_t b = (((d & 0xFF) * ia) >> 8) + (((s & 0xFF) * a) >> 8);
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
                       // Every pixel of a run is treated by the alpha of its first pixel, and n is
                       // cut at the row end, so a run crossing into the next row is split there.
                       int n = std::min<int>(runLengths[srcIndex], remaining);
                       uint32_t a = src[srcIndex] >> 24;
                       if (a == 255)
                       {
                           // A raw memcpy is possible only when the reader exposes its bits
                           // (BitsReader); other readers copy through operator[].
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
                       // An alpha-0 run falls through to here, leaving the destination as it was.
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
    White,
    Grey,
    General
};

template <BlendPath Path, typename Reader>
void OverBlt(const Reader& src, int srcWidth, uint32_t* dest, int destWidth, const TRect<int>& srcRect,
             const Color& color)
{
    const OverBlendTables& tables = GetOverBlendTables();
    const uint32_t cr = color.mRed;
    const uint32_t cg = color.mGreen;
    const uint32_t cb = color.mBlue;
    const uint32_t ca = color.mAlpha;
    ForEachRow(src, srcWidth, dest, destWidth, srcRect,
               [&](size_t srcIndex, uint32_t* d, int width)
               {
                   for (int i = 0; i < width; i++)
                   {
                       uint32_t s = src[srcIndex + i];
                       // White uses the pixel's own alpha; the tinted paths scale it by the colour
                       // alpha, e.g. pixel alpha 200 with colour alpha 128 gives 200 * 128 / 255 =
                       // 100, and a result of 0 skips the pixel.
                       uint32_t a = Path == BlendPath::White ? s >> 24 : ((s >> 24) * ca) / 255;
                       if (a == 0)
                           continue;
                       uint32_t dw = d[i];
                       uint32_t key = (dw >> 24) << 8 | a;
                       uint32_t newAlpha = tables.mNewAlpha[key];
                       uint32_t f = tables.mWeight[key];
                       // f is at most 255, so g is at least 1 and the destination always keeps
                       // some weight.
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
                           // In the Grey path the three colour channels are equal, so cr scales
                           // every channel; e.g. source red 200 with cr 128 becomes 100 before
                           // blending.
                           uint32_t rScaled = (rs * cr) >> 8;
                           uint32_t bScaled = (bs * cr) >> 8;
                           r = (rd * g + rScaled * f) >> 8;
                           gr = (gd * g + ((gs * cr * f) >> 8)) >> 8;
                           b = ((bd * g) >> 8) + ((bScaled * f) >> 8);
                       }
                       else
                       {
                           // The General path scales each channel by its own colour component;
                           // blue folds both shifts into one >> 16.
                           r = (rd * g + ((rs * f * cr) >> 8)) >> 8;
                           gr = (gd * g + ((gs * f * cg) >> 8)) >> 8;
                           b = ((bd * g) >> 8) + ((bs * f * cb) >> 16);
                       }
                       // The alpha comes from the table, so a translucent destination grows more
                       // opaque under each blend instead of staying as it was.
                       d[i] = newAlpha << 24 | r << 16 | gr << 8 | b;
                   }
               });
}
} // namespace

void MemoryImage::NormalBlt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color)
{
    image->mDrawn = true;
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;

    // dest points at pixel (x, y) with no clipping; x, y and srcRect must keep the whole blit
    // inside this image.
    uint32_t* dest = GetBits() + static_cast<size_t>(y) * mWidth + x;
    bool white = color == Color::White;
    // The run-length path needs a destination without partial alpha or transparency and an
    // untinted colour, because it treats the destination as opaque and ignores the colour.
    if (!mHasPartialAlpha && !mHasTransparency && white)
    {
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
    // Called after every successful blit, so state derived from the bits can follow the change.
    BitsChanged();
}

// ---- Additive blend ----

namespace
{
template <typename Reader, typename AddOf>
void AddBlt(const Reader& src, int srcWidth, uint32_t* dest, int destWidth, const TRect<int>& srcRect,
            const uint8_t* clamp, AddOf addOf)
{
    ForEachRow(src, srcWidth, dest, destWidth, srcRect,
               [&](size_t srcIndex, uint32_t* d, int width)
               {
                   for (int i = 0; i < width; i++)
                   {
                       uint32_t s = src[srcIndex + i];
                       uint32_t addR, addG, addB;
                       addOf(s, addR, addG, addB);
                       uint32_t dw = d[i];
                       // The destination alpha is kept; each channel sum, at most 255 + 255 = 510,
                       // indexes the application's clamp table, which must therefore have at least
                       // 511 entries.
                       d[i] = (dw & 0xFF000000) | uint32_t(clamp[((dw >> 16) & 0xFF) + addR]) << 16 |
                              uint32_t(clamp[((dw >> 8) & 0xFF) + addG]) << 8 | clamp[(dw & 0xFF) + addB];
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
    const uint8_t* clamp = mApp->mAddClampTable;
    bool partialAlpha = source->mHasPartialAlpha;
    WithSourceReader(source,
                     [&](const auto& src)
                     {
                         // Without partial alpha the source channels are added at full strength;
                         // with partial alpha each is first scaled by the pixel's alpha.
                         if (color == Color::White && !partialAlpha)
                             AddBlt(src, source->mWidth, dest, mWidth, srcRect, clamp,
                                    [](uint32_t s, uint32_t& r, uint32_t& g, uint32_t& b)
                                    {
                                        r = (s >> 16) & 0xFF;
                                        g = (s >> 8) & 0xFF;
                                        b = s & 0xFF;
                                    });
                         else if (color == Color::White)
                             AddBlt(src, source->mWidth, dest, mWidth, srcRect, clamp,
                                    [](uint32_t s, uint32_t& r, uint32_t& g, uint32_t& b)
                                    {
                                        uint32_t a = s >> 24;
                                        r = (((s >> 16) & 0xFF) * a) >> 8;
                                        g = (((s >> 8) & 0xFF) * a) >> 8;
                                        b = ((s & 0xFF) * a) >> 8;
                                    });
                         else
                         {
                             // The tint is multiplied by its own alpha once, outside the loop: red
                             // 255 with alpha 128 gives 255 * 128 / 255 = 128.
                             uint32_t kr = (color.mRed * color.mAlpha) / 255;
                             uint32_t kg = (color.mGreen * color.mAlpha) / 255;
                             uint32_t kb = (color.mBlue * color.mAlpha) / 255;
                             if (!partialAlpha)
                                 AddBlt(src, source->mWidth, dest, mWidth, srcRect, clamp,
                                        [=](uint32_t s, uint32_t& r, uint32_t& g, uint32_t& b)
                                        {
                                            r = (((s >> 16) & 0xFF) * kr) >> 8;
                                            g = (((s >> 8) & 0xFF) * kg) >> 8;
                                            b = ((s & 0xFF) * kb) >> 8;
                                        });
                             else
                                 AddBlt(src, source->mWidth, dest, mWidth, srcRect, clamp,
                                        [=](uint32_t s, uint32_t& r, uint32_t& g, uint32_t& b)
                                        {
                                            uint32_t a = s >> 24;
                                            // The two >> 8 scalings, by tint and by pixel alpha,
                                            // are folded into one >> 16.
                                            r = (((s >> 16) & 0xFF) * kr * a) >> 16;
                                            g = (((s >> 8) & 0xFF) * kg * a) >> 16;
                                            b = ((((s & 0xFF) * kb) >> 8) * a) >> 8;
                                        });
                         }
                     });
    BitsChanged();
}

// ---- Fills ----

void MemoryImage::FillRect(const TRect<int>& rect, const Color& color, int drawMode)
{
    // ToInt packs the colour with alpha in the top byte, which picks the path: 255 stores the
    // packed value, 1 to 254 blends, 0 writes nothing.
    uint32_t c = static_cast<uint32_t>(color.ToInt());
    uint32_t ca = c >> 24;
    uint32_t* bits = GetBits();
    if (ca == 255)
    {
        // Rows are filled directly from rect, with no clipping, so rect must lie inside the image.
        for (int y = rect.mY; y < rect.mY + rect.mHeight; y++)
        {
            uint32_t* row = bits + static_cast<size_t>(y) * mWidth + rect.mX;
            std::fill(row, row + rect.mWidth, c);
        }
    }
    else if (ca != 0)
    {
        // An alpha-0 colour leaves every pixel as it is (weight 0), so only visible colours are blended;
        // this also keeps an alpha-0 colour over an alpha-0 pixel from dividing by zero.
        const OverBlendTables& tables = GetOverBlendTables();
        uint32_t cr = color.mRed, cg = color.mGreen, cb = color.mBlue;
        for (int y = rect.mY; y < rect.mY + rect.mHeight; y++)
        {
            uint32_t* row = bits + static_cast<size_t>(y) * mWidth + rect.mX;
            for (int i = 0; i < rect.mWidth; i++)
            {
                uint32_t d = row[i];
                uint32_t key = (d >> 24) << 8 | ca;
                uint32_t f = tables.mWeight[key];
                uint32_t g = 256 - f;
                // Unlike the blits, blue here uses one shift, the same rounding as red and green.
                uint32_t r = (((d >> 16) & 0xFF) * g + cr * f) >> 8;
                uint32_t gr = (((d >> 8) & 0xFF) * g + cg * f) >> 8;
                uint32_t b = ((d & 0xFF) * g + cb * f) >> 8;
                row[i] = uint32_t(tables.mNewAlpha[key]) << 24 | r << 16 | gr << 8 | b;
            }
        }
    }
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
        uint32_t* d = bits + static_cast<size_t>(span.mY) * mWidth + span.mX;
        // The coverage mask has a stride of coverWidth with its origin at (coverX, coverY), so
        // span coordinates are turned into mask offsets by subtracting that origin.
        const unsigned char* k =
            coverage + static_cast<ptrdiff_t>(span.mY - coverY) * coverWidth + (span.mX - coverX);
        for (int i = 0; i < span.mWidth; i++)
        {
            // Coverage 0..255 scales the colour alpha: with colour alpha 255, coverage 255 gives
            // 255 * 256 >> 8 = 255, coverage 127 gives 127 and coverage 0 gives 0, which skips the
            // pixel.
            uint32_t a = (ca * (uint32_t(k[i]) + 1)) >> 8;
            if (a == 0)
                continue;
            uint32_t dw = d[i];
            uint32_t key = (dw >> 24) << 8 | a;
            uint32_t f = tables.mWeight[key];
            uint32_t g = 256 - f;
            uint32_t r = (((dw >> 16) & 0xFF) * g + cr * f) >> 8;
            uint32_t gr = (((dw >> 8) & 0xFF) * g + cg * f) >> 8;
            uint32_t b = ((dw & 0xFF) * g + cb * f) >> 8;
            d[i] = uint32_t(tables.mNewAlpha[key]) << 24 | r << 16 | gr << 8 | b;
        }
    }
    // Called once after all spans are written, not per span.
    BitsChanged();
}
} // namespace Vexa
