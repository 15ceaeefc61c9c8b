// Latin-1 and UTF-8 conversions.
#include "PlatformText.h"

#include <cstdint>

namespace Platform
{
namespace
{
// Decodes one UTF-8 character at pos; returns its length (0 when the bytes there are not valid UTF-8).
size_t DecodeUtf8(const std::string& s, size_t pos, uint32_t& codePoint)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = byte(pos);
    size_t length;
    uint32_t minimum;
    if (lead < 0x80)
    {
        codePoint = lead;
        return 1;
    }
    // The lead byte's top bits give the length and its low bits start the value: 0xC3 (110 00011)
    // means two bytes with payload 0x03. A stray continuation byte (10xxxxxx) or 0xF8..0xFF as
    // lead falls to the else and yields 0.
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    }
    else
        return 0;
    // A sequence cut short by the end of the string counts as invalid rather than reading past it.
    if (pos + length > s.size())
        return 0;
    for (size_t i = 1; i < length; ++i)
    {
        const uint8_t next = byte(pos + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, surrogates and values beyond Unicode: C0 80 decodes to 0, below the
    // two-byte minimum 0x80; ED A0 80 decodes to 0xD800.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}
} // namespace

std::string Latin1ToUtf8(const std::string& latin1)
{
    std::string out;
    // The worst case is every byte at 0x80 or above, each becoming two.
    out.reserve(latin1.size() * 2);
    for (char c : latin1)
    {
        const uint8_t b = static_cast<uint8_t>(c);
        if (b < 0x80)
            out += c;
        else
        {
            // 0xE9 becomes 0xC3 (0xC0 | 3) then 0xA9 (0x80 | 0x29).
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToLatin1(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size())
    {
        uint32_t codePoint = 0;
        const size_t length = DecodeUtf8(utf8, pos, codePoint);
        if (length == 0)
        {
            // Advancing one byte lets decoding resynchronise at the next byte instead of skipping
            // a whole guessed sequence.
            out += utf8[pos];
            ++pos;
            continue;
        }
        out += codePoint < 256 ? static_cast<char>(codePoint) : '?';
        pos += length;
    }
    return out;
}

bool IsValidUtf8(const std::string& bytes)
{
    size_t pos = 0;
    while (pos < bytes.size())
    {
        uint32_t codePoint = 0;
        const size_t length = DecodeUtf8(bytes, pos, codePoint);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

std::string ToDisplayUtf8(const std::string& text)
{
    // ASCII and the empty string are valid UTF-8 and come back unchanged.
    return IsValidUtf8(text) ? text : Latin1ToUtf8(text);
}
} // namespace Platform
