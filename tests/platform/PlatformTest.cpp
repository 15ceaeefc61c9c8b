// The platform layer: Latin-1 and UTF-8 conversions, the keyboard map into Mac key codes (checked
// through the shell's translation into Windows key codes), and the clipboard.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <string>

#include "MacEventHandling.h"
#include "PlatformClipboard.h"
#include "PlatformEvent.h"
#include "PlatformKeys.h"
#include "PlatformText.h"
#include "PlatformVideo.h"

// Byte 0 is left out of the string, so the loop builds 255 bytes.
TEST(PlatformText, EveryLatin1ByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Platform::Latin1ToUtf8(all);
    // Bytes 1 to 127 take one UTF-8 byte each, and bytes 128 to 255 take two each.
    EXPECT_EQ(utf8.size(), 127u + 2u * 128u);
    EXPECT_TRUE(Platform::IsValidUtf8(utf8));
    EXPECT_EQ(Platform::Utf8ToLatin1(utf8), all);
    EXPECT_EQ(Platform::Latin1ToUtf8("caf\xE9"), "caf\xC3\xA9");
}

TEST(PlatformText, Utf8Cases)
{
    struct Case
    {
        std::string utf8;
        bool valid;
        std::string latin1;
    };
    // Valid UTF-8 outside Latin-1 becomes one '?' per character, even for four-byte characters.
    // Invalid UTF-8 comes back from Utf8ToLatin1 byte for byte.
    const std::vector<Case> cases = {
        {"plain", true, "plain"},
        {"\xC3\xA9t\xC3\xA9", true, "\xE9t\xE9"},
        {"\xE2\x82\xAC 5", true, "? 5"},         // the euro sign has no Latin-1 byte
        {"\xF0\x9F\x98\x80", true, "?"},         // outside the basic plane
        {"\xC0\x80", false, "\xC0\x80"},         // overlong form of 0
        {"\xED\xA0\x80", false, "\xED\xA0\x80"}, // a surrogate
        {"caf\xE9", false, "caf\xE9"},           // Latin-1 handed in as it is
        {"\xE2\x82", false, "\xE2\x82"},         // cut short
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Platform::IsValidUtf8(c.utf8), c.valid) << c.utf8;
        EXPECT_EQ(Platform::Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
    }
    // ToDisplayUtf8 converts text that is not valid UTF-8 as Latin-1, and leaves valid UTF-8
    // unchanged.
    EXPECT_EQ(Platform::ToDisplayUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(Platform::ToDisplayUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
}

TEST(PlatformKeys, LettersDigitsAndFunctionKeysReachTheirWindowsCodes)
{
    // Each key is checked through the Mac key code and then the Windows code the shell derives
    // from it, so both maps must agree.
    const auto windowsCode = [](int scancode)
    { return TranslateMacKeyCode(Platform::MacKeyCodeForScancode(scancode)); };
    // Letter scancodes run A to Z in order and must reach the upper-case ASCII codes.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(windowsCode(SDL_SCANCODE_A + i), static_cast<uint32_t>('A' + i))
            << static_cast<char>('A' + i);
    // SDL places 1 to 9 in order and puts 0 after 9, so 0 is checked on its own.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(windowsCode(SDL_SCANCODE_1 + i), static_cast<uint32_t>('1' + i));
    EXPECT_EQ(windowsCode(SDL_SCANCODE_0), static_cast<uint32_t>('0'));
    // F1 to F12 must reach the consecutive Windows codes 112 to 123.
    const uint32_t functionKeys[12] = {112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(windowsCode(SDL_SCANCODE_F1 + i), functionKeys[i]) << "F" << i + 1;

    // An expected value of 0 means the key reaches no Windows code through this path. Return and
    // keypad Enter share 13.
    const std::vector<std::pair<int, uint32_t>> others = {
        {SDL_SCANCODE_RETURN, 13},     {SDL_SCANCODE_KP_ENTER, 13},      {SDL_SCANCODE_TAB, 9},
        {SDL_SCANCODE_SPACE, 32},      {SDL_SCANCODE_BACKSPACE, 8},      {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_DELETE, 46},     {SDL_SCANCODE_HOME, 36},          {SDL_SCANCODE_END, 35},
        {SDL_SCANCODE_PAGEUP, 33},     {SDL_SCANCODE_PAGEDOWN, 34},      {SDL_SCANCODE_LEFT, 37},
        {SDL_SCANCODE_UP, 38},         {SDL_SCANCODE_RIGHT, 39},         {SDL_SCANCODE_DOWN, 40},
        {SDL_SCANCODE_MINUS, 189},     {SDL_SCANCODE_COMMA, 188},        {SDL_SCANCODE_PERIOD, 190},
        {SDL_SCANCODE_SLASH, 191},     {SDL_SCANCODE_GRAVE, 192},        {SDL_SCANCODE_LEFTBRACKET, 219},
        {SDL_SCANCODE_BACKSLASH, 220}, {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_APOSTROPHE, 222},
        {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_KP_0, 96},          {SDL_SCANCODE_KP_9, 105},
        {SDL_SCANCODE_KP_PLUS, 107},   {SDL_SCANCODE_KP_MINUS, 109},     {SDL_SCANCODE_KP_DIVIDE, 111},
        {SDL_SCANCODE_INSERT, 0},      {SDL_SCANCODE_APPLICATION, 0},    {SDL_SCANCODE_F24, 0},
    };
    for (const auto& [scancode, expected] : others)
        EXPECT_EQ(windowsCode(scancode), expected) << "scancode " << scancode;
    // The application key goes further: it has no Mac key code at all.
    EXPECT_EQ(Platform::MacKeyCodeForScancode(SDL_SCANCODE_APPLICATION), Platform::kNoKeyCode);
}

TEST(PlatformKeys, ModifierKeysAreOnlyModifiers)
{
    // Caps Lock counts as a modifier along with both sides of Shift, Control, Alt and GUI.
    for (int scancode :
         {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT,
          SDL_SCANCODE_RALT, SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI, SDL_SCANCODE_CAPSLOCK})
        EXPECT_TRUE(Platform::IsModifierScancode(scancode)) << scancode;
    EXPECT_FALSE(Platform::IsModifierScancode(SDL_SCANCODE_A));
    EXPECT_FALSE(Platform::IsModifierScancode(SDL_SCANCODE_F3));
}

TEST(PlatformKeys, CharacterBytesOfKeysWithoutText)
{
    // The third argument set to true turns 'c' into 3, its control byte, and leaves '1' unchanged.
    // Keys without text get fixed bytes: keypad Enter 3, arrows 28 to 31, F3 16. A keycode above
    // one byte with no mapping gives 0.
    EXPECT_EQ(Platform::CharCodeForKey(SDL_SCANCODE_RETURN, '\r', false), 13);
    EXPECT_EQ(Platform::CharCodeForKey(SDL_SCANCODE_KP_ENTER, 0, false), 3);
    EXPECT_EQ(Platform::CharCodeForKey(SDL_SCANCODE_ESCAPE, 27, false), 27);
    EXPECT_EQ(Platform::CharCodeForKey(SDL_SCANCODE_LEFT, 0, false), 28);
    EXPECT_EQ(Platform::CharCodeForKey(SDL_SCANCODE_DOWN, 0, false), 31);
    EXPECT_EQ(Platform::CharCodeForKey(SDL_SCANCODE_F3, 0, false), 16);
    EXPECT_EQ(Platform::CharCodeForKey(SDL_SCANCODE_DELETE, 127, false), 127);
    EXPECT_EQ(Platform::CharCodeForKey(SDL_SCANCODE_C, 'c', true), 3);
    EXPECT_EQ(Platform::CharCodeForKey(SDL_SCANCODE_1, '1', true), '1');
    EXPECT_EQ(Platform::CharCodeForKey(SDL_SCANCODE_APPLICATION, 0x4000007F, false), 0);
}

TEST(PlatformClipboard, TextRoundTripsThroughUtf8)
{
    // The clipboard needs video, so the test is skipped when video cannot start.
    if (!Platform::InitVideo())
        GTEST_SKIP() << "no display";
    // Latin-1 text set here must read back as the same Latin-1 bytes, and the empty string must
    // round-trip too.
    ASSERT_TRUE(Platform::SetClipboardText("Caf\xE9 cr\xE8me"));
    EXPECT_EQ(Platform::GetClipboardText(), "Caf\xE9 cr\xE8me");
    ASSERT_TRUE(Platform::SetClipboardText(""));
    EXPECT_EQ(Platform::GetClipboardText(), "");
}
