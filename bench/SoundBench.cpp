// Sound effects: mixing 32 voices (nanoseconds per output frame) beside a plain loop that adds 32
// 16-bit streams with a volume and clips them; and loading a set of OGG sounds cold (decode and cache
// write) beside vorbisfile decoding the same files, and warm (cache read) beside reading the cache
// files' bytes. Each run times ours and the reference alternately and reports "ratio" = ours /
// reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "audio/AudioMixer.h"
#include "core/Common.h"
#include "SomeWindow.h"
#include "SoundFixtures.h"
#include "sound/DSoundManager.h"
#include "sound/SoundInstance.h"
#include "VorbisEncoder.h"

namespace
{
using Clock = std::chrono::steady_clock;

// The mix benchmark starts this many looping instances of sound0, and the reference loop adds this
// many streams.
constexpr int kVoices = 32;
// Frames mixed per iteration; the buffers hold twice this many int16 values because the samples
// are interleaved stereo.
constexpr int kBlock = 1024;
// The number of OGG files written and loaded; sound i holds 22050 + 100*i frames, so sound3 has
// 22350.
constexpr int kSounds = 24;

using gmtest::SomeWindow;

// A folder of kSounds half-second OGG effects ("sound0" ...) and a per-user folder for the cache.
const std::string& Folder()
{
    // The lambda runs only on the first call, so the files, environment and mixer mode are set up
    // once for every benchmark.
    static const std::string dir = []
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array
        // rather than a literal.
        char pattern[] = "/tmp/soundbenchXXXXXX";
        const std::string made = mkdtemp(pattern);
        for (int i = 0; i < kSounds; i++)
        {
            const std::string bytes = vorbistool::EncodeVorbis(
                gmtest::ToneSamples(22050 + 100 * static_cast<size_t>(i), 2), 2, 44100);
            FILE* file = std::fopen((made + "/sound" + std::to_string(i) + ".ogg").c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        std::filesystem::create_directory(made + "/user");
        // This is set before any manager exists, so sound names resolve in this folder and the
        // cache goes under user/.
        setenv("GRAVEMONT_DATA", made.c_str(), 1);
        Vexa::SetAppDataFolder(made + "/user/");
        Platform::AudioMixer::Get().SetOffline(true);
        return made;
    }();
    return dir;
}

// ours and reference are summed seconds. For example, 0.002 s over 2048 frames gives about 977
// ns_per_frame. Passing frames as 0 skips that counter, and ratio is 0 when the reference took no
// time.
void Report(benchmark::State& state, double ours, double reference, double frames)
{
    if (frames > 0)
        state.counters["ns_per_frame"] = ours * 1e9 / frames;
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;
}

void BM_Mix32Voices(benchmark::State& state)
{
    Folder();
    Vexa::DSoundManager manager(SomeWindow(), false);
    // Sound 0 must be loaded before GetSoundInstance(0) can give instances of it.
    manager.LoadSound(0, "sound0");
    for (int i = 0; i < kVoices; i++)
    {
        Vexa::SoundInstance* instance = manager.GetSoundInstance(0);
        instance->SetVolume(0.5);
        // Half the voices play off their own rate, through the interpolating path.
        if (i % 2 == 1)
            instance->AdjustPitch(0.5 * i);
        instance->Play(true, false);
    }
    std::vector<int16_t> out(kBlock * 2);
    std::vector<std::vector<int16_t>> streams(kVoices, gmtest::ToneSamples(kBlock, 2));
    std::vector<int32_t> accum(kBlock * 2);
    double ours = 0;
    double reference = 0;
    double frames = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        Platform::AudioMixer::Get().Mix(out.data(), kBlock);
        const auto middle = Clock::now();
        std::fill(accum.begin(), accum.end(), 0);
        for (const std::vector<int16_t>& stream : streams)
            for (size_t i = 0; i < accum.size(); i++)
                accum[i] += stream[i] * 128 / 256;
        for (size_t i = 0; i < accum.size(); i++)
            out[i] = static_cast<int16_t>(std::clamp<int32_t>(accum[i], INT16_MIN, INT16_MAX));
        // Without this the compiler could drop the reference loop, because out is never read.
        benchmark::DoNotOptimize(out.data());
        const auto end = Clock::now();
        // Only the Mix call counts as ours; the reference covers the fill, add and clip.
        ours += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
        frames += kBlock;
    }
    Report(state, ours, reference, frames);
}
BENCHMARK(BM_Mix32Voices);

double ReferenceDecode(const std::string& path)
{
    const auto start = Clock::now();
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0)
        std::abort();
    // The buffer is frames × 2 bytes × channels; 22050 stereo frames need 88200 bytes.
    std::vector<char> pcm(static_cast<size_t>(ov_pcm_total(&vf, -1)) * 2 * ov_info(&vf, -1)->channels);
    size_t done = 0;
    int section = 0;
    long made;
    // The arguments ask for little-endian (0), 16-bit (2), signed (1) samples. The loop stops when
    // the buffer is full, at end of stream (0) or on error (negative).
    while (done < pcm.size() && (made = ov_read(&vf, pcm.data() + done, static_cast<int>(pcm.size() - done),
                                                0, 2, 1, &section)) > 0)
        done += static_cast<size_t>(made);
    ov_clear(&vf);
    benchmark::DoNotOptimize(pcm.data());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double ReferenceRead(const std::string& path)
{
    const auto start = Clock::now();
    FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<char> bytes(static_cast<size_t>(std::filesystem::file_size(path)));
    if (file == nullptr || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        std::abort();
    std::fclose(file);
    benchmark::DoNotOptimize(bytes.data());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void LoadSounds(benchmark::State& state, bool warm)
{
    const std::string& dir = Folder();
    Vexa::DSoundManager manager(SomeWindow(), false);
    // This untimed load writes the cache files that the warm run reads and the cold run deletes.
    for (int i = 0; i < kSounds; i++)
        manager.LoadSound(static_cast<unsigned int>(i), "sound" + std::to_string(i));
    double ours = 0;
    double reference = 0;
    for (auto _ : state)
    {
        if (!warm)
            std::filesystem::remove_all(dir + "/user/cached");
        const auto start = Clock::now();
        for (int i = 0; i < kSounds; i++)
            if (!manager.LoadSound(static_cast<unsigned int>(i), "sound" + std::to_string(i)))
                std::abort();
        ours += std::chrono::duration<double>(Clock::now() - start).count();
        for (int i = 0; i < kSounds; i++)
            reference += warm ? ReferenceRead(dir + "/user/cached/sound" + std::to_string(i) + ".wav")
                              : ReferenceDecode(dir + "/sound" + std::to_string(i) + ".ogg");
    }
    // Loads have no frame count, so only ratio is reported.
    Report(state, ours, reference, 0);
}

void BM_LoadSoundsCold(benchmark::State& state)
{
    LoadSounds(state, false);
}
BENCHMARK(BM_LoadSoundsCold)->Unit(benchmark::kMillisecond);

void BM_LoadSoundsWarm(benchmark::State& state)
{
    LoadSounds(state, true);
}
BENCHMARK(BM_LoadSoundsWarm)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
