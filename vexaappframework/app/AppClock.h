// The clock and the sleep that the application object's main loop, drawing schedule and loading wait
// use: 32-bit millisecond ticks of the monotonic clock and a blocking sleep. A program uses the system
// clock; a test may hand the application another implementation to drive the loop in simulated time.
#pragma once

#include <cstdint>

namespace Vexa
{
class AppClock
{
public:
    virtual ~AppClock() = default;

    // Milliseconds since an arbitrary start, wrapping at 2^32; compare two ticks by unsigned subtraction.
    virtual uint32_t Now();
    // Blocks the calling thread for at least that many milliseconds.
    virtual void Sleep(uint32_t milliseconds);
    // How many times faster than the wall clock this clock runs: Platform::Clock's factor, which a scripted
    // run may raise above 1.
    virtual int Factor();

    // The system clock (timeGetTime and Sleep); lives for the whole program.
    static AppClock* System();
};
} // namespace Vexa
