// System fonts over FreeType, their files found through fontconfig: face look-up, metrics, widths and
// glyph drawing.
#include "PlatformFont.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "PlatformFontFile.h"

namespace Platform
{
namespace
{
std::mutex gFontMutex;
// Created lazily by EnsureLibrary and used only under gFontMutex.
FT_Library gLibrary = nullptr;

// Caller holds gFontMutex. A failed init leaves the library null, so the next call tries again.
bool EnsureLibrary()
{
    if (gLibrary == nullptr && FT_Init_FreeType(&gLibrary) != 0)
        gLibrary = nullptr;
    return gLibrary != nullptr;
}

// Faces of the original platform that Debian does not ship.
std::string FamilyFor(const std::string& faceName)
{
    // An empty name also maps to DejaVu Sans.
    if (faceName == "Arial Unicode MS" || faceName == "Tahoma" || faceName.empty())
        return "DejaVu Sans";
    return faceName;
}

// Pixel metrics of one cached glyph: the advance to the next pen position, the bitmap's offset
// from the pen (left) and above the baseline (top), and an unpadded width x rows coverage grid.
struct Glyph
{
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;
};
} // namespace

class SystemFace
{
public:
    FT_Face mFace = nullptr;
    std::map<unsigned char, Glyph> mGlyphs; // guarded by gFontMutex

    // Locks because FT_Done_Face uses the shared library.
    ~SystemFace()
    {
        std::lock_guard<std::mutex> lock(gFontMutex);
        if (mFace != nullptr)
            FT_Done_Face(mFace);
    }

    // Caller holds gFontMutex.
    const Glyph& GetGlyph(unsigned char c)
    {
        auto it = mGlyphs.find(c);
        if (it != mGlyphs.end())
            return it->second;
        Glyph glyph;
        // A failed load is cached too, as an empty glyph with zero advance, so it is not retried.
        if (mFace != nullptr && FT_Load_Char(mFace, c, FT_LOAD_RENDER) == 0)
        {
            FT_GlyphSlot slot = mFace->glyph;
            // The 26.6 advance is rounded to the nearest pixel: 7.5 pixels (480) gives (480 + 32)
            // >> 6 = 8.
            glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            const FT_Bitmap& bitmap = slot->bitmap;
            // Only grey bitmaps are copied; any other mode keeps width and rows at 0, so the glyph
            // advances the pen but draws nothing.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
            {
                glyph.width = static_cast<int>(bitmap.width);
                glyph.rows = static_cast<int>(bitmap.rows);
                glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
                for (int row = 0; row < glyph.rows; row++)
                    std::copy_n(bitmap.buffer + row * bitmap.pitch, glyph.width,
                                glyph.coverage.begin() + row * glyph.width);
            }
        }
        // The returned reference stays valid after later insertions because map nodes do not move.
        return mGlyphs.emplace(c, std::move(glyph)).first->second;
    }
};

SystemFont::SystemFont(const std::string& faceName, int pointSize, bool bold, bool italic)
    : mFace(std::make_shared<SystemFace>())
{
    // The fontconfig look-up runs before the font lock is taken.
    const std::string path = FindFontFile(FamilyFor(faceName), bold, italic, false);
    std::lock_guard<std::mutex> lock(gFontMutex);
    if (path.empty() || !EnsureLibrary())
        return;
    if (FT_New_Face(gLibrary, path.c_str(), 0, &mFace->mFace) != 0)
    {
        mFace->mFace = nullptr;
        return;
    }
    // At 72 dpi a point is a pixel; sizes below 1 become 1.
    FT_Set_Char_Size(mFace->mFace, 0, static_cast<FT_F26Dot6>(std::max(pointSize, 1)) * 64, 72, 72);
    const FT_Size_Metrics& metrics = mFace->mFace->size->metrics;
    // Ascent and descent round up; the descender is negative, so it is negated first.
    mAscent = static_cast<int>((metrics.ascender + 63) >> 6);
    mDescent = static_cast<int>((-metrics.descender + 63) >> 6);
    const int height = static_cast<int>((metrics.height + 63) >> 6);
    // The line height left over beyond ascent and descent, never below 0.
    mLeading = std::max(0, height - mAscent - mDescent);
}

int SystemFont::TextWidth(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(gFontMutex);
    int width = 0;
    for (char c : text)
        width += mFace->GetGlyph(static_cast<unsigned char>(c)).advance;
    return width;
}

void SystemFont::DrawCoverage(uint8_t* coverage, int width, int height, int x, int y,
                              const std::string& text) const
{
    std::lock_guard<std::mutex> lock(gFontMutex);
    int penX = x;
    for (char c : text)
    {
        const Glyph& glyph = mFace->GetGlyph(static_cast<unsigned char>(c));
        for (int row = 0; row < glyph.rows; row++)
        {
            // y is the baseline and top is the bitmap's height above it, so the glyph's first row
            // lands at y - top.
            const int py = y - glyph.top + row;
            if (py < 0 || py >= height)
                continue;
            for (int col = 0; col < glyph.width; col++)
            {
                const int px = penX + glyph.left + col;
                if (px < 0 || px >= width)
                    continue;
                uint8_t& dst = coverage[static_cast<size_t>(py) * width + px];
                // Overlapping glyphs keep the larger coverage rather than adding.
                dst = std::max(dst, glyph.coverage[static_cast<size_t>(row) * glyph.width + col]);
            }
        }
        penX += glyph.advance;
    }
}
} // namespace Platform
