// Window services of the platform layer that the application object uses: properties kept on a
// window under a creator and tag (four-character codes), and disposing of a window.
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
// Destroys the window and everything it holds.
void DisposeWindow(WindowRef window);
