// Platform::EventPump: the main thread's event loop pieces. It turns SDL events into Platform::Event
// records and sends them to the windows' and the application's handlers, fires the one frame timer, and
// carries a quit request (SIGINT, SIGTERM, the platform's quit) to the quit handler. Main thread only,
// except RequestQuit, which a signal handler may call.
#pragma once

#include "PlatformEvent.h"

#include <cstdint>
#include <functional>

namespace Platform
{
class EventPump
{
public:
    using TimerCallback = void (*)(Window* target);
    using QuitHandler = void (*)(void* userData);

    // The handler of application events and of window events that the window's handler left.
    static void SetApplicationHandler(EventHandler handler, void* userData);

    // The handler run for a quit request after the application handler has left the quit event.
    // Installs SIGINT and SIGTERM handlers that request a quit.
    static void SetQuitHandler(QuitHandler handler, void* userData);

    // The one frame timer: fires at the next pump and then every periodMs milliseconds, calling the
    // callback with the target window. A new call replaces the earlier timer; the timer stops when its
    // window is disposed.
    static void SetFrameTimer(Window* target, uint32_t periodMs, TimerCallback callback);
    static void RemoveFrameTimer();

    // Handles every pending event without waiting: a requested quit, the platform's events, posted
    // events, then the frame timer when due.
    static void Pump();

    // Sends the event to its window's handler and, when that leaves it or there is no window, to the
    // application's handler. Returns the last handler's result (kEventNotHandled when none handled it).
    static int32_t SendEvent(const Event& event);

    // Queues the event for the next Pump, which sends it.
    static void PostEvent(const Event& event);

    // True while one of our windows has the keyboard focus; also true before any window had it.
    static bool IsApplicationActive();

    // Asks for a quit at the next Pump. Async-signal-safe.
    static void RequestQuit();

    // Called by Window::Dispose.
    static void WindowDisposed(Window* window);

    // Test seam: the millisecond clock of the frame timer (the program's time, Platform::Clock, by default;
    // empty restores it).
    static void SetClockForTesting(std::function<uint32_t()> clock);
};
} // namespace Platform
