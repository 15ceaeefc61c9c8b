// Assertion report.
#include "core/VexaAssert.h"

#include <cstdio>
#include <string>

namespace Vexa
{
std::atomic<bool> gInAssert{false};

void AssertFailed(const char* file, unsigned line, const char* expression)
{
    // Set only while the report prints: the window procedure ignores some input meanwhile.
    gInAssert = true;
    std::string source = file;
    const size_t dot = source.rfind('.');
    if (dot != std::string::npos && source.find('/', dot) == std::string::npos)
        source.erase(dot);
    std::fprintf(stderr, "%s:%u: failed assertion `%s'\n", source.c_str(), line, expression);
    std::fflush(stderr);
    gInAssert = false;
}
} // namespace Vexa
