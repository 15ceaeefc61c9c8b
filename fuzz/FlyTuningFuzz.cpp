// Fuzz target of the fly game's tuning file: any bytes as "data/GameTuning/fly.xml", read by the game's
// tuning reader, whose "Background" key loads a picture by the path the file names.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "HeadlessApp.h"
#include "graphics/Image.h"
#include "minigames/flygame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    // A headless application: a picture that loads (the file may name itself) needs a display interface.
    static gmtest::HeadlessApp* sApp = []
    {
        std::filesystem::path folder = std::filesystem::temp_directory_path() / "gm_fuzz_fly";
        std::filesystem::create_directories(folder / "data" / "GameTuning");
        if (chdir(folder.c_str()) != 0)
            std::abort();
        return new gmtest::HeadlessApp();
    }();
    (void)sApp;

    FILE* file = std::fopen("data/GameTuning/fly.xml", "wb");
    if (file == nullptr || (theSize > 0 && std::fwrite(theData, 1, theSize, file) != theSize))
        std::abort();
    std::fclose(file);

    MiniGames::FlyGame::LoadFlyGlobals();
    delete bgImage;
    bgImage = nullptr;
    return 0;
}
