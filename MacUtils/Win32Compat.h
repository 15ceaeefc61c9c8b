// Win32-style calls, message record and constants that the framework uses, implemented over Linux.
// Ticks are unsigned 32-bit milliseconds of a monotonic clock; callers compare them by unsigned subtraction.
#pragma once

#include <cstdint>

// A window of the platform layer; null means no window.
struct OpaqueWindowPtr;
typedef OpaqueWindowPtr* WindowRef;

// Message parameters as a window procedure receives them; every queued message keeps them as 32-bit
// values (MSG).
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

// A window procedure: window (may be null), message number, wParam, lParam; returns the message's result.
typedef LRESULT (*WNDPROC)(WindowRef window, uint32_t message, WPARAM wParam, LPARAM lParam);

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

// ---- Window messages ----
enum : uint32_t
{
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_ENABLE = 0x000A,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_SHOWWINDOW = 0x0018,
    WM_ACTIVATEAPP = 0x001C,
    WM_SETCURSOR = 0x0032,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MOUSEWHEEL = 0x020A,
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

// ---- Messages ----
// Main thread only. The message waits for the next event pump, which hands it to the window's procedure.
void PostMessage(WindowRef window, int message, int wParam, int lParam);

// ---- Opening addresses ----
// Opens a web address or a file path with the desktop's default program, through xdg-open started
// directly (no shell); does not wait for it.
void LaunchURL(const char* address);

// ---- Debugger break ----
// Where the original stopped in a debugger: writes a log line to stderr naming the place, and goes on.
void Debugger(const char* where = nullptr);
