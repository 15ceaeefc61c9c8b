// Window services of the platform layer that the application object uses: properties kept on a
// window under a creator and tag (four-character codes), visibility, placement, the display size and
// the system cursor (interim: windows are records without a screen).
#pragma once

#include <cstdint>

#include "Win32Compat.h"

// Four-character code, first character in the top byte ('HPSF').
constexpr uint32_t FourCharCode(const char (&s)[5])
{
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
           (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
}

// Stores size bytes under (creator, tag) on the window; false for a null window.
bool SetWindowProperty(WindowRef window, uint32_t creator, uint32_t tag, uint32_t size, const void* data);
// Copies exactly size bytes stored under (creator, tag); false when absent or of another size.
bool GetWindowProperty(WindowRef window, uint32_t creator, uint32_t tag, uint32_t size, void* data);
void RemoveWindowProperty(WindowRef window, uint32_t creator, uint32_t tag);
// Destroys the window and everything it holds; stops the frame timer aimed at it. Null is ignored.
void DisposeWindow(WindowRef window);
void ShowWindow(WindowRef window);
void HideWindow(WindowRef window);
bool IsWindowVisible(WindowRef window);
// Brings the window to the front with the keyboard focus.
void SelectWindow(WindowRef window);
bool IsWindowCollapsed(WindowRef window);

// ---- Placement ----
// Content rectangle in desktop coordinates; false (and zeros) for a null window.
bool GetWindowContentBounds(WindowRef window, int* left, int* top, int* right, int* bottom);
// Moves the content's top-left corner to (left, top); brings the window to the front when asked.
void MoveWindow(WindowRef window, int left, int top, bool bringToFront);
// Size in pixels of the main display (the desktop the window opens on).
void GetMainDisplaySize(int* width, int* height);

// ---- Mouse and cursor ----
// The mouse position in desktop coordinates.
void GetGlobalMouse(int* x, int* y);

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
