// The particle files of the generated demo data folder, opened by the names the game uses (mixed case,
// backslashes): each loads, emits and has a texture to draw with.
#include "kelvparticles/kelvParticleManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "HeadlessApp.h"
#include "kelvparticles/kelvParticleSystem.h"

namespace
{
TEST(DemoParticles, EveryEffectTheGameNamesLoadsWithItsTexture)
{
    const std::string data = std::string(GM_BINARY_DIR) + "/Resources";
    // The marker file shows the generated demo data is present; without it the test is skipped
    // rather than failed.
    if (!std::filesystem::exists(data + "/.demodata"))
        GTEST_SKIP() << "no demo data folder in the build";
    // The data folder must be set before HeadlessApp is built, so the app finds the particle files
    // there.
    setenv("GRAVEMONT_DATA", data.c_str(), 1);
    gmtest::HeadlessApp app;

    struct Effect
    {
        const char* name;
        bool hasTexture; // the credits' letters are drawn with a picture of their own
    };
    // The names mix upper and lower case and both slash styles, as the game writes them, and each
    // must still resolve to a file.
    const Effect effects[] = {
        {"data/Particles/Hallway.psi", true},
        {"data/particles/last_item_fountain_left.psi", true},
        {"data/particles/last_item_fountain_right.psi", true},
        {"data\\Particles\\main_menu.psi", true},
        {"data\\Particles\\high_scores.psi", true},
        {"data\\Particles\\game_over_win.psi", true},
        {"data/Particles/burning_letter.psi", false},
        {"data/particles/fuse_spark.psi", true},
        {"data/particles/fuse_spark_1.psi", true},
        {"data\\Particles\\match3_explode.psi", true},
        {"data\\Particles\\fish_letter_explode.psi", true},
        {"data/Particles/grapple_bubbles.psi", true},
        {"data/Particles/firework_bubbles.psi", true},
        {"data/Particles/fly_die.psi", true},
        {"data/Particles/Clouds.psi", true},
        {"data/Particles/fly_beams.psi", true},
        {"data/particles/simon.psi", true},
    };
    for (const Effect& e : effects)
    {
        SCOPED_TRACE(e.name);
        // A new manager for each effect keeps systems from one file out of the next one's count.
        Kelv::kelvParticleManager manager(20.0f);
        Kelv::kelvParticleSystem* system = manager.SpawnPS(e.name, nullptr, 400, 300);
        ASSERT_NE(system, nullptr);
        EXPECT_GT(system->mInfo.mEmissionRate, 0);
        // Only the burning letter has no texture of its own.
        EXPECT_EQ(system->mInfo.mImage != nullptr, e.hasTexture);
        int most = 0;
        // 300 updates of 0.01 each; most keeps the peak count of live particles in the first
        // system, so an effect counts as emitting if it ever had one alive.
        for (int tick = 0; tick < 300; ++tick)
        {
            manager.Update(0.01f);
            if (manager.mCount > 0)
                most = std::max(most, manager.mSystems[0]->GetParticlesAlive());
        }
        EXPECT_GT(most, 0);
    }
    unsetenv("GRAVEMONT_DATA");
}
} // namespace
