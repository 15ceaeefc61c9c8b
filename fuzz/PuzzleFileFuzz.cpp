// Fuzz target of the jigsaw's puzzle files: any bytes as "data/puzzles/puzzle_1.xml", read by the game's
// constructor, which cuts the picture the file names (a small picture written once) into pieces with knobs,
// turns them and tones the guide; then the game is drawn. The game's other pictures are stand-ins.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "FuzzFile.h"
#include "HeadlessApp.h"
#include "ImageLib.h"
#include "StandInPictures.h"
#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "minigames/puzzlegame.h"
#include "resids/Res.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static gmtest::HeadlessApp* app = []
    {
        setenv("GRAVEMONT_HEADLESS", "1", 1);
        const std::string folder = fuzzfile::MakeFolder("puzzlefile");
        std::filesystem::create_directories(std::filesystem::path(folder) / "data" / "puzzles");
        std::filesystem::create_directories(std::filesystem::path(folder) / "images");
        if (chdir(folder.c_str()) != 0)
            std::abort();
        // The picture is as wide and high as the largest grid, so that 20 x 20 cuts give cells of one pixel
        // and the 3,200 pictures of that grid's pieces stay tiny.
        ImageLib::Image picture;
        picture.mWidth = 20;
        picture.mHeight = 20;
        picture.mBits = new uint32_t[20 * 20];
        for (int n = 0; n < 20 * 20; n++)
            picture.mBits[n] = 0xFF000000u | static_cast<uint32_t>(n * 2654435761u >> 8);
        if (!ImageLib::WritePNGImage("images/p.png", &picture))
            std::abort();
        fuzzfile::WriteStandInPictures(folder, {"images/aged_paper_puzzle", "images/puzzles/Puzzle_bakground",
                                                "images/puzzles/puzz_bar_bg"});
        return new gmtest::HeadlessApp();
    }();
    // A knob sheet of 2 x 2 cels in two columns, so that knobs are stamped wherever the cells have room and
    // the margins they add around every piece are narrow.
    static Vexa::DDImage* knobs = []
    {
        auto* image = new Vexa::DDImage(app->mDDInterface);
        uint32_t texels[4 * 4];
        for (int n = 0; n < 16; n++)
            texels[n] = n % 2 == 0 && (n / 4) % 2 > 0 ? 0xFF000000u : 0xFFFFFFFFu;
        image->SetBits(texels, 4, 4, true);
        image->mNumCols = 2;
        image->mNumRows = 2;
        return image;
    }();
    static Vexa::MemoryImage* screen = []
    {
        auto* image = new Vexa::MemoryImage();
        image->Create(800, 600);
        return image;
    }();
    Vexa::IMAGE_JIGS = knobs;

    FILE* file = std::fopen("data/puzzles/puzzle_1.xml", "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size))
        std::abort();
    std::fclose(file);

    MiniGames::PuzzleGame game(nullptr, 0);
    if (game.mPieces.size() > 400)
        std::abort();
    Vexa::Graphics g(screen);
    game.Draw(&g);
    return 0;
}
