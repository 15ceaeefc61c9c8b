// Win32-style calls, message record and constants that the framework uses, implemented over Linux.
// Ticks are unsigned 32-bit milliseconds of a monotonic clock; callers compare them by unsigned subtraction.
#pragma once

#include <cstdint>

// A window of the platform layer; null means no window.
struct OpaqueWindowPtr;
typedef OpaqueWindowPtr* WindowRef;

struct POINT
{
    int32_t x = 0;
    int32_t y = 0;
};

// A window message: window (may be null), number, wParam (unsigned 32-bit), lParam (signed 32-bit).
// The time and point fields exist as in Win32; nothing fills or reads them.
struct MSG
{
    WindowRef hwnd = nullptr;
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;
    uint32_t time = 0;
    POINT pt;
};

// ---- Message box flags and results ----
enum : int
{
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,

    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

// ---- Clock and threads ----
uint32_t GetTickCount();
uint32_t timeGetTime();
void Sleep(unsigned long milliseconds);
uint32_t GetCurrentThreadId();

// Shows a modal message box and returns the button pressed (IDOK, IDCANCEL, IDYES, IDNO).
// The window is ignored. Headless (no display, or GRAVEMONT_HEADLESS set) the title and text are
// printed to stderr and the default button's result is returned at once.
int MessageBox(WindowRef window, const char* text, const char* caption, int flags);

// Test seam: when set, MessageBox asks this function for its answer instead of showing anything.
using MessageBoxHook = int (*)(const char* text, const char* caption, int flags);
void SetMessageBoxHook(MessageBoxHook hook);
