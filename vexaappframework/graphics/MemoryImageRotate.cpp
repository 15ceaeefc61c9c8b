// MemoryImage rotated blits: bounds of a turned source rectangle, the per-row mapping and span clipping, and
// the bilinear sampling loop in its eight variants (32-bit or palettised source, normal or additive, white or
// tinted).
#include <algorithm>
#include <cmath>

#include "graphics/MemoryImage.h"
#include "graphics/MemoryImageBlend.h"
#include "app/VexaAppBase.h"

namespace Vexa
{
// ---- Bounds ----

bool MemoryImage::BltRotatedClipHelper(float& x, float& y, const TRect<int>& srcRect,
                                       const TRect<int>& clipRect, double rot, TRect<double>& destRect,
                                       float rotCenterX, float rotCenterY)
{
    // The four corners of the source rectangle are turned about (rotCenterX, rotCenterY), offset
    // by (x, y), and their axis-aligned box is kept; for rot 0 the box runs from x to x + w and
    // from y to y + h. Any real corner passes the large starting extremes.
    const float c = std::cos(static_cast<float>(rot));
    const float s = std::sin(static_cast<float>(rot));
    const float w = static_cast<float>(srcRect.mWidth);
    const float h = static_cast<float>(srcRect.mHeight);
    const float corners[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
    float minX = 10000000.0f, minY = 10000000.0f;
    float maxX = -10000000.0f, maxY = -10000000.0f;
    for (const auto& corner : corners)
    {
        float dx = corner[0] - rotCenterX;
        float dy = corner[1] - rotCenterY;
        float px = dx * c + rotCenterX + dy * s + x;
        float py = dy * c + rotCenterY - dx * s + y;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    TRect<double> bounds(minX, minY, maxX - minX, maxY - minY);
    TRect<double> clipped =
        bounds.Intersection(TRect<double>(clipRect.mX, clipRect.mY, clipRect.mWidth, clipRect.mHeight));
    // destRect is left untouched when the box misses the clip rectangle or meets it in zero area.
    if (clipped.mWidth <= 0 || clipped.mHeight <= 0)
        return false;
    destRect = clipped;
    return true;
}

// ---- Sampling ----

namespace
{
enum class RotateBlend
{
    NormalWhite,
    NormalTinted,
    AdditiveWhite,
    AdditiveTinted
};

// Lowers last or raises first so that every 2 x 2 neighbourhood read along the row stays inside a source
// extent of size (in pixels) for a row start position start and a step (16.16). False: the row is skipped.
bool NarrowSpan(int32_t start, int32_t step, int32_t size, int& first, int& last, int32_t lastLow)
{
    // Coordinates are 16.16, and the uint32_t cast makes size << 16 a defined shift. For example,
    // step 0x10000, start 0x8000 and size 10 keep first at 0 and lower last to (0xA0000 - 0x8000 -
    // 0x17FFF) / 0x10000 = 8, whose reads at columns 8 and 9 stay inside.
    if (step < 0)
    {
        // When moving backwards, a start that is already left of 0 only falls further, so no
        // column of the row can be read.
        if ((start >> 16) < 0)
            return false;
        first = std::max(first, static_cast<int>((static_cast<int32_t>(static_cast<uint32_t>(size) << 16) -
                                                  start - (0x20000 + 0x7FFF)) /
                                                 step));
        last = std::min(last, static_cast<int>((lastLow - start) / step));
    }
    else if (step > 0)
    {
        // When moving forwards, a start at or past column size - 1 has no right-hand neighbour for
        // the 2 x 2 read.
        if ((start >> 16) >= size - 1)
            return false;
        first = std::max(first, static_cast<int>((0x10000 - start) / step));
        last = std::min(last, static_cast<int>((static_cast<int32_t>(static_cast<uint32_t>(size) << 16) -
                                                start - (0x10000 + 0x7FFF)) /
                                               step));
    }
    else if (start < 0 || start >= static_cast<int32_t>(static_cast<uint32_t>(size - 1) << 16))
        return false;
    return true;
}

template <RotateBlend Blend, typename Reader>
void RotateRows(const Reader& src, int srcWidth, const TRect<int>& srcRect, uint32_t* destBits, int destWidth,
                const TRect<double>& bounds, float x, float y, const Color& color, double rot, float cx,
                float cy, const uint8_t* clamp)
{
    const double cosA = std::cos(rot);
    const double sinA = std::sin(rot);
    // For each destination column the source position moves by the cosine and sine of the angle in
    // 16.16; rot 0 gives du 0x10000 and dv 0, which is one source pixel per pixel.
    const int32_t du = static_cast<int32_t>(cosA * 65536.0);
    const int32_t dv = static_cast<int32_t>(sinA * 65536.0);
    const int X0 = static_cast<int>(bounds.mX);
    const int Y0 = static_cast<int>(bounds.mY);
    const int lastColumn = static_cast<int>(bounds.mWidth - 1.0);
    const int32_t W = srcRect.mWidth;
    const int32_t H = srcRect.mHeight;
    const size_t srcOrigin = static_cast<size_t>(srcRect.mY) * srcWidth + srcRect.mX;

    const uint32_t tr = color.mRed, tg = color.mGreen, tb = color.mBlue, ta = color.mAlpha;
    const uint32_t pr = (tr * ta) / 255, pg = (tg * ta) / 255, pb = (tb * ta) / 255;

    for (int row = 0; row < bounds.mHeight; row++)
    {
        float rx = static_cast<float>(X0) - cx - x;
        float ry = static_cast<float>(Y0 + row) - cy - y;
        // The source point of the row's first pixel is found by turning the destination point back
        // about (cx, cy), which inverts the mapping used in BltRotatedClipHelper.
        int32_t U = static_cast<int32_t>((rx * cosA - ry * sinA + cx) * 65536.0);
        int32_t V = static_cast<int32_t>((ry * cosA + rx * sinA + cy) * 65536.0);
        int first = 0;
        int last = lastColumn;
        // U is narrowed with a last limit of 0x7FFF and V with 0. If either check fails, or the
        // two together leave an empty span, the whole row is skipped.
        if (!NarrowSpan(U, du, W, first, last, 0x7FFF) || !NarrowSpan(V, dv, H, first, last, 0))
            continue;
        if (first > last)
            continue;

        int32_t u = static_cast<int32_t>(U + static_cast<int64_t>(first) * du);
        int32_t v = static_cast<int32_t>(V + static_cast<int64_t>(first) * dv);
        uint32_t* d = destBits + static_cast<size_t>(Y0 + row) * destWidth + X0 + first;
        for (int i = first; i <= last; i++, u += du, v += dv, d++)
        {
            const size_t at =
                srcOrigin + static_cast<size_t>(v >> 16) * srcWidth + static_cast<size_t>(u >> 16);
            const uint32_t p[4] = {src[at], src[at + 1], src[at + srcWidth], src[at + srcWidth + 1]};
            // Clearing the low bit and adding 1 keeps each fraction between 1 and 0xFFFF, so
            // 0x10000 - fx is never 0 and every product of two factors fits in 32 bits.
            const uint32_t fx = (static_cast<uint32_t>(u) & 0xFFFE) + 1;
            const uint32_t fy = (static_cast<uint32_t>(v) & 0xFFFE) + 1;
            const uint32_t w[4] = {((0x10000 - fx) * (0x10000 - fy)) >> 16, (fx * (0x10000 - fy)) >> 16,
                                   ((0x10000 - fx) * fy) >> 16, (fx * fy) >> 16};
            uint32_t ak[4];
            uint32_t a = 0;
            for (int k = 0; k < 4; k++)
            {
                // Each ak is a source alpha weighted by its share of the neighbourhood. Their sum
                // a is the sample's alpha, from 0 to 255, and an alpha of zero leaves the
                // destination pixel as it is.
                ak[k] = ((p[k] >> 24) * w[k]) >> 16;
                a += ak[k];
            }
            if (a == 0)
                continue;

            uint32_t sr = 0, sg = 0, sb = 0;
            if constexpr (Blend == RotateBlend::NormalTinted)
            {
                a = 0;
                for (int k = 0; k < 4; k++)
                {
                    ak[k] = (ak[k] * ta) >> 8;
                    a += ak[k];
                }
                for (int k = 0; k < 4; k++)
                {
                    // Red is multiplied by tr + 1 inside the sum and then shifted by 16, while
                    // green and blue are shifted first; tr 255 gives a factor of 256, the same
                    // result as the white variant's shift by 8.
                    sr += ((p[k] >> 16) & 0xFF) * ak[k] * (tr + 1);
                    sg += ((p[k] >> 8) & 0xFF) * ak[k];
                    sb += (p[k] & 0xFF) * ak[k];
                }
                sr >>= 16;
                sg = ((sg >> 8) * (tg + 1)) >> 8;
                sb = ((sb >> 8) * (tb + 1)) >> 8;
            }
            else
            {
                for (int k = 0; k < 4; k++)
                {
                    sr += ((p[k] >> 16) & 0xFF) * ak[k];
                    sg += ((p[k] >> 8) & 0xFF) * ak[k];
                    sb += (p[k] & 0xFF) * ak[k];
                }
                if constexpr (Blend == RotateBlend::AdditiveTinted)
                {
                    // The additive tint scales each premultiplied channel by the premultiplied
                    // tint over 256; red shifts before multiplying and green and blue after, and
                    // both orders stay within 32 bits.
                    sr = ((sr >> 8) * pr) >> 8;
                    sg = (sg * pg) >> 16;
                    sb = (sb * pb) >> 16;
                }
                else
                {
                    sr >>= 8;
                    sg >>= 8;
                    sb >>= 8;
                }
            }

            const uint32_t dw = *d;
            // The additive modes add the sample to each destination channel through the clamp
            // table, at an index of up to 255 plus the sample, and keep the destination alpha.
            if constexpr (Blend == RotateBlend::AdditiveWhite || Blend == RotateBlend::AdditiveTinted)
            {
                *d = (dw & 0xFF000000) | uint32_t(clamp[((dw >> 16) & 0xFF) + sr]) << 16 |
                     uint32_t(clamp[((dw >> 8) & 0xFF) + sg]) << 8 | clamp[(dw & 0xFF) + sb];
            }
            else if (a > 250)
                *d = 0xFF000000 | sr << 16 | sg << 8 | sb;
            else
            {
                // Samples above alpha 250 are written as opaque with their premultiplied colour
                // before reaching this point. Below that, alpha combines as coverage: a 128 over
                // da 255 gives newAlpha 256, stored as 255, and over da 0 it gives 128, stored as
                // 127.
                const uint32_t da = dw >> 24;
                const uint32_t newAlpha = 256 - (((256 - a) * (256 - da)) >> 8);
                // A tint of alpha below 2 can scale every weight to 0; over a transparent pixel the new alpha
                // is then 0 and the pixel stays as it is.
                if (newAlpha == 0)
                    continue;
                const uint32_t ia = 256 - a;
                // The sample plus the destination's premultiplied colour times 256 - a is divided
                // by newAlpha, which turns it back into straight colour; over a transparent pixel
                // with a 128, red becomes sr * 256 / 128, twice sr.
                const uint32_t r = (((sr << 8) + ia * ((((dw >> 16) & 0xFF) * da) >> 8)) / newAlpha) & 0xFF;
                const uint32_t g = (((sg << 8) + ia * ((((dw >> 8) & 0xFF) * da) >> 8)) / newAlpha) & 0xFF;
                const uint32_t b = (((sb << 8) + ia * (((dw & 0xFF) * da) >> 8)) / newAlpha) & 0xFF;
                *d = (newAlpha - 1) << 24 | r << 16 | g << 8 | b;
            }
        }
    }
}
} // namespace

void MemoryImage::BltRotated(Image* image, float x, float y, const TRect<int>& srcRect,
                             const TRect<int>& clipRect, const Color& color, int drawMode, double rot,
                             float rotCenterX, float rotCenterY)
{
    // The source is marked drawn before clipping, so a draw that shows nothing still sets the
    // flag; clipped or non-memory sources return without calling BitsChanged.
    image->mDrawn = true;
    TRect<double> bounds;
    if (!BltRotatedClipHelper(x, y, srcRect, clipRect, rot, bounds, rotCenterX, rotCenterY))
        return;
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;

    uint32_t* destBits = GetBits();
    const uint8_t* clamp = mApp->mAddClampTable;
    const bool white = color == Color::White;
    // Each reader type from WithSourceReader creates four variants. drawMode 0 blends normally and
    // any other value adds, and a colour equal to Color::White picks the untinted path.
    WithSourceReader(source,
                     [&](const auto& src)
                     {
                         auto run = [&]<RotateBlend Blend>()
                         {
                             RotateRows<Blend>(src, source->mWidth, srcRect, destBits, mWidth, bounds, x, y,
                                               color, rot, rotCenterX, rotCenterY, clamp);
                         };
                         if (drawMode == 0)
                             white ? run.template operator()<RotateBlend::NormalWhite>()
                                   : run.template operator()<RotateBlend::NormalTinted>();
                         else
                             white ? run.template operator()<RotateBlend::AdditiveWhite>()
                                   : run.template operator()<RotateBlend::AdditiveTinted>();
                     });
    BitsChanged();
}
} // namespace Vexa
