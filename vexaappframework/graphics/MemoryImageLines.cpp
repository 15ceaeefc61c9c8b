// MemoryImage software lines: horizontal and vertical lines as fills, plain lines (normal and additive blend)
// and antialiased lines.
#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/MemoryImage.h"
#include "graphics/MemoryImageBlend.h"
#include "app/VexaAppBase.h"

namespace Vexa
{
// ---- Dispatch ----

// Horizontal and vertical lines become one-pixel-wide fills, whatever the draw mode; the fill marks the image
// changed itself.
static bool FillStraightLine(Image* image, double x1, double y1, double x2, double y2, const Color& color,
                             int drawMode)
{
    if (y1 == y2)
    {
        int left = static_cast<int>(std::min(x1, x2));
        int right = static_cast<int>(std::max(x1, x2));
        image->FillRect(
            TRect<int>(left, static_cast<int>(y1), right - left + 1, static_cast<int>(y2 - y1 + 1.0)), color,
            drawMode);
        return true;
    }
    if (x1 == x2)
    {
        int top = static_cast<int>(std::min(y1, y2));
        int bottom = static_cast<int>(std::max(y1, y2));
        image->FillRect(
            TRect<int>(static_cast<int>(x1), top, static_cast<int>(x2 - x1 + 1.0), bottom - top + 1), color,
            drawMode);
        return true;
    }
    return false;
}

void MemoryImage::DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                           int drawMode)
{
    if (FillStraightLine(this, startX, startY, endX, endY, color, drawMode))
        return;
    if (drawMode == 0)
        NormalDrawLine(startX, startY, endX, endY, color);
    else if (drawMode == 1)
        AdditiveDrawLine(startX, startY, endX, endY, color);
    BitsChanged();
}

void MemoryImage::DrawLineAA(double startX, double startY, double endX, double endY, const Color& color,
                             int drawMode)
{
    if (FillStraightLine(this, startX, startY, endX, endY, color, drawMode))
        return;
    if (drawMode == 0)
        NormalDrawLineAA(startX, startY, endX, endY, color);
    else if (drawMode == 1)
        AdditiveDrawLineAA(startX, startY, endX, endY, color);
    BitsChanged();
}

// ---- Plain lines ----

namespace
{
// Steps a plain line one pixel per column (x-major) or row (y-major) with an integer error term and calls
// plot(pixel index) for every pixel. The first pixel is always plotted; the line stops without a word when a
// step of the minor coordinate would leave the box of its two end points. exactStart selects the error
// term that accounts for the fractional start of the minor coordinate. Pixels outside the image are not
// plotted: the caller's line clipping can move an end point along the line past the clip window (an end
// point left between the last pixel and the window's edge), and then the end points need not lie inside.
template <typename Plot>
void StepPlainLine(double x1, double y1, double x2, double y2, int width, int height, bool exactStart,
                   Plot plot)
{
    const double left = std::min(x1, x2), top = std::min(y1, y2);
    const double right = std::max(x1, x2), bottom = std::max(y1, y2);
    double dx = x2 - x1;
    double dy = y2 - y1;
    auto trunc = [](double v) { return static_cast<int>(v); };
    auto outside = [&](int x, int y) { return x < left || y < top || x > right || y > bottom; };
    auto plotInside = [&](int x, int y)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            plot(static_cast<size_t>(y) * width + x);
    };

    if (std::abs(trunc(dy)) < std::abs(trunc(dx)))
    {
        if (dx < 0)
        {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        int ystep = 1;
        if (dy < 0)
        {
            dy = -dy;
            ystep = -1;
        }
        int y = trunc(y1);
        plotInside(trunc(x1), y);
        int e =
            exactStart ? trunc(trunc(2 * dy - dx) + trunc(2 * dy) * (y1 - trunc(y1))) : trunc(2 * dy - dx);
        int straight = trunc(2 * dy);
        int diagonal = trunc(2 * (dy - dx));
        for (int x = trunc(x1 + 1.0); x <= x2; x++)
        {
            if (e > 0)
            {
                y += ystep;
                if (outside(x, y))
                    return;
                e += diagonal;
            }
            else
                e += straight;
            plotInside(x, y);
        }
    }
    else
    {
        if (dy < 0)
        {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        int xstep = 1;
        if (dx < 0)
        {
            dx = -dx;
            xstep = -1;
        }
        int x = trunc(x1);
        plotInside(x, trunc(y1));
        int e =
            exactStart ? trunc(trunc(2 * dx - dy) + trunc(2 * dx) * (x1 - trunc(x1))) : trunc(2 * dx - dy);
        int straight = trunc(2 * dx);
        int diagonal = trunc(2 * (dx - dy));
        for (int y = trunc(y1 + 1.0); y <= y2; y++)
        {
            if (e > 0)
            {
                x += xstep;
                if (outside(x, y))
                    return;
                e += diagonal;
            }
            else
                e += straight;
            plotInside(x, y);
        }
    }
}
} // namespace

void MemoryImage::NormalDrawLine(double startX, double startY, double endX, double endY, const Color& color)
{
    uint32_t* bits = GetBits();
    const uint32_t ca = color.mAlpha;
    if (ca == 255)
    {
        uint32_t r = (color.mRed * 255 + 127) >> 8;
        uint32_t g = (color.mGreen * 255 + 127) >> 8;
        uint32_t b = (color.mBlue * 255 + 127) >> 8;
        uint32_t pixel = 0xFF000000 | r << 16 | g << 8 | b;
        StepPlainLine(startX, startY, endX, endY, mWidth, mHeight, true, [&](size_t i) { bits[i] = pixel; });
        return;
    }

    // The colour is premultiplied once; each pixel keeps (256 - Ca) of its colour and gets the over-blended
    // alpha, so a translucent line darkens or tints what it crosses without making it transparent.
    auto premultiply = [&](uint32_t c) { return ((((c * ca + 128) >> 8) * 255 + 127) >> 8); };
    const uint32_t pr = premultiply(color.mRed), pg = premultiply(color.mGreen),
                   pb = premultiply(color.mBlue);
    const uint32_t keep = 256 - ca;
    const OverBlendTables& tables = GetOverBlendTables();
    StepPlainLine(startX, startY, endX, endY, mWidth, mHeight, true,
                  [&](size_t i)
                  {
                      uint32_t d = bits[i];
                      uint32_t r = ((((d >> 16) & 0xFF) * keep + 127) >> 8) + pr;
                      uint32_t g = ((((d >> 8) & 0xFF) * keep + 127) >> 8) + pg;
                      uint32_t b = (((d & 0xFF) * keep + 127) >> 8) + pb;
                      uint32_t alpha = tables.mNewAlpha[(d >> 24) << 8 | ca];
                      bits[i] = alpha << 24 | r << 16 | g << 8 | b;
                  });
}

void MemoryImage::AdditiveDrawLine(double startX, double startY, double endX, double endY, const Color& color)
{
    uint32_t* bits = GetBits();
    const uint8_t* clamp = mApp->mAddClampTable;
    const uint32_t kr = (color.mRed * color.mAlpha) / 255;
    const uint32_t kg = (color.mGreen * color.mAlpha) / 255;
    const uint32_t kb = (color.mBlue * color.mAlpha) / 255;
    StepPlainLine(startX, startY, endX, endY, mWidth, mHeight, false,
                  [&](size_t i)
                  {
                      uint32_t d = bits[i];
                      bits[i] = 0xFF000000 | uint32_t(clamp[((d >> 16) & 0xFF) + kr]) << 16 |
                                uint32_t(clamp[((d >> 8) & 0xFF) + kg]) << 8 | clamp[(d & 0xFF) + kb];
                  });
}

// ---- Antialiased lines ----

// A 16.16 step from a ratio of deltas. A negative ratio (the exact and the truncated minor deltas differ in
// sign) would move the line the wrong way as an unsigned step, so it counts as 0.
static uint32_t FixedStep(double ratio)
{
    double v = ratio * 65536.0;
    if (!(v > 0.0))
        return 0;
    if (v >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(v);
}

void MemoryImage::NormalDrawLineAA(double startX, double startY, double endX, double endY, const Color& color)
{
    uint32_t* bits = GetBits();
    const uint32_t ca = color.mAlpha;
    const uint32_t cr = color.mRed, cg = color.mGreen, cb = color.mBlue;
    const OverBlendTables& tables = GetOverBlendTables();

    // Every write is kept inside the image: the 16.16 stepping can run a pixel past the end point.
    auto blend = [&](int x, int y, uint32_t w)
    {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        uint32_t a = ca == 255 ? w : (w * (ca + 1)) >> 8;
        if (a == 0)
            return;
        uint32_t& pixel = bits[static_cast<size_t>(y) * mWidth + x];
        uint32_t d = pixel;
        uint32_t key = (d >> 24) << 8 | a;
        uint32_t f = tables.mWeight[key];
        uint32_t g = 256 - f;
        uint32_t r = (cr * f + ((d >> 16) & 0xFF) * g) >> 8;
        uint32_t gr = (cg * f + ((d >> 8) & 0xFF) * g) >> 8;
        uint32_t b = (cb * f + (d & 0xFF) * g) >> 8;
        pixel = uint32_t(tables.mNewAlpha[key]) << 24 | r << 16 | gr << 8 | b;
    };

    double x1 = startX, y1 = startY, x2 = endX, y2 = endY;
    int x0 = static_cast<int>(x1), y0 = static_cast<int>(y1);
    int xe = static_cast<int>(x2), ye = static_cast<int>(y2);
    if (ye < y0)
    {
        std::swap(x0, xe);
        std::swap(y0, ye);
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int dx = xe - x0;
    int dy = ye - y0;
    double ddx = x2 - x1;
    double ddy = y2 - y1;
    int xdir = 1;
    if (dx < 0)
    {
        dx = -dx;
        xdir = -1;
        ddx = -ddx;
    }

    uint32_t e = static_cast<uint32_t>(std::abs(x1 - x0) * std::abs(y1 - y0) * 65536.0);
    auto weight = [&]() { return 255 - ((e >> 8) & 255); };
    blend(x0, y0, weight());

    if (dx < dy)
    {
        uint32_t step = FixedStep(ddx / ddy);
        for (int i = 0; i < dy - 1; i++)
        {
            e += step;
            if (e > 0xFFFF)
            {
                e &= 0xFFFF;
                x0 += xdir;
            }
            y0++;
            uint32_t w = weight();
            blend(x0, y0, w);
            if (x0 < mWidth - 1)
                blend(x0 + xdir, y0, 255 - w);
        }
    }
    else
    {
        uint32_t step = FixedStep(ddy / ddx);
        for (int i = 0; i < dx - 1; i++)
        {
            e += step;
            if (e > 0xFFFF)
            {
                e &= 0xFFFF;
                y0++;
            }
            x0 += xdir;
            uint32_t w = weight();
            blend(x0, y0, w);
            if (y0 < mHeight - 1)
                blend(x0, y0 + 1, 255 - w);
        }
    }
    blend(xe, ye, weight());
    BitsChanged();
}

// An additive antialiased line has no drawing of its own, as on the display images: it changes no pixel.
void MemoryImage::AdditiveDrawLineAA(double, double, double, double, const Color&) {}
} // namespace Vexa
