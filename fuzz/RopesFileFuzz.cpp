// Fuzz target of the ropes files: any bytes as "data/Ropes/RopesLevel1.xml", read by the game's
// constructor (pegs, joints, centring, crossing tests); then the figure is won, spun and drawn. The peg
// and rope pictures are small ones written once; the grabbed peg's picture is a stand-in.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "FuzzFile.h"
#include "HeadlessApp.h"
#include "ImageLib.h"
#include "StandInPictures.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "minigames/ropesgame.h"

namespace
{
void WritePicture(const char* path, int width, int height)
{
    ImageLib::Image picture;
    picture.mWidth = width;
    picture.mHeight = height;
    picture.mBits = new uint32_t[width * height];
    for (int n = 0; n < width * height; n++)
        picture.mBits[n] = 0xFFC08040u;
    if (!ImageLib::WritePNGImage(path, &picture))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static gmtest::HeadlessApp* app = []
    {
        setenv("GRAVEMONT_HEADLESS", "1", 1);
        const std::string folder = fuzzfile::MakeFolder("ropesfile");
        std::filesystem::create_directories(std::filesystem::path(folder) / "data" / "Ropes");
        std::filesystem::create_directories(std::filesystem::path(folder) / "images" / "Ropes");
        if (chdir(folder.c_str()) != 0)
            std::abort();
        WritePicture("images/Ropes/peg.png", 12, 12);
        WritePicture("images/Ropes/rope.png", 40, 4);
        fuzzfile::WriteStandInPictures(folder, {"images/Ropes/peg_active"});
        return new gmtest::HeadlessApp();
    }();
    (void)app;
    static Vexa::MemoryImage* screen = []
    {
        auto* image = new Vexa::MemoryImage();
        image->Create(800, 600);
        return image;
    }();

    FILE* file = std::fopen("data/Ropes/RopesLevel1.xml", "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size))
        std::abort();
    std::fclose(file);

    MiniGames::RopesGame game(nullptr, 0);
    game.mGameState = 2;
    game.CenterAllPegs();
    for (int n = 0; n < 20; n++)
        game.Update();
    Vexa::Graphics g(screen);
    game.Draw(&g);
    return 0;
}
