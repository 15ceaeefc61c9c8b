// Window probe: opens a window through the window shell and prints every message that reaches its
// window procedure, one line each ("WM_KEYDOWN wParam=0x00000041 lParam=0x00000000"), until the window
// is closed, a quit is requested (SIGINT, SIGTERM) or the time limit runs out.
// Usage: winprobe [--seconds N] [--no-timer]   (--no-timer leaves WM_TIMER out of the log)
#include "MacEventHandling.h"
#include "MacWindow.h"
#include "Win32Compat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Set by a WM_CLOSE message or by the quit handler. The main loop checks it between event pumps.
bool gDone = false;
bool gLogTimer = true;

const char* MessageName(uint32_t message)
{
    switch (message)
    {
    case WM_CREATE:
        return "WM_CREATE";
    case WM_DESTROY:
        return "WM_DESTROY";
    case WM_MOVE:
        return "WM_MOVE";
    case WM_SIZE:
        return "WM_SIZE";
    case WM_ACTIVATE:
        return "WM_ACTIVATE";
    case WM_PAINT:
        return "WM_PAINT";
    case WM_CLOSE:
        return "WM_CLOSE";
    case WM_QUIT:
        return "WM_QUIT";
    case WM_SHOWWINDOW:
        return "WM_SHOWWINDOW";
    case WM_ACTIVATEAPP:
        return "WM_ACTIVATEAPP";
    case WM_KEYDOWN:
        return "WM_KEYDOWN";
    case WM_KEYUP:
        return "WM_KEYUP";
    case WM_CHAR:
        return "WM_CHAR";
    case WM_TIMER:
        return "WM_TIMER";
    case WM_MOUSEMOVE:
        return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN:
        return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP:
        return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK:
        return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN:
        return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP:
        return "WM_RBUTTONUP";
    case WM_RBUTTONDBLCLK:
        return "WM_RBUTTONDBLCLK";
    case WM_MOUSEWHEEL:
        return "WM_MOUSEWHEEL";
    default:
        return "WM_0x????";
    }
}

// Prints one log line per message and returns 0 for every message. With --no-timer, WM_TIMER
// messages are dropped before anything is printed.
LRESULT ProbeWindowProc(WindowRef, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && !gLogTimer)
        return 0;
    if (message == WM_CREATE)
        lParam = 0; // a pointer, different on every run
    if (const char* name = MessageName(message))
        std::printf("%s", name);
    else
        std::printf("0x%04X", message);
    // wParam and lParam are cut to 32 bits, so every line keeps the fixed 0x%08X width.
    std::printf(" wParam=0x%08X lParam=0x%08X\n", static_cast<uint32_t>(wParam),
                static_cast<uint32_t>(lParam));
    std::fflush(stdout);
    if (message == WM_CLOSE)
        gDone = true;
    return 0;
}

void OnQuit(void*)
{
    std::printf("QUIT\n");
    std::fflush(stdout);
    gDone = true;
}

void OnTimer(WindowRef window)
{
    // Each frame-timer tick sends a WM_COMMAND to the window. That message reaches ProbeWindowProc
    // and is logged like any other.
    SendMessage(window, WM_COMMAND, static_cast<int>(FourCharCode("HPSF")), WM_TIMER);
}
} // namespace

int main(int argc, char** argv)
{
    unsigned long seconds = 60;
    for (int i = 1; i < argc; ++i)
    {
        // If --seconds is given without a value, or with any argument the probe does not know, the
        // argument is ignored and the default of 60 seconds stands.
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::strtoul(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--no-timer") == 0)
            gLogTimer = false;
    }

    MacInstallQuitHandler(OnQuit, nullptr);
    WindowRef window = nullptr;
    if (!MacCreateWindow(40, 40, 320, 240, "winprobe", ProbeWindowProc, nullptr, &window))
    {
        std::fprintf(stderr, "winprobe: cannot open a window\n");
        return 1;
    }
    ShowWindow(window);
    MacInstallFrameTimer(window, 10, OnTimer);

    const uint32_t start = GetTickCount();
    // The unsigned subtraction still gives the right elapsed time if the tick count wraps around.
    // For example, --seconds 5 lets the loop run until 5000 ms have passed. Sleep(2) keeps the
    // polling from spinning.
    while (!gDone && GetTickCount() - start < seconds * 1000)
    {
        MacPumpEvents();
        Sleep(2);
    }
    DisposeWindow(window);
    return 0;
}
