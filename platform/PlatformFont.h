// The platform's system fonts: a face found by name through fontconfig and rendered with FreeType at
// 72 dots per inch, so a point is a pixel. Faces the system lacks ("Arial Unicode MS", "Tahoma") stand
// in as DejaVu Sans. Texts are narrow Latin-1 (each byte is the character of that code). Any thread: the
// font library is used under one lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Platform
{
class SystemFace;

// A face at one point size and style. Copies share the face.
class SystemFont
{
public:
    // Never fails: an unknown face name gives fontconfig's best match, and without any font file the
    // metrics and widths are 0 and nothing is drawn.
    SystemFont(const std::string& faceName, int pointSize, bool bold, bool italic);

    int Ascent() const { return mAscent; }
    int Descent() const { return mDescent; }
    int Leading() const { return mLeading; }

    // Sum of the characters' advances in whole pixels.
    int TextWidth(const std::string& text) const;

    // Writes the text's glyph coverage (0 to 255) with its baseline starting at (x, y) into a width x height
    // byte grid (pitch = width), keeping the larger value where glyphs overlap.
    void DrawCoverage(uint8_t* coverage, int width, int height, int x, int y, const std::string& text) const;

private:
    std::shared_ptr<SystemFace> mFace;
    int mAscent = 0;
    int mDescent = 0;
    int mLeading = 0;
};
} // namespace Platform
