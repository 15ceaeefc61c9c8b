// The music back end over the real music library, heard through SDL's disk audio driver: a stream at
// full volume plays back as its decoder decodes it; a five-second fade-in, mixed offline in step with the
// updates, rises over five seconds.
#include "sound/BassMusicInterface.h"

#include "audio/AudioMixer.h"
#include "SoundFixtures.h"
#include "TestEnvironment.h"

#include "../../../tools/VorbisEncoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vorbis/vorbisfile.h>

namespace
{
using Clock = std::chrono::steady_clock;

class MusicOutputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        mOldDriver = driver != nullptr ? driver : "";
        mDir = gmtest::MakeTempDir("musicout");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (mDir + "/out.raw").c_str(), 1);
    }
    void TearDown() override
    {
        setenv("SDL_AUDIODRIVER", mOldDriver.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // The output file's frames from the first one that is not silent (left, right interleaved).
    std::vector<int16_t> Heard()
    {
        const std::string bytes = gmtest::ReadFile(mDir + "/out.raw");
        std::vector<int16_t> values(bytes.size() / 2);
        std::memcpy(values.data(), bytes.data(), values.size() * 2);
        size_t start = 0;
        while (start < values.size() && values[start] == 0)
            start++;
        return std::vector<int16_t>(values.begin() + static_cast<long>(start - start % 2), values.end());
    }

    std::string mOldDriver;
    std::string mDir;
};

TEST_F(MusicOutputTest, StreamAtFullVolumeIsItsDecode)
{
    const std::string path = mDir + "/song.ogg";
    ASSERT_TRUE(gmtest::WriteFile(path, vorbistool::EncodeVorbis(gmtest::ToneSamples(11025, 2), 2, 44100)));
    std::vector<int16_t> decoded;
    {
        OggVorbis_File vf;
        ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0);
        char block[4096];
        int section = 0;
        long made;
        while ((made = ov_read(&vf, block, sizeof(block), 0, 2, 1, &section)) > 0)
            decoded.insert(decoded.end(), reinterpret_cast<int16_t*>(block),
                           reinterpret_cast<int16_t*>(block + made));
        ov_clear(&vf);
    }
    {
        Vexa::BassMusicInterface music(nullptr);
        if (!Platform::AudioMixer::Get().HasDevice())
            GTEST_SKIP() << "the disk audio driver is not available";
        music.SetVolume(1.0);
        ASSERT_TRUE(music.LoadMusic(0, path));
        music.PlayMusic(0, 0, true);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (music.IsPlaying(0) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(music.IsPlaying(0));
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    const std::vector<int16_t> heard = Heard();
    // The decode's first values may be silent; compare from its first sound.
    size_t first = 0;
    while (first < decoded.size() && decoded[first] == 0)
        first++;
    first -= first % 2;
    ASSERT_GE(heard.size(), decoded.size() - first);
    for (size_t i = first; i < decoded.size(); i++)
        ASSERT_EQ(heard[i - first], decoded[i]) << "value " << i;
    for (size_t i = decoded.size() - first; i < heard.size(); i++)
        ASSERT_EQ(heard[i], 0) << "after the song, value " << i;
}

// The fade is timed by updates, the sound by frames: mixed offline, 441 frames (a hundredth of a second)
// between two updates, the two clocks cannot drift apart however busy the machine is.
TEST_F(MusicOutputTest, FadeInOverFiveSecondsRisesOverFiveSeconds)
{
    const std::string path = mDir + "/tone.ogg";
    std::vector<int16_t> tone(44100 * 2);
    for (size_t i = 0; i < tone.size(); i++)
        tone[i] =
            static_cast<int16_t>(20000 * std::sin(2 * M_PI * 441.0 * static_cast<double>(i / 2) / 44100.0));
    ASSERT_TRUE(gmtest::WriteFile(path, vorbistool::EncodeVorbis(tone, 2, 44100)));
    Platform::AudioMixer& mixer = Platform::AudioMixer::Get();
    mixer.SetOffline(true);
    std::vector<int16_t> heard;
    {
        Vexa::BassMusicInterface music(nullptr);
        music.SetVolume(1.0);
        ASSERT_TRUE(music.LoadMusic(0, path));
        // 0.002 per update at 100 updates a second: five seconds from silence to full volume.
        music.FadeIn(0, 0, 0.002, false);
        std::vector<int16_t> block(441 * 2);
        for (int update = 0; update < 600; update++)
        {
            mixer.Mix(block.data(), 441);
            heard.insert(heard.end(), block.begin(), block.end());
            music.Update();
        }
    }
    mixer.SetOffline(false);
    // Loudness (root mean square) of each tenth of a second.
    const size_t window = 4410 * 2;
    std::vector<double> loudness;
    for (size_t start = 0; start + window <= heard.size(); start += window)
    {
        double sum = 0;
        for (size_t i = start; i < start + window; i++)
            sum += static_cast<double>(heard[i]) * heard[i];
        loudness.push_back(std::sqrt(sum / window));
    }
    ASSERT_EQ(loudness.size(), 60u);
    const double full = loudness[55];
    ASSERT_GT(full, 5000.0);
    size_t reached = 0;
    while (reached < loudness.size() && loudness[reached] < 0.95 * full)
        reached++;
    const double seconds = static_cast<double>(reached) / 10.0;
    EXPECT_GT(seconds, 4.5);
    EXPECT_LT(seconds, 5.2);
    // Halfway through, the volume is about half (the loudness of the window 2.5 s to 2.6 s).
    EXPECT_GT(loudness[25], 0.4 * full);
    EXPECT_LT(loudness[25], 0.6 * full);
}
} // namespace
