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
// Room after the last byte read: its terminating 0, and whole blocks read from any position up to that 0 (64
// bytes for classifying a tag, see TagBytes; 16 for the byte runs and the short texts), with a margin.
const size_t kReadPadding = 64 + 16;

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

// ---- Short texts ----
// Attribute names and values are mostly a few bytes long: comparing and copying them through the C library
// costs a call and a dispatch on the length each time. Up to 16 bytes are taken in one vector step instead
// where 16 bytes can be read at the source and written at the target: a string's buffer holds capacity() + 1
// bytes, and bytes in the read buffer are followed by its padding (the caller says which bytes are).
const size_t kShortText = 16;

inline bool HoldsShortBlock(const std::string& theText)
{
    return theText.capacity() + 1 >= kShortText;
}

inline bool SameBytes(const std::string& theText, const char* theBytes, size_t theCount, bool isPadded)
{
    if (theText.size() != theCount)
        return false;
#if defined(__SSE2__)
    if (isPadded && theCount <= kShortText && HoldsShortBlock(theText))
    {
        __m128i anEqual = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(theText.data())),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(theBytes)));
        unsigned int aDiffers =
            ~static_cast<unsigned int>(_mm_movemask_epi8(anEqual)) & ((1u << theCount) - 1);
        return aDiffers == 0;
    }
#endif
    return std::memcmp(theText.data(), theBytes, theCount) == 0;
}

// Replaces a text with the bytes. Up to 32 bytes that fit the text's buffer are copied as blocks, not by a
// library call: from 16 bytes on as two blocks of 16 that overlap in the middle (all within the bytes), below
// 16 as one block when 16 bytes can be read at the source (see SameBytes) and the buffer holds 16. The length
// is set first (within the capacity, so the buffer stays), then the bytes go in, and the terminator is put
// back where the block went past it.
[[gnu::always_inline]] inline void AssignBytes(std::string& theText, const char* theBytes, size_t theCount,
                                               bool isPadded)
{
#if defined(__SSE2__)
    if (theCount <= 2 * kShortText && theCount <= theText.capacity())
    {
        if (theCount >= kShortText)
        {
            __m128i aHead = _mm_loadu_si128(reinterpret_cast<const __m128i*>(theBytes));
            __m128i aTail =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(theBytes + theCount - kShortText));
            theText.resize(theCount);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(theText.data()), aHead);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(theText.data() + theCount - kShortText), aTail);
            return;
        }
        if (isPadded && HoldsShortBlock(theText))
        {
            // Emptied, lengthened to 16 and shortened to the new length: resizing straight to it takes a
            // different way for a longer and a shorter text, which values of varying lengths make the
            // processor guess wrong, and lengthening by a count known only at run time calls the library to
            // fill the new bytes, where a fixed 16 is filled by one store wherever the lengthening is
            // compiled inline (as in storing attribute values).
            theText.clear();
            theText.append(kShortText, '\0');
            _mm_storeu_si128(reinterpret_cast<__m128i*>(theText.data()),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(theBytes)));
            theText.resize(theCount);
            return;
        }
    }
#endif
    theText.assign(theBytes, theCount);
}

// Whether XMLDecodeString changes the text: only a '&' with a ';' after it starts an entity.
inline bool ChangesWhenDecoded(const char* theText, size_t theLength)
{
    const void* anAmpersand = std::memchr(theText, '&', theLength);
    if (anAmpersand == nullptr)
        return false;
    size_t aRest = theLength - static_cast<size_t>(static_cast<const char*>(anAmpersand) - theText);
    return std::memchr(anAmpersand, ';', aRest) != nullptr;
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

// Advances over the run of bytes of one class. The byte after the last one read from the file is 0, which
// no class takes, so only the bytes that stop a run are compared with the end. Line feeds are counted,
// '&' is noted, NUL and '=' are taken where the run's caller allows them.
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

// ---- Tags classified 64 bytes at a time ----
// The parts of a tag (name, white space, attribute name, quoted value) are mostly a few bytes long. Finding
// the end of each by comparing the bytes from its start makes every part wait for the one before. Here the
// bytes are classified 64 at a time, one bit per byte in each mask, and the end of a part is found with bit
// arithmetic on masks already at hand. The bytes from the terminating 0 on stop every kind of part, so what
// lies after it in the padding never counts.
struct TagBytes
{
    const unsigned char* mBase = nullptr; // the first of the 64 bytes classified
    uint64_t mNotSpace;                   // anything but white space
    uint64_t mLineFeed;
    uint64_t mAmpersand;
    uint64_t mNameStop;  // ends a name: what kRunPlain does not take, but for '&'
    uint64_t mValueStop; // ends or interrupts a quoted value: what kRunQuoted does not take
    uint64_t mQuote;     // the quotes, which bound a value

    // Classifies the 64 bytes from there; the bytes from 0x80 on stop names and values in UTF-8.
    void Load(const unsigned char* theBase, const unsigned char* theClasses)
    {
        mBase = theBase;
#if defined(__SSE2__)
        const bool highBytesStop = (theClasses[0x80] & kRunPlain) == 0;
        uint64_t aSpace = 0, aLineFeed = 0, anAmpersand = 0, aNameStop = 0, aValueStop = 0, aQuotes = 0;
        // Unrolled, so that each block's bits are moved into place by a constant: a shift by a count held in
        // a register costs the processor several steps, and there are six of them a block.
#pragma GCC unroll 4
        for (int aBlock = 0; aBlock < 4; aBlock++)
        {
            __m128i aBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(theBase + 16 * aBlock));
            auto anEqual = [aBytes](char theByte) { return _mm_cmpeq_epi8(aBytes, _mm_set1_epi8(theByte)); };
            auto aBits = [aBlock](__m128i theMask) {
                return static_cast<uint64_t>(static_cast<unsigned int>(_mm_movemask_epi8(theMask)))
                       << (16 * aBlock);
            };
            // 9 to 13 and 32; up to 32; '<' '=' '>' '?' (3C to 3F).
            __m128i aFromTab = _mm_sub_epi8(aBytes, _mm_set1_epi8(9));
            __m128i aSpaces = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(aFromTab, _mm_set1_epi8(4)), aFromTab),
                                           anEqual(' '));
            __m128i aLow = _mm_cmpeq_epi8(_mm_min_epu8(aBytes, _mm_set1_epi8(32)), aBytes);
            __m128i aTags = _mm_cmpeq_epi8(_mm_and_si128(aBytes, _mm_set1_epi8(static_cast<char>(0xFC))),
                                           _mm_set1_epi8(0x3C));
            __m128i aQuote = anEqual('"');
            __m128i aLF = anEqual('\n');
            __m128i anAmp = anEqual('&');
            aSpace |= aBits(aSpaces);
            aLineFeed |= aBits(aLF);
            aQuotes |= aBits(aQuote);
            anAmpersand |= aBits(anAmp);
            aNameStop |= aBits(_mm_or_si128(_mm_or_si128(aLow, aTags), _mm_or_si128(aQuote, anEqual('/'))));
            aValueStop |= aBits(_mm_or_si128(_mm_or_si128(aQuote, anEqual('=')),
                                             _mm_or_si128(_mm_or_si128(anAmp, aLF), anEqual(0))));
            if (highBytesStop)
            {
                aNameStop |= aBits(aBytes);
                aValueStop |= aBits(aBytes);
            }
        }
        mNotSpace = ~aSpace;
        mLineFeed = aLineFeed;
        mAmpersand = anAmpersand;
        mNameStop = aNameStop;
        mValueStop = aValueStop;
        mQuote = aQuotes;
#else
        mNotSpace = mLineFeed = mAmpersand = mNameStop = mValueStop = mQuote = 0;
        for (int i = 0; i < 64; i++)
        {
            unsigned char aByte = theBase[i];
            uint64_t aBit = uint64_t(1) << i;
            mNotSpace |= IsSpaceByte(aByte) ? 0 : aBit;
            mLineFeed |= aByte == '\n' ? aBit : 0;
            mAmpersand |= aByte == '&' ? aBit : 0;
            mNameStop |= (theClasses[aByte] & kRunPlain) || aByte == '&' ? 0 : aBit;
            mValueStop |= (theClasses[aByte] & kRunQuoted) ? 0 : aBit;
            mQuote |= aByte == '"' ? aBit : 0;
        }
#endif
    }

    // The first byte from there on whose bit is set in the stop mask. Where the stops let them pass, the line
    // feeds passed are added to the line count and a '&' passed is noted.
    template <uint64_t TagBytes::*theStops, bool countsLines, bool notesAmpersands>
    const unsigned char* Skip(const unsigned char* thePos, int32_t* theLines, bool* theAmpersand,
                              const unsigned char* theClasses)
    {
        for (;;)
        {
            size_t anOffset = static_cast<size_t>(thePos - mBase);
            if (anOffset >= 64)
            {
                Load(thePos, theClasses);
                anOffset = 0;
            }
            uint64_t aStops = (this->*theStops) >> anOffset;
            if (countsLines || notesAmpersands)
            {
                // The bits of the bytes passed, counted from thePos.
                uint64_t aPassed = aStops != 0 ? (aStops & (~aStops + 1)) - 1 : ~uint64_t(0) >> anOffset;
                uint64_t aLineFeeds = (mLineFeed >> anOffset) & aPassed;
                if (countsLines && aLineFeeds != 0)
                    *theLines += __builtin_popcountll(aLineFeeds);
                if (notesAmpersands)
                    *theAmpersand |= ((mAmpersand >> anOffset) & aPassed) != 0;
            }
            if (aStops != 0)
                return thePos + __builtin_ctzll(aStops);
            thePos = mBase + 64;
        }
    }

    // An attribute of the plain form name="value" at thePos (a position a skip returned, so within the 64
    // bytes), whole within the 64 bytes: a name up to '=', the opening quote right after it, and the next
    // quote closing a value that holds nothing a value stops at. Both quotes come from the quote bits at
    // once, so that the end of the attribute is not found by finding the ends of its name and its value one
    // after the other. Returns the length of the name and the offsets of the quotes from thePos, noting a
    // '&' in the name; false, with nothing noted, for every other form.
    bool PlainAttribute(const unsigned char* thePos, unsigned int* theKeyLength, unsigned int* theOpen,
                        unsigned int* theClose, bool* theAmpersand) const
    {
        size_t anOffset = static_cast<size_t>(thePos - mBase);
        uint64_t aQuotes = mQuote >> anOffset;
        uint64_t aLaterQuotes = aQuotes & (aQuotes - 1);
        if (aLaterQuotes == 0)
            return false;
        // The opening quote stops the name at the latest.
        unsigned int aKeyLength = static_cast<unsigned int>(__builtin_ctzll(mNameStop >> anOffset));
        unsigned int anOpen = static_cast<unsigned int>(__builtin_ctzll(aQuotes));
        unsigned int aClose = static_cast<unsigned int>(__builtin_ctzll(aLaterQuotes));
        // The bytes between the quotes (anOpen < aClose < 64).
        uint64_t aValue = ((uint64_t(1) << aClose) - 1) & ~((uint64_t(2) << anOpen) - 1);
        if (aKeyLength == 0 || aKeyLength + 1 != anOpen || thePos[aKeyLength] != '=' ||
            ((mValueStop >> anOffset) & aValue) != 0)
            return false;
        *theAmpersand |= ((mAmpersand >> anOffset) & ((uint64_t(1) << aKeyLength) - 1)) != 0;
        *theKeyLength = aKeyLength;
        *theOpen = anOpen;
        *theClose = aClose;
        return true;
    }

    // Whether an attribute at thePos (within the 64 bytes) may end past them where classifying again from
    // thePos would show its end: fewer than two quotes lie from there on, and thePos is not the first byte.
    bool QuotesRunPast(const unsigned char* thePos) const
    {
        size_t anOffset = static_cast<size_t>(thePos - mBase);
        uint64_t aQuotes = mQuote >> anOffset;
        return anOffset != 0 && (aQuotes & (aQuotes - 1)) == 0;
    }
};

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
    // A file attached before is closed rather than left open for the rest of the run. The end tag still due
    // after a self-closing tag stays to be read first, as pushed-back text, as it would have been read.
    if (mFile != nullptr)
        p_fclose(mFile);
    if (mPendingEndTag)
    {
        mPendingEndTag = false;
        PushBackEndTag(mSection.substr(mSection.size() - mPendingEndTagLength));
    }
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
    // The bytes of a long text go past the cache (streaming stores) where the output is aligned, as the
    // read buffer is: parsing reads them back only later, and writing them through the cache would first
    // fetch every line of the output from memory, competing with the reading of the text four times their
    // size. A short text's bytes stay in the cache for the parsing that follows.
    const size_t kStreamedText = 512 * 1024;
    const bool isStreamed = theCount >= kStreamedText && reinterpret_cast<uintptr_t>(theOut) % 16 == 0;
    bool isNarrow = true;
    for (; i + 16 <= theCount; i += 16)
    {
        const __m128i* aSource = reinterpret_cast<const __m128i*>(theText + i);
        __m128i a = _mm_loadu_si128(aSource);
        __m128i b = _mm_loadu_si128(aSource + 1);
        __m128i c = _mm_loadu_si128(aSource + 2);
        __m128i d = _mm_loadu_si128(aSource + 3);
        __m128i aHigh = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(aHigh, 8), _mm_setzero_si128())) != 0xFFFF)
        {
            isNarrow = false;
            break;
        }
        __m128i aBytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
        __m128i* aTarget = reinterpret_cast<__m128i*>(theOut + i);
        if (isStreamed)
            _mm_stream_si128(aTarget, aBytes);
        else
            _mm_storeu_si128(aTarget, aBytes);
    }
    // Streaming stores are ordered with the ones that follow only after a fence.
    _mm_sfence();
    if (!isNarrow)
        return false;
#endif
    for (; i < theCount; i++)
    {
        if (theText[i] < 0 || theText[i] > 0xFF)
            return false;
        theOut[i] = static_cast<unsigned char>(theText[i]);
    }
    return true;
}

// How many characters of a text are outside 0..0x7F (negative ones too).
size_t CountEscaped(const wchar_t* theText, size_t theCount)
{
    size_t aBelow = 0;
    size_t i = 0;
#if defined(__SSE2__)
    __m128i aTally = _mm_setzero_si128(); // characters below 0x80 in each of the four lanes
    for (; i + 4 <= theCount; i += 4)
    {
        __m128i aChars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(theText + i));
        aTally = _mm_sub_epi32(aTally, _mm_cmpeq_epi32(_mm_srli_epi32(aChars, 7), _mm_setzero_si128()));
    }
    uint32_t aLanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aLanes), aTally);
    aBelow = size_t(aLanes[0]) + aLanes[1] + aLanes[2] + aLanes[3];
#endif
    for (; i < theCount; i++)
        aBelow += static_cast<uint32_t>(theText[i]) < 0x80 ? 1 : 0;
    return theCount - aBelow;
}

// Writes a character in the escaped form GetEscapedChar reads; returns the position after it. Four bytes past
// the character's own may be written over.
inline unsigned char* EscapeChar(wchar_t theChar, unsigned char* theOut)
{
    uint32_t aValue = static_cast<uint32_t>(theChar);
    bool isEscaped = aValue >= 0x80;
    theOut[0] = isEscaped ? 0x80 : static_cast<unsigned char>(aValue);
    for (int i = 0; i < 4; i++)
        theOut[1 + i] = static_cast<unsigned char>(aValue >> (8 * i));
    return theOut + (isEscaped ? 5 : 1);
}

// Writes a text in the escaped form GetEscapedChar reads; the output has room for CountEscaped * 4 bytes more
// than the text has characters, and four more. Characters below 0x80 are narrowed sixteen or four at a time
// where the processor allows.
void EscapeText(const wchar_t* theText, size_t theCount, unsigned char* theOut)
{
    size_t i = 0;
#if defined(__SSE2__)
    auto allBelow0x80 = [](__m128i theChars) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(theChars, 7), _mm_setzero_si128())) == 0xFFFF;
    };
    while (i + 16 <= theCount)
    {
        const __m128i* aSource = reinterpret_cast<const __m128i*>(theText + i);
        __m128i a = _mm_loadu_si128(aSource);
        __m128i b = _mm_loadu_si128(aSource + 1);
        __m128i c = _mm_loadu_si128(aSource + 2);
        __m128i d = _mm_loadu_si128(aSource + 3);
        if (allBelow0x80(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))))
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(theOut),
                             _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
            theOut += 16;
            i += 16;
            continue;
        }
        // Some of the sixteen are escaped: four at a time.
        for (__m128i aFour : {a, b, c, d})
        {
            if (allBelow0x80(aFour))
            {
                __m128i aBytes = _mm_packus_epi16(_mm_packs_epi32(aFour, aFour), aFour);
                uint32_t aWord = static_cast<uint32_t>(_mm_cvtsi128_si32(aBytes));
                std::memcpy(theOut, &aWord, 4);
                theOut += 4;
            }
            else
            {
                for (int k = 0; k < 4; k++)
                    theOut = EscapeChar(theText[i + k], theOut);
            }
            i += 4;
        }
    }
#endif
    for (; i < theCount; i++)
        theOut = EscapeChar(theText[i], theOut);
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
    size_t aSize = theString.size() + 4 * CountEscaped(theString.data(), theString.size());
    // Emptied first, so that growing does not copy the narrowed part.
    mReadBuffer.clear();
    mReadBuffer.resize(aSize + kReadPadding);
    static_assert(kReadPadding >= 4, "room for EscapeChar");
    EscapeText(theString.data(), theString.size(), mReadBuffer.data());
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

XMLParser::AttributeItr XMLParser::InsertAttribute(XMLElement* theElement, const std::string& theKey,
                                                   const std::string& theValue)
{
    XMLElement::XMLParserAttributeMap& aMap = theElement->mAttributes;
    bool isSlash = theKey.size() == 1 && theKey[0] == '/';
    AttributeItr anItr = aMap.lower_bound(theKey);
    if (anItr != aMap.end() && anItr->first == theKey)
    {
        anItr->second = theValue;
    }
    else if (!mSpareNodes.empty())
    {
        // The spare entry's texts keep their storage: copying into them allocates nothing when they fit.
        auto aNode = std::move(mSpareNodes.back());
        mSpareNodes.pop_back();
        aNode.key() = theKey;
        aNode.mapped() = theValue;
        anItr = aMap.insert(anItr, std::move(aNode));
    }
    else
    {
        anItr = aMap.emplace_hint(anItr, theKey, theValue);
    }
    if (!isSlash)
        theElement->mAttributeOrder.push_back(anItr);
    return anItr;
}

bool XMLParser::AddAttribute(XMLElement* theElement, const std::string& theAttributeKey,
                             const std::string& theAttributeValue)
{
    size_t aCount = theElement->mAttributes.size();
    InsertAttribute(theElement, theAttributeKey, theAttributeValue);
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

bool XMLParser::SortSpareMap(size_t theCount)
{
    const MapLayout& aLayout = mLayouts[mSpareLayout];
    if (aLayout.mCount != theCount || mSpareMap.size() != aLayout.mSize)
        return false;
    size_t j = 0;
    for (AttributeItr anItr = mSpareMap.begin(); anItr != mSpareMap.end(); ++anItr)
        mSortedItrs[j++] = anItr;
    return true;
}

bool XMLParser::ReuseAttributeMap(XMLElement* theElement)
{
    size_t aCount = mAttributeTextCount;
    const AttributeText* aTexts = mAttributeTexts.data();
    // The older spare map is taken when the spare one does not have this tag's first name where it was
    // recorded: documents often alternate two kinds of tag (a level and its items).
    bool isSorted = SortSpareMap(aCount);
    if (!isSorted || !SameBytes(mSortedItrs[mLayouts[mSpareLayout].mRanks[0]]->first, aTexts[0].mKey,
                                aTexts[0].mKeyLength, aTexts[0].mKeyPadded))
    {
        if (mOlderSpareMap.empty())
            return false;
        mSpareMap.swap(mOlderSpareMap);
        std::swap(mSpareLayout, mOlderLayout);
        if (!SortSpareMap(aCount))
            return false;
    }

    // The recorded positions cover every entry, so equal names at all of them mean equal name sets. The
    // values go straight into the entries: when a name differs, the spare map's values are of no use anyway.
    MapLayout& aLayout = mLayouts[mSpareLayout];
    const uint8_t* aRanks = aLayout.mRanks;
    for (size_t i = 0; i < aCount; i++)
    {
        const AttributeText& aText = aTexts[i];
        AttributeItr anItr = mSortedItrs[aRanks[i]];
        if (!SameBytes(anItr->first, aText.mKey, aText.mKeyLength, aText.mKeyPadded))
            return false;
        // A later attribute of the same name gives the value.
        if (!aLayout.mFinal[i])
            continue;
        if (aText.mDecodeValue)
            anItr->second = XMLDecodeString(std::string(aText.mValue, aText.mValueLength));
        else
            AssignBytes(anItr->second, aText.mValue, aText.mValueLength, aText.mValuePadded);
    }

    theElement->mAttributes.swap(mSpareMap);
    for (size_t i = 0; i < aCount; i++)
        theElement->mAttributeOrder.push_back(mSortedItrs[aRanks[i]]);
    // The layout goes with its map to the element; the spare map is now the element's empty one.
    std::swap(mElementLayout, mSpareLayout);
    mLayouts[mSpareLayout].mCount = 0;
    mLayouts[mSpareLayout].mSize = 0;
    return true;
}

void XMLParser::RecordAttributeMap(XMLElement* theElement)
{
    MapLayout& aLayout = mLayouts[mElementLayout];
    aLayout.mCount = 0;
    aLayout.mSize = 0;
    size_t aCount = mAttributeTextCount;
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
        aLayout.mRanks[i] = static_cast<uint8_t>(aRank);
    }
    for (size_t i = 0; i < aCount; i++)
    {
        aLayout.mFinal[i] = true;
        for (size_t k = i + 1; k < aCount; k++)
            aLayout.mFinal[i] = aLayout.mFinal[i] && aLayout.mRanks[k] != aLayout.mRanks[i];
    }
    aLayout.mCount = aCount;
    aLayout.mSize = aSize;
}

void XMLParser::StoreAttributes(XMLElement* theElement)
{
    if (mAttributeTextCount != 0 && !ReuseAttributeMap(theElement))
    {
        for (size_t i = 0; i < mAttributeTextCount; i++)
        {
            const AttributeText& aText = mAttributeTexts[i];
            mScratchKey.assign(aText.mKey, aText.mKeyLength);
            mScratchValue.assign(aText.mValue, aText.mValueLength);
            if (aText.mDecodeValue)
                mScratchValue = XMLDecodeString(mScratchValue);
            InsertAttribute(theElement, mScratchKey, mScratchValue);
        }
        RecordAttributeMap(theElement);
    }
    mAttributeTextCount = 0;
}

void XMLParser::StorePendingAttributes(XMLElement* theElement)
{
    for (size_t i = 0; i < mPendingCount; i++)
    {
        const PendingAttribute& anAttribute = mPendingAttributes[i];
        AddAttributeText(anAttribute.mKey.data(), anAttribute.mKey.size(), anAttribute.mValue.data(),
                         anAttribute.mValue.size(), false, false);
    }
    mPendingCount = 0;
    StoreAttributes(theElement);
}

// ---- Events ----

inline void XMLParser::ResetElement(XMLElement* theElement)
{
    theElement->mType = XMLElement::TYPE_NONE;
    // A string whose buffer holds 16 bytes counts as padded.
    AssignBytes(theElement->mSection, mSection.data(), mSection.size(), HoldsShortBlock(mSection));
    theElement->mValue.clear();
    theElement->mInstruction.clear();
    theElement->mAttributeOrder.clear();
    mPendingCount = 0;
    mAttributeTextCount = 0;
    if (!theElement->mAttributes.empty())
        TakeBackAttributeMap(theElement);
}

void XMLParser::TakeBackAttributeMap(XMLElement* theElement)
{
    // The element's entries are kept for the next start tag, the spare ones become the older spare entries,
    // and older ones still become spare nodes.
    const size_t kMaxSpareNodes = 64;
    if (!mSpareMap.empty())
    {
        while (!mOlderSpareMap.empty() && mSpareNodes.size() < kMaxSpareNodes)
            mSpareNodes.push_back(mOlderSpareMap.extract(mOlderSpareMap.begin()));
        mOlderSpareMap.clear();
        mOlderSpareMap.swap(mSpareMap);
        std::swap(mOlderLayout, mSpareLayout);
    }
    mSpareMap.swap(theElement->mAttributes);
    std::swap(mSpareLayout, mElementLayout);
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

void XMLParser::PushBackEndTag(const std::string& theName)
{
    mBufferedText.push_back(L'>');
    for (auto anItr = theName.rbegin(); anItr != theName.rend(); ++anItr)
        mBufferedText.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*anItr)));
    mBufferedText.push_back(L'/');
    mBufferedText.push_back(L'<');
}

void XMLParser::OpenSection(const std::string& theName, bool isSelfClosing, const bool* thePlainNameAmpersand)
{
    if (isSelfClosing)
    {
        bool isPlain = thePlainNameAmpersand != nullptr && !theName.empty();
        if (isPlain)
            mPendingEndTagDecodes = *thePlainNameAmpersand;
        else
            isPlain = IsPlainName(theName, &mPendingEndTagDecodes);
        if (mBufferedText.empty() && isPlain)
        {
            mPendingEndTag = true;
            mPendingEndTagLength = theName.size();
        }
        else
        {
            PushBackEndTag(theName);
        }
    }
    if (!mSection.empty())
        mSection.push_back('/');
    mSection += theName;
}

// Reads a whole tag of the common forms straight from the read buffer, at its '<':
//   <name>  <name/>  <name />  <name a="v" ...>  <name a="v" .../>  <name a="v" ... />  </name>  </name >
// with white space (line feeds too) between the parts. Every other form, an end tag that does not match,
// a tag running past the buffered bytes, and the rare cases noted below are left to the character-by-
// character steps: false, with nothing consumed. The event is exactly what those steps would give. The
// attributes stay in the read buffer as attribute texts until they are stored; in an escaped text, values
// with escaped characters are narrowed into mNarrowedValues instead.
bool XMLParser::ReadCommonTag(XMLElement* theElement)
{
    const unsigned char* aClasses = mByteClasses;
    const unsigned char* anEnd = mReadBuffer.data() + mReadLen;
    const unsigned char* aPos = mReadBuffer.data() + mReadPos + 1;
    int32_t aLines = 0;
    bool isEndTag = *aPos == '/';
    if (isEndTag)
        aPos++;

    TagBytes aBytes;
    aBytes.Load(aPos, aClasses);
    const unsigned char* aName = aPos;
    bool aNameAmpersand = false;
    aPos = aBytes.Skip<&TagBytes::mNameStop, false, true>(aPos, &aLines, &aNameAmpersand, aClasses);
    size_t aNameLength = static_cast<size_t>(aPos - aName);
    if (aNameLength == 0 || (aNameLength == 3 && aName[0] == '!' && aName[1] == '-' && aName[2] == '-'))
        return false;

    const bool aNameHasAmpersand = aNameAmpersand;
    const bool isEscapedText = mGetCharFunc == &XMLParser::GetEscapedChar;
    bool aLastValueNarrowed = false;
    bool aKeysHaveAmpersand = false;
    bool aSlashAttribute = false;
    bool aSlashAfterName = false;
    bool aSlashAfterValue = false;
    for (;;)
    {
        const unsigned char* aSpace = aPos;
        aPos = aBytes.Skip<&TagBytes::mNotSpace, true, false>(aPos, &aLines, nullptr, aClasses);
        bool hadSpace = aPos != aSpace;
        if (*aPos == '>' && aPos != anEnd)
            break;
        if (isEndTag)
            return false;
        if (*aPos == '/' && aPos[1] == '>' && aPos + 1 != anEnd)
        {
            if (hadSpace)
                aSlashAttribute = true; // " />": a pending name "/" closes the tag
            else if (mAttributeTextCount == 0)
                aSlashAfterName = true; // "<name/>"
            else
                aSlashAfterValue = true; // '"/>': the '/' is taken into the last value
            aPos++;
            break;
        }

        const unsigned char* aKey = aPos;
        unsigned int aPlainKeyLength, anOpen, aClose;
        bool isPlain =
            hadSpace && aBytes.PlainAttribute(aKey, &aPlainKeyLength, &anOpen, &aClose, &aKeysHaveAmpersand);
        // Tags are often longer than 64 bytes: an attribute that runs past the classified bytes is classified
        // again from its name, so that it is found at once instead of a part at a time across two blocks.
        if (hadSpace && !isPlain && aBytes.QuotesRunPast(aKey))
        {
            aBytes.Load(aKey, aClasses);
            isPlain = aBytes.PlainAttribute(aKey, &aPlainKeyLength, &anOpen, &aClose, &aKeysHaveAmpersand);
        }
        if (isPlain)
        {
            // The common form, as the steps below would read it: no line feed, no '&' and no escaped
            // character in the value.
            AddAttributeText(reinterpret_cast<const char*>(aKey), aPlainKeyLength,
                             reinterpret_cast<const char*>(aKey + anOpen + 1), aClose - anOpen - 1, false,
                             true);
            aLastValueNarrowed = false;
            aPos = aKey + aClose + 1;
            continue;
        }
        aPos = aBytes.Skip<&TagBytes::mNameStop, false, true>(aPos, &aLines, &aKeysHaveAmpersand, aClasses);
        if (!hadSpace || aPos == aKey || aPos[0] != '=' || aPos[1] != '"' || aPos + 1 >= anEnd)
        {
            mAttributeTextCount = 0;
            return false;
        }
        size_t aKeyLength = static_cast<size_t>(aPos - aKey);
        aPos += 2;
        const unsigned char* aValue = aPos;
        bool aValueAmpersand = false;
        // In an escaped text, the value with each escaped character narrowed to its low byte; the bytes from
        // aCopied on are still to be added to it.
        std::string* aNarrowed = nullptr;
        const unsigned char* aCopied = aValue;
        for (;;)
        {
            aPos = aBytes.Skip<&TagBytes::mValueStop, false, false>(aPos, &aLines, nullptr, aClasses);
            // A quote ends the value; '&', line feeds and NUL before the end are taken into it.
            if (*aPos == '"' || aPos == anEnd)
                break;
            if (*aPos == '&')
            {
                aValueAmpersand = true;
            }
            else if (*aPos == '\n')
            {
                aLines++;
            }
            else if (*aPos == 0x80 && isEscapedText && anEnd - aPos >= 5)
            {
                if (aNarrowed == nullptr)
                {
                    if (mNarrowedValues.size() <= mAttributeTextCount)
                        mNarrowedValues.resize(mAttributeTextCount + 1);
                    aNarrowed = &mNarrowedValues[mAttributeTextCount];
                    aNarrowed->clear();
                }
                aNarrowed->append(reinterpret_cast<const char*>(aCopied),
                                  static_cast<size_t>(aPos - aCopied));
                aNarrowed->push_back(static_cast<char>(aPos[1]));
                aPos += 5;
                aCopied = aPos;
                continue;
            }
            else if (*aPos != 0)
            {
                break;
            }
            aPos++;
        }
        // Entities in a value with escaped characters are decoded on the characters themselves, which only
        // the character steps do.
        if (aPos == anEnd || *aPos != '"' || (aNarrowed != nullptr && aValueAmpersand))
        {
            mAttributeTextCount = 0;
            return false;
        }
        aLastValueNarrowed = aNarrowed != nullptr;
        if (aNarrowed != nullptr)
        {
            aNarrowed->append(reinterpret_cast<const char*>(aCopied), static_cast<size_t>(aPos - aCopied));
            AddAttributeText({reinterpret_cast<const char*>(aKey), aKeyLength, aNarrowed->data(),
                              aNarrowed->size(), false, true, HoldsShortBlock(*aNarrowed)});
        }
        else
        {
            AddAttributeText(reinterpret_cast<const char*>(aKey), aKeyLength,
                             reinterpret_cast<const char*>(aValue), static_cast<size_t>(aPos - aValue),
                             aValueAmpersand, true);
        }
        aPos++;
    }

    std::string& aText = theElement->mValue;
    AssignBytes(aText, reinterpret_cast<const char*>(aName), aNameLength, true);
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
        if (mAttributeTextCount > 0)
        {
            // A last value ending in '/' (or followed by "/>", which puts the '/' into it) is added again
            // without that '/', and the tag closes itself; not so in a tag closed by " />". Entities never
            // end in '/', so the raw value tells.
            const AttributeText& aLast = mAttributeTexts[mAttributeTextCount - 1];
            bool endsInSlash =
                !aSlashAttribute &&
                (aSlashAfterValue || (aLast.mValueLength > 0 && aLast.mValue[aLast.mValueLength - 1] == '/'));
            if (aKeysHaveAmpersand || (endsInSlash && aLast.mDecodeValue))
            {
                // Names to decode, or a value decoded twice over: the decoded attributes as the
                // character-by-character steps collect them.
                for (size_t i = 0; i < mAttributeTextCount; i++)
                {
                    const AttributeText& aSource = mAttributeTexts[i];
                    if (mPendingCount == mPendingAttributes.size())
                        mPendingAttributes.emplace_back();
                    PendingAttribute& anAttribute = mPendingAttributes[mPendingCount++];
                    anAttribute.mKey = XMLDecodeString(std::string(aSource.mKey, aSource.mKeyLength));
                    anAttribute.mValue.assign(aSource.mValue, aSource.mValueLength);
                    if (aSource.mDecodeValue)
                        anAttribute.mValue = XMLDecodeString(anAttribute.mValue);
                    // A value of wide characters is decoded again when it is added once more.
                    anAttribute.mValueHasAmpersand =
                        aSource.mDecodeValue || (i + 1 == mAttributeTextCount && aLastValueNarrowed);
                }
                mAttributeTextCount = 0;
                if (!aSlashAttribute)
                {
                    if (aSlashAfterValue)
                        mPendingAttributes[mPendingCount - 1].mValue.push_back('/');
                    isSelfClosing = ReAddWithoutSlash(mPendingCount - 1);
                }
            }
            else if (endsInSlash)
            {
                size_t aLength = aLast.mValueLength - (aSlashAfterValue ? 0 : 1);
                // A value of wide characters is decoded again, narrowed, when it is added once more.
                bool aDecode = aLastValueNarrowed && ChangesWhenDecoded(aLast.mValue, aLength);
                // Built from the last text's fields before adding, which may move the texts. A copy of the
                // whole text kept on the stack had its flags stored byte by byte and read back two at once,
                // which the processor cannot forward from the stores and makes wait.
                AddAttributeText({aLast.mKey, aLast.mKeyLength, aLast.mValue, aLength, aDecode,
                                  aLast.mKeyPadded, aLast.mValuePadded});
                isSelfClosing = true;
            }
        }
        OpenSection(aText, isSelfClosing, &aNameHasAmpersand);
        theElement->mType = XMLElement::TYPE_START;
        if (mPendingCount > 0)
            StorePendingAttributes(theElement);
        else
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

        if (mPendingEndTag)
        {
            // What reading the pushed-back "</name>" would give: an end tag closing the innermost element.
            // The name, of plain bytes (no '/'), ends the path.
            mPendingEndTag = false;
            size_t aNameStart = mSection.size() - mPendingEndTagLength;
            std::string& aValue = theElement->mValue;
            theElement->mType = XMLElement::TYPE_END;
            AssignBytes(aValue, mSection.data() + aNameStart, mPendingEndTagLength,
                        aNameStart + kShortText <= mSection.capacity() + 1);
            mSection.resize(aNameStart == 0 ? 0 : aNameStart - 1);
            if (mPendingEndTagDecodes)
                aValue = XMLDecodeString(aValue);
            return true;
        }

        // Most events are a tag after white space: it is read whole before the character steps are set up.
        // White space before an event keeps nothing but its line feeds; a tag not read whole is read again by
        // the character steps from its '<'.
        if (mBulkByteLimit != 0 && mReadPos < mReadLen && mBufferedText.empty())
        {
            const unsigned char* aStart = mReadBuffer.data() + mReadPos;
            bool anAmpersand = false;
            const unsigned char* aPos = ScanRun<kRunSpace, true, false, false>(
                aStart, mReadBuffer.data() + mReadLen, mByteClasses, &mLineNum, &anAmpersand);
            mReadPos += static_cast<size_t>(aPos - aStart);
            if (*aPos == '<' && mReadPos < mReadLen && ReadCommonTag(theElement))
                return true;
        }

        EventSteps aSteps = ReadEventByCharacters(theElement);
        if (aSteps != EventSteps::kSkipped)
            return aSteps == EventSteps::kEvent;
    }
}

XMLParser::EventSteps XMLParser::ReadEventByCharacters(XMLElement* theElement)
{
    int32_t& aType = theElement->mType;
    std::string& aValue = theElement->mValue;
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
                aPos =
                    ScanRun<kRunComment, true, false, true>(aPos, anEnd, aClasses, &mLineNum, &anAmpersand);
                theElement->mInstruction.append(reinterpret_cast<const char*>(aStart), aPos - aStart);
            }
            else if (aType == XMLElement::TYPE_INSTRUCTION)
            {
                aPos = ScanRun<kRunTarget, false, true, true>(aPos, anEnd, aClasses, &mLineNum, &anAmpersand);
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
                            return EventSteps::kEvent;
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
                aPos = ScanRun<kRunPlain, false, true, false>(aPos, anEnd, aClasses, &mLineNum, &anAmpersand);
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
                        return EventSteps::kEvent;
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
            return EventSteps::kNone;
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
                return EventSteps::kNone;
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
                    return EventSteps::kNone;
                }
                size_t aNameStart = aSlash == std::string::npos ? 0 : aSlash + 1;
                if (mSection.compare(aNameStart, std::string::npos, aValue) != 0)
                {
                    Fail("End '" + aValue + "' Doesn't Match Start '" + mSection.substr(aNameStart) + "'");
                    return EventSteps::kNone;
                }
                mSection.resize(aSlash == std::string::npos ? 0 : aSlash);
                aComplete = true;
            }
            else
            {
                Fail("Unexpected '>'");
                return EventSteps::kNone;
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
            return EventSteps::kNone;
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
    StorePendingAttributes(theElement);
    if (aValueHasAmpersand)
        aValue = XMLDecodeString(aValue);

    return aType != XMLElement::TYPE_COMMENT || mAllowComments ? EventSteps::kEvent : EventSteps::kSkipped;
}

} // namespace Vexa
