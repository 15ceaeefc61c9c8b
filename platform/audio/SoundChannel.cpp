// The channel layer over the mixer: each channel is a voice that plays one sound header at a time.
#include "audio/SoundChannel.h"

#include "audio/AudioMixer.h"

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>

namespace Platform
{
namespace
{
// ---- Sample readers ----
// Each gives the left and right sample of one frame as signed 16-bit values.
struct Pcm16
{
    // Copies through memcpy because a frame can start at any byte offset, so its 16-bit samples
    // need not be aligned; the samples are read in host order, and a mono frame gives its one
    // sample to both sides.
    static void Read(const uint8_t* frame, uint32_t channels, int32_t* left, int32_t* right)
    {
        int16_t first;
        std::memcpy(&first, frame, 2);
        *left = first;
        if (channels > 1)
        {
            int16_t second;
            std::memcpy(&second, frame + 2, 2);
            *right = second;
        }
        else
            *right = first;
    }
};

// Offset binary: subtracting 128 centres the byte on zero, and multiplying by 256 brings it to
// 16-bit range, e.g. 0x80 gives 0, 0xFF gives 127 * 256 = 32512 and 0x00 gives -32768.
struct Pcm8Unsigned
{
    static void Read(const uint8_t* frame, uint32_t channels, int32_t* left, int32_t* right)
    {
        *left = (static_cast<int32_t>(frame[0]) - 128) * 256;
        *right = channels > 1 ? (static_cast<int32_t>(frame[1]) - 128) * 256 : *left;
    }
};

// The byte goes through int8_t first, so 0xFF reads as -1 (giving -256), not as 255.
struct Pcm8Signed
{
    static void Read(const uint8_t* frame, uint32_t channels, int32_t* left, int32_t* right)
    {
        *left = static_cast<int32_t>(static_cast<int8_t>(frame[0])) * 256;
        *right = channels > 1 ? static_cast<int32_t>(static_cast<int8_t>(frame[1])) * 256 : *left;
    }
};

// A new command runs its callback only a bounded number of times per block when the sounds it
// restarts produce no frames, so a loop over an empty sound cannot hold the mix.
constexpr int kIdleStepsPerBlock = 16;

// Both the handle the user holds and the voice the mixer calls; mQueue is changed by MixInto
// during the mix and by the layer's DoCommand and DoImmediate, all under the mixer lock.
class MixerChannel : public SndChannel, public AudioVoice
{
public:
    // Called from MixInto for queued commands and from DoImmediate; unknown command numbers are
    // ignored.
    void Execute(const SndCommand& command);
    void MixInto(int32_t* accum, int count) override;
    // A channel with only a callback command waiting still counts as busy.
    bool Busy() const { return mPlaying || !mQueue.empty(); }

    // Public so the layer can append; DoCommand keeps it at kSoundQueueLength entries at most.
    std::deque<SndCommand> mQueue;

private:
    template <class Reader> int Render(int32_t* accum, int count);

    const uint8_t* mSamples = nullptr;
    uint32_t mFrames = 0;
    uint32_t mChannels = 1;
    // numChannels times bytes per sample, e.g. stereo 16-bit gives 4.
    uint32_t mFrameBytes = 2;
    uint16_t mSampleSize = 16;
    uint32_t mFormat = kOffsetBinaryFormat;
    uint64_t mSourceRate = 0; // 16.16 Hz
    // The upper 32 bits are the frame index and the lower 32 the fraction; Render interpolates
    // with only the top 16 bits of the fraction.
    uint64_t mPosition = 0;   // 32.32 frames
    bool mPlaying = false;
    // 256 is unity gain on each side, as in volumeCmd.
    int32_t mLeft = 256;
    int32_t mRight = 256;
    // 0x10000 is a multiplier of 1.0 in 16.16.
    uint32_t mRateMultiplier = 0x10000;
};

void MixerChannel::Execute(const SndCommand& command)
{
    switch (command.cmd)
    {
    case bufferCmd:
    {
        const ExtSoundHeader* header = reinterpret_cast<const ExtSoundHeader*>(command.param2);
        // Playing stops before the header is checked, so a null or empty header leaves the channel
        // silent rather than still playing the previous sound.
        mPlaying = false;
        if (header == nullptr || header->samplePtr == nullptr || header->numChannels == 0)
            break;
        mSamples = header->samplePtr;
        mFrames = header->numFrames;
        mChannels = header->numChannels;
        mSampleSize = header->sampleSize;
        mFormat = header->format;
        mFrameBytes = mChannels * (mSampleSize / 8u);
        // AIFFSampleRate is in Hz, so multiplying by 65536 gives 16.16, e.g. 44100.0 becomes 44100
        // << 16.
        mSourceRate = header->sampleRate != 0 ? header->sampleRate
                                              : static_cast<uint64_t>(header->AIFFSampleRate * 65536.0L);
        mPosition = 0;
        // Zero frames or a sample size other than 8 or 16 leave mPlaying false, so MixInto goes
        // straight on to the next queued command.
        mPlaying = mFrames > 0 && (mSampleSize == 8 || mSampleSize == 16);
        break;
    }
    case quietCmd:
        mPlaying = false;
        break;
    case flushCmd:
        // When run from MixInto the flush command has already been popped, so only the commands
        // behind it are dropped.
        mQueue.clear();
        break;
    case volumeCmd:
        mLeft = static_cast<int32_t>(command.param2 & 0xFFFF);
        mRight = static_cast<int32_t>((command.param2 >> 16) & 0xFFFF);
        break;
    case rateMultiplierCmd:
        mRateMultiplier = static_cast<uint32_t>(command.param2);
        break;
    case callBackCmd:
    {
        // Loaded atomically because the user may replace the routine while the channel is open;
        // the routine takes a non-const command, so it receives a local copy.
        SndCallBackUPP routine = callBack.load();
        SndCommand copy = command;
        if (routine != nullptr)
            routine(this, &copy);
        break;
    }
    default:
        break;
    }
}

void MixerChannel::MixInto(int32_t* accum, int count)
{
    // done counts frames filled in this block; idleSteps counts commands carried out since frames
    // were last made.
    int done = 0;
    int idleSteps = 0;
    while (done < count)
    {
        if (!mPlaying)
        {
            // Ends the block early when nothing is queued or after 16 commands in a row that made
            // no frames; the rest of the block keeps what other voices put there and the remaining
            // commands wait for the next block.
            if (mQueue.empty() || idleSteps++ >= kIdleStepsPerBlock)
                break;
            // Popped before Execute, so a flush or a callback that queues new commands sees the
            // queue without this command.
            SndCommand next = mQueue.front();
            mQueue.pop_front();
            Execute(next);
            continue;
        }
        int made = 0;
        // 16-bit samples are always signed; 8-bit samples pick their reader from the header's
        // format.
        if (mSampleSize == 16)
            made = Render<Pcm16>(accum + 2 * done, count - done);
        else if (mFormat == kTwosComplementFormat)
            made = Render<Pcm8Signed>(accum + 2 * done, count - done);
        else
            made = Render<Pcm8Unsigned>(accum + 2 * done, count - done);
        // A command that starts a playing sound resets the idle budget, so only a run of commands
        // that make nothing is bounded.
        if (made > 0)
            idleSteps = 0;
        done += made;
    }
}

// Plays from the position until the block is full or the sound ends; linear interpolation between
// frames, exact at whole positions (a sound at the output rate and multiplier 1 plays its samples).
template <class Reader> int MixerChannel::Render(int32_t* accum, int count)
{
    // A 16.16 rate times a 16.16 multiplier is a 32.32 rate; dividing by the output rate gives
    // frames advanced per output frame in 32.32, e.g. a sound at half kAudioRate with multiplier 1
    // gives 1 << 31, half a frame per output frame.
    const uint64_t step = mSourceRate * mRateMultiplier / kAudioRate;
    // A zero rate or multiplier would never move the position, so the sound ends instead of
    // repeating one frame forever.
    if (step == 0)
    {
        mPlaying = false;
        return 0;
    }
    int made = 0;
    while (made < count)
    {
        // Passing the last frame ends the sound and returns fewer than count, letting MixInto run
        // the next queued command at this exact frame.
        const uint64_t index = mPosition >> 32;
        if (index >= mFrames)
        {
            mPlaying = false;
            break;
        }
        int32_t left;
        int32_t right;
        const uint8_t* frame = mSamples + index * mFrameBytes;
        Reader::Read(frame, mChannels, &left, &right);
        // 0..65535 stands for 0..1 of the way to the next frame, e.g. position 2.5 gives index 2
        // and fraction 0x8000, halfway between frames 2 and 3.
        const int64_t fraction = static_cast<int64_t>((mPosition >> 16) & 0xFFFF);
        // At whole positions the fraction is 0, so samples play unchanged; the last frame has no
        // successor and is not interpolated.
        if (fraction != 0 && index + 1 < mFrames)
        {
            int32_t nextLeft;
            int32_t nextRight;
            Reader::Read(frame + mFrameBytes, mChannels, &nextLeft, &nextRight);
            // The product is computed in 64 bits because fraction is int64_t, so a difference near
            // 65535 times a fraction near 65535 does not overflow.
            left += static_cast<int32_t>(((nextLeft - left) * fraction) >> 16);
            right += static_cast<int32_t>(((nextRight - right) * fraction) >> 16);
        }
        // Added, not stored, so every voice sums into the same block; e.g. mLeft 128 halves the
        // left side.
        accum[2 * made] += static_cast<int32_t>(static_cast<int64_t>(left) * mLeft / 256);
        accum[2 * made + 1] += static_cast<int32_t>(static_cast<int64_t>(right) * mRight / 256);
        mPosition += step;
        made++;
    }
    return made;
}

class MixerChannelLayer : public SoundChannelLayer
{
public:
    OSErr NewChannel(SndChannel** channel, int16_t synth, int32_t init, SndCallBackUPP routine) override
    {
        // fetch_add reserves a slot atomically and returns the old count, so with 1024 open the
        // next call sees 1024, undoes its increment and fails.
        if (mOpen.fetch_add(1) >= kMaxSoundChannels)
        {
            mOpen--;
            *channel = nullptr;
            return kSoundNotEnoughHardwareErr;
        }
        // The channel starts silent with an empty queue and joins the mixer before it is handed
        // back, so it is mixed from the next block.
        MixerChannel* made = new MixerChannel();
        made->callBack = routine;
        AudioMixer::Get().AddVoice(made);
        *channel = made;
        return kSoundNoErr;
    }

    OSErr DisposeChannel(SndChannel* channel, bool quietNow) override
    {
        // dynamic_cast gives null both for a null channel and for one made by another layer.
        MixerChannel* mixer = dynamic_cast<MixerChannel*>(channel);
        if (mixer == nullptr)
            return kSoundBadChannel;
        // Leaves the mixer before it is deleted, so the mix cannot call a freed voice.
        AudioMixer::Get().RemoveVoice(mixer);
        delete mixer;
        mOpen--;
        return kSoundNoErr;
    }

    OSErr DoCommand(SndChannel* channel, const SndCommand* command, bool noWait) override
    {
        MixerChannel* mixer = dynamic_cast<MixerChannel*>(channel);
        if (mixer == nullptr || command == nullptr)
            return kSoundBadChannel;
        // The mix pops this queue on its own thread; the lock is recursive, so a callback running
        // inside the mix can queue on its own channel.
        std::lock_guard<std::recursive_mutex> lock(AudioMixer::Get().Lock());
        if (mixer->mQueue.size() >= kSoundQueueLength)
            return kSoundQueueFull;
        mixer->mQueue.push_back(*command);
        return kSoundNoErr;
    }

    OSErr DoImmediate(SndChannel* channel, const SndCommand* command) override
    {
        MixerChannel* mixer = dynamic_cast<MixerChannel*>(channel);
        if (mixer == nullptr || command == nullptr)
            return kSoundBadChannel;
        std::lock_guard<std::recursive_mutex> lock(AudioMixer::Get().Lock());
        mixer->Execute(*command);
        return kSoundNoErr;
    }

    OSErr ChannelStatus(SndChannel* channel, int16_t length, SCStatus* status) override
    {
        MixerChannel* mixer = dynamic_cast<MixerChannel*>(channel);
        if (mixer == nullptr)
            return kSoundBadChannel;
        // length must cover the whole 24-byte status.
        if (status == nullptr || length < static_cast<int16_t>(sizeof(SCStatus)))
            return kSoundParamErr;
        std::lock_guard<std::recursive_mutex> lock(AudioMixer::Get().Lock());
        *status = SCStatus();
        status->scChannelBusy = mixer->Busy() ? 1 : 0;
        return kSoundNoErr;
    }

private:
    // Channels open now; NewChannel and DisposeChannel change it without the mixer lock, hence
    // atomic.
    std::atomic<int> mOpen{0};
};

MixerChannelLayer gMixerLayer;
// Atomic so GetSoundChannelLayer and SetSoundChannelLayer can run on different threads.
std::atomic<SoundChannelLayer*> gLayer{&gMixerLayer};
} // namespace

SoundChannelLayer* GetSoundChannelLayer()
{
    return gLayer.load();
}

void SetSoundChannelLayer(SoundChannelLayer* layer)
{
    // Null puts the mixer's layer back.
    gLayer = layer != nullptr ? layer : &gMixerLayer;
}

OSErr SndNewChannel(SndChannel** channel, int16_t synth, int32_t init, SndCallBackUPP routine)
{
    return GetSoundChannelLayer()->NewChannel(channel, synth, init, routine);
}

OSErr SndDisposeChannel(SndChannel* channel, bool quietNow)
{
    return GetSoundChannelLayer()->DisposeChannel(channel, quietNow);
}

OSErr SndDoCommand(SndChannel* channel, const SndCommand* command, bool noWait)
{
    return GetSoundChannelLayer()->DoCommand(channel, command, noWait);
}

OSErr SndDoImmediate(SndChannel* channel, const SndCommand* command)
{
    return GetSoundChannelLayer()->DoImmediate(channel, command);
}

OSErr SndChannelStatus(SndChannel* channel, int16_t length, SCStatus* status)
{
    return GetSoundChannelLayer()->ChannelStatus(channel, length, status);
}

// A callback UPP is the plain function pointer.
SndCallBackUPP NewSndCallBackUPP(SndCallBackProcPtr routine)
{
    return routine;
}

// extended80 is long double, so a plain conversion is enough.
void dtox80(const double* value, extended80* extended)
{
    *extended = static_cast<extended80>(*value);
}
} // namespace Platform
