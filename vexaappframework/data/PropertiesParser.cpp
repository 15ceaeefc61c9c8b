// Reader of the properties document: sections, the five kinds of value, and the first-error rule.
#include "data/PropertiesParser.h"

#include "core/Buffer.h"
#include "core/Common.h"
#include "app/VexaAppBase.h"
#include "data/XMLParser.h"

namespace Vexa
{

PropertiesParser::PropertiesParser(VexaAppBase* theApp) : mApp(theApp) {}

// Also frees a reader left behind when a parse does not reach the end of DoParseProperties.
// DoParseProperties nulls the pointer after its own delete, so this delete does not repeat that
// one.
PropertiesParser::~PropertiesParser()
{
    delete mXMLParser;
}

std::string PropertiesParser::GetErrorText()
{
    return mError;
}

void PropertiesParser::Fail(const std::string& theErrorText)
{
    if (mHasFailed)
        return;
    mHasFailed = true;
    mError = theErrorText;
    if (mXMLParser != nullptr && mXMLParser->GetCurrentLineNum() > 0)
        mError += StrFormat(" on Line %d", mXMLParser->GetCurrentLineNum());
    if (mXMLParser != nullptr && !mXMLParser->GetFileName().empty())
        mError += StrFormat(" in File '%s'", mXMLParser->GetFileName().c_str());
}

bool PropertiesParser::ParsePropertiesBuffer(const Buffer& theBuffer)
{
    // The decoding of Buffer::UTF8ToWideString, keeping where it stopped: a leading U+FEFF is dropped, and
    // the text ends at the first byte that starts no valid sequence.
    const char* aStart = reinterpret_cast<const char*>(theBuffer.GetDataPtr());
    int aLength = theBuffer.GetDataLen();
    const char* aPos = aStart;
    std::wstring aText;
    bool isFirst = true;
    while (aPos < aStart + aLength)
    {
        wchar_t aChar;
        // A return of 0 marks a byte that starts no valid sequence. aPos then still points at that
        // byte, which the check after the loop reports as the offending one.
        if (GetUTF8Char(&aPos, static_cast<int>(aStart + aLength - aPos), &aChar) == 0)
            break;
        // Only the very first decoded character is tested, so a U+FEFF later in the text is kept.
        if (!(isFirst && aChar == 0xFEFF))
            aText.push_back(aChar);
        isFirst = false;
    }

    // The reader is made even when the bytes were cut, so the text decoded before the bad byte is
    // still parsed and its values stored.
    mXMLParser = new XMLParser();
    mXMLParser->SetStringSource(aText);

    if (aPos < aStart + aLength)
    {
        // Reported before anything else: whatever the cut text leads to afterwards is a consequence.
        int anOffset = static_cast<int>(aPos - aStart);
        int aLine = 1;
        for (const char* aByte = aStart; aByte < aPos; aByte++)
            aLine += *aByte == '\n';
        // Set directly, not through Fail, because the line comes from the byte count. With
        // mHasFailed now true, every Fail raised while parsing the cut text is ignored, and
        // DoParseProperties returns false.
        mHasFailed = true;
        mError = StrFormat("Invalid UTF-8 Byte 0x%02X at Offset %d on Line %d",
                           static_cast<unsigned char>(*aPos), anOffset, aLine);
    }

    return DoParseProperties();
}

bool PropertiesParser::DoParseProperties()
{
    // At the top level only Properties sections are accepted. Element kinds other than start tags
    // and text are skipped, and a failure inside a section stops the loop.
    if (!mXMLParser->HasFailed())
    {
        XMLElement anElement;
        while (mXMLParser->NextElement(&anElement))
        {
            if (anElement.mType == XMLElement::TYPE_START)
            {
                if (anElement.mValue != "Properties")
                {
                    Fail("Invalid Section '" + anElement.mValue + "'");
                    break;
                }
                if (!ParseProperties())
                    break;
            }
            else if (anElement.mType == XMLElement::TYPE_ELEMENT)
            {
                Fail("Element Not Expected '" + anElement.mValue + "'");
                break;
            }
        }
    }

    // An error of the reader itself goes through Fail, so it is kept only when no error of this
    // parser came first.
    if (mXMLParser->HasFailed())
        Fail(mXMLParser->GetErrorText());

    delete mXMLParser;
    mXMLParser = nullptr;
    return !mHasFailed;
}

bool PropertiesParser::ParseProperties()
{
    XMLElement anElement;
    // Each pass reads one child of a Properties section, and the section's end tag returns true.
    // Running out of elements returns false with no message of its own; DoParseProperties then
    // reports any reader error.
    for (;;)
    {
        if (!mXMLParser->NextElement(&anElement))
            return false;
        if (anElement.mType == XMLElement::TYPE_ELEMENT)
        {
            Fail("Element Not Expected '" + anElement.mValue + "'");
            return false;
        }
        if (anElement.mType == XMLElement::TYPE_END)
            return true;
        if (anElement.mType != XMLElement::TYPE_START)
            continue;

        const std::string aName = anElement.mValue;
        auto anIdItr = anElement.mAttributes.find("id");
        // A value without an id attribute is stored under the empty id.
        const std::string anId = anIdItr != anElement.mAttributes.end() ? anIdItr->second : std::string();

        if (aName == "StringArray")
        {
            std::vector<std::string> aStrings;
            if (!ParseStringArray(&aStrings))
                return false;
            // A string array goes straight into the application's table. The other kinds go
            // through its setters, and only after their text has been checked.
            mApp->mStringVectorProperties.insert(std::make_pair(anId, aStrings));
            continue;
        }
        if (aName != "String" && aName != "Boolean" && aName != "Integer" && aName != "Double")
        {
            Fail("Invalid Section '" + aName + "'");
            return false;
        }

        // ParseSingleElement leaves the text empty when the element has none, so an empty String
        // stores an empty text and an empty Boolean fails.
        std::string aText;
        if (!ParseSingleElement(&aText))
            return false;

        if (aName == "String")
        {
            mApp->SetString(anId, StringToWString(aText));
        }
        else if (aName == "Boolean")
        {
            // The test is made on the upper-cased text, which is also what the error shows:
            // <Boolean>maybe</Boolean> gives "Invalid Boolean Value: 'MAYBE'".
            std::string anUpper = Upper(aText);
            bool aValue;
            if (anUpper == "1" || anUpper == "YES" || anUpper == "ON" || anUpper == "TRUE")
                aValue = true;
            else if (anUpper == "0" || anUpper == "NO" || anUpper == "OFF" || anUpper == "FALSE")
                aValue = false;
            else
            {
                Fail("Invalid Boolean Value: '" + anUpper + "'");
                return false;
            }
            mApp->SetBoolean(anId, aValue);
        }
        else if (aName == "Integer")
        {
            int aValue;
            if (!StringToInt(aText, &aValue))
            {
                Fail("Invalid Integer Value: '" + aText + "'");
                return false;
            }
            mApp->SetInteger(anId, aValue);
        }
        else
        {
            double aValue;
            if (!StringToDouble(aText, &aValue))
            {
                Fail("Invalid Double Value: '" + aText + "'");
                return false;
            }
            mApp->SetDouble(anId, aValue);
        }
    }
}

bool PropertiesParser::ParseSingleElement(std::string* theString)
{
    // Cleared first, so an element without text yields an empty string. When several text pieces
    // come before the end tag, the last one wins; a nested start tag is an error.
    theString->clear();
    XMLElement anElement;
    for (;;)
    {
        if (!mXMLParser->NextElement(&anElement))
            return false;
        if (anElement.mType == XMLElement::TYPE_START)
        {
            Fail("Unexpected Section: '" + anElement.mValue + "'");
            return false;
        }
        if (anElement.mType == XMLElement::TYPE_ELEMENT)
            *theString = anElement.mValue;
        else if (anElement.mType == XMLElement::TYPE_END)
            return true;
    }
}

bool PropertiesParser::ParseStringArray(std::vector<std::string>* theStringVector)
{
    theStringVector->clear();
    XMLElement anElement;
    for (;;)
    {
        // String children are appended in document order. Text directly inside StringArray is an
        // error, and the array's end tag closes it.
        if (!mXMLParser->NextElement(&anElement))
            return false;
        if (anElement.mType == XMLElement::TYPE_START)
        {
            if (anElement.mValue != "String")
            {
                Fail("Invalid Section '" + anElement.mValue + "'");
                return false;
            }
            std::string aString;
            if (!ParseSingleElement(&aString))
                return false;
            theStringVector->push_back(aString);
        }
        else if (anElement.mType == XMLElement::TYPE_ELEMENT)
        {
            Fail("Element Not Expected '" + anElement.mValue + "'");
            return false;
        }
        else if (anElement.mType == XMLElement::TYPE_END)
        {
            return true;
        }
    }
}

} // namespace Vexa
