// Win32-style calls, message record and constants that the framework uses, implemented over Linux.
// Ticks are unsigned 32-bit milliseconds of a monotonic clock; callers compare them by unsigned subtraction.
#pragma once

#include <cstdint>

// A window of the platform layer; null means no window.
namespace Platform
{
class Window;
}
typedef Platform::Window* WindowRef;

typedef int32_t OSStatus;
enum : OSStatus
{
    noErr = 0,
    eventNotHandledErr = -9874,
};

// Message parameters as a window procedure receives them. They are pointer-wide so that WM_CREATE can
// carry its creation record; every queued message keeps them as 32-bit values (MSG).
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

// The record that WM_CREATE points to in its lParam: Win32's creation record with the window's
// position, size and title.
struct CREATESTRUCT
{
    void* lpCreateParams = nullptr;
    void* hInstance = nullptr;
    void* hMenu = nullptr;
    WindowRef hwndParent = nullptr;
    int32_t cy = 0;
    int32_t cx = 0;
    int32_t y = 0;
    int32_t x = 0;
    int32_t style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    uint32_t dwExStyle = 0;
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
    WM_SETCURSOR = 0x0032, // this framework's number for the set-cursor message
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

// WM_SIZE kinds, WM_SYSCOMMAND's monitor-power command, the wheel step.
enum : uint32_t
{
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
    SC_MONITORPOWER = 0xF170,
    WHEEL_DELTA = 120,
};

// Mouse-message wParam flags.
enum : uint32_t
{
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
};

// ---- Message box flags and results ----
enum : int
{
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_ABORTRETRYIGNORE = 0x02,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_RETRYCANCEL = 0x05,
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
// Any thread. Ticks and sleeps are the program's time (Platform::Clock): the monotonic clock's
// milliseconds, running faster than the wall clock when a scripted run asks for it.
uint32_t GetTickCount();
uint32_t timeGetTime();
// Blocks the calling thread for at least that many milliseconds; Sleep(0) returns at once.
void Sleep(unsigned long milliseconds);
// The calling thread's id (the kernel's thread id).
uint32_t GetCurrentThreadId();

// ---- Messages ----
// Main thread only. WM_COMMAND becomes a command event (wParam the command id, lParam the attributes
// word) sent at once to the window, or to the application when the window is null; the shell's
// application handler turns the command "HPSF" into the message numbered by its attributes word for the
// window procedure. Any other message becomes an event no handler takes. Returns the handlers' result
// (noErr, or eventNotHandledErr when none took it).
OSStatus SendMessage(WindowRef window, int message, int wParam, int lParam);
// Like SendMessage, but the event waits in the queue for the next event pump; returns noErr.
OSStatus PostMessage(WindowRef window, int message, int wParam, int lParam);

// ---- Message box ----
// Main thread only. Shows a modal message box with the caption as its title and the whole text, and
// returns the button pressed. Buttons by flags & 7: 0 OK; 4 Yes and No; any other OK and Cancel. Kind by
// flags & 0xF0: 0x40 plain, 0x30 note, 0x20 caution, 0x10 stop, else note. Result: 1 OK / 2 Cancel for
// button sets 0 and 1, else the button number + 5 (6 Yes or OK, 7 No or Cancel). The window is ignored.
// Headless (no display, or GRAVEMONT_HEADLESS set) the title and text are printed to stderr and the
// default button's result is returned at once.
int MessageBox(WindowRef window, const char* text, const char* caption, int flags);

// Test seam: when set, MessageBox asks this function for its answer instead of showing anything.
using MessageBoxHook = int (*)(const char* text, const char* caption, int flags);
void SetMessageBoxHook(MessageBoxHook hook);

// ---- Opening addresses ----
// Opens a web address (a text containing "http") or a file path (as a file:// address) with the
// desktop's default program, through xdg-open started directly (no shell); does not wait for it.
void LaunchURL(const char* address);

// ---- Debugger break ----
// Where the original stopped in a debugger: writes a log line to stderr naming the place, and goes on.
void Debugger(const char* where = nullptr);
