// Stretched and rotated blits of display images: the choice of path (3D, surface blit, memory pixels,
// area-averaged through a kept or temporary copy) and the nearest-sample and bilinear rotated software loops.
#include "blitters/DDImageBlt.h"

#include "blitters/SurfaceLock.h"
#include "display/D3DInterface.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/StretchCopies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vexa
{
namespace
{
// ---- DDI_FastStretch and DDI_FastStretch_Additive ----

struct StretchTerms
{
    // kr, kg and kb are the colour channels scaled by its alpha / 255, as StretchFamily makes
    // them; ca is the colour's alpha.
    const BltTarget* t;
    uint32_t ca, kr, kg, kb;
};

// Normal white: the premultiplied source word is added over the scaled destination; skips alpha 0.
template <typename P> struct StretchNormalWhite
{
    StretchTerms c;
    // Source texels of alpha 0 leave the destination unchanged.
    bool Skip(uint32_t s) const { return (s >> 24) == 0; }
    P Write(P d, uint32_t s) const
    {
        const uint32_t a = s >> 24;
        auto term = [&](uint32_t m) { return (((d & m) * (256 - a)) >> 8) & m; };
        const uint32_t sum = term(c.t->redMask) + term(c.t->greenMask) + term(c.t->blueMask);
        // A 16-bit destination adds only the low half of the source word.
        return static_cast<P>(sizeof(P) == 4 ? sum + s : sum + (s & 0xFFFF));
    }
};

template <typename P> struct StretchNormalTinted
{
    StretchTerms c;
    // The effective alpha is the source alpha times the colour alpha / 255, and a result of 0
    // skips the pixel. Example: source alpha 100 with colour alpha 2 gives 200 / 255 = 0.
    bool Skip(uint32_t s) const { return ((s >> 24) * c.ca) / 255 == 0; }
    P Write(P d, uint32_t s) const
    {
        const uint32_t a = ((s >> 24) * c.ca) / 255;
        auto term = [&](uint32_t m, uint32_t k)
        { return ((((d & m) * (256 - a)) + ((s & m) * k)) >> 8) & m; };
        const uint32_t sum =
            term(c.t->redMask, c.kr) + term(c.t->greenMask, c.kg) + term(c.t->blueMask, c.kb);
        return static_cast<P>(sizeof(P) == 4 ? sum + 0xFF000000u : sum);
    }
};

template <typename P, bool Tinted> struct StretchAdditive
{
    StretchTerms c;
    // Only an all-zero source word is skipped.
    bool Skip(uint32_t s) const { return s == 0; }
    P Write(P d, uint32_t s) const
    {
        const BltTarget& t = *c.t;
        // The source fields are read with the destination's masks and shifts, in field units.
        uint32_t fr = (s & t.redMask) >> t.redShift;
        uint32_t fg = (s & t.greenMask) >> t.greenShift;
        uint32_t fb = (s & t.blueMask) >> t.blueShift;
        if (Tinted)
        {
            // Tinting scales each source field by the premultiplied channel / 256. Example: field
            // 31 with k = 128 gives 15.
            fr = (fr * c.kr) >> 8;
            fg = (fg * c.kg) >> 8;
            fb = (fb * c.kb) >> 8;
        }
        const uint32_t vr = AddField(t.redAdd, t.redBits, ((d & t.redMask) >> t.redShift) + fr);
        const uint32_t vg = AddField(t.greenAdd, t.greenBits, ((d & t.greenMask) >> t.greenShift) + fg);
        const uint32_t vb = AddField(t.blueAdd, t.blueBits, ((d & t.blueMask) >> t.blueShift) + fb);
        const uint32_t out = (vr << t.redShift) | (vg << t.greenShift) | (vb << t.blueShift);
        // 32-bit results get an alpha byte of 0xFF.
        return static_cast<P>(sizeof(P) == 4 ? out + 0xFF000000u : out);
    }
};

// Source positions are 16.16 values held in 64 bits, so that coordinates of 32768 and more stay exact;
// samples are kept inside the source image, which rounding of the fractional rectangle could pass. Every
// row samples the same columns: destination column j takes source column (trunc(S.mX * 65536) + j *
// stepX) >> 16, worked out once per call. rowOp(row, samples, width) draws one row, the destination walking
// by Dir from its first pixel.
template <typename P, int Dir, typename Src, typename RowOp>
void StretchRows(const BltTarget& t, const TRect<int>& d, const TRect<double>& s, const Src& src,
                 int srcWidth, int srcHeight, const RowOp& rowOp)
{
    if (d.mWidth <= 0 || d.mHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return;
    int64_t sy = static_cast<int64_t>(s.mY * 65536.0);
    // The steps are source texels per destination pixel in 16.16. Example: 50 source columns over
    // 100 destination columns give stepX = 32768, half a texel.
    const int64_t stepX = static_cast<int64_t>(s.mWidth * 65536.0 / d.mWidth);
    const int64_t stepY = static_cast<int64_t>(s.mHeight * 65536.0 / d.mHeight);
    std::vector<int32_t> columns(static_cast<size_t>(d.mWidth));
    int64_t sx = static_cast<int64_t>(s.mX * 65536.0);
    for (int32_t& column : columns)
    {
        column = static_cast<int32_t>(std::clamp<int64_t>(sx >> 16, 0, srcWidth - 1));
        sx += stepX;
    }
    // A mirrored blit (Dir -1) starts at the rectangle's rightmost pixel and walks left.
    P* row = PixelAt<P>(t, Dir > 0 ? d.mX : d.mX + d.mWidth - 1, d.mY);
    const ptrdiff_t step = RowStep<P>(t);
    for (int r = 0; r < d.mHeight; ++r, row += step, sy += stepY)
    {
        const int64_t srcRow = std::clamp<int64_t>(sy >> 16, 0, srcHeight - 1);
        // The offset of the sampled source row, for the source's own From.
        const size_t base = static_cast<size_t>(srcRow) * static_cast<size_t>(srcWidth);
        rowOp(row, Rows32::Sampled<Src>{src.From(base), columns.data()}, d.mWidth);
    }
}

// The per-pixel loop of an op with Skip and Write.
template <int Dir, typename Op> auto EachSample(const Op& op)
{
    // The lambda holds op by reference, so it is used within the full expression that makes op.
    return [&op](auto* row, const auto& samples, int width)
    {
        for (int j = 0; j < width; ++j)
        {
            const uint32_t word = samples[static_cast<size_t>(j)];
            if (!op.Skip(word))
                row[Dir * j] = op.Write(row[Dir * j], word);
        }
    };
}

template <int Dir, typename Src>
void StretchFamily(const BltTarget& t, int drawMode, const Color& color, const TRect<int>& d,
                   const TRect<double>& s, const Src& src, int srcWidth, int srcHeight)
{
    // White is tested on the colour as given, before any clamping.
    const bool white = color == Color::White;
    // The normal mode keeps the colour unclamped; the additive modes cut it to 0..255.
    const Color c = drawMode == 0 ? color : ClampedColor(color);
    const StretchTerms terms{
        &t, static_cast<uint32_t>(c.mAlpha), static_cast<uint32_t>(c.mRed * c.mAlpha / 255),
        static_cast<uint32_t>(c.mGreen * c.mAlpha / 255), static_cast<uint32_t>(c.mBlue * c.mAlpha / 255)};
    // rows takes the pixel type from its dummy first argument.
    auto rows = [&](auto pixel, const auto& rowOp)
    { StretchRows<decltype(pixel), Dir>(t, d, s, src, srcWidth, srcHeight, rowOp); };
    // The fixed 32-bit layout: the white normal formula is the over blend, the additive ones the saturating
    // byte add of Rows32.
    if (drawMode == 0 && white && IsFixed32(t))
        return rows(uint32_t{}, [](uint32_t* row, const auto& samples, int width)
                    { Rows32::OverRow<Dir>(row, samples, 0, width); });
    if (drawMode != 0 && IsFixedAdd32(t))
    {
        // The premultiplied channels are packed as 0x00RRGGBB for the byte-wise row add; a white
        // colour draws untinted.
        const uint32_t k = terms.kr << 16 | terms.kg << 8 | terms.kb;
        if (white)
            return rows(uint32_t{},
                        [k](uint32_t* row, const auto& samples, int width) {
                            Rows32::AddRow<Dir>(row, samples, 0, width, Rows32::AddSkip::ZeroWord, false, k);
                        });
        return rows(uint32_t{}, [k](uint32_t* row, const auto& samples, int width)
                    { Rows32::AddRow<Dir>(row, samples, 0, width, Rows32::AddSkip::ZeroWord, true, k); });
    }
    auto byWidth = [&](auto pixel)
    {
        using P = decltype(pixel);
        // The normal mode uses the white or tinted blend. The additive modes run only with all
        // three add tables present, otherwise they draw nothing.
        if (drawMode == 0)
            white ? rows(P{}, EachSample<Dir>(StretchNormalWhite<P>{terms}))
                  : rows(P{}, EachSample<Dir>(StretchNormalTinted<P>{terms}));
        else if (t.redAdd != nullptr && t.greenAdd != nullptr && t.blueAdd != nullptr)
            white ? rows(P{}, EachSample<Dir>(StretchAdditive<P, false>{terms}))
                  : rows(P{}, EachSample<Dir>(StretchAdditive<P, true>{terms}));
    };
    // Pixel sizes other than 32 and 16 bits draw nothing.
    if (t.bitCount == 32)
        byWidth(uint32_t{});
    else if (t.bitCount == 16)
        byWidth(uint16_t{});
}

template <typename Draw>
void WithNativeSource(const MemoryImage* source, const uint32_t* words, const Draw& draw)
{
    // A palettized source is read through its index bytes and the 256-word table; any other source
    // is read as per-pixel words.
    if (source->mPalette != nullptr)
        draw(PaletteSource{words, source->mPaletteIndices});
    else
        draw(DirectSource{words});
}
} // namespace

// ---- Stretched blits ----

namespace
{
// The software stretch of both operations (Dir -1 for the mirrored one) into the locked surface.
template <int Dir>
void SoftwareStretch(DDImage* dest, MemoryImage* source, const TRect<int>& d, const TRect<double>& s,
                     const Color& color, int drawMode)
{
    // The source's pending bits are committed before its native words are fetched for the
    // destination's display interface.
    source->CommitBits();
    const uint32_t* native = source->GetNativeAlphaData(dest->mDDInterface);
    {
        // The lock is released at the end of this block, before the derived data is dropped and
        // the change count raised.
        const SurfaceLock lock(*dest);
        if (!lock)
            return;
        WithNativeSource(source, native,
                         [&](const auto& src) {
                             StretchFamily<Dir>(lock.Target(), drawMode, color, d, s, src, source->mWidth,
                                                source->mHeight);
                         });
    }
    dest->DeleteAllNonSurfaceData();
    // Raising the change count marks the image as changed for anything keyed on it, such as the
    // kept stretch copies.
    ++dest->mChangeCount;
}
} // namespace

void DDImage::StretchBlt(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                         const TRect<int>& clipRect, const Color& color, int drawMode, bool fastStretch)
{
    // The source is marked drawn before any path is taken, even one that ends up drawing nothing.
    image->mDrawn = true;
    auto* sourceDD = dynamic_cast<DDImage*>(image);
    auto* source = dynamic_cast<MemoryImage*>(image);
    CommitBits();
    // With 3D active, the whole blit goes to the 3D interface, clip rectangle included.
    if (Check3D(this))
    {
        mDDInterface->mD3DInterface->StretchBlt(image, destRect, srcRect, &clipRect, color, drawMode,
                                                fastStretch, false);
        return;
    }
    TRect<double> s;
    TRect<int> d;
    // The helper gives the fractional source rectangle s and the clipped destination d; false
    // means nothing is visible.
    if (!StretchBltClipHelper(srcRect, clipRect, destRect, s, d))
        return;
    if (!fastStretch)
    {
        // Destinations with partial alpha or transparency, or without a usable 2D interface, take
        // the memory image's filtered stretch.
        if (mHasPartialAlpha || mHasTransparency || mDDInterface == nullptr || mDDInterface->mIs3D)
        {
            MemoryImage::StretchBlt(image, destRect, srcRect, clipRect, color, drawMode, fastStretch);
            return;
        }
        if (d.mWidth <= 0 || d.mHeight <= 0)
            return;
        // The filtered copy depends only on the source's pixels, the source rectangle and the size: a small
        // one is kept with the source for the next draw at that size (particles draw one picture at a few
        // sizes many times a frame).
        const auto fill = [&](MemoryImage& copy)
        { copy.SlowStretchBlt(image, TRect<int>(0, 0, d.mWidth, d.mHeight), s, color, 0); };
        MemoryImage* copy = nullptr;
        if (source != nullptr)
        {
            if (source->mStretchCopies == nullptr)
                source->mStretchCopies = new StretchCopies();
            // Get is given the source's change count and the exact size, so a changed source or
            // another size does not reuse an older copy; a null result means no kept copy.
            copy = source->mStretchCopies->Get(mApp, source->mChangeCount, s, d.mWidth, d.mHeight, fill);
        }
        if (copy != nullptr)
            Blt(copy, d.mX, d.mY, TRect<int>(0, 0, d.mWidth, d.mHeight), color, drawMode);
        else
        {
            // Without a kept copy, a temporary is filtered and blitted on every call.
            MemoryImage temp(mApp);
            temp.Create(d.mWidth, d.mHeight);
            fill(temp);
            Blt(&temp, d.mX, d.mY, TRect<int>(0, 0, d.mWidth, d.mHeight), color, drawMode);
        }
        DeleteAllNonSurfaceData();
        ++mChangeCount;
        return;
    }
    // Plain copies of a surface image without partial alpha go to the surface's own stretched
    // blit.
    if (sourceDD != nullptr && color == Color::White && drawMode == 0 && !sourceDD->mHasPartialAlpha &&
        sourceDD->GetSurface() != nullptr)
    {
        _DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = 100;
        uint32_t flags = DDBLT_WAIT;
        // A source with transparency blits with its source colour key.
        if (sourceDD->mHasTransparency)
            flags |= DDBLT_KEYSRC;
        tagRECT destRECT{d.mX, d.mY, d.mX + d.mWidth, d.mY + d.mHeight};
        // The surface blit takes whole source coordinates, truncated.
        tagRECT srcRECT{static_cast<int32_t>(s.mX), static_cast<int32_t>(s.mY),
                        static_cast<int32_t>(s.mX + s.mWidth), static_cast<int32_t>(s.mY + s.mHeight)};
        // A destination that is locked is unlocked for the surface blit and relocked afterwards.
        // If relocking fails, the function returns without raising the change count.
        if (mLockCount > 0 && mSurface != nullptr)
            mSurface->Unlock(nullptr);
        if (DIRECTDRAWSURFACE3* surface = GetSurface(); surface != nullptr)
            surface->Blt(&destRECT, sourceDD->GetSurface(), &srcRECT, flags, &fx);
        if (mLockCount > 0 && mSurface != nullptr &&
            mSurface->Lock(nullptr, &mLockedSurfaceDesc, DDLOCK_WAIT, nullptr) != DD_OK)
            return;
        DeleteAllNonSurfaceData();
        ++mChangeCount;
        return;
    }
    // A source that is not a memory image draws nothing, but the destination's derived data is
    // still dropped.
    if (source == nullptr)
    {
        DeleteAllNonSurfaceData();
        return;
    }
    SoftwareStretch<1>(this, source, d, s, color, drawMode);
}

// The mirrored stretch has no filtered or surface-blit path: after 3D and clipping, it is always
// the software nearest-sample loop with Dir -1, whatever fastStretch says.
void DDImage::StretchBltMirror(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                               const TRect<int>& clipRect, const Color& color, int drawMode, bool fastStretch)
{
    image->mDrawn = true;
    auto* source = dynamic_cast<MemoryImage*>(image);
    CommitBits();
    if (Check3D(this))
    {
        mDDInterface->mD3DInterface->StretchBlt(image, destRect, srcRect, &clipRect, color, drawMode,
                                                fastStretch, true);
        return;
    }
    TRect<double> s;
    TRect<int> d;
    if (!StretchBltMirrorClipHelper(srcRect, clipRect, destRect, s, d))
        return;
    if (source == nullptr)
    {
        DeleteAllNonSurfaceData();
        return;
    }
    SoftwareStretch<-1>(this, source, d, s, color, drawMode);
}

// ---- DDI_BltRotated and DDI_BltRotated_Additive ----

namespace
{
// The four texels of one sample and their bilinear weights.
struct Sample
{
    // Texel order: top-left, right, below, below-right.
    uint32_t p[4]; // p00, p10, p01, p11
    // Bilinear weights, each below 0x10000; their sum is about 0x10000.
    uint32_t w[4];
};

// One channel's weighted sum over the four texels, with the channel left at its bit position.
inline uint32_t Sum(const Sample& s, const uint32_t a[4], uint32_t m)
{
    return (s.p[0] & m) * a[0] + (s.p[1] & m) * a[1] + (s.p[2] & m) * a[2] + (s.p[3] & m) * a[3];
}

struct RotTerms
{
    const BltTarget* t;
    uint32_t kR, kG, kB;        // down-shifts 32 - bR, 24 - bG, 16 - bB
    uint32_t ca, cr1, cg1, cb1; // colour alpha and channel + 1 (N2)
    uint32_t pr, pg, pb;        // premultiplied colour (A1)
};

// N1 (Tinted false) and N2 (Tinted true): the mask blends.
template <typename P, bool Tinted> struct RotMask
{
    RotTerms c;
    P operator()(P d, const Sample& s) const
    {
        const BltTarget& t = *c.t;
        uint32_t a[4];
        uint32_t total = 0;
        for (int i = 0; i < 4; ++i)
        {
            // Each texel's alpha is weighted by its bilinear weight, so the four add up to about
            // the texels' mean alpha.
            a[i] = ((s.p[i] >> 24) * s.w[i]) >> 16;
            if (Tinted)
                a[i] = (a[i] * c.ca) >> 8;
            total += a[i];
        }
        // The destination keeps 256 minus the total alpha weight.
        const uint32_t f = 256 - total;
        auto term = [&](uint32_t m, uint32_t byteMask, uint32_t k, int sh, uint32_t c1)
        {
            const uint32_t sum = Sum(s, a, byteMask);
            // The channel's sum sits at its byte position times up to 255 and is shifted down to
            // the field's width. Example, a 5-bit red: 0xFF0000 * 255 = 0xFE010000, >> 27 = 31.
            // Tinting first multiplies by the channel + 1.
            const uint32_t src = Tinted ? (((sum >> 8) * c1) >> k) << sh : (sum >> k) << sh;
            return ((((d & m) * f) >> 8) & m) + src;
        };
        const uint32_t tr = term(t.redMask, 0x00FF0000u, c.kR, t.redShift, c.cr1);
        const uint32_t tg = term(t.greenMask, 0x0000FF00u, c.kG, t.greenShift, c.cg1);
        const uint32_t tb = term(t.blueMask, 0x000000FFu, c.kB, t.blueShift, c.cb1);
        // 32-bit results get an alpha byte of 0xFF.
        if (sizeof(P) == 4)
            return static_cast<P>((tb + 0xFF000000u) | tg | tr);
        return static_cast<P>(tr | tg | tb);
    }
};

// Fills a with the alpha weights of the four texels and returns their total.
inline uint32_t RotAlphaTotal(const Sample& s, uint32_t a[4])
{
    uint32_t total = 0;
    for (int i = 0; i < 4; ++i)
    {
        a[i] = ((s.p[i] >> 24) * s.w[i]) >> 16;
        total += a[i];
    }
    return total;
}

// N3 and N4: fixed 5-6-5 and 5-5-5 blends through the spread form.
template <uint32_t K, bool Is565> struct RotSpread
{
    uint16_t operator()(uint16_t d, const Sample& s) const
    {
        uint32_t a[4];
        const uint32_t f = 256 - RotAlphaTotal(s, a);
        const uint32_t dd = Spread<K>(d);
        // Keeping the high byte of each channel's weighted sum gives the premultiplied source as
        // 0x00RRGGBB.
        const uint32_t sw = ((Sum(s, a, kRB) & 0xFF00FF00u) | (Sum(s, a, 0x0000FF00u) & 0x00FF0000u)) >> 8;
        // The top bits of each channel are moved into the spread form. For 5-6-5, the top 6 green
        // bits go to bits 21..26, the top 5 red bits to 11..15 and the top 5 blue bits to 0..4.
        const uint32_t src = Is565 ? ((sw & 0xFC00) << 11) + ((sw >> 8) & 0xF800) + ((sw >> 3) & 0x1F)
                                   : ((sw & 0xF800) << 10) + ((sw >> 9) & 0x7C00) + ((sw >> 3) & 0x1F);
        // The spread destination is scaled by a 5-bit f and added to the source; folding puts
        // green back between red and blue.
        const uint32_t out = ((((f >> 3) * dd) >> 5) & K) + src;
        return static_cast<uint16_t>((out >> 16) | out);
    }
};

// N5: fixed 32-bit blend; the top byte comes out 0.
struct RotFixed32
{
    uint32_t operator()(uint32_t d, const Sample& s) const
    {
        uint32_t a[4];
        const uint32_t f = 256 - RotAlphaTotal(s, a);
        // Red and blue share one multiply, as in the antialiased blend. Each channel's sum keeps
        // its high byte before the add and the shift.
        return ((((d & kRB) * f + (Sum(s, a, kRB) & 0xFF00FF00u)) >> 8) & kRB) |
               ((((d & kG8) * f + (Sum(s, a, kG8) & 0x00FF0000u)) >> 8) & kG8);
    }
};

// A1: saturating add of the weighted, premultiplied-colour source.
template <typename P> struct RotAdditive
{
    RotTerms c;
    P operator()(P d, const Sample& s) const
    {
        const BltTarget& t = *c.t;
        uint32_t a[4];
        // Only the alpha weights are used; the returned total is not.
        RotAlphaTotal(s, a);
        // Each channel's weighted source is multiplied by the colour's premultiplied channel and
        // shifted to field units, then added with saturation through the table.
        const uint32_t tr = ((Sum(s, a, 0x00FF0000u) >> c.kR) * c.pr) >> 8;
        const uint32_t tg = (Sum(s, a, 0x0000FF00u) * c.pg) >> (32 - t.greenBits);
        const uint32_t tb = (Sum(s, a, 0x000000FFu) * c.pb) >> (24 - t.blueBits);
        const uint32_t vr = AddField(t.redAdd, t.redBits, ((d & t.redMask) >> t.redShift) + tr);
        const uint32_t vg = AddField(t.greenAdd, t.greenBits, ((d & t.greenMask) >> t.greenShift) + tg);
        const uint32_t vb = AddField(t.blueAdd, t.blueBits, ((d & t.blueMask) >> t.blueShift) + tb);
        const uint32_t out = (vr << t.redShift) | (vg << t.greenShift) | (vb << t.blueShift);
        return static_cast<P>(sizeof(P) == 4 ? out + 0xFF000000u : out);
    }
};

struct RotGeometry
{
    // X0 and Y0 are the whole top-left of the destination box; boxWidth and boxHeight are its
    // size.
    int X0, Y0;
    double boxWidth, boxHeight;
    // x and y are the draw position, cx and cy the rotation centre, as floats.
    float x, y, cx, cy;
    double cosA, sinA;
    // The 16.16 source step per destination column.
    int32_t du, dv;
    // W and H are the source rectangle's size; srcStride is the source row length in texels.
    int W, H;
    int srcStride;
};

// Narrows [first, last] to the columns whose samples (and their right and lower neighbours) stay inside a
// source extent of `size` texels along one axis; false when the row draws nothing. tail is the constant of
// the upper bound for a negative step (0x7FFF across, 0 down).
inline bool BoundAxis(int64_t pos, int64_t step, int64_t size, int64_t tail, int64_t& first, int64_t& last)
{
    // For a negative step, the lower bound is where the position falls below the extent's end and
    // the upper bound where it passes tail. A start already left of 0 draws nothing.
    if (step < 0)
    {
        if ((pos >> 16) < 0)
            return false;
        first = std::max(first, ((size << 16) - pos - 0x27FFF) / step);
        last = std::min(last, (tail - pos) / step);
    }
    else if (step > 0)
    {
        if ((pos >> 16) >= size - 1)
            return false;
        // For a positive step, columns begin once the position reaches one texel and end while a
        // neighbour still fits. Example, size 10, pos 0, step 0x10000: first = 1, last = (0xA0000
        // - 0x17FFF) / 0x10000 = 8.
        first = std::max(first, (0x10000 - pos) / step);
        last = std::min(last, ((size << 16) - pos - 0x17FFF) / step);
    }
    else if (!(pos >= 0 && pos < ((size - 1) << 16)))
        return false;
    return true;
}

#if defined(__SSE2__)
// N5 on groups of four pixels of a row, in 16-bit lanes: every weight is below 0x10000, so (a * b) >> 16 is
// mulhi; each channel's sum of texel times alpha weight stays below 65536 (the alpha weights add up to at
// most 255), and so does d * f plus that sum's high byte (255 * f + 255 * (256 - f)). Draws the first
// count / 4 * 4 of the count pixels from p on, moving u and v along, and returns how many it drew. words,
// when not null, holds the texels themselves (texel(i) is words[i]): a blit that is not turned (a fractional
// position drawn through this loop) then samples four neighbouring texels of one source row for four pixels,
// and loads them four at a time.
template <typename Texel>
int64_t RotatedFixed32Fours(uint32_t* p, int64_t count, int64_t& u, int64_t& v, int32_t du, int32_t dv,
                            const Texel& texel, const uint32_t* words, size_t stride)
{
    // Direct loads need the texel words and an unturned step of exactly one texel across, one row
    // down.
    const bool alongRows = words != nullptr && du == 0x10000 && dv == 0;
    const __m128i zero = _mm_setzero_si128();
    // Masking with 0xFFFE and adding 1 gives the same odd fractions as the scalar loop, so both
    // produce equal weights.
    const __m128i fraction = _mm_set1_epi32(0xFFFE);
    const __m128i one = _mm_set1_epi32(1);
    const __m128i whole = _mm_set1_epi32(0x10000);
    const __m128i full = _mm_set1_epi32(256);
    const __m128i highByte = _mm_set1_epi16(static_cast<short>(0xFF00));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    // Each pixel's 16-bit weight is copied into the four 16-bit lanes of its bytes: lo serves
    // pixels 0 and 1, hi serves pixels 2 and 3, matching the byte unpacks.
    auto lanes = [](__m128i x, __m128i& lo, __m128i& hi)
    {
        const __m128i both = _mm_or_si128(x, _mm_slli_epi32(x, 16));
        lo = _mm_unpacklo_epi32(both, both);
        hi = _mm_unpackhi_epi32(both, both);
    };
    // The texels are put together in registers: storing them one by one and loading four at once would
    // stall on the stores.
    int64_t done = 0;
    for (; done + 4 <= count; done += 4)
    {
        // The first pixel's position is kept, because u and v move on while the texels are
        // gathered.
        const int32_t u0 = static_cast<int32_t>(u), v0 = static_cast<int32_t>(v);
        __m128i texels[4];
        if (alongRows)
        {
            // Four consecutive words from the top-left texel give each pixel's p00; the loads one
            // further, one row down and both give p10, p01 and p11.
            const uint32_t* at = words + static_cast<size_t>(v >> 16) * stride + static_cast<size_t>(u >> 16);
            auto load = [](const uint32_t* w)
            { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(w)); };
            texels[0] = load(at);
            texels[1] = load(at + 1);
            texels[2] = load(at + stride);
            texels[3] = load(at + stride + 1);
            u += 4 * du;
        }
        else
        {
            // t[i][k] is texel i of pixel k, turned so that each register holds one texel of all
            // four pixels.
            uint32_t t[4][4];
            for (int k = 0; k < 4; ++k, u += du, v += dv)
            {
                const size_t at = static_cast<size_t>(v >> 16) * stride + static_cast<size_t>(u >> 16);
                t[0][k] = texel(at);
                t[1][k] = texel(at + 1);
                t[2][k] = texel(at + stride);
                t[3][k] = texel(at + stride + 1);
            }
            auto four = [](const uint32_t(&w)[4])
            {
                return _mm_set_epi32(static_cast<int>(w[3]), static_cast<int>(w[2]), static_cast<int>(w[1]),
                                     static_cast<int>(w[0]));
            };
            for (int i = 0; i < 4; ++i)
                texels[i] = four(t[i]);
        }
        const __m128i uv = _mm_set_epi32(u0 + 3 * du, u0 + 2 * du, u0 + du, u0);
        const __m128i vv = _mm_set_epi32(v0 + 3 * dv, v0 + 2 * dv, v0 + dv, v0);
        const __m128i fu = _mm_add_epi32(_mm_and_si128(uv, fraction), one);
        const __m128i fv = _mm_add_epi32(_mm_and_si128(vv, fraction), one);
        const __m128i gu = _mm_sub_epi32(whole, fu);
        const __m128i gv = _mm_sub_epi32(whole, fv);
        // The weights of p00, p10, p01 and p11, each (a * b) >> 16; the high 16 bits of every lane
        // are zero, so those products stay 0.
        const __m128i weights[4] = {_mm_mulhi_epu16(gu, gv), _mm_mulhi_epu16(gv, fu), _mm_mulhi_epu16(gu, fv),
                                    _mm_mulhi_epu16(fu, fv)};
        __m128i sumLo = zero, sumHi = zero, alphaSum = zero;
        for (int i = 0; i < 4; ++i)
        {
            const __m128i texel4 = texels[i];
            // The alpha weight is the texel's alpha times its weight >> 16, as in RotAlphaTotal.
            const __m128i a = _mm_mulhi_epu16(_mm_srli_epi32(texel4, 24), weights[i]);
            alphaSum = _mm_add_epi32(alphaSum, a);
            __m128i aLo, aHi;
            lanes(a, aLo, aHi);
            sumLo = _mm_add_epi16(sumLo, _mm_mullo_epi16(_mm_unpacklo_epi8(texel4, zero), aLo));
            sumHi = _mm_add_epi16(sumHi, _mm_mullo_epi16(_mm_unpackhi_epi8(texel4, zero), aHi));
        }
        __m128i fLo, fHi;
        lanes(_mm_sub_epi32(full, alphaSum), fLo, fHi);
        __m128i* at = reinterpret_cast<__m128i*>(p + done);
        const __m128i d = _mm_loadu_si128(at);
        // Each byte becomes (d * f + the high byte of the sum) >> 8, as in RotFixed32.
        const __m128i outLo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), fLo), _mm_and_si128(sumLo, highByte)),
            8);
        const __m128i outHi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), fHi), _mm_and_si128(sumHi, highByte)),
            8);
        // Packing saturates to bytes, and the mask clears the alpha byte, as in RotFixed32.
        _mm_storeu_si128(at, _mm_and_si128(_mm_packus_epi16(outLo, outHi), colour));
    }
    // The remaining 0..3 pixels are drawn by the scalar loop.
    return done;
}
#endif

// words: the texels themselves when texel(i) is words[i], else null.
template <typename P, typename Texel, typename Op>
void RotatedLoop(const BltTarget& t, const RotGeometry& g, const Texel& texel, const Op& op,
                 const uint32_t* words = nullptr)
{
    P* row = PixelAt<P>(t, g.X0, g.Y0);
    const ptrdiff_t step = RowStep<P>(t);
    const size_t stride = static_cast<size_t>(g.srcStride);
    for (int i = 0; static_cast<double>(i) < g.boxHeight; ++i, row += step)
    {
        // The destination pixel is taken relative to the draw position and the rotation centre in
        // float, then widened to double.
        const float fx = static_cast<float>(g.X0) - g.cx - g.x;
        const float fy = static_cast<float>(g.Y0 + i) - g.cy - g.y;
        const double dfx = fx;
        const double dfy = fy;
        // Rotating back gives the source position in 16.16, relative to the source rectangle's
        // origin and truncated through 32 bits.
        int64_t u = static_cast<int32_t>((dfx * g.cosA - dfy * g.sinA + static_cast<double>(g.cx)) * 65536.0);
        int64_t v = static_cast<int32_t>((dfy * g.cosA + dfx * g.sinA + static_cast<double>(g.cy)) * 65536.0);
        int64_t first = 0;
        int64_t last = static_cast<int32_t>(g.boxWidth - 1.0);
        // Both axes narrow the same column range; if either finds nothing to draw, the whole row
        // is skipped.
        if (!BoundAxis(u, g.du, g.W, 0x7FFF, first, last) || !BoundAxis(v, g.dv, g.H, 0, first, last))
            continue;
        u += first * g.du;
        v += first * g.dv;
        int64_t col = first;
#if defined(__SSE2__)
        // Only the fixed 32-bit blend has the four-pixel vector loop; it leaves col at the first
        // pixel not yet drawn.
        if constexpr (std::is_same_v<Op, RotFixed32>)
            col = RotatedFixed32Fours(row + first, last - first + 1, u, v, g.du, g.dv, texel, words, stride) +
                  first;
#endif
        for (; col <= last; ++col, u += g.du, v += g.dv)
        {
            Sample s;
            // The top-left texel's index; the other three are one to the right, one row down, and
            // both.
            const size_t at = static_cast<size_t>(v >> 16) * stride + static_cast<size_t>(u >> 16);
            s.p[0] = texel(at);
            s.p[1] = texel(at + 1);
            s.p[2] = texel(at + stride);
            s.p[3] = texel(at + stride + 1);
            // The fraction is made odd and at least 1, so no weight reaches 0x10000. Example: a
            // fraction of 0x8000 becomes 0x8001.
            const uint32_t fu = (static_cast<uint32_t>(u) & 0xFFFE) + 1;
            const uint32_t fv = (static_cast<uint32_t>(v) & 0xFFFE) + 1;
            s.w[0] = ((0x10000 - fu) * (0x10000 - fv)) >> 16;
            s.w[1] = ((0x10000 - fv) * fu) >> 16;
            s.w[2] = ((0x10000 - fu) * fv) >> 16;
            s.w[3] = (fu * fv) >> 16;
            P* p = row + col;
            *p = op(*p, s);
        }
    }
}

template <typename Texel>
void RotatedFamily(const BltTarget& t, const RotGeometry& g, const Texel& texel, const Color& color,
                   int drawMode, const uint32_t* words = nullptr)
{
    RotTerms terms{&t,
                   static_cast<uint32_t>(32 - t.redBits),
                   static_cast<uint32_t>(24 - t.greenBits),
                   static_cast<uint32_t>(16 - t.blueBits),
                   static_cast<uint32_t>(color.mAlpha),
                   static_cast<uint32_t>(color.mRed + 1),
                   static_cast<uint32_t>(color.mGreen + 1),
                   static_cast<uint32_t>(color.mBlue + 1),
                   0,
                   0,
                   0};
    const BltFormat format = FormatOf(t);
    // Destinations of other bit counts draw nothing.
    if (format == BltFormat::None)
        return;
    const bool is32 = format == BltFormat::P32;
    // Additive modes need all three add tables and use the clamped colour premultiplied by its
    // alpha.
    if (drawMode != 0)
    {
        if (t.redAdd == nullptr || t.greenAdd == nullptr || t.blueAdd == nullptr)
            return;
        const Color c = ClampedColor(color);
        terms.pr = static_cast<uint32_t>(c.mRed * c.mAlpha / 255);
        terms.pg = static_cast<uint32_t>(c.mGreen * c.mAlpha / 255);
        terms.pb = static_cast<uint32_t>(c.mBlue * c.mAlpha / 255);
        is32 ? RotatedLoop<uint32_t>(t, g, texel, RotAdditive<uint32_t>{terms})
             : RotatedLoop<uint16_t>(t, g, texel, RotAdditive<uint16_t>{terms});
        return;
    }
    // A tinted normal blit always takes the general mask blend.
    if (!(color == Color::White))
    {
        is32 ? RotatedLoop<uint32_t>(t, g, texel, RotMask<uint32_t, true>{terms})
             : RotatedLoop<uint16_t>(t, g, texel, RotMask<uint16_t, true>{terms});
        return;
    }
    // An untinted blit takes the fixed-format blends when gOptimizeSoftwareDrawing is set; only
    // the 32-bit one gets the direct texel words.
    if (gOptimizeSoftwareDrawing && format == BltFormat::P32)
        return RotatedLoop<uint32_t>(t, g, texel, RotFixed32{}, words);
    if (gOptimizeSoftwareDrawing && format == BltFormat::P565)
        return RotatedLoop<uint16_t>(t, g, texel, RotSpread<kSpread565, true>{});
    if (gOptimizeSoftwareDrawing && format == BltFormat::P555)
        return RotatedLoop<uint16_t>(t, g, texel, RotSpread<kSpread555, false>{});
    is32 ? RotatedLoop<uint32_t>(t, g, texel, RotMask<uint32_t, false>{terms})
         : RotatedLoop<uint16_t>(t, g, texel, RotMask<uint16_t, false>{terms});
}
} // namespace

void DDImage::BltRotated(Image* image, float x, float y, const TRect<int>& srcRect,
                         const TRect<int>& clipRect, const Color& color, int drawMode, double rot,
                         float rotCenterX, float rotCenterY)
{
    // The source is marked drawn even when the video-only check then returns.
    image->mDrawn = true;
    if (mVideoOnly)
        return;
    CommitBits();
    if (Check3D(this))
    {
        mDDInterface->mD3DInterface->BltRotated(image, x, y, &clipRect, color, drawMode, rot, rotCenterX,
                                                rotCenterY, srcRect);
        return;
    }
    // Destinations with partial alpha or transparency, or without a usable 2D interface, take the
    // memory image's rotated blit.
    if (mHasPartialAlpha || mHasTransparency || mDDInterface == nullptr || mDDInterface->mIs3D)
    {
        MemoryImage::BltRotated(image, x, y, srcRect, clipRect, color, drawMode, rot, rotCenterX, rotCenterY);
        return;
    }
    TRect<double> box;
    if (!BltRotatedClipHelper(x, y, srcRect, clipRect, rot, box, rotCenterX, rotCenterY))
        return;
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
    {
        DeleteAllNonSurfaceData();
        return;
    }
    source->CommitBits();
    // A palettized source has no bits pointer here; its texels go through the index bytes and the
    // table.
    const uint32_t* bits = source->mPalette != nullptr ? nullptr : source->GetBits();
    RotGeometry g;
    g.X0 = static_cast<int32_t>(box.mX);
    g.Y0 = static_cast<int32_t>(box.mY);
    g.boxWidth = box.mWidth;
    g.boxHeight = box.mHeight;
    g.x = x;
    g.y = y;
    g.cx = rotCenterX;
    g.cy = rotCenterY;
    g.cosA = std::cos(rot);
    g.sinA = std::sin(rot);
    // At rot = 0, du = 0x10000 and dv = 0, the unturned step the vector loop can load directly.
    g.du = static_cast<int32_t>(g.cosA * 65536.0);
    g.dv = static_cast<int32_t>(g.sinA * 65536.0);
    g.W = srcRect.mWidth;
    g.H = srcRect.mHeight;
    g.srcStride = source->GetWidth();
    // The texel index of the source rectangle's top-left corner; the sampling closures index from
    // there.
    const size_t origin =
        static_cast<size_t>(srcRect.mY) * static_cast<size_t>(g.srcStride) + static_cast<size_t>(srcRect.mX);
    {
        const SurfaceLock lock(*this);
        if (!lock)
            return;
        if (bits == nullptr)
        {
            const uint32_t* table = source->mPalette;
            const uint8_t* indices = source->mPaletteIndices + origin;
            RotatedFamily(
                lock.Target(), g, [=](size_t i) { return table[indices[i]]; }, color, drawMode);
        }
        else
        {
            const uint32_t* words = bits + origin;
            RotatedFamily(
                lock.Target(), g, [=](size_t i) { return words[i]; }, color, drawMode, words);
        }
    }
    // The derived data is dropped and the change count raised after the lock block has released
    // the surface.
    DeleteAllNonSurfaceData();
    ++mChangeCount;
}
} // namespace Vexa
