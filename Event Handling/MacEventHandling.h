// The window shell: creates the game window and turns the platform's window, keyboard, mouse,
// application and command events into the Win32-style messages of the window procedure. Everything
// runs on the main thread, inside MacPumpEvents.
#pragma once

#include <cstdint>

#include "PlatformEvent.h"
#include "Win32Compat.h"

// ---- Shell state ----
extern int g_AutoEnforceCursor;     // hide the system cursor over the content; nothing sets it
extern int g_CursorShouldBeVisible; // wanted cursor visibility, written by ShowCursor

// Mac virtual key code (index) to Windows virtual-key code; 0 means no translation.
extern const uint32_t TranslatedCodes[128];

// The Windows virtual-key code of a Mac key code; 0 for a code of 128 or more.
uint32_t TranslateMacKeyCode(uint32_t macKeyCode);

// ---- Window creation ----
// Makes a hidden window whose content is width x height at (x, y), with the title, whose events go to
// the window procedure through GameWndProc; the first call also installs GameAppProc for the
// application's events. Sends WM_CREATE (lParam points to a CREATESTRUCT) and returns true with the
// window in *outWindow; when the platform cannot make the window, *outWindow is null and the result is
// false.
bool MacCreateWindow(int x, int y, int width, int height, const char* title, WNDPROC windowProc, void* param,
                     WindowRef* outWindow);

// ---- Event translation ----
// The window's handler; userData is the window procedure. Returns the procedure's result, or
// eventNotHandledErr for events it leaves to the application handler and the platform.
OSStatus GameWndProc(const Platform::Event& event, void* userData);
// The application's handler; userData is the window procedure.
OSStatus GameAppProc(const Platform::Event& event, void* userData);

// Forgets the remembered modifier states (all released), as at program start.
void ResetModifierStates();

// ---- Pump, frame timer, quit ----
// Handles every pending platform event without waiting, then fires the frame timer when it is due.
void MacPumpEvents();
// The one frame timer: the first firing at the next pump, then every periodMs milliseconds, calling
// proc with the window. Installing it again re-aims it; disposing of its window stops it.
void MacInstallFrameTimer(WindowRef window, uint32_t periodMs, void (*proc)(WindowRef window));
// The quit path: SIGINT, SIGTERM and the platform's quit request reach the handler, after WM_QUIT has
// gone to the window procedure, at the next pump.
void MacInstallQuitHandler(void (*handler)(void* userData), void* userData);

// ---- Cursor ----
// Records the wanted cursor visibility; applied only by the automatic cursor enforcement.
void ShowCursor(bool visible);
