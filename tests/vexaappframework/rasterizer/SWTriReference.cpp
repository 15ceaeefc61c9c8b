// A slow per-pixel reference of the triangle variants of every pixel format.
#include "SWTriReference.h"

#include <algorithm>

using Vexa::SWHelper::SWDiffuse;
using Vexa::SWHelper::SWTextureInfo;
using Vexa::SWHelper::SWVertex;

namespace swref
{
namespace
{
// The low 32 bits of a wide value, as the signed 16.16 word that holds them.
int32_t Low32(__int128 value)
{
    // Masking through the unsigned 128-bit type and then narrowing gives the 32-bit
    // two's-complement wrap, so every helper that ends in Low32 overflows the way plain 32-bit
    // integer arithmetic does instead of keeping the wide value.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned __int128>(value) & 0xFFFFFFFFu));
}

int32_t CeilWhole(int32_t v)
{
    // Ceiling of a 16.16 value as a whole number: adding 0xFFFF pushes any nonzero fraction into
    // the next integer before the arithmetic shift floors. 1.5 (0x18000) gives 0x27FFF >> 16 = 2,
    // 1.0 stays 1, and -0.5 (-0x8000) gives 0x7FFF >> 16 = 0. The sum is wrapped to 32 bits before
    // the shift.
    return Low32(static_cast<__int128>(v) + 0xFFFF) >> 16;
}

int32_t CeilFixed(int32_t v)
{
    // The same ceiling kept in 16.16 form by clearing the fraction instead of shifting: 0x18000
    // becomes 0x20000 (2.0), while 0x10000 stays 0x10000.
    return Low32((static_cast<__int128>(v) + 0xFFFF) & ~static_cast<__int128>(0xFFFF));
}

int64_t Reciprocal(int32_t d)
{
    // 2^48 / d, the factor Quotient multiplies by to divide by a 16.16 value d. The division
    // truncates toward zero, so for d = 5.0 (0x50000) it is 858993459, just under 2^32 / 5. Walk
    // calls it only with nonzero d: its early returns and row ranges rule out a zero height or
    // width.
    return (static_cast<int64_t>(1) << 48) / d;
}

// Bits 32..63 of n x r (the product wraps at 64 bits).
int32_t HighWord(__int128 product)
{
    return Low32(product >> 32);
}

int32_t Quotient(int32_t n, int64_t reciprocal)
{
    // n / d in 16.16 for the d whose Reciprocal is passed: (n x 2^48 / d) >> 32 = n x 65536 / d,
    // floored by the shift. Because the reciprocal is truncated the result can land one unit low:
    // 10.0 / 5.0 gives 0x1FFFF rather than 0x20000.
    return HighWord(static_cast<__int128>(n) * reciprocal);
}

int32_t Product(int32_t p, int32_t q)
{
    // 16.16 multiply floored by the arithmetic shift: 1.5 x 2.0 is 0x18000 x 0x20000 =
    // 0x300000000, >> 16 = 0x30000 (3.0); a negative product floors toward minus infinity.
    return Low32((static_cast<__int128>(p) * q) >> 16);
}

// One vertex after copying: the screen position and the six attributes that Walk interpolates
// linearly across the triangle.
struct Corner
{
    int32_t x;
    int32_t y;
    // All six are 16.16. The colours carry the 0..255 value in their integer part, as Shade reads
    // it with >> 16, and u, v are the texel coordinates handed to the samplers.
    int32_t at[6]; // a, r, g, b, u, v
};

uint32_t Channel(uint32_t word, int shift)
{
    return (word >> shift) & 0xFFu;
}

// The carried alpha as a pixel reads it: an accumulator that stepped below 0 counts as 0.
uint32_t CarriedAlpha(int32_t a)
{
    return a < 0 ? 0u : static_cast<uint32_t>(a);
}

uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    // No masking: each argument must already fit a byte or it spills into the neighbouring lane.
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The pixel that the variant leaves at a covered position.
uint32_t Shade(const Switches& s, uint32_t destination, const int32_t at[6], const SWTextureInfo* texture,
               const SWDiffuse& diffuse)
{
    const uint32_t a = CarriedAlpha(at[0]);
    const uint32_t r = static_cast<uint32_t>(at[1]);
    const uint32_t g = static_cast<uint32_t>(at[2]);
    const uint32_t b = static_cast<uint32_t>(at[3]);
    if (!s.tex)
    {
        // Alpha of 8.0 (0x80000) or less leaves the pixel, above 240.0 (0xF00000) writes the
        // colour's integer parts opaque, and in between the colour is blended with the integer
        // alpha sa.
        if (!s.mod || a <= 0x80000u)
            return destination;
        if (a > 0xF00000u)
            return Pack(255, Channel(r, 16), Channel(g, 16), Channel(b, 16));
        const uint32_t sa = a >> 16;
        // The colours are premultiplied by sa with different precision: red keeps its 16 fraction
        // bits (r x sa >> 24), green 8 (g >> 8), blue none (b >> 16). Red 200.0, green 100.0, blue
        // 50.0 with sa 240 give 187, 93, 46, and over opaque black Over8888 then returns
        // 0xFFBB5D2E.
        return Over8888(destination, sa, (r * sa) >> 24, ((g >> 8) * sa) >> 16, ((b >> 16) * sa) >> 8);
    }

    // BLEND selects the bilinear sampler, whose channels come back already weighted by texel
    // alpha; otherwise the nearest texel is read as stored.
    const uint32_t sample =
        s.blend ? BilinearTexel(at[4], at[5], *texture) : NearestTexel(at[4], at[5], *texture);
    // With no texture alpha and no modulator the sample is written whole, its alpha byte forced to
    // 0xFF.
    if (!s.talpha && !s.mod && !s.glob)
        return sample | 0xFF000000u;
    // Without TALPHA the texture counts as fully opaque; with it, a texel alpha of 8 or less
    // leaves the destination.
    const uint32_t sourceAlpha = s.talpha ? sample >> 24 : 255u;
    if (s.talpha && sourceAlpha <= 8)
        return destination;
    uint32_t sa = sourceAlpha;
    uint32_t c[3] = {Channel(sample, 16), Channel(sample, 8), Channel(sample, 0)};
    if (s.mod || s.glob)
    {
        uint32_t f[4];
        // MOD takes the integer parts of the interpolated a, r, g, b, which with GLOB already
        // carry the global colour from Walk; GLOB alone uses the global colour directly. Each
        // factor scales by f / 256, so 255 x 255 >> 8 = 254.
        if (s.mod)
            f[0] = a >> 16, f[1] = r >> 16, f[2] = g >> 16, f[3] = b >> 16;
        else
            f[0] = static_cast<uint32_t>(diffuse.a), f[1] = static_cast<uint32_t>(diffuse.r),
            f[2] = static_cast<uint32_t>(diffuse.g), f[3] = static_cast<uint32_t>(diffuse.b);
        sa = (f[0] * sourceAlpha) >> 8;
        for (int i = 0; i < 3; ++i)
        {
            c[i] = ((c[i] * f[i + 1]) >> 8) & 0xFFu;
            // A bilinear colour already carries texel alpha, so it is scaled by the alpha factor
            // too, keeping it in step with sa.
            if (s.blend)
                c[i] = ((c[i] * f[0]) >> 8) & 0xFFu;
        }
    }
    // The opaque cutoff applies after modulation: with global alpha 240 and an opaque texel, sa =
    // 240 x 255 >> 8 = 239 and the pixel blends, while 241 gives 240 and writes alpha 255 with the
    // colour unscaled.
    if (sa >= 240)
        return Pack(255, c[0], c[1], c[2]);
    // Nearest samples are premultiplied here; bilinear ones were already weighted by the sampler.
    if (!s.blend)
        for (uint32_t& channel : c)
            channel = (channel * sa) >> 8;
    return Over8888(destination, sa, c[0], c[1], c[2]);
}
} // namespace

Switches SlotSwitches(int slot)
{
    // Bit 16 is TEX, 8 TALPHA, 4 MOD, 2 GLOB, 1 BLEND: slot 4 is MOD alone, and slot 13 is TALPHA,
    // MOD and BLEND.
    return {(slot & 16) != 0, (slot & 8) != 0, (slot & 4) != 0, (slot & 2) != 0, (slot & 1) != 0};
}

uint32_t NearestTexel(int32_t u, int32_t v, const SWTextureInfo& texture)
{
    // Coordinates are read as unsigned 16.16, so a negative u or v becomes a column or row near
    // 65535 rather than a negative one; u = -1 gives column 0xFFFF.
    const uint32_t column = static_cast<uint32_t>(u) >> 16;
    const uint32_t row = static_cast<uint32_t>(v) >> 16;
    // Row-major index formed in 64 bits, then truncated to 32. A column at or past the width runs
    // into the next row, since only the total texel count is checked.
    const uint32_t index =
        static_cast<uint32_t>(static_cast<uint64_t>(row) * static_cast<uint32_t>(texture.width) + column);
    // Any index outside the array reads as 0, a fully transparent black texel.
    return index < static_cast<uint32_t>(texture.pixelCount) ? texture.pixels[index] : 0u;
}

uint32_t BilinearTexel(int32_t u, int32_t v, const SWTextureInfo& texture)
{
    // Moving back half a texel puts texel centres on whole numbers, so a coordinate at a centre
    // has fraction 0 and puts nearly all the weight on that texel.
    const int64_t su = static_cast<int64_t>(u) - 0x8000;
    const int64_t sv = static_cast<int64_t>(v) - 0x8000;
    // Whole parts by true floor, fractions in 0..0xFFFF.
    const int64_t column = su >= 0 ? su / 65536 : -((-su + 65535) / 65536);
    const int64_t row = sv >= 0 ? sv / 65536 : -((-sv + 65535) / 65536);
    // The fraction's low bit is cleared and 1 added, so fu and fv are odd, from 1 to 65535, never
    // 0 or 65536. At a texel centre fu = fv = 1, giving a main weight of 65535 x 65535 >> 16 =
    // 65534 and 0 for the others; u = 0 gives su = -0x8000, column -1 and fu = 0x8001.
    const uint32_t fu = (static_cast<uint32_t>(su - column * 65536) & 0xFFFEu) + 1;
    const uint32_t fv = (static_cast<uint32_t>(sv - row * 65536) & 0xFFFEu) + 1;
    // Weights in 0..65535 whose sum is at most 65536; each product fits in 32 bits because neither
    // factor exceeds 65535.
    const uint32_t weights[4] = {((65536 - fu) * (65536 - fv)) >> 16, ((65536 - fv) * fu) >> 16,
                                 ((65536 - fu) * fv) >> 16, (fu * fv) >> 16};
    // Right, lower and lower-right neighbours by plain offsets in the linear array, without
    // clamping to the row or column.
    const int64_t offsets[4] = {0, 1, texture.width, static_cast<int64_t>(texture.width) + 1};
    uint32_t alpha = 0;
    uint64_t sums[3] = {0, 0, 0};
    for (int corner = 0; corner < 4; ++corner)
    {
        // A negative index converts to a large unsigned value, falls outside the count and reads
        // 0.
        const uint32_t index = static_cast<uint32_t>(row * texture.width + column + offsets[corner]);
        const uint32_t texel = index < static_cast<uint32_t>(texture.pixelCount) ? texture.pixels[index] : 0u;
        // Each corner's weight is scaled by its texel alpha, so a transparent texel adds neither
        // alpha nor colour, and the channel sums >> 8 return colour already multiplied by the
        // resulting alpha / 256. Half way between opaque red and transparent green, red gets w =
        // 127 and green 0: alpha 127, red 255 x 127 >> 8 = 126, green 0.
        const uint32_t w = ((texel >> 24) * weights[corner]) >> 16;
        alpha += w;
        sums[0] += static_cast<uint64_t>(Channel(texel, 16)) * w;
        sums[1] += static_cast<uint64_t>(Channel(texel, 8)) * w;
        sums[2] += static_cast<uint64_t>(Channel(texel, 0)) * w;
    }
    return Pack(alpha, static_cast<uint32_t>(sums[0] >> 8), static_cast<uint32_t>(sums[1] >> 8),
                static_cast<uint32_t>(sums[2] >> 8));
}

uint32_t Over8888(uint32_t destination, uint32_t sa, uint32_t pr, uint32_t pg, uint32_t pb)
{
    // Coverage combines as n = 256 - (256 - sa)(256 - da) / 256 and is written back as alpha n -
    // 1. n is 0 only when sa and da are both 0, and then the pixel stays as it is. An opaque
    // destination (da 255) with sa 128 gives (128 x 1) >> 8 = 0, so n = 256 and alpha 255.
    const uint32_t da = destination >> 24;
    const uint32_t n = 256 - (((256 - sa) * (256 - da)) >> 8);
    if (n == 0)
        return destination;
    const uint32_t p[3] = {pr, pg, pb};
    uint32_t result = (n - 1) << 24;
    for (int i = 0; i < 3; ++i)
    {
        // The channel is worked in its byte lane of a 32-bit word, the source 8 bits above it.
        const int shift = 16 - 8 * i;
        // The destination colour is premultiplied by its own alpha and (256 - sa) / 256 of it is
        // added to the premultiplied source; dividing by n turns the sum back into a plain colour.
        const uint32_t dc = ((Channel(destination, shift) * da) >> 8) << shift;
        const uint32_t numerator = (256 - sa) * dc + (p[i] << (shift + 8));
        const uint32_t q = numerator / n;
        // Quotients above 255 saturate at 255.
        result |= (q >> shift > 255 ? 255u : (q >> shift) & 0xFFu) << shift;
    }
    return result;
}

namespace
{
// Walks the triangle of `vertices` as the variants of switches `s` do and calls visit(row, column, at) for
// every covered pixel, `at` holding a, r, g, b, u, v there (the colours scaled by the global colour with
// MOD and GLOB).
template <class Visit>
void Walk(const Switches& s, const SWVertex vertices[3], const SWDiffuse& diffuse, Visit visit)
{
    // An untextured variant without MOD has no colour source and draws nothing.
    if (!s.tex && !s.mod)
        return;
    Corner c[3];
    for (int i = 0; i < 3; ++i)
    {
        const SWVertex& v = vertices[i];
        c[i] = {v.x, v.y, {v.a, v.r, v.g, v.b, v.u, v.v}};
        // MOD with GLOB folds the global colour into a, r, g, b at each corner before
        // interpolation, on these copies only: 255.0 x 128 >> 8 = 127.5 and 255.0 x 255 >> 8 =
        // 254.0039.
        if (s.mod && s.glob)
        {
            const int d[4] = {diffuse.a, diffuse.r, diffuse.g, diffuse.b};
            for (int k = 0; k < 4; ++k)
                c[i].at[k] = static_cast<int32_t>(
                    (static_cast<uint32_t>(c[i].at[k]) * static_cast<uint32_t>(d[k])) >> 8);
        }
    }
    // Three compare-exchanges sort the corners by y; a swap needs a strictly greater y, so tied
    // corners keep their input order.
    int order[3] = {0, 1, 2};
    auto exchange = [&](int i, int j)
    {
        if (c[order[i]].y > c[order[j]].y)
            std::swap(order[i], order[j]);
    };
    exchange(0, 1);
    exchange(1, 2);
    exchange(0, 1);
    const Corner& top = c[order[0]];
    const Corner& mid = c[order[1]];
    const Corner& bot = c[order[2]];

    // Row k is sampled at y = k and drawn when top.y <= k < bot.y: a row exactly on the top vertex
    // is drawn, one exactly on the bottom vertex is not.
    const int32_t firstRow = CeilWhole(top.y);
    const int32_t middleRow = CeilWhole(mid.y);
    const int32_t endRow = CeilWhole(bot.y);
    // No whole row lies in [top.y, bot.y), as for three vertices between rows 2 and 3.
    if (firstRow == endRow)
        return;
    const int nAttribs = 6;
    // The long edge runs from top to bottom; its x and every attribute advance by these 16.16
    // amounts per row.
    const int64_t longRecip = Reciprocal(Low32(static_cast<__int128>(bot.y) - top.y));
    const int32_t longStep = Quotient(Low32(static_cast<__int128>(bot.x) - top.x), longRecip);
    int32_t attribStep[6];
    for (int i = 0; i < nAttribs; ++i)
        attribStep[i] = Quotient(Low32(static_cast<__int128>(bot.at[i]) - top.at[i]), longRecip);
    const int32_t upperHeight = Low32(static_cast<__int128>(mid.y) - top.y);
    // Where the long edge crosses mid's height; comparing it with mid.x decides which side the
    // long edge is on.
    const int32_t splitX = Low32(static_cast<__int128>(top.x) + Product(longStep, upperHeight));
    // Mid lying on the long edge means zero width, as with collinear vertices.
    if (mid.x == splitX)
        return;
    const bool longLeft = mid.x > splitX;
    // Distance from top.y down to the first sampled row, from 0 up to just under 1.0.
    const int32_t prestep = Low32(static_cast<__int128>(firstRow) * 65536 - top.y);

    int32_t gradient[6];
    // Attribute change per column: the gap between mid and the long edge at mid's height, divided
    // by their horizontal distance. The subtraction and the product use the unwrapped 128-bit
    // values.
    const int64_t widthRecip = Reciprocal(Low32(static_cast<__int128>(mid.x) - splitX));
    for (int i = 0; i < nAttribs; ++i)
    {
        const __int128 onLong =
            static_cast<__int128>(top.at[i]) + ((static_cast<__int128>(attribStep[i]) * upperHeight) >> 16);
        gradient[i] = HighWord((static_cast<__int128>(mid.at[i]) - onLong) * widthRecip);
    }

    // Columns are clamped to the ceilings of the smallest and largest vertex x, so a span computed
    // from a very steep slope cannot leave the triangle's box.
    const int32_t minColumn = CeilWhole(std::min({top.x, mid.x, bot.x}));
    const int32_t endColumn = CeilWhole(std::max({top.x, mid.x, bot.x}));

    for (int32_t k = firstRow; k < endRow; ++k)
    {
        const int64_t j = k - firstRow;
        // Edge positions are evaluated for each row in closed form from their start, not by adding
        // steps, so rounding does not build up down the triangle.
        const int32_t longX = Low32(static_cast<__int128>(top.x) + Product(longStep, prestep) + j * longStep);
        int32_t shortX;
        // Above middleRow the short edge runs from top to mid with the same prestep; from
        // middleRow on it runs from mid to bottom, prestepped from mid.y to that row.
        if (k < middleRow)
        {
            const int32_t step =
                Quotient(Low32(static_cast<__int128>(mid.x) - top.x), Reciprocal(upperHeight));
            shortX = Low32(static_cast<__int128>(top.x) + Product(step, prestep) + j * step);
        }
        else
        {
            const int32_t step = Quotient(Low32(static_cast<__int128>(bot.x) - mid.x),
                                          Reciprocal(Low32(static_cast<__int128>(bot.y) - mid.y)));
            const int32_t pre = Low32(static_cast<__int128>(middleRow) * 65536 - mid.y);
            shortX = Low32(static_cast<__int128>(mid.x) + Product(step, pre) +
                           static_cast<int64_t>(k - middleRow) * step);
        }
        const int32_t left = longLeft ? longX : shortX;
        const int32_t right = longLeft ? shortX : longX;
        // Columns whose sample x = col satisfies left <= col < right, counted as ceil(right) -
        // ceil(left). Left 2.3 and right 5.0 give 5 - 3 = 2 columns, 3 and 4; a pixel exactly on
        // the right edge is left out.
        const int32_t count = Low32(static_cast<__int128>(CeilFixed(right)) - CeilFixed(left)) >> 16;
        if (count <= 0)
            continue;
        // Start and end are clamped separately, end still counting from the unclamped
        // CeilWhole(left).
        const int32_t start = std::max(CeilWhole(left), minColumn);
        const int32_t end = std::min(CeilWhole(left) + count, endColumn);
        // Horizontal distance from the long edge to the first drawn column, since the gradient is
        // measured from the long edge; it is negative when the long edge is on the right.
        const int32_t q = Low32(static_cast<__int128>(start) * 65536 - longX);
        for (int32_t col = start; col < end; ++col)
        {
            int32_t at[6];
            for (int i = 0; i < nAttribs; ++i)
            {
                // Attribute on the long edge at this row, then carried across to the column by the
                // gradient.
                const int32_t onLong = Low32(static_cast<__int128>(top.at[i]) +
                                             Product(attribStep[i], prestep) + j * attribStep[i]);
                at[i] = Low32(static_cast<__int128>(onLong) + Product(gradient[i], q) +
                              static_cast<int64_t>(col - start) * gradient[i]);
            }
            visit(k, col, at);
        }
    }
}
} // namespace

void DrawTriangle8888(int slot, const SWVertex vertices[3], uint32_t* pixels, unsigned int pitch,
                      const SWTextureInfo* texture, const SWDiffuse& diffuse)
{
    const Switches s = SlotSwitches(slot);
    Walk(s, vertices, diffuse,
         [&](int32_t row, int32_t column, const int32_t at[6])
         {
             // Rows are pitch / 4 words apart, and the index is formed in 64 bits.
             uint32_t& pixel = pixels[static_cast<int64_t>(row) * (pitch / 4) + column];
             pixel = Shade(s, pixel, at, texture, diffuse);
         });
}

// ---- The 0888, 5-6-5 and x-5-5-5 families ----

namespace
{
enum class Outcome
{
    Keep,
    Opaque,
    Blend
};

// What a textured pixel of these families does: keep the destination, write the colour opaque or blend it
// with `alpha`; `weighted` says the colour already carries its alpha (bilinear samples).
struct TexelPlan
{
    Outcome outcome;
    // 0..255; Blend mixes by it, while Opaque ignores it.
    uint32_t alpha;
    uint32_t c[3];
    bool weighted;
};

TexelPlan PlanTexel(const Switches& s, const int32_t at[6], const SWTextureInfo& texture,
                    const SWDiffuse& diffuse)
{
    const uint32_t sample =
        s.blend ? BilinearTexel(at[4], at[5], texture) : NearestTexel(at[4], at[5], texture);
    TexelPlan plan{
        Outcome::Opaque, 255, {Channel(sample, 16), Channel(sample, 8), Channel(sample, 0)}, s.blend};
    const bool modulated = s.mod || s.glob;
    // Without texture alpha and modulators every pixel is the sample, opaque.
    if (!s.talpha && !modulated)
        return plan;
    // Without TALPHA start is 255, so only a texel alpha of 8 or less leaves the destination.
    const uint32_t start = s.talpha ? sample >> 24 : 255u;
    if (start <= 8)
    {
        plan.outcome = Outcome::Keep;
        return plan;
    }
    plan.alpha = start;
    if (modulated)
    {
        uint32_t f[4];
        // The same factors as Shade: MOD takes the interpolated integer parts with alpha clamped
        // at 0, while GLOB alone takes the global colour as it is.
        if (s.mod)
            for (int i = 0; i < 4; ++i)
                f[i] = (i == 0 ? CarriedAlpha(at[0]) : static_cast<uint32_t>(at[i])) >> 16;
        else
            f[0] = static_cast<uint32_t>(diffuse.a), f[1] = static_cast<uint32_t>(diffuse.r),
            f[2] = static_cast<uint32_t>(diffuse.g), f[3] = static_cast<uint32_t>(diffuse.b);
        plan.alpha = (f[0] * start) >> 8;
        for (int i = 0; i < 3; ++i)
        {
            plan.c[i] = ((plan.c[i] * f[i + 1]) >> 8) & 0xFFu;
            if (s.blend)
                plan.c[i] = ((plan.c[i] * f[0]) >> 8) & 0xFFu;
        }
    }
    // Same cutoff as the 8888 family: an alpha of 240 or more is written opaque.
    plan.outcome = plan.alpha >= 240 ? Outcome::Opaque : Outcome::Blend;
    return plan;
}

// The source channels a blend adds: weighted colours as they are, others times alpha / 256.
void BlendSource(const TexelPlan& plan, uint32_t out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = plan.weighted ? plan.c[i] : (plan.c[i] * plan.alpha) >> 8;
}

// 0888: destination channels weighted by (255 - a) / 256, summed with the source as one word.
uint32_t Mix888(uint32_t destination, uint32_t a, const uint32_t source[3])
{
    uint32_t kept[3];
    for (int i = 0; i < 3; ++i)
        kept[i] = (Channel(destination, 16 - 8 * i) * (255 - a)) >> 8;
    return (Pack(0, source[0], source[1], source[2]) + Pack(0, kept[0], kept[1], kept[2])) | 0xFF000000u;
}

uint32_t Shade888(const Switches& s, uint32_t destination, const int32_t at[6], const SWTextureInfo* texture,
                  const SWDiffuse& diffuse)
{
    if (!s.tex)
    {
        const uint32_t a = CarriedAlpha(at[0]);
        const uint32_t r = static_cast<uint32_t>(at[1]);
        const uint32_t g = static_cast<uint32_t>(at[2]);
        const uint32_t b = static_cast<uint32_t>(at[3]);
        // Same thresholds as Shade: 8.0 or less keeps, above 240.0 writes opaque. No MOD test is
        // needed because Walk has already returned for untextured variants without MOD.
        if (a <= 0x80000u)
            return destination;
        if (a > 0xF00000u)
            return Pack(255, Channel(r, 16), Channel(g, 16), Channel(b, 16));
        const uint32_t sa = a >> 16;
        // Red and blue share one product, blue entering as its whole integer part.
        const uint32_t redBlue = ((((r & 0xFF0000u) | (b >> 16)) * sa) >> 8) & 0xFF00FFu;
        // The mask 0xFF00FF keeps the two lanes apart: red 200, blue 50 and sa 128 give (200 << 16
        // | 50) x 128 >> 8 = 100 << 16 | 25, so red 100 and blue 25. Blue's product stays below
        // 2^16 and never reaches red's lane.
        const uint32_t source[3] = {redBlue >> 16, (Channel(g, 16) * sa) >> 8, redBlue & 0xFFu};
        return Mix888(destination, sa, source);
    }
    const TexelPlan plan = PlanTexel(s, at, *texture, diffuse);
    if (plan.outcome == Outcome::Keep)
        return destination;
    if (plan.outcome == Outcome::Opaque)
        return Pack(255, plan.c[0], plan.c[1], plan.c[2]);
    uint32_t source[3];
    BlendSource(plan, source);
    return Mix888(destination, plan.alpha, source);
}

// 16-bit words: red at bit redAt (11 or 10), green of greenBits (6 or 5) at bit 5, blue at bit 0.
struct Layout16
{
    int redAt;
    int greenBits;
};

uint32_t Pack16(const Layout16& l, uint32_t r, uint32_t g, uint32_t b)
{
    // Each channel keeps only its top bits: 5-6-5 packs r 255, g 128, b 64 as 31 << 11 | 32 << 5 |
    // 8.
    return ((r >> 3) << l.redAt) | ((g >> (8 - l.greenBits)) << 5) | (b >> 3);
}

// The destination's fields times ((255 - a) >> 3) / 32, added to the packed source as one 16-bit word.
uint16_t Mix16(const Layout16& l, uint16_t destination, uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    // a = 255 gives f = 0 and drops the destination; a = 0 gives 31, keeping 31/32 of each field,
    // so red 31 becomes 30.
    const uint32_t f = (255 - a) >> 3;
    const uint32_t greenMask = (1u << l.greenBits) - 1;
    const uint32_t kept = ((((destination >> l.redAt) & 31u) * f) >> 5) << l.redAt |
                          ((((destination >> 5) & greenMask) * f) >> 5) << 5 |
                          (((destination & 31u) * f) >> 5);
    return static_cast<uint16_t>((Pack16(l, r, g, b) + kept) & 0xFFFFu);
}

uint16_t Shade16(const Layout16& l, const Switches& s, uint16_t destination, const int32_t at[6],
                 const SWTextureInfo* texture, const SWDiffuse& diffuse)
{
    if (!s.tex)
    {
        const uint32_t a = CarriedAlpha(at[0]);
        const uint32_t r = static_cast<uint32_t>(at[1]);
        const uint32_t g = static_cast<uint32_t>(at[2]);
        const uint32_t b = static_cast<uint32_t>(at[3]);
        // Same untextured thresholds and shared red-blue product as Shade888, packed into the
        // 16-bit layout.
        if (a <= 0x80000u)
            return destination;
        if (a > 0xF00000u)
            return static_cast<uint16_t>(Pack16(l, Channel(r, 16), Channel(g, 16), Channel(b, 16)));
        const uint32_t sa = a >> 16;
        const uint32_t redBlue = ((((r & 0xFF0000u) | (b >> 16)) * sa) >> 8) & 0xFF00FFu;
        return Mix16(l, destination, sa, redBlue >> 16, (Channel(g, 16) * sa) >> 8, redBlue & 0xFFu);
    }
    const TexelPlan plan = PlanTexel(s, at, *texture, diffuse);
    if (plan.outcome == Outcome::Keep)
        return destination;
    if (plan.outcome == Outcome::Opaque)
        return static_cast<uint16_t>(Pack16(l, plan.c[0], plan.c[1], plan.c[2]));
    uint32_t source[3];
    BlendSource(plan, source);
    return Mix16(l, destination, plan.alpha, source[0], source[1], source[2]);
}
} // namespace

void DrawTriangleIn(Format format, int slot, const SWVertex vertices[3], void* pixels, unsigned int pitch,
                    const SWTextureInfo* texture, const SWDiffuse& diffuse)
{
    const Switches s = SlotSwitches(slot);
    if (format == Format::k888)
    {
        auto* words = static_cast<uint32_t*>(pixels);
        Walk(s, vertices, diffuse,
             [&](int32_t row, int32_t column, const int32_t at[6])
             {
                 // 32-bit pixels: rows are pitch >> 2 words apart.
                 uint32_t& pixel = words[static_cast<int64_t>(row) * (pitch >> 2) + column];
                 pixel = Shade888(s, pixel, at, texture, diffuse);
             });
        return;
    }
    // k565 puts red at bit 11 with 6 green bits; any other format takes the x-5-5-5 layout.
    const Layout16 layout = format == Format::k565 ? Layout16{11, 6} : Layout16{10, 5};
    auto* words = static_cast<uint16_t*>(pixels);
    Walk(s, vertices, diffuse,
         [&](int32_t row, int32_t column, const int32_t at[6])
         {
             // 16-bit pixels: rows are pitch >> 1 words apart.
             uint16_t& pixel = words[static_cast<int64_t>(row) * (pitch >> 1) + column];
             pixel = Shade16(layout, s, pixel, at, texture, diffuse);
         });
}
} // namespace swref
