// Key codes: the Windows virtual-key numbers that the application delivers to the widgets.
#pragma once

namespace Vexa
{
enum KeyCode
{
    KEYCODE_UNKNOWN = 0x00,
    KEYCODE_BACK = 0x08,
    KEYCODE_TAB = 0x09,
    KEYCODE_RETURN = 0x0D,
    KEYCODE_SHIFT = 0x10,
    KEYCODE_CONTROL = 0x11,
    KEYCODE_MENU = 0x12,
    KEYCODE_END = 0x23,
    KEYCODE_HOME = 0x24,
    KEYCODE_LEFT = 0x25,
    KEYCODE_RIGHT = 0x27,
    KEYCODE_DELETE = 0x2E,
    KEYCODE_A = 0x41,
    KEYCODE_Z = 0x5A,
};
} // namespace Vexa
