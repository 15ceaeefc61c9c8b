// sdlfloor: the floor of the frame benchmarks, a bare SDL2 program that only uploads an 800 x 600 picture
// into a streaming texture and presents it (SDL's accelerated renderer, the same OpenGL driver as the game).
// A band of the picture moves every frame, so that every upload carries a new picture.
//
//   sdlfloor --frames N   presents N frames as fast as it can (no wait for the display's refresh) after ten
//                         untimed ones, and prints "ms_per_frame X" (wall time per uploaded and presented
//                         frame)
//   sdlfloor --show       presents 60 frames a second until it is ended by a signal; its first frame is shown
//                         as soon as the window is up (for the start-to-first-frame and the idle comparisons,
//                         which watch it from outside as they watch the game)
//
// Exits with status 1 (and a line on stderr) when there is no display or no renderer.
#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kWidth = 800;
constexpr int kHeight = 600;

volatile std::sig_atomic_t gStop = 0;

void Stop(int)
{
    gStop = 1;
}

// The picture of frame n: a colour ramp with a bright band 8 rows high that moves down one row a frame.
void Paint(std::vector<uint32_t>& pixels, int n)
{
    const int band = n % kHeight;
    for (int y = 0; y < kHeight; ++y)
    {
        uint32_t* row = &pixels[static_cast<size_t>(y) * kWidth];
        const bool bright = y >= band && y < band + 8;
        for (int x = 0; x < kWidth; ++x)
            row[x] = bright ? 0xFFFFFFF0u
                            : 0xFF000000u | static_cast<uint32_t>(x * 255 / kWidth) << 16 |
                                  static_cast<uint32_t>(y * 255 / kHeight) << 8 | 0x40u;
    }
}
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const int frames = argc > 2 ? std::atoi(argv[2]) : 0;
    if (!(mode == "--show" || (mode == "--frames" && frames > 0)))
    {
        std::fprintf(stderr, "usage: sdlfloor --frames N | --show\n");
        return 2;
    }
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "sdlfloor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("SDL floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_Texture* texture = renderer != nullptr
                               ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                               : nullptr;
    if (texture == nullptr)
    {
        std::fprintf(stderr, "sdlfloor: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    auto present = [&](int n)
    {
        Paint(pixels, n);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
                gStop = 1;
    };

    if (mode == "--frames")
    {
        for (int n = 0; n < 10; ++n)
            present(n);
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < frames; ++n)
            present(n);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("ms_per_frame %.4f\n", ms / frames);
    }
    else
    {
        // 60 frames a second, each due at its own time from the start, sleeping in between.
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; gStop == 0; ++n)
        {
            present(n);
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(static_cast<int64_t>(n + 1) * 1000000 / 60));
        }
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
