// Tests of the WAV, AU and OGG Vorbis readers of the sound manager.
#include "SoundTestSupport.h"

#include "../../../tools/VorbisEncoder.h"

#include <vorbis/vorbisfile.h>

namespace
{
using gmtest::Chunk;
using gmtest::FmtBody;
using gmtest::HostBytes;
using gmtest::RiffFile;

class SoundReadersTest : public gmtest::SoundManagerTestBase
{
protected:
    // Valid only for a slot whose load succeeded. Failed loads leave the slot null.
    const WAVEFORMATEX& Format(unsigned int id) { return mManager->mSourceSounds[id]->mFormat; }
};

// Swap16(0x1234) is 0x3412.
uint16_t Swap16(uint16_t value)
{
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

// Swap32(16) puts 0x10 in the top byte, as a host of the other byte order would store it.
uint32_t Swap32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

// A "fmt " chunk written on a host of the other byte order.
std::string SwappedFmtChunk(uint16_t channels, uint32_t rate, uint16_t bits)
{
    // Block align is channels × bits / 8. For 2 channels of 8 bits it is 2, so the byte rate is
    // 11025 × 2.
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    return std::string("fmt ") + HostBytes<uint32_t>(Swap32(16)) + HostBytes<uint16_t>(Swap16(1)) +
           HostBytes<uint16_t>(Swap16(channels)) + HostBytes<uint32_t>(Swap32(rate)) +
           HostBytes<uint32_t>(Swap32(rate * block)) + HostBytes<uint16_t>(Swap16(block)) +
           HostBytes<uint16_t>(Swap16(bits));
}

TEST_F(SoundReadersTest, WavFiles)
{
    const std::string data = "\x01\x02\x03\x04\x05\x06\x07\x08";
    std::string xored;
    for (char c : data)
        xored += static_cast<char>(c ^ 0x5A);
    struct Case
    {
        const char* name;
        std::string file;
        bool loads;
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        std::string samples;
    };
    // The "other byte order" case reverses "RIFF" and "WAVE" as well, and gives a zero RIFF size.
    // "No fmt chunk" falls back to mono, 22050 Hz, 16 bits. "Shorter than its data size" declares
    // 9 bytes but carries 8.
    const std::vector<Case> cases = {
        {"plain", RiffFile(Chunk("fmt ", FmtBody(1, 2, 44100, 16)) + Chunk("data", data)), true, 2, 44100, 16,
         data},
        {"format tag 3", RiffFile(Chunk("fmt ", FmtBody(3, 2, 44100, 16)) + Chunk("data", data)), false, 0, 0,
         0, ""},
        {"other byte order",
         "FFIR" + HostBytes<uint32_t>(0) + "EVAW" + SwappedFmtChunk(2, 11025, 8) + Chunk("data", data), true,
         2, 11025, 8, data},
        {"no data chunk", RiffFile(Chunk("fmt ", FmtBody(1, 1, 22050, 16))), false, 0, 0, 0, ""},
        {"long fmt chunk", RiffFile(Chunk("fmt ", FmtBody(1, 1, 8000, 16, 2)) + Chunk("data", data)), true, 1,
         8000, 16, data},
        {"no fmt chunk", RiffFile(Chunk("data", data)), true, 1, 22050, 16, data},
        {"unknown chunks skipped",
         RiffFile(Chunk("LIST", "abcde") + Chunk("fmt ", FmtBody(1, 1, 16000, 16)) + Chunk("junk", "") +
                  Chunk("data", data)),
         true, 1, 16000, 16, data},
        {"scrambled", RiffFile(Chunk("xor ", "\x5A") + Chunk("data", xored)), true, 1, 22050, 16, data},
        {"shorter than its data size",
         RiffFile(Chunk("fmt ", FmtBody(1, 1, 22050, 16)) + Chunk("data", data, 9)), false, 0, 0, 0, ""},
        {"huge data size", RiffFile(Chunk("data", data, 0xFFFFFFF0)), false, 0, 0, 0, ""},
        {"no channels", RiffFile(Chunk("fmt ", FmtBody(1, 0, 22050, 16)) + Chunk("data", data)), false, 0, 0,
         0, ""},
        {"no rate", RiffFile(Chunk("fmt ", FmtBody(1, 1, 0, 16)) + Chunk("data", data)), false, 0, 0, 0, ""},
        {"not RIFF", "RIFX" + RiffFile(Chunk("data", data)).substr(4), false, 0, 0, 0, ""},
        {"not WAVE", RiffFile(Chunk("data", data)).replace(8, 4, "AVI "), false, 0, 0, 0, ""},
        {"cut in a chunk header", RiffFile("fmt \x10"), false, 0, 0, 0, ""},
        {"empty data", RiffFile(Chunk("data", "")), true, 1, 22050, 16, ""},
        // Found by fuzzing: channels times sample width once overflowed an int.
        {"huge channels and sample width",
         RiffFile(Chunk("fmt ", FmtBody(1, 34816, 8800, 65519)) + Chunk("data", data)), true, 34816, 8800,
         65519, data},
    };
    // The id moves on only after a successful load, so each failing case reuses the slot and must
    // leave it null.
    unsigned int id = 0;
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        Write("t.wav", item.file);
        ASSERT_EQ(mManager->LoadWAVSound(id, "t.wav"), item.loads);
        if (!item.loads)
        {
            EXPECT_EQ(mManager->mSourceSounds[id], nullptr);
            continue;
        }
        EXPECT_EQ(Format(id).nChannels, item.channels);
        EXPECT_EQ(Format(id).nSamplesPerSec, item.rate);
        EXPECT_EQ(Format(id).wBitsPerSample, item.bits);
        // Widening to uint32_t before multiplying keeps 34816 × 65519 from overflowing an int. The
        // cast back to uint16_t matches the width of the field.
        EXPECT_EQ(Format(id).nBlockAlign, static_cast<uint16_t>(uint32_t{item.channels} * item.bits / 8));
        EXPECT_EQ(Loaded(id), item.samples);
        id++;
    }
    // A missing file fails, like a damaged one.
    EXPECT_FALSE(mManager->LoadWAVSound(id, "missing.wav"));
}

TEST_F(SoundReadersTest, EightBitWavIsOffsetBinary)
{
    Write("byte.wav", gmtest::PcmWav(std::string("\x80\x00", 2), 1, 22050, 8));
    ASSERT_TRUE(mManager->LoadWAVSound(0, "byte.wav"));
    EXPECT_EQ(mManager->mSourceSounds[0]->mSoundHeader.sampleSize, 8);
    EXPECT_EQ(mManager->mSourceSounds[0]->mSoundHeader.format, Platform::kOffsetBinaryFormat);
    // Two mono 8-bit bytes make two frames.
    EXPECT_EQ(mManager->mSourceSounds[0]->mSoundHeader.numFrames, 2u);
}

TEST_F(SoundReadersTest, MuLawDecodesToSixteenBits)
{
    // sign from the top bit; magnitude from the segment of (byte | 0x80), times 4
    const std::string bytes("\xFF\x80\x00\xF0\xEF\x70\x8F\x7F", 8);
    // Eight one-byte samples decode to eight 16-bit values, so the stored data doubles to 16
    // bytes.
    const std::vector<int16_t> expected = {0, 31616, -31616, 120, 128, -120, 16256, 0};
    Write("law.au", gmtest::AuFile(1, 8000, 1, bytes));
    ASSERT_TRUE(mManager->LoadAUSound(3, "law.au"));
    EXPECT_EQ(Format(3).wBitsPerSample, 16);
    EXPECT_EQ(Format(3).nSamplesPerSec, 8000u);
    EXPECT_EQ(Loaded(3), gmtest::SampleBytes(expected));
    EXPECT_EQ(mManager->mSourceDataSizes[3], 16u);
}

TEST_F(SoundReadersTest, LinearAuKeepsItsSignedBytes)
{
    Write("lin.au", gmtest::AuFile(2, 11025, 2, "\x7F\x80\x01\xFF", -1, 32));
    ASSERT_TRUE(mManager->LoadAUSound(0, "lin.au"));
    EXPECT_EQ(Format(0).wBitsPerSample, 8);
    EXPECT_EQ(Format(0).nChannels, 2);
    EXPECT_EQ(Loaded(0), "\x7F\x80\x01\xFF");
    // The signed bytes are kept unchanged and marked as two's complement, not converted to offset
    // binary.
    EXPECT_EQ(mManager->mSourceSounds[0]->mSoundHeader.format, Platform::kTwosComplementFormat);
}

TEST_F(SoundReadersTest, DamagedAuFilesFail)
{
    struct Case
    {
        const char* name;
        std::string file;
    };
    // The cases cover an unsupported encoding, a declared size longer than the data, an unknown
    // size, zero channels, zero rate, a data offset past the end, a wrong magic and a header cut
    // to 14 bytes.
    const std::vector<Case> cases = {
        {"encoding 3", gmtest::AuFile(3, 8000, 1, "\x01\x02")},
        {"shorter than its size", gmtest::AuFile(1, 8000, 1, "\x01\x02", 3)},
        {"unknown size", gmtest::AuFile(1, 8000, 1, "\x01\x02", 0xFFFFFFFF)},
        {"no channels", gmtest::AuFile(2, 8000, 0, "\x01\x02")},
        {"no rate", gmtest::AuFile(2, 0, 1, "\x01\x02")},
        {"offset beyond the end", ".snd" + gmtest::BigEndian32(0x7FFFFFF0) + gmtest::BigEndian32(2) +
                                      gmtest::BigEndian32(2) + gmtest::BigEndian32(8000) +
                                      gmtest::BigEndian32(1) + "\x01\x02"},
        {"wrong magic", "snd." + gmtest::AuFile(2, 8000, 1, "\x01\x02").substr(4)},
        {"header cut short", gmtest::AuFile(2, 8000, 1, "").substr(0, 14)},
    };
    for (const Case& item : cases)
    {
        Write("bad.au", item.file);
        EXPECT_FALSE(mManager->LoadAUSound(0, "bad.au")) << item.name;
        // Slot 0 must stay null after every failure, so no partial sound is left behind.
        EXPECT_EQ(mManager->mSourceSounds[0], nullptr) << item.name;
    }
}

// The whole decode of an OGG file by vorbisfile on its own, as signed 16-bit host-order bytes.
std::string ReferenceDecode(const std::string& path, int* channels, long* rate)
{
    // Returns "<unreadable>" when the file cannot be opened, so the comparison with the manager's
    // decode then fails.
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0)
        return "<unreadable>";
    *channels = ov_info(&vf, -1)->channels;
    *rate = ov_info(&vf, -1)->rate;
    std::string out;
    char block[4096];
    int section = 0;
    long made;
    // ov_read is asked for 2-byte signed samples with the big-endian flag 0. Reading stops at the
    // end of the stream (0) or at an error (negative).
    while ((made = ov_read(&vf, block, sizeof(block), 0, 2, 1, &section)) > 0)
        out.append(block, static_cast<size_t>(made));
    ov_clear(&vf);
    return out;
}

TEST_F(SoundReadersTest, OggDecodesWholeAsTheDecoderDoes)
{
    Write("tone.ogg", vorbistool::EncodeVorbis(gmtest::ToneSamples(1000, 2), 2, 22050));
    ASSERT_TRUE(mManager->LoadOGGSound(7, "tone.ogg"));
    // 1000 stereo frames × 2 channels × 2 bytes = 4000 bytes.
    EXPECT_EQ(mManager->mSourceDataSizes[7], 4000u);
    EXPECT_EQ(Format(7).nChannels, 2);
    EXPECT_EQ(Format(7).nSamplesPerSec, 22050u);
    EXPECT_EQ(Format(7).wBitsPerSample, 16);
    int channels = 0;
    long rate = 0;
    EXPECT_EQ(Loaded(7), ReferenceDecode(mData + "/tone.ogg", &channels, &rate));
}

TEST_F(SoundReadersTest, DamagedOggFilesFail)
{
    const std::string good = vorbistool::EncodeVorbis(gmtest::ToneSamples(3000, 1), 1, 44100);
    std::string garbled = good;
    // XOR 0x55 is applied to every seventh byte from offset 200 onward, which damages the stream's
    // interior but not its first 200 bytes.
    for (size_t i = 200; i < garbled.size(); i += 7)
        garbled[i] = static_cast<char>(garbled[i] ^ 0x55);
    // The cases are an empty file, the bare capture pattern, the first 60 bytes of a good file,
    // and 5000 bytes of text.
    const std::vector<std::string> files = {"", "OggS", good.substr(0, 60), std::string(5000, 'x')};
    for (size_t i = 0; i < files.size(); i++)
    {
        Write("bad.ogg", files[i]);
        EXPECT_FALSE(mManager->LoadOGGSound(1, "bad.ogg")) << i;
        EXPECT_EQ(mManager->mSourceSounds[1], nullptr) << i;
    }
    EXPECT_FALSE(mManager->LoadOGGSound(1, "missing.ogg"));
    // Damaged pages inside the stream: the load may fail, never read or write out of bounds.
    Write("bad.ogg", garbled);
    if (mManager->LoadOGGSound(1, "bad.ogg"))
    {
        // A load that does succeed must still give the full length: 3000 mono frames × 2 bytes.
        EXPECT_EQ(mManager->mSourceDataSizes[1], 3000u * 2);
    }
}
} // namespace
