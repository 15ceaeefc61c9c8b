// A slow, plain copy of the XML reader's state machine (one character at a time, no fast paths), used by
// the tests and the fuzz target as the reference the real reader's event streams must equal.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PakInterface.h"
#include "data/XMLParser.h"

namespace gmtest
{
using Vexa::XMLElement;

// Reads one input; the parser and its elements belong to one thread at a time.
// Characters are 32-bit values; every character stored into a narrow string keeps its low 8 bits only.
// Files are read through the pak-aware file functions; the encoding comes from the byte-order mark:
// FF FE or FE FF is UTF-16 in that byte order, EF BB BF is UTF-8, anything else is one byte per character.
class ReferenceXMLParser
{
public:
    ReferenceXMLParser();
    virtual ~ReferenceXMLParser();

    // Attaches a file; false with "Unable to open file <name>" and line 0 when it cannot be opened.
    bool OpenFile(const std::string& theFilename);
    // Attaches a text; the narrow form takes each byte as the character 0..255.
    void SetStringSource(const std::wstring& theString);
    void SetStringSource(const std::string& theString);

    // Fills the element with the next event; false at the end of the input or on an error
    // (HasFailed and GetErrorText tell which; the caller adds the line number and file name).
    bool NextElement(XMLElement* theElement);

    bool HasFailed() const { return mHasFailed; }
    std::string GetErrorText() const { return mErrorText; }
    int GetCurrentLineNum() const { return mLineNum; }
    std::string GetFileName() const { return mFileName; }

protected:
    typedef bool (ReferenceXMLParser::*GetCharFunc)(wchar_t* theChar, bool* error);

    void Init();
    void Fail(const std::string& theErrorText);
    bool AddAttribute(XMLElement* theElement, const std::string& theAttributeKey,
                      const std::string& theAttributeValue);

    bool GetAsciiChar(wchar_t* theChar, bool* error);
    bool GetUTF8Char(wchar_t* theChar, bool* error);
    bool GetUTF16Char(wchar_t* theChar, bool* error);

    std::string mFileName;
    std::string mErrorText;
    int32_t mLineNum = 0;
    PFILE* mFile = nullptr;
    bool mHasFailed = false;
    bool mAllowComments = false;
    std::vector<wchar_t> mBufferedText; // read before the file, taken from the back
    std::string mSection;
    GetCharFunc mGetCharFunc;
    int32_t mForcedEncodingType = 0;
    bool mFirstChar = false;
    bool mByteSwap = false;

private:
    int ReadByte();
    bool FillReadBuffer();
    bool ReadChar(wchar_t* theChar);

    // Bytes of mFile read ahead in blocks; the readers take them one at a time.
    std::vector<unsigned char> mReadBuffer;
    size_t mReadPos = 0;
    size_t mReadLen = 0;
};

} // namespace gmtest
