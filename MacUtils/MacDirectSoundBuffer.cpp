// Playing, stopping, volume, pan, rate and locking of a DirectSound-style buffer over its channel.
#include "MacDirectSoundBuffer.h"

#include "MacDirectSound.h"

#include <algorithm>
#include <mutex>

// Set once, by the first buffer constructed. CreateSoundBuffer builds its buffer before calling
// SndNewChannel, so the callback exists by then. Play also attaches it to a channel before
// queueing a looping restart.
Platform::SndCallBackUPP macDirectSoundBuffer::sCallBack = nullptr;

macDirectSoundBuffer::macDirectSoundBuffer()
{
    // Buffers are made on the main thread and on the loading thread.
    static std::once_flag made;
    // call_once keeps two threads that each construct their first buffer from both creating the
    // callback.
    std::call_once(made,
                   [] { sCallBack = Platform::NewSndCallBackUPP(&macDirectSoundBuffer::SoundCallBack); });
}

// Sent with SndDoImmediate, unlike the restart and callback commands that Play and
// SetCurrentPosition queue with SndDoCommand.
void macDirectSoundBuffer::Send(uint16_t command, int16_t param1, intptr_t param2)
{
    Platform::SndCommand sent;
    sent.cmd = command;
    sent.param1 = param1;
    sent.param2 = param2;
    Platform::SndDoImmediate(mChannel, &sent);
}

// The right side goes in the high 16 bits and the left in the low 16. At the centre both sides get
// the full volume rather than half: pan 128 at volume 256 gives 256 on each side. Pan 192 at
// volume 256 gives right 192 and left 64.
int32_t macDirectSoundBuffer::VolumeWord() const
{
    const int32_t volume = mChannelVolume;
    const int32_t pan = mPan;
    if (pan == 128)
        return (volume << 16) | volume;
    const int32_t right = pan * volume / 256;
    const int32_t left = (256 - pan) * volume / 256;
    return (right << 16) | left;
}

// size is ignored; all 18 bytes are copied.
long macDirectSoundBuffer::GetFormat(WAVEFORMATEX* out, uint32_t size, uint32_t* written)
{
    if (written != nullptr)
        *written = sizeof(WAVEFORMATEX);
    if (out != nullptr)
        *out = mFormat;
    return DS_OK;
}

long macDirectSoundBuffer::GetFrequency(uint32_t* out)
{
    if (out != nullptr)
        *out = mFormat.nSamplesPerSec;
    return DS_OK;
}

// Playing is judged only by the channel being busy, so a buffer without a channel always reports
// 0.
long macDirectSoundBuffer::GetStatus(uint32_t* status)
{
    uint32_t result = 0;
    if (mChannel != nullptr)
    {
        Platform::SCStatus channelStatus;
        Platform::SndChannelStatus(mChannel, sizeof(channelStatus), &channelStatus);
        if (channelStatus.scChannelBusy)
        {
            result |= DSBSTATUS_PLAYING;
            if (mLooping)
                result |= DSBSTATUS_LOOPING;
        }
    }
    if (status != nullptr)
        *status = result;
    return DS_OK;
}

long macDirectSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* size1, void** part2,
                                uint32_t* size2, uint32_t flags)
{
    uint8_t* memory = mSampleMemory.get();
    void* first = nullptr;
    uint32_t firstSize = 0;
    void* second = nullptr;
    uint32_t secondSize = 0;
    long result = DS_OK;
    // Suppose the count is 1000. Offset 900 for 300 bytes gives part1 at 900 with 100 bytes. It
    // gives part2 at 0 with 200 bytes, but only when both size pointers are given. An offset of
    // 1000 or more gives part1 at the last byte with size 0 and all bytes in part2. Empty memory
    // returns DS_OK with null regions.
    if (bytes > mByteCount)
        result = DSERR_INVALIDPARAM;
    else if (memory == nullptr || mByteCount == 0)
    {
    }
    else if (offset >= mByteCount)
    {
        first = memory + mByteCount - 1;
        second = memory;
        secondSize = bytes;
    }
    else if (static_cast<uint64_t>(offset) + bytes > mByteCount)
    {
        first = memory + offset;
        firstSize = mByteCount - offset;
        if (size1 != nullptr && size2 != nullptr)
        {
            second = memory;
            secondSize = bytes - firstSize;
        }
    }
    else
    {
        first = memory + offset;
        firstSize = bytes;
    }
    if (part1 != nullptr)
        *part1 = first;
    if (size1 != nullptr)
        *size1 = firstSize;
    if (part2 != nullptr)
        *part2 = second;
    if (size2 != nullptr)
        *size2 = secondSize;
    return result;
}

// Lock hands out the sample memory itself, which the header already points at, so nothing needs
// copying back.
long macDirectSoundBuffer::Unlock(void* part1, uint32_t size1, void* part2, uint32_t size2)
{
    return DS_OK;
}

long macDirectSoundBuffer::Play(uint32_t reserved1, uint32_t reserved2, uint32_t flags)
{
    const bool looping = (flags & DSBPLAY_LOOPING) != 0;
    mLooping = looping;
    if (mChannel == nullptr)
        return DS_OK;
    // The volume is sent with every Play because that is where a SetPan change reaches the
    // channel.
    Send(Platform::bufferCmd, 0, reinterpret_cast<intptr_t>(&mSoundHeader));
    Send(Platform::volumeCmd, 0, VolumeWord());
    if (looping)
    {
        // The queued command carries param1 1 and this buffer. SoundCallBack answers it by calling
        // Play again, which queues the next one. This chain is what repeats the sound until a
        // flush drops it.
        mChannel->callBack = sCallBack;
        Platform::SndCommand callBack;
        callBack.cmd = Platform::callBackCmd;
        callBack.param1 = 1;
        callBack.param2 = reinterpret_cast<intptr_t>(this);
        Platform::SndDoCommand(mChannel, &callBack, false);
    }
    return DS_OK;
}

// Commands whose param1 is not 1 are ignored. param2 must still name a live buffer.
void macDirectSoundBuffer::SoundCallBack(Platform::SndChannel* channel, Platform::SndCommand* command)
{
    if (command->param1 == 1)
        reinterpret_cast<macDirectSoundBuffer*>(command->param2)->Play(0, 0, DSBPLAY_LOOPING);
}

long macDirectSoundBuffer::SetCurrentPosition(uint32_t position)
{
    uint32_t status = 0;
    GetStatus(&status);
    if ((status & DSBSTATUS_PLAYING) == 0 || position != 0)
        return DS_OK;
    // The flush and quiet clear and silence the channel. The restart is then queued rather than
    // sent immediately, so it runs after them.
    Send(Platform::flushCmd, 0, 0);
    Send(Platform::quietCmd, 0, 0);
    Platform::SndCommand restart;
    restart.cmd = Platform::bufferCmd;
    restart.param2 = reinterpret_cast<intptr_t>(&mSoundHeader);
    Platform::SndDoCommand(mChannel, &restart, false);
    // The flush dropped the queued restart of a looping sound; queue it again behind the sound.
    if (mLooping)
    {
        Platform::SndCommand callBack;
        callBack.cmd = Platform::callBackCmd;
        callBack.param1 = 1;
        callBack.param2 = reinterpret_cast<intptr_t>(this);
        Platform::SndDoCommand(mChannel, &callBack, false);
    }
    return DS_OK;
}

long macDirectSoundBuffer::SetFormat(const WAVEFORMATEX* format)
{
    return DS_OK;
}

long macDirectSoundBuffer::SetVolume(int32_t volume)
{
    mVolume = volume;
    const int32_t clamped = std::clamp<int32_t>(volume, -10000, 0);
    // Clamped -5000 gives (-1280000 + 2560000) / 10000 = 128; 0 gives 256 and -10000 gives 0.
    // mVolume keeps the unclamped input.
    mChannelVolume = ((clamped * 256 + 2560000) / 10000) & 0x1FF;
    if (mChannel != nullptr)
        Send(Platform::volumeCmd, 0, VolumeWord());
    return DS_OK;
}

long macDirectSoundBuffer::SetPan(int32_t pan)
{
    const int32_t clamped = std::clamp<int32_t>(pan, -10000, 10000);
    // 5000 gives (1280000 + 2560000) / 20000 = 192; -10000 gives 0 and 10000 gives 256. Nothing is
    // sent here.
    mPan = clamped == 0 ? 128 : ((clamped * 256 + 2560000) / 20000) & 0x1FF;
    return DS_OK;
}

long macDirectSoundBuffer::SetFrequency(uint32_t frequency)
{
    if (mChannel == nullptr || mFormat.nSamplesPerSec == 0)
        return DS_OK;
    // A 16.16 multiplier: 22050 Hz on a 44100 Hz format gives 0.5 × 65536 = 32768.
    const float multiplier =
        static_cast<float>(frequency) / static_cast<float>(mFormat.nSamplesPerSec) * 65536.0f;
    Send(Platform::rateMultiplierCmd, 0, static_cast<intptr_t>(static_cast<uint32_t>(multiplier)));
    return DS_OK;
}

long macDirectSoundBuffer::Stop()
{
    if (mChannel == nullptr)
        return DSERR_INVALIDPARAM;
    // The flush drops any queued looping restart, and the quiet silences the sound now playing.
    Send(Platform::flushCmd, 0, 0);
    Send(Platform::quietCmd, 0, 0);
    return DS_OK;
}

long macDirectSoundBuffer::Release()
{
    if (mChannel != nullptr)
    {
        // The channel is stopped and disposed before the buffer is deleted. Sample memory is freed
        // only when the last buffer sharing it lets go.
        Stop();
        Platform::SndDisposeChannel(mChannel, true);
        mChannel = nullptr;
    }
    mSampleMemory.reset();
    mSoundHeader.samplePtr = nullptr;
    delete this;
    return DS_OK;
}

void macDirectSoundBuffer::SetSigned8Bit(bool isSigned)
{
    // Only this buffer's header changes, since duplicates hold their own copy of it. It reaches
    // the channel with the next Play.
    mSoundHeader.format = isSigned ? Platform::kTwosComplementFormat : Platform::kOffsetBinaryFormat;
}
