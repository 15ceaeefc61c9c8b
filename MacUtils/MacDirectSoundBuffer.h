// A DirectSound-style sound buffer of the port layer: sample memory, the sound header that describes
// it, and a channel of its own (platform/audio/SoundChannel.h) on which it plays.
//
// Volumes are hundredths of a decibel, -10000 (silent) to 0 (full); pans -10000 (left) to 10000
// (right). They become channel volumes 0..256: channel volume = (volume * 256 + 2560000) / 10000 and
// pan = (pan * 256 + 2560000) / 20000 (pan 0 is the centre, 128), both truncated, with the inputs
// clamped to their ranges first. The volume command carries the channel volume on both sides at the
// centre; off the centre right = pan * volume / 256 and left = (256 - pan) * volume / 256.
//
// Sample memory: 16-bit buffers hold signed host-order samples; 8-bit buffers hold offset-binary
// samples unless SetSigned8Bit(true) marks them signed. Memory is shared between a buffer and its
// duplicates and freed when the last of them is released.
//
// Threads: a buffer is used by one thread at a time, except that the channel's callback (inside the
// mix) restarts a looping buffer with Play(0, 0, DSBPLAY_LOOPING); the fields it reads are atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/SoundChannel.h"

#pragma pack(push, 1)
// The 18-byte Win32 wave format record.
struct WAVEFORMATEX
{
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");

class macDirectSoundBuffer
{
public:
    macDirectSoundBuffer();

    // Stores 18 through written and copies the format into out, each when given.
    long GetFormat(WAVEFORMATEX* out, uint32_t size, uint32_t* written);
    // The format's samples per second (SetFrequency does not change it).
    long GetFrequency(uint32_t* out);
    // DSBSTATUS_PLAYING while the channel is busy, with DSBSTATUS_LOOPING when the last Play looped.
    long GetStatus(uint32_t* status);
    // The writable regions of the sample memory, a ring of the byte count. A request for more bytes
    // than the buffer holds is refused (DSERR_INVALIDPARAM, regions null).
    long Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* size1, void** part2, uint32_t* size2,
              uint32_t flags);
    long Unlock(void* part1, uint32_t size1, void* part2, uint32_t size2);
    // Starts the sound from its beginning; flags DSBPLAY_LOOPING repeats it until Stop.
    long Play(uint32_t reserved1, uint32_t reserved2, uint32_t flags);
    // Position 0 restarts a playing sound (still looping when it was); anything else changes nothing.
    long SetCurrentPosition(uint32_t position);
    long SetFormat(const WAVEFORMATEX* format);
    long SetVolume(int32_t volume);
    // Takes effect with the next SetVolume or Play.
    long SetPan(int32_t pan);
    // Playback rate in Hz, as a multiplier of the format's rate.
    long SetFrequency(uint32_t frequency);
    // DSERR_INVALIDPARAM without a channel.
    long Stop();
    // Stops the buffer, frees its channel, drops its share of the sample memory and deletes the buffer.
    long Release();

    // Marks 8-bit sample memory as signed (two's complement) instead of offset binary.
    void SetSigned8Bit(bool isSigned);

    // The callback of every buffer's channel: a command with param1 1 restarts the looping buffer named
    // by param2.
    static void SoundCallBack(Platform::SndChannel* channel, Platform::SndCommand* command);

    WAVEFORMATEX mFormat;
    Platform::ExtSoundHeader mSoundHeader;
    Platform::SndChannel* mChannel = nullptr;
    uint32_t mByteCount = 0;
    std::atomic<int32_t> mVolume{0};
    std::atomic<int32_t> mChannelVolume{256};
    std::atomic<int32_t> mPan{128};
    std::atomic<bool> mLooping{false};
    bool mSharedSamples = false;
    std::shared_ptr<uint8_t[]> mSampleMemory;

    static Platform::SndCallBackUPP sCallBack;

private:
    ~macDirectSoundBuffer() = default;
    int32_t VolumeWord() const;
    void Send(uint16_t command, int16_t param1, intptr_t param2);
};
