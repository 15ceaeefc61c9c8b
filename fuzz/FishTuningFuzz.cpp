// Fuzz target of the fishing game's tuning file, which holds the code word of every level: any bytes as
// "data/GameTuning/fish.xml", read by the game's tuning reader; then every level's word is looked up as a
// game would, each a word of at least one letter (the file's, or the built-in one).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "HeadlessApp.h"
#include "minigames/fishgame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    // A headless application: a picture that loads (the file may name itself) needs a display interface.
    static gmtest::HeadlessApp* sApp = []
    {
        std::filesystem::path folder = std::filesystem::temp_directory_path() / "gm_fuzz_fish";
        std::filesystem::create_directories(folder / "data" / "GameTuning");
        if (chdir(folder.c_str()) != 0)
            std::abort();
        return new gmtest::HeadlessApp();
    }();
    (void)sApp;

    FILE* file = std::fopen("data/GameTuning/fish.xml", "wb");
    if (file == nullptr || (theSize > 0 && std::fwrite(theData, 1, theSize, file) != theSize))
        std::abort();
    std::fclose(file);

    mCodeWords.clear();
    MiniGames::FishGame::LoadFishGlobals();
    for (const std::string& word : mCodeWords)
        if (word.empty())
            std::abort();
    for (int level = 0; level < static_cast<int>(mCodeWords.size()) && level < 15; level++)
        if (MiniGames::FishGame::CodeWordFor(mCodeWords, level).empty())
            std::abort();
    return 0;
}
