// Software blitters of display images into a 32-bit surface beside pixman on the same buffers, and beside
// memcpy of the same bytes as the bandwidth line: normal blits (of a picture with soft edges, of an opaque
// picture, of a picture whose pixels are opaque or transparent, and the copy between two display surfaces
// that an opaque picture held in a surface takes), additive, stretched and rotated blits, fills and lines.
// pixman composites premultiplied copies of the same pictures over exactly the pixels our call covers (for
// the turned picture: its bounding box, sampled at the same points); lines are pixman's aliased trapezoids.
// Each case reports megapixels per second and is checked once for drawing the same pixels on both sides.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "DDrawGLMachSurfaceTex.h"
#include "app/VexaAppBase.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "PixmanComparison.h"

using gmbench::Case;
using gmbench::RegisterCase;
using gmbench::Tolerance;
using namespace Vexa;

namespace
{
constexpr int kW = 800;
constexpr int kH = 600;

// A display image whose lock hands out a plain 32-bit buffer (an opaque colour ramp), so that the loops run
// without a window; pixman draws into the same buffer.
class BufferImage : public DDImage
{
public:
    BufferImage(DDInterface* display, int width, int height)
        : DDImage(display), mStore(static_cast<size_t>(width) * height)
    {
        mWidth = width;
        mHeight = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                mStore[static_cast<size_t>(y) * width + x] =
                    0xFF000000u | static_cast<uint32_t>(x * 255 / width) << 16 |
                    static_cast<uint32_t>(y * 255 / height) << 8 | static_cast<uint32_t>((x + y) & 0xFF);
        pixman = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, mStore.data(), width * 4);
    }
    ~BufferImage() override { pixman_image_unref(pixman); }

    bool LockSurface() override
    {
        if (mLockCount++ == 0)
        {
            std::memset(&mLockedSurfaceDesc, 0, sizeof(mLockedSurfaceDesc));
            mLockedSurfaceDesc.lPitch = mWidth * 4;
            mLockedSurfaceDesc.lpSurface = mStore.data();
            mLockedSurfaceDesc.ddpfPixelFormat.dwRGBBitCount = 32;
            mLockedSurfaceDesc.ddpfPixelFormat.dwRBitMask = 0x00FF0000;
            mLockedSurfaceDesc.ddpfPixelFormat.dwGBitMask = 0x0000FF00;
            mLockedSurfaceDesc.ddpfPixelFormat.dwBBitMask = 0x000000FF;
        }
        return true;
    }
    bool UnlockSurface() override
    {
        --mLockCount;
        return true;
    }

    std::vector<uint32_t> mStore;
    pixman_image_t* pixman;
};

// A sprite-like picture: transparent background, opaque discs with soft edges, a translucent band.
std::vector<uint32_t> MakePicture(int w, int h)
{
    std::vector<uint32_t> words(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            const uint32_t r = (x * 255) / w, g = (y * 255) / h, b = ((x + y) * 3) & 255;
            double best = 1e9;
            const double discs[][3] = {{0.3, 0.35, 0.25}, {0.7, 0.6, 0.22}, {0.2, 0.8, 0.12}};
            for (const auto& c : discs)
                best = std::min(best, std::hypot(x - c[0] * w, y - c[1] * h) - c[2] * std::min(w, h));
            uint32_t a = 0;
            if (best <= -2.0)
                a = 255;
            else if (best < 2.0)
                a = static_cast<uint32_t>((2.0 - best) * 255.0 / 4.0);
            else if (y > h * 0.45 && y < h * 0.55)
                a = 96;
            words[static_cast<size_t>(y) * w + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return words;
}

// A picture like a room's background: opaque everywhere, smooth gradients with some texture.
std::vector<uint32_t> MakeOpaquePicture(int w, int h)
{
    std::vector<uint32_t> words(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            words[static_cast<size_t>(y) * w + x] =
                0xFF000000u | static_cast<uint32_t>((x * 3 + y) & 255) << 16 |
                static_cast<uint32_t>((y * 2) & 255) << 8 | static_cast<uint32_t>((x ^ y) & 255);
    return words;
}

// The sprite picture with every pixel made opaque or transparent (hard edges, no translucent band).
std::vector<uint32_t> MakeKeyedPicture(int w, int h)
{
    std::vector<uint32_t> words = MakePicture(w, h);
    for (uint32_t& p : words)
        p = (p >> 24) >= 128 ? p | 0xFF000000u : p & 0x00FFFFFFu;
    return words;
}

// A source picture with its premultiplied pixman twin (what pixman composites from).
struct Source
{
    Source(int w, int h, const std::vector<uint32_t>& words) : premultiplied(words)
    {
        image.SetBits(words.data(), w, h, true);
        for (uint32_t& p : premultiplied)
        {
            const uint32_t a = p >> 24;
            auto pre = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
            p = a << 24 | pre(16) | pre(8) | pre(0);
        }
        pixman = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, premultiplied.data(), w * 4);
    }
    ~Source() { pixman_image_unref(pixman); }

    MemoryImage image;
    std::vector<uint32_t> premultiplied;
    pixman_image_t* pixman;
};

DDInterface* gDisplay = nullptr;

// A pixman colour of 16-bit premultiplied channels.
pixman_color_t PixmanColour(int r, int g, int b, int a)
{
    auto pre = [a](int c) { return static_cast<uint16_t>((c * a + 127) / 255 * 257); };
    return pixman_color_t{pre(r), pre(g), pre(b), static_cast<uint16_t>(a * 257)};
}

// The shared part of the cases: the surface both sides draw into and the memcpy bandwidth line.
class SurfaceCase : public Case
{
public:
    SurfaceCase() : mDest(gDisplay, kW, kH) {}
    uint32_t* Destination() override { return mDest.mStore.data(); }
    size_t DestinationSize() const override { return mDest.mStore.size(); }
    void Memcpy() override { std::memcpy(mCopy.data(), mDest.mStore.data(), mCopy.size() * 4); }

protected:
    // Memcpy copies as many words as the call writes.
    void CopyWords(size_t words)
    {
        mCopy.assign(words, 0);
        mPixels = static_cast<double>(words);
    }

    BufferImage mDest;
    std::vector<uint32_t> mCopy;
};

// ---- Blits ----

class BlitCase : public SurfaceCase
{
public:
    explicit BlitCase(int drawMode) : mSource(kW, kH, MakePicture(kW, kH)), mDrawMode(drawMode)
    {
        CopyWords(static_cast<size_t>(kW) * kH);
    }
    void Ours() override
    {
        const TRect<int> all(0, 0, kW, kH);
        mDrawMode == 0 ? mDest.NormalBlt(&mSource.image, 0, 0, all, Color::White)
                       : mDest.AdditiveBlt(&mSource.image, 0, 0, all, Color::White);
    }
    void Pixman() override
    {
        pixman_image_composite32(mDrawMode == 0 ? PIXMAN_OP_OVER : PIXMAN_OP_ADD, mSource.pixman, nullptr,
                                 mDest.pixman, 0, 0, 0, 0, 0, 0, kW, kH);
    }

private:
    Source mSource;
    int mDrawMode;
};

// An opaque picture, or one of opaque and transparent pixels only, copied onto the surface (the software copy
// of the no-alpha blit); pixman copies the opaque one and composites the other over the surface.
class NoAlphaCase : public SurfaceCase
{
public:
    explicit NoAlphaCase(bool keyed)
        : mSource(kW, kH, keyed ? MakeKeyedPicture(kW, kH) : MakeOpaquePicture(kW, kH)), mKeyed(keyed)
    {
        CopyWords(static_cast<size_t>(kW) * kH);
    }
    void Ours() override { mDest.NormalBlt(&mSource.image, 0, 0, TRect<int>(0, 0, kW, kH), Color::White); }
    void Pixman() override
    {
        pixman_image_composite32(mKeyed ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, mSource.pixman, nullptr,
                                 mDest.pixman, 0, 0, 0, 0, 0, 0, kW, kH);
    }

private:
    Source mSource;
    bool mKeyed;
};

// An ordinary display surface of the emulation (no texture, no render target), owning its pixel store.
DIRECTDRAWSURFACE3* MakeSurface(int w, int h, bool opaque)
{
    auto* surface = new DIRECTDRAWSURFACE3();
    surface->mPixels = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(w) * h, sizeof(uint32_t)));
    surface->mDesc.dwWidth = static_cast<uint32_t>(w);
    surface->mDesc.dwHeight = static_cast<uint32_t>(h);
    surface->mDesc.lPitch = w * 4;
    surface->mFrameRect = Rect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)};
    surface->mOpaque = opaque ? 1 : 0;
    return surface;
}

// The copy between two display surfaces that an opaque picture held in a surface takes (the no-alpha blit's
// surface path): the source's words carry no alpha, the copy sets their top byte. pixman copies the same
// words read as x8r8g8b8, which sets the top byte too.
class SurfaceCopyCase : public Case
{
public:
    SurfaceCopyCase() : mFrom(MakeSurface(kW, kH, true)), mTo(MakeSurface(kW, kH, true)), mCopy(kW * kH)
    {
        const std::vector<uint32_t> words = MakeOpaquePicture(kW, kH);
        for (size_t i = 0; i < words.size(); ++i)
            mFrom->mPixels[i] = words[i] & 0x00FFFFFFu;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                mTo->mPixels[static_cast<size_t>(y) * kW + x] = 0xFF000000u | static_cast<uint32_t>(x & 255);
        mFromPixman = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, mFrom->mPixels, kW * 4);
        mToPixman = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, mTo->mPixels, kW * 4);
        mPixels = static_cast<double>(kW) * kH;
    }
    ~SurfaceCopyCase() override
    {
        pixman_image_unref(mFromPixman);
        pixman_image_unref(mToPixman);
    }
    void Ours() override
    {
        tagRECT all{0, 0, kW, kH};
        _DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = 100;
        mTo->Blt(&all, mFrom.get(), &all, DDBLT_WAIT, &fx);
    }
    void Pixman() override
    {
        pixman_image_composite32(PIXMAN_OP_SRC, mFromPixman, nullptr, mToPixman, 0, 0, 0, 0, 0, 0, kW, kH);
    }
    void Memcpy() override { std::memcpy(mCopy.data(), mTo->mPixels, mCopy.size() * 4); }
    uint32_t* Destination() override { return mTo->mPixels; }
    size_t DestinationSize() const override { return static_cast<size_t>(kW) * kH; }

private:
    std::unique_ptr<DIRECTDRAWSURFACE3> mFrom;
    std::unique_ptr<DIRECTDRAWSURFACE3> mTo;
    std::vector<uint32_t> mCopy;
    pixman_image_t* mFromPixman;
    pixman_image_t* mToPixman;
};

// 400 x 300 magnified to the screen by nearest sample: destination column j samples source column
// floor(j / 2) on both sides.
class StretchCase : public SurfaceCase
{
public:
    explicit StretchCase(int drawMode) : mSource(400, 300, MakePicture(400, 300)), mDrawMode(drawMode)
    {
        CopyWords(static_cast<size_t>(kW) * kH);
        pixman_transform transform;
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
        pixman_image_set_transform(mSource.pixman, &transform);
        pixman_image_set_filter(mSource.pixman, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    void Ours() override
    {
        mDest.StretchBlt(&mSource.image, TRect<int>(0, 0, kW, kH), TRect<int>(0, 0, 400, 300),
                         TRect<int>(0, 0, kW, kH), Color::White, mDrawMode, true);
    }
    void Pixman() override
    {
        pixman_image_composite32(mDrawMode == 0 ? PIXMAN_OP_OVER : PIXMAN_OP_ADD, mSource.pixman, nullptr,
                                 mDest.pixman, 0, 0, 0, 0, 0, 0, kW, kH);
    }

private:
    Source mSource;
    int mDrawMode;
};

// A 424 x 424 picture turned by an angle about its centre (by 0.3: about 180000 destination pixels; by 0: the
// fractional-position blit of a picture that is not turned, as BltF draws it). pixman samples at
// pixel centres and places texel i at i + 0.5, our rotated blit samples at the pixel's corner and places
// texel i at i: its transform is shifted by half a pixel on both ends so that both sample the same points,
// and it composites only the turned picture's bounding box.
class RotatedCase : public SurfaceCase
{
public:
    static constexpr int kSize = 424;
    static constexpr float kX = 188, kY = 88, kCentre = kSize / 2.0f;

    explicit RotatedCase(double angle) : mSource(kSize, kSize, MakePicture(kSize, kSize)), mAngle(angle)
    {
        CopyWords(static_cast<size_t>(kSize) * kSize);
        pixman_f_transform toSource;
        pixman_f_transform_init_identity(&toSource);
        pixman_f_transform_translate(&toSource, nullptr, -(0.5 + kX + kCentre), -(0.5 + kY + kCentre));
        pixman_f_transform_rotate(&toSource, nullptr, std::cos(mAngle), std::sin(mAngle));
        pixman_f_transform_translate(&toSource, nullptr, kCentre + 0.5, kCentre + 0.5);
        pixman_transform transform;
        pixman_transform_from_pixman_f_transform(&transform, &toSource);
        pixman_image_set_transform(mSource.pixman, &transform);
        pixman_image_set_filter(mSource.pixman, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        float x = kX, y = kY;
        TRect<double> box;
        MemoryImage::BltRotatedClipHelper(x, y, TRect<int>(0, 0, kSize, kSize), TRect<int>(0, 0, kW, kH),
                                          mAngle, box, kCentre, kCentre);
        mBoxX = static_cast<int>(box.mX);
        mBoxY = static_cast<int>(box.mY);
        mBoxW = static_cast<int>(std::ceil(box.mX + box.mWidth)) - mBoxX;
        mBoxH = static_cast<int>(std::ceil(box.mY + box.mHeight)) - mBoxY;
    }
    void Ours() override
    {
        mDest.BltRotated(&mSource.image, kX, kY, TRect<int>(0, 0, kSize, kSize), TRect<int>(0, 0, kW, kH),
                         Color::White, 0, mAngle, kCentre, kCentre);
    }
    void Pixman() override
    {
        pixman_image_composite32(PIXMAN_OP_OVER, mSource.pixman, nullptr, mDest.pixman, mBoxX, mBoxY, 0, 0,
                                 mBoxX, mBoxY, mBoxW, mBoxH);
    }

private:
    Source mSource;
    const double mAngle;
    int mBoxX = 0, mBoxY = 0, mBoxW = 0, mBoxH = 0;
};

// ---- Fills and lines ----

class FillCase : public SurfaceCase
{
public:
    FillCase(int alpha, int drawMode) : mColour(200, 100, 50, alpha), mDrawMode(drawMode)
    {
        CopyWords(static_cast<size_t>(kW) * kH);
        const pixman_color_t colour = PixmanColour(200, 100, 50, alpha);
        mSolid = pixman_image_create_solid_fill(&colour);
        mOp = drawMode == 1 ? PIXMAN_OP_ADD : alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    }
    ~FillCase() override { pixman_image_unref(mSolid); }
    void Ours() override
    {
        const TRect<int> all(0, 0, kW, kH);
        mDrawMode == 0 ? mDest.NormalFillRect(all, mColour) : mDest.AdditiveFillRect(all, mColour);
    }
    void Pixman() override
    {
        pixman_image_composite32(mOp, mSolid, nullptr, mDest.pixman, 0, 0, 0, 0, 0, 0, kW, kH);
    }

private:
    Color mColour;
    int mDrawMode;
    pixman_image_t* mSolid;
    pixman_op_t mOp;
};

// 300 parallel lines, line i from (0, i) to (799, i + 299): 800 pixels each, no pixel shared. pixman draws
// each as an aliased trapezoid one pixel high, through a 1-bit mask sampled at pixel centres, shifted by
// half a pixel so that column x takes the row nearest to i + x * 299 / 799, as the line walk does.
class LinesCase : public SurfaceCase
{
public:
    static constexpr int kCount = 300;

    explicit LinesCase(int alpha) : mColour(90, 200, 30, alpha)
    {
        CopyWords(static_cast<size_t>(kW) * kCount);
        const pixman_color_t colour = PixmanColour(90, 200, 30, alpha);
        mSolid = pixman_image_create_solid_fill(&colour);
        mMask = pixman_image_create_bits(PIXMAN_a1, kW, kH, nullptr, 0);
        const double k = 299.0 / 799.0;
        auto fixed = [](double v) { return pixman_double_to_fixed(v); };
        for (int i = 0; i < kCount; ++i)
        {
            // Column centre X is covered from row centre Y when |Y - (i + (X - 0.5) * k + 0.5)| < 0.5.
            auto left = [&](double y) { return (y - 1.0 - i) / k + 0.5; };
            auto right = [&](double y) { return (y - i) / k + 0.5; };
            const double top = i, bottom = i + 300.0;
            pixman_trapezoid_t t;
            t.top = fixed(top);
            t.bottom = fixed(bottom);
            t.left = {{fixed(left(top)), fixed(top)}, {fixed(left(bottom)), fixed(bottom)}};
            t.right = {{fixed(right(top)), fixed(top)}, {fixed(right(bottom)), fixed(bottom)}};
            mTraps.push_back(t);
        }
    }
    ~LinesCase() override
    {
        pixman_image_unref(mSolid);
        pixman_image_unref(mMask);
    }
    void Ours() override
    {
        for (int i = 0; i < kCount; ++i)
            mDest.NormalDrawLine(0.0, i, kW - 1.0, i + 299.0, mColour);
    }
    void Pixman() override
    {
        std::memset(pixman_image_get_data(mMask), 0,
                    static_cast<size_t>(pixman_image_get_stride(mMask)) * kH);
        pixman_add_trapezoids(mMask, 0, 0, kCount, mTraps.data());
        pixman_image_composite32(PIXMAN_OP_OVER, mSolid, mMask, mDest.pixman, 0, 0, 0, 0, 0, 0, kW, kH);
    }

private:
    Color mColour;
    pixman_image_t* mSolid;
    pixman_image_t* mMask;
    std::vector<pixman_trapezoid_t> mTraps;
};

template <typename C, typename... Args> std::function<std::unique_ptr<Case>()> Make(Args... args)
{
    return [=]() -> std::unique_ptr<Case> { return std::make_unique<C>(args...); };
}
} // namespace

int main(int argc, char** argv)
{
    auto app = std::make_unique<VexaAppBase>();
    app->mDDInterface = new DDInterface(app.get()); // the application deletes it
    gDisplay = app->mDDInterface;
    gDisplay->SetPixelFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF);
    gOptimizeSoftwareDrawing = true;

    // Premultiplying and blending round differently on the two sides: a channel may differ by 2.
    const Tolerance exact{2, 0.0};
    // Bilinear weights of 7 bits against ours of 16, and the turned picture's edge (pixman blends the
    // transparent outside into the border pixels that ours leaves alone): 6 levels, 3 % of the pixels.
    const Tolerance turned{6, 0.03};
    // Ties of the line walk against the trapezoid's sample rule: 2 % of the pixels.
    const Tolerance lines{2, 0.02};

    RegisterCase("SurfNormalBlt800x600", 1.0, exact, Make<BlitCase>(0));
    RegisterCase("SurfOpaqueBlt800x600", 1.0, exact, Make<NoAlphaCase>(false));
    RegisterCase("SurfKeyedBlt800x600", 1.0, exact, Make<NoAlphaCase>(true));
    RegisterCase("SurfSurfaceCopy800x600", 1.0, exact, Make<SurfaceCopyCase>());
    RegisterCase("SurfAdditiveBlt800x600", 1.0, exact, Make<BlitCase>(1));
    RegisterCase("SurfStretch400x300To800x600", 1.0, exact, Make<StretchCase>(0));
    RegisterCase("SurfStretchAdditive", 1.0, exact, Make<StretchCase>(1));
    RegisterCase("SurfRotated424x424", 0.5, turned, Make<RotatedCase>(0.3));
    // No goal: pixman sees that a picture not turned at a whole-pixel position samples single texels and
    // composites it as a plain blit, while ours keeps the filtered blend's own weights.
    RegisterCase("SurfNotTurned424x424", 0.0, turned, Make<RotatedCase>(0.0));
    RegisterCase("SurfFillOpaque800x600", 1.0, exact, Make<FillCase>(255, 0));
    RegisterCase("SurfFillTranslucent800x600", 1.0, exact, Make<FillCase>(128, 0));
    RegisterCase("SurfFillAdditive800x600", 1.0, exact, Make<FillCase>(255, 1));
    RegisterCase("SurfLinesOpaque", 0.5, lines, Make<LinesCase>(255));
    RegisterCase("SurfLinesTranslucent", 0.5, lines, Make<LinesCase>(128));

    return gmbench::RunWithRatios(argc, argv);
}
