// Conversions between the framework's narrow texts (one byte per character, Latin-1) and the UTF-8 texts
// of the platform (clipboard, window titles, message boxes). Any thread.
#pragma once

#include <string>

namespace Platform
{
// Each byte becomes the character 0..255 it stands for, written in UTF-8.
std::string Latin1ToUtf8(const std::string& latin1);

// Each UTF-8 character below 256 becomes its byte; a character above 255 becomes '?', and a byte that
// starts no valid UTF-8 sequence is kept as it is (Latin-1 text handed in by mistake survives).
std::string Utf8ToLatin1(const std::string& utf8);

// True when the bytes form valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

// The text itself when it is valid UTF-8 (plain ASCII included), else its Latin-1 bytes converted.
std::string ToDisplayUtf8(const std::string& text);
} // namespace Platform
