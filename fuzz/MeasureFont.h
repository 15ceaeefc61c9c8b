// A font of fixed-width glyphs for fuzz targets: text is measured (pages cut, dialogs laid out) without a
// system font, whose fontconfig caches live for the whole process and would show in the leak check.
#pragma once

#include <string>

#include "graphics/Font.h"

namespace fuzzfont
{
class MeasureFont : public Vexa::Font
{
public:
    MeasureFont()
    {
        mAscent = 16;
        mHeight = 20;
    }
    int StringWidth(const std::string& text) override { return static_cast<int>(text.size()) * 11; }
    Vexa::Font* Duplicate() override { return new MeasureFont(*this); }
};
} // namespace fuzzfont
