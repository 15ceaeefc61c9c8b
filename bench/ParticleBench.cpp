// Particle engine benchmarks. Step: one internal step of 100 systems of 500 live particles each, beside a
// memcpy of the same particle bytes (the bandwidth line). Frames: 500 particles drawn through Graphics and
// presented, through the 3D path and through the software path, beside the same frame without particles
// (run under a display, e.g. xvfb-run).
#include "kelvparticles/kelvParticleSystem.h"

#include "BenchWindow.h"
#include "FloorFrame.h"
#include "HeadlessApp.h"
#include "MillisecondReporter.h"
#include "PixmanComparison.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A fountain whose particles never die, filled to 500 and then emitting no more.
std::unique_ptr<Kelv::kelvParticleSystem> FullSystem(Vexa::DDImage* image, float x, float y)
{
    Kelv::kelvParticleSystemInfo d;
    d.mImage = image;
    // At this rate the single step of 0.05 below emits 20 × 500 × 0.05 = 500 particles, the fill
    // named above.
    d.mEmissionRate = 20 * 500;
    d.mSystemLifetime = -1;
    // A life of 1e6 outlasts every step taken here: even 1000 steps of 0.05 add up to only 50.
    d.mParticleLifeMin = d.mParticleLifeMax = 1e6f;
    d.mSpread = 6.2831853f;
    d.mSpeedMin = 0.5f;
    d.mSpeedMax = 3;
    d.mGravityMin = -1;
    d.mGravityMax = 1;
    d.mRadialAccelMin = -2;
    d.mTangentialAccelMax = 2;
    d.mSizeStart = 1;
    d.mSizeEnd = 0.5f;
    d.mSpinEnd = 3;
    d.mColorStart = Kelv::kelvColor(1, 0.8f, 0.4f, 1);
    d.mColorEnd = Kelv::kelvColor(0.4f, 0.2f, 1, 0.5f);
    d.mColorVariation = 0.5f;
    auto system = std::make_unique<Kelv::kelvParticleSystem>(&d, 20.0f);
    system->FireAt(x, y);
    system->_update(0.05f);
    // Stopping emission after the fill keeps each system at the particles of that fill, so every
    // later _update moves the same particles and the counts used by the counters hold.
    system->mInfo.mEmissionRate = 0;
    return system;
}

// ---- One step of 100 systems ----

void BM_StepOurs(benchmark::State& state)
{
    gmtest::HeadlessApp app;
    std::vector<std::unique_ptr<Kelv::kelvParticleSystem>> systems;
    // No image is given because these systems are only stepped, never rendered.
    for (int i = 0; i < 100; ++i)
        systems.push_back(FullSystem(nullptr, 400, 300));
    for (auto _ : state)
        for (auto& system : systems)
            system->_update(0.05f);
    // kIsRate divides the total by the run's time: for example, 1000 iterations × 100 × 500 = 50
    // million particles in 2 s report 25 million particles a second.
    state.counters["particles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 100 * 500, benchmark::Counter::kIsRate);
}

void BM_StepMemcpy(benchmark::State& state)
{
    // The bandwidth line copies as many bytes as 500 particle records, once for each of the 100
    // systems.
    const size_t bytes = sizeof(Kelv::kelvParticle) * 500;
    // Both sides are written before the loop, so the timed copies do not pay for first touches of
    // fresh pages.
    std::vector<std::vector<char>> from(100, std::vector<char>(bytes, 1));
    std::vector<std::vector<char>> to(100, std::vector<char>(bytes));
    for (auto _ : state)
    {
        for (int i = 0; i < 100; ++i)
            std::memcpy(to[i].data(), from[i].data(), bytes);
        benchmark::ClobberMemory();
    }
}

// ---- 500 particles on each display path ----

void Frames(benchmark::State& state, bool is3D, bool withParticles)
{
    gmtest::HeadlessApp app;
    gmbench::BenchWindow window(state, app, is3D);
    Vexa::DDInterface* display = window.Display();
    // Without a display the benchmark returns before any timed frame.
    if (display == nullptr)
        return;

    // A 16 x 16 soft dot, as the game's particle textures are.
    std::vector<uint32_t> texels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // d2 is the squared distance from the texture's centre in half-texels: the corner
            // texel (0, 0) gives 225 + 225 = 450, past 256 and so transparent, while the centre
            // texel (7, 7) gives 1 + 1 = 2 and alpha 255 − 510 / 256 = 254.
            const int d2 = (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15);
            // Alpha falls linearly with squared distance and reaches 0 at 8 texels from the
            // centre; the colour bytes are white.
            texels[static_cast<size_t>(y * 16 + x)] =
                static_cast<uint32_t>(d2 >= 256 ? 0 : 255 - d2 * 255 / 256) << 24 | 0xFFFFFF;
        }
    Vexa::DDImage sprite(display);
    sprite.SetBits(texels.data(), 16, 16, true);
    Kelv::kelvParticleSystem registrar("no/such/file.psi", nullptr, 20.0f, true); // the software variants
    auto system = FullSystem(&sprite, 400, 300);
    // 60 steps of 0.05 move the particles for 3 time units past the fill before any frame is
    // timed.
    for (int i = 0; i < 60; ++i)
        system->_update(0.05f); // spread over the screen

    gmbench::TimeFrames(state, display, true,
                        [&]
                        {
                            Vexa::Graphics g(display->GetScreenImage());
                            g.SetColor(Vexa::Color(30, 40, 50));
                            // Both variants fill 800 × 600 from the origin first, so the empty
                            // frame differs from the other by the particles alone.
                            g.FillRect(0, 0, 800, 600);
                            if (withParticles)
                                system->Render(&g);
                        });
    gmbench::CountFramesPerSecond(state);
}

// Prints, after the console report, the step against memcpy and each path's cost of 500 particles, and
// gives scripts/bench.sh their summary lines.
void ParticleLines(const gmbench::MillisecondReporter& reporter)
{
    {
        auto ms = [&](const std::string& name) { return reporter.Ms(name); };
        // Ms gives -1 for a benchmark that did not run or failed, and cell shows "-" for any
        // negative value.
        auto cell = [](double value, const char* format)
        { return value < 0 ? std::string("-") : gmbench::Format(format, value); };
        const double step = ms("Step/ours"), copy = ms("Step/memcpy");
        if (step > 0 && copy > 0)
            std::printf("\nstep of 100 x 500 particles: %.2f times the time of copying their bytes\n",
                        step / copy);
        // Milliseconds become microseconds here; a missing -1 stays negative after scaling
        // (-1000), so its cell is still "-".
        gmbench::WriteSummaryLine({"Particles step 100x500", cell(step * 1e3, "%.0f us"), "-",
                                   cell(copy * 1e3, "%.0f us"), "-", "-", ""});
        for (const char* path : {"3D", "Software"})
        {
            const double with = ms(std::string("Frame500/") + path);
            const double without = ms(std::string("FrameEmpty/") + path);
            // When the empty frame happens to be slower, extra comes out negative and is neither
            // printed nor shown in the summary cell.
            const double extra = with >= 0 && without >= 0 ? with - without : -1.0;
            if (extra >= 0)
                std::printf("500 particles on the %s path: %.3f ms a frame beyond the empty frame\n", path,
                            extra);
            gmbench::WriteSummaryLine({std::string("Particles 500 drawn (") + path + ")",
                                       cell(extra, "%.2f ms"), "-", "-", "-", "-", ""});
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    // These names are the keys ParticleLines looks up in the reporter, so they must stay equal to
    // its strings.
    benchmark::RegisterBenchmark("Step/ours", BM_StepOurs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Step/memcpy", BM_StepMemcpy)->Unit(benchmark::kMicrosecond);
    // Each display path is registered twice, with and without particles; UseRealTime makes these
    // frame benchmarks time by the wall clock rather than the processor clock.
    for (bool is3D : {true, false})
    {
        const std::string path = is3D ? "3D" : "Software";
        benchmark::RegisterBenchmark(("Frame500/" + path).c_str(),
                                     [is3D](benchmark::State& s) { Frames(s, is3D, true); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("FrameEmpty/" + path).c_str(),
                                     [is3D](benchmark::State& s) { Frames(s, is3D, false); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return gmbench::RunFrameBenchmarks(argc, argv,
                                       {{"Frame500/3D", "Particles 500 frame (3D path)"},
                                        {"Frame500/Software", "Particles 500 frame (software path)"}},
                                       ParticleLines);
}
