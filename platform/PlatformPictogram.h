// The system's colour pictogram face (the "Noto Color Emoji" font, found through fontconfig): one
// pictogram rendered by its Unicode code point into pixels. The face holds fixed-size colour bitmaps; the
// bitmap is scaled to the requested size with an area-averaging filter (each target pixel the
// coverage-weighted mean of the source pixels under it, in premultiplied colour), so small pictures keep
// their detail without aliasing. Any thread: the font library is used under one lock.
#pragma once

#include <cstdint>
#include <vector>

namespace Platform
{
// Pixel format: width x height words, rows top to bottom, each 0xAARRGGBB with straight (not
// premultiplied) alpha; fully transparent pixels are 0.
struct Pictogram
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;
};

// Renders the pictogram of the code point so that the face's em is pixelSize pixels (the picture is the
// glyph's bitmap box at that scale, transparent margins included). False, with an empty picture, when
// the system has no colour pictogram face, the face has no glyph for the code point, or pixelSize is not
// positive.
bool RenderPictogram(uint32_t codePoint, int pixelSize, Pictogram& out);

// Whether the system has the colour pictogram face.
bool HasPictogramFace();
} // namespace Platform
