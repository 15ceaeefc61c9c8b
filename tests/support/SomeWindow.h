// A window handle for sound managers made without a window: the manager only tests its window for null, so
// any non-null handle stands for one that exists and its sounds are really loaded (tests and benchmarks
// run the mixer offline).
#pragma once

#include "Win32Compat.h"

namespace gmtest
{
inline WindowRef SomeWindow()
{
    static char window;
    return reinterpret_cast<WindowRef>(&window);
}
} // namespace gmtest
