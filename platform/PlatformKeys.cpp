// SDL scancodes to Mac virtual key codes, and fallback character bytes.
#include "PlatformKeys.h"

#include "PlatformEvent.h"

#include <SDL.h>

namespace Platform
{
// A switch on the key's position, so the result does not follow the layout. The cases run in
// strictly rising order of the returned value, so no two keys share a code. The values 52, 63, 66,
// 68, 70, 77, 93 to 95, 102, 104, 108, 110 and 112 are never returned, and any scancode without a
// case, such as F21 to F24 or Print Screen, gives kNoKeyCode.
uint32_t MacKeyCodeForScancode(int scancode)
{
    switch (scancode)
    {
    // Cases follow the returned code, not the SDL scancode, so a new key belongs at the place of
    // its value. The digits show this: 5 gives 23 while 6 gives 22, and 9 gives 25 before 7 gives
    // 26.
    case SDL_SCANCODE_A:
        return 0;
    case SDL_SCANCODE_S:
        return 1;
    case SDL_SCANCODE_D:
        return 2;
    case SDL_SCANCODE_F:
        return 3;
    case SDL_SCANCODE_H:
        return 4;
    case SDL_SCANCODE_G:
        return 5;
    case SDL_SCANCODE_Z:
        return 6;
    case SDL_SCANCODE_X:
        return 7;
    case SDL_SCANCODE_C:
        return 8;
    case SDL_SCANCODE_V:
        return 9;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return 10;
    case SDL_SCANCODE_B:
        return 11;
    case SDL_SCANCODE_Q:
        return 12;
    case SDL_SCANCODE_W:
        return 13;
    case SDL_SCANCODE_E:
        return 14;
    case SDL_SCANCODE_R:
        return 15;
    case SDL_SCANCODE_Y:
        return 16;
    case SDL_SCANCODE_T:
        return 17;
    case SDL_SCANCODE_1:
        return 18;
    case SDL_SCANCODE_2:
        return 19;
    case SDL_SCANCODE_3:
        return 20;
    case SDL_SCANCODE_4:
        return 21;
    case SDL_SCANCODE_6:
        return 22;
    case SDL_SCANCODE_5:
        return 23;
    case SDL_SCANCODE_EQUALS:
        return 24;
    case SDL_SCANCODE_9:
        return 25;
    case SDL_SCANCODE_7:
        return 26;
    case SDL_SCANCODE_MINUS:
        return 27;
    case SDL_SCANCODE_8:
        return 28;
    case SDL_SCANCODE_0:
        return 29;
    case SDL_SCANCODE_RIGHTBRACKET:
        return 30;
    case SDL_SCANCODE_O:
        return 31;
    case SDL_SCANCODE_U:
        return 32;
    case SDL_SCANCODE_LEFTBRACKET:
        return 33;
    case SDL_SCANCODE_I:
        return 34;
    case SDL_SCANCODE_P:
        return 35;
    case SDL_SCANCODE_RETURN:
        return 36;
    case SDL_SCANCODE_L:
        return 37;
    case SDL_SCANCODE_J:
        return 38;
    case SDL_SCANCODE_APOSTROPHE:
        return 39;
    case SDL_SCANCODE_K:
        return 40;
    case SDL_SCANCODE_SEMICOLON:
        return 41;
    case SDL_SCANCODE_BACKSLASH:
        return 42;
    case SDL_SCANCODE_COMMA:
        return 43;
    case SDL_SCANCODE_SLASH:
        return 44;
    case SDL_SCANCODE_N:
        return 45;
    case SDL_SCANCODE_M:
        return 46;
    case SDL_SCANCODE_PERIOD:
        return 47;
    case SDL_SCANCODE_TAB:
        return 48;
    case SDL_SCANCODE_SPACE:
        return 49;
    case SDL_SCANCODE_GRAVE:
        return 50;
    case SDL_SCANCODE_BACKSPACE:
        return 51;
    case SDL_SCANCODE_ESCAPE:
        return 53;
    // Right GUI comes before left here (54, 55), while for Shift, Alt and Control the left key has
    // the lower code (56 and 60, 58 and 61, 59 and 62).
    case SDL_SCANCODE_RGUI:
        return 54;
    case SDL_SCANCODE_LGUI:
        return 55;
    case SDL_SCANCODE_LSHIFT:
        return 56;
    case SDL_SCANCODE_CAPSLOCK:
        return 57;
    case SDL_SCANCODE_LALT:
        return 58;
    case SDL_SCANCODE_LCTRL:
        return 59;
    case SDL_SCANCODE_RSHIFT:
        return 60;
    case SDL_SCANCODE_RALT:
        return 61;
    case SDL_SCANCODE_RCTRL:
        return 62;
    // F13 to F20 are scattered through the table: F17 gives 64, F18 79, F19 80 and F20 90, while
    // F13 to F16 sit among F1 to F12 further down.
    case SDL_SCANCODE_F17:
        return 64;
    case SDL_SCANCODE_KP_PERIOD:
        return 65;
    case SDL_SCANCODE_KP_MULTIPLY:
        return 67;
    case SDL_SCANCODE_KP_PLUS:
        return 69;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return 71;
    case SDL_SCANCODE_VOLUMEUP:
        return 72;
    case SDL_SCANCODE_VOLUMEDOWN:
        return 73;
    case SDL_SCANCODE_MUTE:
        return 74;
    case SDL_SCANCODE_KP_DIVIDE:
        return 75;
    case SDL_SCANCODE_KP_ENTER:
        return 76;
    case SDL_SCANCODE_KP_MINUS:
        return 78;
    case SDL_SCANCODE_F18:
        return 79;
    case SDL_SCANCODE_F19:
        return 80;
    case SDL_SCANCODE_KP_EQUALS:
        return 81;
    case SDL_SCANCODE_KP_0:
        return 82;
    case SDL_SCANCODE_KP_1:
        return 83;
    case SDL_SCANCODE_KP_2:
        return 84;
    case SDL_SCANCODE_KP_3:
        return 85;
    case SDL_SCANCODE_KP_4:
        return 86;
    case SDL_SCANCODE_KP_5:
        return 87;
    case SDL_SCANCODE_KP_6:
        return 88;
    case SDL_SCANCODE_KP_7:
        return 89;
    case SDL_SCANCODE_F20:
        return 90;
    case SDL_SCANCODE_KP_8:
        return 91;
    case SDL_SCANCODE_KP_9:
        return 92;
    case SDL_SCANCODE_F5:
        return 96;
    case SDL_SCANCODE_F6:
        return 97;
    case SDL_SCANCODE_F7:
        return 98;
    case SDL_SCANCODE_F3:
        return 99;
    case SDL_SCANCODE_F8:
        return 100;
    case SDL_SCANCODE_F9:
        return 101;
    case SDL_SCANCODE_F11:
        return 103;
    case SDL_SCANCODE_F13:
        return 105;
    case SDL_SCANCODE_F16:
        return 106;
    case SDL_SCANCODE_F14:
        return 107;
    case SDL_SCANCODE_F10:
        return 109;
    case SDL_SCANCODE_F12:
        return 111;
    case SDL_SCANCODE_F15:
        return 113;
    case SDL_SCANCODE_INSERT:
        return 114;
    case SDL_SCANCODE_HOME:
        return 115;
    case SDL_SCANCODE_PAGEUP:
        return 116;
    case SDL_SCANCODE_DELETE:
        return 117;
    case SDL_SCANCODE_F4:
        return 118;
    case SDL_SCANCODE_END:
        return 119;
    case SDL_SCANCODE_F2:
        return 120;
    case SDL_SCANCODE_PAGEDOWN:
        return 121;
    case SDL_SCANCODE_F1:
        return 122;
    case SDL_SCANCODE_LEFT:
        return 123;
    case SDL_SCANCODE_RIGHT:
        return 124;
    case SDL_SCANCODE_DOWN:
        return 125;
    case SDL_SCANCODE_UP:
        return 126;
    default:
        return kNoKeyCode;
    }
}

// All nine of these scancodes also have a case in MacKeyCodeForScancode, taking every code from 54
// to 62, so a modifier key can still be reported by its Mac code.
bool IsModifierScancode(int scancode)
{
    switch (scancode)
    {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_CAPSLOCK:
        return true;
    default:
        return false;
    }
}

// The scancode is tested first, so the editing keys give their fixed byte whatever keyCode and
// control hold; Control with Return still gives 13. Only keys that fall past that switch look at
// keyCode.
uint8_t CharCodeForKey(int scancode, int32_t keyCode, bool control)
{
    switch (scancode)
    {
    case SDL_SCANCODE_RETURN:
        return 13;
    case SDL_SCANCODE_KP_ENTER:
        return 3;
    case SDL_SCANCODE_TAB:
        return 9;
    case SDL_SCANCODE_ESCAPE:
        return 27;
    case SDL_SCANCODE_BACKSPACE:
        return 8;
    case SDL_SCANCODE_DELETE:
        return 127;
    case SDL_SCANCODE_LEFT:
        return 28;
    case SDL_SCANCODE_RIGHT:
        return 29;
    case SDL_SCANCODE_UP:
        return 30;
    case SDL_SCANCODE_DOWN:
        return 31;
    case SDL_SCANCODE_HOME:
        return 1;
    case SDL_SCANCODE_END:
        return 4;
    case SDL_SCANCODE_PAGEUP:
        return 11;
    case SDL_SCANCODE_PAGEDOWN:
        return 12;
    default:
        break;
    }
    // SDL numbers F13 to F24 apart from F1 to F12, so both ranges are tested. Every function key
    // gives 16, whether or not it has a Mac code.
    if ((scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) ||
        (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24))
        return 16;
    // Masking the low five bits turns 'a' (0x61) into 1 and 'z' (0x7A) into 26. SDL gives letter
    // keys their lower-case code whatever Shift does, so Control with Shift and A still gives 1.
    // Control with H gives 8, the same byte as Backspace.
    if (control && keyCode >= 'a' && keyCode <= 'z')
        return static_cast<uint8_t>(keyCode & 0x1F);
    // This range runs from space (32) to tilde (126); 127 is left out, as forward delete has its
    // own case. Keypad digits carry SDL's scancode bit in their key code, which puts them far
    // above 126, so they give 0.
    if (keyCode >= 32 && keyCode < 127)
        return static_cast<uint8_t>(keyCode);
    return 0;
}
} // namespace Platform
