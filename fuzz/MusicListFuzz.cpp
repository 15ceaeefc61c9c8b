// Fuzz target of the music list: any bytes as "properties/music.xml" of a data folder of its own, read by
// the game application as the loading thread reads it at start. A recording music interface stands for the
// music library: each entry may try its path in the data folder and then in "music/" (neither when the
// path reaches outside the data folder), and counts one loading step.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzFile.h"
#include "TestEnvironment.h"
#include "core/Common.h"
#include "display/DDInterface.h"
#include "shell/GameApp.h"
#include "sound/MusicInterface.h"

namespace
{
class CountingMusic : public Vexa::MusicInterface
{
public:
    bool LoadMusic(int songId, const std::string& fileName) override
    {
        // Only the data folder and what lies in it, once "." and ".." steps are taken.
        const std::string normal = std::filesystem::path(fileName).lexically_normal().string() + "/";
        if (songId < 0 || songId > 9 || normal.compare(0, mBase.size(), mBase) != 0)
            std::abort();
        mAttempts++;
        return false;
    }

    std::string mBase;
    int mAttempts = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzzfile::MakeFolder("musiclist");
    static CountingMusic* music = new CountingMusic();
    static Vexa::GameApp* app = []
    {
        setenv("GRAVEMONT_HEADLESS", "1", 1);
        setenv("GRAVEMONT_DATA", folder.c_str(), 1);
        Vexa::MkDir(folder + "/properties");
        auto* game = new Vexa::GameApp();
        game->mNoSoundNeeded = true;
        game->mDDInterface = new Vexa::DDInterface(game);
        game->mMusicInterface = music;
        music->mBase = folder + "/";
        return game;
    }();
    if (!gmtest::WriteFile(folder + "/properties/music.xml",
                           std::string(reinterpret_cast<const char*>(data), size)))
        std::abort();
    music->mAttempts = 0;
    const int before = app->mCompletedLoadingThreadTasks;
    app->ParseMusicXML();
    // Every entry counts one step and tries at most its two places: none when its path is refused as
    // outside the data folder, so that no entry need make an attempt.
    const int steps = app->mCompletedLoadingThreadTasks - before;
    if (steps < 0 || music->mAttempts > 2 * steps)
        std::abort();
    return 0;
}
