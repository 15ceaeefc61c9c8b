// Interim key codes: the Windows virtual-key numbers that the application delivers to the widgets.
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
};
} // namespace Vexa
