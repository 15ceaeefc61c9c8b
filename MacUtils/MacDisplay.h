// Display and window services of the port layer: the main display's size, refresh rate and beam position,
// and centring a window on it. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Win32Compat.h"

typedef uint32_t CGDirectDisplayID;

CGDirectDisplayID CGMainDisplayID();
// The main display's desktop size in pixels (0 without a display).
size_t CGDisplayPixelsWide(CGDirectDisplayID display);
size_t CGDisplayPixelsHigh(CGDirectDisplayID display);
// The refresh rate in hertz (0 when the display reports none); false when it cannot be read.
bool CGDisplayRefreshRate(CGDirectDisplayID display, long* hertz);
// The line the display's beam is on: always 0, as no display here reports it.
uint32_t CGDisplayBeamPosition(CGDirectDisplayID display);
// Centres the window's content on the main display.
void RepositionWindowOnMainScreen(WindowRef window);
