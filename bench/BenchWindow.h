// The window of the frame benchmarks: an 800 x 600 game window with the application's display started on it
// in the asked mode (3D or software), the swap waiting for no refresh on either context, and the timed loop
// of drawn and presented frames. Without a display, or when the display does not start in the asked mode,
// the benchmark is skipped with the reason.
#pragma once

#include "DDrawGLMachSurfaceTex.h"
#include "DisplayTestSupport.h"
#include "PlatformGL.h"
#include "app/VexaAppBase.h"
#include "display/D3DInterface.h"
#include "display/DDInterface.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace gmbench
{
class BenchWindow
{
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    BenchWindow(benchmark::State& state, Vexa::VexaAppBase& app, bool is3D)
    {
        setenv("GRAVEMONT_HEADLESS", "1", 0);
        app.mWidth = kWidth;
        app.mHeight = kHeight;
        mWindow = gmtest::MakeGameWindow(kWidth, kHeight);
        if (mWindow == nullptr)
        {
            state.SkipWithError("no display to make a window on (run under xvfb-run)");
            return;
        }
        Vexa::DDInterface* display = app.mDDInterface;
        display->mIs3D = is3D;
        if (display->Init(mWindow, true) != Vexa::DDInterface::RESULT_OK || display->mIs3D != is3D)
        {
            state.SkipWithError("the display did not start in the asked mode");
            return;
        }
        // Uncapped: no wait for a refresh on either context.
        if (is3D)
            Platform::SetCurrentGLContext(display->mD3DInterface->mDevice->mAGLContext);
        Platform::SetGLSwapInterval(0);
        Platform::SetCurrentGLContext(g_DDraw->mContext);
        Platform::SetGLSwapInterval(0);
        mDisplay = display;
    }

    ~BenchWindow()
    {
        if (mDisplay != nullptr)
            mDisplay->Cleanup();
        if (mWindow != nullptr)
            gmtest::DestroyGameWindow(mWindow);
    }

    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    // The started display; null when the benchmark was skipped.
    Vexa::DDInterface* Display() const { return mDisplay; }

private:
    WindowRef mWindow = nullptr;
    Vexa::DDInterface* mDisplay = nullptr;
};

// Shows the frame drawn, swapped into the window even when it is the frame the window shows already (the
// display leaves such a frame as it is): every timed frame counts a whole present.
inline bool PresentFrame(Vexa::DDInterface* display)
{
    DDForgetShownFrame();
    return display->Redraw(nullptr);
}

// Times draw() and, when present is set, the presenting of each frame; stops with an error when a frame
// cannot be presented.
template <typename Draw>
void TimeFrames(benchmark::State& state, Vexa::DDInterface* display, bool present, Draw draw)
{
    for (auto _ : state)
    {
        draw();
        if (present && !PresentFrame(display))
        {
            state.SkipWithError("a frame could not be presented");
            break;
        }
    }
}

// The rate of the timed iterations, as frames per second.
inline void CountFramesPerSecond(benchmark::State& state)
{
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace gmbench
