// Fuzz target of the properties reader: any bytes as a properties file, into one application object.
#include <cstdint>
#include <cstdlib>

#include "core/Buffer.h"
#include "data/PropertiesParser.h"
#include "app/VexaAppBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    static Vexa::VexaAppBase* sApp = new Vexa::VexaAppBase();
    sApp->mStringProperties.clear();
    sApp->mStringVectorProperties.clear();
    sApp->mBoolProperties.clear();
    sApp->mIntProperties.clear();
    sApp->mDoubleProperties.clear();

    Vexa::Buffer aBuffer;
    aBuffer.SetData(theData, static_cast<int>(theSize));
    Vexa::PropertiesParser aParser(sApp);
    bool isParsed = aParser.ParsePropertiesBuffer(aBuffer);
    // A failed parse always says why; a successful one never does.
    if (isParsed != aParser.GetErrorText().empty())
        std::abort();
    for (const auto& aText : sApp->mStringProperties)
        if (sApp->GetString(aText.first).size() != aText.second.size())
            std::abort();
    return 0;
}
