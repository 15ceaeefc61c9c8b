// MemoryImage software drawing beside pixman on the same buffers, and beside memcpy of the same bytes as the
// bandwidth line. Each case reports megapixels per second; a table at the end gives our rate over pixman's
// and over memcpy's.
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

using gmbench::RegisterCase;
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

struct Picture
{
    explicit Picture(int w, int h, std::vector<uint32_t> words)
    {
        image.SetBits(words.data(), w, h, true);
        pixman = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, image.GetBits(), w * 4);
    }
    ~Picture() { pixman_image_unref(pixman); }

    MemoryImage image;
    pixman_image_t* pixman;
};

std::vector<uint32_t> Uniform(int w, int h, uint32_t word)
{
    return std::vector<uint32_t>(static_cast<size_t>(w) * h, word);
}

// The destination of a blit: opaque (both alpha flags clear) or translucent (partial alpha set).
void MarkDestination(MemoryImage& dest, bool opaque)
{
    dest.mHasTransparency = false;
    dest.mHasPartialAlpha = !opaque;
}

void SetPixels(benchmark::State& state, double pixelsPerIteration)
{
    state.counters["Mpix/s"] =
        benchmark::Counter(pixelsPerIteration * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// ---- Blits ----

void Blit(benchmark::State& state, const char* impl, bool opaqueDest)
{
    const int w = 800, h = 600;
    Picture src(w, h, MakePicture(w, h));
    uint32_t destWord = opaqueDest ? Px(255, 40, 80, 120) : Px(128, 40, 80, 120);
    Picture dest(w, h, Uniform(w, h, destWord));
    MarkDestination(dest.image, opaqueDest);
    // A translucent destination is restored before every blit (with the clock paused), since each blit makes
    // it more opaque.
    std::vector<uint32_t> fresh(dest.image.GetBits(), dest.image.GetBits() + w * h);
    std::vector<uint32_t> copy(w * h);
    std::string which = impl;
    for (auto _ : state)
    {
        if (!opaqueDest)
        {
            state.PauseTiming();
            std::memcpy(dest.image.GetBits(), fresh.data(), fresh.size() * 4);
            state.ResumeTiming();
        }
        if (which == "ours")
            dest.image.Blt(&src.image, 0, 0, TRect<int>(0, 0, w, h), Color::White, 0);
        else if (which == "pixman")
            pixman_image_composite32(PIXMAN_OP_OVER, src.pixman, nullptr, dest.pixman, 0, 0, 0, 0, 0, 0, w,
                                     h);
        else
            std::memcpy(copy.data(), src.image.GetBits(), static_cast<size_t>(w) * h * 4);
        benchmark::ClobberMemory();
    }
    SetPixels(state, w * h);
}

void Sprite(benchmark::State& state, const char* impl)
{
    const int w = 800, h = 600, s = 64;
    Picture src(s, s, MakePicture(s, s));
    Picture dest(w, h, Uniform(w, h, Px(255, 40, 80, 120)));
    MarkDestination(dest.image, true);
    std::vector<uint32_t> copy(s * s);
    std::string which = impl;
    int i = 0;
    for (auto _ : state)
    {
        int x = (i * 97) % (w - s), y = (i * 61) % (h - s);
        i++;
        if (which == "ours")
            dest.image.Blt(&src.image, x, y, TRect<int>(0, 0, s, s), Color::White, 0);
        else if (which == "pixman")
            pixman_image_composite32(PIXMAN_OP_OVER, src.pixman, nullptr, dest.pixman, 0, 0, 0, 0, x, y, s,
                                     s);
        else
            std::memcpy(copy.data(), src.image.GetBits(), s * s * 4);
        benchmark::ClobberMemory();
    }
    SetPixels(state, s * s);
}

// The additive blit of a source without partial alpha adds its colour as it is (pixman's ADD); with partial
// alpha it first weights the colour by the alpha (pixman's ADD through the source's own alpha as the mask).
void Additive(benchmark::State& state, const char* impl, bool weighted)
{
    const int w = 800, h = 600;
    std::vector<uint32_t> words = MakePicture(w, h);
    if (!weighted)
        for (uint32_t& word : words)
            word = (word >> 24) >= 128 ? word | 0xFF000000 : word & 0x00FFFFFF;
    Picture src(w, h, words);
    Picture dest(w, h, Uniform(w, h, Px(255, 10, 20, 30)));
    std::vector<uint32_t> copy(w * h);
    std::string which = impl;
    for (auto _ : state)
    {
        if (which == "ours")
            dest.image.Blt(&src.image, 0, 0, TRect<int>(0, 0, w, h), Color::White, 1);
        else if (which == "pixman")
            pixman_image_composite32(PIXMAN_OP_ADD, src.pixman, weighted ? src.pixman : nullptr, dest.pixman,
                                     0, 0, 0, 0, 0, 0, w, h);
        else
            std::memcpy(copy.data(), src.image.GetBits(), static_cast<size_t>(w) * h * 4);
        benchmark::ClobberMemory();
    }
    SetPixels(state, w * h);
}

// ---- Fills ----

void FillCase(benchmark::State& state, const char* impl, int alpha)
{
    const int w = 800, h = 600;
    Picture dest(w, h, Uniform(w, h, Px(255, 40, 80, 120)));
    std::vector<uint32_t> copy(w * h);
    std::string which = impl;
    pixman_color_t color = {
        static_cast<uint16_t>(200 * 257 * alpha / 255), static_cast<uint16_t>(100 * 257 * alpha / 255),
        static_cast<uint16_t>(50 * 257 * alpha / 255), static_cast<uint16_t>(alpha * 257)};
    pixman_image_t* solid = pixman_image_create_solid_fill(&color);
    for (auto _ : state)
    {
        if (which == "ours")
            dest.image.FillRect(TRect<int>(0, 0, w, h), Color(200, 100, 50, alpha), 0);
        else if (which == "pixman")
            pixman_image_composite32(alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, solid, nullptr,
                                     dest.pixman, 0, 0, 0, 0, 0, 0, w, h);
        else
            std::memset(copy.data(), alpha, static_cast<size_t>(w) * h * 4);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(solid);
    SetPixels(state, w * h);
}

// ---- Transformed draws ----

void Rotated(benchmark::State& state, const char* impl)
{
    const int s = 256, d = 512;
    const double angle = 0.3;
    Picture src(s, s, MakePicture(s, s));
    Picture dest(d, d, Uniform(d, d, Px(255, 40, 80, 120)));
    MarkDestination(dest.image, true);
    // pixman maps destination pixels back to the source: the inverse of "turn about the centre, place at
    // (128, 128)".
    pixman_f_transform forward, inverse;
    pixman_f_transform_init_identity(&forward);
    pixman_f_transform_translate(&forward, nullptr, -s / 2.0, -s / 2.0);
    pixman_f_transform_rotate(&forward, nullptr, std::cos(-angle), std::sin(-angle));
    pixman_f_transform_translate(&forward, nullptr, 128 + s / 2.0, 128 + s / 2.0);
    pixman_f_transform_invert(&inverse, &forward);
    pixman_transform transform;
    pixman_transform_from_pixman_f_transform(&transform, &inverse);
    pixman_image_set_transform(src.pixman, &transform);
    pixman_image_set_filter(src.pixman, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    std::vector<uint32_t> copy(s * s);
    std::string which = impl;
    for (auto _ : state)
    {
        if (which == "ours")
            dest.image.BltRotated(&src.image, 128, 128, TRect<int>(0, 0, s, s), TRect<int>(0, 0, d, d),
                                  Color::White, 0, angle, s / 2.0f, s / 2.0f);
        else if (which == "pixman")
            pixman_image_composite32(PIXMAN_OP_OVER, src.pixman, nullptr, dest.pixman, 0, 0, 0, 0, 0, 0, d,
                                     d);
        else
            std::memcpy(copy.data(), src.image.GetBits(), s * s * 4);
        benchmark::ClobberMemory();
    }
    SetPixels(state, s * s);
}

void Stretch(benchmark::State& state, const char* impl, int srcW, int srcH)
{
    const int w = 800, h = 600;
    Picture src(srcW, srcH, MakePicture(srcW, srcH));
    Picture dest(w, h, Uniform(w, h, Px(255, 40, 80, 120)));
    pixman_transform transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(static_cast<double>(srcW) / w),
                                pixman_double_to_fixed(static_cast<double>(srcH) / h));
    pixman_image_set_transform(src.pixman, &transform);
    pixman_image_set_filter(src.pixman, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    std::vector<uint32_t> copy(w * h);
    std::string which = impl;
    for (auto _ : state)
    {
        if (which == "ours")
            dest.image.StretchBlt(&src.image, TRect<int>(0, 0, w, h), TRect<int>(0, 0, srcW, srcH),
                                  TRect<int>(0, 0, w, h), Color::White, 0, false);
        else if (which == "pixman")
            pixman_image_composite32(PIXMAN_OP_OVER, src.pixman, nullptr, dest.pixman, 0, 0, 0, 0, 0, 0, w,
                                     h);
        else
            std::memcpy(copy.data(), dest.image.GetBits(), static_cast<size_t>(w) * h * 4);
        benchmark::ClobberMemory();
    }
    SetPixels(state, w * h);
}

} // namespace

int main(int argc, char** argv)
{
    auto app = std::make_unique<VexaAppBase>();

    RegisterCase("Blit800x600Opaque", [](benchmark::State& s, const char* i) { Blit(s, i, true); });
    RegisterCase("Blit800x600Translucent", [](benchmark::State& s, const char* i) { Blit(s, i, false); });
    RegisterCase("Sprite64x64", [](benchmark::State& s, const char* i) { Sprite(s, i); });
    RegisterCase("Additive800x600", [](benchmark::State& s, const char* i) { Additive(s, i, false); });
    RegisterCase("AdditiveWeighted800x600", [](benchmark::State& s, const char* i) { Additive(s, i, true); });
    RegisterCase("FillOpaque800x600", [](benchmark::State& s, const char* i) { FillCase(s, i, 255); });
    RegisterCase("FillTranslucent800x600", [](benchmark::State& s, const char* i) { FillCase(s, i, 128); });
    RegisterCase("Rotated256x256", [](benchmark::State& s, const char* i) { Rotated(s, i); });
    RegisterCase("Stretch1600x1200To800x600",
                 [](benchmark::State& s, const char* i) { Stretch(s, i, 1600, 1200); });
    RegisterCase("Stretch400x300To800x600",
                 [](benchmark::State& s, const char* i) { Stretch(s, i, 400, 300); });

    return gmbench::RunWithRatios(argc, argv);
}
