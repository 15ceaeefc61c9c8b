// MemoryImage software drawing beside pixman on the same buffers, and beside memcpy of the same bytes as the
// bandwidth line. pixman composites premultiplied copies of the same pictures over exactly the pixels our
// call covers. Each case reports megapixels per second and is checked once for drawing the same pixels on
// both sides.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "graphics/MemoryImage.h"
#include "PixmanComparison.h"
#include "app/VexaAppBase.h"

using gmbench::Case;
using gmbench::RegisterCase;
using gmbench::Tolerance;
using namespace Vexa;

namespace
{
constexpr uint32_t Px(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// A picture like the game's overlays and sprites: a transparent background, opaque shapes with soft
// antialiased edges (about 4 pixels of partial alpha) and a translucent shadow band.
std::vector<uint32_t> MakePicture(int w, int h)
{
    std::vector<uint32_t> words(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            uint32_t r = (x * 255) / w, g = (y * 255) / h, b = ((x + y) * 3) & 255;
            double best = 1e9;
            const double circles[][3] = {
                {0.3, 0.35, 0.25}, {0.7, 0.6, 0.22}, {0.2, 0.8, 0.12}, {0.85, 0.2, 0.1}};
            for (const auto& c : circles)
            {
                double dx = (x - c[0] * w), dy = (y - c[1] * h);
                best = std::min(best, std::sqrt(dx * dx + dy * dy) - c[2] * std::min(w, h));
            }
            uint32_t a;
            if (best <= -2.0)
                a = 255;
            else if (best < 2.0)
                a = static_cast<uint32_t>((2.0 - best) * 255.0 / 4.0);
            else if (y > h * 0.45 && y < h * 0.55)
                a = 96;
            else
                a = 0;
            words[static_cast<size_t>(y) * w + x] = Px(a, r, g, b);
        }
    return words;
}

// A picture for our side and its premultiplied pixman twin (what pixman composites from).
struct Picture
{
    Picture(int w, int h, const std::vector<uint32_t>& words) : premultiplied(words)
    {
        image.SetBits(words.data(), w, h, true);
        for (uint32_t& p : premultiplied)
            p = Premultiply(p);
        pixman = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, premultiplied.data(), w * 4);
    }
    ~Picture() { pixman_image_unref(pixman); }

    static uint32_t Premultiply(uint32_t p)
    {
        const uint32_t a = p >> 24;
        auto pre = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
        return a << 24 | pre(16) | pre(8) | pre(0);
    }

    MemoryImage image;
    std::vector<uint32_t> premultiplied;
    pixman_image_t* pixman;
};

// The destination both sides draw into: our memory image's pixels, and a pixman image of the same words.
// Ours holds straight colour, pixman premultiplied colour: for a translucent destination the check hands
// pixman the premultiplied words and reads its result back as straight colour.
class MemoryCase : public Case
{
public:
    MemoryCase(int w, int h, uint32_t word) : mWidth(w), mHeight(h)
    {
        const std::vector<uint32_t> words(static_cast<size_t>(w) * h, word);
        mDest.SetBits(words.data(), w, h, true);
        mDest.mHasTransparency = false;
        mDest.mHasPartialAlpha = (word >> 24) != 255;
        mPixmanDest = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, mDest.GetBits(), w * 4);
    }
    ~MemoryCase() override { pixman_image_unref(mPixmanDest); }
    uint32_t* Destination() override { return mDest.GetBits(); }
    size_t DestinationSize() const override { return static_cast<size_t>(mWidth) * mHeight; }
    void Memcpy() override { std::memcpy(mCopy.data(), mCopyFrom, mCopy.size() * 4); }
    void ToPixmanForm() override
    {
        for (size_t i = 0; i < DestinationSize(); ++i)
            Destination()[i] = Picture::Premultiply(Destination()[i]);
    }
    void FromPixmanForm() override
    {
        for (size_t i = 0; i < DestinationSize(); ++i)
        {
            uint32_t& p = Destination()[i];
            const uint32_t a = p >> 24;
            auto straight = [&](int shift)
            { return a == 0 ? 0u : std::min(255u, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
            p = a << 24 | straight(16) | straight(8) | straight(0);
        }
    }

protected:
    // Memcpy copies the given words (as many as the call writes).
    void CopyFrom(const uint32_t* words, size_t count)
    {
        mCopyFrom = words;
        mCopy.assign(count, 0);
        mPixels = static_cast<double>(count);
    }

    int mWidth, mHeight;
    MemoryImage mDest;
    pixman_image_t* mPixmanDest;
    std::vector<uint32_t> mCopy;
    const uint32_t* mCopyFrom = nullptr;
};

// ---- Blits ----

class BlitCase : public MemoryCase
{
public:
    explicit BlitCase(bool opaqueDest)
        : MemoryCase(800, 600, opaqueDest ? Px(255, 40, 80, 120) : Px(128, 40, 80, 120)),
          mSource(800, 600, MakePicture(800, 600))
    {
        CopyFrom(mSource.image.GetBits(), 800 * 600);
        // Each blit over a translucent destination makes it more opaque: it is put back before every run.
        mRestoreEachRun = !opaqueDest;
    }
    void Ours() override { mDest.Blt(&mSource.image, 0, 0, TRect<int>(0, 0, 800, 600), Color::White, 0); }
    void Pixman() override
    {
        pixman_image_composite32(PIXMAN_OP_OVER, mSource.pixman, nullptr, mPixmanDest, 0, 0, 0, 0, 0, 0, 800,
                                 600);
    }

private:
    Picture mSource;
};

// A 64 x 64 sprite at positions that move from run to run (the same sequence on both sides).
class SpriteCase : public MemoryCase
{
public:
    SpriteCase() : MemoryCase(800, 600, Px(255, 40, 80, 120)), mSource(64, 64, MakePicture(64, 64))
    {
        CopyFrom(mSource.image.GetBits(), 64 * 64);
    }
    void Ours() override
    {
        const int i = mOursRuns++;
        mDest.Blt(&mSource.image, X(i), Y(i), TRect<int>(0, 0, 64, 64), Color::White, 0);
    }
    void Pixman() override
    {
        const int i = mPixmanRuns++;
        pixman_image_composite32(PIXMAN_OP_OVER, mSource.pixman, nullptr, mPixmanDest, 0, 0, 0, 0, X(i), Y(i),
                                 64, 64);
    }

private:
    static int X(int i) { return (i * 97) % (800 - 64); }
    static int Y(int i) { return (i * 61) % (600 - 64); }
    Picture mSource;
    int mOursRuns = 0, mPixmanRuns = 0;
};

// The additive blit of a source without partial alpha adds its colour as it is, of a source with partial
// alpha its colour weighted by the alpha: both are pixman's ADD of the premultiplied picture. The pictures
// of the first kind are black where they are transparent, as additive art is.
class AdditiveCase : public MemoryCase
{
public:
    explicit AdditiveCase(bool weighted)
        : MemoryCase(800, 600, Px(255, 10, 20, 30)), mSource(800, 600, Picture(weighted))
    {
        CopyFrom(mSource.image.GetBits(), 800 * 600);
    }
    void Ours() override { mDest.Blt(&mSource.image, 0, 0, TRect<int>(0, 0, 800, 600), Color::White, 1); }
    void Pixman() override
    {
        pixman_image_composite32(PIXMAN_OP_ADD, mSource.pixman, nullptr, mPixmanDest, 0, 0, 0, 0, 0, 0, 800,
                                 600);
    }

private:
    static std::vector<uint32_t> Picture(bool weighted)
    {
        std::vector<uint32_t> words = MakePicture(800, 600);
        if (!weighted)
            for (uint32_t& word : words)
                word = (word >> 24) >= 128 ? word | 0xFF000000 : 0;
        return words;
    }
    ::Picture mSource;
};

// ---- Fills ----

class FillCase : public MemoryCase
{
public:
    explicit FillCase(int alpha) : MemoryCase(800, 600, Px(255, 40, 80, 120)), mColour(200, 100, 50, alpha)
    {
        CopyFrom(mDest.GetBits(), 800 * 600);
        const pixman_color_t colour = {static_cast<uint16_t>((200 * alpha + 127) / 255 * 257),
                                       static_cast<uint16_t>((100 * alpha + 127) / 255 * 257),
                                       static_cast<uint16_t>((50 * alpha + 127) / 255 * 257),
                                       static_cast<uint16_t>(alpha * 257)};
        mSolid = pixman_image_create_solid_fill(&colour);
        mOp = alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    }
    ~FillCase() override { pixman_image_unref(mSolid); }
    void Ours() override { mDest.FillRect(TRect<int>(0, 0, 800, 600), mColour, 0); }
    void Pixman() override
    {
        pixman_image_composite32(mOp, mSolid, nullptr, mPixmanDest, 0, 0, 0, 0, 0, 0, 800, 600);
    }

private:
    Color mColour;
    pixman_image_t* mSolid;
    pixman_op_t mOp;
};

// ---- Transformed draws ----

// A 256 x 256 picture turned by 0.3 about its centre, placed at (128, 128) of a 512 x 512 destination.
// pixman samples at pixel centres and places texel i at i + 0.5, the rotated blit samples at the pixel's
// corner and places texel i at i: its transform is shifted by half a pixel on both ends so that both sample
// the same points, and it composites only the turned picture's bounding box.
class RotatedCase : public MemoryCase
{
public:
    static constexpr int kSize = 256;
    static constexpr double kAngle = 0.3;
    static constexpr float kAt = 128, kCentre = kSize / 2.0f;

    RotatedCase()
        : MemoryCase(512, 512, Px(255, 40, 80, 120)), mSource(kSize, kSize, MakePicture(kSize, kSize))
    {
        CopyFrom(mSource.image.GetBits(), kSize * kSize);
        pixman_f_transform toSource;
        pixman_f_transform_init_identity(&toSource);
        pixman_f_transform_translate(&toSource, nullptr, -(0.5 + kAt + kCentre), -(0.5 + kAt + kCentre));
        pixman_f_transform_rotate(&toSource, nullptr, std::cos(kAngle), std::sin(kAngle));
        pixman_f_transform_translate(&toSource, nullptr, kCentre + 0.5, kCentre + 0.5);
        pixman_transform transform;
        pixman_transform_from_pixman_f_transform(&transform, &toSource);
        pixman_image_set_transform(mSource.pixman, &transform);
        pixman_image_set_filter(mSource.pixman, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        float x = kAt, y = kAt;
        TRect<double> box;
        MemoryImage::BltRotatedClipHelper(x, y, TRect<int>(0, 0, kSize, kSize), TRect<int>(0, 0, 512, 512),
                                          kAngle, box, kCentre, kCentre);
        mBoxX = static_cast<int>(box.mX);
        mBoxY = static_cast<int>(box.mY);
        mBoxW = static_cast<int>(std::ceil(box.mX + box.mWidth)) - mBoxX;
        mBoxH = static_cast<int>(std::ceil(box.mY + box.mHeight)) - mBoxY;
    }
    void Ours() override
    {
        mDest.BltRotated(&mSource.image, kAt, kAt, TRect<int>(0, 0, kSize, kSize), TRect<int>(0, 0, 512, 512),
                         Color::White, 0, kAngle, kCentre, kCentre);
    }
    void Pixman() override
    {
        pixman_image_composite32(PIXMAN_OP_OVER, mSource.pixman, nullptr, mPixmanDest, mBoxX, mBoxY, 0, 0,
                                 mBoxX, mBoxY, mBoxW, mBoxH);
    }

private:
    Picture mSource;
    int mBoxX = 0, mBoxY = 0, mBoxW = 0, mBoxH = 0;
};

// The area-averaging stretch onto the screen beside pixman's bilinear filter: different filters, so the
// rates are shown without a ratio.
class StretchCase : public MemoryCase
{
public:
    StretchCase(int srcW, int srcH)
        : MemoryCase(800, 600, Px(255, 40, 80, 120)), mSource(srcW, srcH, MakePicture(srcW, srcH)),
          mSrcW(srcW), mSrcH(srcH)
    {
        CopyFrom(mDest.GetBits(), 800 * 600);
        const double sx = static_cast<double>(srcW) / 800, sy = static_cast<double>(srcH) / 600;
        pixman_transform transform;
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
        pixman_image_set_transform(mSource.pixman, &transform);
        pixman_image_set_filter(mSource.pixman, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    void Ours() override
    {
        mDest.StretchBlt(&mSource.image, TRect<int>(0, 0, 800, 600), TRect<int>(0, 0, mSrcW, mSrcH),
                         TRect<int>(0, 0, 800, 600), Color::White, 0, false);
    }
    void Pixman() override
    {
        pixman_image_composite32(PIXMAN_OP_OVER, mSource.pixman, nullptr, mPixmanDest, 0, 0, 0, 0, 0, 0, 800,
                                 600);
    }

private:
    Picture mSource;
    int mSrcW, mSrcH;
};

template <typename C, typename... Args> std::function<std::unique_ptr<Case>()> Make(Args... args)
{
    return [=]() -> std::unique_ptr<Case> { return std::make_unique<C>(args...); };
}
} // namespace

int main(int argc, char** argv)
{
    auto app = std::make_unique<VexaAppBase>();

    // Premultiplying and blending round differently on the two sides: a channel may differ by 2, by 3 in
    // the blend with the destination's alpha; over a translucent destination pixman's result is read back
    // from premultiplied colour: 4.
    const Tolerance exact{2, 0.0};
    const Tolerance blended{3, 0.0};
    const Tolerance translucent{4, 0.0};
    // Bilinear weights of 7 bits against ours of 16, and the turned picture's edge: 6 levels, 3 % of the
    // pixels.
    const Tolerance turned{6, 0.03};

    RegisterCase("Blit800x600Opaque", 0, blended, Make<BlitCase>(true));
    RegisterCase("Blit800x600Translucent", 0, translucent, Make<BlitCase>(false));
    RegisterCase("Sprite64x64", 0, blended, Make<SpriteCase>());
    RegisterCase("Additive800x600", 0, exact, Make<AdditiveCase>(false));
    RegisterCase("AdditiveWeighted800x600", 0, exact, Make<AdditiveCase>(true));
    RegisterCase("FillOpaque800x600", 0, exact, Make<FillCase>(255));
    RegisterCase("FillTranslucent800x600", 0, exact, Make<FillCase>(128));
    RegisterCase("Rotated256x256", 0, turned, Make<RotatedCase>());
    const std::string filters = "area averaging against pixman's bilinear filter";
    RegisterCase("Stretch1600x1200To800x600", 0, blended, Make<StretchCase>(1600, 1200), filters);
    RegisterCase("Stretch400x300To800x600", 0, blended, Make<StretchCase>(400, 300), filters);

    return gmbench::RunWithRatios(argc, argv);
}
