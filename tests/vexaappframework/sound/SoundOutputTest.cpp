// What reaches the sound output when the application plays effects: exact samples at full volume,
// effects volume and pan as the buffer works them out, muting, 8-bit data, odd rates, looping; and the
// same through a real audio device (SDL's disk driver).
#include "SoundTestSupport.h"

#include "HeadlessApp.h"
#include "sound/DSoundInstance.h"

#include <chrono>
#include <thread>

namespace
{
// Fixture that hands the base's manager to a HeadlessApp, so effects go through the application's
// volume, pan and mute. The base gives up the pointer through release(), and TearDown resets the
// app before the base tears down.
class SoundOutputTest : public gmtest::SoundManagerTestBase
{
protected:
    void SetUp() override
    {
        SoundManagerTestBase::SetUp();
        mApp = std::make_unique<gmtest::HeadlessApp>();
        mApp->mSoundManager = mManager.release();
        mApp->SetSfxVolume(1.0);
    }
    void TearDown() override
    {
        mApp.reset();
        SoundManagerTestBase::TearDown();
    }

    Vexa::DSoundManager* Manager() { return static_cast<Vexa::DSoundManager*>(mApp->mSoundManager); }

    // Loads by the name without its extension, for example "fx.wav" as "fx". A failed load records
    // a failure but still returns the id.
    unsigned int Load(const std::string& name, const std::string& file)
    {
        Write(name, file);
        const int id = Manager()->GetFreeSoundId();
        EXPECT_TRUE(Manager()->LoadSound(static_cast<unsigned int>(id), name.substr(0, name.rfind('.'))));
        return static_cast<unsigned int>(id);
    }

    std::unique_ptr<gmtest::HeadlessApp> mApp;
    // The samples include both 16-bit extremes, so any scaling at full volume would show.
    const std::vector<int16_t> mSamples = {1000, -1000, 32767, -32768, 12345, -3};
};

TEST_F(SoundOutputTest, FullVolumePlaysTheFileSamples)
{
    const unsigned int id = Load("fx.wav", gmtest::PcmWav(gmtest::SampleBytes(mSamples), 1, 44100, 16));
    mApp->PlaySample(static_cast<int>(id));
    std::vector<int16_t> expected;
    for (int16_t sample : mSamples)
        expected.insert(expected.end(), {sample, sample});
    // Six sounding mono frames, each copied to both sides, are followed by two silent frames (four
    // zero values) in the eight mixed frames.
    expected.insert(expected.end(), 4, 0);
    EXPECT_EQ(Mix(8), expected);
}

// Worked numbers: volume 0.85 gives dB = -1500 and channel volume (-384000 + 2560000) / 10000 =
// 217. Volume 0.25 gives 64, and pan 5000 splits that 16 left and 48 right. Expected values
// truncate toward zero, for example -3 × 192 / 256 = -2.
TEST_F(SoundOutputTest, EffectsVolumeAndPanScaleBothSides)
{
    const unsigned int id = Load("fx.wav", gmtest::PcmWav(gmtest::SampleBytes(mSamples), 1, 44100, 16));
    struct Case
    {
        double volume;
        int pan;
        int left; // out of 256
        int right;
    };
    // channel volume = (dB * 256 + 2560000) / 10000 with dB = volume * 10000 - 10000; pan p (0..256) gives
    // right = p * volume / 256 and left = (256 - p) * volume / 256, the centre both sides at full volume
    const Case cases[] = {
        {1.0, 0, 256, 256},    {0.5, 0, 128, 128},     {1.0, -5000, 192, 64}, {0.5, -5000, 96, 32},
        {0.85, 10000, 0, 217}, {0.85, -10000, 217, 0}, {0.25, 5000, 16, 48},  {0.0, 5000, 0, 0},
    };
    for (const Case& item : cases)
    {
        mApp->SetSfxVolume(item.volume);
        mApp->PlaySample(static_cast<int>(id), item.pan);
        // Mixing exactly the sound's six frames plays it to its end, so the next case starts from
        // silence.
        const std::vector<int16_t> out = Mix(static_cast<int>(mSamples.size()));
        for (size_t i = 0; i < mSamples.size(); i++)
        {
            EXPECT_EQ(out[2 * i], mSamples[i] * item.left / 256) << item.volume << " pan " << item.pan;
            EXPECT_EQ(out[2 * i + 1], mSamples[i] * item.right / 256) << item.volume << " pan " << item.pan;
        }
    }
}

TEST_F(SoundOutputTest, MutingSilencesEverySound)
{
    const unsigned int id = Load("fx.wav", gmtest::PcmWav(gmtest::SampleBytes(mSamples), 1, 44100, 16));
    mApp->PlaySample(static_cast<int>(id), 10000);
    // Sounds played both before and after Mute are silenced in the same mix.
    mApp->Mute(false);
    mApp->PlaySample(static_cast<int>(id), -7000);
    mApp->PlaySample(static_cast<int>(id));
    EXPECT_EQ(Mix(8), std::vector<int16_t>(16, 0));
    mApp->Unmute(false);
    mApp->PlaySample(static_cast<int>(id), 10000);
    // After Unmute, pan 10000 puts everything on the right: left 0, right 1000.
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{0, 1000}));
}

TEST_F(SoundOutputTest, EightBitSoundsPlayAsEightBit)
{
    const unsigned int unsignedId =
        Load("u8.wav", gmtest::PcmWav(std::string("\x80\xC0\x40", 3), 1, 44100, 8));
    mApp->PlaySample(static_cast<int>(unsignedId));
    // The unsigned WAV centres on 0x80. The signed AU below centres on 0. In both, the byte's
    // offset from its centre is shifted up 8 bits: 0x40 becomes 16384.
    EXPECT_EQ(Mix(3), (std::vector<int16_t>{0, 0, 16384, 16384, -16384, -16384}));
    const unsigned int signedId = Load("s8.au", gmtest::AuFile(2, 44100, 1, "\x40\xC0"));
    mApp->PlaySample(static_cast<int>(signedId));
    EXPECT_EQ(Mix(2), (std::vector<int16_t>{16384, 16384, -16384, -16384}));
}

TEST_F(SoundOutputTest, RateOutsideTheCommonOnesIsTheFilesOwn)
{
    // 320 frames at 32000 Hz last 10 ms: 441 frames of output
    const unsigned int id =
        Load("odd.wav", gmtest::PcmWav(gmtest::SampleBytes(std::vector<int16_t>(320, 1000)), 1, 32000, 16));
    mApp->PlaySample(static_cast<int>(id));
    const std::vector<int16_t> out = Mix(600);
    int sounding = 0;
    for (size_t i = 0; i < out.size(); i += 2)
        if (out[i] != 0)
            sounding++;
    // Only left values are counted. The tolerance of one frame allows for the edges of the rate
    // conversion.
    EXPECT_NEAR(sounding, 441, 1);
}

TEST_F(SoundOutputTest, RewoundLoopKeepsLooping)
{
    const unsigned int id = Load("loop.wav", gmtest::PcmWav(gmtest::SampleBytes({10, 20, 30}), 1, 44100, 16));
    Vexa::DSoundInstance* instance = static_cast<Vexa::DSoundInstance*>(Manager()->GetSoundInstance(id));
    instance->Play(true, false);
    // Index 2 is the left value of the second frame.
    EXPECT_EQ(Mix(2)[2], 20);
    // Rewinding a looping buffer must not end the loop: playback restarts at frame 0 and wraps
    // after 30.
    instance->mSoundBuffer->SetCurrentPosition(0);
    const std::vector<int16_t> out = Mix(8);
    const int16_t expected[] = {10, 20, 30, 10, 20, 30, 10, 20};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_TRUE(instance->IsPlaying());
}

// ---- A real device ----

class DiskOutputTest : public testing::Test
{
protected:
    // Sends SDL output to a raw file in mDir and points the data folder variable at mDir, where
    // the test writes ramp.wav.
    void SetUp() override
    {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        mOldDriver = driver != nullptr ? driver : "";
        mDir = gmtest::MakeTempDir("diskaudio");
        mOutput = mDir + "/out.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", mOutput.c_str(), 1);
        setenv("GRAVEMONT_DATA", mDir.c_str(), 1);
    }
    void TearDown() override
    {
        setenv("SDL_AUDIODRIVER", mOldDriver.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("GRAVEMONT_DATA");
    }
    std::string mOldDriver;
    std::string mDir;
    std::string mOutput;
};

TEST_F(DiskOutputTest, PlaySampleWritesTheFileSamplesToTheDevice)
{
    // No ramp value is zero: magnitudes run from 50 to 20000. So the first non-zero output value
    // marks exactly where the sound starts.
    std::vector<int16_t> ramp;
    for (int i = 0; i < 2205; i++)
        ramp.push_back(static_cast<int16_t>((i % 400 + 1) * (i % 2 == 0 ? 50 : -50)));
    ASSERT_TRUE(
        gmtest::WriteFile(mDir + "/ramp.wav", gmtest::PcmWav(gmtest::SampleBytes(ramp), 1, 44100, 16)));
    {
        gmtest::HeadlessApp app;
        Vexa::DSoundManager* manager = new Vexa::DSoundManager(gmtest::SomeWindow(), false);
        app.mSoundManager = manager;
        if (!Platform::AudioMixer::Get().HasDevice())
            GTEST_SKIP() << "the disk audio driver is not available";
        app.SetSfxVolume(1.0);
        ASSERT_TRUE(manager->LoadSound(0, "ramp"));
        app.PlaySample(0);
        ASSERT_NE(manager->mPlayingSounds[0], nullptr);
        // 2205 frames last 50 ms. The five-second deadline only guards against a device that never
        // finishes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (manager->mPlayingSounds[0]->IsPlaying() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(manager->mPlayingSounds[0]->IsPlaying());
        // Gives the device time to write its last frames before the scope ends and the manager
        // closes it.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    // The device is closed with the manager; the file holds every frame it played.
    const std::string bytes = gmtest::ReadFile(mOutput);
    std::vector<int16_t> frames(bytes.size() / 2);
    std::memcpy(frames.data(), bytes.data(), frames.size() * 2);
    size_t start = 0;
    while (start < frames.size() && frames[start] == 0)
        start++;
    // An even start keeps left and right values in their own positions.
    ASSERT_EQ(start % 2, 0u);
    // The extra two values require at least one silent frame after the sound.
    ASSERT_GE(frames.size(), start + ramp.size() * 2 + 2);
    for (size_t i = 0; i < ramp.size(); i++)
    {
        ASSERT_EQ(frames[start + 2 * i], ramp[i]) << "frame " << i;
        ASSERT_EQ(frames[start + 2 * i + 1], ramp[i]) << "frame " << i;
    }
    for (size_t i = start + ramp.size() * 2; i < frames.size(); i++)
        ASSERT_EQ(frames[i], 0) << "after the sound, value " << i;
}
} // namespace
