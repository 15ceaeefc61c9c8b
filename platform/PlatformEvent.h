// The platform events that the window shell turns into window messages. An event is sent to its
// window's handler first and, when that leaves it (kEventNotHandled), on to the application's handler.
#pragma once

#include <cstdint>

namespace Platform
{
class Window;

// Handler results.
constexpr int32_t kNoErr = 0;
constexpr int32_t kEventNotHandled = -9874;

// A four-character code, first character in the high byte: FourCC("HPSF").
constexpr uint32_t FourCC(const char (&code)[5])
{
    return (static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}

// Modifier bits carried by keyboard and mouse events.
constexpr uint32_t kModCommand = 1u << 8;
constexpr uint32_t kModShift = 1u << 9;
constexpr uint32_t kModCapsLock = 1u << 10;
constexpr uint32_t kModOption = 1u << 11;
constexpr uint32_t kModControl = 1u << 12;

// Attributes of a bounds change.
constexpr uint32_t kBoundsSizeChanged = 1u << 2;
constexpr uint32_t kBoundsOriginChanged = 1u << 3;

// A key code of the Mac virtual key code set; kNoKeyCode for a key that set lacks.
constexpr uint32_t kNoKeyCode = 0xFF;

enum class EventKind : uint8_t
{
    // Window events: `window` is the window concerned.
    WindowDrawContent,
    WindowActivated,
    WindowDeactivated,
    WindowShowing,
    WindowHiding,
    WindowClose,  // the user asked to close the window
    WindowClosed, // the window is being disposed
    WindowZoom,
    WindowBoundsChanged,
    // Keyboard events, sent to the window with the keyboard focus. Modifier keys send only
    // ModifiersChanged; a held key sends one RawKeyDown.
    RawKeyDown,
    RawKeyUp,
    ModifiersChanged,
    // Mouse events, sent to the window under the mouse (or holding it while a button is down).
    MouseDown,
    MouseUp,
    MouseMoved,
    MouseDragged,
    MouseWheelMoved,
    // A command (the frame timer's, through SendMessage); `window` may be null.
    ProcessCommand,
    // A window message made into an event by SendMessage or PostMessage; no handler takes it.
    WindowMessage,
    // Application events, sent to the application's handler only.
    AppActivated,
    AppDeactivated,
    AppQuit
};

struct Event
{
    EventKind kind = EventKind::WindowDrawContent;
    Window* window = nullptr;

    // Keyboard and mouse
    uint32_t modifiers = 0; // kMod... bits held when the event happened
    uint32_t keyCode = 0;   // Mac virtual key code of the key (kNoKeyCode when it has none)
    uint8_t charCode = 0;   // the character byte the key types (Latin-1), control codes for others

    // Mouse: position relative to the window's content, in pixels
    float x = 0.0f;
    float y = 0.0f;
    uint16_t button = 0;     // 1 primary, 2 secondary, 3 middle, 4 and up other buttons
    uint32_t clickCount = 0; // 1 single press, 2 double, ...
    int32_t wheelDelta = 0;  // notches, positive away from the user

    // Bounds change: attributes and the new content bounds in desktop coordinates
    uint32_t boundsAttributes = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;

    // Command record
    uint32_t commandAttributes = 0;
    uint32_t commandId = 0;
    uint32_t menuRef = 0;
    uint16_t menuItemIndex = 0;

    // Window message
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;
};

using EventHandler = int32_t (*)(const Event& event, void* userData);
} // namespace Platform
