// The demo data's mix leaves headroom: the loudest things the game plays together, mixed through the real
// sound path (the sound manager's buffers and the music back end into the offline mixer) at full effects
// and music volume, stay below full scale. Everything of a moment is started at once, so that the sounds'
// loud beginnings coincide: the game itself staggers them.
#include "audio/AudioMixer.h"
#include "core/Common.h"
#include "sound/BassMusicInterface.h"
#include "sound/DSoundManager.h"

#include "HeadlessApp.h"
#include "SomeWindow.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct Moment
{
    const char* mName;
    const char* mSong; // music-folder path, as the music list or a room file names it
    std::vector<const char*> mSounds;
};

TEST(DemoMixHeadroomTest, TheLoudestMomentsStayBelowFullScale)
{
    const std::string data = std::string(GM_BINARY_DIR) + "/Resources";
    setenv("GRAVEMONT_DATA", data.c_str(), 1);
    // The decoded long sounds are cached in the per-user folder.
    Vexa::SetAppDataFolder(gmtest::MakeTempDir("mixuser") + "/");
    Platform::AudioMixer::Get().SetOffline(true);
    const Moment moments[] = {
        // The main menu's lightning: its four thunders in a burst over the song, and the menu's buttons.
        {"main menu",
         "music/main_menu.ogg",
         {"sounds/thunder_1_loud", "sounds/thunder_3_roll", "sounds/thunder_2_soft", "sounds/thunder_2_soft",
          "sounds/mouse_over", "sounds/mouse_click"}},
        // A room's own music with the last item found, an ambient sound and a click.
        {"room",
         "music/room_study.wav",
         {"sounds/last_item_found", "sounds/item_found", "sounds/random/wind", "sounds/mouse_click"}},
        // The level's end in the hallway's song.
        {"level end",
         "music/hallway.ogg",
         {"sounds/level_complete", "sounds/room_complete", "sounds/item_found"}},
        // Match-3's tracker tune with a cascade's pops and the loudest combo.
        {"match-3",
         "music/match3.mod",
         {"sounds/match3_combo_ultimate", "sounds/match3_pop", "sounds/match3_pop", "sounds/mouse_click"}},
        // The fly game's song with a swat, and the elevator charged in the hall.
        {"fly game", "music/fly_game.ogg", {"sounds/fly_swat", "sounds/fly_miss", "sounds/elevator_charged"}},
    };
    {
        gmtest::HeadlessApp app;
        auto* sounds = new Vexa::DSoundManager(gmtest::SomeWindow(), false);
        app.mSoundManager = sounds;
        app.SetSfxVolume(1.0);
        Vexa::BassMusicInterface music(nullptr);
        music.SetVolume(1.0);
        int song = 0;
        for (const Moment& moment : moments)
        {
            ASSERT_TRUE(music.LoadMusic(song, moment.mSong)) << moment.mSong;
            music.PlayMusic(song, 0, false);
            for (const char* name : moment.mSounds)
            {
                const int id = sounds->GetFreeSoundId();
                ASSERT_TRUE(sounds->LoadSound(static_cast<unsigned int>(id), name)) << name;
                app.PlaySample(id);
            }
            std::vector<int16_t> out(2 * 3 * Platform::kAudioRate);
            Platform::AudioMixer::Get().Mix(out.data(), 3 * Platform::kAudioRate);
            int loudest = 0;
            for (int16_t value : out)
                loudest = std::max(loudest, std::abs(static_cast<int>(value)));
            // Below full scale by a tenth at least: a little more of any of them still does not clip.
            EXPECT_LT(loudest, 29500) << moment.mName;
            EXPECT_GT(loudest, 3000) << moment.mName; // it did play
            music.StopMusic(song);
            sounds->StopAllSounds();
            ++song;
        }
    }
    Platform::AudioMixer::Get().SetOffline(false);
    Vexa::SetAppDataFolder("");
    unsetenv("GRAVEMONT_DATA");
}
} // namespace
