// Tests of the DirectSound emulation against a recording channel layer: sound headers, volume words,
// rate multipliers, status, looping, locking and shared sample memory.
#include "MacDirectSound.h"

#include "RecordingChannelLayer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Each test gets a fresh recording layer and device, and every buffer made through Create is kept
// so that TearDown can release it.
class MacDirectSoundTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (macDirectSoundBuffer* buffer : mBuffers)
            buffer->Release();
    }

    // Builds a PCM description (tag 1) for the given layout, asks the device for a buffer and
    // keeps the result code in mLastResult so a test can check a failed creation while still
    // getting the buffer.
    macDirectSoundBuffer* Create(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t bytes)
    {
        WAVEFORMATEX format;
        format.wFormatTag = 1;
        format.nChannels = channels;
        format.nSamplesPerSec = rate;
        format.wBitsPerSample = bits;
        // Block alignment is bytes per frame, for example 2 channels of 16 bits give 4, and the
        // byte rate follows from it.
        format.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
        format.nAvgBytesPerSec = rate * format.nBlockAlign;
        _DSBUFFERDESC desc;
        desc.dwSize = 20;
        desc.dwFlags = 0xEA;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &format;
        macDirectSoundBuffer* buffer = nullptr;
        mLastResult = mDevice.CreateSoundBuffer(&desc, &buffer, nullptr);
        // Recorded before any check so that TearDown releases even a buffer whose channel was
        // refused.
        mBuffers.push_back(buffer);
        return buffer;
    }

    uint32_t Status(macDirectSoundBuffer* buffer)
    {
        // 99 is no valid status, so a value GetStatus never wrote cannot pass for 0.
        uint32_t status = 99;
        buffer->GetStatus(&status);
        return status;
    }

    gmtest::RecordingChannelLayer mLayer;
    MACDIRECTSOUND mDevice;
    std::vector<macDirectSoundBuffer*> mBuffers;
    long mLastResult = 0;
};

// The header's sample rate is the format rate in 16.16 fixed point: 22050 becomes 0x56220000, and
// 11127 or 22254 carry a fraction in the low half. A rate past 16 bits, such as 96000, gives 0.
// Frames are bytes over bytes per frame, for example 44100 bytes of 2 channels at 16 bits give
// 11025.
TEST_F(MacDirectSoundTest, HeaderDescribesTheSampleMemory)
{
    struct Case
    {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        uint32_t bytes;
        uint32_t headerRate;
        uint32_t frames;
        uint16_t sampleSize;
    };
    const Case cases[] = {
        {1, 22050, 16, 44100, 0x56220000, 22050, 16}, {2, 22050, 16, 44100, 0x56220000, 11025, 16},
        {1, 8000, 16, 10, 0x1F400000, 5, 16},         {2, 11127, 16, 8, 0x2B7745D1, 2, 16},
        {1, 22254, 16, 8, 0x56EE8BA3, 4, 16},         {2, 48000, 16, 8, 0xBB800000, 2, 16},
        {1, 11025, 8, 1000, 0x2B110000, 1000, 8},     {2, 16000, 8, 1000, 0x3E800000, 500, 8},
        {1, 12345, 16, 4, 12345u << 16, 2, 16},       {2, 96000, 16, 8, 0, 2, 16},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << item.channels << " channels, " << item.rate << " Hz, " << item.bits);
        macDirectSoundBuffer* buffer = Create(item.channels, item.rate, item.bits, item.bytes);
        EXPECT_EQ(mLastResult, DS_OK);
        const Platform::ExtSoundHeader& header = buffer->mSoundHeader;
        EXPECT_NE(header.samplePtr, nullptr);
        EXPECT_EQ(header.numChannels, item.channels);
        EXPECT_EQ(header.sampleRate, item.headerRate);
        EXPECT_EQ(header.numFrames, item.frames);
        EXPECT_EQ(header.sampleSize, item.sampleSize);
        EXPECT_EQ(header.loopStart, 0u);
        // The loop end is a byte count, not a frame count, so it equals the buffer size whatever
        // the layout.
        EXPECT_EQ(header.loopEnd, item.bytes);
        EXPECT_EQ(header.encode, 0xFF);
        EXPECT_EQ(header.baseFrequency, 60);
        EXPECT_EQ(header.AIFFSampleRate, static_cast<long double>(item.rate));
        EXPECT_EQ(buffer->mByteCount, item.bytes);
    }
    // Only the first channel made is checked: the values it was created with as the layer recorded
    // them, and SoundCallBack as its callback.
    EXPECT_EQ(mLayer.mSynths.front(), 5);
    EXPECT_EQ(mLayer.mInits.front(), 0xC0);
    EXPECT_EQ(mLayer.mChannels.front()->callBack.load(), &macDirectSoundBuffer::SoundCallBack);
}

// The word packs right above left, with 0x100 as full level. Volume 0 or above is full, -10000 or
// below is silent, and -5000 halves to 0x80. Pan lowers one side only: -5000 keeps left full and
// takes right to 0x40, and ±15000 acts like ±10000. Both combine, so pan -5000 with volume -5000
// gives 0x60 left and 0x20 right.
TEST_F(MacDirectSoundTest, VolumeAndPanBecomeVolumeWords)
{
    struct Case
    {
        int32_t pan;
        int32_t volume;
        intptr_t word; // right << 16 | left
    };
    const Case cases[] = {
        {0, 0, 0x01000100},         {0, -10000, 0},
        {0, -5000, 0x00800080},     {0, -1500, 0x00D900D9},
        {0, 500, 0x01000100},       {0, -20000, 0},
        {-5000, 0, 0x004000C0},     {10000, 0, 0x01000000},
        {-10000, 0, 0x00000100},    {10000, -5000, 0x00800000},
        {-5000, -5000, 0x00200060}, {-10000, -10000, 0},
        {15000, 0, 0x01000000},     {-15000, -5000, 0x00000080},
    };
    macDirectSoundBuffer* buffer = Create(1, 44100, 16, 16);
    for (const Case& item : cases)
    {
        buffer->SetPan(item.pan);
        buffer->SetVolume(item.volume);
        EXPECT_EQ(mLayer.Last(buffer->mChannel, Platform::volumeCmd).param2, item.word)
            << "pan " << item.pan << " volume " << item.volume;
    }
}

// SetPan sends nothing on its own, and Play then sends a volume word built from the stored pan.
TEST_F(MacDirectSoundTest, PanWaitsForTheNextVolumeOrPlay)
{
    macDirectSoundBuffer* buffer = Create(1, 44100, 16, 16);
    buffer->SetPan(10000);
    EXPECT_TRUE(mLayer.Sequence(buffer->mChannel).empty());
    buffer->Play(0, 0, 0);
    // Never given a volume: full volume, panned.
    EXPECT_EQ(mLayer.Last(buffer->mChannel, Platform::volumeCmd).param2, 0x01000000);
}

// The multiplier is frequency over format rate in 16.16: 88200 on 44100 gives 0x20000, and 100 on
// 22050 gives 297 after the fraction is dropped. GetFrequency still reports the format rate, not
// the frequency last set.
TEST_F(MacDirectSoundTest, FrequencyBecomesARateMultiplierOfTheFormatRate)
{
    struct Case
    {
        uint32_t rate;
        uint32_t frequency;
        intptr_t multiplier;
    };
    const Case cases[] = {
        {44100, 88200, 0x20000}, {44100, 22050, 0x8000}, {22050, 44100, 0x20000},
        {44100, 44100, 0x10000}, {22050, 100, 297},
    };
    for (const Case& item : cases)
    {
        macDirectSoundBuffer* buffer = Create(1, item.rate, 16, 4);
        buffer->SetFrequency(item.frequency);
        EXPECT_EQ(mLayer.Last(buffer->mChannel, Platform::rateMultiplierCmd).param2, item.multiplier)
            << item.frequency << " Hz on " << item.rate;
        uint32_t frequency = 0;
        buffer->GetFrequency(&frequency);
        EXPECT_EQ(frequency, item.rate);
    }
}

// A looping Play records three commands and queues a callback whose first parameter is 1 and whose
// second is the buffer itself.
TEST_F(MacDirectSoundTest, LoopingPlayQueuesTheRestartUntilStop)
{
    macDirectSoundBuffer* buffer = Create(2, 44100, 16, 16);
    Platform::SndChannel* channel = buffer->mChannel;
    EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(mLayer.Sequence(channel), (std::vector<std::string>{"i81", "i46", "q13"}));
    EXPECT_EQ(mLayer.Last(channel, Platform::bufferCmd).param2,
              reinterpret_cast<intptr_t>(&buffer->mSoundHeader));
    Platform::SndCommand callBack = mLayer.Last(channel, Platform::callBackCmd);
    EXPECT_EQ(callBack.param1, 1);
    EXPECT_EQ(callBack.param2, reinterpret_cast<intptr_t>(buffer));
    // A busy layer is what makes GetStatus report playing.
    mLayer.mBusy = true;
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    // The end of the sound reaches the callback, which plays the buffer again and queues the next one.
    channel->callBack.load()(channel, &callBack);
    EXPECT_EQ(mLayer.Sequence(channel), (std::vector<std::string>{"i81", "i46", "q13", "i81", "i46", "q13"}));

    // Stop adds two commands, "i4" at index 6 and "i3" last.
    EXPECT_EQ(buffer->Stop(), DS_OK);
    mLayer.mBusy = false;
    EXPECT_EQ(Status(buffer), 0u);
    EXPECT_EQ(mLayer.Sequence(channel).back(), "i3");
    EXPECT_EQ(mLayer.Sequence(channel)[6], "i4");

    // A callback whose first parameter is not 1 restarts nothing, so the count stays at the eight
    // recorded so far.
    Platform::SndCommand other = callBack;
    other.param1 = 0;
    channel->callBack.load()(channel, &other);
    EXPECT_EQ(mLayer.Sequence(channel).size(), 8u);
}

TEST_F(MacDirectSoundTest, PositionZeroRestartsOnlyAPlayingSoundAndKeepsItLooping)
{
    macDirectSoundBuffer* buffer = Create(1, 44100, 16, 16);
    Platform::SndChannel* channel = buffer->mChannel;
    // With nothing playing, moving to 0 records nothing.
    buffer->SetCurrentPosition(0);
    EXPECT_TRUE(mLayer.Sequence(channel).empty());

    buffer->Play(0, 0, 0);
    mLayer.mBusy = true;
    // A nonzero position on a playing sound records nothing either, leaving only the two commands
    // of Play.
    buffer->SetCurrentPosition(100);
    EXPECT_EQ(mLayer.Sequence(channel).size(), 2u);
    buffer->SetCurrentPosition(0);
    EXPECT_EQ(mLayer.Sequence(channel), (std::vector<std::string>{"i81", "i46", "i4", "i3", "q81"}));

    // On a looping sound the restart also queues the looping callback again, so the sound keeps
    // looping after the jump.
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    buffer->SetCurrentPosition(0);
    const std::vector<std::string> sequence = mLayer.Sequence(channel);
    EXPECT_EQ(std::vector<std::string>(sequence.end() - 4, sequence.end()),
              (std::vector<std::string>{"i4", "i3", "q81", "q13"}));
    EXPECT_EQ(mLayer.Last(channel, Platform::callBackCmd).param1, 1);
}

// The buffer is a ring of 100 bytes: a region running past the end splits, so 30 bytes at 90 give
// 10 at the end and 20 from the start. An offset at or past the size leaves a first part of zero
// bytes at the last byte and puts all of the region at the start. More bytes than the buffer holds
// is refused, with every output cleared.
TEST_F(MacDirectSoundTest, LockHandsOutTheRingRegions)
{
    macDirectSoundBuffer* buffer = Create(1, 44100, 16, 100);
    uint8_t* memory = buffer->mSampleMemory.get();
    struct Case
    {
        uint32_t offset;
        uint32_t bytes;
        long result;
        uint8_t* part1;
        uint32_t size1;
        uint8_t* part2;
        uint32_t size2;
    };
    const Case cases[] = {
        {0, 100, DS_OK, memory, 100, nullptr, 0},     {10, 20, DS_OK, memory + 10, 20, nullptr, 0},
        {90, 30, DS_OK, memory + 90, 10, memory, 20}, {100, 8, DS_OK, memory + 99, 0, memory, 8},
        {150, 8, DS_OK, memory + 99, 0, memory, 8},   {0, 101, DSERR_INVALIDPARAM, nullptr, 0, nullptr, 0},
    };
    for (const Case& item : cases)
    {
        // Sentinel values show that each output is written, even on failure.
        void* part1 = reinterpret_cast<void*>(1);
        void* part2 = reinterpret_cast<void*>(1);
        uint32_t size1 = 77;
        uint32_t size2 = 77;
        EXPECT_EQ(buffer->Lock(item.offset, item.bytes, &part1, &size1, &part2, &size2, 0), item.result);
        EXPECT_EQ(part1, item.part1) << item.offset << "+" << item.bytes;
        EXPECT_EQ(size1, item.size1) << item.offset << "+" << item.bytes;
        EXPECT_EQ(part2, item.part2) << item.offset << "+" << item.bytes;
        EXPECT_EQ(size2, item.size2) << item.offset << "+" << item.bytes;
    }
    // A buffer of zero bytes locks with a null first part, and null second outputs are accepted.
    macDirectSoundBuffer* empty = Create(1, 44100, 16, 0);
    void* part1 = reinterpret_cast<void*>(1);
    uint32_t size1 = 5;
    EXPECT_EQ(empty->Lock(0, 0, &part1, &size1, nullptr, nullptr, 0), DS_OK);
    EXPECT_EQ(part1, nullptr);
    EXPECT_EQ(size1, 0u);
}

// The duplicate points at the same samples but plays on its own channel, which has no callback.
// Releasing the source disposes of its channel, yet the shared samples stay readable through the
// duplicate.
TEST_F(MacDirectSoundTest, DuplicateKeepsTheSampleMemoryAfterTheSourceIsReleased)
{
    macDirectSoundBuffer* source = Create(1, 22050, 16, 4);
    std::memcpy(source->mSampleMemory.get(), "\x01\x02\x03\x04", 4);
    source->SetSigned8Bit(false);
    macDirectSoundBuffer* duplicate = nullptr;
    EXPECT_EQ(mDevice.DuplicateSoundBuffer(source, &duplicate), DS_OK);
    EXPECT_TRUE(duplicate->mSharedSamples);
    EXPECT_EQ(duplicate->mSoundHeader.samplePtr, source->mSoundHeader.samplePtr);
    EXPECT_EQ(duplicate->mSoundHeader.sampleRate, 0x56220000u);
    EXPECT_NE(duplicate->mChannel, source->mChannel);
    EXPECT_EQ(duplicate->mChannel->callBack.load(), nullptr);

    Platform::SndChannel* sourceChannel = source->mChannel;
    source->Release();
    // Cleared so that TearDown does not release the source a second time. The duplicate was never
    // listed, so it is released by hand.
    mBuffers.clear();
    EXPECT_TRUE(mLayer.WasDisposed(sourceChannel));
    EXPECT_EQ(std::memcmp(duplicate->mSoundHeader.samplePtr, "\x01\x02\x03\x04", 4), 0);
    duplicate->Release();
}

// A refused channel fails creation but still returns a buffer without a channel. On that buffer
// Stop is refused, Play and SetVolume report success, nothing is recorded, and a duplicate fails
// the same way.
TEST_F(MacDirectSoundTest, MissingChannelGivesOutOfMemoryAndAStoppedBuffer)
{
    mLayer.mRefuseChannels = true;
    macDirectSoundBuffer* buffer = Create(1, 44100, 16, 8);
    EXPECT_EQ(mLastResult, DSERR_OUTOFMEMORY);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->mChannel, nullptr);
    EXPECT_EQ(buffer->Stop(), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(buffer->SetVolume(0), DS_OK);
    EXPECT_EQ(Status(buffer), 0u);
    macDirectSoundBuffer* duplicate = nullptr;
    EXPECT_EQ(mDevice.DuplicateSoundBuffer(buffer, &duplicate), DSERR_OUTOFMEMORY);
    ASSERT_NE(duplicate, nullptr);
    duplicate->Release();
    EXPECT_TRUE(mLayer.mEntries.empty());
}

TEST_F(MacDirectSoundTest, FormatIsReportedWithItsSize)
{
    macDirectSoundBuffer* buffer = Create(2, 44100, 16, 8);
    uint32_t written = 0;
    WAVEFORMATEX format;
    // A null format asks only for the size, which is 18 bytes.
    EXPECT_EQ(buffer->GetFormat(nullptr, 0, &written), DS_OK);
    EXPECT_EQ(written, 18u);
    EXPECT_EQ(buffer->GetFormat(&format, written, nullptr), DS_OK);
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.nSamplesPerSec, 44100u);
    EXPECT_EQ(format.nBlockAlign, 4);
}
} // namespace
