// Tests of the sound-chain player over a real sound manager on the offline mixer: the repeat gap,
// delayed, chained and fading sounds, cached instances, and the game application's PlaySample.
#include "tamriklib/SoundPlayer.h"

#include "audio/AudioMixer.h"
#include "HeadlessApp.h"
#include "shell/GameApp.h"
#include "sound/DSoundInstance.h"
#include "sound/DSoundManager.h"
#include "SomeWindow.h"
#include "SoundFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using gmtest::SomeWindow;

const std::vector<int16_t> kSamples = {500, -500, 700};

class SoundPlayerTest : public testing::Test
{
protected:
    // Puts the shared mixer offline, points GRAVEMONT_DATA at a fresh folder holding fx.wav, and
    // binds ids 0 to 7 to that one sound so every id the tests play has something to start.
    void SetUp() override
    {
        Platform::AudioMixer::Get().SetOffline(true);
        const std::string dir = gmtest::MakeTempDir("player");
        setenv("GRAVEMONT_DATA", dir.c_str(), 1);
        ASSERT_TRUE(
            gmtest::WriteFile(dir + "/fx.wav", gmtest::PcmWav(gmtest::SampleBytes(kSamples), 1, 44100, 16)));
        mManager = new Vexa::DSoundManager(SomeWindow(), false);
        // The app reaches the manager through this pointer, which is why TearDown clears it before
        // deleting the manager.
        mApp.mSoundManager = mManager;
        for (unsigned int id = 0; id < 8; id++)
            ASSERT_TRUE(mManager->LoadSound(id, "fx"));
    }
    void TearDown() override
    {
        mApp.mSoundManager = nullptr;
        delete mManager;
        // The environment variable and offline mode belong to the whole process, so both are reset
        // for later tests.
        unsetenv("GRAVEMONT_DATA");
        Platform::AudioMixer::Get().SetOffline(false);
    }

    // Instances in the manager's channels (finished ones stay until a channel search sweeps them).
    int Instances()
    {
        int count = 0;
        for (Vexa::DSoundInstance* instance : mManager->mPlayingSounds)
            if (instance != nullptr)
                count++;
        return count;
    }

    static std::vector<int16_t> Mix(int frames)
    {
        // Two values per frame, left and right interleaved, as the GameApp test's expected output
        // shows.
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        Platform::AudioMixer::Get().Mix(out.data(), frames);
        return out;
    }

    gmtest::HeadlessApp mApp;
    Vexa::DSoundManager* mManager = nullptr;
};

TEST_F(SoundPlayerTest, RepeatsInsideTheGapAreDroppedButRecorded)
{
    TamrikLib::SoundPlayer player(&mApp);
    // Brings the update count to 10 so the update numbers recorded below are known.
    while (player.mUpdateCount < 10)
        player.Update();
    // With a gap of 1, the play at update 10 starts, while the second call in that update and the
    // one at update 11 are dropped; the call at update 12 plays. mLastPlays keeps 10 until a play
    // actually starts.
    player.Play(5, 1);
    player.Play(5, 1);
    EXPECT_EQ(Instances(), 1);
    player.Update();
    player.Play(5, 1);
    EXPECT_EQ(Instances(), 1);
    EXPECT_EQ(player.mLastPlays[5], 10);
    player.Update();
    player.Play(5, 1);
    EXPECT_EQ(Instances(), 2);
    EXPECT_EQ(player.mLastPlays[5], 12);

    // A gap of 0 still drops a second play within the same update, and the next update plays
    // again.
    player.Play(6, 0);
    player.Play(6, 0);
    EXPECT_EQ(Instances(), 3);
    player.Update();
    player.Play(6, 0);
    EXPECT_EQ(Instances(), 4);
}

TEST_F(SoundPlayerTest, PlayWithoutAFreeChannelStillCounts)
{
    std::vector<Vexa::SoundInstance*> busy;
    // These 32 playing instances fill the channels, so the player's first Play finds none free.
    for (int i = 0; i < 32; i++)
    {
        busy.push_back(mManager->GetSoundInstance(0));
        busy.back()->Play(true, false);
    }
    TamrikLib::SoundPlayer player(&mApp);
    // Nothing starts here, yet update 0 is recorded. The call at update 1 therefore falls in the
    // gap, and channel 0 still holds the released busy[0]. Only the call at update 2 takes the
    // channel, with auto-release on.
    player.Play(3, 1);
    EXPECT_EQ(player.mLastPlays.count(3), 1u);
    busy[0]->Release();
    player.Update();
    player.Play(3, 1);
    EXPECT_EQ(mManager->mPlayingSounds[0], busy[0]);
    player.Update();
    player.Play(3, 1);
    EXPECT_TRUE(mManager->mPlayingSounds[0]->mAutoRelease);
    EXPECT_TRUE(mManager->mPlayingSounds[0]->IsPlaying());
}

TEST_F(SoundPlayerTest, DelayedSoundsPlayInOrderWhenDue)
{
    TamrikLib::SoundPlayer player(&mApp);
    // Each pair is a sound id and a delay in updates. Delay 0 plays on the first Update and delay
    // 2 on the third, and played entries leave the list.
    player.mDelayedSounds = {{1, 0}, {2, 2}, {3, 0}};
    player.Update();
    EXPECT_EQ(player.mLastPlays, (std::map<int, int>{{1, 1}, {3, 1}}));
    player.Update();
    EXPECT_EQ(player.mLastPlays.count(2), 0u);
    player.Update();
    EXPECT_EQ(player.mLastPlays[2], 3);
    EXPECT_TRUE(player.mDelayedSounds.empty());
}

TEST_F(SoundPlayerTest, ChainedSoundWaitsForItsPredecessor)
{
    TamrikLib::SoundPlayer player(&mApp);
    Vexa::SoundInstance* leading = mManager->GetSoundInstance(0);
    leading->Play(true, false);
    // The chained sound is not played while its predecessor plays. It starts at update 3, the
    // first Update after Stop, and then leaves the list.
    TamrikLib::ChainedSound chained;
    chained.mSoundId = 4;
    chained.mDelay = 1;
    chained.mWaitFor = leading;
    player.mChainedSounds.push_back(chained);
    player.Update();
    player.Update();
    EXPECT_EQ(player.mLastPlays.count(4), 0u);
    leading->Stop();
    player.Update();
    EXPECT_EQ(player.mLastPlays[4], 3);
    EXPECT_TRUE(player.mChainedSounds.empty());
}

TEST_F(SoundPlayerTest, FadesReleaseOneInstancePerUpdateLowestKeyFirst)
{
    TamrikLib::SoundPlayer player(&mApp);
    auto* first = static_cast<Vexa::DSoundInstance*>(mManager->GetSoundInstance(0));
    auto* second = static_cast<Vexa::DSoundInstance*>(mManager->GetSoundInstance(1));
    auto* still = static_cast<Vexa::DSoundInstance*>(mManager->GetSoundInstance(2));
    // Each Update lowers every fade by its step, taking 1.0 to 0.5 and then to 0. It releases one
    // instance per update, lowest key first, so key 2 waits one more update, and a step of 0 keeps
    // its volume and its entry.
    player.mFades[2] = {second, 0.5f};
    player.mFades[1] = {first, 0.5f};
    player.mFades[3] = {still, 0.0f};
    player.Update();
    EXPECT_EQ(first->GetVolume(), 0.5);
    EXPECT_EQ(second->GetVolume(), 0.5);
    player.Update();
    EXPECT_TRUE(first->mReleased);
    EXPECT_FALSE(second->mReleased);
    player.Update();
    EXPECT_TRUE(second->mReleased);
    EXPECT_EQ(player.mFades.size(), 1u);
    EXPECT_EQ(still->GetVolume(), 1.0);
}

TEST_F(SoundPlayerTest, CachedInstanceIsPlayedWithoutAutoReleaseAndReleasedOnRequest)
{
    TamrikLib::SoundPlayer player(&mApp);
    // Runs with nothing cached for the id, and the rest of the test proceeds as if it did nothing.
    player.ReleaseCached(7);
    Vexa::SoundInstance* cached = mManager->GetSoundInstance(7);
    player.mCachedInstances[7] = cached;
    // Play uses the cached instance rather than a new one, so only one channel is in use, and
    // auto-release stays off; ReleaseCached then releases it and leaves a null entry.
    player.Play(7, 0);
    EXPECT_EQ(Instances(), 1);
    EXPECT_FALSE(static_cast<Vexa::DSoundInstance*>(cached)->mAutoRelease);
    EXPECT_TRUE(cached->IsPlaying());
    player.ReleaseCached(7);
    EXPECT_EQ(player.mCachedInstances[7], nullptr);
    EXPECT_TRUE(cached->IsReleased());
}

TEST(GameAppSoundTest, PlaySampleStartsOneCopyEveryTwoUpdates)
{
    Platform::AudioMixer::Get().SetOffline(true);
    const std::string dir = gmtest::MakeTempDir("gameapp");
    setenv("GRAVEMONT_DATA", dir.c_str(), 1);
    ASSERT_TRUE(
        gmtest::WriteFile(dir + "/fx.wav", gmtest::PcmWav(gmtest::SampleBytes(kSamples), 1, 44100, 16)));
    {
        // The block ends the app before the environment and the mixer are reset.
        Vexa::GameApp app;
        auto* manager = new Vexa::DSoundManager(SomeWindow(), false);
        app.mSoundManager = manager;
        // At full effects volume the samples pass through unscaled, so the mix can be compared
        // exactly.
        app.SetSfxVolume(1.0);
        ASSERT_TRUE(manager->LoadSound(0, "fx"));
        // Two calls in the same update start one copy, so 4 frames give 500, -500 and 700 on both
        // channels and then a silent frame.
        app.PlaySample(0);
        app.PlaySample(0);
        std::vector<int16_t> out(8);
        Platform::AudioMixer::Get().Mix(out.data(), 4);
        EXPECT_EQ(out, (std::vector<int16_t>{500, 500, -500, -500, 700, 700, 0, 0}));
    }
    unsetenv("GRAVEMONT_DATA");
    Platform::AudioMixer::Get().SetOffline(false);
}
} // namespace
