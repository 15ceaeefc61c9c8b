// Platform::Clock: the program's time, read by everything in the program that counts time: 32-bit
// millisecond ticks of the monotonic clock, which wrap (two ticks are compared by unsigned subtraction),
// and sleeps measured on the same clock.
//
// For scripted runs the environment variable GRAVEMONT_CLOCK_FACTOR, a whole number from 1 to 100, makes
// the program's time run that many times faster than the wall clock: ticks advance that much faster and
// every sleep is that much shorter. The update clock, the timer message, the draw schedule, the frame
// pacing and the sound output all keep this time, so they stay in step with each other; the program runs
// the same updates in the same order, with less waiting between them. Unset, the program's time is the
// wall clock's. Only tests and tools set the variable.
//
// Header only: the sound output, a shared library of its own, keeps the same time. Any thread.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Platform
{
class Clock
{
public:
    static constexpr int kMaxFactor = 100;

    // The factor a text names: a whole number from 1 to kMaxFactor; 0 when it names none.
    static int ParseFactor(const char* text)
    {
        if (text == nullptr || *text < '0' || *text > '9')
            return 0;
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        return *end == '\0' && errno == 0 && value >= 1 && value <= kMaxFactor ? static_cast<int>(value) : 0;
    }

    // How many times faster than the wall clock the program's time runs: GRAVEMONT_CLOCK_FACTOR, read once;
    // 1 when it is unset or names no factor (which is reported once on stderr).
    static int Factor()
    {
        static const int sFactor = []
        {
            const char* text = std::getenv("GRAVEMONT_CLOCK_FACTOR");
            if (text == nullptr || *text == '\0')
                return 1;
            const int factor = ParseFactor(text);
            if (factor == 0)
                std::fprintf(stderr, "GRAVEMONT_CLOCK_FACTOR=%s is no whole number from 1 to %d: ignored\n",
                             text, kMaxFactor);
            return factor == 0 ? 1 : factor;
        }();
        return sFactor;
    }

    // The program's tick at a monotonic time (nanoseconds) for the factor: milliseconds of the monotonic
    // time multiplied by the factor, wrapped to 32 bits.
    static uint32_t TicksAt(uint64_t monotonicNs, int factor)
    {
        return static_cast<uint32_t>(monotonicNs / 1000000u * static_cast<uint64_t>(factor) +
                                     monotonicNs % 1000000u * static_cast<uint64_t>(factor) / 1000000u);
    }

    // The program's tick now.
    static uint32_t NowMs()
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return TicksAt(static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec),
                       Factor());
    }

    // A length of program time as the wall-clock time it takes.
    static std::chrono::nanoseconds WallTime(std::chrono::nanoseconds programTime)
    {
        return programTime / Factor();
    }

    // Blocks the calling thread for at least that many milliseconds of program time; 0 returns at once.
    static void SleepMs(uint32_t milliseconds)
    {
        if (milliseconds == 0)
            return;
        const long long ns = WallTime(std::chrono::milliseconds(milliseconds)).count();
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(ns / 1000000000);
        ts.tv_nsec = static_cast<long>(ns % 1000000000);
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR)
        {
        }
    }
};
} // namespace Platform
