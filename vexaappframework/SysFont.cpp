// SysFont: system-font metrics, widths and drawing into display images.
#include "SysFont.h"

#include "DDImage.h"
#include "Graphics.h"

namespace Vexa
{
SysFont::SysFont(VexaAppBase*, const std::string& faceName, int pointSize, int, bool bold, bool italics,
                 bool underline)
    : mBold(bold), mItalics(italics), mUnderline(underline), mPointSize(pointSize),
      mSystemFont(faceName, pointSize, bold, italics), mDrawShadow(false)
{
    // Ascent and height come from the system font, so they are set only after mSystemFont has been
    // built.
    InitMetrics();
}

SysFont::SysFont(const std::string& faceName, int pointSize, bool bold, bool italics, bool underline)
    : SysFont(nullptr, faceName, pointSize, 0, bold, italics, underline)
{
}

// The copy takes the metrics from the other font rather than measuring again, and always starts
// with shadow drawing off.
SysFont::SysFont(const SysFont& other)
    : Font(other), mBold(other.mBold), mItalics(other.mItalics), mUnderline(other.mUnderline),
      mPointSize(other.mPointSize), mSystemFont(other.mSystemFont), mDrawShadow(false)
{
    mAscent = other.mAscent;
    mHeight = other.mHeight;
}

SysFont::~SysFont() = default;

void SysFont::InitMetrics()
{
    mAscent = mSystemFont.Ascent();
    // Line height is ascent plus descent plus leading, and the padding and spacing offsets are
    // zero.
    mHeight = mSystemFont.Ascent() + mSystemFont.Descent() + mSystemFont.Leading();
    mAscentPadding = 0;
    mLineSpacingOffset = 0;
}

int SysFont::StringWidth(const std::string& text)
{
    // Widths come straight from the system font's measurement, with no kerning or spacing added
    // here.
    return mSystemFont.TextWidth(text);
}

void SysFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                         const TRect<int>& clipRect)
{
    // Only display images with a pixel buffer can be drawn into; any other target draws nothing.
    DDImage* image = dynamic_cast<DDImage*>(g->mDestImage);
    if (image == nullptr)
        return;
    uint32_t* bits = image->GetBits();
    if (bits == nullptr)
        return;
    // The Graphics translation is added and then truncated toward zero, but the clip rectangle is
    // passed unchanged.
    const int penX = static_cast<int>(static_cast<float>(x) + g->mTransX);
    const int penY = static_cast<int>(static_cast<float>(y) + g->mTransY);
    // The row pitch passed is the image width in pixels, and only the colour's red, green and blue
    // are used.
    mSystemFont.DrawText(bits, image->GetWidth(), image->GetHeight(), image->GetWidth(), penX, penY, text,
                         static_cast<uint8_t>(color.mRed), static_cast<uint8_t>(color.mGreen),
                         static_cast<uint8_t>(color.mBlue), clipRect.mX, clipRect.mY, clipRect.mWidth,
                         clipRect.mHeight);
    image->BitsChanged();
}

Font* SysFont::Duplicate()
{
    // Returns a new heap copy made by the copy constructor.
    return new SysFont(*this);
}
} // namespace Vexa
