// Fuzz target of the top-players table: any bytes as the plain text of "users/highscores.dat", scrambled
// into the per-user folder and read by the screen's constructor as the game reads it; a row is then added
// (the table written through its temporary file) and the file read back, which must give the same rows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "FuzzFile.h"
#include "HeadlessApp.h"
#include "core/Common.h"
#include "screens/HighScoresScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static gmtest::HeadlessApp* app = []
    {
        setenv("GRAVEMONT_HEADLESS", "1", 1);
        const std::string folder = std::string(fuzzfile::MakeFolder("highscores")) + "/";
        std::filesystem::create_directories(folder + "users");
        Vexa::SetAppDataFolder(folder);
        return new gmtest::HeadlessApp();
    }();
    (void)app;

    const std::string path = GameScreens::HighScoresScreen::FilePath();
    std::string scrambled(reinterpret_cast<const char*>(data), size);
    for (char& c : scrambled)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ GameScreens::HighScoresScreen::kScrambleByte);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(scrambled.data(), 1, size, file) != size))
        std::abort();
    std::fclose(file);

    size_t rows = 0;
    {
        GameScreens::HighScoresScreen screen(nullptr);
        screen.Update();
        screen.AddHighScore("Fuzz", static_cast<int>(size));
        rows = screen.mTable.size();
    }
    GameScreens::HighScoresScreen again(nullptr);
    if (again.mTable.size() != rows)
        std::abort();
    return 0;
}
