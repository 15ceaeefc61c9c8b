// The program's one sound output: 44100 frames per second, signed 16-bit stereo, mixed from voices.
// Sound effects (the channel layer) and music (the music library) are both voices of this mixer, so
// they share one audio device.
//
// Output frames: interleaved left, right; the mix accumulates in 32-bit and is clipped to 16 bits.
// Threads: voices are added and removed from any thread; the audio device's thread calls Mix. Every
// voice's MixInto runs under the mixer lock, which callers also take (it is recursive) to change a
// voice's state between two blocks.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform
{
constexpr int kAudioRate = 44100;
constexpr int kAudioChannels = 2;

// Something that sounds: adds its next frames to the mix.
class AudioVoice
{
public:
    virtual ~AudioVoice() = default;
    // Adds count stereo frames into accum (2 * count values, interleaved left, right). Called under the
    // mixer lock, on the audio thread or on the thread of an offline mix.
    virtual void MixInto(int32_t* accum, int count) = 0;
};

class AudioMixer
{
public:
    // The mixer of the process.
    static AudioMixer& Get();

    // Registers a voice. The first voice opens the audio device (unless the mixer is offline); when no
    // device opens, or the program's time runs faster than the wall clock (Platform::Clock), a silent
    // clock takes its place so that sounds still end in time.
    void AddVoice(AudioVoice* voice);
    // Unregisters a voice; once this returns, Mix never calls it again. The last voice closes the device.
    void RemoveVoice(AudioVoice* voice);

    // Mixes the next count frames of every voice into out (2 * count values).
    void Mix(int16_t* out, int count);

    // The lock under which voices are mixed; recursive, so a voice's own callbacks may take it again.
    std::recursive_mutex& Lock() { return mMixLock; }

    // Test seam: while offline, no device is opened and frames are made only by calls of Mix. Change it
    // only while no voice is registered.
    void SetOffline(bool offline);
    bool IsOffline() const { return mOffline; }

    // True while an audio device (not the silent clock) is playing the mix.
    bool HasDevice() const { return mDevice != 0; }

private:
    AudioMixer() = default;
    void OpenOutput();
    void CloseOutput();
    void RunSilentClock();

    std::recursive_mutex mMixLock;
    std::vector<AudioVoice*> mVoices;
    std::vector<int32_t> mAccum;

    std::mutex mOutputLock; // serialises opening and closing the output; never held by the audio thread
    int mUsers = 0;
    bool mOffline = false;
    uint32_t mDevice = 0;
    bool mSubsystemStarted = false;
    std::thread mSilentClock;
    bool mSilentClockRunning = false;
    std::mutex mClockLock;
    std::condition_variable mClockWake;
};
} // namespace Platform
