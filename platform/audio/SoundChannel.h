// Sampled-sound channels, the interface the DirectSound emulation plays through: a channel per
// buffer, commands carried out at once or queued behind the sound that plays, a callback command
// that runs when the sounds before it have ended, a busy flag, two-sided volume and a rate
// multiplier. The real layer mixes every channel into the program's one output (AudioMixer); tests
// may put a recording layer in its place (SetSoundChannelLayer).
//
// A channel's callback routine runs inside the mix, under the mixer lock, at the exact frame where
// the sounds before the callback command ended: a sound restarted from there continues without a
// gap, and no other thread can stop or dispose the channel meanwhile.
//
// Sample data described by a sound header: numChannels interleaved samples per frame (the first two
// are played as left and right, a single one on both sides); sampleSize 16 is signed host-order
// 16-bit, sampleSize 8 is offset binary (0x80 silence) or, with format kTwosComplementFormat, signed
// 8-bit. Other sample sizes play silence. The rate is sampleRate (unsigned 16.16 Hz) or, when that is
// 0, AIFFSampleRate.
#pragma once

#include <atomic>
#include <cstdint>

namespace Platform
{
typedef int16_t OSErr;
typedef long double extended80;

enum : OSErr
{
    kSoundNoErr = 0,
    kSoundParamErr = -50,
    kSoundMemFullErr = -108,
    kSoundNotEnoughHardwareErr = -201,
    kSoundQueueFull = -203,
    kSoundBadChannel = -205,
};

// Command numbers.
enum : uint16_t
{
    quietCmd = 3,          // stop the sound playing now
    flushCmd = 4,          // drop the queued commands
    callBackCmd = 13,      // hand the command to the channel's callback routine
    volumeCmd = 46,        // param2: right volume in the high 16 bits, left in the low 16; 256 is full
    bufferCmd = 81,        // param2: address of a sound header; play it from its beginning
    rateMultiplierCmd = 86 // param2: playback-rate multiplier, unsigned 16.16
};

// Synthesizer and initialisation values of a new channel.
enum : int32_t
{
    sampledSynth = 5,
    initStereo = 0xC0,
};

// Sample formats of 8-bit sound headers.
enum : uint32_t
{
    kOffsetBinaryFormat = 0x72617720,  // 'raw '
    kTwosComplementFormat = 0x74776F73 // 'twos'
};

// One command; param2 is pointer-wide because it carries addresses.
struct SndCommand
{
    uint16_t cmd = 0;
    int16_t param1 = 0;
    intptr_t param2 = 0;
};

// The 24-byte channel status; only scChannelBusy is filled (a sound plays or commands wait).
struct SCStatus
{
    uint32_t scStartTime = 0;
    uint32_t scEndTime = 0;
    uint32_t scCurrentTime = 0;
    uint8_t scChannelBusy = 0;
    uint8_t scChannelDisposed = 0;
    uint8_t scChannelPaused = 0;
    uint8_t scUnused = 0;
    uint32_t scChannelAttributes = 0;
    uint32_t scCPULoad = 0;
};
static_assert(sizeof(SCStatus) == 24, "the channel status is 24 bytes");

// The extended sampled-sound header: describes sample memory to a channel. A channel reads it when
// a buffer command is carried out; the memory must stay valid while the channel plays it.
struct ExtSoundHeader
{
    uint8_t* samplePtr = nullptr;
    uint32_t numChannels = 0;
    uint32_t sampleRate = 0; // unsigned 16.16 Hz
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    uint8_t encode = 0;
    uint8_t baseFrequency = 0;
    uint32_t numFrames = 0;
    extended80 AIFFSampleRate = 0;
    uint32_t markerChunk = 0;
    uint32_t instrumentChunks = 0;
    uint32_t AESRecording = 0;
    uint16_t sampleSize = 0;
    uint16_t futureUse1 = 0;
    uint32_t futureUse2 = 0;
    uint32_t futureUse3 = 0;
    uint32_t futureUse4 = 0;
    uint32_t format = kOffsetBinaryFormat; // for 8-bit samples only
};

struct SndChannel;
typedef void (*SndCallBackProcPtr)(SndChannel* channel, SndCommand* command);
typedef SndCallBackProcPtr SndCallBackUPP;

// A channel as its user sees it: the callback routine may be replaced while the channel is open.
struct SndChannel
{
    virtual ~SndChannel() = default;
    std::atomic<SndCallBackUPP> callBack{nullptr};
    intptr_t userInfo = 0;
};

// The operations behind the Snd... calls.
class SoundChannelLayer
{
public:
    virtual ~SoundChannelLayer() = default;
    virtual OSErr NewChannel(SndChannel** channel, int16_t synth, int32_t init, SndCallBackUPP routine) = 0;
    virtual OSErr DisposeChannel(SndChannel* channel, bool quietNow) = 0;
    virtual OSErr DoCommand(SndChannel* channel, const SndCommand* command, bool noWait) = 0;
    virtual OSErr DoImmediate(SndChannel* channel, const SndCommand* command) = 0;
    virtual OSErr ChannelStatus(SndChannel* channel, int16_t length, SCStatus* status) = 0;
};

// The layer the Snd... calls use: the mixer's unless a test has set another.
SoundChannelLayer* GetSoundChannelLayer();
// Test seam: null gives the mixer's layer back. Change it only while no channel is open.
void SetSoundChannelLayer(SoundChannelLayer* layer);

// Makes a channel (always a new one; *channel is overwritten). At most kMaxSoundChannels channels
// are open at once; beyond that the result is kSoundNotEnoughHardwareErr and *channel is null.
OSErr SndNewChannel(SndChannel** channel, int16_t synth, int32_t init, SndCallBackUPP routine);
// Stops the channel at once, frees it; its callback routine is never called again.
OSErr SndDisposeChannel(SndChannel* channel, bool quietNow);
// Appends a command to the channel's queue (at most 128 waiting; beyond that kSoundQueueFull). Queued
// commands run, in order, whenever no sound plays on the channel.
OSErr SndDoCommand(SndChannel* channel, const SndCommand* command, bool noWait);
// Carries a command out at once, ahead of the queue; a buffer command replaces the sound playing.
OSErr SndDoImmediate(SndChannel* channel, const SndCommand* command);
// Fills the status (length must be at least 24).
OSErr SndChannelStatus(SndChannel* channel, int16_t length, SCStatus* status);
SndCallBackUPP NewSndCallBackUPP(SndCallBackProcPtr routine);
// A double in the extended form of sound headers.
void dtox80(const double* value, extended80* extended);

constexpr int kMaxSoundChannels = 1024;
constexpr size_t kSoundQueueLength = 128;
} // namespace Platform
