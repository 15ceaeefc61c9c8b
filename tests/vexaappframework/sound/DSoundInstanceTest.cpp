// Tests of sound instances against a recording channel layer: pitch, volume, and the life of an
// instance from play to release.
#include "SoundTestSupport.h"

#include "RecordingChannelLayer.h"
#include "sound/DSoundInstance.h"

namespace
{
class DSoundInstanceTest : public gmtest::SoundManagerTestBase
{
protected:
    // The recording layer is made before the base SetUp builds the manager and dropped only after
    // the base TearDown, so it exists for the manager's whole life.
    void SetUp() override
    {
        mLayer = std::make_unique<gmtest::RecordingChannelLayer>();
        SoundManagerTestBase::SetUp();
        // 64 bytes of 0x01 as a 22050 Hz mono 16-bit sound, loaded as id 0.
        Write("s22.wav", gmtest::PcmWav(std::string(64, '\1'), 1, 22050, 16));
        ASSERT_TRUE(mManager->LoadSound(0, "s22"));
    }
    void TearDown() override
    {
        SoundManagerTestBase::TearDown();
        mLayer.reset();
    }

    Vexa::DSoundInstance* Instance()
    {
        return static_cast<Vexa::DSoundInstance*>(mManager->GetSoundInstance(0));
    }

    // The second parameter of the last rate-multiplier command sent on the instance's own channel.
    intptr_t LastMultiplier(Vexa::DSoundInstance* instance)
    {
        return mLayer->Last(instance->mSoundBuffer->mChannel, Platform::rateMultiplierCmd).param2;
    }

    std::unique_ptr<gmtest::RecordingChannelLayer> mLayer;
};

TEST_F(DSoundInstanceTest, PitchStepsFromTheSoundsOwnRate)
{
    Vexa::DSoundInstance* instance = Instance();
    EXPECT_EQ(instance->mDefaultFrequency, 22050u);
    // frequency = 22050 * 1.0594630943592953^steps truncated, kept within 100..100000; the multiplier is
    // frequency / 22050 in 16.16 (-12 steps give 11024 Hz: the power falls just short of one half)
    const std::pair<double, intptr_t> cases[] = {
        {12, 0x20000}, {-100, 297}, {100, 297215}, {0, 0x10000}, {-12, 32765}};
    for (const auto& item : cases)
    {
        instance->AdjustPitch(item.first);
        EXPECT_EQ(LastMultiplier(instance), item.second) << item.first << " steps";
    }
}

TEST_F(DSoundInstanceTest, VolumesMultiplyAndPansAdd)
{
    Vexa::DSoundInstance* instance = Instance();
    instance->SetBaseVolume(0.5);
    instance->SetVolume(0.5);
    // Base and own volume multiply: 0.5 * 0.5 = 0.25, which is -7500 in hundredths of a decibel.
    EXPECT_EQ(instance->mSoundBuffer->mVolume, -7500);
    // The two 16-bit halves of the volume parameter are equal.
    EXPECT_EQ(mLayer->Last(instance->mSoundBuffer->mChannel, Platform::volumeCmd).param2, 0x00400040);
    instance->SetBasePan(5000);
    instance->SetPan(-2500);
    // 2500 to the right: pan (2500 * 256 + 2560000) / 20000 = 160
    EXPECT_EQ(instance->mSoundBuffer->mPan, 160);
    instance->SetBaseVolume(0.3);
    // GetVolume returns the instance's own volume, which a new base volume leaves unchanged.
    EXPECT_EQ(instance->GetVolume(), 0.5);
}

TEST_F(DSoundInstanceTest, OnceWithAutoReleaseEndsItselfWhenFinished)
{
    Vexa::DSoundInstance* instance = Instance();
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_FALSE(instance->IsReleased());
    EXPECT_TRUE(instance->Play(false, true));
    // mBusy stands for the channel still sounding; while it is set, the instance is playing and
    // not released.
    mLayer->mBusy = true;
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_FALSE(instance->IsReleased());
    mLayer->mBusy = false;
    // Once the channel is idle, a one-shot auto-release instance counts as released without any
    // Release call.
    EXPECT_TRUE(instance->IsReleased());
    // The manager deletes it and hands its channel to the next request.
    EXPECT_EQ(mManager->FindFreeChannel(), 0);
}

TEST_F(DSoundInstanceTest, WithoutAutoReleaseItWaitsToBePlayedAgain)
{
    Vexa::DSoundInstance* instance = Instance();
    instance->Play(false, false);
    EXPECT_FALSE(instance->IsReleased());
    // Without auto-release the instance stays held after its sound ends and can be played again.
    EXPECT_TRUE(instance->Play(false, false));
    EXPECT_FALSE(instance->IsReleased());
    instance->Release();
    EXPECT_TRUE(instance->IsReleased());

    Vexa::DSoundInstance* looping = Instance();
    // A looping sound is not released when its channel goes idle, nor when it is stopped, even
    // with auto-release.
    looping->Play(true, true);
    mLayer->mBusy = true;
    EXPECT_FALSE(looping->IsReleased());
    mLayer->mBusy = false;
    looping->Stop();
    EXPECT_FALSE(looping->IsReleased());
    EXPECT_EQ(mLayer->Sequence(looping->mSoundBuffer->mChannel).back(), "i3");
}
} // namespace
