// The main display and full screen over SDL: the desktop's size and refresh rate, and full screen as a
// borderless desktop-size window whose picture keeps its own size ("the port") and is shown scaled to fit,
// aspect kept, centred between black bars. The desktop mode itself is never changed. Main thread only.
#pragma once

namespace Platform
{
class Window;

// Size of the main display's desktop in pixels; false (and zeros) when there is no display.
bool GetDesktopSize(int* width, int* height);

// Refresh rate of the main display's desktop mode in hertz; a display that reports none gives 0. False
// when the mode cannot be read.
bool GetDesktopRefreshRate(int* hertz);

// Test seam: while `active`, GetDesktopRefreshRate answers `readable` and `hertz` instead of asking the
// display.
void SetRefreshRateForTesting(bool active, bool readable, int hertz);

// Makes the window a borderless window covering the desktop whose port is width x height. The window's
// earlier placement, size and frame are saved the first time; while full screen is active a further call
// only changes the port size and keeps what was saved, so leaving returns to the windowed placement.
bool EnterFullScreen(Window* window, int width, int height);

// Puts the saved placement, size and frame back; nothing (and true) when full screen is not active.
bool LeaveFullScreen();

// The window in full screen, or null.
Window* GetFullScreenWindow();

// Called by a window as it is destroyed: full screen on that window ends with it, nothing to put back.
void ForgetFullScreenWindow(Window* window);

// The logical drawing size of the window: its content size, or the port size while it is full screen.
void GetWindowPortSize(Window* window, int* width, int* height);

// Where the port is shown in the window's drawable, in OpenGL viewport terms (x, y from the bottom-left):
// the whole drawable for a window, the centred letterbox of the port's aspect for full screen.
void GetWindowViewport(Window* window, int* x, int* y, int* width, int* height);

// Turns a position in the window's points into the port's pixels, where the game draws: unchanged for a
// window, scaled and moved out of the letterbox for full screen (positions on the black bars fall outside
// the port).
void WindowPointToPort(Window* window, float* x, float* y);
} // namespace Platform
