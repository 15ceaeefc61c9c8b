// Buffer: bit fields, numbers, strings and booleans in their stored layout; reading past the end; UTF-8.
#include "core/Buffer.h"

#include <gtest/gtest.h>

using Vexa::Buffer;

namespace
{
// Narrows each int to a byte so that expected contents can be written as plain numbers and
// compared directly with mData.
std::vector<uint8_t> Bytes(std::initializer_list<int> theValues)
{
    std::vector<uint8_t> aBytes;
    for (int aValue : theValues)
        aBytes.push_back(static_cast<uint8_t>(aValue));
    return aBytes;
}

// Loads the bytes through SetData on a fresh buffer, so both cursors start at 0 and reads begin at
// the first byte.
Buffer FromBytes(const std::vector<uint8_t>& theBytes)
{
    Buffer aBuffer;
    aBuffer.SetData(theBytes.data(), static_cast<int>(theBytes.size()));
    return aBuffer;
}
} // namespace

TEST(BufferTest, NewAndClearedBuffersAreEmpty)
{
    Buffer aBuffer;
    EXPECT_EQ(aBuffer.GetDataPtr(), nullptr);
    EXPECT_EQ(aBuffer.GetDataLen(), 0);
    EXPECT_TRUE(aBuffer.AtEnd());
    // Reading from an empty buffer yields 0 and leaves the read cursor at 0 rather than moving
    // past the end.
    EXPECT_EQ(aBuffer.ReadByte(), 0);
    EXPECT_EQ(aBuffer.mReadBitPos, 0);
    EXPECT_TRUE(aBuffer.AtEnd());

    aBuffer.WriteLong(5);
    aBuffer.ReadByte();
    // Clear after a write and a partial read empties the storage and resets the size, read cursor
    // and write cursor together.
    aBuffer.Clear();
    EXPECT_EQ(aBuffer.mData.size(), 0u);
    EXPECT_EQ(aBuffer.mDataBitSize, 0);
    EXPECT_EQ(aBuffer.mReadBitPos, 0);
    EXPECT_EQ(aBuffer.mWriteBitPos, 0);
}

TEST(BufferTest, BitFieldsAreLeastSignificantBitFirst)
{
    Buffer aBuffer;
    // Fields are packed low bit first: 5 (binary 101) fills bits 0 to 2 and the 1 fills bit 3,
    // giving 0b1101 = 0x0D. mDataBitSize counts bits, while GetDataLen rounds up to whole bytes.
    aBuffer.WriteNumBits(5, 3);
    aBuffer.WriteNumBits(1, 1);
    EXPECT_EQ(aBuffer.mData, Bytes({0x0D}));
    EXPECT_EQ(aBuffer.mDataBitSize, 4);
    EXPECT_EQ(aBuffer.GetDataLen(), 1);

    // The six one-bits start at bit 4. Bits 4 to 7 turn the first byte into 0xFD, and bits 8 and 9
    // make the second byte 0x03.
    aBuffer.WriteNumBits(0x3F, 6); // crosses into a second byte
    EXPECT_EQ(aBuffer.mData, Bytes({0xFD, 0x03}));
    EXPECT_EQ(aBuffer.GetDataLen(), 2);

    EXPECT_EQ(aBuffer.ReadNumBits(3, false), 5);
    EXPECT_EQ(aBuffer.ReadNumBits(1, false), 1);
    EXPECT_EQ(aBuffer.ReadNumBits(6, false), 0x3F);
}

TEST(BufferTest, ReadNumBitsSignExtendsAndStopsAtTheEnd)
{
    Buffer aBuffer = FromBytes(Bytes({0x05}));
    // The low three bits of 0x05 are 101. Read as signed, the field's top bit is extended, so 101
    // becomes 5 - 8 = -3.
    EXPECT_EQ(aBuffer.ReadNumBits(3, true), -3);
    aBuffer.SeekFront();
    EXPECT_EQ(aBuffer.ReadNumBits(3, false), 5);
    aBuffer.SeekFront();
    EXPECT_EQ(aBuffer.ReadNumBits(4, true), 5); // last bit read is 0

    aBuffer.SeekFront();
    // Asking for 40 bits from an 8-bit buffer stops at the end: the cursor halts at bit 8 and only
    // the available value, 5, is returned.
    EXPECT_EQ(aBuffer.ReadNumBits(40, false), 5);
    EXPECT_EQ(aBuffer.mReadBitPos, 8);
    EXPECT_TRUE(aBuffer.AtEnd());

    // All 40 bits are available here. The low 32 fill the int with ones, which reads as -1.
    Buffer aWide = FromBytes(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(aWide.ReadNumBits(40, false), -1); // bits from 32 on are consumed, not kept
    EXPECT_EQ(aWide.mReadBitPos, 40);
}

TEST(BufferTest, ByteAfterOddBitCount)
{
    Buffer aBuffer;
    // Three zero bits put the following byte out of alignment. 0xAB shifted left by 3 is 0x558, so
    // the first byte is 0x58, the second is 0x05, and the total is 11 bits.
    aBuffer.WriteNumBits(0, 3);
    aBuffer.WriteByte(0xAB);
    EXPECT_EQ(aBuffer.mData, Bytes({0x58, 0x05}));
    EXPECT_EQ(aBuffer.mDataBitSize, 11);
    EXPECT_EQ(aBuffer.ReadNumBits(3, false), 0);
    EXPECT_EQ(aBuffer.ReadByte(), 0xAB);
    EXPECT_EQ(aBuffer.mReadBitPos, 11);
}

TEST(BufferTest, NumbersAreLittleEndian)
{
    Buffer aBuffer;
    // Numbers are written low byte first: 0x12345678 as 78 56 34 12, the short -2 as FE FF and the
    // long -1 as four FF bytes, 80 bits in all.
    aBuffer.WriteLong(0x12345678);
    aBuffer.WriteShort(-2);
    aBuffer.WriteLong(-1);
    EXPECT_EQ(aBuffer.mData, Bytes({0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(aBuffer.ReadLong(), 0x12345678);
    EXPECT_EQ(aBuffer.ReadShort(), -2);
    EXPECT_EQ(aBuffer.ReadLong(), -1);
    EXPECT_TRUE(aBuffer.AtEnd());
    // Past the end, number reads return 0 and the cursor stays at bit 80 instead of advancing.
    EXPECT_EQ(aBuffer.ReadLong(), 0);
    EXPECT_EQ(aBuffer.ReadShort(), 0);
    EXPECT_EQ(aBuffer.mReadBitPos, 80);
}

TEST(BufferTest, StringsBooleansAndBytes)
{
    Buffer aBuffer;
    // A string is stored as a two-byte little-endian length (03 00) followed by its characters,
    // with no terminator. Each boolean takes a whole byte (01 or 00), and WriteBytes copies its
    // bytes unchanged.
    aBuffer.WriteString("abc");
    aBuffer.WriteBoolean(true);
    aBuffer.WriteBoolean(false);
    const uint8_t aRaw[] = {0x00, 0x07, 0x80};
    aBuffer.WriteBytes(aRaw, 3);
    EXPECT_EQ(aBuffer.mData, Bytes({0x03, 0x00, 0x61, 0x62, 0x63, 0x01, 0x00, 0x00, 0x07, 0x80}));

    EXPECT_EQ(aBuffer.ReadString(), "abc");
    EXPECT_TRUE(aBuffer.ReadBoolean());
    EXPECT_FALSE(aBuffer.ReadBoolean());
    uint8_t aBack[3];
    aBuffer.ReadBytes(aBack, 3);
    EXPECT_EQ(std::vector<uint8_t>(aBack, aBack + 3), Bytes({0x00, 0x07, 0x80}));

    // Any non-zero byte reads back as true, not just 1.
    Buffer aAnyNonZero = FromBytes(Bytes({0x02}));
    EXPECT_TRUE(aAnyNonZero.ReadBoolean());
}

TEST(BufferTest, DamagedStringLengths)
{
    // A length past the end gives what is there; a negative length gives nothing.
    Buffer aShort = FromBytes(Bytes({0x05, 0x00, 'h', 'i'}));
    // The stated length of 5 is kept even though only "hi" is present: the three missing
    // characters come back as zero bytes.
    EXPECT_EQ(aShort.ReadString(), std::string("hi\0\0\0", 5));
    EXPECT_TRUE(aShort.AtEnd());

    // FF FF read as a signed 16-bit length is -1, which produces an empty string.
    Buffer aNegative = FromBytes(Bytes({0xFF, 0xFF, 'h'}));
    EXPECT_EQ(aNegative.ReadString(), "");

    Buffer aLong;
    // 70000 is 0x11170, and only its low 16 bits (0x1170 = 4464) are stored as the length, so
    // reading back returns just the first 4464 characters.
    std::string aText(70000, 'x');
    aLong.WriteString(aText);
    EXPECT_EQ(aLong.mData[0], 70000 & 0xFF);
    EXPECT_EQ(aLong.mData[1], (70000 >> 8) & 0xFF);
    EXPECT_EQ(aLong.ReadString(), std::string(70000 & 0xFFFF, 'x'));
}

TEST(BufferTest, SetDataKeepsCursors)
{
    Buffer aBuffer;
    aBuffer.WriteShort(7);
    aBuffer.ReadByte();
    const uint8_t aBytes[] = {1, 2, 3};
    // SetData replaces the contents with 24 bits but keeps the old cursors, read at 8 and write at
    // 16, so the next read returns the second new byte, 2.
    aBuffer.SetData(aBytes, 3);
    EXPECT_EQ(aBuffer.mDataBitSize, 24);
    EXPECT_EQ(aBuffer.mReadBitPos, 8);
    EXPECT_EQ(aBuffer.mWriteBitPos, 16);
    EXPECT_EQ(aBuffer.ReadByte(), 2);
    ASSERT_NE(aBuffer.GetDataPtr(), nullptr);
    EXPECT_EQ(aBuffer.GetDataPtr()[2], 3);
}

TEST(BufferTest, GetUTF8CharCases)
{
    struct Case
    {
        std::vector<uint8_t> mBytes;
        int mUsed;
        uint32_t mChar;
    };
    // A used count of 0 means the sequence was rejected. Values above U+10FFFF and five-byte forms
    // are accepted, while overlong forms, surrogates, U+FFFE, U+FFFF, stray or wrong continuation
    // bytes, six-byte leads and cut-short sequences are all refused.
    const Case aCases[] = {
        {Bytes({0x41}), 1, 0x41},
        {Bytes({0xC3, 0xA9}), 2, 0xE9},
        {Bytes({0xE2, 0x82, 0xAC}), 3, 0x20AC},
        {Bytes({0xF0, 0x9F, 0x98, 0x80}), 4, 0x1F600},
        {Bytes({0xF4, 0x90, 0x80, 0x80}), 4, 0x110000},
        {Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), 5, 0x200000},
        {Bytes({0xC0, 0x80}), 0, 0},             // overlong
        {Bytes({0xC1, 0xBF}), 0, 0},             // overlong
        {Bytes({0xE0, 0x80, 0x80}), 0, 0},       // overlong
        {Bytes({0xF0, 0x80, 0x80, 0x80}), 0, 0}, // overlong
        {Bytes({0xF8, 0x80, 0x80, 0x80, 0x80}), 0, 0},
        {Bytes({0xED, 0xA0, 0x80}), 0, 0}, // surrogate
        {Bytes({0xEF, 0xBF, 0xBE}), 0, 0}, // U+FFFE
        {Bytes({0xEF, 0xBF, 0xBF}), 0, 0}, // U+FFFF
        {Bytes({0x80}), 0, 0},             // stray continuation
        {Bytes({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}), 0, 0},
        {Bytes({0xC3, 0x28}), 0, 0}, // wrong continuation
        {Bytes({0xE2, 0x82}), 0, 0}, // cut short
    };
    for (const Case& c : aCases)
    {
        const char* aStart = reinterpret_cast<const char*>(c.mBytes.data());
        const char* aText = aStart;
        wchar_t aChar = L'?';
        // On success the text pointer moves forward by exactly the bytes used and the character is
        // written. On rejection the pointer stays put and the character keeps its '?'.
        int aUsed = Vexa::GetUTF8Char(&aText, static_cast<int>(c.mBytes.size()), &aChar);
        EXPECT_EQ(aUsed, c.mUsed) << std::hex << int(c.mBytes[0]);
        EXPECT_EQ(aText, aStart + aUsed);
        EXPECT_EQ(static_cast<uint32_t>(aChar), aUsed ? c.mChar : static_cast<uint32_t>(L'?'));
    }

    // The length limits the sequence even where more bytes follow in memory.
    const char aEuro[] = "\xE2\x82\xAC";
    const char* aText = aEuro;
    wchar_t aChar;
    // A limit of 2 cuts the three-byte euro sequence short, and a limit of 0 rejects any input;
    // both return 0.
    EXPECT_EQ(Vexa::GetUTF8Char(&aText, 2, &aChar), 0);
    EXPECT_EQ(Vexa::GetUTF8Char(&aText, 0, &aChar), 0);
}

TEST(BufferTest, UTF8ToWideString)
{
    // A byte order mark at the start is dropped, but one later in the text is kept as U+FEFF.
    // Decoding ends at the first bad or cut-short sequence, so the B after C3 28 is lost.
    EXPECT_EQ(FromBytes(Bytes({0xEF, 0xBB, 0xBF, 0x41})).UTF8ToWideString(), L"A");
    EXPECT_EQ(FromBytes(Bytes({0x41, 0xC3, 0x28, 0x42})).UTF8ToWideString(), L"A");
    EXPECT_EQ(FromBytes(Bytes({0x41, 0xEF, 0xBB, 0xBF})).UTF8ToWideString(), L"A\xFEFF");
    EXPECT_EQ(FromBytes(Bytes({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC})).UTF8ToWideString(), L"a\xE9\x20AC");
    EXPECT_EQ(FromBytes(Bytes({0x61, 0xE2, 0x82})).UTF8ToWideString(), L"a");
    EXPECT_EQ(Buffer().UTF8ToWideString(), L"");
}
