// Window services of the port layer over the platform's windows: properties kept on a window under a
// creator and tag (four-character codes), showing, placing, collapsing and disposing of windows, the
// frame flag, the mouse and the cursor. Main thread only.
#pragma once

#include <cstdint>

#include "Win32Compat.h"

// Four-character code, first character in the top byte ('HPSF').
constexpr uint32_t FourCharCode(const char (&s)[5])
{
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
           (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
}

// ---- Properties ----
// Stores size bytes under (creator, tag) on the window; false for a null window.
bool SetWindowProperty(WindowRef window, uint32_t creator, uint32_t tag, uint32_t size, const void* data);
// Copies exactly size bytes stored under (creator, tag); false when absent or of another size.
bool GetWindowProperty(WindowRef window, uint32_t creator, uint32_t tag, uint32_t size, void* data);
void RemoveWindowProperty(WindowRef window, uint32_t creator, uint32_t tag);

// ---- Life and visibility ----
// Opens the connection to the desktop's display (once; later calls report the first result). False when
// there is none to open, after one line on stderr that says why.
bool OpenDesktopDisplay();
// Sends WM_DESTROY through the window's handler, stops the frame timer aimed at it, and destroys the
// window and everything it holds. Null is ignored.
void DisposeWindow(WindowRef window);
void ShowWindow(WindowRef window);
void HideWindow(WindowRef window);
bool IsWindowVisible(WindowRef window);
// Brings the window to the front with the keyboard focus.
void SelectWindow(WindowRef window);
// Minimises (true) or restores (false) the window.
void CollapseWindow(WindowRef window, bool collapse);
bool IsWindowCollapsed(WindowRef window);
void SetWindowTitle(WindowRef window, const char* title);

// ---- Placement ----
// Content rectangle in desktop coordinates; false (and zeros) for a null window.
bool GetWindowContentBounds(WindowRef window, int* left, int* top, int* right, int* bottom);
// Moves the content's top-left corner to (left, top); brings the window to the front when asked.
void MoveWindow(WindowRef window, int left, int top, bool bringToFront);
void SizeWindow(WindowRef window, int width, int height);
// Size in pixels of the main display (the desktop the window opens on); 0 x 0 when there is no display.
void GetMainDisplaySize(int* width, int* height);
// The frame flag: 0 a framed window (title bar, close and minimise), 1 a frameless full-screen window.
void SetWRefCon(WindowRef window, long refCon);
long GetWRefCon(WindowRef window);

// ---- Mouse and cursor ----
// The mouse position in desktop coordinates.
void GetGlobalMouse(int* x, int* y);
// Our window under the mouse, or null.
WindowRef FindWindowUnderMouse();

enum ThemeCursor
{
    kThemeArrowCursor,
    kThemePointingHandCursor,
    kThemeClosedHandCursor,
    kThemeIBeamCursor,
    kThemeNotAllowedCursor,
};
// Shows the system cursor of that kind.
void SetThemeCursor(ThemeCursor cursor);
