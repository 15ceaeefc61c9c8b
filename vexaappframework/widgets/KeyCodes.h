// Key codes: the Windows virtual-key numbers that the application delivers to the widgets.
#pragma once

namespace Vexa
{
// Every number 0 to 255 is a key (the key table gives ';' as 186, '`' as 192, Shift as 160, and demo files
// may hold any byte), not only the named ones: the fixed underlying type makes them all valid values, and
// lets the widget manager check a key against its table's range.
enum KeyCode : int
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
