// Assertions that report and go on: a failed one sets gInAssert while it prints
// "<source>:<line>: failed assertion `<expression>'" to stderr; the program continues.
#pragma once

#include <atomic>

namespace Vexa
{
// True while an assertion report is being printed.
extern std::atomic<bool> gInAssert;

// Reports a failed assertion; the source path is printed without its extension.
void AssertFailed(const char* file, unsigned line, const char* expression);
} // namespace Vexa

#define VEXA_ASSERT(expr) ((expr) ? (void)0 : ::Vexa::AssertFailed(__FILE__, __LINE__, #expr))
