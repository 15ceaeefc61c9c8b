// The software triangle rasterizer against pixman on the same buffers: textured triangles per second
// (a rotated sprite and a rotated full-screen image, nearest and bilinear) and filled megapixels per
// second, with memcpy of a screen as the bandwidth line. Prints our speed over pixman's for each case.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <pixman.h>
#include <string>
#include <vector>

#include "rasterizer/SWTri.h"

namespace
{
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

// A destination screen of 32-bit pixels shared by both sides, and a texture with a mix of opaque,
// translucent and clear texels.
struct Scene
{
    std::vector<uint32_t> screen;
    std::vector<uint32_t> texels;
    int tw;
    int th;
    pixman_image_t* dst;
    pixman_image_t* src;

    Scene(int textureW, int textureH)
        : screen(kScreenW * kScreenH), texels(textureW * textureH), tw(textureW), th(textureH)
    {
        uint32_t seed = 12345;
        for (uint32_t& p : screen)
            p = 0xFF000000u | ((seed = seed * 1103515245u + 12345u) >> 8);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x)
            {
                const uint32_t alpha = (x + y) % 7 == 0 ? 0 : ((x * y) % 5 == 0 ? 128 : 255);
                texels[y * tw + x] = (alpha << 24) | ((x * 4) & 0xFF) << 16 | ((y * 4) & 0xFF) << 8 | 0x40;
            }
        dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kScreenW, kScreenH, screen.data(), kScreenW * 4);
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, tw, th, texels.data(), tw * 4);
    }
    ~Scene()
    {
        pixman_image_unref(dst);
        pixman_image_unref(src);
    }
};

// The image of size w x h rotated by `angle` and scaled by `scale` about its centre, placed with its
// centre at (cx, cy).
struct Placement
{
    double angle;
    double scale;
    double cx;
    double cy;
};

// Our side: the rotated image as a strip of four vertices through the shape drawer, clipped to the screen.
void DrawOurs(Scene& s, const Placement& p, bool bilinear)
{
    const double c = std::cos(p.angle) * p.scale, n = std::sin(p.angle) * p.scale;
    const double hw = s.tw / 2.0, hh = s.th / 2.0;
    Vexa::SWHelper::XYZStruct strip[4];
    const double corners[4][4] = {{-hw, -hh, 0, 0}, {hw, -hh, 1, 0}, {-hw, hh, 0, 1}, {hw, hh, 1, 1}};
    for (int i = 0; i < 4; ++i)
        strip[i] = {static_cast<float>(p.cx + c * corners[i][0] - n * corners[i][1]),
                    static_cast<float>(p.cy + n * corners[i][0] + c * corners[i][1]),
                    static_cast<float>(corners[i][2]), static_cast<float>(corners[i][3]), 0xFFFFFFFFu};
    const Vexa::SWHelper::SWShapeTexture texture{{s.texels.data(), s.tw, s.tw * s.th}, s.th, true};
    Vexa::SWHelper::SWDrawShapeBits(strip, 4, &texture, Vexa::Color::White,
                                    Vexa::TRect<int>(0, 0, kScreenW, kScreenH), s.screen.data(), kScreenW * 4,
                                    0x8888, bilinear, false);
}

// pixman's side: the same mapping as a destination-to-source transform, composited over the bounding box.
void DrawPixman(Scene& s, const Placement& p, bool bilinear)
{
    const double c = std::cos(p.angle) / p.scale, n = std::sin(p.angle) / p.scale;
    pixman_transform_t t;
    const double m[2][3] = {{c, n, -c * p.cx - n * p.cy + s.tw / 2.0},
                            {-n, c, n * p.cx - c * p.cy + s.th / 2.0}};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 3; ++k)
            t.matrix[r][k] = pixman_double_to_fixed(m[r][k]);
    t.matrix[2][0] = t.matrix[2][1] = 0;
    t.matrix[2][2] = pixman_fixed_1;
    pixman_image_set_transform(s.src, &t);
    pixman_image_set_filter(s.src, bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    const double extent = std::hypot(s.tw, s.th) * p.scale / 2 + 1;
    const int x0 = std::max(0, static_cast<int>(p.cx - extent)),
              y0 = std::max(0, static_cast<int>(p.cy - extent));
    const int x1 = std::min(kScreenW, static_cast<int>(p.cx + extent)),
              y1 = std::min(kScreenH, static_cast<int>(p.cy + extent));
    pixman_image_composite32(PIXMAN_OP_OVER, s.src, nullptr, s.dst, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
}

// ---- Textured triangles ----

const Placement kSprite{0.5, 1.0, 400, 300};
const Placement kFullScreen{0.05, 1.1, 400, 300};

template <bool Pixman, bool Bilinear, bool Full> void BM_Textured(benchmark::State& state)
{
    Scene scene(Full ? kScreenW : 64, Full ? kScreenH : 64);
    Vexa::SWTri_AddAllDrawTriFuncs();
    int frame = 0;
    for (auto _ : state)
    {
        Placement p = Full ? kFullScreen : kSprite;
        // Sprites move around so that successive draws do not land on the same pixels.
        if (!Full)
            p.cx = 60 + (frame * 37) % 680, p.cy = 60 + (frame * 53) % 480;
        ++frame;
        if (Pixman)
            DrawPixman(scene, p, Bilinear);
        else
            DrawOurs(scene, p, Bilinear);
        benchmark::DoNotOptimize(scene.screen.data());
    }
    state.SetItemsProcessed(state.iterations() * 2); // two triangles per image
}

BENCHMARK_TEMPLATE(BM_Textured, false, false, false)->Name("Sprite/Nearest/Ours");
BENCHMARK_TEMPLATE(BM_Textured, true, false, false)->Name("Sprite/Nearest/Pixman");
BENCHMARK_TEMPLATE(BM_Textured, false, true, false)->Name("Sprite/Bilinear/Ours");
BENCHMARK_TEMPLATE(BM_Textured, true, true, false)->Name("Sprite/Bilinear/Pixman");
BENCHMARK_TEMPLATE(BM_Textured, false, false, true)
    ->Name("FullScreen/Nearest/Ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Textured, true, false, true)
    ->Name("FullScreen/Nearest/Pixman")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Textured, false, true, true)
    ->Name("FullScreen/Bilinear/Ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Textured, true, true, true)
    ->Name("FullScreen/Bilinear/Pixman")
    ->Unit(benchmark::kMillisecond);

// ---- Fills ----

// A screen-sized rectangle of one colour: ours as a vertex-coloured strip, pixman as a rectangle fill.
template <bool Pixman, bool Translucent> void BM_Fill(benchmark::State& state)
{
    Scene scene(1, 1);
    Vexa::SWTri_AddAllDrawTriFuncs();
    const uint32_t argb = Translucent ? 0x80336699u : 0xFF336699u;
    Vexa::SWHelper::XYZStruct strip[4] = {{0, 0, 0, 0, argb},
                                          {kScreenW, 0, 0, 0, argb},
                                          {0, kScreenH, 0, 0, argb},
                                          {kScreenW, kScreenH, 0, 0, argb}};
    // pixman colours are premultiplied 16-bit channels.
    const uint16_t a = static_cast<uint16_t>((argb >> 24) * 257);
    auto premultiplied = [&](int shift)
    { return static_cast<uint16_t>(((argb >> shift) & 0xFF) * (argb >> 24) / 255 * 257); };
    const pixman_color_t colour{premultiplied(16), premultiplied(8), premultiplied(0), a};
    const pixman_rectangle16_t rect{0, 0, kScreenW, kScreenH};
    for (auto _ : state)
    {
        if (Pixman)
            pixman_image_fill_rectangles(Translucent ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, scene.dst, &colour, 1,
                                         &rect);
        else
            Vexa::SWHelper::SWDrawShapeBits(strip, 4, nullptr, Vexa::Color::White,
                                            Vexa::TRect<int>(0, 0, kScreenW, kScreenH), scene.screen.data(),
                                            kScreenW * 4, 0x8888, false, true);
        benchmark::DoNotOptimize(scene.screen.data());
    }
    state.SetItemsProcessed(state.iterations() * kScreenW * kScreenH);
}

BENCHMARK_TEMPLATE(BM_Fill, false, false)->Name("Fill/Opaque/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Fill, true, false)->Name("Fill/Opaque/Pixman")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Fill, false, true)->Name("Fill/Translucent/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Fill, true, true)->Name("Fill/Translucent/Pixman")->Unit(benchmark::kMillisecond);

// The bandwidth line: one screen of pixels copied.
void BM_Memcpy(benchmark::State& state)
{
    std::vector<uint32_t> from(kScreenW * kScreenH, 0x12345678u), to(kScreenW * kScreenH);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetItemsProcessed(state.iterations() * kScreenW * kScreenH);
}
BENCHMARK(BM_Memcpy)->Name("Fill/Memcpy")->Unit(benchmark::kMillisecond);

// Prints the usual table, then for every case our rate and pixman's and their ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            auto it = run.counters.find("items_per_second");
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration)
                mRates[run.benchmark_name()] = it->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const char* cases[] = {"Sprite/Nearest", "Sprite/Bilinear", "FullScreen/Nearest",
                               "FullScreen/Bilinear"};
        for (const char* c : cases)
            Print(c, "triangles/s", 1.0);
        Print("Fill/Opaque", "Mpixels/s", 1e-6);
        Print("Fill/Translucent", "Mpixels/s", 1e-6);
        if (mRates.count("Fill/Memcpy"))
            std::printf("%-22s memcpy %.1f Mpixels/s\n", "Fill/Memcpy", mRates["Fill/Memcpy"] * 1e-6);
    }

private:
    void Print(const std::string& name, const char* unit, double scale)
    {
        const auto ours = mRates.find(name + "/Ours");
        const auto pixman = mRates.find(name + "/Pixman");
        if (ours == mRates.end() || pixman == mRates.end())
            return;
        std::printf("%-22s ours %12.1f %s, pixman %12.1f %s, ratio %.3f\n", name.c_str(),
                    ours->second * scale, unit, pixman->second * scale, unit,
                    pixman->second > 0 ? ours->second / pixman->second : 0.0);
    }

    std::map<std::string, double> mRates;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
