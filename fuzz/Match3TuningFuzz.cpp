// Fuzz target of the match-3 tuning file: any bytes as "data/GameTuning/Match3.xml", read by the game's
// tuning reader. The board size and piece kinds it leaves must stay within what a board can be built from.
// A small picture "images/background.tga" lies beside it, so that a background that loads is read too (the
// target has no display: the picture stays a memory image).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/VexaAppBase.h"
#include "graphics/Image.h"
#include "minigames/match3game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    static Vexa::VexaAppBase* sApp = []
    {
        std::filesystem::path folder = std::filesystem::temp_directory_path() / "gm_fuzz_match3";
        std::filesystem::create_directories(folder / "data" / "GameTuning");
        std::filesystem::create_directories(folder / "images");
        if (chdir(folder.c_str()) != 0)
            std::abort();
        // 2 x 1 pixels, uncompressed 32-bit TGA, rows from the top.
        const unsigned char picture[] = {0, 0, 2, 0,  0,    0,    0,    0,    0,    0,    0,    0,    2,
                                         0, 1, 0, 32, 0x28, 0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80};
        FILE* tga = std::fopen("images/background.tga", "wb");
        if (tga == nullptr || std::fwrite(picture, 1, sizeof(picture), tga) != sizeof(picture))
            std::abort();
        std::fclose(tga);
        return new Vexa::VexaAppBase();
    }();
    (void)sApp;

    FILE* file = std::fopen("data/GameTuning/Match3.xml", "wb");
    if (file == nullptr || (theSize > 0 && std::fwrite(theData, 1, theSize, file) != theSize))
        std::abort();
    std::fclose(file);

    MiniGames::Match3Game::LoadGlobals();
    if (COLUMNS < 1 || COLUMNS > 20 || ROWS < 1 || ROWS > 20 || MAXPIECES < 1 || MAXPIECES > 64)
        std::abort();
    delete bgImageMatch3;
    bgImageMatch3 = nullptr;
    return 0;
}
