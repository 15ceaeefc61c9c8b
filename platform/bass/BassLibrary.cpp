// The entry points of libbass.so: the library's state, its channels by handle, and its voice in the
// program's sound output.
#include "Bass.h"

#include "BassModule.h"
#include "BassStream.h"
#include "audio/AudioMixer.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
using bass::Channel;

// Per thread: Fail, Succeed and Find set it, so BASS_ErrorGetCode reports the last setting on the
// calling thread.
thread_local uint32_t tError = BASS_OK;

// Every channel of the library, mixed as one voice of the sound output.
class Library : public Platform::AudioVoice
{
public:
    // While the library is stopped nothing is added and no channel renders, so positions hold and
    // each channel keeps its state.
    void MixInto(int32_t* accum, int count) override
    {
        if (!mStarted)
            return;
        for (auto& entry : mChannels)
        {
            Channel* channel = entry.second.get();
            // Modules get the music volume and streams the stream volume; every channel adds into
            // the same block.
            channel->MixInto(accum, count, channel->IsModule() ? mMusicVolume : mStreamVolume, mOutputVolume);
        }
    }

    // True from a successful BASS_Init until BASS_Free; Find and most entry points refuse to work
    // without it.
    bool mInitialised = false;
    bool mStarted = false;
    // Starts at 1; Add skips 0 when the counter wraps, since 0 means failure.
    uint32_t mNextHandle = 1;
    // Owns the channels; freeing a handle destroys its channel.
    std::map<uint32_t, std::unique_ptr<Channel>> mChannels;
    int mStreamVolume = 100;
    int mMusicVolume = 100;
    int mSampleVolume = 100;
    int mOutputVolume = 100;
    // Milliseconds; only kept and reported back by the config calls.
    uint32_t mBufferLength = 500;
};

Library gLibrary;

// The library shares the mixer's lock, so an entry point cannot change a channel while the mix
// renders it.
std::recursive_mutex& Lock()
{
    return Platform::AudioMixer::Get().Lock();
}

// Records the error and passes the failure value through, so an entry point can return Fail(...)
// directly.
template <class T> T Fail(uint32_t error, T result)
{
    tError = error;
    return result;
}

template <class T> T Succeed(T result)
{
    tError = BASS_OK;
    return result;
}

// The channel of a handle, of the kind asked for (0 any, 1 streams, 2 modules); null with the error set.
Channel* Find(uint32_t handle, int kind = 0)
{
    // Callers hold the lock; the kind check makes e.g. BASS_StreamFree on a module handle fail
    // with BASS_ERROR_HANDLE.
    if (!gLibrary.mInitialised)
    {
        tError = BASS_ERROR_INIT;
        return nullptr;
    }
    auto found = gLibrary.mChannels.find(handle);
    if (found == gLibrary.mChannels.end() || (kind == 1 && found->second->IsModule()) ||
        (kind == 2 && !found->second->IsModule()))
    {
        tError = BASS_ERROR_HANDLE;
        return nullptr;
    }
    return found->second.get();
}

// Lets the create calls fail early before opening a file; Add checks again under the lock because
// BASS_Free may run in between.
bool Initialised()
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (!gLibrary.mInitialised)
        tError = BASS_ERROR_INIT;
    return gLibrary.mInitialised;
}

// Takes ownership of channel: it is deleted when the library is no longer initialised.
uint32_t Add(Channel* channel)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (!gLibrary.mInitialised)
    {
        delete channel;
        return Fail<uint32_t>(BASS_ERROR_INIT, 0);
    }
    uint32_t handle = gLibrary.mNextHandle++;
    // After 0xFFFFFFFF the counter wraps to 0, so the handle becomes 1 instead.
    if (handle == 0)
        handle = gLibrary.mNextHandle++;
    gLibrary.mChannels[handle].reset(channel);
    return Succeed(handle);
}

int Free(uint32_t handle, int kind)
{
    // Declared outside the locked block, so the channel is destroyed after the lock is released.
    std::unique_ptr<Channel> freed;
    {
        std::lock_guard<std::recursive_mutex> lock(Lock());
        if (Find(handle, kind) == nullptr)
            return 0;
        freed = std::move(gLibrary.mChannels[handle]);
        gLibrary.mChannels.erase(handle);
    }
    return Succeed(1);
}
} // namespace

// The entry points keep the C names Bass.h declares.

// ---- The library ----

int BASS_Init(int device, uint32_t frequency, uint32_t flags, void* window, void* reserved)
{
    // -1 and non-negative devices are accepted; anything lower is out of range.
    if (device < -1)
        return Fail(BASS_ERROR_ILLPARAM, 0);
    {
        std::lock_guard<std::recursive_mutex> lock(Lock());
        if (gLibrary.mInitialised)
            return Fail(BASS_ERROR_ALREADY, 0);
        // The library starts out started; BASS_Stop silences it.
        gLibrary.mInitialised = true;
        gLibrary.mStarted = true;
    }
    Platform::AudioMixer::Get().AddVoice(&gLibrary);
    return Succeed(1);
}

int BASS_Free(void)
{
    // The channels are swapped out under the lock and destroyed at return, after the library has
    // left the mixer.
    std::map<uint32_t, std::unique_ptr<Channel>> freed;
    {
        std::lock_guard<std::recursive_mutex> lock(Lock());
        if (!gLibrary.mInitialised)
            return Fail(BASS_ERROR_INIT, 0);
        gLibrary.mInitialised = false;
        gLibrary.mStarted = false;
        freed.swap(gLibrary.mChannels);
    }
    Platform::AudioMixer::Get().RemoveVoice(&gLibrary);
    return Succeed(1);
}

int BASS_Start(void)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (!gLibrary.mInitialised)
        return Fail(BASS_ERROR_INIT, 0);
    // Mixing resumes with every channel in the state it had.
    gLibrary.mStarted = true;
    return Succeed(1);
}

int BASS_Stop(void)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (!gLibrary.mInitialised)
        return Fail(BASS_ERROR_INIT, 0);
    // Stops all mixing without changing any channel's state.
    gLibrary.mStarted = false;
    return Succeed(1);
}

uint32_t BASS_GetVersion(void)
{
    return Succeed<uint32_t>(0x02000000);
}

uint32_t BASS_ErrorGetCode(void)
{
    return tError;
}

int BASS_GetInfo(void* info)
{
    return Fail(BASS_ERROR_NOTAVAIL, 0);
}

uint32_t BASS_SetConfig(uint32_t option, uint32_t value)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    // Unlike most entry points, the config calls work before BASS_Init.
    switch (option)
    {
    case BASS_CONFIG_BUFFER:
        // Any length is kept; nothing else reads it.
        gLibrary.mBufferLength = value;
        return Succeed(value);
    case BASS_CONFIG_GVOL_STREAM:
    case BASS_CONFIG_GVOL_MUSIC:
        // Above 100 fails with the all-ones result.
        if (value > 100)
            return Fail<uint32_t>(BASS_ERROR_ILLPARAM, 0xFFFFFFFF);
        (option == BASS_CONFIG_GVOL_STREAM ? gLibrary.mStreamVolume : gLibrary.mMusicVolume) =
            static_cast<int>(value);
        return Succeed(value);
    default:
        return Fail<uint32_t>(BASS_ERROR_ILLPARAM, 0xFFFFFFFF);
    }
}

uint32_t BASS_GetConfig(uint32_t option)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    switch (option)
    {
    case BASS_CONFIG_BUFFER:
        return Succeed(gLibrary.mBufferLength);
    case BASS_CONFIG_GVOL_STREAM:
        return Succeed(static_cast<uint32_t>(gLibrary.mStreamVolume));
    case BASS_CONFIG_GVOL_MUSIC:
        return Succeed(static_cast<uint32_t>(gLibrary.mMusicVolume));
    default:
        return Fail<uint32_t>(BASS_ERROR_ILLPARAM, 0xFFFFFFFF);
    }
}

int BASS_SetVolume(uint32_t volume)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (!gLibrary.mInitialised)
        return Fail(BASS_ERROR_INIT, 0);
    // The output volume scales every channel, streams and modules alike.
    if (volume > 100)
        return Fail(BASS_ERROR_ILLPARAM, 0);
    gLibrary.mOutputVolume = static_cast<int>(volume);
    return Succeed(1);
}

uint32_t BASS_GetVolume(void)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (!gLibrary.mInitialised)
        return Fail<uint32_t>(BASS_ERROR_INIT, 0xFFFFFFFF);
    return Succeed(static_cast<uint32_t>(gLibrary.mOutputVolume));
}

// -1 leaves a volume as it is.
int BASS_SetGlobalVolumes(int music, int sample, int stream)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (!gLibrary.mInitialised)
        return Fail(BASS_ERROR_INIT, 0);
    if (music > 100 || sample > 100 || stream > 100)
        return Fail(BASS_ERROR_ILLPARAM, 0);
    // Any negative value, not only -1, leaves that volume as it is.
    if (music >= 0)
        gLibrary.mMusicVolume = music;
    if (sample >= 0)
        gLibrary.mSampleVolume = sample;
    if (stream >= 0)
        gLibrary.mStreamVolume = stream;
    return Succeed(1);
}

uint32_t BASS_PluginLoad(const char* file, uint32_t flags)
{
    return Fail<uint32_t>(BASS_ERROR_NOTAVAIL, 0);
}

// ---- Streams and modules ----

uint32_t BASS_StreamCreateFile(int memory, const void* file, uint64_t offset, uint64_t length, uint32_t flags)
{
    if (!Initialised())
        return 0;
    // Only whole files by path are read: memory or a byte range fails with BASS_ERROR_NOTAVAIL.
    if (memory || offset != 0 || length != 0)
        return Fail<uint32_t>(BASS_ERROR_NOTAVAIL, 0);
    if (file == nullptr)
        return Fail<uint32_t>(BASS_ERROR_FILEOPEN, 0);
    int error = BASS_OK;
    std::unique_ptr<bass::StreamDecoder> decoder =
        bass::OpenStreamDecoder(static_cast<const char*>(file), &error);
    // The decoder's own error code is passed to the caller.
    if (decoder == nullptr)
        return Fail<uint32_t>(static_cast<uint32_t>(error), 0);
    // The stream takes the decoder; flags are set before Add so a loop flag holds from the first
    // mix, and the new channel is stopped until BASS_ChannelPlay.
    bass::Stream* stream = new bass::Stream(std::move(decoder));
    stream->SetFlags(flags);
    return Add(stream);
}

int BASS_StreamFree(uint32_t handle)
{
    return Free(handle, 1);
}

uint32_t BASS_MusicLoad(int memory, const void* file, uint64_t offset, uint32_t length, uint32_t flags,
                        uint32_t frequency)
{
    if (!Initialised())
        return 0;
    if (file == nullptr)
        return Fail<uint32_t>(BASS_ERROR_FILEOPEN, 0);
    // Modules render at 44100 Hz only, so 0 or 44100 are the only rates.
    if (frequency != 0 && frequency != 44100)
        return Fail<uint32_t>(BASS_ERROR_ILLPARAM, 0);
    std::vector<uint8_t> bytes;
    const void* data = file;
    size_t size = length;
    if (!memory)
    {
        FILE* in = std::fopen(static_cast<const char*>(file), "rb");
        if (in == nullptr)
            return Fail<uint32_t>(BASS_ERROR_FILEOPEN, 0);
        std::fseek(in, 0, SEEK_END);
        const long end = std::ftell(in);
        // Bytes from offset to the end; an offset at or past the end, or a failed ftell, gives 0.
        const uint64_t available = end > 0 && static_cast<uint64_t>(end) > offset ? end - offset : 0;
        // length 0 or beyond what is there reads to the end, e.g. a 1000-byte file at offset 200
        // gives 800 bytes for length 0 or 5000, and 100 for length 100.
        size = length != 0 && length < available ? length : static_cast<size_t>(available);
        bytes.resize(size);
        std::fseek(in, static_cast<long>(offset), SEEK_SET);
        // An empty read skips fread, whose buffer would be empty.
        const size_t got = size != 0 ? std::fread(bytes.data(), 1, size, in) : 0;
        std::fclose(in);
        // A short read counts as a failure to open.
        if (got != size)
            return Fail<uint32_t>(BASS_ERROR_FILEOPEN, 0);
        data = bytes.data();
    }
    else
        data = static_cast<const uint8_t*>(file) + offset;
    bass::Module* module = bass::Module::Load(data, size);
    // A null module means the bytes are not a format it loads.
    if (module == nullptr)
        return Fail<uint32_t>(BASS_ERROR_FILEFORM, 0);
    module->SetFlags(flags);
    return Add(module);
}

int BASS_MusicFree(uint32_t handle)
{
    return Free(handle, 2);
}

int BASS_MusicSetAttribute(uint32_t handle, uint32_t attribute, uint32_t value)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle, 2);
    if (channel == nullptr)
        return 0;
    // Only amplification exists; MixInto scales by mAmplify / 50, so 100 doubles a module and 0
    // silences it.
    if (attribute != BASS_MUSIC_ATTRIB_AMPLIFY || value > 100)
        return Fail(BASS_ERROR_ILLPARAM, 0);
    channel->mAmplify = static_cast<int>(value);
    return Succeed(1);
}

uint32_t BASS_MusicGetAttribute(uint32_t handle, uint32_t attribute)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle, 2);
    if (channel == nullptr)
        return 0xFFFFFFFF;
    if (attribute != BASS_MUSIC_ATTRIB_AMPLIFY)
        return Fail<uint32_t>(BASS_ERROR_ILLPARAM, 0xFFFFFFFF);
    return Succeed(static_cast<uint32_t>(channel->mAmplify));
}

uint32_t BASS_MusicGetOrders(uint32_t handle)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle, 2);
    if (channel == nullptr)
        return 0xFFFFFFFF;
    // Find with kind 2 has already refused streams, so the channel is a Module.
    return Succeed(static_cast<bass::Module*>(channel)->Orders());
}

uint32_t BASS_MusicGetOrderPosition(uint32_t handle)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle, 2);
    if (channel == nullptr)
        return 0xFFFFFFFF;
    // For modules the position is order | row << 16.
    return Succeed(static_cast<uint32_t>(channel->GetPosition()));
}

// ---- Channels ----

int BASS_ChannelPlay(uint32_t handle, int restart)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return 0;
    // A channel that has played to its end starts again from the beginning.
    if (restart || (channel->mState == BASS_ACTIVE_STOPPED && channel->AtEnd()))
        channel->Rewind();
    channel->mState = BASS_ACTIVE_PLAYING;
    return Succeed(1);
}

int BASS_ChannelStop(uint32_t handle)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return 0;
    // The position is kept; the next play continues from it unless the channel ended.
    channel->mState = BASS_ACTIVE_STOPPED;
    return Succeed(1);
}

int BASS_ChannelPause(uint32_t handle)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return 0;
    // Only a playing channel can pause.
    if (channel->mState != BASS_ACTIVE_PLAYING)
        return Fail(BASS_ERROR_ILLPARAM, 0);
    channel->mState = BASS_ACTIVE_PAUSED;
    return Succeed(1);
}

uint32_t BASS_ChannelIsActive(uint32_t handle)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle);
    // An unknown handle reads as stopped, with the error set by Find.
    if (channel == nullptr)
        return BASS_ACTIVE_STOPPED;
    return Succeed(channel->mState);
}

int BASS_ChannelSetAttributes(uint32_t handle, int frequency, int volume, int pan)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return 0;
    // -1 for frequency and volume and -101 for pan are the leave-as-is values, which is why each
    // range reaches one below its real minimum.
    if (volume < -1 || volume > 100 || pan < -101 || pan > 100 || frequency < -1 || frequency > 1000000)
        return Fail(BASS_ERROR_ILLPARAM, 0);
    // A module plays at the output rate only.
    if (frequency > 0 && channel->IsModule())
        return Fail(BASS_ERROR_NOTAVAIL, 0);
    // A frequency of 0 reaches SetFrequency as the stream's own rate; -1 is skipped.
    if (frequency >= 0 && !channel->IsModule())
        static_cast<bass::Stream*>(channel)->SetFrequency(static_cast<uint32_t>(frequency));
    if (volume >= 0)
        channel->mVolume = volume;
    // -101 fails this test and leaves the pan.
    if (pan >= -100)
        channel->mPan = pan;
    return Succeed(1);
}

int BASS_ChannelGetAttributes(uint32_t handle, uint32_t* frequency, uint32_t* volume, int* pan)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return 0;
    if (frequency != nullptr)
        *frequency = channel->IsModule() ? 44100 : static_cast<bass::Stream*>(channel)->GetFrequency();
    if (volume != nullptr)
        *volume = static_cast<uint32_t>(channel->mVolume);
    if (pan != nullptr)
        *pan = channel->mPan;
    return Succeed(1);
}

int BASS_ChannelSetPosition(uint32_t handle, uint64_t position)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return 0;
    // The channel refuses positions beyond its end.
    if (!channel->SetPosition(position))
        return Fail(BASS_ERROR_POSITION, 0);
    return Succeed(1);
}

uint64_t BASS_ChannelGetPosition(uint32_t handle)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle);
    // All bits set is the failure value for 64-bit results.
    if (channel == nullptr)
        return ~0ull;
    return Succeed(channel->GetPosition());
}

uint64_t BASS_ChannelGetLength(uint32_t handle)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return ~0ull;
    // Modules have no length in bytes.
    if (channel->IsModule())
        return Fail(BASS_ERROR_NOTAVAIL, ~0ull);
    return Succeed(static_cast<bass::Stream*>(channel)->GetLength());
}

int BASS_ChannelSetFlags(uint32_t handle, uint32_t flags)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Channel* channel = Find(handle);
    if (channel == nullptr)
        return 0;
    // SetFlags is virtual; Loops tests the BASS_SAMPLE_LOOP bit.
    channel->SetFlags(flags);
    return Succeed(1);
}

// Streams are decoded as they play; there is nothing to fill in advance.
int BASS_ChannelPreBuf(uint32_t handle)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    // Succeeds for any valid handle.
    return Find(handle) != nullptr ? Succeed(1) : 0;
}

int BASS_ChannelSlideAttributes(uint32_t handle, int frequency, int volume, int pan, uint32_t time)
{
    return Fail(BASS_ERROR_NOTAVAIL, 0);
}

// No attribute ever slides: slides are not offered.
int BASS_ChannelIsSliding(uint32_t handle)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    // 0 is returned for a valid handle and an invalid one alike; only BASS_ErrorGetCode tells them
    // apart.
    return Find(handle) != nullptr ? Succeed(0) : 0;
}

uint32_t BASS_ChannelGetLevel(uint32_t handle)
{
    // Levels are not offered; the failure value is all ones.
    return Fail<uint32_t>(BASS_ERROR_NOTAVAIL, 0xFFFFFFFF);
}

uint32_t BASS_ChannelSetSync(uint32_t handle, uint32_t type, uint64_t parameter, void* procedure, void* user)
{
    // Syncs are not offered, so no sync handle is ever made and 0 is the failure handle.
    return Fail<uint32_t>(BASS_ERROR_NOTAVAIL, 0);
}

int BASS_ChannelRemoveSync(uint32_t handle, uint32_t sync)
{
    return Fail(BASS_ERROR_NOTAVAIL, 0);
}

uint32_t BASS_ChannelGetData(uint32_t handle, void* buffer, uint32_t length)
{
    return Fail<uint32_t>(BASS_ERROR_NOTAVAIL, 0xFFFFFFFF);
}

// ---- Samples: not offered ----

uint32_t BASS_SampleLoad(int memory, const void* file, uint64_t offset, uint32_t length, uint32_t maximum,
                         uint32_t flags)
{
    // No sample handle is ever made, so every sample call fails with BASS_ERROR_NOTAVAIL.
    return Fail<uint32_t>(BASS_ERROR_NOTAVAIL, 0);
}

int BASS_SampleFree(uint32_t handle)
{
    return Fail(BASS_ERROR_NOTAVAIL, 0);
}

int BASS_SampleSetInfo(uint32_t handle, void* info)
{
    return Fail(BASS_ERROR_NOTAVAIL, 0);
}

int BASS_SampleGetInfo(uint32_t handle, void* info)
{
    return Fail(BASS_ERROR_NOTAVAIL, 0);
}

uint32_t BASS_SampleGetChannel(uint32_t handle, int onlyNew)
{
    return Fail<uint32_t>(BASS_ERROR_NOTAVAIL, 0);
}

int BASS_SampleStop(uint32_t handle)
{
    return Fail(BASS_ERROR_NOTAVAIL, 0);
}
