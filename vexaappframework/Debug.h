// The framework's assertion report: a failed check is printed and the program goes on.
#pragma once

#include <atomic>

namespace Vexa
{

// True while an assertion report is being printed; the window procedure ignores mouse, timer and
// activation messages meanwhile. Set and read from any thread.
extern std::atomic<bool> gInAssert;

// Prints "<file>:<line>: failed assertion `<expression>'\n" to stderr with gInAssert set while it prints.
// Never ends the program; the caller carries on as if the check had passed.
void AssertFailed(const char* theFile, unsigned theLine, const char* theExpression);

} // namespace Vexa
