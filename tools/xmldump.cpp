// xmldump FILE...: prints the XML reader's events of each file, one event per line.
#include <cstdio>

#include "XMLEventFormat.h"

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: xmldump FILE...\n");
        return 2;
    }
    int aResult = 0;
    for (int i = 1; i < argc; i++)
    {
        // A new parser for each file, so nothing from one file's parse carries into the next.
        Vexa::XMLParser aParser;
        if (argc > 2)
            std::printf("== %s\n", argv[i]);
        if (!aParser.OpenFile(argv[i]))
        {
            // A file that cannot be opened still gets its end line; the exit code becomes 1 and
            // the loop moves on to the next file.
            std::printf("%s\n", xmldump::FormatEnd(aParser).c_str());
            aResult = 1;
            continue;
        }
        std::string aText = xmldump::DumpEvents(&aParser);
        std::fputs(aText.c_str(), stdout);
        // The events read before a failure are already printed; a failure only turns the exit code
        // to 1.
        if (aParser.HasFailed())
            aResult = 1;
    }
    return aResult;
}
