// The placeholder sounds of the resource sounds: one row per SOUND_ id with its file and how it is
// synthesised, and the WAV encoder the sound writers share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demodata
{
enum class Synth
{
    Click,   // mParameter: tone frequency under the noise
    Blip,    // rising tone
    Chime,   // bell-like harmonics
    Buzz,    // square wave
    Fanfare, // four rising notes from the frequency
    Pop,     // falling tone
    Whoosh,  // swelling filtered noise
    Rattle,  // clicks at mParameter per second
    Swat,    // noise burst over a low thump
    Spark,   // crackle, mParameter its density 0 to 1
    Thunder  // low rumble
};

struct SoundRow
{
    const char* mId;
    const char* mFile; // data-folder path without extension, the name the manifest gives
    Synth mSynth;
    float mParameter;
    float mDuration; // seconds
    float mPeak;     // its loudest sample, a fraction of full scale (the headroom plan below)
};

// The headroom plan. The game mixes its music and every sound that plays at once into one output, each at
// the player's volume (85 of 100 unless changed), and the sum is clipped at full scale. So every generated
// sound and song is scaled to a peak of its own, and the loudest things the game plays together add up to
// less than full scale even at full volume: the main menu's song (kMusicPeak) with its loudest thunder and
// the menu's two button sounds, 0.28 + 0.4 + 0.1 + 0.14; a room's music (about 0.42) with an item found,
// an ambient sound and a click, 0.42 + 0.22 + 0.15 + 0.14; a mini-game's song with two of its sounds.
constexpr float kMusicPeak = 0.28f;
constexpr float kAmbientPeak = 0.15f;

const SoundRow* FindSoundRow(const std::string& id);

// The samples scaled so that the largest of them (by size) is the peak; silence stays silence.
std::vector<float> ToPeak(std::vector<float> samples, float peak);

// A RIFF/WAVE file of 16-bit mono PCM samples (-1 to 1 is full scale; beyond it clamped) at the given rate.
std::vector<uint8_t> EncodeWAV(const std::vector<float>& samples, int rate);

// The longer sounds (a second or more) are stored as OGG Vorbis files, the others as WAV files.
bool StoredAsOgg(const SoundRow& row);
// An OGG Vorbis file of mono samples (-1 to 1 is full scale; beyond it clamped) at the given rate
// (OggSoundWriter.cpp).
std::vector<uint8_t> EncodeOGG(const std::vector<float>& samples, int rate);
} // namespace demodata
