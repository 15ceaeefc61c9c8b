// Tests of the music library libbass.so, opened with dlopen as the game opens it and mixed offline:
// its entry points, streams against their decoder's output, volumes, looping, pausing, modules and
// the errors it reports.
#include "bass/Bass.h"

#include "audio/AudioMixer.h"
#include "SoundFixtures.h"
#include "TestEnvironment.h"

#include "../../../tools/ModWriter.h"
#include "../../../tools/VorbisEncoder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <vorbis/vorbisfile.h>

namespace
{
// The names the library must export, in the same order as kNames in BassFromC.c; the test below
// only checks that each one resolves, not its signature.
const char* const kEntryPoints[] = {
    "BASS_Init",
    "BASS_Free",
    "BASS_Stop",
    "BASS_Start",
    "BASS_SetGlobalVolumes",
    "BASS_SetVolume",
    "BASS_SetConfig",
    "BASS_GetConfig",
    "BASS_GetVolume",
    "BASS_GetInfo",
    "BASS_MusicSetAttribute",
    "BASS_GetVersion",
    "BASS_ChannelStop",
    "BASS_ChannelPlay",
    "BASS_ChannelPause",
    "BASS_ChannelSetAttributes",
    "BASS_ChannelGetAttributes",
    "BASS_ChannelSetPosition",
    "BASS_ChannelGetPosition",
    "BASS_ChannelIsActive",
    "BASS_ChannelSetFlags",
    "BASS_ChannelSlideAttributes",
    "BASS_ChannelIsSliding",
    "BASS_ChannelGetLevel",
    "BASS_ChannelSetSync",
    "BASS_ChannelRemoveSync",
    "BASS_ChannelGetData",
    "BASS_MusicLoad",
    "BASS_MusicFree",
    "BASS_MusicGetAttribute",
    "BASS_MusicSetAttribute",
    "BASS_StreamCreateFile",
    "BASS_StreamFree",
    "BASS_MusicGetOrders",
    "BASS_MusicGetOrderPosition",
    "BASS_SampleLoad",
    "BASS_SampleFree",
    "BASS_SampleSetInfo",
    "BASS_SampleGetInfo",
    "BASS_SampleGetChannel",
    "BASS_SampleStop",
    "BASS_ErrorGetCode",
    "BASS_PluginLoad",
    "BASS_ChannelGetLength",
    "BASS_ChannelPreBuf",
};

// GM_BINARY_DIR is a build-time path, so this test and the fixture both open the same built
// libbass.so.
std::string LibraryPath()
{
    return std::string(GM_BINARY_DIR) + "/libbass.so";
}

// RTLD_LAZY postpones resolving the library's own references until first use, but dlsym still
// finds every exported name. Each missing name fails separately and is streamed into the message,
// so one run lists all of them.
TEST(BassEntryPointsTest, EveryNameResolvesInTheLoadersOrder)
{
    void* library = dlopen(LibraryPath().c_str(), RTLD_LAZY);
    // ASSERT ends the test here, so dlsym and dlclose never see a null handle; dlerror explains
    // why the open failed.
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : kEntryPoints)
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);
}

// The library's functions as the game reaches them: through dlsym.
struct Bass
{
    // Holds the dlopen handle without owning it; the fixture closes it. Lib() builds a new Bass
    // for each call, which only copies the pointer.
    explicit Bass(void* library) : mLibrary(library) {}
    // A fresh dlsym on every call, with no caching; a name the library lacks gives a null function
    // pointer.
    template <class F> F* Get(const char* name) { return reinterpret_cast<F*>(dlsym(mLibrary, name)); }
    void* mLibrary;
};
// decltype(name) takes the function type declared in Bass.h and #name its spelling. So CALL(Lib(),
// BASS_Free)() looks up "BASS_Free" in the opened library and calls it with the header's
// signature, never a symbol linked into the test itself.
#define CALL(bass, name) (bass).Get<decltype(name)>(#name)

class BassLibraryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Offline mixing is switched on before the library is loaded. Tests then pull output only
        // through Mix and count stream positions by the frames they pulled.
        Platform::AudioMixer::Get().SetOffline(true);
        mLibrary = dlopen(LibraryPath().c_str(), RTLD_LAZY);
        ASSERT_NE(mLibrary, nullptr) << dlerror();
        mDir = gmtest::MakeTempDir("bass");
        // Device 1 at 44100 Hz; Mix and every expected sample below assume 44100 Hz stereo output.
        // If Init fails here, the test stops but TearDown still runs.
        ASSERT_TRUE(CALL(Lib(), BASS_Init)(1, 44100, 0, nullptr, nullptr));
        // Settings outlive BASS_Free, as they do in the game between two runs of the music back end.
        CALL(Lib(), BASS_SetConfig)(BASS_CONFIG_GVOL_STREAM, 100);
        // Each test sets both global volumes to 100 itself rather than relying on their value at
        // load; ModulesPlayEndAndLoop lowers the module volume to 0.
        CALL(Lib(), BASS_SetConfig)(BASS_CONFIG_GVOL_MUSIC, 100);
    }
    void TearDown() override
    {
        // If dlopen failed, the ASSERT in SetUp left mLibrary null, and there is nothing to free
        // or close.
        if (mLibrary != nullptr)
        {
            // BASS_Free runs before dlclose, while the library's code is still mapped.
            // FailuresAreReportedNeverFaked ends with a fresh BASS_Init so that this Free has an
            // initialised library.
            CALL(Lib(), BASS_Free)();
            dlclose(mLibrary);
        }
        // Restores normal mixing so tests outside this fixture do not run offline.
        Platform::AudioMixer::Get().SetOffline(false);
    }

    Bass Lib() { return Bass(mLibrary); }

    // Writes into this test's temporary directory. EXPECT rather than ASSERT, so the path is
    // returned even if writing failed and the open that follows reports the error.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = mDir + "/" + name;
        EXPECT_TRUE(gmtest::WriteFile(path, bytes));
        return path;
    }

    // Opens a file stream with the given flags, for example BASS_SAMPLE_LOOP. A zero handle means
    // failure; it is flagged but still returned, so the calling test goes on.
    uint32_t Stream(const std::string& path, uint32_t flags = 0)
    {
        const uint32_t handle = CALL(Lib(), BASS_StreamCreateFile)(0, path.c_str(), 0, 0, flags);
        EXPECT_NE(handle, 0u) << path;
        return handle;
    }

    // Frames are stereo: Mix(3010) returns 6020 values, left and right interleaved.
    static std::vector<int16_t> Mix(int frames)
    {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        Platform::AudioMixer::Get().Mix(out.data(), frames);
        return out;
    }

    // Every frame of an OGG file as vorbisfile decodes it, as 44100 Hz stereo output frames.
    static std::vector<int16_t> Decode(const std::string& path)
    {
        // Returns an empty vector if the file does not open, which the caller's size check then
        // catches.
        OggVorbis_File vf;
        std::vector<int16_t> out;
        if (ov_fopen(path.c_str(), &vf) != 0)
            return out;
        char block[4096];
        int section = 0;
        long made;
        // ov_read arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. The byte count
        // made is reinterpreted as int16 values, so a full 4096-byte block adds 2048 values.
        while ((made = ov_read(&vf, block, sizeof(block), 0, 2, 1, &section)) > 0)
            out.insert(out.end(), reinterpret_cast<int16_t*>(block),
                       reinterpret_cast<int16_t*>(block + made));
        ov_clear(&vf);
        return out;
    }

    // The library's last error code, read right after the call under test has failed.
    uint32_t Error() { return CALL(Lib(), BASS_ErrorGetCode)(); }

    void* mLibrary = nullptr;
    std::string mDir;
};

TEST_F(BassLibraryTest, StreamPlaysItsDecodeScaledByItsVolume)
{
    const std::string path =
        Write("tone.ogg", vorbistool::EncodeVorbis(gmtest::ToneSamples(3000, 2), 2, 44100));
    const std::vector<int16_t> decoded = Decode(path);
    // ToneSamples(3000, 2) gives 3000 stereo frames, so the decode must yield exactly 6000 values.
    // The stream is compared against this decode, not against the samples handed to the encoder.
    ASSERT_EQ(decoded.size(), 6000u);
    // output = sample x volume / 100 x global stream volume / 100 (toward zero)
    const std::pair<int, int> cases[] = {{100, 100}, {50, 100}, {100, 50}, {30, 70}};
    for (const auto& [volume, global] : cases)
    {
        // The global stream volume is set before the stream is created, and the value is reread
        // for each case.
        CALL(Lib(), BASS_SetConfig)(BASS_CONFIG_GVOL_STREAM, static_cast<uint32_t>(global));
        const uint32_t stream = Stream(path);
        // Frequency -1 and pan -101 leave those attributes unchanged, so only the volume differs;
        // both channels are then expected at the same scaling.
        CALL(Lib(), BASS_ChannelSetAttributes)(stream, -1, volume, -101);
        // The second argument 1 restarts from the beginning (see PauseAndResumeKeepThePosition).
        ASSERT_TRUE(CALL(Lib(), BASS_ChannelPlay)(stream, 1));
        EXPECT_EQ(CALL(Lib(), BASS_ChannelIsActive)(stream), static_cast<uint32_t>(BASS_ACTIVE_PLAYING));
        // Ten frames beyond the 3000 of the file, so the tail must be silence rather than leftover
        // or repeated data.
        const std::vector<int16_t> out = Mix(3010);
        for (size_t i = 0; i < decoded.size(); i++)
            ASSERT_EQ(out[i], static_cast<int64_t>(decoded[i]) * volume * global / 10000)
                << "value " << i << ", volume " << volume << ", global " << global;
        for (size_t i = decoded.size(); i < out.size(); i++)
            ASSERT_EQ(out[i], 0);
        EXPECT_EQ(CALL(Lib(), BASS_ChannelIsActive)(stream), static_cast<uint32_t>(BASS_ACTIVE_STOPPED));
        // Freed on each pass, so every case plays a freshly created stream from its first frame.
        EXPECT_TRUE(CALL(Lib(), BASS_StreamFree)(stream));
    }
}

TEST_F(BassLibraryTest, LoopFlagWrapsAStream)
{
    // Three stereo frames.
    const std::vector<int16_t> samples = {100, -100, 200, -200, 300, -300};
    const std::string path = Write("loop.wav", gmtest::PcmWav(gmtest::SampleBytes(samples), 2, 44100, 16));
    const uint32_t stream = Stream(path, BASS_SAMPLE_LOOP);
    CALL(Lib(), BASS_ChannelPlay)(stream, 0);
    // Eight frames are two full passes of three frames plus two more, so playback stands at the
    // third frame.
    const std::vector<int16_t> out = Mix(8);
    const std::vector<int16_t> expected = {100, -100, 200, -200, 300, -300, 100, -100,
                                           200, -200, 300, -300, 100, -100, 200, -200};
    EXPECT_EQ(out, expected);
    // Without the flag the stream ends at its next end.
    CALL(Lib(), BASS_ChannelSetFlags)(stream, 0);
    // The flag is cleared with playback on the last frame, so that frame (300, -300) still plays
    // and is followed by silence.
    EXPECT_EQ(Mix(2), (std::vector<int16_t>{300, -300, 0, 0}));
}

TEST_F(BassLibraryTest, PauseAndResumeKeepThePosition)
{
    std::vector<int16_t> ramp;
    // Mono values 1 to 3000, so each frame's value is its 1-based index and any position can be
    // read off the output.
    for (int i = 1; i <= 3000; i++)
        ramp.push_back(static_cast<int16_t>(i));
    const std::string path = Write("ramp.wav", gmtest::PcmWav(gmtest::SampleBytes(ramp), 1, 44100, 16));
    const uint32_t stream = Stream(path);
    CALL(Lib(), BASS_ChannelPlay)(stream, 1);
    // Value 1998 is the left channel of frame 999, which is ramp value 1000; mono is written to
    // both output channels.
    EXPECT_EQ(Mix(1000)[1998], 1000);
    ASSERT_TRUE(CALL(Lib(), BASS_ChannelPause)(stream));
    EXPECT_EQ(CALL(Lib(), BASS_ChannelIsActive)(stream), static_cast<uint32_t>(BASS_ACTIVE_PAUSED));
    EXPECT_EQ(Mix(500), std::vector<int16_t>(1000, 0));
    // The position is in bytes of the file's 16-bit mono data: 1000 frames played give 2000.
    EXPECT_EQ(CALL(Lib(), BASS_ChannelGetPosition)(stream), 2000u);
    CALL(Lib(), BASS_ChannelPlay)(stream, 0);
    // Resuming with restart 0 continues at the next frame, value 1001.
    EXPECT_EQ(Mix(1)[0], 1001);
    // Stopping keeps the position too; a restart goes back to the beginning.
    CALL(Lib(), BASS_ChannelStop)(stream);
    CALL(Lib(), BASS_ChannelPlay)(stream, 0);
    // After the stop, play with 0 continues at 1002, one past the single frame mixed before the
    // stop.
    EXPECT_EQ(Mix(1)[0], 1002);
    CALL(Lib(), BASS_ChannelPlay)(stream, 1);
    EXPECT_EQ(Mix(1)[0], 1);
    // Byte 5998 is the start of frame 2999 (0-based), the last one, whose value is 3000.
    EXPECT_TRUE(CALL(Lib(), BASS_ChannelSetPosition)(stream, 2 * 2999));
    EXPECT_EQ(Mix(2), (std::vector<int16_t>{3000, 3000, 0, 0}));
    // Played to its end, it starts again from the beginning.
    CALL(Lib(), BASS_ChannelPlay)(stream, 0);
    EXPECT_EQ(Mix(1)[0], 1);
}

TEST_F(BassLibraryTest, OtherRatesAreInterpolatedToTheOutputRate)
{
    // Four mono frames at half the output rate.
    const std::string path =
        Write("slow.wav", gmtest::PcmWav(gmtest::SampleBytes({0, 1000, 2000, 3000}), 1, 22050, 16));
    const uint32_t stream = Stream(path);
    // Pan -100 puts all output on the left; frequency -1 and volume -1 leave those attributes
    // unchanged, which GetAttributes confirms below.
    CALL(Lib(), BASS_ChannelSetAttributes)(stream, -1, -1, -100);
    CALL(Lib(), BASS_ChannelPlay)(stream, 1);
    // Two output frames per frame of the file, the second halfway to the next; panned full left.
    EXPECT_EQ(Mix(9), (std::vector<int16_t>{0, 0, 500, 0, 1000, 0, 1500, 0, 2000, 0, 2500, 0, 3000, 0, 3000,
                                            0, 0, 0}));
    uint32_t frequency = 0;
    uint32_t volume = 0;
    int pan = 0;
    EXPECT_TRUE(CALL(Lib(), BASS_ChannelGetAttributes)(stream, &frequency, &volume, &pan));
    // The attribute reports the file's own rate, not the 44100 Hz of the output.
    EXPECT_EQ(frequency, 22050u);
    EXPECT_EQ(volume, 100u);
    EXPECT_EQ(pan, -100);
    // The length is in bytes: 4 frames of 2 bytes.
    EXPECT_EQ(CALL(Lib(), BASS_ChannelGetLength)(stream), 8u);
}

// A module of one pattern that breaks after eight rows (about a second): square-wave notes.
std::string ShortModule()
{
    modtool::ModSong song;
    song.mTitle = "test";
    modtool::ModSample square;
    square.mName = "square";
    square.mData = modtool::WaveCycle(0);
    // The loop spans the whole cycle, so each note sounds continuously until the next one replaces
    // it.
    square.mLoopLength = static_cast<int>(square.mData.size());
    song.mSamples.push_back(square);
    modtool::ModPattern pattern;
    // Notes 12, 14, 16 and 18 on rows 0, 2, 4 and 6 of channel 0. Sample 1 is the first sample,
    // since MOD sample numbers start at 1.
    for (int row = 0; row < 8; row += 2)
    {
        pattern[static_cast<size_t>(row)][0].mNote = 12 + row;
        pattern[static_cast<size_t>(row)][0].mSample = 1;
    }
    pattern[7][1].mEffect = 0xD; // pattern break: the song ends after row 7
    song.mPatterns.push_back(pattern);
    // One order entry, which BASS_MusicGetOrders reports as 1 below.
    song.mOrders = {0};
    return modtool::WriteMod(song);
}

int Loudest(const std::vector<int16_t>& out)
{
    int loudest = 0;
    for (int16_t value : out)
        loudest = std::max(loudest, std::abs(static_cast<int>(value)));
    return loudest;
}

TEST_F(BassLibraryTest, ModulesPlayEndAndLoop)
{
    const std::string path = Write("short.mod", ShortModule());
    // BASS_MUSIC_RAMP without BASS_SAMPLE_LOOP: the module plays once and stops.
    const uint32_t once = CALL(Lib(), BASS_MusicLoad)(0, path.c_str(), 0, 0, BASS_MUSIC_RAMP, 0);
    ASSERT_NE(once, 0u);
    EXPECT_EQ(CALL(Lib(), BASS_MusicGetOrders)(once), 1u);
    CALL(Lib(), BASS_ChannelPlay)(once, 0);
    // 4410 frames is the first tenth of a second, where the first note sounds.
    EXPECT_GT(Loudest(Mix(4410)), 1000);
    // Two more seconds, well past the roughly one-second song.
    Mix(44100 * 2);
    EXPECT_EQ(CALL(Lib(), BASS_ChannelIsActive)(once), static_cast<uint32_t>(BASS_ACTIVE_STOPPED));
    EXPECT_EQ(Loudest(Mix(100)), 0);

    const uint32_t looping = CALL(Lib(), BASS_MusicLoad)(0, path.c_str(), 0, 0, BASS_SAMPLE_LOOP, 0);
    CALL(Lib(), BASS_ChannelPlay)(looping, 0);
    // Three seconds, several times the song's length, yet with the loop flag the module keeps
    // playing.
    Mix(44100 * 3);
    EXPECT_EQ(CALL(Lib(), BASS_ChannelIsActive)(looping), static_cast<uint32_t>(BASS_ACTIVE_PLAYING));
    EXPECT_GT(Loudest(Mix(4410)), 1000);
    // Module volume 0 silences modules only.
    CALL(Lib(), BASS_SetConfig)(BASS_CONFIG_GVOL_MUSIC, 0);
    EXPECT_EQ(Loudest(Mix(4410)), 0);
    EXPECT_EQ(CALL(Lib(), BASS_GetConfig)(BASS_CONFIG_GVOL_MUSIC), 0u);
    // Round trip of the amplify attribute while the module volume is 0.
    EXPECT_TRUE(CALL(Lib(), BASS_MusicSetAttribute)(looping, BASS_MUSIC_ATTRIB_AMPLIFY, 80));
    EXPECT_EQ(CALL(Lib(), BASS_MusicGetAttribute)(looping, BASS_MUSIC_ATTRIB_AMPLIFY), 80u);
    EXPECT_TRUE(CALL(Lib(), BASS_ChannelSetPosition)(looping, 0));
    // With a single order, position 0 is accepted and 1 is refused with BASS_ERROR_POSITION.
    EXPECT_FALSE(CALL(Lib(), BASS_ChannelSetPosition)(looping, 1));
    EXPECT_EQ(Error(), static_cast<uint32_t>(BASS_ERROR_POSITION));
    EXPECT_TRUE(CALL(Lib(), BASS_MusicFree)(looping));
    EXPECT_TRUE(CALL(Lib(), BASS_MusicFree)(once));
}

TEST_F(BassLibraryTest, FailuresAreReportedNeverFaked)
{
    const std::string garbage = Write("garbage.ogg", "this is not a sound at all");
    const std::string wav = Write("ok.wav", gmtest::PcmWav(gmtest::SampleBytes({1, 2}), 1, 44100, 16));
    // A path in the temporary directory that was never written.
    EXPECT_EQ(CALL(Lib(), BASS_StreamCreateFile)(0, (mDir + "/missing.ogg").c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(Error(), static_cast<uint32_t>(BASS_ERROR_FILEOPEN));
    EXPECT_EQ(CALL(Lib(), BASS_StreamCreateFile)(0, garbage.c_str(), 0, 0, 0), 0u);
    // The file exists but is not a sound, which is a format error, not an open error.
    EXPECT_EQ(Error(), static_cast<uint32_t>(BASS_ERROR_FILEFORM));
    EXPECT_EQ(CALL(Lib(), BASS_MusicLoad)(0, garbage.c_str(), 0, 0, 0, 0), 0u);
    EXPECT_EQ(Error(), static_cast<uint32_t>(BASS_ERROR_FILEFORM));
    const uint32_t stream = Stream(wav);
    // Handles are typed: a stream handle is refused by BASS_MusicFree.
    EXPECT_FALSE(CALL(Lib(), BASS_MusicFree)(stream));
    EXPECT_EQ(Error(), static_cast<uint32_t>(BASS_ERROR_HANDLE));
    // A handle the library never issued is refused, and BASS_ChannelIsActive reports 0 for it.
    EXPECT_FALSE(CALL(Lib(), BASS_ChannelPlay)(stream + 100, 0));
    EXPECT_EQ(Error(), static_cast<uint32_t>(BASS_ERROR_HANDLE));
    EXPECT_EQ(CALL(Lib(), BASS_ChannelIsActive)(stream + 100), 0u);
    // A second Init without a Free fails and leaves the first initialisation in place.
    EXPECT_FALSE(CALL(Lib(), BASS_Init)(1, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(Error(), static_cast<uint32_t>(BASS_ERROR_ALREADY));
    // Pausing a stream that was never played fails.
    EXPECT_FALSE(CALL(Lib(), BASS_ChannelPause)(stream));

    // Operations this library does not offer say so.
    EXPECT_FALSE(CALL(Lib(), BASS_GetInfo)(nullptr));
    EXPECT_EQ(Error(), static_cast<uint32_t>(BASS_ERROR_NOTAVAIL));
    // 0xFFFFFFFF is the failure value of this call.
    EXPECT_EQ(CALL(Lib(), BASS_ChannelGetData)(stream, nullptr, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Error(), static_cast<uint32_t>(BASS_ERROR_NOTAVAIL));
    EXPECT_EQ(CALL(Lib(), BASS_ChannelSetSync)(stream, 0, 0, nullptr, nullptr), 0u);
    EXPECT_FALSE(CALL(Lib(), BASS_ChannelSlideAttributes)(stream, -1, 0, -101, 1000));
    EXPECT_EQ(CALL(Lib(), BASS_SampleLoad)(0, wav.c_str(), 0, 0, 1, 0), 0u);
    EXPECT_EQ(CALL(Lib(), BASS_PluginLoad)("plugin", 0), 0u);
    // Only this last failure's code is checked: BASS_PluginLoad also reports BASS_ERROR_NOTAVAIL.
    EXPECT_EQ(Error(), static_cast<uint32_t>(BASS_ERROR_NOTAVAIL));

    CALL(Lib(), BASS_Free)();
    // After BASS_Free, even a handle from before the Free is refused with BASS_ERROR_INIT.
    EXPECT_FALSE(CALL(Lib(), BASS_ChannelPlay)(stream, 0));
    EXPECT_EQ(Error(), static_cast<uint32_t>(BASS_ERROR_INIT));
    EXPECT_EQ(CALL(Lib(), BASS_StreamCreateFile)(0, wav.c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(Error(), static_cast<uint32_t>(BASS_ERROR_INIT));
    // Device -1 is also accepted. The library is initialised again so that TearDown's BASS_Free
    // has something to free.
    EXPECT_TRUE(CALL(Lib(), BASS_Init)(-1, 44100, 0, nullptr, nullptr));
}
} // namespace
