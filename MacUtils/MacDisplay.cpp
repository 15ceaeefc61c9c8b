// Display and window services over the platform layer.
#include "MacDisplay.h"

#include "MacWindow.h"
#include "PlatformDisplay.h"

CGDirectDisplayID CGMainDisplayID()
{
    // Always 0; the other display functions ignore the id they are given.
    return 0;
}

size_t CGDisplayPixelsWide(CGDirectDisplayID display)
{
    int width = 0;
    int height = 0;
    Platform::GetDesktopSize(&width, &height);
    return static_cast<size_t>(width);
}

size_t CGDisplayPixelsHigh(CGDirectDisplayID display)
{
    int width = 0;
    int height = 0;
    Platform::GetDesktopSize(&width, &height);
    return static_cast<size_t>(height);
}

bool CGDisplayRefreshRate(CGDirectDisplayID display, long* hertz)
{
    int rate = 0;
    // hertz is written even when the rate cannot be read, so it must not be null.
    const bool ok = Platform::GetDesktopRefreshRate(&rate);
    *hertz = rate;
    return ok;
}

uint32_t CGDisplayBeamPosition(CGDirectDisplayID display)
{
    return 0;
}

void RepositionWindowOnMainScreen(WindowRef window)
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    if (!GetWindowContentBounds(window, &left, &top, &right, &bottom))
        return;
    const int desktopWidth = static_cast<int>(CGDisplayPixelsWide(CGMainDisplayID()));
    const int desktopHeight = static_cast<int>(CGDisplayPixelsHigh(CGMainDisplayID()));
    // A 1920×1080 desktop and 640×480 content give (640, 300). Content larger than the desktop
    // gets a negative origin.
    MoveWindow(window, (desktopWidth - (right - left)) / 2, (desktopHeight - (bottom - top)) / 2, false);
}
