// The reference XML reader: the state machine one character at a time.
#include "ReferenceXMLParser.h"

#include "core/Common.h"

namespace gmtest
{
using namespace Vexa;

namespace
{
const size_t kReadBlockSize = 64 * 1024;

// The C library's isspace in the "C" locale, for one byte.
inline bool IsSpaceByte(unsigned int theByte)
{
    // Space and the bytes 9 to 13 (tab, line feed, vertical tab, form feed, carriage return).
    return theByte == ' ' || (theByte >= 9 && theByte <= 13);
}

// The C library's isspace on a whole character value; values outside 0..255 are no white space.
inline bool IsSpaceValue(wchar_t theChar)
{
    // The range test comes first because wchar_t may be signed and may exceed 255.
    return theChar >= 0 && theChar <= 255 && IsSpaceByte(static_cast<unsigned int>(theChar));
}

inline bool EndsWith(const std::string& theString, char theChar)
{
    return !theString.empty() && theString.back() == theChar;
}

std::string DecodeToNarrow(const std::wstring& theString)
{
    // Entities are decoded while the text is still wide, then the result is narrowed.
    return WStringToVexaString(XMLDecodeString(theString));
}
} // namespace

// UTF-8 stays the file reader unless OpenFile's test picks another.
ReferenceXMLParser::ReferenceXMLParser() : mGetCharFunc(&ReferenceXMLParser::GetUTF8Char) {}

ReferenceXMLParser::~ReferenceXMLParser()
{
    if (mFile != nullptr)
        p_fclose(mFile);
}

// ---- Input ----

bool ReferenceXMLParser::OpenFile(const std::string& theFilename)
{
    mFile = p_fopen(theFilename.c_str(), "r");
    if (mFile == nullptr)
    {
        mLineNum = 0;
        Fail("Unable to open file " + theFilename);
        return false;
    }

    // The first block is read before the encoding test so its first bytes can be examined.
    mReadBuffer.resize(kReadBlockSize);
    mReadPos = 0;
    mReadLen = 0;
    FillReadBuffer();

    // When mForcedEncodingType is 1 the test is skipped and the reader already set stays.
    if (mForcedEncodingType != 1)
    {
        // The byte-order mark stays in the input: the readers see it themselves.
        const unsigned char* aBytes = mReadBuffer.data();
        mGetCharFunc = &ReferenceXMLParser::GetAsciiChar;
        // FF FE and FE FF choose UTF-16, EF BB BF chooses UTF-8, and anything else reads one
        // character per byte.
        if (mReadLen > 1 &&
            ((aBytes[0] == 0xFF && aBytes[1] == 0xFE) || (aBytes[0] == 0xFE && aBytes[1] == 0xFF)))
            mGetCharFunc = &ReferenceXMLParser::GetUTF16Char;
        else if (mReadLen > 2 && aBytes[0] == 0xEF && aBytes[1] == 0xBB && aBytes[2] == 0xBF)
            mGetCharFunc = &ReferenceXMLParser::GetUTF8Char;
    }

    mFileName = theFilename;
    // Init runs after the buffer is filled and leaves it alone; it resets mFirstChar and mByteSwap
    // for the mark handling.
    Init();
    return true;
}

void ReferenceXMLParser::SetStringSource(const std::wstring& theString)
{
    Init();
    // Stored reversed because ReadChar pops from the back: "ab" is kept as "ba" and yields 'a'
    // first.
    mBufferedText.assign(theString.rbegin(), theString.rend());
}

void ReferenceXMLParser::SetStringSource(const std::string& theString)
{
    SetStringSource(StringToWString(theString));
}

void ReferenceXMLParser::Init()
{
    mSection.clear();
    mErrorText.clear();
    mLineNum = 1;
    mHasFailed = false;
    mFirstChar = true;
    mByteSwap = false;
}

void ReferenceXMLParser::Fail(const std::string& theErrorText)
{
    mHasFailed = true;
    mErrorText = theErrorText;
}

bool ReferenceXMLParser::FillReadBuffer()
{
    mReadPos = 0;
    int aRead = p_fread(mReadBuffer.data(), 1, static_cast<int>(mReadBuffer.size()), mFile);
    // A negative count from p_fread is treated as an empty read, which ReadByte reports as the
    // end.
    mReadLen = aRead > 0 ? static_cast<size_t>(aRead) : 0;
    return mReadLen > 0;
}

int ReferenceXMLParser::ReadByte()
{
    // Refills only when the block is used up; -1 means no byte is left.
    if (mReadPos >= mReadLen && !FillReadBuffer())
        return -1;
    return mReadBuffer[mReadPos++];
}

// ---- Character readers ----

bool ReferenceXMLParser::GetAsciiChar(wchar_t* theChar, bool* error)
{
    // Each byte becomes one character 0..255; error is never set, so a failed read is a plain end.
    int aByte = ReadByte();
    if (aByte < 0)
        return false;
    *theChar = static_cast<wchar_t>(aByte);
    return true;
}

bool ReferenceXMLParser::GetUTF8Char(wchar_t* theChar, bool* error)
{
    // The masks find the sequence length: a lead matches mask i when its bits under the mask equal
    // the mask doubled and cut back to the mask. For 0xC3, mask 0xE0 gives 0xC0 and matches, so
    // the length is 2 and the lead contributes 0x03; with the next byte 0xA9 the value is 3 * 64 +
    // 0x29 = 0xE9.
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
            // Leads 0xFC to 0xFF match no mask and fail.
            if (aLength == 0)
                return false;

            int aSecond = 0;
            for (int i = 1; i < aLength; i++)
            {
                int aByte = ReadByte();
                // Each following byte must be a continuation (10xxxxxx); its low six bits are
                // appended.
                if (aByte < 0 || (aByte & 0xC0) != 0x80)
                    return false;
                if (i == 1)
                    aSecond = aByte;
                aValue = aValue * 64 + static_cast<uint32_t>(aByte & 0x3F);
            }

            // Rejects overlong forms: C0 and C1 as two-byte leads, E0 with a second byte below A0,
            // F0 below 90 and F8 below 88.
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

        // Surrogate values and U+FFFE, U+FFFF are refused.
        if ((aValue >= 0xD800 && aValue <= 0xDFFF) || aValue == 0xFFFE || aValue == 0xFFFF)
            return false;
        // A U+FEFF is skipped while mFirstChar holds, which clears it, and the loop reads the next
        // character.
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

bool ReferenceXMLParser::GetUTF16Char(wchar_t* theChar, bool* error)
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
        // The first unit decides byte order: FF FE read little-endian is 0xFEFF and needs no swap,
        // while FE FF reads as 0xFFFE and turns on mByteSwap. The mark is consumed and the next
        // unit read.
        if (aUnit == 0xFEFF || aUnit == 0xFFFE)
        {
            mByteSwap = aUnit == 0xFFFE;
            if (!aReadUnit(&aUnit))
                return false;
        }
    }

    // A pair is combined: D83D then DE00 gives ((0x3D << 10) | 0x200) + 0x10000 = 0x1F600. The
    // second unit must carry the DC00 bits or reading stops.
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

bool ReferenceXMLParser::ReadChar(wchar_t* theChar)
{
    // Pushed-back and string-source characters come first, the next one at the back of
    // mBufferedText.
    if (!mBufferedText.empty())
    {
        *theChar = mBufferedText.back();
        mBufferedText.pop_back();
        return true;
    }
    // Without a file, an empty buffer is the end of input.
    if (mFile == nullptr)
        return false;

    bool anError = false;
    if ((this->*mGetCharFunc)(theChar, &anError))
        return true;
    // Only a reader reporting an error fails the parser; otherwise false is a plain end.
    if (anError)
        Fail("Illegal Character");
    return false;
}

// ---- Events ----

bool ReferenceXMLParser::AddAttribute(XMLElement* theElement, const std::string& theAttributeKey,
                                      const std::string& theAttributeValue)
{
    // A repeated key keeps one map entry with the last value, and the result is true only when the
    // key is new; "/" is stored but kept out of the order list.
    auto aResult = theElement->mAttributes.insert_or_assign(theAttributeKey, theAttributeValue);
    if (theAttributeKey != "/")
        theElement->mAttributeOrder.push_back(aResult.first);
    return aResult.second;
}

// Each pass of the outer loop reads one element and resets theElement first.
bool ReferenceXMLParser::NextElement(XMLElement* theElement)
{
    for (;;)
    {
        theElement->mType = XMLElement::TYPE_NONE;
        // mSection is the '/'-joined path of open start tags, so an element records where it
        // began.
        theElement->mSection = mSection;
        theElement->mValue.clear();
        theElement->mInstruction.clear();
        theElement->mAttributes.clear();
        theElement->mAttributeOrder.clear();

        bool hasSpace = false;
        bool inQuote = false;
        bool gotEndQuote = false;
        bool doingAttribute = false;
        bool attributeValue = false;
        std::wstring aAttributeKey;
        std::wstring aAttributeValue;
        std::string aLastAttributeKey;

        // Decodes the collected key and value and adds them, returning the narrowed key.
        auto aAddPendingAttribute = [&]()
        {
            std::string aKey = DecodeToNarrow(aAttributeKey);
            std::string aValue = DecodeToNarrow(aAttributeValue);
            AddAttribute(theElement, aKey, aValue);
            return aKey;
        };

        bool aComplete = false;
        while (!aComplete)
        {
            wchar_t c;
            if (!ReadChar(&c))
            {
                // Running out between elements returns false without failing; running out inside
                // one fails.
                if (theElement->mType != XMLElement::TYPE_NONE)
                    Fail("Unexpected End of File");
                return false;
            }
            if (c == L'\n')
                mLineNum++;

            // Inside a comment every character, narrowed to one byte, goes to mInstruction until
            // "-->", which is trimmed; quotes and brackets mean nothing here.
            if (theElement->mType == XMLElement::TYPE_COMMENT)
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

            if (theElement->mType == XMLElement::TYPE_INSTRUCTION)
            {
                // An instruction's target goes to mValue until the first white space, and from
                // there everything goes to mInstruction: <?xml version="1.0"?> gives mValue "xml"
                // and mInstruction " version="1.0"", the closing "?>" trimmed.
                std::string& aTarget = (!theElement->mInstruction.empty() || IsSpaceValue(c))
                                           ? theElement->mInstruction
                                           : theElement->mValue;
                aTarget.push_back(static_cast<char>(c));
                size_t aLen = aTarget.size();
                if (c == L'>' && aLen > 1 && aTarget[aLen - 2] == '?')
                {
                    aTarget.resize(aLen - 2);
                    aComplete = true;
                }
                continue;
            }

            bool aTake = false;
            // Quotes toggle quoting; in text they are kept as characters, in tags they are
            // dropped. gotEndQuote records a closed quote so an empty value "" still counts as
            // given.
            if (c == L'"')
            {
                inQuote = !inQuote;
                if (theElement->mType == XMLElement::TYPE_NONE ||
                    theElement->mType == XMLElement::TYPE_ELEMENT)
                    aTake = true;
                if (!inQuote)
                    gotEndQuote = true;
            }
            else if (inQuote)
            {
                // Within quotes everything is taken, including '<', '>' and spaces.
                aTake = true;
            }
            else if (c == L'<')
            {
                // '<' ends a text element and is pushed back so the next call starts the tag with
                // it.
                if (theElement->mType == XMLElement::TYPE_ELEMENT)
                {
                    mBufferedText.push_back(L'<');
                    aComplete = true;
                }
                else if (theElement->mType == XMLElement::TYPE_NONE)
                {
                    theElement->mType = XMLElement::TYPE_START;
                }
                else
                {
                    Fail("Unexpected '<'");
                    return false;
                }
            }
            else if (c == L'>')
            {
                if (theElement->mType == XMLElement::TYPE_START)
                {
                    bool aSelfClosing = false;
                    // "<br />" leaves the key "/", since the space starts attributes and '/'
                    // becomes a key.
                    if (aAttributeKey == L"/")
                    {
                        aSelfClosing = true;
                    }
                    else
                    {
                        if (!aAttributeKey.empty())
                        {
                            aLastAttributeKey = aAddPendingAttribute();
                            aAttributeKey.clear();
                            aAttributeValue.clear();
                        }
                        // "<a x=1/>" leaves the value "1/": the slash is removed, the value
                        // decoded and stored again, and the tag counts as self-closing.
                        if (!aLastAttributeKey.empty())
                        {
                            auto anItr = theElement->mAttributes.find(aLastAttributeKey);
                            if (anItr != theElement->mAttributes.end() && EndsWith(anItr->second, '/'))
                            {
                                std::string aValue = anItr->second.substr(0, anItr->second.size() - 1);
                                AddAttribute(theElement, aLastAttributeKey, XMLDecodeString(aValue));
                                aSelfClosing = true;
                            }
                        }
                        else if (EndsWith(theElement->mValue, '/'))
                        {
                            theElement->mValue.pop_back();
                            aSelfClosing = true;
                        }
                    }

                    if (aSelfClosing)
                    {
                        // A self-closing tag pushes back "</name>" reversed, so the next call
                        // returns the matching end element and the section is closed the usual
                        // way.
                        std::string aEndTag = "</" + theElement->mValue + ">";
                        for (auto anItr = aEndTag.rbegin(); anItr != aEndTag.rend(); ++anItr)
                            mBufferedText.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*anItr)));
                        aAttributeKey.clear();
                    }

                    // Open tags extend the path: with "a" open, <b> makes it "a/b".
                    if (!mSection.empty())
                        mSection += "/";
                    mSection += theElement->mValue;
                    aComplete = true;
                }
                else if (theElement->mType == XMLElement::TYPE_END)
                {
                    size_t aSlash = mSection.rfind('/');
                    // No slash and an empty path means no tag is open.
                    if (aSlash == std::string::npos && mSection.empty())
                    {
                        Fail("Unexpected End");
                        return false;
                    }
                    std::string aLastSection =
                        aSlash == std::string::npos ? mSection : mSection.substr(aSlash + 1);
                    // Only the innermost open tag may close: with "a/b", </b> leaves "a" and </a>
                    // fails.
                    if (aLastSection != theElement->mValue)
                    {
                        Fail("End '" + theElement->mValue + "' Doesn't Match Start '" + aLastSection + "'");
                        return false;
                    }
                    if (aSlash == std::string::npos)
                        mSection.clear();
                    else
                        mSection.resize(aSlash);
                    aComplete = true;
                }
                else
                {
                    Fail("Unexpected '>'");
                    return false;
                }
            }
            else if (c == L'/' && theElement->mType == XMLElement::TYPE_START && theElement->mValue.empty())
            {
                // '/' or '?' right after '<', before any name character, makes an end tag or an
                // instruction.
                theElement->mType = XMLElement::TYPE_END;
            }
            else if (c == L'?' && theElement->mType == XMLElement::TYPE_START && theElement->mValue.empty())
            {
                theElement->mType = XMLElement::TYPE_INSTRUCTION;
            }
            else if (IsSpaceByte(static_cast<unsigned int>(c) & 0xFF))
            {
                // White space before any content is dropped; later runs only set hasSpace, which
                // then counts as one separator. A comment starts only when white space follows
                // "<!--".
                if (!theElement->mValue.empty())
                    hasSpace = true;
                if (theElement->mType == XMLElement::TYPE_START && theElement->mValue == "!--")
                    theElement->mType = XMLElement::TYPE_COMMENT;
            }
            else if (static_cast<int32_t>(c) <= 32)
            {
                // Other characters up to space, and values negative as int32, fail.
                Fail("Illegal Character");
                return false;
            }
            else
            {
                aTake = true;
            }

            if (!aTake)
                continue;

            if (theElement->mType == XMLElement::TYPE_NONE)
                theElement->mType = XMLElement::TYPE_ELEMENT;

            if (theElement->mType == XMLElement::TYPE_START)
            {
                // After white space a new attribute begins when the name has just ended, when a
                // key is followed by something other than '=', or when a value has started or a
                // quoted one closed. So <a x = "1" y> gives x="1" and y="".
                if (hasSpace && (!doingAttribute || (!attributeValue && c != L'=') ||
                                 (attributeValue && (!aAttributeValue.empty() || gotEndQuote))))
                {
                    if (doingAttribute)
                    {
                        aAddPendingAttribute();
                        aAttributeKey.clear();
                        aAttributeValue.clear();
                        aLastAttributeKey.clear();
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
                        aAttributeValue.push_back(c);
                    }
                    else
                    {
                        aAttributeKey.push_back(c);
                    }
                }
                else
                {
                    // Characters before the first separator form the tag name, narrowed to one
                    // byte.
                    theElement->mValue.push_back(static_cast<char>(c));
                }
            }
            else
            {
                // In text each run of white space between words becomes one space, and leading and
                // trailing space is dropped, so "  a  b " gives "a b".
                if (hasSpace)
                {
                    theElement->mValue.push_back(' ');
                    hasSpace = false;
                }
                theElement->mValue.push_back(static_cast<char>(c));
            }
        }

        if (!aAttributeKey.empty())
            aAddPendingAttribute();
        // Entities in the name or text are decoded once the element is complete.
        theElement->mValue = XMLDecodeString(theElement->mValue);

        // Comments are returned only with mAllowComments; otherwise the loop reads the next
        // element.
        if (theElement->mType != XMLElement::TYPE_COMMENT || mAllowComments)
            return true;
    }
}

} // namespace gmtest
