// Leak tracking and debug output.
#include "app/VexaAllocMap.h"

#include <cstdio>
#include <ctime>

namespace Vexa
{
bool gVexaAllocMapValid = false;
bool gShowLeaks = false;
VexaAllocMap gVexaAllocMap;

VexaAllocMap::VexaAllocMap()
{
    // gVexaAllocMapValid is constant-initialized to false and set here once the map exists.
    gVexaAllocMapValid = true;
}

VexaAllocMap::~VexaAllocMap()
{
    // The dump runs before the flag clears, because VexaDumpUnfreed returns at once without a
    // valid map.
    if (gShowLeaks)
        VexaDumpUnfreed();
    gVexaAllocMapValid = false;
}

void VexaDumpUnfreed()
{
    if (!gVexaAllocMapValid)
        return;
    AutoCrit lock(gVexaAllocMap.mCrit);
    FILE* file = std::fopen("mem_leaks.txt", "wt");
    // If the file cannot be opened, nothing is written, and the lock is released on return.
    if (file == nullptr)
        return;
    const time_t now = std::time(nullptr);
    std::fprintf(file, "Memory Leak Report for %s\n", std::asctime(std::localtime(&now)));
    int total = 0;
    for (const auto& [address, info] : gVexaAllocMap)
    {
        // Sizes above 1 get the plural, e.g. 1 byte but 16 bytes.
        std::fprintf(file, "%s(%d) : Leak %d byte%s\n", info.mFileName.c_str(), info.mLine, info.mSize,
                     info.mSize > 1 ? "s" : "");
        total += info.mSize;
    }
    std::fprintf(file, "-----------------------------------------------------------\n");
    std::fprintf(file, "Total Unfreed: %d bytes\n\n", total);
    std::fclose(file);
}

void OutputDebug(const char*, ...) {}
} // namespace Vexa
