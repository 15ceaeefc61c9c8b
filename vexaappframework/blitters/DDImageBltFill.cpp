// Rectangle fills, aliased lines and the antialiased line of display images, drawn into their locked
// surfaces.
#include "blitters/DDImageBlt.h"

#include "blitters/Rows32.h"
#include "blitters/SurfaceLock.h"
#include "display/DDImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Vexa
{
namespace
{
// Scales an 8-bit channel v into the field m at its place: v * m puts v/256 of the field's range
// at the field's bits, and adding m before the shift rounds up. Example, 5-6-5 red m = 0xF800, v =
// 255: 255 * 0xF800 + 0xF800 = 0xF80000, >> 8 = 0xF800, the full field; without the + m it would
// give 0xF000.
inline uint32_t Rounded(uint32_t v, uint32_t m)
{
    return ((v * m + m) >> 8) & m;
}

// The same scaling without the rounding term; the 32-bit fills and the antialiased line colour use
// this form.
inline uint32_t Plain(uint32_t v, uint32_t m)
{
    return ((v * m) >> 8) & m;
}

// Calls rowOp(row, width) for each row of the rectangle; rows that follow each other in memory without a
// gap (whole rows of a surface without padding) are handed over as one.
template <typename P, typename RowOp>
void EachRow(const BltTarget& t, const TRect<int>& rect, const RowOp& rowOp)
{
    // An empty or negative rectangle draws nothing and calls rowOp not at all.
    if (rect.mWidth <= 0 || rect.mHeight <= 0)
        return;
    P* row = PixelAt<P>(t, rect.mX, rect.mY);
    const ptrdiff_t step = RowStep<P>(t);
    // A row step equal to the width means each row ends where the next begins, so the block is one
    // run of width * height pixels. The product must fit the int width that rowOp takes. Example:
    // a 640-pixel-wide 32-bit surface with pitch 2560 has step 640, and a 640 x 480 rectangle
    // becomes one call of 307200.
    if (step == rect.mWidth && static_cast<int64_t>(rect.mWidth) * rect.mHeight <= INT32_MAX)
        return rowOp(row, rect.mWidth * rect.mHeight);
    // Otherwise each row is handed over on its own, the pointer moving by the signed row step.
    for (int r = 0; r < rect.mHeight; ++r, row += step)
        rowOp(row, rect.mWidth);
}

// Read-modify-write fill: op gets each destination pixel and returns its new value.
template <typename P, typename Op> void FillLoop(const BltTarget& t, const TRect<int>& rect, const Op& op)
{
    EachRow<P>(t, rect,
               [&](P* row, int width)
               {
                   for (int j = 0; j < width; ++j)
                       row[j] = op(row[j]);
               });
}

// The saturating add of per-channel amounts in field units.
struct AddPixel
{
    // Read for the masks, shifts, bit counts and add tables; it must outlive the functor.
    const BltTarget* t;
    // Per-channel amounts already in field units, so a 5-bit field takes amounts 0..31.
    uint32_t ar, ag, ab;
    uint32_t operator()(uint32_t d) const
    {
        const BltTarget& b = *t;
        // The destination field plus its amount indexes the table, which clamps to the field's
        // maximum. Example, a 5-bit red field 28 with amount 10: index 38, table entry min(38, 31)
        // = 31.
        const uint32_t vr = AddField(b.redAdd, b.redBits, ((d & b.redMask) >> b.redShift) + ar);
        const uint32_t vg = AddField(b.greenAdd, b.greenBits, ((d & b.greenMask) >> b.greenShift) + ag);
        const uint32_t vb = AddField(b.blueAdd, b.blueBits, ((d & b.blueMask) >> b.blueShift) + ab);
        // Only the three colour fields are put back, so any bits outside their masks (the top byte
        // of a 32-bit pixel) come out 0.
        return (vr << b.redShift) | (vg << b.greenShift) | (vb << b.blueShift);
    }
};

// Additive amounts of a colour, cut to 0..255 first: ((c * a) / 255) >> (8 - bits).
AddPixel AddAmounts(const BltTarget& t, const Color& color)
{
    const Color c = ClampedColor(color);
    // The channel is weighted by alpha, then its low bits are dropped to fit the field. Example:
    // red 200 at alpha 128 gives 25600 / 255 = 100, and in a 5-bit field 100 >> 3 = 12.
    auto amount = [&](int channel, int bits)
    { return static_cast<uint32_t>((channel * c.mAlpha / 255) >> (8 - bits)); };
    return AddPixel{&t, amount(c.mRed, t.redBits), amount(c.mGreen, t.greenBits),
                    amount(c.mBlue, t.blueBits)};
}

// Fields wider than 8 bits are refused because AddAmounts shifts by 8 - bits, which would be
// negative.
bool HasAddTables(const BltTarget& t)
{
    return t.redAdd != nullptr && t.greenAdd != nullptr && t.blueAdd != nullptr && t.redBits <= 8 &&
           t.greenBits <= 8 && t.blueBits <= 8;
}
} // namespace

// ---- Rectangle fills ----

void DDImage::NormalFillRect(const TRect<int>& rect, const Color& color)
{
    // Images flagged video-only are left untouched by this software fill.
    if (mVideoOnly)
        return;
    // The lock is held to the end of the function; if locking fails, nothing is drawn.
    const SurfaceLock lock(*this);
    if (!lock)
        return;
    const BltTarget& t = lock.Target();
    // The colour is used as given, without clamping; ia = 256 - a is the weight the destination
    // keeps, 1 at a = 255.
    const uint32_t a = static_cast<uint32_t>(color.mAlpha);
    const uint32_t cr = static_cast<uint32_t>(color.mRed);
    const uint32_t cg = static_cast<uint32_t>(color.mGreen);
    const uint32_t cb = static_cast<uint32_t>(color.mBlue);
    const uint32_t mr = t.redMask;
    const uint32_t mg = t.greenMask;
    const uint32_t mb = t.blueMask;
    const uint32_t ia = 256 - a;
    if (t.bitCount == 16)
    {
        if (a == 255)
        {
            // An opaque colour is one packed value stored into every pixel, with no read of the
            // destination.
            const auto c = static_cast<uint16_t>(Rounded(cr, mr) | Rounded(cg, mg) | Rounded(cb, mb));
            EachRow<uint16_t>(t, rect, [c](uint16_t* row, int width) { std::fill_n(row, width, c); });
        }
        else
        {
            // Premultiplies a channel by alpha with rounding. Example: 200 at alpha 128 gives
            // (25600 + 128) >> 8 = 100.
            auto pre = [&](uint32_t v) { return (v * a + 128) >> 8; };
            // The premultiplied colour, already in its fields, is worked out once and added to
            // every scaled destination pixel.
            const uint32_t s = Rounded(pre(cr), mr) + Rounded(pre(cg), mg) + Rounded(pre(cb), mb);
            FillLoop<uint16_t>(t, rect,
                               [=](uint16_t d)
                               {
                                   // Each destination field is scaled by ia; adding m rounds the
                                   // same way Rounded does.
                                   auto term = [&](uint32_t m) { return ((((d & m) * ia + m) >> 8) & m); };
                                   return static_cast<uint16_t>(term(mr) + term(mg) + term(mb) + s);
                               });
        }
    }
    else if (t.bitCount == 32)
    {
        if (a == 255)
        {
            // Adding 0xFF000000 gives every opaque 32-bit fill an alpha byte of 0xFF.
            const uint32_t c = (Plain(cr, mr) + 0xFF000000u) | Plain(cg, mg) | Plain(cb, mb);
            EachRow<uint32_t>(t, rect, [c](uint32_t* row, int width) { Rows32::Store(row, width, c); });
        }
        else
        {
            // The 32-bit blend rounds its premultiplication with 127 where the 16-bit one uses
            // 128.
            auto pre = [&](uint32_t v) { return (v * a + 127) >> 8; };
            // s carries 0xFF000000, so each blended pixel gets that top byte added over its masked
            // colour terms.
            const uint32_t s =
                Rounded(pre(cr), mr) + Rounded(pre(cg), mg) + Rounded(pre(cb), mb) + 0xFF000000u;
            // The fixed layout with an alpha in range (ia 1 to 256) is the row scaling of Rows32.
            if (IsFixed32(t) && a <= 255)
                EachRow<uint32_t>(t, rect,
                                  [=](uint32_t* row, int width) { Rows32::ScaleAdd(row, width, ia, s); });
            else
                FillLoop<uint32_t>(t, rect,
                                   [=](uint32_t d)
                                   {
                                       // The 32-bit destination terms are scaled by ia without a
                                       // rounding term.
                                       auto term = [&](uint32_t m) { return (((d & m) * ia) >> 8) & m; };
                                       return term(mr) + term(mg) + term(mb) + s;
                                   });
        }
    }
}

void DDImage::AdditiveFillRect(const TRect<int>& rect, const Color& color)
{
    if (mVideoOnly)
        return;
    const SurfaceLock lock(*this);
    if (!lock)
        return;
    const BltTarget& t = lock.Target();
    // Without add tables, or with a field wider than 8 bits, the additive fill draws nothing.
    if (HasAddTables(t))
    {
        const AddPixel add = AddAmounts(t, color);
        if (IsFixedAdd32(t))
        {
            // The amounts are packed as 0x00RRGGBB for the byte-wise saturating row add. Example:
            // amounts 100, 50 and 0 give 0x00643200.
            const uint32_t amounts = add.ar << 16 | add.ag << 8 | add.ab;
            EachRow<uint32_t>(t, rect,
                              [=](uint32_t* row, int width) { Rows32::AddSaturate(row, width, amounts); });
        }
        else if (t.bitCount == 16)
            FillLoop<uint16_t>(t, rect, [&](uint16_t d) { return static_cast<uint16_t>(add(d)); });
        else if (t.bitCount == 32)
            FillLoop<uint32_t>(t, rect, add);
    }
}

// ---- Lines ----

namespace
{
// How the major axis is chosen and which fraction enters the initial error.
enum class LineFraction
{
    MinorStart, // x major: frac(start y); y major: frac(start x)
    StartX,     // frac(start x) on both axes
    // No fraction: the initial error holds only the whole-number term.
    None,
};

// A Bresenham walk along the major axis. It plots the start pixel and then one pixel per whole
// major step. The minor coordinate steps whenever the error is positive.
template <typename P, typename Plot>
void WalkLine(const BltTarget& t, double x1, double y1, double x2, double y2, bool exactMajor,
              LineFraction fraction, const Plot& plot)
{
    // The endpoints' bounding box; after a minor step, a pixel outside it ends the walk.
    const double minX = std::min(x1, x2);
    const double maxX = std::max(x1, x2);
    const double minY = std::min(y1, y2);
    const double maxY = std::max(y1, y2);
    double dx = x2 - x1;
    double dy = y2 - y1;
    // exactMajor compares the exact deltas, otherwise their truncations. Example: dx = 3.6, dy =
    // 3.2 is x major exactly, but y major when truncated (3 < 3 is false).
    const bool xMajor = exactMajor ? std::fabs(dy) < std::fabs(dx)
                                   : std::abs(static_cast<int32_t>(dy)) < std::abs(static_cast<int32_t>(dx));
    int minorStep = 1;
    // Swapping the endpoints makes the major delta non-negative, so the walk always moves forward
    // along the major axis.
    if (xMajor ? dx < 0 : dy < 0)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
        dx = -dx;
        dy = -dy;
    }
    // The minor delta is made non-negative; its sign is kept in minorStep, which the pointer and
    // coordinate steps use.
    if (xMajor ? dy < 0 : dx < 0)
    {
        (xMajor ? dy : dx) = -(xMajor ? dy : dx);
        minorStep = -1;
    }
    int x = static_cast<int32_t>(x1);
    int y = static_cast<int32_t>(y1);
    const ptrdiff_t rowStep = RowStep<P>(t);
    P* p = PixelAt<P>(t, x, y);
    // The start pixel is plotted before the loop, so a line whose endpoints share one pixel still
    // draws that pixel.
    plot(p);
    const double dMajor = xMajor ? dx : dy;
    const double dMinor = xMajor ? dy : dx;
    double f = 0.0;
    if (fraction == LineFraction::StartX)
        f = x1 - static_cast<int32_t>(x1);
    else if (fraction == LineFraction::MinorStart)
        f = xMajor ? y1 - static_cast<int32_t>(y1) : x1 - static_cast<int32_t>(x1);
    // The error is 2 * dMinor - dMajor, plus 2 * dMinor times the chosen fraction, each part
    // truncated on its own. Example: dMajor = 10, dMinor = 4, f = 0.5 gives (8 - 10) + 8 * 0.5 =
    // 2.
    int32_t e = static_cast<int32_t>(static_cast<int32_t>(2 * dMinor - dMajor) +
                                     static_cast<int32_t>(2 * dMinor) * f);
    // st raises the error on steps along the major axis only; dg lowers it on diagonal steps, and
    // dg is never positive because dMinor does not exceed dMajor.
    const int32_t st = static_cast<int32_t>(2 * dMinor);
    const int32_t dg = static_cast<int32_t>(2 * (dMinor - dMajor));
    const double endMajor = xMajor ? x2 : y2;
    // Along x the pointer moves one pixel; along y it moves one row (pitch / pixel size). The
    // minor move carries the sign of minorStep.
    const ptrdiff_t majorPtr = xMajor ? 1 : rowStep;
    const ptrdiff_t minorPtr = xMajor ? rowStep * minorStep : minorStep;
    // j runs from the truncated start + 1 while j does not pass the exact end. Example: a start of
    // 2.7 and an end of 6.2 visit 3, 4, 5 and 6, four pixels after the start.
    for (int j = static_cast<int32_t>((xMajor ? x1 : y1) + 1.0); static_cast<double>(j) <= endMajor; ++j)
    {
        p += majorPtr;
        (xMajor ? x : y) = j;
        if (e > 0)
        {
            e += dg;
            (xMajor ? y : x) += minorStep;
            p += minorPtr;
            // The bounds are tested only after a minor step, the only move that can carry the walk
            // off the endpoints' box.
            if (x < minX || y < minY || x > maxX || y > maxY)
                break;
        }
        else
            e += st;
        plot(p);
    }
}

template <typename P>
void NormalLine(const BltTarget& t, double x1, double y1, double x2, double y2, const Color& color)
{
    const uint32_t ca = static_cast<uint32_t>(color.mAlpha);
    const uint32_t ch[3] = {static_cast<uint32_t>(color.mRed), static_cast<uint32_t>(color.mGreen),
                            static_cast<uint32_t>(color.mBlue)};
    const uint32_t masks[3] = {t.redMask, t.greenMask, t.blueMask};
    // Only the opaque 16-bit line picks its major axis from the exact deltas.
    const bool is16 = sizeof(P) == 2;
    if (ca == 255)
    {
        uint32_t pc = 0;
        for (int i = 0; i < 3; ++i)
            pc |= ((ch[i] * masks[i] + (masks[i] >> 1)) >> 8) & masks[i];
        const auto value = static_cast<P>(pc);
        WalkLine<P>(t, x1, y1, x2, y2, is16, LineFraction::MinorStart, [value](P* p) { *p = value; });
        return;
    }
    // q is the colour premultiplied by alpha and packed into the fields, rounded at both steps; it
    // is added to each blended pixel.
    uint32_t q = 0;
    for (int i = 0; i < 3; ++i)
        q += (((((ch[i] * ca + 128) >> 8) * masks[i]) + (masks[i] >> 1)) >> 8) & masks[i];
    const uint32_t ia = 256 - ca;
    // Each destination field is scaled by 256 - alpha with half-mask rounding, then q is added.
    auto blend = [=](P* p)
    {
        const uint32_t d = *p;
        uint32_t out = q;
        for (int i = 0; i < 3; ++i)
            out += (((d & masks[i]) * ia + (masks[i] >> 1)) >> 8) & masks[i];
        *p = static_cast<P>(out);
    };
    // Translucent lines choose the major axis from the truncated deltas. 16-bit ones start from
    // the minor fraction, 32-bit ones from the fraction of the start x.
    WalkLine<P>(t, x1, y1, x2, y2, false, is16 ? LineFraction::MinorStart : LineFraction::StartX, blend);
}
} // namespace

void DDImage::NormalDrawLine(double startX, double startY, double endX, double endY, const Color& color)
{
    if (mVideoOnly)
        return;
    const SurfaceLock lock(*this);
    if (!lock)
        return;
    const BltTarget& t = lock.Target();
    // Pixel sizes other than 16 and 32 bits draw nothing.
    if (t.bitCount == 16)
        NormalLine<uint16_t>(t, startX, startY, endX, endY, color);
    else if (t.bitCount == 32)
        NormalLine<uint32_t>(t, startX, startY, endX, endY, color);
}

void DDImage::AdditiveDrawLine(double startX, double startY, double endX, double endY, const Color& color)
{
    if (mVideoOnly)
        return;
    const SurfaceLock lock(*this);
    if (!lock)
        return;
    const BltTarget& t = lock.Target();
    if (HasAddTables(t))
    {
        const AddPixel add = AddAmounts(t, color);
        // The 16-bit additive line starts its error from the minor fraction; the 32-bit one uses
        // no fraction.
        if (t.bitCount == 16)
            WalkLine<uint16_t>(t, startX, startY, endX, endY, false, LineFraction::MinorStart,
                               [&](uint16_t* p) { *p = static_cast<uint16_t>(add(*p)); });
        else if (t.bitCount == 32)
            WalkLine<uint32_t>(t, startX, startY, endX, endY, false, LineFraction::None,
                               [&](uint32_t* p) { *p = add(*p); });
    }
}

// ---- Antialiased line ----

namespace
{
// Blend of one pixel with the packed colour at weight w (0..255, already scaled by the colour's alpha).
struct AABlend32
{
    // The colour packed into the destination's fields.
    uint32_t pc;
    // Red and blue are blended in one multiply: each 8-bit field times a weight totalling 256
    // stays below 0xFF00, so they cannot run into each other. Green is done alone. The top byte
    // comes out 0.
    uint32_t operator()(uint32_t d, uint32_t w) const
    {
        return ((((pc & kRB) * w + (d & kRB) * (256 - w)) >> 8) & kRB) |
               ((((pc & kG8) * w + (d & kG8) * (256 - w)) >> 8) & kG8);
    }
};

// The blend works on the spread form. The weights are cut to 5 bits (w >> 3 and (256 - w) >> 3, at
// most 32), so each field times its weight stays below the next field before the shift back.
template <uint32_t K> struct AABlendSpread
{
    uint32_t pc;
    uint16_t operator()(uint16_t d, uint32_t w) const
    {
        return static_cast<uint16_t>(Fold(((Spread<K>(pc) * (w >> 3)) >> 5) & K) +
                                     Fold(((Spread<K>(d) * ((256 - w) >> 3)) >> 5) & K));
    }
};

// The 16-bit blend for any other masks, one channel at a time with the full 8-bit weights.
struct AABlendMask16
{
    uint32_t pc, mr, mg, mb;
    uint16_t operator()(uint16_t d, uint32_t w) const
    {
        auto term = [&](uint32_t m) { return ((((pc & m) * w + (d & m) * (256 - w)) >> 8) & m); };
        return static_cast<uint16_t>(term(mr) | term(mg) | term(mb));
    }
};

// A Wu-style line: a 16.16 accumulator holds the minor-axis fraction. Each step along the major
// axis draws two pixels whose weights add up to 255.
template <typename P, typename Blend>
void AALine(const BltTarget& t, int imageHeight, double x1, double y1, double x2, double y2, uint32_t ca,
            const Blend& blend)
{
    int X1 = static_cast<int32_t>(x1);
    int Y1 = static_cast<int32_t>(y1);
    int X2 = static_cast<int32_t>(x2);
    int Y2 = static_cast<int32_t>(y2);
    // The ends are swapped so the walk always goes down the rows.
    if (Y1 > Y2)
    {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int DX = X2 - X1;
    const int DY = Y2 - Y1;
    double ex = x2 - x1;
    const double ey = y2 - y1;
    int xdir = 1;
    // A leftward line walks with xdir = -1, and its deltas are made non-negative.
    if (DX < 0)
    {
        DX = -DX;
        ex = -ex;
        xdir = -1;
    }
    // rowLength is the pitch in pixels, read as unsigned.
    const int rowLength = static_cast<int>(static_cast<uint32_t>(t.pitch) >> (sizeof(P) == 4 ? 2 : 1));
    // The starting fraction is the product of the start's x and y fractions in 16.16. Example: a
    // start at (2.5, 3.5) gives 0.25 * 65536 = 16384.
    uint32_t acc = static_cast<uint32_t>(std::fabs(x1 - X1) * std::fabs(y1 - Y1) * 65536.0);
    // A translucent colour scales each weight by (alpha + 1) / 256. Example: w = 255 at alpha 128
    // gives 255 * 129 >> 8 = 128.
    auto plot = [&](int x, int y, uint32_t w)
    {
        if (ca != 255)
            w = (w * (ca + 1)) >> 8;
        P* p = PixelAt<P>(t, x, y);
        *p = blend(*p, w);
    };
    // A negative quotient (a whole minor difference of 0 with a negative exact one) steps by 0.
    auto stepOf = [](double q)
    {
        const double v = q * 65536.0;
        return v > 0.0 ? static_cast<uint32_t>(std::min(v, 4294967295.0)) : 0u;
    };
    int col = X1;
    int row = Y1;
    // The start pixel's weight is 255 minus the fraction's high byte. Example: acc = 16384 gives
    // 64, so weight 191.
    plot(col, row, 255 - ((acc >> 8) & 0xFF));
    if (DX < DY)
    {
        // Steep lines step one row at a time, with the x slope as a 16.16 step.
        const uint32_t step = stepOf(ex / ey);
        for (int i = 0; i < DY - 1; ++i)
        {
            acc += step;
            // Once the fraction passes one whole texel, the column moves by one in the walk's
            // direction and the whole part is dropped.
            if (acc > 0xFFFF)
            {
                acc &= 0xFFFF;
                col += xdir;
            }
            ++row;
            // The whole end points truncate toward zero while the step follows the exact ones, so a walk
            // to the left can carry one column past its end: a column outside the row is not written,
            // since it would land in the neighbouring row.
            if (col >= 0 && col < rowLength)
                plot(col, row, 255 - ((acc >> 8) & 0xFF));
            // The next column in the walk's direction takes the complementary weight, the
            // fraction's high byte.
            const int next = col + xdir;
            if (col < rowLength - 1 && next >= 0 && next < rowLength)
                plot(next, row, (acc >> 8) & 0xFF);
        }
    }
    else if (DX > 0)
    {
        // Shallow lines step one column at a time, with the y slope as the step; a line with DX
        // and DY both 0 draws only its two end pixels.
        const uint32_t step = stepOf(ey / ex);
        for (int i = 0; i < DX - 1; ++i)
        {
            acc += step;
            if (acc > 0xFFFF)
            {
                acc &= 0xFFFF;
                ++row;
            }
            col += xdir;
            plot(col, row, 255 - ((acc >> 8) & 0xFF));
            // The pixel below is drawn only while it is still inside the image.
            if (row < imageHeight - 1)
                plot(col, row + 1, (acc >> 8) & 0xFF);
        }
    }
    // The end pixel is drawn with the weight left in the accumulator.
    plot(X2, Y2, 255 - ((acc >> 8) & 0xFF));
}
} // namespace

void DDImage::NormalDrawLineAA(double startX, double startY, double endX, double endY, const Color& color)
{
    const SurfaceLock lock(*this);
    if (!lock)
        return;
    const BltTarget& t = lock.Target();
    uint32_t pc = 0;
    const uint32_t ch[3] = {static_cast<uint32_t>(color.mRed), static_cast<uint32_t>(color.mGreen),
                            static_cast<uint32_t>(color.mBlue)};
    const uint32_t masks[3] = {t.redMask, t.greenMask, t.blueMask};
    // The colour is packed into the destination's fields without rounding; alpha stays apart and
    // is applied per pixel by AALine.
    for (int i = 0; i < 3; ++i)
        pc |= ((ch[i] * masks[i]) >> 8) & masks[i];
    const auto ca = static_cast<uint32_t>(color.mAlpha);
    // The blend is chosen by the destination format; with no known format, nothing is drawn.
    switch (FormatOf(t))
    {
    case BltFormat::P32:
        AALine<uint32_t>(t, mHeight, startX, startY, endX, endY, ca, AABlend32{pc});
        break;
    case BltFormat::P565:
        AALine<uint16_t>(t, mHeight, startX, startY, endX, endY, ca, AABlendSpread<kSpread565>{pc});
        break;
    case BltFormat::P555:
        AALine<uint16_t>(t, mHeight, startX, startY, endX, endY, ca, AABlendSpread<kSpread555>{pc});
        break;
    case BltFormat::P16:
        AALine<uint16_t>(t, mHeight, startX, startY, endX, endY, ca,
                         AABlendMask16{pc, t.redMask, t.greenMask, t.blueMask});
        break;
    case BltFormat::None:
        break;
    }
}

void DDImage::AdditiveDrawLineAA(double, double, double, double, const Color&) {}
} // namespace Vexa
