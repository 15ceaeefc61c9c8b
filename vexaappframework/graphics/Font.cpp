// Font base: metrics and the default width questions.
#include "graphics/Font.h"

namespace Vexa
{
Font::Font() : mAscent(0), mAscentPadding(0), mHeight(0), mLineSpacingOffset(0) {}

Font::Font(const Font& other)
    : mAscent(other.mAscent), mAscentPadding(other.mAscentPadding), mHeight(other.mHeight),
      mLineSpacingOffset(other.mLineSpacingOffset)
{
}

Font::~Font() = default;

int Font::GetAscent()
{
    return mAscent;
}

int Font::GetAscentPadding()
{
    return mAscentPadding;
}

int Font::GetDescent()
{
    // Descent is whatever of the line height lies below the ascent.
    return mHeight - mAscent;
}

int Font::GetHeight()
{
    return mHeight;
}

int Font::GetLineSpacingOffset()
{
    return mLineSpacingOffset;
}

int Font::GetLineSpacing()
{
    // The distance from one baseline to the next.
    return mHeight + mLineSpacingOffset;
}

int Font::StringWidth(const std::string&)
{
    // The base font measures everything as 0 wide.
    return 0;
}

int Font::CharWidth(char c)
{
    // Goes through the virtual StringWidth, so a font that overrides only StringWidth gets
    // character widths too.
    return StringWidth(std::string(1, c));
}

int Font::CharWidthKern(char c, char)
{
    return CharWidth(c);
}

// The base font draws nothing.
void Font::DrawString(Graphics*, int, int, const std::string&, const Color&, const TRect<int>&) {}
} // namespace Vexa
