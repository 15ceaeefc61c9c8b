// SysFont: a Font drawn with the platform's system fonts (face by name, point size, bold, italic,
// underline), measuring and drawing 8-bit text into display images.
#pragma once

#include <memory>
#include <string>

#include "graphics/Font.h"

namespace Platform
{
class SystemFont;
}

namespace Vexa
{
class VexaAppBase;

// The base metrics come from the platform at construction: ascent, height = ascent + descent + leading,
// no ascent padding and no line-spacing offset. Drawing reaches only display images (DDImage); any other
// destination draws nothing. Copies share the platform face.
class SysFont : public Font
{
public:
    bool mBold;
    bool mItalics;
    bool mUnderline;
    int mPointSize;
    std::shared_ptr<const Platform::SystemFont> mSystemFont;
    bool mDrawShadow;

    // The application and the script play no part in the font's operations.
    SysFont(VexaAppBase* app, const std::string& faceName, int pointSize, int script, bool bold, bool italics,
            bool underline);
    SysFont(const std::string& faceName, int pointSize, bool bold, bool italics, bool underline);
    SysFont(const SysFont& other);
    ~SysFont() override;

    int StringWidth(const std::string& text) override;
    // Baseline starting at (x, y) plus the context's translation; clipRect is in the image's pixels.
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                    const TRect<int>& clipRect) override;
    Font* Duplicate() override;

private:
    void InitMetrics();
};
} // namespace Vexa
