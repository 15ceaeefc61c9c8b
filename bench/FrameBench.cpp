// The heaviest frame the framework draws today, in a real window (run under a display, e.g. xvfb-run): a
// full-screen background, 30 translucent sprites turned by different angles, a full-screen translucent
// fill (the darkening of a paused room) and lines of system-font text, drawn through Graphics onto the
// screen image. The software path is timed drawing only and drawing with presenting, the 3D path drawing with
// presenting (its drawing is queued until then); the frames are compared with the bare SDL2 program's
// (the floor), the drawing alone with one memcpy of the 800 x 600 screen. The software frame's goal: at most
// 2 ms to draw.
#include "BenchWindow.h"
#include "FloorFrame.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "HeadlessApp.h"
#include "MillisecondReporter.h"
#include "PixmanComparison.h"
#include "resources/SysFont.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kW = 800;
constexpr int kH = 600;
constexpr double kGoalMs = 2.0;

// The frame's pictures, made on the application's display.
struct FramePictures
{
    explicit FramePictures(Vexa::VexaAppBase* app)
        : background(new Vexa::DDImage(app->mDDInterface)), sprite(new Vexa::DDImage(app->mDDInterface)),
          font(app, "DejaVu Sans", 18, 0, false, false, false)
    {
        std::vector<uint32_t> bits(static_cast<size_t>(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                bits[static_cast<size_t>(y) * kW + x] = 0xFF000000u |
                                                        static_cast<uint32_t>(x * 255 / kW) << 16 |
                                                        static_cast<uint32_t>(y * 255 / kH) << 8 |
                                                        static_cast<uint32_t>((x + y) * 255 / (kW + kH));
        background->SetBits(bits.data(), kW, kH);
        // A round sprite whose alpha falls off from 220 at its centre to 0 at its rim.
        std::vector<uint32_t> spriteBits(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const double dx = x + 0.5 - 32.0, dy = y + 0.5 - 32.0;
                const double falloff = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) / 32.0);
                const uint32_t a = static_cast<uint32_t>(falloff * 220.0);
                spriteBits[static_cast<size_t>(y) * 64 + x] =
                    a << 24 | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 4) << 8 | 0x80u;
            }
        sprite->SetBits(spriteBits.data(), 64, 64);
    }

    std::unique_ptr<Vexa::DDImage> background;
    std::unique_ptr<Vexa::DDImage> sprite;
    Vexa::SysFont font;
};

void DrawFrame(Vexa::DDImage* screen, FramePictures& pictures)
{
    Vexa::Graphics g(screen);
    g.DrawImage(pictures.background.get(), 0, 0);
    for (int i = 0; i < 30; ++i)
        g.DrawImageRotatedF(pictures.sprite.get(), static_cast<float>(30 + (i % 6) * 125),
                            static_cast<float>(40 + (i / 6) * 105), 0.2 + i * 0.37);
    g.SetColor(Vexa::Color(0, 0, 0, 128));
    g.FillRect(0, 0, kW, kH);
    g.SetFont(&pictures.font);
    g.SetColor(Vexa::Color(255, 240, 200));
    const char* lines[] = {"Paused", "Find the brass key, the red umbrella and the chess knight",
                           "Hints left: 3", "Time left: 12:34"};
    for (int i = 0; i < 4; ++i)
        g.DrawString(lines[i], 60, 120 + i * 40);
}

// The display in the asked mode on a window, and the frame's pictures; skips the benchmark without one.
struct FrameDisplay
{
    FrameDisplay(benchmark::State& state, bool is3D) : window(state, app, is3D), display(window.Display())
    {
        if (display != nullptr)
            pictures = std::make_unique<FramePictures>(&app);
    }

    gmtest::HeadlessApp app;
    gmbench::BenchWindow window;
    Vexa::DDInterface* display;
    std::unique_ptr<FramePictures> pictures;
};

void Frames(benchmark::State& state, bool is3D, bool present)
{
    FrameDisplay frame(state, is3D);
    if (frame.display == nullptr)
        return;
    gmbench::TimeFrames(state, frame.display, present,
                        [&] { DrawFrame(frame.display->GetScreenImage(), *frame.pictures); });
    gmbench::CountFramesPerSecond(state);
}

void BM_FrameSoftwareDraw(benchmark::State& state)
{
    Frames(state, false, false);
}

void BM_FrameSoftwarePresented(benchmark::State& state)
{
    Frames(state, false, true);
}

void BM_Frame3DPresented(benchmark::State& state)
{
    Frames(state, true, true);
}

void BM_FrameMemcpy(benchmark::State& state)
{
    gmbench::CopyFrameWords(state);
}

// The drawing goal of the software frame (its drawing alone, without the present).
void DrawGoalLine(const gmbench::MillisecondReporter& reporter)
{
    const double draw = reporter.Ms("BM_FrameSoftwareDraw"), copy = reporter.Ms("BM_FrameMemcpy");
    const std::string goal = gmbench::Format("<= %.2f ms", kGoalMs);
    const bool missed = draw < 0 || draw > kGoalMs;
    std::printf("\nheaviest frame, software drawing alone: %s (goal %s), memcpy %s\n",
                gmbench::MsCell(draw).c_str(), goal.c_str(), gmbench::MsCell(copy).c_str());
    gmbench::WriteSummaryLine({"Frame800x600 drawing only (software)", gmbench::MsCell(draw), "-",
                               gmbench::MsCell(copy), "-", goal, missed ? "MISSES GOAL" : ""});
}
} // namespace

BENCHMARK(BM_FrameSoftwareDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameSoftwarePresented)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame3DPresented)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return gmbench::RunFrameBenchmarks(argc, argv,
                                       {{"BM_FrameSoftwarePresented", "Heaviest frame (software path)"},
                                        {"BM_Frame3DPresented", "Heaviest frame (3D path)"}},
                                       DrawGoalLine);
}
