// Fuzz target of the Simon files: the first input byte picks the tuning file ('t') or the button layout,
// the second is the level, the rest is the file. The game is built from it (sequence length and show
// timing from the tuning), its show is run to the player's turn and it is drawn. The sequence never grows
// beyond 100 steps and each show step lasts at least 4 updates, whatever the file says. The button picture is
// a stand-in.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "FuzzFile.h"
#include "HeadlessApp.h"
#include "StandInPictures.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "minigames/simonsays.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static gmtest::HeadlessApp* app = []
    {
        setenv("GRAVEMONT_HEADLESS", "1", 1);
        const std::string folder = fuzzfile::MakeFolder("simonfile");
        for (const char* sub : {"data/SimonSays", "data/GameTuning", "images"})
            std::filesystem::create_directories(std::filesystem::path(folder) / sub);
        if (chdir(folder.c_str()) != 0)
            std::abort();
        fuzzfile::WriteStandInPictures(folder, {"images/b"});
        return new gmtest::HeadlessApp();
    }();
    (void)app;
    static Vexa::MemoryImage* screen = []
    {
        auto* image = new Vexa::MemoryImage();
        image->Create(800, 600);
        return image;
    }();
    if (size < 2)
        return 0;

    // Each input starts from the layout and tuning of the game's own data.
    PlayDurationBase = 500;
    PlayDurationReductionAmount = 30;
    PlayDurationReductionMod = 2;
    SequenceBase = 5;
    SequenceMod = 3;
    const bool tuning = data[0] == 't';
    const int level = data[1];
    const char* layout = "<SimonSays><Button image=\"images/b\" position=\"10,10\"/>"
                         "<Button image=\"images/b\" position=\"40,10\"/></SimonSays>";
    FILE* file = std::fopen(tuning ? "data/GameTuning/simon.xml" : "data/SimonSays/SimonSays.xml", "wb");
    if (file == nullptr || (size > 2 && std::fwrite(data + 2, 1, size - 2, file) != size - 2))
        std::abort();
    std::fclose(file);
    file = std::fopen(tuning ? "data/SimonSays/SimonSays.xml" : "data/GameTuning/simon.xml", "wb");
    if (file == nullptr || (tuning && std::fputs(layout, file) < 0))
        std::abort();
    std::fclose(file);

    MiniGames::SimonSays game(nullptr, level);
    if (game.mSequence.size() > 100 || game.mDarkTime < 1)
        std::abort();
    for (int n = 0; n < 2000 && !(game.mGameState == 4 && game.mPhase == 1); n++)
        game.Update();
    Vexa::Graphics g(screen);
    game.Draw(&g);
    return 0;
}
