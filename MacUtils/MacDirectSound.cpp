// Buffer creation and duplication of the DirectSound-style device.
#include "MacDirectSound.h"

namespace
{
// The header's 16.16 sample rate of the common rates; other rates are converted from the format.
struct HeaderRate
{
    uint32_t samplesPerSec;
    uint32_t fixedRate;
};
constexpr HeaderRate kHeaderRates[] = {
    {8000, 0x1F400000},  {11025, 0x2B110000}, {11127, 0x2B7745D1}, {16000, 0x3E800000},
    {22050, 0x56220000}, {22254, 0x56EE8BA3}, {44100, 0xAC440000}, {48000, 0xBB800000},
};

uint32_t HeaderSampleRate(uint32_t samplesPerSec)
{
    for (const HeaderRate& rate : kHeaderRates)
        if (rate.samplesPerSec == samplesPerSec)
            return rate.fixedRate;
    // A rate that does not fit 16.16 is left 0; the channel then takes the extended rate.
    return samplesPerSec < 0x10000 ? samplesPerSec << 16 : 0;
}

// The header plays 8-bit data as 8-bit and 16-bit data as 16-bit; other sizes are announced as they
// are (the channel plays them as silence rather than noise).
void FillHeader(macDirectSoundBuffer* buffer)
{
    const WAVEFORMATEX& format = buffer->mFormat;
    Platform::ExtSoundHeader& header = buffer->mSoundHeader;
    header.samplePtr = buffer->mSampleMemory.get();
    header.numChannels = format.nChannels;
    header.sampleRate = HeaderSampleRate(format.nSamplesPerSec);
    header.loopStart = 0;
    header.loopEnd = buffer->mByteCount;
    header.encode = 0xFF;
    header.baseFrequency = 60;
    header.sampleSize = format.wBitsPerSample != 0 ? format.wBitsPerSample : 16;
    const uint32_t frameBytes = format.nChannels * ((header.sampleSize + 7u) / 8u);
    header.numFrames = frameBytes != 0 ? buffer->mByteCount / frameBytes : 0;
    const double rate = format.nSamplesPerSec;
    Platform::dtox80(&rate, &header.AIFFSampleRate);
    header.markerChunk = 0;
    header.instrumentChunks = 0;
    header.AESRecording = 0;
    header.futureUse1 = 0;
    header.futureUse2 = 0;
    header.futureUse3 = 0;
    header.futureUse4 = 0;
}
} // namespace

long MACDIRECTSOUND::CreateSoundBuffer(const _DSBUFFERDESC* desc, macDirectSoundBuffer** out, void* outer)
{
    if (desc == nullptr || out == nullptr)
        return DSERR_INVALIDPARAM;
    macDirectSoundBuffer* buffer = new macDirectSoundBuffer();
    *out = buffer;
    buffer->mByteCount = desc->dwBufferBytes;
    if (desc->lpwfxFormat != nullptr)
        buffer->mFormat = *desc->lpwfxFormat;
    buffer->mSampleMemory = std::shared_ptr<uint8_t[]>(new uint8_t[buffer->mByteCount]());
    FillHeader(buffer);
    if (Platform::SndNewChannel(&buffer->mChannel, Platform::sampledSynth, Platform::initStereo,
                                macDirectSoundBuffer::sCallBack) != Platform::kSoundNoErr)
    {
        buffer->mChannel = nullptr;
        return DSERR_OUTOFMEMORY;
    }
    return DS_OK;
}

long MACDIRECTSOUND::DuplicateSoundBuffer(macDirectSoundBuffer* source, macDirectSoundBuffer** out)
{
    if (source == nullptr || out == nullptr)
        return DSERR_INVALIDPARAM;
    macDirectSoundBuffer* buffer = new macDirectSoundBuffer();
    *out = buffer;
    buffer->mFormat = source->mFormat;
    buffer->mSoundHeader = source->mSoundHeader;
    buffer->mByteCount = source->mByteCount;
    buffer->mSampleMemory = source->mSampleMemory;
    buffer->mSharedSamples = true;
    if (Platform::SndNewChannel(&buffer->mChannel, Platform::sampledSynth, Platform::initStereo, nullptr) !=
        Platform::kSoundNoErr)
    {
        buffer->mChannel = nullptr;
        return DSERR_OUTOFMEMORY;
    }
    return DS_OK;
}

long MACDIRECTSOUND::SetCooperativeLevel(WindowRef window, uint32_t level)
{
    return DS_OK;
}

long MACDIRECTSOUND::Release()
{
    return DS_OK;
}
