// Writes the ambient sounds the game plays now and then in a room: every file of "sounds/random" (a
// creaking floorboard, a gust of wind, a drip, a distant clock), 16-bit mono WAV at 22050 samples a second.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "demodata/DemoData.h"
#include "demodata/SoundTable.h"

namespace demodata
{
namespace
{
// Sample rate shared by every render function here and by EncodeWAV, so a sound of d seconds holds
// kRate * d samples (0.8 s gives 17640).
constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318531f;

// Seeded white noise in -1 to 1.
float NoiseSample(uint32_t& state)
{
    // A linear congruential step on the caller's state, so the sequence depends only on the seed
    // it started from.
    state = state * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^23 run from 0 to just under 2, so the result runs from -1 to
    // just under 1; a shifted value of 8388608 gives exactly 0.
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
}

std::vector<float> Creak(uint32_t seed)
{
    std::vector<float> s(static_cast<size_t>(kRate * 0.8f));
    for (size_t i = 0; i < s.size(); ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        // Pitch swings between 120 and 240 over about 0.7 s, grain flips between full and 0.6
        // every 1/45 s for roughness, and the last sine is a half-wave envelope that is 0 at both
        // ends and 1 at 0.4 s.
        const float pitch = 180.0f + 60.0f * std::sin(t * 9.0f);
        const float grain = (static_cast<int>(t * 45.0f) % 2 == 0) ? 1.0f : 0.6f;
        s[i] = 0.35f * grain * std::sin(kTwoPi * pitch * t) * std::sin(3.14159f * t / 0.8f);
    }
    (void)seed;
    return s;
}

std::vector<float> Wind(uint32_t seed)
{
    std::vector<float> s(static_cast<size_t>(kRate * 2.0f));
    float low = 0.0f;
    for (size_t i = 0; i < s.size(); ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        // One-pole low-pass: each sample moves low 2% of the way toward fresh noise, leaving a
        // slow rumble whose smaller swing the 2.5 gain lifts; the half-sine fades it in and out
        // over the 2 s. seed is a by-value copy, so stepping it leaves the caller's counter alone.
        low += 0.02f * (NoiseSample(seed) - low);
        s[i] = 2.5f * low * std::sin(3.14159f * t / 2.0f);
    }
    return s;
}

std::vector<float> Drip(uint32_t seed)
{
    std::vector<float> s(static_cast<size_t>(kRate * 0.4f));
    for (size_t i = 0; i < s.size(); ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        // The frequency term rises with t while exp(-18t) decays, to about 0.17 at 0.1 s, giving a
        // short rising blip.
        s[i] = 0.5f * std::sin(kTwoPi * (900.0f + 1200.0f * t) * t) * std::exp(-t * 18.0f);
    }
    (void)seed;
    return s;
}

std::vector<float> Clock(uint32_t seed)
{
    std::vector<float> s(static_cast<size_t>(kRate * 1.6f));
    for (size_t i = 0; i < s.size(); ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        // local restarts every 0.4 s, so 1.6 s holds four ticks, each a noise burst that exp(-120
        // local) brings down to about 0.3 after 10 ms.
        const float local = std::fmod(t, 0.4f);
        s[i] = 0.4f * NoiseSample(seed) * std::exp(-local * 120.0f);
    }
    return s;
}

bool WriteAmbientSounds(Output& out)
{
    struct Row
    {
        const char* mName;
        std::vector<float> (*mRender)(uint32_t);
    };
    const Row rows[] = {{"creak", Creak}, {"wind", Wind}, {"drip", Drip}, {"clock", Clock}};
    // Rows take seeds 12345, 12346 and so on in array order, so reordering rows changes which seed
    // each sound gets; the first failed write ends the loop with false.
    uint32_t seed = 12345;
    for (const Row& row : rows)
        if (!out.WriteBytes(std::string("sounds/random/") + row.mName + ".wav",
                            EncodeWAV(ToPeak(row.mRender(seed++), kAmbientPeak), kRate)))
            return false;
    return true;
}
} // namespace

// Runs at static initialisation; "ambient" is the name main matches against the command-line
// writer list.
static const WriterRegistration kRegistration("ambient", &WriteAmbientSounds);
} // namespace demodata
