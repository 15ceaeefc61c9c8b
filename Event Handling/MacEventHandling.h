// The window shell: creates the game window and runs the platform's event pump, the frame timer and
// the quit path (interim: no platform events; the timer and quit handler are only recorded).
#pragma once

#include <cstdint>

#include "Win32Compat.h"

// Makes a hidden window whose content is width x height at (x, y), with the title, whose messages go
// to the window procedure. Returns true with the window in *outWindow.
bool MacCreateWindow(int x, int y, int width, int height, const char* title, WNDPROC windowProc, void* param,
                     WindowRef* outWindow);

// The window procedure the window was made with; null for a null window.
WNDPROC GetWindowProc(WindowRef window);

// Stops the frame timer aimed at the window and drops the messages posted to it (the window is going).
void MacForgetWindow(WindowRef window);

// Handles every pending platform event without waiting, then fires the frame timer when it is due.
void MacPumpEvents();
// The one frame timer: the first firing at the next pump, then every periodMs milliseconds, calling
// proc with the window. Installing it again re-aims it; disposing of its window stops it.
void MacInstallFrameTimer(WindowRef window, uint32_t periodMs, void (*proc)(WindowRef window));
// The quit path: the platform's quit request reaches the handler at the next pump.
void MacInstallQuitHandler(void (*handler)(void* userData), void* userData);

// Records the wanted cursor visibility; applied only by the automatic cursor enforcement.
void ShowCursor(bool visible);
extern int g_CursorShouldBeVisible;
