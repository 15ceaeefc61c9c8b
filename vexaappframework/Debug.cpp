// The framework's assertion report.
#include "Debug.h"

#include <cstdio>

namespace Vexa
{

std::atomic<bool> gInAssert(false);

void AssertFailed(const char* theFile, unsigned theLine, const char* theExpression)
{
    gInAssert = true;
    // Flushed at once so the report reaches stderr even when the stream is buffered; gInAssert is
    // cleared only after that.
    std::fprintf(stderr, "%s:%u: failed assertion `%s'\n", theFile, theLine, theExpression);
    std::fflush(stderr);
    gInAssert = false;
}

} // namespace Vexa
