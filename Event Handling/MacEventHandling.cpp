// The window shell: window creation and the translation of platform events into window messages.
#include "MacEventHandling.h"

#include "MacWindow.h"
#include "PlatformCursor.h"
#include "PlatformEventPump.h"
#include "PlatformWindow.h"

#include <algorithm>

// Read by AutoEnforceCursor on each event; while it is 0 the handlers never touch the system
// cursor's visibility.
int g_AutoEnforceCursor = 0;
// Nonzero keeps the cursor shown even over the focused window's content; ShowCursor writes it, and
// it takes effect only at the next event that reaches AutoEnforceCursor.
int g_CursorShouldBeVisible = 0;

// ---- Key translation ----

// Rows of ten Mac key codes each.
// clang-format off
const uint32_t TranslatedCodes[128] = {
    65,  83,  68,  70,  72,  71,  90,  88,  67,  86,  // 0-9: A S D F H G Z X C V
    0,   66,  81,  87,  69,  82,  89,  84,  49,  50,  // 10-19: B Q W E R Y T 1 2
    51,  52,  54,  53,  61,  57,  55,  189, 56,  48,  // 20-29: 3 4 6 5 = 9 7 - 8 0
    221, 79,  85,  219, 73,  80,  13,  76,  74,  222, // 30-39: ] O U [ I P Return L J '
    75,  186, 220, 188, 191, 78,  77,  190, 9,   32,  // 40-49: K ; \ , / N M . Tab Space
    192, 8,   0,   27,  0,   164, 160, 20,  0,   162, // 50-59: ` Backspace Escape Command Shift Caps Control
    161, 0,   163, 0,   0,   0,   0,   0,   0,   107, // 60-69: right Shift, right Control, keypad +
    0,   0,   0,   0,   0,   111, 13,  0,   109, 0,   // 70-79: keypad / Enter -
    0,   0,   96,  97,  98,  99,  100, 101, 102, 103, // 80-89: keypad 0-7
    0,   104, 105, 0,   0,   0,   116, 117, 118, 114, // 90-99: keypad 8 9, F5 F6 F7 F3
    119, 120, 0,   122, 0,   0,   0,   0,   0,   121, // 100-109: F8 F9 F11 F10
    0,   123, 0,   0,   0,   36,  33,  46,  115, 35,  // 110-119: F12 Home PageUp Delete F4 End
    113, 34,  112, 37,  39,  40,  38,  0,             // 120-127: F2 PageDown F1 Left Right Down Up
};
// clang-format on

uint32_t TranslateMacKeyCode(uint32_t macKeyCode)
{
    // Codes of 128 and above fall outside the table and give 0, the same value as a slot with no
    // translation, so callers cannot tell the two apart.
    return macKeyCode < 128 ? TranslatedCodes[macKeyCode] : 0;
}

namespace
{
// Lets only the first MacCreateWindow install GameAppProc, so application events always go to the
// first window's procedure.
bool gAppHandlerInstalled = false;

// Last seen modifier states, in the order the modifiers-changed event checks them.
struct ModifierState
{
    // Platform modifier flag tested against event.modifiers.
    uint32_t bit;
    // Sent as wParam of WM_KEYDOWN or WM_KEYUP when this modifier changes; command and option both
    // use 0x12, so the procedure sees them as one key.
    uint32_t key;
    // State seen at the previous ModifiersChanged event, so a message goes out only on a change.
    bool down;
};
// Shared by every window, since the keyboard handler sends with a null window and ignores
// event.window; ResetModifierStates clears only the down flags.
ModifierState gModifiers[5] = {
    {Platform::kModCommand, 0x12, false},  {Platform::kModShift, 0x10, false},
    {Platform::kModCapsLock, 0x14, false}, {Platform::kModOption, 0x12, false},
    {Platform::kModControl, 0x11, false},
};

// Undoes the cast MacCreateWindow makes when it passes the window procedure as the handlers'
// userData.
WNDPROC ProcOf(void* userData)
{
    return reinterpret_cast<WNDPROC>(userData);
}

// Exactly the kinds GameWndProc dispatches to the keyboard and mouse handlers, and so the ones
// dropped while the application is not active.
bool IsKeyboardOrMouse(Platform::EventKind kind)
{
    switch (kind)
    {
    case Platform::EventKind::RawKeyDown:
    case Platform::EventKind::RawKeyUp:
    case Platform::EventKind::ModifiersChanged:
    case Platform::EventKind::MouseDown:
    case Platform::EventKind::MouseUp:
    case Platform::EventKind::MouseMoved:
    case Platform::EventKind::MouseDragged:
    case Platform::EventKind::MouseWheelMoved:
        return true;
    default:
        return false;
    }
}

// Hides the system cursor over the front window's content unless it should be visible; only while
// g_AutoEnforceCursor is set.
void AutoEnforceCursor()
{
    // Last visibility passed to SetCursorVisible; it starts true and limits the platform call to
    // actual changes rather than every event.
    static bool shown = true;
    if (g_AutoEnforceCursor == 0)
        return;
    // With no focused window the loop leaves this true, so the cursor is shown.
    bool outside = true;
    for (WindowRef window : Platform::Window::All())
        if (window->HasFocus())
        {
            int x = 0;
            int y = 0;
            int left = 0;
            int top = 0;
            int right = 0;
            int bottom = 0;
            GetGlobalMouse(&x, &y);
            GetWindowContentBounds(window, &left, &top, &right, &bottom);
            // Half-open test: for a content spanning 0 to 640, x = 640 is already outside.
            outside = x < left || x >= right || y < top || y >= bottom;
            break;
        }
    // Shown when the game asks for it or the mouse is off the focused content; hidden only when
    // both are false.
    const bool visible = g_CursorShouldBeVisible != 0 || outside;
    if (visible != shown)
    {
        Platform::SetCursorVisible(visible);
        shown = visible;
    }
}

// y goes in the high 16 bits and x in the low 16, so (10, 20) gives 0x0014000A; the value passes
// through int32_t, so a negative y gives a negative LPARAM.
LPARAM PackPoint(int32_t x, int32_t y)
{
    return static_cast<LPARAM>(
        static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF)));
}

// Each handled window event becomes one message to the procedure, whose result is returned as the
// OSStatus; other kinds are reported as not handled.
OSStatus HandleWindowEvent(const Platform::Event& event, WNDPROC proc)
{
    WindowRef window = event.window;
    switch (event.kind)
    {
    case Platform::EventKind::WindowDrawContent:
        return static_cast<OSStatus>(proc(window, WM_PAINT, 0, 0));
    case Platform::EventKind::WindowActivated:
        return static_cast<OSStatus>(proc(window, WM_ACTIVATE, 1, 0));
    case Platform::EventKind::WindowDeactivated:
        return static_cast<OSStatus>(proc(window, WM_ACTIVATE, 0, 0));
    case Platform::EventKind::WindowShowing:
        return static_cast<OSStatus>(proc(window, WM_SHOWWINDOW, 1, 0));
    case Platform::EventKind::WindowHiding:
        return static_cast<OSStatus>(proc(window, WM_SHOWWINDOW, 0, 0));
    case Platform::EventKind::WindowClose:
        return static_cast<OSStatus>(proc(window, WM_CLOSE, 0, 0));
    case Platform::EventKind::WindowClosed:
        return static_cast<OSStatus>(proc(window, WM_DESTROY, 0, 0));
    case Platform::EventKind::WindowZoom:
        return static_cast<OSStatus>(
            proc(window, WM_SIZE, SIZE_MAXIMIZED, PackPoint(event.width, event.height)));
    case Platform::EventKind::WindowBoundsChanged:
        // An event carrying both the origin and the size flag sends only WM_MOVE, because this
        // test returns first.
        if ((event.boundsAttributes & Platform::kBoundsOriginChanged) != 0)
            return static_cast<OSStatus>(proc(window, WM_MOVE, 0, PackPoint(event.left, event.top)));
        if ((event.boundsAttributes & Platform::kBoundsSizeChanged) != 0)
            return static_cast<OSStatus>(
                proc(window, WM_SIZE, SIZE_RESTORED, PackPoint(event.width, event.height)));
        return eventNotHandledErr;
    default:
        return eventNotHandledErr;
    }
}

OSStatus HandleKeyboardEvent(const Platform::Event& event, WNDPROC proc)
{
    switch (event.kind)
    {
    case Platform::EventKind::RawKeyDown:
        // Keyboard messages carry a null window; the key goes down before its character, and the
        // event is still reported unhandled so the platform keeps processing it.
        proc(nullptr, WM_KEYDOWN, TranslateMacKeyCode(event.keyCode), 0);
        proc(nullptr, WM_CHAR, event.charCode, 0);
        return eventNotHandledErr;
    case Platform::EventKind::RawKeyUp:
        return static_cast<OSStatus>(proc(nullptr, WM_KEYUP, TranslateMacKeyCode(event.keyCode), 0));
    default: // ModifiersChanged
        // Each modifier whose flag differs from its remembered state yields one message; going
        // from none to shift plus control sends two key downs in table order, shift first.
        for (ModifierState& modifier : gModifiers)
        {
            const bool down = (event.modifiers & modifier.bit) != 0;
            if (down && !modifier.down)
                proc(nullptr, WM_KEYDOWN, modifier.key, 0);
            else if (!down && modifier.down)
                proc(nullptr, WM_KEYUP, modifier.key, 0);
            modifier.down = down;
        }
        return eventNotHandledErr;
    }
}

OSStatus HandleMouseEvent(const Platform::Event& event, WNDPROC proc)
{
    WindowRef window = event.window;
    // Positions arrive relative to the content; above it lies the title bar, which the platform handles.
    if (event.y < 0.0f)
        return eventNotHandledErr;
    // The float position is truncated toward zero, so 10.7 packs as 10.
    const LPARAM lParam = PackPoint(static_cast<int32_t>(event.x), static_cast<int32_t>(event.y));
    // Control both sets MK_CONTROL and, below, turns button 1 into a right button.
    const bool control = (event.modifiers & Platform::kModControl) != 0;
    uint32_t flags = 0;
    if (control)
        flags |= MK_CONTROL;
    if ((event.modifiers & Platform::kModShift) != 0)
        flags |= MK_SHIFT;

    switch (event.kind)
    {
    case Platform::EventKind::MouseWheelMoved:
    {
        // The wheel's share of wParam is a signed 16-bit multiple of 120: keep the delta within it.
        const int32_t delta = std::clamp<int32_t>(event.wheelDelta, -273, 273);
        // The product goes through int16_t then uint16_t so a negative delta does not spill into
        // the flag bits: delta -1 gives -120, stored as 0xFF88 in the top half, and delta 2 gives
        // 0x00F0.
        const uint32_t high =
            static_cast<uint16_t>(static_cast<int16_t>(delta * static_cast<int32_t>(WHEEL_DELTA)));
        return static_cast<OSStatus>(proc(window, WM_MOUSEWHEEL, flags | (high << 16), lParam));
    }
    case Platform::EventKind::MouseDown:
    case Platform::EventKind::MouseUp:
    {
        const bool right = event.button == 2 || event.button == 3 || (event.button == 1 && control);
        uint32_t message;
        if (event.kind == Platform::EventKind::MouseDown)
        {
            // Any click count above 1 counts as a double click, so a triple click also sends a
            // DBLCLK message.
            const bool repeated = event.clickCount > 1;
            if (right)
            {
                message = repeated ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
                flags |= MK_RBUTTON;
            }
            else
            {
                message = repeated ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
                flags |= MK_LBUTTON;
            }
        }
        else
            message = right ? WM_RBUTTONUP : WM_LBUTTONUP;
        return static_cast<OSStatus>(proc(window, message, flags, lParam));
    }
    // Moves and drags alike become WM_MOUSEMOVE, and a drag sets no button flag.
    default: // MouseMoved, MouseDragged
        return static_cast<OSStatus>(proc(window, WM_MOUSEMOVE, flags, lParam));
    }
}
} // namespace

// ---- Event translation ----

OSStatus GameWndProc(const Platform::Event& event, void* userData)
{
    WNDPROC proc = ProcOf(userData);
    // While another program is in front, keyboard and mouse events are left to the platform.
    if (IsKeyboardOrMouse(event.kind) && !Platform::EventPump::IsApplicationActive())
        return eventNotHandledErr;
    // Runs for every event that passes the inactive check, window events included, so the cursor
    // follows focus and mouse changes.
    AutoEnforceCursor();

    switch (event.kind)
    {
    case Platform::EventKind::RawKeyDown:
    case Platform::EventKind::RawKeyUp:
    case Platform::EventKind::ModifiersChanged:
        return HandleKeyboardEvent(event, proc);
    case Platform::EventKind::MouseDown:
    case Platform::EventKind::MouseUp:
    case Platform::EventKind::MouseMoved:
    case Platform::EventKind::MouseDragged:
    case Platform::EventKind::MouseWheelMoved:
        return HandleMouseEvent(event, proc);
    case Platform::EventKind::ProcessCommand:
        // The event is still left to the platform after the debugger call.
        if (event.commandId == FourCharCode("HPSG"))
            Debugger("command HPSG");
        return eventNotHandledErr;
    default:
        // Every other kind goes to HandleWindowEvent, which reports the ones it has no case for as
        // not handled.
        return HandleWindowEvent(event, proc);
    }
}

OSStatus GameAppProc(const Platform::Event& event, void* userData)
{
    WNDPROC proc = ProcOf(userData);
    // Unlike the window handler, the cursor is enforced here only while the application is active.
    if (Platform::EventPump::IsApplicationActive())
        AutoEnforceCursor();

    switch (event.kind)
    {
    case Platform::EventKind::AppActivated:
        return static_cast<OSStatus>(proc(nullptr, WM_ACTIVATEAPP, 1, 0));
    case Platform::EventKind::AppDeactivated:
        return static_cast<OSStatus>(proc(nullptr, WM_ACTIVATEAPP, 0, 0));
    case Platform::EventKind::AppQuit:
        // The procedure's result is ignored and the event left unhandled, so the platform's own
        // quit processing still runs.
        proc(nullptr, WM_QUIT, 0, 0);
        return eventNotHandledErr;
    case Platform::EventKind::ProcessCommand:
        if (event.commandId != FourCharCode("HPSF"))
            return eventNotHandledErr;
        // Only this command id reaches the procedure, with the command's attributes as the
        // message, the menu as wParam and the item index as lParam.
        return static_cast<OSStatus>(
            proc(event.window, event.commandAttributes, event.menuRef, event.menuItemIndex));
    default:
        return eventNotHandledErr;
    }
}

void ResetModifierStates()
{
    // With every flag cleared, the next ModifiersChanged sends WM_KEYDOWN for each modifier still
    // held, and a modifier released meanwhile gets no WM_KEYUP.
    for (ModifierState& modifier : gModifiers)
        modifier.down = false;
}

// ---- Window creation ----

bool MacCreateWindow(int x, int y, int width, int height, const char* title, WNDPROC windowProc, void* param,
                     WindowRef* outWindow)
{
    // The same fallback name goes to the platform window and to lpszName.
    const char* name = title != nullptr ? title : "";
    WindowRef window = Platform::Window::Create(x, y, width, height, name);
    *outWindow = window;
    if (window == nullptr)
        return false;

    const uint32_t transparent = 0;
    // A four-byte zero; GetWindowProperty gives it back only when asked for exactly
    // sizeof(uint32_t) bytes.
    SetWindowProperty(window, FourCharCode("HPSF"), FourCharCode("TRNS"), sizeof(transparent), &transparent);
    // The procedure itself travels as userData; ProcOf turns it back.
    window->SetEventHandler(GameWndProc, reinterpret_cast<void*>(windowProc));
    if (!gAppHandlerInstalled)
    {
        Platform::EventPump::SetApplicationHandler(GameAppProc, reinterpret_cast<void*>(windowProc));
        gAppHandlerInstalled = true;
    }

    CREATESTRUCT create;
    create.lpCreateParams = param;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.lpszName = name;
    // WM_CREATE is sent after both handlers are in place; its result is not checked, so creation
    // reports true once the platform window exists.
    windowProc(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    return true;
}

// ---- Pump, frame timer, quit ----

void MacPumpEvents()
{
    Platform::EventPump::Pump();
}

void MacInstallFrameTimer(WindowRef window, uint32_t periodMs, void (*proc)(WindowRef window))
{
    Platform::EventPump::SetFrameTimer(window, periodMs, proc);
}

void MacInstallQuitHandler(void (*handler)(void* userData), void* userData)
{
    Platform::EventPump::SetQuitHandler(handler, userData);
}

// ---- Cursor ----

void ShowCursor(bool visible)
{
    // Nothing changes on screen until AutoEnforceCursor runs with g_AutoEnforceCursor set.
    g_CursorShouldBeVisible = visible ? 1 : 0;
}
