// The sound output: SDL2 audio device, silent clock, and the mix of all voices.
#include "audio/AudioMixer.h"

#include "PlatformClock.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace Platform
{
namespace
{
constexpr int kBlockFrames = 1024;

void DeviceCallback(void* userData, Uint8* stream, int length)
{
    static_cast<AudioMixer*>(userData)->Mix(reinterpret_cast<int16_t*>(stream),
                                            length / static_cast<int>(sizeof(int16_t) * kAudioChannels));
}
} // namespace

AudioMixer& AudioMixer::Get()
{
    static AudioMixer* sMixer = new AudioMixer(); // never destroyed: voices may outlive static destruction
    return *sMixer;
}

void AudioMixer::AddVoice(AudioVoice* voice)
{
    {
        std::lock_guard<std::mutex> output(mOutputLock);
        if (mUsers++ == 0 && !mOffline)
            OpenOutput();
    }
    std::lock_guard<std::recursive_mutex> mix(mMixLock);
    mVoices.push_back(voice);
}

void AudioMixer::RemoveVoice(AudioVoice* voice)
{
    {
        std::lock_guard<std::recursive_mutex> mix(mMixLock);
        auto found = std::find(mVoices.begin(), mVoices.end(), voice);
        if (found == mVoices.end())
            return;
        mVoices.erase(found);
    }
    // The device is closed outside the mix lock: closing waits for the audio thread, which may be
    // waiting for that lock.
    std::lock_guard<std::mutex> output(mOutputLock);
    if (--mUsers == 0)
        CloseOutput();
}

void AudioMixer::Mix(int16_t* out, int count)
{
    std::lock_guard<std::recursive_mutex> mix(mMixLock);
    mAccum.assign(static_cast<size_t>(count) * kAudioChannels, 0);
    // A voice's callback may add or remove voices of its own; index the list so that growth is safe.
    for (size_t i = 0; i < mVoices.size(); i++)
        mVoices[i]->MixInto(mAccum.data(), count);
    for (size_t i = 0; i < mAccum.size(); i++)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(mAccum[i], INT16_MIN, INT16_MAX));
}

void AudioMixer::SetOffline(bool offline)
{
    std::lock_guard<std::mutex> output(mOutputLock);
    mOffline = offline;
}

void AudioMixer::OpenOutput()
{
    // A device plays at the wall clock's pace; when the program's time runs faster, the silent clock keeps
    // the sounds in step with it.
    if (Clock::Factor() == 1 && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    {
        mSubsystemStarted = true;
        SDL_AudioSpec want{};
        want.freq = kAudioRate;
        want.format = AUDIO_S16SYS;
        want.channels = kAudioChannels;
        want.samples = kBlockFrames;
        want.callback = DeviceCallback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts our format to the device's when they differ.
        mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (mDevice != 0)
        {
            SDL_PauseAudioDevice(mDevice, 0);
            return;
        }
    }
    if (Clock::Factor() == 1)
        std::fprintf(stderr, "platform: no audio output (%s); sound runs silently\n", SDL_GetError());
    if (mSubsystemStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSubsystemStarted = false;
    }
    mSilentClockRunning = true;
    mSilentClock = std::thread(&AudioMixer::RunSilentClock, this);
}

void AudioMixer::CloseOutput()
{
    if (mDevice != 0)
    {
        SDL_CloseAudioDevice(mDevice);
        mDevice = 0;
    }
    if (mSubsystemStarted)
    {
        // Quitting the subsystem lets the next device use the driver named in the environment then.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSubsystemStarted = false;
    }
    if (mSilentClock.joinable())
    {
        {
            std::lock_guard<std::mutex> clock(mClockLock);
            mSilentClockRunning = false;
        }
        mClockWake.notify_all();
        mSilentClock.join();
    }
}

// Stands in for a device: mixes a block every block's duration of the program's time and drops it.
void AudioMixer::RunSilentClock()
{
    std::vector<int16_t> block(static_cast<size_t>(kBlockFrames) * kAudioChannels);
    const auto period = Clock::WallTime(std::chrono::microseconds(1000000LL * kBlockFrames / kAudioRate));
    auto next = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> clock(mClockLock);
    while (mSilentClockRunning)
    {
        clock.unlock();
        Mix(block.data(), kBlockFrames);
        clock.lock();
        next += period;
        mClockWake.wait_until(clock, next, [this] { return !mSilentClockRunning; });
    }
}
} // namespace Platform
