// SysFont: system-font metrics, widths and drawing into display images.
#include "resources/SysFont.h"

#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "PlatformFont.h"

#include <vector>

namespace Vexa
{
// Neither the application nor the script is stored. The platform face is built in the member
// initialisers before the body runs, so InitMetrics can already read it.
SysFont::SysFont(VexaAppBase*, const std::string& faceName, int pointSize, int, bool bold, bool italics,
                 bool underline)
    : mBold(bold), mItalics(italics), mUnderline(underline), mPointSize(pointSize),
      mSystemFont(std::make_shared<const Platform::SystemFont>(faceName, pointSize, bold, italics)), mDrawShadow(false)
{
    InitMetrics();
}

// Delegates with a null application and script 0. Neither value is used, so this builds the same
// font as the full constructor.
SysFont::SysFont(const std::string& faceName, int pointSize, bool bold, bool italics, bool underline)
    : SysFont(nullptr, faceName, pointSize, 0, bold, italics, underline)
{
}

// Copying the shared pointer makes the copy use the same platform face object. The shadow flag
// goes back to false rather than following the original.
SysFont::SysFont(const SysFont& other)
    : Font(other), mBold(other.mBold), mItalics(other.mItalics), mUnderline(other.mUnderline),
      mPointSize(other.mPointSize), mSystemFont(other.mSystemFont), mDrawShadow(false)
{
    // The metrics are taken from the original rather than asked of the platform again.
    mAscent = other.mAscent;
    mHeight = other.mHeight;
}

SysFont::~SysFont() = default;

void SysFont::InitMetrics()
{
    mAscent = mSystemFont->Ascent();
    // Leading counts toward the line height but not toward the drawing picture below. Example:
    // ascent 12, descent 3, leading 1 gives height 16.
    mHeight = mSystemFont->Ascent() + mSystemFont->Descent() + mSystemFont->Leading();
    mAscentPadding = 0;
    mLineSpacingOffset = 0;
}

int SysFont::StringWidth(const std::string& text)
{
    return mSystemFont->TextWidth(text);
}

// The glyphs are rendered into a small picture of the text's colour with their coverage as alpha, which is
// then drawn like any image: the destination takes its own path (memory, locked surface or 3D), so text
// shows on every display path.
void SysFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                         const TRect<int>& clipRect)
{
    DDImage* image = dynamic_cast<DDImage*>(g->mDestImage);
    if (image == nullptr || text.empty())
        return;
    // The margin leaves room for glyphs that reach past their advance. Example: point size 12
    // gives 12/2 + 2 = 8 pixels on every side.
    const int pad = mPointSize / 2 + 2;
    const int width = StringWidth(text) + 2 * pad;
    const int height = mSystemFont->Ascent() + mSystemFont->Descent() + 2 * pad;
    // An empty or negative measure would give an image with no pixels, so nothing is drawn.
    if (width <= 0 || height <= 0)
        return;
    // There is one coverage byte per pixel, rows of width bytes, and 0 means untouched.
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    mSystemFont->DrawCoverage(coverage.data(), width, height, pad, pad + mSystemFont->Ascent(), text);
    MemoryImage glyphs(image->mApp);
    glyphs.Create(width, height);
    uint32_t* bits = glyphs.GetBits();
    // The colour's own alpha is not used. Each pixel's alpha is its glyph coverage, so edges blend
    // smoothly.
    const uint32_t rgb = (static_cast<uint32_t>(color.mRed & 0xFF) << 16) |
                         (static_cast<uint32_t>(color.mGreen & 0xFF) << 8) |
                         static_cast<uint32_t>(color.mBlue & 0xFF);
    for (size_t i = 0; i < coverage.size(); i++)
        bits[i] = (static_cast<uint32_t>(coverage[i]) << 24) | rgb;
    glyphs.BitsChanged();
    // The translation is added as a float and then truncated toward zero. Example: x 10 with
    // translation 2.7 gives a pen at 12.
    const int penX = static_cast<int>(static_cast<float>(x) + g->mTransX);
    const int penY = static_cast<int>(static_cast<float>(y) + g->mTransY);
    Graphics device(image);
    device.SetClipRect(clipRect);
    // The baseline sits at row pad + ascent of the picture, so this offset lands it on penY.
    // Example: penY 50, pad 8, ascent 12 puts the top at 30.
    device.DrawImage(&glyphs, penX - pad, penY - pad - mSystemFont->Ascent());
}

Font* SysFont::Duplicate()
{
    // The caller owns the returned copy.
    return new SysFont(*this);
}
} // namespace Vexa
