// Procedural drawing for the placeholder pictures: colours, noise textures, bevels, shapes with soft
// edges, glows and text, written straight into an image's 0xAARRGGBB pixels. No picture carries its own
// name: the index sheet beside the data folder (IndexSheet.cpp) shows which picture is which.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Rect.h"

namespace Vexa
{
class DDImage;
}

namespace demodata
{
// Colours are 0xAARRGGBB words.
uint32_t Rgb(int red, int green, int blue, int alpha = 255);
// Linear mix of two colours, alpha included; t from 0 (a) to 1 (b).
uint32_t Mix(uint32_t a, uint32_t b, float t);
// Colour channels times factor (alpha kept), clamped.
uint32_t Shade(uint32_t color, float factor);
uint32_t WithAlpha(uint32_t color, int alpha);
// Average of the channels as grey, alpha kept.
uint32_t Grey(uint32_t color);

// Smooth value noise from 0 to 1, repeatable for a seed; fractal sum of octaves of it.
float Noise(float x, float y, uint32_t seed);
float Fractal(float x, float y, uint32_t seed, int octaves);

// The room's sidebar is drawn at a fractional position, which the software display path draws without its
// first and last columns and its last row (the 3D path draws them). Its outer line is this one colour, and
// the room backgrounds paint the area under the sidebar in it too, so that both paths show the same pixels
// there and nothing drawn earlier (a hint dialog's pointer) stays behind at the sidebar's edge.
constexpr uint32_t kSidebarEdge = 0xFF0C0806;
constexpr int kSidebarLeft = 650;

enum class Texture
{
    Plain,
    Wood,      // grain running horizontally
    Stone,     // blocks with mortar lines
    Wallpaper, // damask-like repeating pattern
    Metal,     // brushed, with scratches
    Fabric,    // fine weave
    Paper,     // blotchy parchment
    Cloud      // soft fractal clouds
};

// A picture being drawn: a display image (so that text can be drawn into it too) and its pixels.
class Canvas
{
public:
    explicit Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    Vexa::DDImage* Image() { return mImage; }

    // Source-over blend of the colour at a pixel, its alpha scaled by coverage (0 to 1). Outside the
    // picture nothing happens.
    void Blend(int x, int y, uint32_t color, float coverage = 1.0f);
    void Set(int x, int y, uint32_t color);
    // Source-over of the colour on the pixel's colour only: its alpha stays, so that shading (bevels,
    // vignettes) leaves the transparent parts of a shape transparent.
    void Tint(int x, int y, uint32_t color);
    uint32_t Get(int x, int y) const;
    // Clears to transparent black.
    void Clear();

    void Fill(const Vexa::TRect<int>& rect, uint32_t color);
    void VerticalGradient(const Vexa::TRect<int>& rect, uint32_t top, uint32_t bottom);
    // Fills the rectangle with a texture around the base colour.
    void Textured(const Vexa::TRect<int>& rect, uint32_t base, Texture texture, uint32_t seed);
    // Lightens the top and left edges and darkens the bottom and right ones, depth pixels deep; both, like
    // the vignette, shade only what is drawn already.
    void Bevel(const Vexa::TRect<int>& rect, int depth, float strength);
    // Darkens towards the edges of the rectangle.
    void Vignette(const Vexa::TRect<int>& rect, float strength);

    // Shapes with anti-aliased edges (4 x 4 samples per edge pixel).
    void RoundRect(const Vexa::TRect<int>& rect, int radius, uint32_t color);
    void Ellipse(float cx, float cy, float rx, float ry, uint32_t color);
    void Polygon(const std::vector<float>& xy, uint32_t color);
    void Line(float x0, float y0, float x1, float y1, float width, uint32_t color);
    // A soft round light: full colour in the middle fading to nothing at the radius.
    void Glow(float cx, float cy, float radius, uint32_t color);
    // A plain rectangle outline, width pixels thick, inside the rectangle.
    void Frame(const Vexa::TRect<int>& rect, int width, uint32_t color);

    // Text with the system font (DejaVu faces), the baseline starting at (x, y); the width it took.
    int Text(int x, int y, const std::string& text, int size, uint32_t color, bool bold = false,
             bool italic = false, bool serif = false);
    // The same in a face named by fontconfig ("DejaVu Sans Mono").
    int Text(int x, int y, const std::string& text, const std::string& face, int size, uint32_t color,
             bool bold, bool italic);
    // Text centred in the rectangle, with a dark drop shadow.
    void CaptionCentred(const Vexa::TRect<int>& rect, const std::string& text, int size, uint32_t color,
                        bool serif = false);
    int TextWidth(const std::string& text, int size, bool bold = false, bool italic = false,
                  bool serif = false);

    // Marks the pixels as changed after direct writes.
    void Commit();

private:
    int mWidth;
    int mHeight;
    Vexa::DDImage* mImage;
    uint32_t* mBits;
};
} // namespace demodata
