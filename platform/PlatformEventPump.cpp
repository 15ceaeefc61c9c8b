// Platform::EventPump: SDL events to Platform::Event records, the frame timer and the quit path.
#include "PlatformEventPump.h"

#include "PlatformClock.h"
#include "PlatformDisplay.h"
#include "PlatformKeys.h"
#include "PlatformVideo.h"
#include "PlatformWindow.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <deque>

namespace Platform
{
namespace
{
// Every function of the pump reads and writes this one record through State(); nothing here takes
// a lock, so it belongs to the main thread.
struct PumpState
{
    EventHandler appHandler = nullptr;
    void* appHandlerData = nullptr;
    EventPump::QuitHandler quitHandler = nullptr;
    void* quitHandlerData = nullptr;
    // The frame timer is armed only while both timerTarget and timerCallback are set;
    // RemoveFrameTimer clears both.
    Window* timerTarget = nullptr;
    uint32_t timerPeriod = 0;
    // Millisecond time at which the timer is next due, compared with wrap-around in
    // FireTimerWhenDue.
    uint32_t timerNextFire = 0;
    // Set by SetFrameTimer so that the first firing happens at the next pump, whatever the clock
    // says.
    bool timerFireAtOnce = false;
    EventPump::TimerCallback timerCallback = nullptr;
    // Events from PostEvent, sent in order by Pump.
    std::deque<Event> posted;
    // Starts true, so the application counts as active before any window has gained focus;
    // SetFocus and Pump flip it.
    bool active = true;
    // Set when a window loses focus; Pump decides at its end whether the application went
    // inactive, and a focus gain before then cancels it.
    bool deactivationPending = false;
    // Held modifier keys, left and right apart, so that releasing one side keeps the modifier.
    bool shift[2] = {};
    bool control[2] = {};
    bool alt[2] = {};
    bool command[2] = {};
    // Caps lock is read from SDL's modifier state on each key event rather than tracked by press,
    // since the key toggles.
    bool capsLock = false;
    // When set, it replaces Clock::NowMs as the timer's clock.
    std::function<uint32_t()> clock;
};

// Function-local static, built on the first call.
PumpState& State()
{
    static PumpState state;
    return state;
}

// The only thing the signal handler touches: a volatile sig_atomic_t flag, read and cleared by
// Pump.
volatile std::sig_atomic_t gQuitRequested = 0;

extern "C" void OnQuitSignal(int)
{
    gQuitRequested = 1;
}

uint32_t Now()
{
    if (State().clock)
        return State().clock();
    return Clock::NowMs();
}

// Each modifier bit is set while either side's key is down; for example, holding both shifts and
// releasing the left one keeps kModShift.
uint32_t ModifierBits()
{
    const PumpState& s = State();
    uint32_t bits = 0;
    if (s.command[0] || s.command[1])
        bits |= kModCommand;
    if (s.shift[0] || s.shift[1])
        bits |= kModShift;
    if (s.capsLock)
        bits |= kModCapsLock;
    if (s.alt[0] || s.alt[1])
        bits |= kModOption;
    if (s.control[0] || s.control[1])
        bits |= kModControl;
    return bits;
}

// Scancodes that are not modifiers change nothing here but still refresh capsLock.
void TrackModifierKey(int scancode, bool down, uint16_t sdlMod)
{
    PumpState& s = State();
    switch (scancode)
    {
    case SDL_SCANCODE_LSHIFT:
        s.shift[0] = down;
        break;
    case SDL_SCANCODE_RSHIFT:
        s.shift[1] = down;
        break;
    case SDL_SCANCODE_LCTRL:
        s.control[0] = down;
        break;
    case SDL_SCANCODE_RCTRL:
        s.control[1] = down;
        break;
    case SDL_SCANCODE_LALT:
        s.alt[0] = down;
        break;
    case SDL_SCANCODE_RALT:
        s.alt[1] = down;
        break;
    case SDL_SCANCODE_LGUI:
        s.command[0] = down;
        break;
    case SDL_SCANCODE_RGUI:
        s.command[1] = down;
        break;
    default:
        break;
    }
    s.capsLock = (sdlMod & KMOD_CAPS) != 0;
}

// Uses the window named by the event and falls back to whichever window has focus when the ID
// names none; null when no window is focused.
Window* KeyboardWindow(uint32_t windowId)
{
    if (Window* window = Window::FromId(windowId))
        return window;
    for (Window* window : Window::All())
        if (window->HasFocus())
            return window;
    return nullptr;
}

// The text that SDL sends right after a key press, if it is the next event; removed from the queue.
bool TakeFollowingText(std::string& text)
{
    SDL_Event next;
    // Peeks at the head of the queue across all event types, so text is taken only when it is the
    // very next event, not a later one.
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT)
        return false;
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    text = next.text.text;
    return true;
}

uint8_t FirstLatin1Char(const std::string& utf8)
{
    // Decodes only one- and two-byte UTF-8: "é" (C3 A9) gives (0x03 << 6) | 0x29 = 0xE9; a
    // two-byte code point of 256 or more, a longer sequence, a lone continuation byte or a cut-off
    // lead byte gives '?'; empty gives 0.
    const auto b = [&](size_t i) { return static_cast<uint8_t>(utf8[i]); };
    if (utf8.empty())
        return 0;
    if (b(0) < 0x80)
        return b(0);
    if ((b(0) & 0xE0) == 0xC0 && utf8.size() >= 2)
    {
        const uint32_t codePoint = ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
        return codePoint < 256 ? static_cast<uint8_t>(codePoint) : '?';
    }
    return '?';
}

void HandleKey(const SDL_KeyboardEvent& key)
{
    const int scancode = key.keysym.scancode;
    const bool down = key.type == SDL_KEYDOWN;
    if (IsModifierScancode(scancode))
    {
        // Auto-repeat of a modifier changes nothing, so it is dropped.
        if (key.repeat != 0)
            return;
        const uint32_t before = ModifierBits();
        TrackModifierKey(scancode, down, key.keysym.mod);
        // Only a change of the combined bits is reported: pressing right shift while left shift is
        // held sends nothing.
        if (ModifierBits() == before)
            return;
        Event event;
        event.kind = EventKind::ModifiersChanged;
        event.window = KeyboardWindow(key.windowID);
        event.modifiers = ModifierBits();
        EventPump::SendEvent(event);
        return;
    }
    // Ordinary keys also refresh caps lock from SDL's state, so the modifiers sent with this key
    // are current.
    State().capsLock = (key.keysym.mod & KMOD_CAPS) != 0;

    std::string text;
    // The text is taken before the repeat check, so a repeated key's text leaves the queue with it
    // instead of staying behind.
    const bool hasText = down && TakeFollowingText(text);
    if (key.repeat != 0)
        return;

    Event event;
    event.kind = down ? EventKind::RawKeyDown : EventKind::RawKeyUp;
    event.window = KeyboardWindow(key.windowID);
    event.modifiers = ModifierBits();
    event.keyCode = MacKeyCodeForScancode(scancode);
    // charCode is set only for key downs; text from SDL wins, otherwise it is derived from the key
    // and the control flag.
    if (down)
        event.charCode = hasText
                             ? FirstLatin1Char(text)
                             : CharCodeForKey(scancode, key.keysym.sym, (event.modifiers & kModControl) != 0);
    EventPump::SendEvent(event);
}

uint16_t MacButton(uint8_t sdlButton)
{
    // SDL numbers middle 2 and right 3; these are swapped into the order the event uses, and other
    // buttons pass through unchanged.
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return static_cast<uint16_t>(sdlButton);
    }
}

void SetFocus(Window* window, bool focus)
{
    PumpState& s = State();
    window->SetHasFocus(focus);
    Event event;
    event.window = window;
    if (focus)
    {
        // A gain cancels a pending deactivation, so focus moving between our windows within one
        // pump sends no AppDeactivated and AppActivated pair.
        s.deactivationPending = false;
        // AppActivated is sent before the window's WindowActivated.
        if (!s.active)
        {
            s.active = true;
            Event app;
            app.kind = EventKind::AppActivated;
            EventPump::SendEvent(app);
        }
        event.kind = EventKind::WindowActivated;
    }
    else
    {
        // Losing focus does not deactivate the application here; Pump decides after all events,
        // when it can see whether another window took focus.
        s.deactivationPending = true;
        event.kind = EventKind::WindowDeactivated;
    }
    EventPump::SendEvent(event);
}

// One change of a window's bounds arrives as several events (moved, resized, size changed): the ones
// queued right after the first are taken here, so that the change is reported once with all its parts.
uint32_t TakeFollowingBoundsChanges(uint32_t windowId)
{
    uint32_t attributes = 0;
    SDL_Event next;
    // Stops at the first queued event that is not a move or size change of this same window;
    // RESIZED counts as a size change.
    while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_WINDOWEVENT && next.window.windowID == windowId &&
           (next.window.event == SDL_WINDOWEVENT_MOVED || next.window.event == SDL_WINDOWEVENT_RESIZED ||
            next.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
    {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        attributes |= next.window.event == SDL_WINDOWEVENT_MOVED ? kBoundsOriginChanged : kBoundsSizeChanged;
    }
    return attributes;
}

void HandleWindowEvent(const SDL_WindowEvent& we)
{
    Window* window = Window::FromId(we.windowID);
    if (window == nullptr)
        return;
    // Anything but the pointer and the focus coming and going may have changed what the window shows.
    if (we.event != SDL_WINDOWEVENT_FOCUS_GAINED && we.event != SDL_WINDOWEVENT_FOCUS_LOST &&
        we.event != SDL_WINDOWEVENT_ENTER && we.event != SDL_WINDOWEVENT_LEAVE &&
        we.event != SDL_WINDOWEVENT_TAKE_FOCUS)
        window->NoteShownChanged();
    Event event;
    event.window = window;
    switch (we.event)
    {
    case SDL_WINDOWEVENT_SHOWN:
        event.kind = EventKind::WindowShowing;
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        event.kind = EventKind::WindowHiding;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        event.kind = EventKind::WindowDrawContent;
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        event.kind = EventKind::WindowZoom;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        event.kind = EventKind::WindowClose;
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    {
        event.kind = EventKind::WindowBoundsChanged;
        event.boundsAttributes =
            (we.event == SDL_WINDOWEVENT_MOVED ? kBoundsOriginChanged : kBoundsSizeChanged) |
            TakeFollowingBoundsChanges(we.windowID);
        // GetContentBounds fills left, top, right and bottom; width and height are the
        // differences.
        int right = 0;
        int bottom = 0;
        int left = 0;
        int top = 0;
        window->GetContentBounds(left, top, right, bottom);
        event.left = left;
        event.top = top;
        event.width = right - left;
        event.height = bottom - top;
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetFocus(window, true);
        return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SetFocus(window, false);
        return;
    // Other window events send nothing, including a RESIZED that no preceding move or size change
    // took.
    default:
        return;
    }
    EventPump::SendEvent(event);
}

void HandleSdlEvent(SDL_Event& e)
{
    Event event;
    switch (e.type)
    {
    case SDL_QUIT:
        EventPump::RequestQuit();
        return;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window);
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(e.key);
        return;
    case SDL_MOUSEMOTION:
        // Any held button makes the motion a drag.
        event.kind = e.motion.state != 0 ? EventKind::MouseDragged : EventKind::MouseMoved;
        event.window = Window::FromId(e.motion.windowID);
        event.x = static_cast<float>(e.motion.x);
        event.y = static_cast<float>(e.motion.y);
        // Positions are converted to port pixels before the window check below.
        WindowPointToPort(event.window, &event.x, &event.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.kind = e.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseDown : EventKind::MouseUp;
        event.window = Window::FromId(e.button.windowID);
        event.x = static_cast<float>(e.button.x);
        event.y = static_cast<float>(e.button.y);
        WindowPointToPort(event.window, &event.x, &event.y);
        event.button = MacButton(e.button.button);
        event.clickCount = e.button.clicks;
        break;
    case SDL_MOUSEWHEEL:
        event.kind = EventKind::MouseWheelMoved;
        event.window = Window::FromId(e.wheel.windowID);
        // Flipped wheels are negated so that positive stays away from the user; a wheel event with
        // no vertical movement is dropped.
        event.wheelDelta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (event.wheelDelta == 0)
            return;
        event.x = static_cast<float>(e.wheel.mouseX);
        event.y = static_cast<float>(e.wheel.mouseY);
        WindowPointToPort(event.window, &event.x, &event.y);
        break;
    default:
        return;
    }
    // Mouse events whose window ID names no Window are dropped.
    if (event.window == nullptr)
        return;
    event.modifiers = ModifierBits();
    EventPump::SendEvent(event);
}

void FireTimerWhenDue()
{
    PumpState& s = State();
    if (s.timerTarget == nullptr || s.timerCallback == nullptr)
        return;
    const uint32_t now = Now();
    // The signed difference keeps the test right across the 32-bit millisecond wrap: next due
    // 0xFFFFFFF0 and now 0x10 give 0x20, so the timer fires.
    if (!s.timerFireAtOnce && static_cast<int32_t>(now - s.timerNextFire) < 0)
        return;
    s.timerFireAtOnce = false;
    // The next due time counts from now, not from the missed due time, so a late pump fires once
    // rather than catching up.
    s.timerNextFire = now + s.timerPeriod;
    s.timerCallback(s.timerTarget);
}
} // namespace

void EventPump::SetApplicationHandler(EventHandler handler, void* userData)
{
    State().appHandler = handler;
    State().appHandlerData = userData;
}

void EventPump::SetQuitHandler(QuitHandler handler, void* userData)
{
    State().quitHandler = handler;
    State().quitHandlerData = userData;
    // The signal handler only sets gQuitRequested; SA_RESTART makes system calls that it
    // interrupts resume.
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void EventPump::SetFrameTimer(Window* target, uint32_t periodMs, TimerCallback callback)
{
    PumpState& s = State();
    s.timerTarget = target;
    s.timerPeriod = periodMs;
    s.timerCallback = callback;
    // Replacing a timer resets it: the new one fires at the next pump.
    s.timerFireAtOnce = true;
}

void EventPump::RemoveFrameTimer()
{
    State().timerTarget = nullptr;
    State().timerCallback = nullptr;
}

void EventPump::Pump()
{
    PumpState& s = State();
    // A quit goes first, to the application handler as AppQuit, since it has no window; only when
    // that handler leaves it does the quit handler run.
    if (gQuitRequested != 0)
    {
        gQuitRequested = 0;
        Event quit;
        quit.kind = EventKind::AppQuit;
        if (SendEvent(quit) == kEventNotHandled && s.quitHandler != nullptr)
            s.quitHandler(s.quitHandlerData);
    }

    // SDL is polled only once video is ready; before then, posted events and the timer still run.
    if (IsVideoReady())
    {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0)
            HandleSdlEvent(e);
    }

    // Events posted while these are being sent join the queue and are sent in this same pump.
    while (!s.posted.empty())
    {
        // Copied before popping, so the event outlives its queue slot during the send.
        Event event = s.posted.front();
        s.posted.pop_front();
        SendEvent(event);
    }

    if (s.deactivationPending)
    {
        s.deactivationPending = false;
        bool anyFocus = false;
        for (Window* window : Window::All())
            anyFocus = anyFocus || window->HasFocus();
        // Deactivation is reported only if no window has focus after all of this pump's events and
        // the application was active.
        if (!anyFocus && s.active)
        {
            s.active = false;
            Event app;
            app.kind = EventKind::AppDeactivated;
            SendEvent(app);
        }
    }

    // The timer fires last, after the pump's events.
    FireTimerWhenDue();
}

int32_t EventPump::SendEvent(const Event& event)
{
    int32_t result = kEventNotHandled;
    if (event.window != nullptr)
        result = event.window->HandleEvent(event);
    // Also reached when event.window is null, so the application handler sees every event that has
    // no window.
    if (result == kEventNotHandled && State().appHandler != nullptr)
        result = State().appHandler(event, State().appHandlerData);
    return result;
}

void EventPump::PostEvent(const Event& event)
{
    State().posted.push_back(event);
}

bool EventPump::IsApplicationActive()
{
    return State().active;
}

void EventPump::RequestQuit()
{
    gQuitRequested = 1;
}

void EventPump::WindowDisposed(Window* window)
{
    PumpState& s = State();
    // Drops the timer and any posted events aimed at the window, so none of them reaches it after
    // disposal.
    if (s.timerTarget == window)
        RemoveFrameTimer();
    for (auto it = s.posted.begin(); it != s.posted.end();)
        it = it->window == window ? s.posted.erase(it) : it + 1;
}

void EventPump::SetClockForTesting(std::function<uint32_t()> clock)
{
    State().clock = std::move(clock);
}
} // namespace Platform
