// The system clock behind the application object's timing.
#include "app/AppClock.h"

#include "PlatformClock.h"
#include "Win32Compat.h"

namespace Vexa
{
uint32_t AppClock::Now()
{
    return timeGetTime();
}

void AppClock::Sleep(uint32_t milliseconds)
{
    ::Sleep(milliseconds);
}

int AppClock::Factor()
{
    return Platform::Clock::Factor();
}

AppClock* AppClock::System()
{
    static AppClock sSystemClock;
    return &sSystemClock;
}
} // namespace Vexa
