// Software blitters of display images into a 32-bit surface beside pixman on the same buffers, and beside
// memcpy of the same bytes as the bandwidth line: normal, additive, stretched and rotated blits, fills and
// lines. Each case reports megapixels per second; a table at the end gives our rate over pixman's and over
// memcpy's.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "PixmanComparison.h"
#include "app/VexaAppBase.h"

using gmbench::RegisterCase;
using namespace Vexa;

namespace
{
constexpr int kW = 800;
constexpr int kH = 600;

// A display image whose lock hands out a plain 32-bit buffer, so that the loops run without a window.
class BufferImage : public DDImage
{
public:
    BufferImage(DDInterface* display, int width, int height)
        : DDImage(display), mStore(static_cast<size_t>(width) * height, 0xFF284878u)
    {
        mWidth = width;
        mHeight = height;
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

// A source picture with its premultiplied pixman twin (what pixman composites from).
struct Source
{
    Source(int w, int h, const std::vector<uint32_t>& words) : premultiplied(words)
    {
        image.SetBits(words.data(), w, h, true);
        for (uint32_t& p : premultiplied)
        {
            const uint32_t a = p >> 24;
            auto pre = [&](int shift) { return (((p >> shift) & 0xFF) * a / 255) << shift; };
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

void SetPixels(benchmark::State& state, double pixelsPerIteration)
{
    state.counters["Mpix/s"] =
        benchmark::Counter(pixelsPerIteration * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// ---- Blits ----

void Blit(benchmark::State& state, const char* impl, int drawMode)
{
    Source src(kW, kH, MakePicture(kW, kH));
    BufferImage dest(gDisplay, kW, kH);
    std::vector<uint32_t> copy(kW * kH);
    const std::string which = impl;
    for (auto _ : state)
    {
        if (which == "ours")
            drawMode == 0 ? dest.NormalBlt(&src.image, 0, 0, TRect<int>(0, 0, kW, kH), Color::White)
                          : dest.AdditiveBlt(&src.image, 0, 0, TRect<int>(0, 0, kW, kH), Color::White);
        else if (which == "pixman")
            pixman_image_composite32(drawMode == 0 ? PIXMAN_OP_OVER : PIXMAN_OP_ADD, src.pixman, nullptr,
                                     dest.pixman, 0, 0, 0, 0, 0, 0, kW, kH);
        else
            std::memcpy(copy.data(), src.premultiplied.data(), copy.size() * 4);
        benchmark::ClobberMemory();
    }
    SetPixels(state, kW * kH);
}

void Stretch(benchmark::State& state, const char* impl, int drawMode)
{
    const int sw = 400, sh = 300;
    Source src(sw, sh, MakePicture(sw, sh));
    BufferImage dest(gDisplay, kW, kH);
    pixman_transform transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(src.pixman, &transform);
    pixman_image_set_filter(src.pixman, PIXMAN_FILTER_NEAREST, nullptr, 0);
    std::vector<uint32_t> copy(kW * kH);
    const std::string which = impl;
    for (auto _ : state)
    {
        if (which == "ours")
            dest.StretchBlt(&src.image, TRect<int>(0, 0, kW, kH), TRect<int>(0, 0, sw, sh),
                            TRect<int>(0, 0, kW, kH), Color::White, drawMode, true);
        else if (which == "pixman")
            pixman_image_composite32(drawMode == 0 ? PIXMAN_OP_OVER : PIXMAN_OP_ADD, src.pixman, nullptr,
                                     dest.pixman, 0, 0, 0, 0, 0, 0, kW, kH);
        else
            std::memcpy(copy.data(), dest.mStore.data(), copy.size() * 4);
        benchmark::ClobberMemory();
    }
    SetPixels(state, kW * kH);
}

void Rotated(benchmark::State& state, const char* impl)
{
    const int s = 424; // about 800 x 600 destination pixels once turned
    const double angle = 0.3;
    Source src(s, s, MakePicture(s, s));
    BufferImage dest(gDisplay, kW, kH);
    pixman_f_transform forward, inverse;
    pixman_f_transform_init_identity(&forward);
    pixman_f_transform_translate(&forward, nullptr, -s / 2.0, -s / 2.0);
    pixman_f_transform_rotate(&forward, nullptr, std::cos(-angle), std::sin(-angle));
    pixman_f_transform_translate(&forward, nullptr, 188 + s / 2.0, 88 + s / 2.0);
    pixman_f_transform_invert(&inverse, &forward);
    pixman_transform transform;
    pixman_transform_from_pixman_f_transform(&transform, &inverse);
    pixman_image_set_transform(src.pixman, &transform);
    pixman_image_set_filter(src.pixman, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    std::vector<uint32_t> copy(static_cast<size_t>(s) * s);
    const std::string which = impl;
    for (auto _ : state)
    {
        if (which == "ours")
            dest.BltRotated(&src.image, 188, 88, TRect<int>(0, 0, s, s), TRect<int>(0, 0, kW, kH),
                            Color::White, 0, angle, s / 2.0f, s / 2.0f);
        else if (which == "pixman")
            pixman_image_composite32(PIXMAN_OP_OVER, src.pixman, nullptr, dest.pixman, 0, 0, 0, 0, 0, 0, kW,
                                     kH);
        else
            std::memcpy(copy.data(), src.premultiplied.data(), copy.size() * 4);
        benchmark::ClobberMemory();
    }
    SetPixels(state, static_cast<double>(s) * s);
}

// ---- Fills and lines ----

void Fill(benchmark::State& state, const char* impl, int alpha, int drawMode)
{
    BufferImage dest(gDisplay, kW, kH);
    std::vector<uint32_t> copy(kW * kH);
    const std::string which = impl;
    pixman_color_t colour = {
        static_cast<uint16_t>(200 * 257 * alpha / 255), static_cast<uint16_t>(100 * 257 * alpha / 255),
        static_cast<uint16_t>(50 * 257 * alpha / 255), static_cast<uint16_t>(alpha * 257)};
    pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
    const pixman_op_t op = drawMode == 1 ? PIXMAN_OP_ADD : alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    for (auto _ : state)
    {
        if (which == "ours")
            drawMode == 0 ? dest.NormalFillRect(TRect<int>(0, 0, kW, kH), Color(200, 100, 50, alpha))
                          : dest.AdditiveFillRect(TRect<int>(0, 0, kW, kH), Color(200, 100, 50, alpha));
        else if (which == "pixman")
            pixman_image_composite32(op, solid, nullptr, dest.pixman, 0, 0, 0, 0, 0, 0, kW, kH);
        else
            std::memset(copy.data(), alpha, copy.size() * 4);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(solid);
    SetPixels(state, kW * kH);
}

// 300 slanted lines across the screen, each 800 pixels long. pixman has no line drawing: its side fills
// the same number of pixels as one-pixel-high rectangles.
void Lines(benchmark::State& state, const char* impl, int alpha)
{
    BufferImage dest(gDisplay, kW, kH);
    const int count = 300;
    std::vector<pixman_box32_t> boxes;
    for (int i = 0; i < count; ++i)
        boxes.push_back({0, i * 2, kW, i * 2 + 1});
    pixman_color_t colour = {static_cast<uint16_t>(90 * 257), static_cast<uint16_t>(200 * 257),
                             static_cast<uint16_t>(30 * 257), static_cast<uint16_t>(alpha * 257)};
    std::vector<uint32_t> copy(static_cast<size_t>(kW) * count);
    const std::string which = impl;
    for (auto _ : state)
    {
        if (which == "ours")
            for (int i = 0; i < count; ++i)
                dest.NormalDrawLine(0.0, i * 0.5, kW - 1.0, i * 0.5 + 299.0, Color(90, 200, 30, alpha));
        else if (which == "pixman")
            pixman_image_fill_boxes(alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, dest.pixman, &colour,
                                    count, boxes.data());
        else
            std::memset(copy.data(), alpha, copy.size() * 4);
        benchmark::ClobberMemory();
    }
    SetPixels(state, static_cast<double>(kW) * count);
}

} // namespace

int main(int argc, char** argv)
{
    auto app = std::make_unique<VexaAppBase>();
    app->mDDInterface = new DDInterface(app.get()); // the application deletes it
    gDisplay = app->mDDInterface;
    gDisplay->SetPixelFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF);
    gOptimizeSoftwareDrawing = true;

    RegisterCase("SurfNormalBlt800x600", [](benchmark::State& s, const char* i) { Blit(s, i, 0); });
    RegisterCase("SurfAdditiveBlt800x600", [](benchmark::State& s, const char* i) { Blit(s, i, 1); });
    RegisterCase("SurfStretch400x300To800x600", [](benchmark::State& s, const char* i) { Stretch(s, i, 0); });
    RegisterCase("SurfStretchAdditive", [](benchmark::State& s, const char* i) { Stretch(s, i, 1); });
    RegisterCase("SurfRotated424x424", [](benchmark::State& s, const char* i) { Rotated(s, i); });
    RegisterCase("SurfFillOpaque800x600", [](benchmark::State& s, const char* i) { Fill(s, i, 255, 0); });
    RegisterCase("SurfFillTranslucent800x600",
                 [](benchmark::State& s, const char* i) { Fill(s, i, 128, 0); });
    RegisterCase("SurfFillAdditive800x600", [](benchmark::State& s, const char* i) { Fill(s, i, 255, 1); });
    RegisterCase("SurfLinesOpaque", [](benchmark::State& s, const char* i) { Lines(s, i, 255); });
    RegisterCase("SurfLinesTranslucent", [](benchmark::State& s, const char* i) { Lines(s, i, 128); });

    return gmbench::RunWithRatios(argc, argv);
}
