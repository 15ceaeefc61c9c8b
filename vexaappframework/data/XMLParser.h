// XML pull reader: XMLParser hands out the events of a file or a text one at a time as XMLElement values.
// The grammar is a small, lenient subset of XML; no tree is built.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "PakInterface.h"

namespace Vexa
{

// One event of the reader. A plain value owned by the calling loop; NextElement overwrites it.
class XMLElement
{
public:
    enum
    {
        TYPE_NONE = 0,
        TYPE_START = 1,       // start tag: mValue is the name, mAttributes its attributes
        TYPE_END = 2,         // end tag (also delivered after a self-closing tag)
        TYPE_ELEMENT = 3,     // a run of text: white space runs collapsed to one space, ends trimmed
        TYPE_INSTRUCTION = 4, // processing instruction: mValue the target, mInstruction the rest
        TYPE_COMMENT = 5      // comment text in mInstruction; only delivered when comments are allowed
    };

    typedef std::map<std::string, std::string> XMLParserAttributeMap;

    int32_t mType = TYPE_NONE;
    std::string mSection; // path of open elements when the event began, names joined by '/'
    std::string mValue;
    std::string mInstruction;
    XMLParserAttributeMap mAttributes; // a later value of the same name replaces an earlier one
    std::vector<XMLParserAttributeMap::iterator> mAttributeOrder; // positions in the order of adding
};

// Reads one input; the parser and its elements belong to one thread at a time.
// Characters are 32-bit values; every character stored into a narrow string keeps its low 8 bits only.
// Files are read through the pak-aware file functions; the encoding comes from the byte-order mark:
// FF FE or FE FF is UTF-16 in that byte order, EF BB BF is UTF-8, anything else is one byte per character.
class XMLParser
{
public:
    XMLParser();
    virtual ~XMLParser();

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
    typedef bool (XMLParser::*GetCharFunc)(wchar_t* theChar, bool* error);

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
    typedef XMLElement::XMLParserAttributeMap::iterator AttributeItr;

    // An attribute name or value being collected: narrow while every character is 0..255, wide after.
    struct PendingText
    {
        std::string mNarrow;
        std::wstring mWide;
        bool mIsWide = false;
        bool mHasAmpersand = false; // the narrow text holds a '&' and needs entity decoding

        void Clear();
        bool Empty() const { return mIsWide ? mWide.empty() : mNarrow.empty(); }
        bool IsSlash() const;
        void Push(wchar_t theChar);
        void Append(const unsigned char* theBytes, size_t theCount, bool hasAmpersand);
        // Entity-decoded and narrowed to the low 8 bits of each character.
        std::string Decoded() const;
    };

    // An attribute of the current start tag collected character by character, decoded.
    struct PendingAttribute
    {
        std::string mKey;
        std::string mValue;
        bool mValueHasAmpersand = true; // false only when the value surely holds no '&'
    };

    // An attribute of the current start tag as it is stored: its name, and its value decoded or still to be
    // decoded. The texts lie in the read buffer (tags read whole, see ReadCommonTag) or in the pending
    // attributes, and stay there until the attributes are stored.
    struct AttributeText
    {
        const char* mKey;
        size_t mKeyLength;
        const char* mValue;
        size_t mValueLength;
        bool mDecodeValue; // the value still holds its entities
        // 16 bytes can be read from the start of the name, of the value (see SameBytes).
        bool mKeyPadded;
        bool mValuePadded;
    };

    int ReadByte();
    bool FillReadBuffer();
    // Reads the text in mReadBuffer (its bytes up to the padding) as the input.
    void AttachText(bool isNarrow);
    // The reader of a text with characters outside 0..255: a byte below 0x80 is its character, the byte 0x80
    // is followed by the character's four bytes, least significant first.
    bool GetEscapedChar(wchar_t* theChar, bool* error);
    bool ReadChar(wchar_t* theChar);
    void ResetElement(XMLElement* theElement);
    // Takes the element's attribute map back as the spare map (see mSpareMap).
    void TakeBackAttributeMap(XMLElement* theElement);
    AttributeItr InsertAttribute(XMLElement* theElement, const std::string& theKey,
                                 const std::string& theValue);
    // Decodes the pending name and value into a new pending attribute; returns its index.
    size_t AddPendingAttribute();
    // Appends an attribute text; the vector only grows, so that its entries are reused tag after tag.
    void AddAttributeText(const char* theKey, size_t theKeyLength, const char* theValue,
                          size_t theValueLength, bool decodeValue, bool isPadded)
    {
        AddAttributeText({theKey, theKeyLength, theValue, theValueLength, decodeValue, isPadded, isPadded});
    }
    // By value: the text's fields stay in registers instead of going through memory (see ReadCommonTag).
    void AddAttributeText(AttributeText theText)
    {
        if (mAttributeTextCount == mAttributeTexts.size())
            mAttributeTexts.resize(mAttributeTextCount + 8);
        mAttributeTexts[mAttributeTextCount++] = theText;
    }
    // Adds the attribute texts to the element in their order, as AddAttribute one after the other would.
    void StoreAttributes(XMLElement* theElement);
    // StoreAttributes of the pending attributes.
    void StorePendingAttributes(XMLElement* theElement);
    bool ReuseAttributeMap(XMLElement* theElement);
    // Lists the spare map's entries in order in mSortedItrs when it has the recorded layout for this many
    // attributes; false if not.
    bool SortSpareMap(size_t theCount);
    // A start tag whose last attribute value ends in '/' closes itself: the attribute is added again
    // without the '/'. Returns whether it did.
    bool ReAddWithoutSlash(size_t theIndex);
    // Pushes the text "</name>" back onto mBufferedText, to be read next.
    void PushBackEndTag(const std::string& theName);
    // Appends the start tag's name to mSection; a self-closing tag has its end tag read next.
    // A name known to be of plain bytes only is passed with whether it holds a '&'.
    void OpenSection(const std::string& theName, bool isSelfClosing,
                     const bool* thePlainNameAmpersand = nullptr);
    bool ReadCommonTag(XMLElement* theElement);
    // What the character-by-character steps read: an event, nothing more (end of input or an error), or a
    // comment that is not delivered.
    enum class EventSteps
    {
        kEvent,
        kNone,
        kSkipped
    };
    // The steps that read an event a character at a time (and runs of plain bytes in bulk), for the events
    // NextElement does not read itself. Kept out of NextElement so that the common events, read there, do
    // not set up the steps' large frame each time.
    [[gnu::noinline]] EventSteps ReadEventByCharacters(XMLElement* theElement);
    void RecordAttributeMap(XMLElement* theElement);

    // Bytes of mFile read ahead in blocks; the readers take them one at a time, and runs of bytes that are
    // characters by themselves (all bytes one at a time, or those below 0x80 in UTF-8) are taken in bulk.
    // Its bytes are not cleared when it grows: everything read from it was written before.
    template <typename T> struct UninitializedAllocator : std::allocator<T>
    {
        template <typename U> struct rebind
        {
            using other = UninitializedAllocator<U>;
        };
        UninitializedAllocator() = default;
        template <typename U> UninitializedAllocator(const UninitializedAllocator<U>&) {}
        template <typename U> void construct(U* thePointer) { ::new (static_cast<void*>(thePointer)) U; }
        template <typename U, typename... Args> void construct(U* thePointer, Args&&... theArgs)
        {
            ::new (static_cast<void*>(thePointer)) U(std::forward<Args>(theArgs)...);
        }
    };
    std::vector<unsigned char, UninitializedAllocator<unsigned char>> mReadBuffer;
    size_t mReadPos = 0;
    size_t mReadLen = 0;
    bool mStringSource = false;      // the input is a text held whole in mReadBuffer (SetStringSource)
    unsigned int mBulkByteLimit = 0; // bytes below it are whole characters; 0 when no byte is
    const unsigned char* mByteClasses = nullptr; // which bytes the bulk runs take, by encoding

    // Set in place of pushing "</name>" back after a self-closing tag whose name needs no decoding of
    // its own: the next event is that end tag, with the name that ends mSection.
    bool mPendingEndTag = false;
    bool mPendingEndTagDecodes = false; // its name holds a '&'
    size_t mPendingEndTagLength = 0;    // of its name, the last in mSection

    PendingText mAttributeKey;
    PendingText mAttributeValue;
    std::vector<PendingAttribute> mPendingAttributes; // the first mPendingCount are in use
    size_t mPendingCount = 0;
    std::vector<AttributeText> mAttributeTexts; // the first mAttributeTextCount are in use
    size_t mAttributeTextCount = 0;
    // Values of escaped texts (see GetEscapedChar) narrowed to the low bytes of their characters, by the
    // index of their attribute text.
    std::vector<std::string> mNarrowedValues;
    std::string mScratchKey;   // an attribute name being inserted
    std::string mScratchValue; // an attribute value being inserted

    // The attribute map of the previous start tag, taken back from the element when the next event begins,
    // with the map position of each of its names in the order they were added. A following tag with as
    // many names, each equal to the map's name at the recorded position, refills the entries instead of
    // building a new map. The map of the start tag before is kept too, as documents often alternate two
    // kinds of tag (a level and its items).
    static const size_t kMaxRecordedAttributes = 16;
    struct MapLayout
    {
        uint8_t mRanks[kMaxRecordedAttributes];
        bool mFinal[kMaxRecordedAttributes]; // no later attribute has the same name
        size_t mCount = 0;                   // attributes recorded
        size_t mSize = 0;                    // entries of the map; 0 when nothing is recorded
    };
    XMLElement::XMLParserAttributeMap mSpareMap;
    XMLElement::XMLParserAttributeMap mOlderSpareMap;
    // The layouts stay in place and go from map to map by their index, which is cheaper than moving them.
    MapLayout mLayouts[3];
    uint8_t mElementLayout = 0; // of the map the last start tag gave to the element
    uint8_t mSpareLayout = 1;
    uint8_t mOlderLayout = 2;
    AttributeItr mSortedItrs[kMaxRecordedAttributes]; // the map's entries in order, while one is reused
    // Attribute entries no longer used, refilled instead of allocated again.
    std::vector<XMLElement::XMLParserAttributeMap::node_type> mSpareNodes;
};

} // namespace Vexa
