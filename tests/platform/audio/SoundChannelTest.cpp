// Tests of the channel layer over the mixer, mixed offline: samples, volumes, rates, the command queue,
// callbacks and the channel limit.
#include "audio/AudioMixer.h"
#include "audio/SoundChannel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using namespace Platform;

// The fixture sets the mixer offline, so Mix calls alone produce the output. It tracks every
// channel it creates, so TearDown can dispose any the test left open.
class SoundChannelTest : public testing::Test
{
protected:
    void SetUp() override { AudioMixer::Get().SetOffline(true); }
    void TearDown() override
    {
        for (SndChannel* channel : mChannels)
            SndDisposeChannel(channel, true);
        AudioMixer::Get().SetOffline(false);
    }

    // The channel is pushed even if creation fails. Tests that dispose a channel themselves pop
    // it, so TearDown does not dispose it twice.
    SndChannel* NewChannel(SndCallBackUPP routine = nullptr)
    {
        SndChannel* channel = nullptr;
        EXPECT_EQ(SndNewChannel(&channel, sampledSynth, initStereo, routine), kSoundNoErr);
        mChannels.push_back(channel);
        return channel;
    }

    // A header over the bytes, at 44100 Hz unless said otherwise.
    ExtSoundHeader Header(std::vector<uint8_t>& bytes, uint32_t channels, uint16_t sampleSize,
                          uint32_t rate = 0xAC440000)
    {
        ExtSoundHeader header;
        header.samplePtr = bytes.data();
        header.numChannels = channels;
        header.sampleSize = sampleSize;
        header.numFrames = static_cast<uint32_t>(bytes.size() / (channels * sampleSize / 8));
        header.sampleRate = rate;
        return header;
    }

    // Immediate commands act at once, while queued ones wait behind what the channel is playing.
    static void Send(SndChannel* channel, uint16_t number, intptr_t param2, bool queued = false,
                     int16_t param1 = 0)
    {
        SndCommand command;
        command.cmd = number;
        command.param1 = param1;
        command.param2 = param2;
        if (queued)
            SndDoCommand(channel, &command, false);
        else
            SndDoImmediate(channel, &command);
    }

    // The mixer writes interleaved stereo, left then right, so the buffer holds two samples per
    // frame.
    static std::vector<int16_t> Mix(int frames)
    {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        AudioMixer::Get().Mix(out.data(), frames);
        return out;
    }

    static bool Busy(SndChannel* channel)
    {
        SCStatus status;
        SndChannelStatus(channel, sizeof(status), &status);
        return status.scChannelBusy != 0;
    }

    // The samples are copied in native byte order.
    static std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples)
    {
        std::vector<uint8_t> bytes(samples.size() * 2);
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        return bytes;
    }

    std::vector<SndChannel*> mChannels;
};

TEST_F(SoundChannelTest, SamplesOfEachFormatReachTheOutputUnchangedAtFullVolume)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t channels;
        uint16_t sampleSize;
        uint32_t format;
        std::vector<int16_t> expected; // left, right per frame
    };
    // 16-bit samples come out as they are, even under kOffsetBinaryFormat, and mono is copied to
    // both sides. 8-bit offset binary subtracts 128 and shifts left by 8: 0xFF gives 127 * 256 =
    // 32512. 8-bit signed only shifts: 0xFF gives -256.
    const std::vector<Case> cases = {
        {"16-bit mono",
         Bytes16({1000, -32768, 32767}),
         1,
         16,
         kOffsetBinaryFormat,
         {1000, 1000, -32768, -32768, 32767, 32767}},
        {"16-bit stereo", Bytes16({1, 2, -3, -4}), 2, 16, kOffsetBinaryFormat, {1, 2, -3, -4}},
        {"8-bit offset binary",
         {0x80, 0x00, 0xFF},
         1,
         8,
         kOffsetBinaryFormat,
         {0, 0, -32768, -32768, 32512, 32512}},
        {"8-bit signed stereo",
         {0x7F, 0x80, 0x01, 0xFF},
         2,
         8,
         kTwosComplementFormat,
         {32512, -32768, 256, -256}},
    };
    // Each case is taken by copy because Header needs a non-const vector to point at.
    for (Case item : cases)
    {
        SCOPED_TRACE(item.name);
        SndChannel* channel = NewChannel();
        ExtSoundHeader header = Header(item.bytes, item.channels, item.sampleSize);
        header.format = item.format;
        Send(channel, bufferCmd, reinterpret_cast<intptr_t>(&header));
        EXPECT_TRUE(Busy(channel));
        // Two extra frames are mixed to show silence after the sound ends and that the channel is
        // then idle.
        std::vector<int16_t> out = Mix(static_cast<int>(item.expected.size() / 2) + 2);
        std::vector<int16_t> expected = item.expected;
        expected.insert(expected.end(), 4, 0);
        EXPECT_EQ(out, expected);
        EXPECT_FALSE(Busy(channel));
        // The channel is disposed now and popped, so the next case starts fresh and TearDown does
        // not dispose it again.
        SndDisposeChannel(channel, true);
        mChannels.pop_back();
    }
}

TEST_F(SoundChannelTest, VolumeCommandScalesEachSideTruncating)
{
    std::vector<uint8_t> bytes = Bytes16({1001, -1001});
    SndChannel* channel = NewChannel();
    ExtSoundHeader header = Header(bytes, 1, 16);
    // Right volume goes in the high 16 bits and left in the low, with 256 as full volume. 1001 *
    // 192 / 256 = 750.75 becomes 750.
    Send(channel, volumeCmd, (192 << 16) | 64);
    Send(channel, bufferCmd, reinterpret_cast<intptr_t>(&header));
    // left = s * 64 / 256, right = s * 192 / 256, toward zero
    EXPECT_EQ(Mix(2), (std::vector<int16_t>{250, 750, -250, -750}));
}

TEST_F(SoundChannelTest, RatesAndMultipliersResampleLinearly)
{
    std::vector<uint8_t> bytes = Bytes16({0, 1000, 2000, 3000, 4000});
    struct Case
    {
        uint32_t rate;
        uint32_t multiplier;
        std::vector<int16_t> expected; // left channel of the first frames
    };
    // Rates and multipliers are 16.16 fixed point, and 0x10000 is 1.0. Twice as fast steps two
    // frames per output frame and reaches silence after 4000. Half speed lands between frames and
    // interpolates.
    const std::vector<Case> cases = {
        {0xAC440000, 0x20000, {0, 2000, 4000, 0}},          // twice as fast: every second frame
        {0xAC440000, 0x8000, {0, 500, 1000, 1500, 2000}},   // half speed: midpoints between frames
        {0x56220000, 0x10000, {0, 500, 1000, 1500, 2000}},  // a 22050 Hz sound at the output rate
        {0x56220000, 0x20000, {0, 1000, 2000, 3000, 4000}}, // 22050 Hz played twice as fast
    };
    for (const Case& item : cases)
    {
        SndChannel* channel = NewChannel();
        ExtSoundHeader header = Header(bytes, 1, 16, item.rate);
        Send(channel, rateMultiplierCmd, item.multiplier);
        Send(channel, bufferCmd, reinterpret_cast<intptr_t>(&header));
        // Only the left channel of each frame is compared.
        std::vector<int16_t> out = Mix(static_cast<int>(item.expected.size()));
        for (size_t i = 0; i < item.expected.size(); i++)
            EXPECT_EQ(out[2 * i], item.expected[i]) << "rate " << std::hex << item.rate << " multiplier "
                                                    << item.multiplier << " frame " << std::dec << i;
        SndDisposeChannel(channel, true);
        mChannels.pop_back();
    }
}

TEST_F(SoundChannelTest, RateTooLargeForTheFixedFieldComesFromTheExtendedRate)
{
    std::vector<uint8_t> bytes = Bytes16({0, 1000, 2000, 3000, 4000});
    SndChannel* channel = NewChannel();
    // The fixed rate field is 0, so the rate is read from the 80-bit extended field that dtox80
    // fills. 88200 Hz at the 44100 Hz output steps two frames per output frame.
    ExtSoundHeader header = Header(bytes, 1, 16, 0);
    const double rate = 88200.0;
    dtox80(&rate, &header.AIFFSampleRate);
    Send(channel, bufferCmd, reinterpret_cast<intptr_t>(&header));
    std::vector<int16_t> out = Mix(3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 2000);
    EXPECT_EQ(out[4], 4000);
}

// The routine of the loop tests: restarts the header named by param2 and queues itself again.
void RestartHeader(SndChannel* channel, SndCommand* command)
{
    // Called at the end of the sound, this restarts the same header immediately. It then queues
    // its own command again, so it fires once more after the restarted sound.
    SndCommand restart;
    restart.cmd = bufferCmd;
    restart.param2 = command->param2;
    SndDoImmediate(channel, &restart);
    SndDoCommand(channel, command, false);
}

TEST_F(SoundChannelTest, QueuedCallbackRestartsTheSoundWithoutAGap)
{
    std::vector<uint8_t> bytes = Bytes16({10, 20, 30});
    SndChannel* channel = NewChannel(RestartHeader);
    ExtSoundHeader header = Header(bytes, 1, 16);
    Send(channel, bufferCmd, reinterpret_cast<intptr_t>(&header));
    // The callback waits in the queue behind the playing sound, and param2 carries the header to
    // restart.
    Send(channel, callBackCmd, reinterpret_cast<intptr_t>(&header), true, 1);
    // The 3-frame sound repeats with no silent frame between passes, and the channel stays busy.
    std::vector<int16_t> out = Mix(8);
    const int16_t expected[] = {10, 20, 30, 10, 20, 30, 10, 20};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_TRUE(Busy(channel));

    // Flush drops the queued callback so the loop cannot continue. Quiet then stops the sound that
    // is playing, and only after both does the output fall silent.
    Send(channel, flushCmd, 0);
    Send(channel, quietCmd, 0);
    EXPECT_FALSE(Busy(channel));
    EXPECT_EQ(Mix(4), std::vector<int16_t>(8, 0));
}

TEST_F(SoundChannelTest, QueuedSoundWaitsForThePlayingOne)
{
    std::vector<uint8_t> first = Bytes16({1, 2});
    std::vector<uint8_t> second = Bytes16({7});
    SndChannel* channel = NewChannel();
    ExtSoundHeader firstHeader = Header(first, 1, 16);
    ExtSoundHeader secondHeader = Header(second, 1, 16);
    Send(channel, bufferCmd, reinterpret_cast<intptr_t>(&firstHeader));
    // The second sound is queued, so it starts right after the first one's last frame.
    Send(channel, bufferCmd, reinterpret_cast<intptr_t>(&secondHeader), true);
    std::vector<int16_t> out = Mix(4);
    EXPECT_EQ(out, (std::vector<int16_t>{1, 1, 2, 2, 7, 7, 0, 0}));
}

TEST_F(SoundChannelTest, LoopOverAnEmptySoundDoesNotHoldTheMix)
{
    std::vector<uint8_t> bytes = Bytes16({5});
    SndChannel* channel = NewChannel(RestartHeader);
    ExtSoundHeader header = Header(bytes, 1, 16);
    // With zero frames, the sound ends as soon as it starts, so the callback restarts it again and
    // again. The mix must still return silence, and the channel stays busy.
    header.numFrames = 0;
    Send(channel, bufferCmd, reinterpret_cast<intptr_t>(&header));
    Send(channel, callBackCmd, reinterpret_cast<intptr_t>(&header), true, 1);
    EXPECT_EQ(Mix(16), std::vector<int16_t>(32, 0));
    EXPECT_TRUE(Busy(channel));
}

TEST_F(SoundChannelTest, ChannelsAddUpAndClipToSixteenBits)
{
    std::vector<uint8_t> loud = Bytes16({30000, -30000, 100});
    SndChannel* one = NewChannel();
    SndChannel* two = NewChannel();
    ExtSoundHeader header = Header(loud, 1, 16);
    Send(one, bufferCmd, reinterpret_cast<intptr_t>(&header));
    Send(two, bufferCmd, reinterpret_cast<intptr_t>(&header));
    // The two channels add: 30000 + 30000 clips to 32767 and -60000 to -32768, while 100 + 100
    // stays 200.
    EXPECT_EQ(Mix(3), (std::vector<int16_t>{32767, 32767, -32768, -32768, 200, 200}));
}

TEST_F(SoundChannelTest, ChannelCountIsLimited)
{
    for (int i = 0; i < kMaxSoundChannels; i++)
        NewChannel();
    // A non-null starting value shows that a failed SndNewChannel writes null into its output.
    SndChannel* extra = reinterpret_cast<SndChannel*>(1);
    EXPECT_EQ(SndNewChannel(&extra, sampledSynth, initStereo, nullptr), kSoundNotEnoughHardwareErr);
    EXPECT_EQ(extra, nullptr);
    // Disposing one channel frees a slot, so the next creation succeeds.
    SndDisposeChannel(mChannels.back(), true);
    mChannels.pop_back();
    NewChannel();
    EXPECT_NE(mChannels.back(), nullptr);
}
} // namespace
