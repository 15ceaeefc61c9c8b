// Writes a short placeholder sound for every SOUND_ id of the id table: 16-bit mono PCM WAV files at
// 22050 samples per second (OGG Vorbis for the longer ones), synthesised (tones, chimes, noise bursts,
// thunder).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "demodata/DemoData.h"
#include "demodata/SoundTable.h"

namespace demodata
{
namespace
{
constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318531f;

// clang-format off
const SoundRow kSounds[] = {
    {"SOUND_BONUS_FOUND", "sounds/bonus_found", Synth::Chime, 880.0f, 0.5f, 0.25f},
    {"SOUND_ELEVATOR_CHARGED", "sounds/elevator_charged", Synth::Fanfare, 392.0f, 0.9f, 0.3f},
    {"SOUND_FISHGAME_CAST", "sounds/fishgame_cast", Synth::Whoosh, 600.0f, 0.35f, 0.2f},
    {"SOUND_FISHGAME_CATCH", "sounds/fishgame_catch", Synth::Chime, 660.0f, 0.4f, 0.25f},
    {"SOUND_FISHGAME_LETTER_POP", "sounds/fishgame_letter_pop", Synth::Pop, 900.0f, 0.12f, 0.2f},
    {"SOUND_FISHGAME_MISS", "sounds/fishgame_miss", Synth::Buzz, 140.0f, 0.25f, 0.2f},
    {"SOUND_FISHGAME_REEL", "sounds/fishgame_reel", Synth::Rattle, 40.0f, 0.4f, 0.15f},
    {"SOUND_FISHGAME_STAT", "sounds/fishgame_stat", Synth::Blip, 1040.0f, 0.08f, 0.15f},
    {"SOUND_FLY_MISS", "sounds/fly_miss", Synth::Whoosh, 300.0f, 0.2f, 0.15f},
    {"SOUND_FLY_STAT", "sounds/fly_stat", Synth::Blip, 980.0f, 0.08f, 0.15f},
    {"SOUND_FLY_SWAT", "sounds/fly_swat", Synth::Swat, 90.0f, 0.18f, 0.3f},
    {"SOUND_FUSE_CHARGED", "sounds/fuse_charged", Synth::Spark, 1.0f, 0.45f, 0.3f},
    {"SOUND_FUSE_SPARK_1", "sounds/fuse_spark_1", Synth::Spark, 0.5f, 0.3f, 0.14f},
    {"SOUND_FUSE_SPARK_2", "sounds/fuse_spark_2", Synth::Spark, 0.6f, 0.3f, 0.16f},
    {"SOUND_FUSE_SPARK_3", "sounds/fuse_spark_3", Synth::Spark, 0.7f, 0.3f, 0.18f},
    {"SOUND_FUSE_SPARK_4", "sounds/fuse_spark_4", Synth::Spark, 0.8f, 0.3f, 0.2f},
    {"SOUND_FUSE_SPARK_5", "sounds/fuse_spark_5", Synth::Spark, 0.9f, 0.3f, 0.22f},
    {"SOUND_FUSE_SPARK_6", "sounds/fuse_spark_6", Synth::Spark, 1.0f, 0.3f, 0.24f},
    {"SOUND_HINT", "sounds/hint", Synth::Chime, 1175.0f, 0.6f, 0.25f},
    {"SOUND_ITEM_FOUND", "sounds/item_found", Synth::Chime, 784.0f, 0.35f, 0.22f},
    {"SOUND_ITEM_MISS", "sounds/item_miss", Synth::Buzz, 110.0f, 0.18f, 0.18f},
    {"SOUND_LAST_ITEM_FOUND", "sounds/last_item_found", Synth::Fanfare, 523.0f, 0.7f, 0.3f},
    {"SOUND_LEVEL_COMPLETE", "sounds/level_complete", Synth::Fanfare, 440.0f, 1.2f, 0.32f},
    {"SOUND_MATCH3_COMBO_MEGA", "sounds/match3_combo_mega", Synth::Fanfare, 587.0f, 0.6f, 0.28f},
    {"SOUND_MATCH3_COMBO_NICE", "sounds/match3_combo_nice", Synth::Chime, 523.0f, 0.4f, 0.24f},
    {"SOUND_MATCH3_COMBO_SUPER", "sounds/match3_combo_super", Synth::Chime, 659.0f, 0.45f, 0.26f},
    {"SOUND_MATCH3_COMBO_ULTIMATE", "sounds/match3_combo_ultimate", Synth::Fanfare, 784.0f, 0.8f, 0.32f},
    {"SOUND_MATCH3_COMBO_ULTRA", "sounds/match3_combo_ultra", Synth::Fanfare, 698.0f, 0.7f, 0.3f},
    {"SOUND_MATCH3_POP", "sounds/match3_pop", Synth::Pop, 700.0f, 0.1f, 0.18f},
    {"SOUND_MOUSE_CLICK", "sounds/mouse_click", Synth::Click, 2000.0f, 0.04f, 0.14f},
    {"SOUND_MOUSE_OVER", "sounds/mouse_over", Synth::Blip, 1500.0f, 0.05f, 0.1f},
    {"SOUND_NO_MORE_HINTS", "sounds/no_more_hints", Synth::Buzz, 90.0f, 0.35f, 0.2f},
    {"SOUND_PLAY_GAME", "sounds/play_game", Synth::Fanfare, 330.0f, 0.8f, 0.3f},
    {"SOUND_PUZZLE_COMPLETE", "sounds/puzzle_complete", Synth::Fanfare, 494.0f, 0.9f, 0.3f},
    {"SOUND_PUZZLE_PIECE_BAD", "sounds/puzzle_piece_bad", Synth::Buzz, 120.0f, 0.2f, 0.18f},
    {"SOUND_PUZZLE_PIECE_GOOD", "sounds/puzzle_piece_good", Synth::Click, 900.0f, 0.08f, 0.2f},
    {"SOUND_PUZZLE_PIECE_SELECT", "sounds/puzzle_piece_select", Synth::Blip, 1200.0f, 0.06f, 0.15f},
    {"SOUND_ROOM_COMPLETE", "sounds/room_complete", Synth::Fanfare, 392.0f, 1.0f, 0.3f},
    {"SOUND_ROPES_DROP", "sounds/ropes_drop", Synth::Swat, 70.0f, 0.2f, 0.22f},
    {"SOUND_ROPES_GRAB", "sounds/ropes_grab", Synth::Click, 600.0f, 0.06f, 0.15f},
    {"SOUND_SIMONSAYS_HIT", "sounds/simonsays_hit", Synth::Chime, 587.0f, 0.3f, 0.25f},
    {"SOUND_SIMONSAYS_MISS", "sounds/simonsays_miss", Synth::Buzz, 100.0f, 0.4f, 0.2f},
    {"SOUND_SIMONSAYS_SHOW", "sounds/simonsays_show", Synth::Blip, 440.0f, 0.25f, 0.25f},
    {"SOUND_THUNDER_1_LOUD", "sounds/thunder_1_loud", Synth::Thunder, 1.0f, 2.2f, 0.4f},
    {"SOUND_THUNDER_2_SOFT", "sounds/thunder_2_soft", Synth::Thunder, 0.45f, 1.6f, 0.22f},
    {"SOUND_THUNDER_3_ROLL", "sounds/thunder_3_roll", Synth::Thunder, 0.7f, 3.0f, 0.34f},
};
// clang-format on

// A small repeatable noise source.
class Noise
{
public:
    // The seed is multiplied, wrapping at 2^32, and offset by 1, so seed 0 starts from state 1 and
    // equal seeds repeat the same sequence.
    explicit Noise(uint32_t seed) : mState(seed * 2654435761u + 1u) {}
    float Next()
    {
        // A linear congruential step; the unsigned arithmetic wraps modulo 2^32.
        mState = mState * 1664525u + 1013904223u;
        // The top 24 bits (0 to 16777215) divided by 2^23 give 0 to just under 2, so the result
        // lies in [-1, 1).
        return static_cast<float>(mState >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t mState;
};

float Envelope(float t, float duration, float attack)
{
    const float a = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
    return a * std::max(0.0f, 1.0f - t / duration);
}

// One switch per sample picks the row's synth; low and lower carry filter state from sample to
// sample for Whoosh and Thunder. The last step rescales everything to row.mPeak, so the amplitude
// constants below only shape the sound relative to itself.
std::vector<float> Render(const SoundRow& row, uint32_t seed)
{
    // Truncated: 0.04 seconds gives 882 samples.
    const int count = static_cast<int>(row.mDuration * static_cast<float>(kRate));
    std::vector<float> out(static_cast<size_t>(count), 0.0f);
    Noise noise(seed);
    float low = 0.0f, lower = 0.0f;
    for (int i = 0; i < count; i++)
    {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        const float f = row.mParameter;
        float v = 0.0f;
        switch (row.mSynth)
        {
        case Synth::Click:
            // The exp(-120 t) decay brings the click to about 1/e after roughly 8 ms.
            v = (noise.Next() * 0.5f + std::sin(kTwoPi * f * t)) * std::exp(-t * 120.0f);
            break;
        case Synth::Blip:
            // The phase is f t (1 + 2t), so the pitch is f (1 + 4t) and rises: the 1500 Hz
            // mouse-over ends near 1800 Hz after 0.05 seconds.
            v = std::sin(kTwoPi * f * t * (1.0f + t * 2.0f)) * Envelope(t, row.mDuration, 0.004f) * 0.6f;
            break;
        case Synth::Chime:
            // Four harmonics, each 0.2 percent sharp and weighted 1/h; the higher ones die faster,
            // at rates of 7, 10, 13 and 16 per second.
            for (int h = 1; h <= 4; h++)
                v += std::sin(kTwoPi * f * static_cast<float>(h) * 1.002f * t) *
                     std::exp(-t * (4.0f + static_cast<float>(h) * 3.0f)) / static_cast<float>(h);
            // A 3 ms ramp from silence at the start.
            v *= 0.5f * std::min(t / 0.003f, 1.0f);
            break;
        case Synth::Buzz:
            // The fractional part of f t chooses between +0.4 and -0.4, which gives a square wave
            // at frequency f.
            v = (std::fmod(f * t, 1.0f) < 0.5f ? 0.4f : -0.4f) * Envelope(t, row.mDuration, 0.005f);
            break;
        case Synth::Fanfare:
        {
            // The duration is split into four equal notes; min keeps the index at most 3. For 392
            // Hz over 0.9 seconds, each note lasts 0.225 seconds, at 392, 490, 588 and 784 Hz.
            const float step = row.mDuration / 4.0f;
            const int note = std::min(static_cast<int>(t / step), 3);
            const float ratios[4] = {1.0f, 1.25f, 1.5f, 2.0f};
            // The time since the current note began, so each note's decay restarts; the last note
            // decays more slowly (3 instead of 8).
            const float local = t - step * static_cast<float>(note);
            v = (std::sin(kTwoPi * f * ratios[note] * t) +
                 0.3f * std::sin(kTwoPi * 2.0f * f * ratios[note] * t)) *
                std::exp(-local * (note == 3 ? 3.0f : 8.0f)) * 0.45f;
            break;
        }
        case Synth::Pop:
            // The pitch factor exp(-20 t) makes the tone fall.
            v = std::sin(kTwoPi * f * t * std::exp(-t * 20.0f)) * std::exp(-t * 35.0f);
            break;
        case Synth::Whoosh:
            // A one-pole low-pass on the noise; its coefficient grows from 0.02 to 0.22, so the
            // noise brightens. The half-sine swell peaks at mid-duration.
            low += (noise.Next() - low) * (0.02f + 0.2f * t / row.mDuration);
            v = low * 3.0f * std::sin(3.14159f * t / row.mDuration);
            break;
        case Synth::Rattle:
            // Noise only in the first 15 percent of each cycle: at 40 per second that is a burst
            // of about 3.75 ms every 25 ms.
            v = (std::fmod(f * t, 1.0f) < 0.15f ? noise.Next() : 0.0f) * Envelope(t, row.mDuration, 0.01f);
            break;
        case Synth::Swat:
            v = (noise.Next() * std::exp(-t * 40.0f) + std::sin(kTwoPi * f * t) * std::exp(-t * 18.0f)) *
                0.8f;
            break;
        case Synth::Spark:
            // Noise in [-1, 1) exceeds 0.93 - 0.05 f on about 6 percent of the samples when f is
            // 1, and those samples are full crackles; the rest are a tenth as loud. Each sample
            // draws two values.
            v = (noise.Next() > 0.93f - 0.05f * f ? noise.Next() : noise.Next() * 0.1f) *
                Envelope(t, row.mDuration, 0.0f) * f;
            break;
        case Synth::Thunder:
            // Two low-pass filters in series; the darker output is weighted 14 and forms the
            // rumble.
            low += (noise.Next() - low) * 0.05f;
            lower += (low - lower) * 0.05f;
            // A 50 ms rise, a decay that reaches e^-2.2 (about 0.11) at the end, and a 3 Hz swell
            // between 0.4 and 1.0.
            v = (lower * 14.0f + low * 2.0f) * f * std::min(t / 0.05f, 1.0f) *
                std::exp(-t * 2.2f / row.mDuration) * (0.7f + 0.3f * std::sin(kTwoPi * 3.0f * t));
            break;
        }
        out[static_cast<size_t>(i)] = v;
    }
    return ToPeak(std::move(out), row.mPeak);
}

// Little-endian, low byte first, as RIFF fields are.
void Put16(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// Exactly four characters, with no terminator.
void PutTag(std::vector<uint8_t>& bytes, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(tag[i]));
}
} // namespace

// A 44-byte header followed by the data chunk.
std::vector<uint8_t> EncodeWAV(const std::vector<float>& samples, int rate)
{
    std::vector<uint8_t> bytes;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    PutTag(bytes, "RIFF");
    // The RIFF size counts everything after its 8-byte header: the 36 remaining header bytes plus
    // the data.
    Put32(bytes, 36 + dataSize);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1); // PCM
    Put16(bytes, 1); // mono
    Put32(bytes, static_cast<uint32_t>(rate));
    // The byte rate is two bytes per sample for 16-bit mono; the next fields are a block alignment
    // of 2 and 16 bits per sample.
    Put32(bytes, static_cast<uint32_t>(rate) * 2);
    Put16(bytes, 2);
    Put16(bytes, 16);
    PutTag(bytes, "data");
    Put32(bytes, dataSize);
    for (float sample : samples)
    {
        // Clamped first, then scaled by 32767, so -1 maps to -32767 and full scale stays
        // symmetric.
        const int value = static_cast<int>(std::lround(std::max(-1.0f, std::min(1.0f, sample)) * 32767.0f));
        // The cast through int16_t keeps the two's-complement bit pattern for negative values.
        Put16(bytes, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(value))));
    }
    return bytes;
}

// Scales every sample by peak / largest magnitude; an all-zero input keeps its scale, so there is
// no division by zero.
std::vector<float> ToPeak(std::vector<float> samples, float peak)
{
    float largest = 0.0f;
    for (float sample : samples)
        largest = std::max(largest, std::fabs(sample));
    if (largest > 0.0f)
        for (float& sample : samples)
            sample *= peak / largest;
    return samples;
}

// A linear search that returns the first row with this id, or nullptr.
const SoundRow* FindSoundRow(const std::string& id)
{
    for (const SoundRow& row : kSounds)
        if (id == row.mId)
            return &row;
    return nullptr;
}

namespace
{
// Walks the resource id table in order; a failing id is reported and skipped, the remaining ids
// are still written, and false is returned at the end.
bool WriteSounds(Output& out)
{
    bool ok = true;
    uint32_t seed = 1;
    for (const ResourceIdRow& id : ResourceIdRows())
    {
        if (std::string(id.mKind) != "SOUND")
            continue;
        const SoundRow* row = FindSoundRow(id.mId);
        if (row == nullptr)
        {
            std::fprintf(stderr, "demodata: no sound row for %s\n", id.mId);
            ok = false;
            continue;
        }
        // seed advances only for ids that have a row, so a sound's noise depends on its position
        // among those ids.
        const std::vector<float> samples = Render(*row, seed++);
        // A WAV file left by an older generator would be loaded before the OGG file.
        if (StoredAsOgg(*row))
            std::remove(out.Path(std::string(row->mFile) + ".wav").c_str());
        // The write comes before && ok, so a failure earlier does not skip later files.
        ok = (StoredAsOgg(*row)
                  ? out.WriteBytes(std::string(row->mFile) + ".ogg", EncodeOGG(samples, kRate))
                  : out.WriteBytes(std::string(row->mFile) + ".wav", EncodeWAV(samples, kRate))) &&
             ok;
    }
    return ok;
}

const WriterRegistration kRegistration("sounds", &WriteSounds);
} // namespace
} // namespace demodata
