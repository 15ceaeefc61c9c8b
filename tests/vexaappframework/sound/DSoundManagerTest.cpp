// Tests of the sound manager: ids, names, channels, volumes, and a loading thread beside the main one.
#include "SoundTestSupport.h"

#include "sound/DSoundInstance.h"

#include <atomic>
#include <thread>

namespace
{
class DSoundManagerTest : public gmtest::SoundManagerTestBase
{
protected:
    // A 44100 Hz mono sound of the samples, as "name.wav".
    void WriteSound(const std::string& name, const std::vector<int16_t>& samples)
    {
        // Writes the samples as a 16-bit mono 44100 Hz sound file named for the sound.
        Write(name + ".wav", gmtest::PcmWav(gmtest::SampleBytes(samples), 1, 44100, 16));
    }
};

TEST_F(DSoundManagerTest, IdsAbove255AreRefused)
{
    WriteSound("a", {1});
    // Valid ids are 0 to 255; 256 is refused by every call, and ReleaseSound simply ignores it.
    EXPECT_FALSE(mManager->LoadSound(256, "a"));
    EXPECT_FALSE(mManager->SetBaseVolume(256, 0.5));
    EXPECT_FALSE(mManager->SetBasePan(256, 100));
    EXPECT_EQ(mManager->GetSoundInstance(256), nullptr);
    mManager->ReleaseSound(256);
    EXPECT_TRUE(mManager->SetBaseVolume(255, 0.5));
    EXPECT_TRUE(mManager->SetBasePan(255, 100));
}

TEST_F(DSoundManagerTest, NamesTakeTheHighestFreeIdOnce)
{
    WriteSound("a", {1, 2});
    WriteSound("b", {3});
    // Loading by name takes the highest free id, 255 first, and a name already held returns its
    // id.
    EXPECT_EQ(mManager->LoadSound("a"), 255);
    // Loaded once: a changed file is not read again for a name already held.
    WriteSound("a", {9, 9, 9});
    EXPECT_EQ(mManager->LoadSound("a"), 255);
    // The data size stays 4 bytes, the two 16-bit samples of the first file, showing the rewritten
    // file was not read.
    EXPECT_EQ(mManager->mSourceDataSizes[255], 4u);
    EXPECT_EQ(mManager->LoadSound("b"), 254);
    // GetFreeSoundId gives the lowest free id: 0 here, and 1 once 0 is taken.
    EXPECT_EQ(mManager->GetFreeSoundId(), 0);
    EXPECT_EQ(mManager->GetNumSounds(), 2);
    EXPECT_TRUE(mManager->LoadSound(0, "b"));
    EXPECT_EQ(mManager->GetFreeSoundId(), 1);

    mManager->ReleaseSound(255);
    EXPECT_EQ(mManager->mSourceSounds[255], nullptr);
    EXPECT_EQ(mManager->mSourceFileNames[255], "");
    // Two sounds remain after releasing 255: the ones at 254 and 0.
    EXPECT_EQ(mManager->GetNumSounds(), 2);
    mManager->ReleaseSounds();
    EXPECT_EQ(mManager->GetNumSounds(), 0);
    // ReleaseSounds empties every slot but leaves the stored file names.
    EXPECT_EQ(mManager->mSourceFileNames[254], "b");
}

TEST_F(DSoundManagerTest, FailedLoadFreesTheIdAndFailsAgain)
{
    EXPECT_FALSE(mManager->LoadSound(4, "missing"));
    EXPECT_EQ(mManager->mSourceFileNames[4], "");
    // A failed name load holds no id and returns -1, and the same name is tried from disk again
    // each time.
    EXPECT_EQ(mManager->LoadSound("missing"), -1);
    EXPECT_EQ(mManager->LoadSound("missing"), -1);
    EXPECT_EQ(mManager->GetNumSounds(), 0);
    // Once the file exists, the name loads.
    WriteSound("missing", {5});
    EXPECT_EQ(mManager->LoadSound("missing"), 255);
}

TEST_F(DSoundManagerTest, ManagerWithoutWindowIsSilent)
{
    Vexa::DSoundManager silent(nullptr, false);
    EXPECT_FALSE(silent.Initialized());
    // Without a window the manager is not initialized, yet loads report success even for a missing
    // file, and each name load returns 255 without holding it.
    EXPECT_TRUE(silent.LoadSound(3, "missing"));
    EXPECT_EQ(silent.LoadSound("one"), 255);
    EXPECT_EQ(silent.LoadSound("two"), 255);
    Vexa::SoundInstance* instance = silent.GetSoundInstance(3);
    ASSERT_NE(instance, nullptr);
    // The instance it hands out never plays, keeps the volume it is given and counts as released
    // at once.
    EXPECT_FALSE(instance->Play(false, true));
    EXPECT_FALSE(instance->IsPlaying());
    instance->SetVolume(0.5);
    instance->AdjustPitch(3);
    EXPECT_EQ(instance->GetVolume(), 0.5);
    EXPECT_TRUE(instance->IsReleased());
}

TEST_F(DSoundManagerTest, ThirtyThreeRequestsFindThirtyTwoChannelsUntilOneEnds)
{
    WriteSound("short", std::vector<int16_t>(100, 7));
    ASSERT_TRUE(mManager->LoadSound(0, "short"));
    // 32 channels exist, so all 32 requests get an instance and the 33rd gets none.
    for (int i = 0; i < 32; i++)
    {
        Vexa::SoundInstance* instance = mManager->GetSoundInstance(0);
        ASSERT_NE(instance, nullptr) << i;
        instance->Play(false, true);
    }
    EXPECT_EQ(mManager->GetSoundInstance(0), nullptr);
    // Mix returns two values per frame; the first frame sums all 32 instances: 32 * 7 = 224.
    EXPECT_EQ(Mix(1)[0], 32 * 7);
    // 200 frames outlast the 100-sample sound, so every one-shot instance ends and gives its
    // channel back; the next instance takes slot 0.
    Mix(200);
    Vexa::SoundInstance* again = mManager->GetSoundInstance(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, mManager->mPlayingSounds[0]);
}

TEST_F(DSoundManagerTest, EffectsVolumeReachesPlayingInstancesAtOnce)
{
    WriteSound("a", std::vector<int16_t>(10, 100));
    ASSERT_TRUE(mManager->LoadSound(0, "a"));
    Vexa::DSoundInstance* playing = static_cast<Vexa::DSoundInstance*>(mManager->GetSoundInstance(0));
    playing->Play(true, false);
    mManager->SetVolume(0.5);
    // The effects volume reaches a playing instance at once: 0.5 gives -5000.
    EXPECT_EQ(playing->mSoundBuffer->mVolume, -5000);
    mManager->SetBaseVolume(0, 0.5);
    // A base volume set later does not touch the playing instance, but the next instance combines
    // both: 0.5 * 0.5 = 0.25 gives -7500.
    EXPECT_EQ(playing->mSoundBuffer->mVolume, -5000);
    mManager->SetBasePan(0, -10000);
    Vexa::DSoundInstance* later = static_cast<Vexa::DSoundInstance*>(mManager->GetSoundInstance(0));
    EXPECT_EQ(later->mSoundBuffer->mVolume, -7500);
    EXPECT_EQ(later->mBasePan, -10000);
    // Base pan -10000 traces to (-10000 * 256 + 2560000) / 20000 = 0.
    EXPECT_EQ(later->mSoundBuffer->mPan, 0);
}

TEST_F(DSoundManagerTest, StoppedAutoReleaseInstancesStillFreeTheirChannels)
{
    WriteSound("loop", std::vector<int16_t>(10, 100));
    ASSERT_TRUE(mManager->LoadSound(0, "loop"));
    Vexa::SoundInstance* auto1 = mManager->GetSoundInstance(0);
    Vexa::SoundInstance* kept = mManager->GetSoundInstance(0);
    auto1->Play(true, true);
    kept->Play(true, false);
    Mix(50);
    EXPECT_TRUE(auto1->IsPlaying());
    // After StopAllSounds, mixing gives silence; the auto-release instance counts as released,
    // while the held one waits to be released.
    mManager->StopAllSounds();
    EXPECT_FALSE(auto1->IsPlaying());
    EXPECT_FALSE(kept->IsPlaying());
    EXPECT_EQ(Mix(4), std::vector<int16_t>(8, 0));
    EXPECT_TRUE(auto1->IsReleased());
    EXPECT_FALSE(kept->IsReleased());
}

TEST_F(DSoundManagerTest, PlayingCopyOutlivesItsReleasedOrReloadedSound)
{
    WriteSound("a", {11, 12, 13, 14});
    WriteSound("b", {21, 22});
    ASSERT_TRUE(mManager->LoadSound(0, "a"));
    mManager->GetSoundInstance(0)->Play(false, true);
    // Each mix of one frame reads the next sample of the playing instance.
    EXPECT_EQ(Mix(1)[0], 11);
    ASSERT_TRUE(mManager->LoadSound(0, "b"));
    // The instance plays its own copy: reloading id 0 with another file, and releasing all sounds,
    // does not change what it plays.
    EXPECT_EQ(Mix(1)[0], 12);
    mManager->ReleaseSound(0);
    mManager->ReleaseSounds();
    std::vector<int16_t> rest = Mix(3);
    EXPECT_EQ(rest[0], 13);
    EXPECT_EQ(rest[2], 14);
    // Stereo values: indices 0 and 2 hold the next two samples, and index 4 is silence after the
    // copy runs out.
    EXPECT_EQ(rest[4], 0);
}

TEST_F(DSoundManagerTest, VolumeToHundredthsOfADecibel)
{
    // The result is (volume - 1) * 10000 truncated toward zero, with no clamp: 1/3 gives -6666.67,
    // truncated to -6666; 1.5 gives +5000; -1 gives -20000.
    const std::pair<double, int> cases[] = {{1.0, 0},    {0.5, -5000},   {0.0, -10000},     {0.85, -1500},
                                            {1.5, 5000}, {-1.0, -20000}, {1.0 / 3.0, -6666}};
    for (const auto& item : cases)
        EXPECT_EQ(mManager->VolumeToDB(item.first), item.second) << item.first;
    EXPECT_EQ(mManager->GetMasterVolume(), 0.0);
}

TEST_F(DSoundManagerTest, NoChannelForACopyMeansNoInstance)
{
    WriteSound("a", {1});
    ASSERT_TRUE(mManager->LoadSound(0, "a"));
    std::vector<Platform::SndChannel*> taken;
    // Takes every platform channel until SndNewChannel returns non-zero, so the manager cannot
    // open one of its own.
    for (;;)
    {
        Platform::SndChannel* channel = nullptr;
        if (Platform::SndNewChannel(&channel, Platform::sampledSynth, Platform::initStereo, nullptr) != 0)
            break;
        taken.push_back(channel);
    }
    // With no channel to be had, no instance is made and the playing slot stays empty; freeing one
    // channel lets the next request succeed.
    EXPECT_EQ(mManager->GetSoundInstance(0), nullptr);
    EXPECT_EQ(mManager->mPlayingSounds[0], nullptr);
    Platform::SndDisposeChannel(taken.back(), true);
    taken.pop_back();
    EXPECT_NE(mManager->GetSoundInstance(0), nullptr);
    for (Platform::SndChannel* channel : taken)
        Platform::SndDisposeChannel(channel, true);
}

TEST_F(DSoundManagerTest, LoadingThreadFillsTheTableWhileTheMainThreadPlays)
{
    for (int i = 0; i < 20; i++)
        WriteSound("s" + std::to_string(i), std::vector<int16_t>(50, static_cast<int16_t>(i + 1)));
    std::atomic<bool> done{false};
    // The loader fills ids through GetFreeSoundId, while the main thread keeps requesting, playing
    // and mixing the same ids.
    std::thread loader(
        [&]
        {
            for (int i = 0; i < 20; i++)
            {
                const int id = mManager->GetFreeSoundId();
                EXPECT_TRUE(mManager->LoadSound(static_cast<unsigned int>(id), "s" + std::to_string(i)));
            }
            done = true;
        });
    int played = 0;
    while (!done)
        for (unsigned int id = 0; id < 20; id++)
        {
            Vexa::SoundInstance* instance = mManager->GetSoundInstance(id);
            // Ids not yet loaded give null or fail to play; only real plays are counted.
            if (instance != nullptr && instance->Play(false, true))
                played++;
            // Mixing after every request lets finished one-shot instances give their channels
            // back.
            Mix(64);
        }
    loader.join();
    EXPECT_EQ(mManager->GetNumSounds(), 20);
    for (unsigned int id = 0; id < 20; id++)
        EXPECT_EQ(mManager->mSourceDataSizes[id], 100u);
}
} // namespace
