// The image fonts of the resource fonts: one row per FONT_ id, rendered from the system's free fonts.
#pragma once

#include <string>

namespace demodata
{
enum class FontStyle
{
    Plain,
    Shadow,  // a black copy of the glyphs one or two pixels down and right, under the face
    Outline, // a second glyph picture, the glyphs grown by two pixels, in black under the face
    Glow,    // a blurred copy drawn additively under the face
    Grown,   // the glyphs grown by two pixels: the under font of a pair, drawn beneath its partner in an
             // outline colour
    Legacy   // one picture and a width file instead of a descriptor
};

struct FontRow
{
    const char* mId;
    const char* mFile; // fonts/<file>.txt (descriptor or width file) and fonts/<file>.png
    const char* mFace; // "DejaVu Sans" or "DejaVu Serif"
    int mSize;         // pixel size of the glyphs drawn
    int mPointSize;    // point size the font starts with; when it differs from mSize, every layer is drawn
                       // scaled by mPointSize / mSize
    bool mBold;
    bool mItalic;
    FontStyle mStyle;
    const char* mTint; // colour multiplier of the face layer as a descriptor list, "" for white
    const char* mTags; // the manifest's tags attribute, "" for none
};

const FontRow* FindFontRow(const std::string& id);

// Where the font, at the point size it starts with, puts its lines: the ascent (the first baseline lies
// this far below the top of a text rectangle) and the distance between two baselines.
struct FontLines
{
    int mAscent;
    int mLineSpacing;
};
FontLines LinesOf(const FontRow& row);
} // namespace demodata
