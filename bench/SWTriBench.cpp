// The software triangle rasterizer beside pixman on the same buffers, with memcpy of the same bytes as the
// bandwidth line: a rotated sprite and a rotated full-screen picture (nearest and bilinear), drawn as a strip
// of two textured triangles against pixman's transformed composite of the same mapping over the picture's
// bounding box, and a screen-sized diagonal colour gradient (vertex colours against pixman's linear
// gradient).
// pixman reads premultiplied copies of the textures. Each case reports megapixels per second (the screen
// pixels the picture covers) and is checked once for drawing the same pixels on both sides.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "PixmanComparison.h"
#include "rasterizer/SWTri.h"

using gmbench::Case;
using gmbench::RegisterCase;
using gmbench::Tolerance;

namespace
{
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

uint32_t Premultiply(uint32_t p)
{
    const uint32_t a = p >> 24;
    auto pre = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
    return a << 24 | pre(16) | pre(8) | pre(0);
}

// A screen of opaque noise both sides draw into.
class ScreenCase : public Case
{
public:
    ScreenCase() : mScreen(kScreenW * kScreenH), mCopy(kScreenW * kScreenH)
    {
        uint32_t seed = 12345;
        for (uint32_t& p : mScreen)
            p = 0xFF000000u | ((seed = seed * 1103515245u + 12345u) >> 8);
        mDst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kScreenW, kScreenH, mScreen.data(), kScreenW * 4);
    }
    ~ScreenCase() override { pixman_image_unref(mDst); }
    uint32_t* Destination() override { return mScreen.data(); }
    size_t DestinationSize() const override { return mScreen.size(); }
    void Memcpy() override { std::memcpy(mCopy.data(), mScreen.data(), static_cast<size_t>(mPixels) * 4); }

protected:
    std::vector<uint32_t> mScreen;
    std::vector<uint32_t> mCopy;
    pixman_image_t* mDst;
};

// ---- Textured triangles ----

// The texture of w x h pixels turned by `angle` and scaled by `scale` about its centre, placed with its
// centre at (cx, cy).
struct Placement
{
    double angle;
    double scale;
    double cx;
    double cy;
};

// A texture with a mix of opaque, translucent and clear texels.
class TexturedCase : public ScreenCase
{
public:
    TexturedCase(int w, int h, const Placement& placement, bool bilinear, bool moving)
        : mW(w), mH(h), mTexels(static_cast<size_t>(w) * h), mPlacement(placement), mBilinear(bilinear),
          mMoving(moving)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const uint32_t alpha = (x + y) % 7 == 0 ? 0 : ((x * y) % 5 == 0 ? 128 : 255);
                mTexels[static_cast<size_t>(y) * w + x] =
                    (alpha << 24) | ((x * 4) & 0xFF) << 16 | ((y * 4) & 0xFF) << 8 | 0x40;
            }
        mPremultiplied = mTexels;
        for (uint32_t& p : mPremultiplied)
            p = Premultiply(p);
        mSrc = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, mPremultiplied.data(), w * 4);
        pixman_image_set_filter(mSrc, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        // The rate counts the screen pixels whose centres lie inside the picture.
        const double c = std::cos(placement.angle) / placement.scale,
                     n = std::sin(placement.angle) / placement.scale;
        size_t covered = 0;
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x)
            {
                const double dx = x + 0.5 - placement.cx, dy = y + 0.5 - placement.cy;
                const double u = c * dx + n * dy, v = -n * dx + c * dy;
                covered += std::fabs(u) < w / 2.0 && std::fabs(v) < h / 2.0;
            }
        mPixels = static_cast<double>(covered);
    }
    ~TexturedCase() override { pixman_image_unref(mSrc); }

    void Ours() override { DrawOurs(At(mOursRuns++)); }
    void Pixman() override { DrawPixman(At(mPixmanRuns++)); }

private:
    // Sprites move around so that successive draws do not land on the same pixels (the same places on both
    // sides).
    Placement At(int run) const
    {
        Placement p = mPlacement;
        if (mMoving)
            p.cx = 60 + (run * 37) % 680, p.cy = 60 + (run * 53) % 480;
        return p;
    }

    // The picture as a strip of four vertices through the shape drawer, clipped to the screen.
    void DrawOurs(const Placement& p)
    {
        const double c = std::cos(p.angle) * p.scale, n = std::sin(p.angle) * p.scale;
        const double hw = mW / 2.0, hh = mH / 2.0;
        Vexa::SWHelper::XYZStruct strip[4];
        const double corners[4][4] = {{-hw, -hh, 0, 0}, {hw, -hh, 1, 0}, {-hw, hh, 0, 1}, {hw, hh, 1, 1}};
        for (int i = 0; i < 4; ++i)
            strip[i] = {static_cast<float>(p.cx + c * corners[i][0] - n * corners[i][1]),
                        static_cast<float>(p.cy + n * corners[i][0] + c * corners[i][1]),
                        static_cast<float>(corners[i][2]), static_cast<float>(corners[i][3]), 0xFFFFFFFFu};
        const Vexa::SWHelper::SWShapeTexture texture{{mTexels.data(), mW, mW * mH}, mH, true};
        Vexa::SWHelper::SWDrawShapeBits(strip, 4, &texture, Vexa::Color::White,
                                        Vexa::TRect<int>(0, 0, kScreenW, kScreenH), mScreen.data(),
                                        kScreenW * 4, 0x8888, mBilinear, false);
    }

    // The same mapping as a destination-to-source transform, composited over the bounding box. The
    // rasterizer samples pixel (c, k) at the point (c, k), pixman at its centre: the transform takes the
    // centre half a pixel back first.
    void DrawPixman(const Placement& p)
    {
        const double c = std::cos(p.angle) / p.scale, n = std::sin(p.angle) / p.scale;
        const double cx = p.cx + 0.5, cy = p.cy + 0.5;
        pixman_transform_t t;
        const double m[2][3] = {{c, n, -c * cx - n * cy + mW / 2.0}, {-n, c, n * cx - c * cy + mH / 2.0}};
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k)
                t.matrix[r][k] = pixman_double_to_fixed(m[r][k]);
        t.matrix[2][0] = t.matrix[2][1] = 0;
        t.matrix[2][2] = pixman_fixed_1;
        pixman_image_set_transform(mSrc, &t);
        const double extent = std::hypot(mW, mH) * p.scale / 2 + 1;
        const int x0 = std::max(0, static_cast<int>(p.cx - extent)),
                  y0 = std::max(0, static_cast<int>(p.cy - extent));
        const int x1 = std::min(kScreenW, static_cast<int>(p.cx + extent)),
                  y1 = std::min(kScreenH, static_cast<int>(p.cy + extent));
        pixman_image_composite32(PIXMAN_OP_OVER, mSrc, nullptr, mDst, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    }

    int mW, mH;
    std::vector<uint32_t> mTexels;
    std::vector<uint32_t> mPremultiplied;
    pixman_image_t* mSrc;
    Placement mPlacement;
    bool mBilinear, mMoving;
    int mOursRuns = 0, mPixmanRuns = 0;
};

// ---- Gradient ----

// A screen-sized rectangle shaded along its diagonal, one colour at the top-left corner and another at the
// bottom-right, the colour a linear function of x + y: ours as a strip of vertex colours (each vertex takes
// the function's value), pixman as a linear gradient along (1, 1). pixman samples at pixel centres, the
// rasterizer at the pixel's corner: the gradient's ends are moved half a pixel. The rasterizer's right and
// bottom edges are exclusive and its triangles are cut to the last column and row inside the clip, so pixman
// shades the same 799 x 599 pixels.
class GradientCase : public ScreenCase
{
public:
    explicit GradientCase(bool translucent)
    {
        mPixels = (kScreenW - 1) * (kScreenH - 1);
        const uint32_t alpha = translucent ? 0x80u : 0xFFu;
        const uint32_t from = alpha << 24 | 0x336699u, to = alpha << 24 | 0xCC9933u;
        auto at = [&](double t)
        {
            uint32_t word = alpha << 24;
            for (int shift = 0; shift <= 16; shift += 8)
            {
                const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
                word |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
            }
            return word;
        };
        const double span = kScreenW + kScreenH;
        mCorners[0] = at(0);
        mCorners[1] = at(kScreenW / span);
        mCorners[2] = at(kScreenH / span);
        mCorners[3] = at(1);
        auto colour = [](uint32_t argb)
        {
            auto channel = [&](int shift) { return static_cast<uint16_t>(((argb >> shift) & 0xFF) * 257); };
            return pixman_color_t{channel(16), channel(8), channel(0), channel(24)};
        };
        const pixman_gradient_stop_t stops[2] = {{pixman_int_to_fixed(0), colour(from)},
                                                 {pixman_int_to_fixed(1), colour(to)}};
        const pixman_point_fixed_t p1{pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5)};
        const pixman_point_fixed_t p2{pixman_double_to_fixed(span / 2 + 0.5),
                                      pixman_double_to_fixed(span / 2 + 0.5)};
        mGradient = pixman_image_create_linear_gradient(&p1, &p2, stops, 2);
        mOp = translucent ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
    }
    ~GradientCase() override { pixman_image_unref(mGradient); }
    void Ours() override
    {
        Vexa::SWHelper::XYZStruct strip[4] = {{0, 0, 0, 0, mCorners[0]},
                                              {kScreenW, 0, 0, 0, mCorners[1]},
                                              {0, kScreenH, 0, 0, mCorners[2]},
                                              {kScreenW, kScreenH, 0, 0, mCorners[3]}};
        Vexa::SWHelper::SWDrawShapeBits(strip, 4, nullptr, Vexa::Color::White,
                                        Vexa::TRect<int>(0, 0, kScreenW, kScreenH), mScreen.data(),
                                        kScreenW * 4, 0x8888, false, true);
    }
    void Pixman() override
    {
        pixman_image_composite32(mOp, mGradient, nullptr, mDst, 0, 0, 0, 0, 0, 0, kScreenW - 1, kScreenH - 1);
    }

private:
    uint32_t mCorners[4];
    pixman_image_t* mGradient;
    pixman_op_t mOp;
};

template <typename C, typename... Args> std::function<std::unique_ptr<Case>()> Make(Args... args)
{
    return [=]() -> std::unique_ptr<Case> { return std::make_unique<C>(args...); };
}
} // namespace

int main(int argc, char** argv)
{
    Vexa::SWTri_AddAllDrawTriFuncs();
    const Placement sprite{0.5, 1.0, 400, 300};
    const Placement fullScreen{0.05, 1.1, 400, 300};

    // The triangles' edges and the texel positions of the rasterizer's fixed-point steps against pixman's
    // transform: 3 % of the pixels may differ beyond the rounding of 6 levels; of the small sprite, whose
    // edge is a larger share of it, 8 %.
    const Tolerance textured{6, 0.03};
    const Tolerance texturedSprite{6, 0.08};
    // Colours stepped in fixed point across the rows against the gradient's own interpolation.
    const Tolerance gradient{3, 0.0};

    RegisterCase("TriSprite64Nearest", 0, texturedSprite, Make<TexturedCase>(64, 64, sprite, false, true));
    RegisterCase("TriSprite64Bilinear", 0, texturedSprite, Make<TexturedCase>(64, 64, sprite, true, true));
    RegisterCase("TriScreenNearest", 0, textured,
                 Make<TexturedCase>(kScreenW, kScreenH, fullScreen, false, false));
    RegisterCase("TriScreenBilinear", 0, textured,
                 Make<TexturedCase>(kScreenW, kScreenH, fullScreen, true, false));
    RegisterCase("TriGradientOpaque", 0, gradient, Make<GradientCase>(false));
    RegisterCase("TriGradientTranslucent", 0, gradient, Make<GradientCase>(true));

    return gmbench::RunWithRatios(argc, argv);
}
