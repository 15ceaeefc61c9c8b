// The keyboard as the window shell sees it: platform keys mapped to Mac virtual key codes (by key
// position, US layout), and the character byte a key types when the platform sends no text for it.
#pragma once

#include <cstdint>

namespace Platform
{
// Mac virtual key code of an SDL scancode; kNoKeyCode (0xFF) for a key that has none.
uint32_t MacKeyCodeForScancode(int scancode);

// True for the keys that only change modifiers (Shift, Control, Alt/Option, the logo/Command keys and
// Caps Lock): they send modifier changes, never key-down events of their own.
bool IsModifierScancode(int scancode);

// The character byte of a key press that produced no text: control codes for editing and function keys
// (Return 13, Tab 9, Escape 27, Backspace 8, forward delete 127, arrows 28 to 31, Home 1, End 4, Page Up
// 11, Page Down 12, keypad Enter 3, function keys 16); Control with a letter gives its control code; any
// other printable ASCII key code gives itself; else 0. `keyCode` is the SDL key code of the key.
uint8_t CharCodeForKey(int scancode, int32_t keyCode, bool control);
} // namespace Platform
