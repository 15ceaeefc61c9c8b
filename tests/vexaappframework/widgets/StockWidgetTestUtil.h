// A font whose every printable character is 10 pixels wide, for exact caret, scroll and limit checks.
#pragma once

#include <string>

#include "graphics/Font.h"

namespace gmtest
{
class FixedFont : public Vexa::Font
{
public:
    explicit FixedFont(int charWidth = 10) : mCharWidth(charWidth)
    {
        mAscent = 8;
        mHeight = 10;
    }
    int StringWidth(const std::string& text) override
    {
        int width = 0;
        for (char c : text)
            width += CharWidth(c);
        return width;
    }
    int CharWidth(char c) override { return static_cast<unsigned char>(c) >= 32 ? mCharWidth : 0; }
    Vexa::Font* Duplicate() override { return new FixedFont(*this); }

    int mCharWidth;
};
} // namespace gmtest
