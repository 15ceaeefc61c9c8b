// Buffer: bit-cursor writing and reading, numbers, strings and UTF-8 decoding.
#include "core/Buffer.h"

#include <algorithm>

namespace Vexa
{

Buffer::Buffer() : mDataBitSize(0), mReadBitPos(0), mWriteBitPos(0) {}

Buffer::~Buffer() = default;

void Buffer::Clear()
{
    mDataBitSize = 0;
    mReadBitPos = 0;
    mWriteBitPos = 0;
    mData.clear();
}

void Buffer::SetData(const uint8_t* theData, int theLength)
{
    if (theLength < 0 || theData == nullptr)
        theLength = 0;
    mData.assign(theData, theData + theLength);
    // The bit size counts whole bytes only, and neither cursor is moved, so reads continue from
    // wherever the read cursor already stood.
    mDataBitSize = theLength * 8;
}

const uint8_t* Buffer::GetDataPtr() const
{
    return mData.empty() ? nullptr : mData.data();
}

int Buffer::GetDataLen() const
{
    // Rounds the bit count up to whole bytes, so 9 written bits report a length of 2.
    return (mDataBitSize + 7) / 8;
}

void Buffer::SeekFront() const
{
    mReadBitPos = 0;
}

bool Buffer::AtEnd() const
{
    return mReadBitPos >= mDataBitSize;
}

// ---- Writing ----

void Buffer::WriteNumBits(int theValue, int theNumBits)
{
    uint32_t aValue = static_cast<uint32_t>(theValue);
    // Bits go least significant first, and a fresh zero byte is appended each time the write
    // cursor reaches a byte boundary; this relies on the cursor sitting at the end of mData. For
    // example, 5 in 3 bits from position 0 appends a byte and sets bits 0 and 2, giving 0x05. Bits
    // past 32 are written as 0.
    for (int aBitNum = 0; aBitNum < theNumBits; aBitNum++)
    {
        if (mWriteBitPos % 8 == 0)
            mData.push_back(0);
        if (aBitNum < 32 && (aValue & (1u << aBitNum)) != 0)
            mData[mWriteBitPos / 8] |= static_cast<uint8_t>(1u << (mWriteBitPos % 8));
        mWriteBitPos++;
    }
    if (mDataBitSize < mWriteBitPos)
        mDataBitSize = mWriteBitPos;
}

void Buffer::WriteByte(uint8_t theByte)
{
    // An unaligned byte is split across the last byte and a new one: at cursor 3, writing 0xFF ORs
    // 0xF8 into the last byte and appends 0x1F.
    if (mWriteBitPos % 8 == 0)
        mData.push_back(theByte);
    else
    {
        int aShift = mWriteBitPos % 8;
        mData.back() |= static_cast<uint8_t>(theByte << aShift);
        mData.push_back(static_cast<uint8_t>(theByte >> (8 - aShift)));
    }
    mWriteBitPos += 8;
    if (mDataBitSize < mWriteBitPos)
        mDataBitSize = mWriteBitPos;
}

void Buffer::WriteBytes(const uint8_t* theBytes, int theCount)
{
    for (int i = 0; i < theCount; i++)
        WriteByte(theBytes[i]);
}

void Buffer::WriteShort(int16_t theShort)
{
    // Numbers are stored little-endian, low byte first, and ReadShort and ReadLong read them back
    // in the same order.
    uint16_t aValue = static_cast<uint16_t>(theShort);
    WriteByte(static_cast<uint8_t>(aValue));
    WriteByte(static_cast<uint8_t>(aValue >> 8));
}

void Buffer::WriteLong(int32_t theLong)
{
    uint32_t aValue = static_cast<uint32_t>(theLong);
    WriteByte(static_cast<uint8_t>(aValue));
    WriteByte(static_cast<uint8_t>(aValue >> 8));
    WriteByte(static_cast<uint8_t>(aValue >> 16));
    WriteByte(static_cast<uint8_t>(aValue >> 24));
}

void Buffer::WriteString(const std::string& theString)
{
    // The string is a 16-bit length prefix followed by its raw bytes, with no terminator.
    WriteShort(static_cast<int16_t>(static_cast<uint16_t>(theString.length())));
    for (char aChar : theString)
        WriteByte(static_cast<uint8_t>(aChar));
}

void Buffer::WriteBoolean(bool theBool)
{
    WriteByte(theBool ? 1 : 0);
}

// ---- Reading ----

int Buffer::ReadNumBits(int theNumBits, bool theSignExtend) const
{
    size_t aByteCount = mData.size();
    uint32_t aResult = 0;
    int aLastBit = 0;
    // Stops early at the end of the stored bytes, so the result holds only the bits actually
    // present.
    for (int aBitNum = 0; aBitNum < theNumBits; aBitNum++)
    {
        size_t aByteNum = static_cast<size_t>(mReadBitPos) / 8;
        if (aByteNum >= aByteCount)
            break;
        aLastBit = (mData[aByteNum] >> (mReadBitPos % 8)) & 1;
        if (aLastBit != 0 && aBitNum < 32)
            aResult |= 1u << aBitNum;
        mReadBitPos++;
    }
    // Sign extension copies the last bit read into every higher bit: the 3 bits 1, 1, 0 read from
    // bit 0 up give 0b011, while 0, 1, 1 give 0b110 and extend to -2.
    if (theSignExtend && aLastBit != 0)
    {
        for (int aBitNum = theNumBits; aBitNum < 32; aBitNum++)
            aResult |= 1u << aBitNum;
    }
    return static_cast<int>(aResult);
}

uint8_t Buffer::ReadByte() const
{
    // Returns 0 without moving the cursor when the byte is not fully stored. An unaligned read
    // needs the following byte too: at bit 3 of a one-byte buffer, (3 + 7) / 8 = 1 fails the test.
    if (static_cast<size_t>((mReadBitPos + 7) / 8) >= mData.size())
        return 0;

    uint8_t aByte;
    if (mReadBitPos % 8 == 0)
        aByte = mData[mReadBitPos / 8];
    else
    {
        int aShift = mReadBitPos % 8;
        aByte = static_cast<uint8_t>((mData[mReadBitPos / 8] >> aShift) |
                                     (mData[mReadBitPos / 8 + 1] << (8 - aShift)));
    }
    mReadBitPos += 8;
    return aByte;
}

void Buffer::ReadBytes(uint8_t* theBytes, int theCount) const
{
    for (int i = 0; i < theCount; i++)
        theBytes[i] = ReadByte();
}

int16_t Buffer::ReadShort() const
{
    // The two reads are separate statements so the low byte is always taken first.
    uint16_t aLow = ReadByte();
    uint16_t aHigh = ReadByte();
    return static_cast<int16_t>(static_cast<uint16_t>(aLow | (aHigh << 8)));
}

int32_t Buffer::ReadLong() const
{
    uint32_t aValue = ReadByte();
    aValue |= static_cast<uint32_t>(ReadByte()) << 8;
    aValue |= static_cast<uint32_t>(ReadByte()) << 16;
    aValue |= static_cast<uint32_t>(ReadByte()) << 24;
    return static_cast<int32_t>(aValue);
}

std::string Buffer::ReadString() const
{
    std::string aString;
    // A negative length leaves the loop unrun and gives an empty string.
    int aLength = ReadShort();
    for (int i = 0; i < aLength; i++)
        aString += static_cast<char>(ReadByte());
    return aString;
}

bool Buffer::ReadBoolean() const
{
    return ReadByte() != 0;
}

// ---- UTF-8 ----

int GetUTF8Char(const char** theText, int theLength, wchar_t* theChar)
{
    static const uint16_t kLeadMasks[] = {0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

    // Every failure returns 0 and leaves *theText where it was; success advances it by the
    // returned length.
    if (theLength <= 0)
        return 0;

    const unsigned char* aText = reinterpret_cast<const unsigned char*>(*theText);
    uint32_t aLead = aText[0];
    if (aLead < 0x80)
    {
        *theChar = static_cast<wchar_t>(aLead);
        (*theText)++;
        return 1;
    }
    if ((aLead & 0xC0) != 0xC0)
        return 0;

    int aLength = 0;
    uint32_t aValue = 0;
    for (int i = 0; i < 5; i++)
    {
        uint32_t aMask = kLeadMasks[i];
        // The lead byte's run of high one bits chooses the length. For example, 0xC3 matches mask
        // 0xE0, giving length 2 and value 0x03. With continuation byte 0xA9 the value becomes 3 *
        // 64 + 0x29 = 0xE9.
        if ((aLead & aMask) == ((aMask << 1) & aMask))
        {
            aLength = i + 1;
            aValue = aLead & ~aMask;
            break;
        }
    }
    if (aLength < 2)
        return 0;

    for (int i = 1; i < aLength; i++)
    {
        if (i >= theLength || (aText[i] & 0xC0) != 0x80)
            return 0;
        aValue = aValue * 64 + (aText[i] & 0x3F);
    }

    uint32_t aSecond = aText[1];
    // Overlong forms are rejected: the lead bytes 0xC0 and 0xC1, and 0xE0 followed by a byte below
    // 0xA0.
    switch (aLength)
    {
    case 2:
        if ((aLead & 0x3E) == 0)
            return 0;
        break;
    case 3:
        if ((aLead & 0x1F) == 0 && (aSecond & 0x20) == 0)
            return 0;
        break;
    case 4:
        if ((aLead & 0x0F) == 0 && (aSecond & 0x30) == 0)
            return 0;
        break;
    case 5:
        if ((aLead & 0x07) == 0 && (aSecond & 0x38) == 0)
            return 0;
        break;
    }

    // Surrogate halves and the two noncharacters U+FFFE and U+FFFF are refused like malformed
    // input.
    if ((aValue >= 0xD800 && aValue <= 0xDFFF) || aValue == 0xFFFE || aValue == 0xFFFF)
        return 0;

    *theChar = static_cast<wchar_t>(aValue);
    *theText += aLength;
    return aLength;
}

std::wstring Buffer::UTF8ToWideString() const
{
    std::wstring aResult;
    // The bit size is a public field; never walk past the bytes actually stored.
    int aRemaining = std::min(GetDataLen(), static_cast<int>(mData.size()));
    const char* aText = reinterpret_cast<const char*>(mData.data());
    bool isFirst = true;
    while (aRemaining > 0)
    {
        wchar_t aChar;
        int aUsed = GetUTF8Char(&aText, aRemaining, &aChar);
        // Decoding ends at the first invalid sequence, and whatever follows it is dropped.
        if (aUsed == 0)
            break;
        aRemaining -= aUsed;
        // A byte order mark is dropped only as the first character; later ones are kept.
        if (!(isFirst && aChar == 0xFEFF))
            aResult += aChar;
        isFirst = false;
    }
    return aResult;
}

} // namespace Vexa
