// Win32-style clock, sleep, thread id and message box over POSIX.
#include "Win32Compat.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
MessageBoxHook gMessageBoxHook = nullptr;
}

uint32_t GetTickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

uint32_t timeGetTime()
{
    return GetTickCount();
}

void Sleep(unsigned long milliseconds)
{
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(milliseconds / 1000);
    ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (nanosleep(&ts, &ts) != 0)
    {
    }
}

uint32_t GetCurrentThreadId()
{
    return static_cast<uint32_t>(syscall(SYS_gettid));
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    gMessageBoxHook = hook;
}

int MessageBox(WindowRef, const char* text, const char* caption, int flags)
{
    if (gMessageBoxHook != nullptr)
        return gMessageBoxHook(text, caption, flags);
    std::fprintf(stderr, "%s\n%s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
    return (flags & 0x07) == MB_YESNO ? IDYES : IDOK;
}
