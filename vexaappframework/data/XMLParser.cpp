// XML pull reader: input attachment, the three character readers and the event state machine.
#include "data/XMLParser.h"

#include <algorithm>
#include <cstring>

#include "core/Common.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vexa
{

namespace
{
const size_t kReadBlockSize = 64 * 1024;
// Room after the last byte read: its terminating 0 and a whole block of 16 for the byte comparisons.
const size_t kReadPadding = 32;

// The C library's isspace in the "C" locale, for one byte.
inline bool IsSpaceByte(unsigned int theByte)
{
    return theByte == ' ' || (theByte >= 9 && theByte <= 13);
}

// The C library's isspace on a whole character value; values outside 0..255 are no white space.
inline bool IsSpaceValue(wchar_t theChar)
{
    return theChar >= 0 && theChar <= 255 && IsSpaceByte(static_cast<unsigned int>(theChar));
}

inline bool IsCommentOpener(const std::string& theName)
{
    return theName.size() == 3 && theName[0] == '!' && theName[1] == '-' && theName[2] == '-';
}

inline bool SameText(const std::string& theFirst, const std::string& theSecond)
{
    size_t aSize = theFirst.size();
    if (aSize != theSecond.size())
        return false;
    const char* aFirst = theFirst.data();
    const char* aSecond = theSecond.data();
    for (size_t i = 0; i < aSize; i++)
    {
        if (aFirst[i] != aSecond[i])
            return false;
    }
    return true;
}

inline bool EndsWith(const std::string& theString, char theChar)
{
    return !theString.empty() && theString.back() == theChar;
}

// ---- Byte classes of the bulk paths ----
// A class bit says that a byte is taken by that kind of run as a character of its own, with nothing more to
// do. Line feeds, '&', NUL and '=' need a step of their own and have no bit (see ScanRun). In UTF-8 input the
// bytes from 0x80 on start sequences and belong to no run.
enum : unsigned char
{
    kRunPlain = 1,   // outside quotes: above 32, none of '"' '<' '>' '=' '/' '?' '&'
    kRunQuoted = 2,  // inside quotes: anything but '"' '=' '&', line feed, NUL
    kRunComment = 4, // comment or instruction text: anything but '>', line feed, NUL
    kRunTarget = 8,  // instruction target: anything but '>' '&', white space, NUL
    kRunSpace = 16   // white space other than the line feed
};

struct ByteClassTable
{
    unsigned char mClasses[2][256]; // [0] one byte per character, [1] UTF-8
    ByteClassTable()
    {
        for (int i = 0; i < 256; i++)
        {
            bool isSpace = IsSpaceByte(static_cast<unsigned int>(i));
            unsigned char aClass = 0;
            if (i > 32 && i != '"' && i != '<' && i != '>' && i != '=' && i != '/' && i != '?' && i != '&')
                aClass |= kRunPlain;
            if (i != '"' && i != '=' && i != '&' && i != '\n' && i != 0)
                aClass |= kRunQuoted;
            if (i != '>' && i != '\n' && i != 0)
                aClass |= kRunComment;
            if (i != '>' && i != '&' && !isSpace && i != 0)
                aClass |= kRunTarget;
            if (isSpace && i != '\n')
                aClass |= kRunSpace;
            mClasses[0][i] = aClass;
            mClasses[1][i] = i < 0x80 ? aClass : 0;
        }
    }
};
const ByteClassTable kByteClasses;

// Advances over the run of bytes of one class. The byte after the last one read from the file is 0, which
// no class takes, so only the bytes that stop a run are compared with the end. Line feeds are counted,
// '&' is noted, NUL and '=' are taken where the run's caller allows them.
// Advances over the bytes of one class. Plain and quoted runs are compared 16 bytes at a time; the read
// buffer has room for a whole block of 16 after its last byte.
template <unsigned char theClass>
inline const unsigned char* SkipClass(const unsigned char* thePos, const unsigned char* theClasses)
{
#if defined(__SSE2__)
    if constexpr (theClass == kRunPlain || theClass == kRunQuoted)
    {
        // Bytes from 0x80 on are stopped by the table's own verdict (UTF-8) or taken (one byte each).
        const bool highBytesStop = (theClasses[0x80] & theClass) == 0;
        for (;;)
        {
            __m128i aBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(thePos));
            auto anEqual = [aBytes](char theByte) { return _mm_cmpeq_epi8(aBytes, _mm_set1_epi8(theByte)); };
            __m128i aStops;
            if constexpr (theClass == kRunPlain)
            {
                // Up to 32, '"', '&', '/', and '<' '=' '>' '?' (3C to 3F).
                __m128i aLow = _mm_cmpeq_epi8(_mm_min_epu8(aBytes, _mm_set1_epi8(32)), aBytes);
                __m128i aTags = _mm_cmpeq_epi8(_mm_and_si128(aBytes, _mm_set1_epi8(static_cast<char>(0xFC))),
                                               _mm_set1_epi8(0x3C));
                aStops = _mm_or_si128(_mm_or_si128(aLow, aTags),
                                      _mm_or_si128(anEqual('"'), _mm_or_si128(anEqual('&'), anEqual('/'))));
            }
            else
            {
                aStops = _mm_or_si128(_mm_or_si128(anEqual('"'), anEqual('=')),
                                      _mm_or_si128(_mm_or_si128(anEqual('&'), anEqual('\n')), anEqual(0)));
            }
            unsigned int aMask = static_cast<unsigned int>(_mm_movemask_epi8(aStops));
            if (highBytesStop)
                aMask |= static_cast<unsigned int>(_mm_movemask_epi8(aBytes));
            if (aMask != 0)
                return thePos + __builtin_ctz(aMask);
            thePos += 16;
        }
    }
#endif
    while (theClasses[*thePos] & theClass)
        thePos++;
    return thePos;
}

template <unsigned char theClass, bool takesLineFeed, bool takesAmpersand, bool takesNul>
inline const unsigned char* ScanRun(const unsigned char* thePos, const unsigned char* theEnd,
                                    const unsigned char* theClasses, int32_t* theLines, bool* theAmpersand,
                                    bool takesEquals = false)
{
    for (;;)
    {
        thePos = SkipClass<theClass>(thePos, theClasses);
        if (thePos == theEnd)
            return thePos;
        unsigned char aByte = *thePos;
        if (takesLineFeed && aByte == '\n')
            ++*theLines;
        else if (takesAmpersand && aByte == '&')
            *theAmpersand = true;
        else if (!(takesNul && aByte == 0) && !(takesEquals && aByte == '='))
            return thePos;
        thePos++;
    }
}

// A name that reads back as itself in an end tag: not empty, only plain bytes and '&'.
inline bool IsPlainName(const std::string& theName, bool* hasAmpersand)
{
    *hasAmpersand = false;
    for (unsigned char aByte : theName)
    {
        if (aByte == '&')
            *hasAmpersand = true;
        else if (!(kByteClasses.mClasses[0][aByte] & kRunPlain))
            return false;
    }
    return !theName.empty();
}

} // namespace

XMLParser::XMLParser() : mGetCharFunc(&XMLParser::GetUTF8Char) {}

XMLParser::~XMLParser()
{
    if (mFile != nullptr)
        p_fclose(mFile);
}

// ---- Input ----

bool XMLParser::OpenFile(const std::string& theFilename)
{
    // A file attached before is closed rather than left open for the rest of the run.
    if (mFile != nullptr)
        p_fclose(mFile);
    mReadPos = 0;
    mReadLen = 0;
    mStringSource = false;
    mFile = p_fopen(theFilename.c_str(), "r");
    if (mFile == nullptr)
    {
        mLineNum = 0;
        Fail("Unable to open file " + theFilename);
        return false;
    }

    mReadBuffer.assign(kReadBlockSize + kReadPadding, 0);
    FillReadBuffer();

    if (mForcedEncodingType != 1)
    {
        // The byte-order mark stays in the input: the readers see it themselves.
        const unsigned char* aBytes = mReadBuffer.data();
        mGetCharFunc = &XMLParser::GetAsciiChar;
        if (mReadLen > 1 &&
            ((aBytes[0] == 0xFF && aBytes[1] == 0xFE) || (aBytes[0] == 0xFE && aBytes[1] == 0xFF)))
            mGetCharFunc = &XMLParser::GetUTF16Char;
        else if (mReadLen > 2 && aBytes[0] == 0xEF && aBytes[1] == 0xBB && aBytes[2] == 0xBF)
            mGetCharFunc = &XMLParser::GetUTF8Char;
    }

    mBulkByteLimit = 0;
    if (mGetCharFunc == &XMLParser::GetAsciiChar)
    {
        mBulkByteLimit = 0x100;
        mByteClasses = kByteClasses.mClasses[0];
    }
    else if (mGetCharFunc == &XMLParser::GetUTF8Char)
    {
        mBulkByteLimit = 0x80;
        mByteClasses = kByteClasses.mClasses[1];
    }

    mFileName = theFilename;
    Init();
    return true;
}

namespace
{
// Narrows the characters of a text that are all in 0..255 into bytes; false, with anything written, when one
// is outside. Sixteen at a time where the processor allows.
bool NarrowText(const wchar_t* theText, size_t theCount, unsigned char* theOut)
{
    size_t i = 0;
#if defined(__SSE2__)
    static_assert(sizeof(wchar_t) == 4, "32-bit characters");
    for (; i + 16 <= theCount; i += 16)
    {
        const __m128i* aSource = reinterpret_cast<const __m128i*>(theText + i);
        __m128i a = _mm_loadu_si128(aSource);
        __m128i b = _mm_loadu_si128(aSource + 1);
        __m128i c = _mm_loadu_si128(aSource + 2);
        __m128i d = _mm_loadu_si128(aSource + 3);
        __m128i aHigh = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(aHigh, 8), _mm_setzero_si128())) != 0xFFFF)
            return false;
        __m128i aBytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(theOut + i), aBytes);
    }
#endif
    for (; i < theCount; i++)
    {
        if (theText[i] < 0 || theText[i] > 0xFF)
            return false;
        theOut[i] = static_cast<unsigned char>(theText[i]);
    }
    return true;
}
} // namespace

void XMLParser::SetStringSource(const std::wstring& theString)
{
    Init();
    mPendingEndTag = false;
    mBufferedText.clear();
    if (mFile != nullptr)
    {
        // Read before the attached file's bytes, character by character.
        mBufferedText.assign(theString.rbegin(), theString.rend());
        return;
    }
    // The text becomes the read buffer, so that it is read as fast as a file: a text of characters 0..255
    // byte for byte (each byte is its character, as in a file read one byte per character); any other text
    // with the characters below 0x80 as bytes and each other character as the byte 0x80 followed by its
    // four bytes, least significant first (GetEscapedChar).
    mReadBuffer.resize(theString.size() + kReadPadding);
    if (NarrowText(theString.data(), theString.size(), mReadBuffer.data()))
    {
        mReadBuffer.resize(theString.size());
        AttachText(true);
        return;
    }
    size_t aSize = theString.size();
    for (wchar_t aChar : theString)
        aSize += static_cast<uint32_t>(aChar) < 0x80 ? 0 : 4;
    mReadBuffer.resize(aSize + kReadPadding);
    unsigned char* anOut = mReadBuffer.data();
    for (wchar_t aChar : theString)
    {
        uint32_t aValue = static_cast<uint32_t>(aChar);
        if (aValue < 0x80)
        {
            *anOut++ = static_cast<unsigned char>(aValue);
            continue;
        }
        *anOut++ = 0x80;
        for (int aShift = 0; aShift < 32; aShift += 8)
            *anOut++ = static_cast<unsigned char>(aValue >> aShift);
    }
    mReadBuffer.resize(aSize);
    AttachText(false);
}

void XMLParser::SetStringSource(const std::string& theString)
{
    Init();
    mPendingEndTag = false;
    mBufferedText.clear();
    if (mFile != nullptr)
    {
        mBufferedText.assign(theString.rbegin(), theString.rend());
        for (wchar_t& aChar : mBufferedText)
            aChar = static_cast<wchar_t>(static_cast<unsigned char>(aChar));
        return;
    }
    mReadBuffer.resize(theString.size() + kReadPadding);
    std::memcpy(mReadBuffer.data(), theString.data(), theString.size());
    mReadBuffer.resize(theString.size());
    AttachText(true);
}

void XMLParser::AttachText(bool isNarrow)
{
    mReadLen = mReadBuffer.size();
    mReadPos = 0;
    mReadBuffer.resize(mReadLen + kReadPadding, 0);
    mStringSource = true;
    mGetCharFunc = isNarrow ? &XMLParser::GetAsciiChar : &XMLParser::GetEscapedChar;
    mBulkByteLimit = isNarrow ? 0x100 : 0x80;
    mByteClasses = kByteClasses.mClasses[isNarrow ? 0 : 1];
}

void XMLParser::Init()
{
    mSection.clear();
    mErrorText.clear();
    mLineNum = 1;
    mHasFailed = false;
    mFirstChar = true;
    mByteSwap = false;
}

void XMLParser::Fail(const std::string& theErrorText)
{
    mHasFailed = true;
    mErrorText = theErrorText;
}

bool XMLParser::FillReadBuffer()
{
    // A text is all in the buffer from the start.
    if (mStringSource)
        return false;
    mReadPos = 0;
    int aRead = p_fread(mReadBuffer.data(), 1, static_cast<int>(kReadBlockSize), mFile);
    mReadLen = aRead > 0 ? static_cast<size_t>(aRead) : 0;
    mReadBuffer[mReadLen] = 0;
    return mReadLen > 0;
}

int XMLParser::ReadByte()
{
    if (mReadPos >= mReadLen && !FillReadBuffer())
        return -1;
    return mReadBuffer[mReadPos++];
}

// ---- Character readers ----

bool XMLParser::GetAsciiChar(wchar_t* theChar, bool* error)
{
    int aByte = ReadByte();
    if (aByte < 0)
        return false;
    *theChar = static_cast<wchar_t>(aByte);
    return true;
}

bool XMLParser::GetUTF8Char(wchar_t* theChar, bool* error)
{
    static const unsigned short kMasks[5] = {0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

    for (;;)
    {
        *error = true;
        int aLead = ReadByte();
        if (aLead < 0)
        {
            *error = false;
            return false;
        }

        uint32_t aValue;
        if (aLead < 0x80)
        {
            aValue = static_cast<uint32_t>(aLead);
        }
        else
        {
            if ((aLead & 0xC0) != 0xC0)
                return false;

            int aLength = 0;
            for (int i = 0; i < 5; i++)
            {
                if ((aLead & kMasks[i]) == ((kMasks[i] * 2) & kMasks[i]))
                {
                    aValue = static_cast<uint32_t>(aLead & ~kMasks[i] & 0xFF);
                    aLength = i + 1;
                    break;
                }
            }
            if (aLength == 0)
                return false;

            int aSecond = 0;
            for (int i = 1; i < aLength; i++)
            {
                int aByte = ReadByte();
                if (aByte < 0 || (aByte & 0xC0) != 0x80)
                    return false;
                if (i == 1)
                    aSecond = aByte;
                aValue = aValue * 64 + static_cast<uint32_t>(aByte & 0x3F);
            }

            switch (aLength)
            {
            case 2:
                if ((aLead & 0x3E) == 0)
                    return false;
                break;
            case 3:
                if ((aLead & 0x1F) == 0 && (aSecond & 0x20) == 0)
                    return false;
                break;
            case 4:
                if ((aLead & 0x0F) == 0 && (aSecond & 0x30) == 0)
                    return false;
                break;
            case 5:
                if ((aLead & 0x07) == 0 && (aSecond & 0x38) == 0)
                    return false;
                break;
            }
        }

        if ((aValue >= 0xD800 && aValue <= 0xDFFF) || aValue == 0xFFFE || aValue == 0xFFFF)
            return false;
        if (aValue == 0xFEFF && mFirstChar)
        {
            mFirstChar = false;
            continue;
        }
        *theChar = static_cast<wchar_t>(aValue);
        *error = false;
        return true;
    }
}

bool XMLParser::GetEscapedChar(wchar_t* theChar, bool* error)
{
    // The text is whole in the buffer and every escape complete: the five bytes are read at once.
    if (mReadPos >= mReadLen)
        return false;
    const unsigned char* aBytes = mReadBuffer.data() + mReadPos;
    if (aBytes[0] < 0x80)
    {
        *theChar = static_cast<wchar_t>(aBytes[0]);
        mReadPos++;
        return true;
    }
    if (mReadLen - mReadPos < 5)
    {
        mReadPos = mReadLen;
        return false;
    }
    uint32_t aValue = static_cast<uint32_t>(aBytes[1]) | static_cast<uint32_t>(aBytes[2]) << 8 |
                      static_cast<uint32_t>(aBytes[3]) << 16 | static_cast<uint32_t>(aBytes[4]) << 24;
    mReadPos += 5;
    *theChar = static_cast<wchar_t>(aValue);
    return true;
}

bool XMLParser::GetUTF16Char(wchar_t* theChar, bool* error)
{
    // Units are taken little-endian, which with the byte-order mark's test below reads FF FE files as
    // little-endian and FE FF files as big-endian.
    auto aReadUnit = [this](uint32_t* theUnit)
    {
        int aLow = ReadByte();
        if (aLow < 0)
            return false;
        int aHigh = ReadByte();
        if (aHigh < 0)
            return false;
        *theUnit = static_cast<uint32_t>(aLow | (aHigh << 8));
        if (mByteSwap)
            *theUnit = ((*theUnit & 0xFF) << 8) | (*theUnit >> 8);
        return true;
    };

    uint32_t aUnit;
    if (!aReadUnit(&aUnit))
        return false;
    if (mFirstChar)
    {
        mFirstChar = false;
        if (aUnit == 0xFEFF || aUnit == 0xFFFE)
        {
            mByteSwap = aUnit == 0xFFFE;
            if (!aReadUnit(&aUnit))
                return false;
        }
    }

    if ((aUnit & 0xD800) == 0xD800)
    {
        uint32_t aSecond;
        if (!aReadUnit(&aSecond) || (aSecond & 0xDC00) != 0xDC00)
            return false;
        aUnit = (((aUnit & ~0xD800u) << 10) | (aSecond & ~0xDC00u)) + 0x10000;
    }
    *theChar = static_cast<wchar_t>(aUnit);
    return true;
}

bool XMLParser::ReadChar(wchar_t* theChar)
{
    if (!mBufferedText.empty())
    {
        *theChar = mBufferedText.back();
        mBufferedText.pop_back();
        return true;
    }
    if (mFile == nullptr && !mStringSource)
        return false;

    bool anError = false;
    if ((this->*mGetCharFunc)(theChar, &anError))
        return true;
    if (anError)
        Fail("Illegal Character");
    return false;
}

// ---- Pending attribute text ----

void XMLParser::PendingText::Clear()
{
    mNarrow.clear();
    mWide.clear();
    mIsWide = false;
    mHasAmpersand = false;
}

bool XMLParser::PendingText::IsSlash() const
{
    return mIsWide ? (mWide.size() == 1 && mWide[0] == L'/') : (mNarrow.size() == 1 && mNarrow[0] == '/');
}

void XMLParser::PendingText::Push(wchar_t theChar)
{
    if (!mIsWide && theChar >= 0 && theChar <= 0xFF)
    {
        mNarrow.push_back(static_cast<char>(theChar));
        mHasAmpersand |= theChar == L'&';
        return;
    }
    if (!mIsWide)
    {
        mWide = StringToWString(mNarrow);
        mIsWide = true;
    }
    mWide.push_back(theChar);
}

void XMLParser::PendingText::Append(const unsigned char* theBytes, size_t theCount, bool hasAmpersand)
{
    if (!mIsWide)
    {
        mNarrow.append(reinterpret_cast<const char*>(theBytes), theCount);
        mHasAmpersand |= hasAmpersand;
    }
    else
    {
        mWide.append(theBytes, theBytes + theCount);
    }
}

std::string XMLParser::PendingText::Decoded() const
{
    // With every character in 0..255, decoding the narrow text equals decoding the wide one and narrowing.
    if (mIsWide)
        return WStringToVexaString(XMLDecodeString(mWide));
    if (mHasAmpersand)
        return XMLDecodeString(mNarrow);
    return mNarrow;
}

// ---- Attributes ----

XMLParser::AttributeItr XMLParser::InsertAttribute(XMLElement* theElement, std::string&& theKey,
                                                   std::string&& theValue)
{
    XMLElement::XMLParserAttributeMap& aMap = theElement->mAttributes;
    bool isSlash = theKey.size() == 1 && theKey[0] == '/';
    AttributeItr anItr = aMap.lower_bound(theKey);
    if (anItr != aMap.end() && anItr->first == theKey)
    {
        anItr->second = std::move(theValue);
    }
    else if (!mSpareNodes.empty())
    {
        auto aNode = std::move(mSpareNodes.back());
        mSpareNodes.pop_back();
        aNode.key() = std::move(theKey);
        aNode.mapped() = std::move(theValue);
        anItr = aMap.insert(anItr, std::move(aNode));
    }
    else
    {
        anItr = aMap.emplace_hint(anItr, std::move(theKey), std::move(theValue));
    }
    if (!isSlash)
        theElement->mAttributeOrder.push_back(anItr);
    return anItr;
}

bool XMLParser::AddAttribute(XMLElement* theElement, const std::string& theAttributeKey,
                             const std::string& theAttributeValue)
{
    size_t aCount = theElement->mAttributes.size();
    InsertAttribute(theElement, std::string(theAttributeKey), std::string(theAttributeValue));
    return theElement->mAttributes.size() != aCount;
}

size_t XMLParser::AddPendingAttribute()
{
    if (mPendingCount == mPendingAttributes.size())
        mPendingAttributes.emplace_back();
    PendingAttribute& anAttribute = mPendingAttributes[mPendingCount++];
    anAttribute.mKey = mAttributeKey.Decoded();
    anAttribute.mValue = mAttributeValue.Decoded();
    anAttribute.mValueHasAmpersand = mAttributeValue.mIsWide || mAttributeValue.mHasAmpersand;
    return mPendingCount - 1;
}

bool XMLParser::ReuseAttributeMap(XMLElement* theElement)
{
    size_t aCount = mPendingCount;
    if (aCount != mRecordedRanks.size() || mSpareMap.size() != mRecordedSize)
        return false;
    AttributeItr* aSorted = mSortedItrs;
    size_t j = 0;
    for (AttributeItr anItr = mSpareMap.begin(); anItr != mSpareMap.end(); ++anItr)
        aSorted[j++] = anItr;
    // The recorded positions cover every entry, so equal names at all of them mean equal name sets.
    for (size_t i = 0; i < aCount; i++)
    {
        if (!SameText(mPendingAttributes[i].mKey, aSorted[mRecordedRanks[i]]->first))
            return false;
    }

    theElement->mAttributes.swap(mSpareMap);
    for (size_t i = 0; i < aCount; i++)
    {
        AttributeItr anItr = aSorted[mRecordedRanks[i]];
        theElement->mAttributeOrder.push_back(anItr);
        if (!mRecordedFinal[i])
            continue; // a later attribute of the same name gives the value
        std::string& aValue = mPendingAttributes[i].mValue;
        // Short texts are copied once; swapping two of them would copy each.
        if (aValue.size() < 16)
            anItr->second.assign(aValue);
        else
            anItr->second.swap(aValue);
    }
    return true;
}

void XMLParser::RecordAttributeMap(XMLElement* theElement)
{
    mRecordedRanks.clear();
    mRecordedSize = 0;
    size_t aCount = mPendingCount;
    // Every name has its entry in the order list only when none is "/".
    if (aCount > kMaxRecordedAttributes || theElement->mAttributeOrder.size() != aCount)
        return;

    AttributeItr* aSorted = mSortedItrs;
    size_t aSize = 0;
    for (AttributeItr anItr = theElement->mAttributes.begin(); anItr != theElement->mAttributes.end();
         ++anItr)
        aSorted[aSize++] = anItr;
    for (size_t i = 0; i < aCount; i++)
    {
        size_t aRank = 0;
        while (aSorted[aRank] != theElement->mAttributeOrder[i])
            aRank++;
        mRecordedRanks.push_back(static_cast<uint8_t>(aRank));
    }
    mRecordedFinal.assign(aCount, true);
    for (size_t i = 0; i < aCount; i++)
    {
        for (size_t k = i + 1; k < aCount; k++)
            mRecordedFinal[i] = mRecordedFinal[i] && mRecordedRanks[k] != mRecordedRanks[i];
    }
    mRecordedSize = aSize;
}

void XMLParser::StoreAttributes(XMLElement* theElement)
{
    if (mPendingCount == 0 || ReuseAttributeMap(theElement))
    {
        mPendingCount = 0;
        return;
    }
    for (size_t i = 0; i < mPendingCount; i++)
    {
        AddAttribute(theElement, mPendingAttributes[i].mKey, mPendingAttributes[i].mValue);
    }
    RecordAttributeMap(theElement);
    mPendingCount = 0;
}

// ---- Events ----

void XMLParser::ResetElement(XMLElement* theElement)
{
    const size_t kMaxSpareNodes = 64;
    theElement->mType = XMLElement::TYPE_NONE;
    theElement->mSection = mSection;
    theElement->mValue.clear();
    theElement->mInstruction.clear();
    theElement->mAttributeOrder.clear();
    mPendingCount = 0;
    if (!theElement->mAttributes.empty())
    {
        // The element's entries are kept for the next start tag; older spare entries become spare nodes.
        while (!mSpareMap.empty() && mSpareNodes.size() < kMaxSpareNodes)
            mSpareNodes.push_back(mSpareMap.extract(mSpareMap.begin()));
        mSpareMap.clear();
        mSpareMap.swap(theElement->mAttributes);
    }
}

bool XMLParser::ReAddWithoutSlash(size_t theIndex)
{
    if (!EndsWith(mPendingAttributes[theIndex].mValue, '/'))
        return false;
    if (mPendingCount == mPendingAttributes.size())
        mPendingAttributes.emplace_back();
    const PendingAttribute& aLast = mPendingAttributes[theIndex];
    PendingAttribute& anAttribute = mPendingAttributes[mPendingCount++];
    if (!SameText(anAttribute.mKey, aLast.mKey))
        anAttribute.mKey = aLast.mKey;
    anAttribute.mValue.assign(aLast.mValue, 0, aLast.mValue.size() - 1);
    anAttribute.mValueHasAmpersand = aLast.mValueHasAmpersand;
    if (anAttribute.mValueHasAmpersand)
        anAttribute.mValue = XMLDecodeString(anAttribute.mValue);
    return true;
}

void XMLParser::OpenSection(const std::string& theName, bool isSelfClosing)
{
    if (isSelfClosing)
    {
        if (mBufferedText.empty() && IsPlainName(theName, &mPendingEndTagDecodes))
        {
            mPendingEndTag = true;
        }
        else
        {
            mBufferedText.push_back(L'>');
            for (auto anItr = theName.rbegin(); anItr != theName.rend(); ++anItr)
                mBufferedText.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*anItr)));
            mBufferedText.push_back(L'/');
            mBufferedText.push_back(L'<');
        }
    }
    if (!mSection.empty())
        mSection.push_back('/');
    mSection += theName;
}

// Reads a whole tag of the common forms straight from the read buffer, at its '<':
//   <name>  <name/>  <name />  <name a="v" ...>  <name a="v" .../>  <name a="v" ... />  </name>  </name >
// with white space (line feeds too) between the parts. Every other form, an end tag that does not match,
// and a tag running past the buffered bytes are left to the character-by-character steps: false, with
// nothing consumed. The event is exactly what those steps would give.
bool XMLParser::ReadCommonTag(XMLElement* theElement)
{
    const unsigned char* aClasses = mByteClasses;
    const unsigned char* anEnd = mReadBuffer.data() + mReadLen;
    const unsigned char* aPos = mReadBuffer.data() + mReadPos + 1;
    int32_t aLines = 0;
    bool isEndTag = *aPos == '/';
    if (isEndTag)
        aPos++;

    const unsigned char* aName = aPos;
    bool aNameAmpersand = false;
    aPos = ScanRun<kRunPlain, false, true, false>(aPos, anEnd, aClasses, &aLines, &aNameAmpersand);
    size_t aNameLength = static_cast<size_t>(aPos - aName);
    if (aNameLength == 0 || (aNameLength == 3 && aName[0] == '!' && aName[1] == '-' && aName[2] == '-'))
        return false;

    bool aSlashAttribute = false;
    bool aSlashAfterName = false;
    for (;;)
    {
        const unsigned char* aSpace = aPos;
        aPos = ScanRun<kRunSpace, true, false, false>(aPos, anEnd, aClasses, &aLines, &aNameAmpersand);
        bool hadSpace = aPos != aSpace;
        if (*aPos == '>' && aPos != anEnd)
            break;
        if (isEndTag)
        {
            mPendingCount = 0;
            return false;
        }
        if (*aPos == '/' && aPos[1] == '>' && aPos + 1 != anEnd)
        {
            if (hadSpace)
                aSlashAttribute = true; // " />": a pending name "/" closes the tag
            else if (mPendingCount == 0)
                aSlashAfterName = true; // "<name/>"
            else
                mPendingAttributes[mPendingCount - 1].mValue.push_back('/'); // taken into the value
            aPos++;
            break;
        }

        const unsigned char* aKey = aPos;
        bool aKeyAmpersand = false;
        aPos = ScanRun<kRunPlain, false, true, false>(aPos, anEnd, aClasses, &aLines, &aKeyAmpersand);
        if (!hadSpace || aPos == aKey || aPos[0] != '=' || aPos[1] != '"' || aPos + 1 >= anEnd)
        {
            mPendingCount = 0;
            return false;
        }
        aPos += 2;
        const unsigned char* aValue = aPos;
        bool aValueAmpersand = false;
        aPos = ScanRun<kRunQuoted, true, true, true>(aPos, anEnd, aClasses, &aLines, &aValueAmpersand);
        if (aPos == anEnd || *aPos != '"')
        {
            mPendingCount = 0;
            return false;
        }

        if (mPendingCount == mPendingAttributes.size())
            mPendingAttributes.emplace_back();
        PendingAttribute& anAttribute = mPendingAttributes[mPendingCount++];
        size_t aKeyLength = static_cast<size_t>(aValue - 2 - aKey);
        // The entry usually still holds this name from the tag before.
        if (aKeyAmpersand || anAttribute.mKey.size() != aKeyLength ||
            !std::equal(aKey, aKey + aKeyLength, anAttribute.mKey.begin(),
                        [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
            anAttribute.mKey.assign(reinterpret_cast<const char*>(aKey), aKeyLength);
        if (aKeyAmpersand)
            anAttribute.mKey = XMLDecodeString(anAttribute.mKey);
        anAttribute.mValue.assign(reinterpret_cast<const char*>(aValue), aPos - aValue);
        if (aValueAmpersand)
            anAttribute.mValue = XMLDecodeString(anAttribute.mValue);
        anAttribute.mValueHasAmpersand = aValueAmpersand;
        aPos++;
    }

    std::string& aText = theElement->mValue;
    aText.assign(reinterpret_cast<const char*>(aName), aNameLength);
    if (isEndTag)
    {
        size_t aSlash = mSection.rfind('/');
        size_t aNameStart = aSlash == std::string::npos ? 0 : aSlash + 1;
        if (mSection.empty() || mSection.compare(aNameStart, std::string::npos, aText) != 0)
        {
            aText.clear();
            return false;
        }
        mSection.resize(aSlash == std::string::npos ? 0 : aSlash);
        theElement->mType = XMLElement::TYPE_END;
    }
    else
    {
        bool isSelfClosing = aSlashAttribute || aSlashAfterName;
        if (!aSlashAttribute && mPendingCount > 0)
            isSelfClosing = ReAddWithoutSlash(mPendingCount - 1);
        OpenSection(aText, isSelfClosing);
        theElement->mType = XMLElement::TYPE_START;
        StoreAttributes(theElement);
    }
    if (aNameAmpersand)
        aText = XMLDecodeString(aText);
    mLineNum += aLines;
    mReadPos = static_cast<size_t>(aPos + 1 - mReadBuffer.data());
    return true;
}

bool XMLParser::NextElement(XMLElement* theElement)
{
    for (;;)
    {
        ResetElement(theElement);
        int32_t& aType = theElement->mType;
        std::string& aValue = theElement->mValue;

        if (mPendingEndTag)
        {
            // What reading the pushed-back "</name>" would give: an end tag closing the innermost element.
            mPendingEndTag = false;
            size_t aSlash = mSection.rfind('/');
            size_t aNameStart = aSlash == std::string::npos ? 0 : aSlash + 1;
            aType = XMLElement::TYPE_END;
            aValue.assign(mSection, aNameStart, std::string::npos);
            mSection.resize(aSlash == std::string::npos ? 0 : aSlash);
            if (mPendingEndTagDecodes)
                aValue = XMLDecodeString(aValue);
            return true;
        }

        bool hasSpace = false;
        bool inQuote = false;
        bool gotEndQuote = false;
        bool doingAttribute = false;
        bool attributeValue = false;
        bool aValueHasAmpersand = false;
        mAttributeKey.Clear();
        mAttributeValue.Clear();
        bool hasLastAttribute = false;
        size_t aLastAttribute = 0;

        bool aComplete = false;
        while (!aComplete)
        {
            // ---- Runs of plain bytes of the file ----
            // Each run below is taken exactly as the character-by-character steps further down would take
            // it; a character a run cannot take ends the run and goes through those steps.
            if (mBulkByteLimit != 0 && mReadPos < mReadLen && mBufferedText.empty())
            {
                const unsigned char* aStart = mReadBuffer.data() + mReadPos;
                const unsigned char* anEnd = mReadBuffer.data() + mReadLen;
                const unsigned char* aPos = aStart;
                const unsigned char* aClasses = mByteClasses;
                bool anAmpersand = false;
                unsigned char aFirst = *aStart;

                if (aType == XMLElement::TYPE_COMMENT ||
                    (aType == XMLElement::TYPE_INSTRUCTION && !theElement->mInstruction.empty()))
                {
                    aPos = ScanRun<kRunComment, true, false, true>(aPos, anEnd, aClasses, &mLineNum,
                                                                   &anAmpersand);
                    theElement->mInstruction.append(reinterpret_cast<const char*>(aStart), aPos - aStart);
                }
                else if (aType == XMLElement::TYPE_INSTRUCTION)
                {
                    aPos = ScanRun<kRunTarget, false, true, true>(aPos, anEnd, aClasses, &mLineNum,
                                                                  &anAmpersand);
                    aValue.append(reinterpret_cast<const char*>(aStart), aPos - aStart);
                    aValueHasAmpersand |= anAmpersand;
                }
                else if (aFirst == '"' && (aType == XMLElement::TYPE_START || aType == XMLElement::TYPE_END))
                {
                    // Quotes in tags are not stored; they only group what lies between them.
                    inQuote = !inQuote;
                    if (!inQuote)
                        gotEndQuote = true;
                    aPos++;
                }
                else if (inQuote)
                {
                    if (!hasSpace)
                    {
                        bool isAttribute = aType == XMLElement::TYPE_START && doingAttribute;
                        aPos = ScanRun<kRunQuoted, true, true, true>(aPos, anEnd, aClasses, &mLineNum,
                                                                     &anAmpersand, !isAttribute);
                        if (!isAttribute)
                        {
                            aValue.append(reinterpret_cast<const char*>(aStart), aPos - aStart);
                            aValueHasAmpersand |= anAmpersand;
                        }
                        else if (attributeValue)
                        {
                            mAttributeValue.Append(aStart, aPos - aStart, anAmpersand);
                        }
                        else
                        {
                            mAttributeKey.Append(aStart, aPos - aStart, anAmpersand);
                        }
                    }
                }
                else if ((aClasses[aFirst] & kRunSpace) || aFirst == '\n')
                {
                    if (!(aType == XMLElement::TYPE_START && IsCommentOpener(aValue)))
                    {
                        aPos = ScanRun<kRunSpace, true, false, false>(aPos, anEnd, aClasses, &mLineNum,
                                                                      &anAmpersand);
                        if (!aValue.empty())
                            hasSpace = true;
                        if (aType == XMLElement::TYPE_NONE && *aPos == '<' && aPos != anEnd)
                        {
                            // White space before a tag: nothing of it is kept.
                            mReadPos += static_cast<size_t>(aPos - aStart);
                            if (ReadCommonTag(theElement))
                                return true;
                            continue;
                        }
                    }
                }
                else if ((aClasses[aFirst] & kRunPlain) || (aFirst == '&' && aFirst < mBulkByteLimit))
                {
                    if (aType == XMLElement::TYPE_START && hasSpace)
                    {
                        // A plain character after white space in a start tag (never '='): a new attribute
                        // begins unless an attribute value is still waiting for its first character.
                        if (!doingAttribute || !attributeValue || !mAttributeValue.Empty() || gotEndQuote)
                        {
                            if (doingAttribute)
                            {
                                AddPendingAttribute();
                                mAttributeKey.Clear();
                                mAttributeValue.Clear();
                                hasLastAttribute = false;
                            }
                            doingAttribute = true;
                            attributeValue = false;
                        }
                        hasSpace = false;
                    }
                    aPos = ScanRun<kRunPlain, false, true, false>(aPos, anEnd, aClasses, &mLineNum,
                                                                  &anAmpersand);
                    if (aType == XMLElement::TYPE_NONE)
                        aType = XMLElement::TYPE_ELEMENT;
                    if (aType == XMLElement::TYPE_START && doingAttribute)
                    {
                        if (attributeValue)
                            mAttributeValue.Append(aStart, aPos - aStart, anAmpersand);
                        else
                            mAttributeKey.Append(aStart, aPos - aStart, anAmpersand);
                    }
                    else
                    {
                        if (hasSpace)
                        {
                            aValue.push_back(' ');
                            hasSpace = false;
                        }
                        aValue.append(reinterpret_cast<const char*>(aStart), aPos - aStart);
                        aValueHasAmpersand |= anAmpersand;
                    }
                }
                else if (aFirst == '=' && aType == XMLElement::TYPE_START && doingAttribute && !hasSpace)
                {
                    attributeValue = true;
                    gotEndQuote = false;
                    aPos++;
                }
                else if (aFirst == '<')
                {
                    if (aType == XMLElement::TYPE_ELEMENT)
                        break; // the '<' that ends a text stays in the file for the next event
                    if (aType == XMLElement::TYPE_NONE)
                    {
                        if (ReadCommonTag(theElement))
                            return true;
                        aType = XMLElement::TYPE_START;
                        aPos++;
                    }
                }

                if (aPos != aStart)
                {
                    mReadPos += static_cast<size_t>(aPos - aStart);
                    continue;
                }
            }

            // ---- One character ----
            wchar_t c;
            if (mBulkByteLimit != 0 && mReadPos < mReadLen && mBufferedText.empty() &&
                mReadBuffer[mReadPos] < mBulkByteLimit)
            {
                c = static_cast<wchar_t>(mReadBuffer[mReadPos++]);
            }
            else if (!ReadChar(&c))
            {
                if (aType != XMLElement::TYPE_NONE)
                    Fail("Unexpected End of File");
                return false;
            }
            if (c == L'\n')
                mLineNum++;

            if (aType == XMLElement::TYPE_COMMENT)
            {
                std::string& aText = theElement->mInstruction;
                aText.push_back(static_cast<char>(c));
                size_t aLen = aText.size();
                if (c == L'>' && aLen > 2 && aText[aLen - 2] == '-' && aText[aLen - 3] == '-')
                {
                    aText.resize(aLen - 3);
                    aComplete = true;
                }
                continue;
            }

            if (aType == XMLElement::TYPE_INSTRUCTION)
            {
                bool isInstruction = !theElement->mInstruction.empty() || IsSpaceValue(c);
                std::string& aTarget = isInstruction ? theElement->mInstruction : aValue;
                aTarget.push_back(static_cast<char>(c));
                if (!isInstruction)
                    aValueHasAmpersand |= static_cast<char>(c) == '&';
                size_t aLen = aTarget.size();
                if (c == L'>' && aLen > 1 && aTarget[aLen - 2] == '?')
                {
                    aTarget.resize(aLen - 2);
                    aComplete = true;
                }
                continue;
            }

            bool aTake = false;
            if (c == L'"')
            {
                inQuote = !inQuote;
                if (aType == XMLElement::TYPE_NONE || aType == XMLElement::TYPE_ELEMENT)
                    aTake = true;
                if (!inQuote)
                    gotEndQuote = true;
            }
            else if (inQuote)
            {
                aTake = true;
            }
            else if (c == L'<')
            {
                if (aType == XMLElement::TYPE_ELEMENT)
                {
                    mBufferedText.push_back(L'<');
                    aComplete = true;
                }
                else if (aType == XMLElement::TYPE_NONE)
                {
                    aType = XMLElement::TYPE_START;
                }
                else
                {
                    Fail("Unexpected '<'");
                    return false;
                }
            }
            else if (c == L'>')
            {
                if (aType == XMLElement::TYPE_START)
                {
                    bool aSelfClosing = false;
                    if (mAttributeKey.IsSlash())
                    {
                        aSelfClosing = true;
                    }
                    else
                    {
                        if (!mAttributeKey.Empty())
                        {
                            aLastAttribute = AddPendingAttribute();
                            hasLastAttribute = !mPendingAttributes[aLastAttribute].mKey.empty();
                            mAttributeKey.Clear();
                            mAttributeValue.Clear();
                        }
                        if (hasLastAttribute)
                            aSelfClosing = ReAddWithoutSlash(aLastAttribute);
                        else if (EndsWith(aValue, '/'))
                        {
                            aValue.pop_back();
                            aSelfClosing = true;
                        }
                    }

                    if (aSelfClosing)
                        mAttributeKey.Clear();
                    OpenSection(aValue, aSelfClosing);
                    aComplete = true;
                }
                else if (aType == XMLElement::TYPE_END)
                {
                    size_t aSlash = mSection.rfind('/');
                    if (aSlash == std::string::npos && mSection.empty())
                    {
                        Fail("Unexpected End");
                        return false;
                    }
                    size_t aNameStart = aSlash == std::string::npos ? 0 : aSlash + 1;
                    if (mSection.compare(aNameStart, std::string::npos, aValue) != 0)
                    {
                        Fail("End '" + aValue + "' Doesn't Match Start '" + mSection.substr(aNameStart) +
                             "'");
                        return false;
                    }
                    mSection.resize(aSlash == std::string::npos ? 0 : aSlash);
                    aComplete = true;
                }
                else
                {
                    Fail("Unexpected '>'");
                    return false;
                }
            }
            else if (c == L'/' && aType == XMLElement::TYPE_START && aValue.empty())
            {
                aType = XMLElement::TYPE_END;
            }
            else if (c == L'?' && aType == XMLElement::TYPE_START && aValue.empty())
            {
                aType = XMLElement::TYPE_INSTRUCTION;
            }
            else if (IsSpaceByte(static_cast<unsigned int>(c) & 0xFF))
            {
                if (!aValue.empty())
                    hasSpace = true;
                if (aType == XMLElement::TYPE_START && IsCommentOpener(aValue))
                    aType = XMLElement::TYPE_COMMENT;
            }
            else if (static_cast<int32_t>(c) <= 32)
            {
                Fail("Illegal Character");
                return false;
            }
            else
            {
                aTake = true;
            }

            if (!aTake)
                continue;

            if (aType == XMLElement::TYPE_NONE)
                aType = XMLElement::TYPE_ELEMENT;

            if (aType == XMLElement::TYPE_START)
            {
                if (hasSpace && (!doingAttribute || (!attributeValue && c != L'=') ||
                                 (attributeValue && (!mAttributeValue.Empty() || gotEndQuote))))
                {
                    if (doingAttribute)
                    {
                        AddPendingAttribute();
                        mAttributeKey.Clear();
                        mAttributeValue.Clear();
                        hasLastAttribute = false;
                    }
                    else
                    {
                        doingAttribute = true;
                    }
                    attributeValue = false;
                }
                hasSpace = false;

                if (doingAttribute)
                {
                    if (c == L'=')
                    {
                        attributeValue = true;
                        gotEndQuote = false;
                    }
                    else if (attributeValue)
                    {
                        mAttributeValue.Push(c);
                    }
                    else
                    {
                        mAttributeKey.Push(c);
                    }
                    continue;
                }
            }
            else if (hasSpace)
            {
                aValue.push_back(' ');
                hasSpace = false;
            }
            aValue.push_back(static_cast<char>(c));
            aValueHasAmpersand |= static_cast<char>(c) == '&';
        }

        if (!mAttributeKey.Empty())
            AddPendingAttribute();
        StoreAttributes(theElement);
        if (aValueHasAmpersand)
            aValue = XMLDecodeString(aValue);

        if (aType != XMLElement::TYPE_COMMENT || mAllowComments)
            return true;
    }
}

} // namespace Vexa
