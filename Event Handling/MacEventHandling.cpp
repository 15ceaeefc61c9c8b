// Interim window shell: the pump has no platform events; the frame timer fires when it is due.
#include "MacEventHandling.h"

#include <list>

#include "MacWindow.h"

int g_CursorShouldBeVisible = 1;

namespace
{
WindowRef gTimerWindow = nullptr;
uint32_t gTimerPeriod = 0;
uint32_t gTimerNext = 0;
void (*gTimerProc)(WindowRef) = nullptr;
std::list<MSG> gPosted;
} // namespace

void PostMessage(WindowRef window, int message, int wParam, int lParam)
{
    MSG msg;
    msg.hwnd = window;
    msg.message = static_cast<uint32_t>(message);
    msg.wParam = static_cast<uint32_t>(wParam);
    msg.lParam = lParam;
    gPosted.push_back(msg);
}

void MacForgetWindow(WindowRef window)
{
    gPosted.remove_if([window](const MSG& msg) { return msg.hwnd == window; });
    if (gTimerWindow == window)
        gTimerProc = nullptr;
}

void MacPumpEvents()
{
    std::list<MSG> posted;
    posted.swap(gPosted);
    for (const MSG& msg : posted)
        if (WNDPROC proc = GetWindowProc(msg.hwnd))
            proc(msg.hwnd, msg.message, msg.wParam, msg.lParam);

    if (gTimerProc == nullptr || static_cast<int32_t>(GetTickCount() - gTimerNext) < 0)
        return;
    gTimerNext = GetTickCount() + gTimerPeriod;
    gTimerProc(gTimerWindow);
}

void MacInstallFrameTimer(WindowRef window, uint32_t periodMs, void (*proc)(WindowRef window))
{
    gTimerWindow = window;
    gTimerPeriod = periodMs;
    gTimerNext = GetTickCount();
    gTimerProc = proc;
}

void MacInstallQuitHandler(void (*)(void*), void*) {}

void ShowCursor(bool visible)
{
    g_CursorShouldBeVisible = visible ? 1 : 0;
}
