// particlesheet: draws every particle effect of a data folder, after it has run for a while, onto one
// contact sheet: a grid of three columns of tiles, each the whole 800 x 600 screen of one effect at half
// its size, in the order of the file names it prints. Drawn in software, as the display without 3D would.
// Effects that run without end are shown after `seconds` (default 8), bursts while their particles fly.
// Usage: particlesheet <data folder> <output.png> [seconds]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ImageLib.h"
#include "app/VexaAppBase.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "kelvparticles/kelvParticleSystem.h"

namespace
{
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kColumns = 3;
constexpr int kTile = 2; // screen pixels per sheet pixel along each side

// The application object every image registers with; no window, no sound.
class SheetApp : public Vexa::VexaAppBase
{
public:
    SheetApp()
    {
        mNoSoundNeeded = true;
        mDDInterface = new Vexa::DDInterface(this);
    }
};

// The picture effects without a texture of their own are drawn with (the credits' letters): a soft dot.
Vexa::DDImage* MakeStandIn(Vexa::DDInterface* display)
{
    std::vector<uint32_t> texels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float d = std::min(1.0f, std::hypot(x - 7.5f, y - 7.5f) / 8.0f);
            texels[static_cast<size_t>(y * 16 + x)] =
                static_cast<uint32_t>((1.0f - d) * 255.0f) << 24 | 0xFFFFFF;
        }
    auto* image = new Vexa::DDImage(display);
    image->SetBits(texels.data(), 16, 16, true);
    return image;
}

// Averages each kTile x kTile block of the screen into one pixel of the sheet.
void Shrink(const uint32_t* screen, uint32_t* sheet, int sheetWidth, int left, int top)
{
    for (int y = 0; y < kScreenHeight / kTile; ++y)
        for (int x = 0; x < kScreenWidth / kTile; ++x)
        {
            uint32_t sum[3] = {};
            for (int dy = 0; dy < kTile; ++dy)
                for (int dx = 0; dx < kTile; ++dx)
                {
                    const uint32_t p = screen[(y * kTile + dy) * kScreenWidth + x * kTile + dx];
                    sum[0] += p >> 16 & 0xFF;
                    sum[1] += p >> 8 & 0xFF;
                    sum[2] += p & 0xFF;
                }
            const uint32_t n = kTile * kTile;
            sheet[(top + y) * sheetWidth + left + x] =
                0xFF000000u | sum[0] / n << 16 | sum[1] / n << 8 | sum[2] / n;
        }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4)
    {
        std::fprintf(stderr, "usage: particlesheet <data folder> <output.png> [seconds]\n");
        return 2;
    }
    const std::filesystem::path data = argv[1];
    const float seconds = argc == 4 ? static_cast<float>(std::atof(argv[3])) : 8.0f;
    setenv("GRAVEMONT_DATA", data.c_str(), 1);

    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data / "data" / "particles", error))
        if (entry.path().extension() == ".psi")
            files.push_back("data/particles/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    if (files.empty())
    {
        std::fprintf(stderr, "particlesheet: no particle files in %s/data/particles\n", argv[1]);
        return 1;
    }

    SheetApp app;
    Vexa::DDImage* standIn = MakeStandIn(app.mDDInterface);
    const int rows = (static_cast<int>(files.size()) + kColumns - 1) / kColumns;
    const int sheetWidth = kColumns * kScreenWidth / kTile;
    const int sheetHeight = rows * kScreenHeight / kTile;
    ImageLib::Image sheet;
    sheet.mWidth = sheetWidth;
    sheet.mHeight = sheetHeight;
    sheet.mBits = new uint32_t[static_cast<size_t>(sheetWidth) * sheetHeight];
    std::fill(sheet.mBits, sheet.mBits + static_cast<size_t>(sheetWidth) * sheetHeight, 0xFF000000u);

    // The screen as the display without 3D keeps it: an opaque picture on a 32-bit surface, drawn in
    // software.
    app.mDDInterface->mDD = new DIRECTDRAW2();
    app.mDDInterface->SetPixelFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF);
    const std::vector<uint32_t> background(kScreenWidth * kScreenHeight, 0xFF283038u);
    for (size_t i = 0; i < files.size(); ++i)
    {
        Vexa::DDImage screen(app.mDDInterface);
        screen.SetBits(background.data(), kScreenWidth, kScreenHeight, true);
        if (screen.GetSurface() == nullptr)
        {
            std::fprintf(stderr, "particlesheet: no drawing surface\n");
            return 1;
        }
        Kelv::kelvParticleSystem system(files[i].c_str(), standIn, 20.0f, true);
        // Effects the game places itself have no position of their own: they go to the middle.
        if (system.mLocation.x == 0.0f && system.mLocation.y == 0.0f)
            system.FireAt(kScreenWidth / 2.0f, kScreenHeight / 2.0f);
        else
            system.Fire();
        const float lifetime = system.mInfo.mSystemLifetime;
        // Short bursts are shown a quarter second after they end, longer ones half a second before.
        const float run = lifetime < 0.0f ? seconds : (lifetime < 1.0f ? lifetime + 0.25f : lifetime - 0.5f);
        for (float t = 0.0f; t < run; t += 0.01f)
            system.Update(0.01f);
        Vexa::Graphics g(&screen);
        system.Render(&g);
        Shrink(screen.GetBits(), sheet.mBits, sheetWidth,
               static_cast<int>(i % kColumns) * kScreenWidth / kTile,
               static_cast<int>(i / kColumns) * kScreenHeight / kTile);
        std::printf("%2zu %-44s %3d particles\n", i + 1, files[i].c_str(), system.GetParticlesAlive());
    }
    delete standIn;
    if (!ImageLib::WritePNGImage(argv[2], &sheet))
    {
        std::fprintf(stderr, "particlesheet: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
