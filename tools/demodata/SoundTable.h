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
    Spark,   // crackle, mParameter its strength 0 to 1
    Thunder  // low rumble, mParameter its loudness 0 to 1
};

struct SoundRow
{
    const char* mId;
    const char* mFile; // data-folder path without extension, the name the manifest gives
    Synth mSynth;
    float mParameter;
    float mDuration; // seconds
};

const SoundRow* FindSoundRow(const std::string& id);

// A RIFF/WAVE file of 16-bit mono PCM samples (-1 to 1, clamped) at the given rate.
std::vector<uint8_t> EncodeWAV(const std::vector<float>& samples, int rate);

// The longer sounds (a second or more) are stored as OGG Vorbis files, the others as WAV files.
bool StoredAsOgg(const SoundRow& row);
// An OGG Vorbis file of mono samples (-1 to 1, clamped) at the given rate (OggSoundWriter.cpp).
std::vector<uint8_t> EncodeOGG(const std::vector<float>& samples, int rate);
} // namespace demodata
