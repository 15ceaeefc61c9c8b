// Buffer: a growable byte store written at the end and read from the front through bit cursors.
// Layout: bit p is bit p mod 8 of byte p div 8; bit fields least significant bit first; 16- and 32-bit
// numbers little-endian; a string is a 16-bit length and its bytes, no terminator; a boolean one byte 1/0.
// Reading never fails: past the stored bytes it yields zeros. Owned by one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vexa
{

class Buffer
{
public:
    std::vector<uint8_t> mData;
    int32_t mDataBitSize;        // valid bits: the largest write position, or 8 x the bytes given to SetData
    mutable int32_t mReadBitPos; // next bit to read; reading does not count as changing the buffer
    int32_t mWriteBitPos;        // next bit to write; writes assume it stands at the end of the data

    Buffer();
    virtual ~Buffer();

    void Clear();
    // Replaces the bytes with a copy of theData; the cursors stay where they are.
    void SetData(const uint8_t* theData, int theLength);
    // The first stored byte, or null when there are none.
    const uint8_t* GetDataPtr() const;
    // (mDataBitSize + 7) div 8.
    int GetDataLen() const;

    void SeekFront() const;
    bool AtEnd() const;

    // Appends the low theNumBits bits of theValue (bits above 31 are written as 0).
    void WriteNumBits(int theValue, int theNumBits);
    // Reads up to theNumBits bits, stopping at the end of the bytes; with theSignExtend a last bit of 1 fills
    // bits theNumBits..31. Bits from 32 on are consumed but not kept.
    int ReadNumBits(int theNumBits, bool theSignExtend) const;

    void WriteByte(uint8_t theByte);
    uint8_t ReadByte() const;
    void WriteBytes(const uint8_t* theBytes, int theCount);
    void ReadBytes(uint8_t* theBytes, int theCount) const;
    void WriteShort(int16_t theShort);
    int16_t ReadShort() const;
    void WriteLong(int32_t theLong);
    int32_t ReadLong() const;
    // The length is cut to 16 bits.
    void WriteString(const std::string& theString);
    std::string ReadString() const;
    void WriteBoolean(bool theBool);
    bool ReadBoolean() const;

    // Decodes the stored bytes as UTF-8, dropping a leading U+FEFF and stopping at the first invalid
    // sequence.
    std::wstring UTF8ToWideString() const;
};

// Decodes one UTF-8 character of at most theLength bytes at *theText. On success stores it in *theChar,
// advances *theText and returns the bytes used (1 to 5); returns 0 and changes nothing for an empty text,
// a stray or wrong continuation byte, a truncated or overlong sequence, a surrogate, U+FFFE or U+FFFF.
int GetUTF8Char(const char** theText, int theLength, wchar_t* theChar);

} // namespace Vexa
