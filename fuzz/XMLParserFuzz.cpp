// Fuzz target of the XML reader: any bytes, read as a file (with its encoding detection), as a narrow text
// and as a wide text, must give the same event stream (attribute order lists included) as the plain
// reference reader, and never crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "ReferenceXMLParser.h"
#include "XMLEventFormat.h"
#include "data/XMLParser.h"

namespace
{
void ExpectSame(const std::string& theActual, const std::string& theExpected, const char* theSource)
{
    if (theActual == theExpected)
        return;
    std::fprintf(stderr, "XMLParser (%s) differs from the reference.\n-- XMLParser:\n%s-- reference:\n%s",
                 theSource, theActual.c_str(), theExpected.c_str());
    std::abort();
}

// The input as a file: one in-memory file, reopened by path for each reader.
const std::string& WriteInputFile(const uint8_t* theData, size_t theSize)
{
    static int sFd = memfd_create("xmlfuzz", 0);
    static std::string sPath = "/proc/self/fd/" + std::to_string(sFd);
    if (sFd < 0 || ftruncate(sFd, 0) != 0 ||
        (theSize > 0 && pwrite(sFd, theData, theSize, 0) != static_cast<ssize_t>(theSize)))
        std::abort();
    return sPath;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    const std::string& aPath = WriteInputFile(theData, theSize);
    {
        Vexa::XMLParser aParser;
        gmtest::ReferenceXMLParser aReference;
        if (!aParser.OpenFile(aPath) || !aReference.OpenFile(aPath))
            std::abort();
        ExpectSame(xmldump::DumpEventsAndOrder(&aParser), xmldump::DumpEventsAndOrder(&aReference), "file");
    }

    std::string aNarrow(reinterpret_cast<const char*>(theData), theSize);
    {
        Vexa::XMLParser aParser;
        gmtest::ReferenceXMLParser aReference;
        aParser.SetStringSource(aNarrow);
        aReference.SetStringSource(aNarrow);
        ExpectSame(xmldump::DumpEventsAndOrder(&aParser), xmldump::DumpEventsAndOrder(&aReference),
                   "narrow text");
    }

    // Every four bytes as one 32-bit character, negative values included.
    std::wstring aWide;
    for (size_t i = 0; i + 4 <= theSize; i += 4)
        aWide.push_back(static_cast<wchar_t>(static_cast<uint32_t>(theData[i]) | (theData[i + 1] << 8) |
                                             (theData[i + 2] << 16) |
                                             (static_cast<uint32_t>(theData[i + 3]) << 24)));
    {
        Vexa::XMLParser aParser;
        gmtest::ReferenceXMLParser aReference;
        aParser.SetStringSource(aWide);
        aReference.SetStringSource(aWide);
        ExpectSame(xmldump::DumpEventsAndOrder(&aParser), xmldump::DumpEventsAndOrder(&aReference),
                   "wide text");
    }
    return 0;
}
