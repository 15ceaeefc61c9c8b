// Reader of the properties document: fills the application's property tables from UTF-8 XML.
#pragma once

#include <string>
#include <vector>

namespace Vexa
{
class Buffer;
class VexaAppBase;
class XMLParser;

// One parser per load, on one thread. The document:
//   <Properties>                      any number of sections, read in order
//     <String id="k">text</String>
//     <StringArray id="k"><String>text</String>...</StringArray>
//     <Boolean id="k">1|YES|ON|TRUE|0|NO|OFF|FALSE (any case)</Boolean>
//     <Integer id="k">-12 or 0x1F</Integer>
//     <Double id="k">-1.25</Double>
//   </Properties>
// Values are stored as soon as their element closes; the first error is kept (with " on Line %d") and
// stops the parse, leaving the values read before it in place.
class PropertiesParser
{
public:
    explicit PropertiesParser(VexaAppBase* theApp);
    virtual ~PropertiesParser();

    // Decodes the bytes as UTF-8 and parses them; true when no error was recorded. Bytes that are no
    // valid UTF-8 end the text there and are reported as an error with their offset and line.
    bool ParsePropertiesBuffer(const Buffer& theBuffer);
    std::string GetErrorText();

protected:
    void Fail(const std::string& theErrorText);

    bool DoParseProperties();
    bool ParseProperties();
    bool ParseSingleElement(std::string* theString);
    bool ParseStringArray(std::vector<std::string>* theStringVector);

    VexaAppBase* mApp;
    XMLParser* mXMLParser = nullptr;
    std::string mError;
    bool mHasFailed = false;
};

} // namespace Vexa
