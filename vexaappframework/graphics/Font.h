// Font: the abstract font interface, its four line metrics and width questions; concrete fonts draw their
// own glyphs.
#pragma once

#include <string>

#include "core/Color.h"
#include "core/Rect.h"

namespace Vexa
{
class Graphics;

// A font belongs to whoever made it; drawing contexts only point at one. Widths and metrics are in pixels.
// The y of DrawString is the text's baseline; the font applies the context's translation itself.
class Font
{
public:
    int mAscent;            // top of a line's glyph cells down to the baseline
    int mAscentPadding;     // top part of the ascent that word-wrapped text lets rise above its rectangle
    int mHeight;            // height of a line's glyph cells (ascent plus descent)
    int mLineSpacingOffset; // added to mHeight to give the distance between baselines

    Font();
    Font(const Font& other);
    virtual ~Font();

    virtual int GetAscent();
    virtual int GetAscentPadding();
    virtual int GetDescent();
    virtual int GetHeight();
    virtual int GetLineSpacingOffset();
    virtual int GetLineSpacing();
    virtual int StringWidth(const std::string& text);
    virtual int CharWidth(char c);
    // Width of c after prev; the base ignores prev.
    virtual int CharWidthKern(char c, char prev);
    virtual void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                            const TRect<int>& clipRect);
    // A new font of the same kind and settings, owned by the caller.
    virtual Font* Duplicate() = 0;
};
} // namespace Vexa
