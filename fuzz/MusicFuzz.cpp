// Fuzz target of the music library's readers: the input is opened as a stream (WAV or OGG Vorbis, by
// its content) or, when it is no stream, loaded as a tracker module from memory, as the game hands each
// music file to one of the two by its kind; whatever loads is played for a moment. The moment is short:
// long enough for the seeds' sounds to end and start again, so that decoding, looping and a seek are
// exercised without decoding seconds of sound per input.
#include "audio/AudioMixer.h"
#include "bass/Bass.h"
#include "FuzzFile.h"

#include <cstdint>
#include <string>

namespace
{
void PlayBriefly(uint32_t handle)
{
    if (handle == 0)
        return;
    BASS_ChannelSetFlags(handle, BASS_SAMPLE_LOOP);
    BASS_ChannelPlay(handle, 1);
    int16_t out[2 * 640];
    Platform::AudioMixer::Get().Mix(out, 640);
    BASS_ChannelSetPosition(handle, 4);
    Platform::AudioMixer::Get().Mix(out, 64);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool sStarted = []
    {
        Platform::AudioMixer::Get().SetOffline(true);
        return BASS_Init(1, 44100, 0, nullptr, nullptr) != 0;
    }();
    if (!sStarted)
        return 0;
    const std::string path = fuzzfile::Write(data, size);
    const uint32_t stream = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
    PlayBriefly(stream);
    BASS_StreamFree(stream);
    if (stream != 0)
        return 0;
    const uint32_t module = BASS_MusicLoad(1, data, 0, static_cast<uint32_t>(size), 0, 0);
    PlayBriefly(module);
    BASS_MusicFree(module);
    return 0;
}
