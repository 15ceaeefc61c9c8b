// Leak tracking (dormant: nothing adds records and nothing turns the dump on) and debug output that
// does nothing.
#pragma once

#include <map>
#include <string>

#include "core/CritSect.h"

namespace Vexa
{
struct VexaAllocInfo
{
    int mSize = 0;
    std::string mFileName;
    int mLine = 0;
};

// Tracked allocations by address, with a lock of their own.
class VexaAllocMap : public std::map<void*, VexaAllocInfo>
{
public:
    VexaAllocMap();
    ~VexaAllocMap();

    CritSect mCrit;
};

extern VexaAllocMap gVexaAllocMap;
// True while gVexaAllocMap exists.
extern bool gVexaAllocMapValid;
// When set, the map's destruction writes the leak report.
extern bool gShowLeaks;

// Writes "mem_leaks.txt" (in the working folder) with one line per tracked allocation and the total.
void VexaDumpUnfreed();
// Debug output in printf style; does nothing.
void OutputDebug(const char* format, ...);
} // namespace Vexa
