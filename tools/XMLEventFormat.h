// Text form of the XML reader's events, one line per event, shared by the xmldump tool and the tests.
#pragma once

#include <cstdio>
#include <string>

#include "data/XMLParser.h"

namespace xmldump
{
// Quotes a narrow string, escaping backslash, double quote and every byte outside 32..126.
inline std::string Quote(const std::string& theText)
{
    std::string aResult = "\"";
    for (unsigned char c : theText)
    {
        if (c == '\\' || c == '"')
        {
            aResult += '\\';
            aResult += static_cast<char>(c);
        }
        else if (c == '\n')
            aResult += "\\n";
        else if (c == '\t')
            aResult += "\\t";
        else if (c == '\r')
            aResult += "\\r";
        else if (c < 32 || c > 126)
        {
            char aHex[8];
            std::snprintf(aHex, sizeof(aHex), "\\x%02X", c);
            aResult += aHex;
        }
        else
            aResult += static_cast<char>(c);
    }
    return aResult + "\"";
}

// START "section" "name" key="value"...   END "section" "name"   TEXT "section" "text"
// PI "section" "target" "rest"             COMMENT "section" "" "text"
inline std::string FormatEvent(const Vexa::XMLElement& theElement)
{
    static const char* const kNames[] = {"NONE", "START", "END", "TEXT", "PI", "COMMENT"};
    int aType = theElement.mType;
    std::string aLine = aType >= 0 && aType <= 5 ? kNames[aType] : "TYPE" + std::to_string(aType);
    aLine.append(" ").append(Quote(theElement.mSection)).append(" ").append(Quote(theElement.mValue));
    if (aType == Vexa::XMLElement::TYPE_INSTRUCTION || aType == Vexa::XMLElement::TYPE_COMMENT)
        aLine.append(" ").append(Quote(theElement.mInstruction));
    for (const auto& anAttribute : theElement.mAttributes)
        aLine.append(" ").append(Quote(anAttribute.first)).append("=").append(Quote(anAttribute.second));
    return aLine;
}

// The line that ends a stream: EOF, or the error text with " on Line " and the line number.
template <class Parser> std::string FormatEnd(const Parser& theParser)
{
    if (!theParser.HasFailed())
        return "EOF";
    return "ERROR " + theParser.GetErrorText() + " on Line " + std::to_string(theParser.GetCurrentLineNum());
}

// Every event of an attached parser (XMLParser or a reader with the same interface), one line each, ending
// with the FormatEnd line.
template <class Parser> std::string DumpEvents(Parser* theParser)
{
    std::string aText;
    Vexa::XMLElement anElement;
    while (theParser->NextElement(&anElement))
        aText += FormatEvent(anElement) + "\n";
    return aText + FormatEnd(*theParser) + "\n";
}

// DumpEvents with the attribute order list of each event appended to its line (" #name=value" per entry),
// for comparing two readers.
template <class Parser> std::string DumpEventsAndOrder(Parser* theParser)
{
    std::string aText;
    Vexa::XMLElement anElement;
    while (theParser->NextElement(&anElement))
    {
        aText += FormatEvent(anElement);
        for (const auto& anEntry : anElement.mAttributeOrder)
            aText.append(" #").append(Quote(anEntry->first)).append("=").append(Quote(anEntry->second));
        aText += "\n";
    }
    return aText + FormatEnd(*theParser) + "\n";
}
} // namespace xmldump
