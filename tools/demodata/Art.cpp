// Procedural drawing for the placeholder pictures.
#include "demodata/Art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "resources/SysFont.h"

namespace demodata
{
namespace
{
int Channel(uint32_t color, int shift)
{
    return static_cast<int>((color >> shift) & 0xFF);
}

// Rounds to the nearest integer before clamping, so 127.5 becomes 128 and -3 becomes 0.
int Clamp255(float value)
{
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

// Deterministic in x, y and seed, which is what makes Noise repeatable for a seed: the same
// lattice point always gets the same value.
uint32_t Hash(int x, int y, uint32_t seed)
{
    uint32_t h =
        seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Smooth(float t)
{
    // Cubic 3t² - 2t³: maps 0 to 0 and 1 to 1 with zero slope at both, so interpolated noise has
    // no creases along lattice lines; 0.25 gives 0.15625.
    return t * t * (3.0f - 2.0f * t);
}

Vexa::SysFont* FontFor(const std::string& face, int size, bool bold, bool italic)
{
    // One font per face, size and style for the whole run: operator[] inserts a null entry the
    // first time, which is then filled, and map nodes never move, so returned pointers stay valid.
    static std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<Vexa::SysFont>> fonts;
    auto& font = fonts[{face, size, bold, italic}];
    if (font == nullptr)
        font = std::make_unique<Vexa::SysFont>(face, size, bold, italic, false);
    return font.get();
}

Vexa::SysFont* FontFor(int size, bool bold, bool italic, bool serif)
{
    return FontFor(serif ? "DejaVu Serif" : "DejaVu Sans", size, bold, italic);
}

// Coverage of one pixel by a shape given as an inside test: whole or nothing when the pixel's four corners
// and its centre agree, else from 4 x 4 samples (only edge pixels pay for those).
template <typename Inside> float Coverage(int x, int y, Inside inside)
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const bool centre = inside(fx + 0.5f, fy + 0.5f);
    if (inside(fx, fy) == centre && inside(fx + 1.0f, fy) == centre && inside(fx, fy + 1.0f) == centre &&
        inside(fx + 1.0f, fy + 1.0f) == centre)
        return centre ? 1.0f : 0.0f;
    // Samples sit at the centres of a 4 x 4 grid of sub-cells (offsets 0.125, 0.375, 0.625,
    // 0.875), so coverage comes in sixteenths: 6 hits give 0.375.
    int hits = 0;
    for (int sy = 0; sy < 4; sy++)
        for (int sx = 0; sx < 4; sx++)
            hits += inside(fx + (static_cast<float>(sx) + 0.5f) / 4.0f,
                           fy + (static_cast<float>(sy) + 0.5f) / 4.0f)
                        ? 1
                        : 0;
    return static_cast<float>(hits) / 16.0f;
}
} // namespace

uint32_t Rgb(int red, int green, int blue, int alpha)
{
    // Each channel is clamped on its own, so out-of-range values saturate instead of spilling into
    // the next byte: Rgb(300, -5, 128) gives 0xFFFF0080.
    return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) |
           (static_cast<uint32_t>(std::clamp(red, 0, 255)) << 16) |
           (static_cast<uint32_t>(std::clamp(green, 0, 255)) << 8) |
           static_cast<uint32_t>(std::clamp(blue, 0, 255));
}

uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    // t is clamped, so values outside 0 to 1 return a or b; mixing opaque black and white at 0.5
    // gives 127.5 per channel, rounded to 0xFF808080.
    t = std::clamp(t, 0.0f, 1.0f);
    auto mix = [&](int shift)
    {
        return Clamp255(static_cast<float>(Channel(a, shift)) * (1.0f - t) +
                        static_cast<float>(Channel(b, shift)) * t);
    };
    return Rgb(mix(16), mix(8), mix(0), mix(24));
}

uint32_t Shade(uint32_t color, float factor)
{
    // A factor above 1 lightens until 255: a channel of 200 times 1.18 gives 236.
    return Rgb(Clamp255(static_cast<float>(Channel(color, 16)) * factor),
               Clamp255(static_cast<float>(Channel(color, 8)) * factor),
               Clamp255(static_cast<float>(Channel(color, 0)) * factor), Channel(color, 24));
}

uint32_t WithAlpha(uint32_t color, int alpha)
{
    return (color & 0x00FFFFFFu) | (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24);
}

uint32_t Grey(uint32_t color)
{
    // Integer division truncates, so (10, 10, 11) gives 10.
    const int grey = (Channel(color, 16) + Channel(color, 8) + Channel(color, 0)) / 3;
    return Rgb(grey, grey, grey, Channel(color, 24));
}

float Noise(float x, float y, uint32_t seed)
{
    // Floor, not truncation, so negative coordinates fall in the right lattice cell.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(x0));
    const float fy = Smooth(y - static_cast<float>(y0));
    // Low 16 bits of the corner hash scaled to 0..1; bilinear mixing with the smoothed fractions
    // keeps the result in 0..1 and equal to the corner value at integer points.
    auto corner = [&](int dx, int dy)
    { return static_cast<float>(Hash(x0 + dx, y0 + dy, seed) & 0xFFFF) / 65535.0f; };
    const float top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * fx;
    const float bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * fx;
    return top + (bottom - top) * fy;
}

float Fractal(float x, float y, uint32_t seed, int octaves)
{
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; i++)
    {
        // Each octave doubles the frequency, halves the weight and shifts the seed by 101 so
        // octaves are not copies; dividing by the summed weights (0.875 for three octaves) keeps
        // the result in 0..1.
        sum += Noise(x, y, seed + static_cast<uint32_t>(i) * 101u) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        weight *= 0.5f;
    }
    return sum / total;
}

// ---- Canvas ----

Canvas::Canvas(int width, int height) : mWidth(width), mHeight(height)
{
    // The canvas owns this image and deletes it in the destructor, which is why copying is
    // deleted; mBits points into it and is re-read after text drawing and Commit.
    mImage = new Vexa::DDImage();
    mImage->Create(width, height);
    mBits = mImage->GetBits();
}

Canvas::~Canvas()
{
    delete mImage;
}

void Canvas::Set(int x, int y, uint32_t color)
{
    if (x >= 0 && y >= 0 && x < mWidth && y < mHeight)
        mBits[y * mWidth + x] = color;
}

uint32_t Canvas::Get(int x, int y) const
{
    if (x >= 0 && y >= 0 && x < mWidth && y < mHeight)
        return mBits[y * mWidth + x];
    // Outside the picture reads as transparent black.
    return 0;
}

void Canvas::Tint(int x, int y, uint32_t color)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return;
    uint32_t& dest = mBits[y * mWidth + x];
    // Fully transparent pixels are skipped and the destination alpha is put back, so only colour
    // changes. Half-black on opaque white: t is 128/255, giving 127 per channel, alpha still 255.
    if ((dest >> 24) != 0)
        dest = WithAlpha(Mix(dest, color | 0xFF000000u, static_cast<float>(color >> 24) / 255.0f),
                         static_cast<int>(dest >> 24));
}

void Canvas::Blend(int x, int y, uint32_t color, float coverage)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || coverage <= 0.0f)
        return;
    uint32_t& dest = mBits[y * mWidth + x];
    // Opaque colour at full coverage simply replaces the pixel, skipping the float work.
    if ((color >> 24) == 0xFF && coverage >= 1.0f)
    {
        dest = color;
        return;
    }
    // Straight (non-premultiplied) source-over. Half coverage of opaque red on a transparent
    // pixel: srcAlpha 0.5, destAlpha 0, outAlpha 0.5, red stays 255 and alpha becomes 128.
    const float srcAlpha = static_cast<float>(Channel(color, 24)) / 255.0f * std::min(coverage, 1.0f);
    const float destAlpha = static_cast<float>(Channel(dest, 24)) / 255.0f;
    const float outAlpha = srcAlpha + destAlpha * (1.0f - srcAlpha);
    if (outAlpha <= 0.0f)
    {
        // Both sides transparent: the result is transparent black, avoiding the division by
        // outAlpha below.
        dest = 0;
        return;
    }
    auto blend = [&](int shift)
    {
        return Clamp255((static_cast<float>(Channel(color, shift)) * srcAlpha +
                         static_cast<float>(Channel(dest, shift)) * destAlpha * (1.0f - srcAlpha)) /
                        outAlpha);
    };
    dest = Rgb(blend(16), blend(8), blend(0), Clamp255(outAlpha * 255.0f));
}

void Canvas::Clear()
{
    // size_t products so a large picture's pixel count does not overflow int.
    std::fill(mBits, mBits + static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), 0u);
}

void Canvas::Fill(const Vexa::TRect<int>& rect, uint32_t color)
{
    for (int y = rect.mY; y < rect.mY + rect.mHeight; y++)
        for (int x = rect.mX; x < rect.mX + rect.mWidth; x++)
            Blend(x, y, color);
}

void Canvas::VerticalGradient(const Vexa::TRect<int>& rect, uint32_t top, uint32_t bottom)
{
    for (int y = rect.mY; y < rect.mY + rect.mHeight; y++)
    {
        // t goes from 0 on the first row to 1 on the last: a 5-row rectangle gets 0, 0.25, 0.5,
        // 0.75, 1; a single row gets the top colour.
        const float t =
            rect.mHeight > 1 ? static_cast<float>(y - rect.mY) / static_cast<float>(rect.mHeight - 1) : 0.0f;
        const uint32_t color = Mix(top, bottom, t);
        for (int x = rect.mX; x < rect.mX + rect.mWidth; x++)
            Blend(x, y, color);
    }
}

void Canvas::Textured(const Vexa::TRect<int>& rect, uint32_t base, Texture texture, uint32_t seed)
{
    for (int y = rect.mY; y < rect.mY + rect.mHeight; y++)
        for (int x = rect.mX; x < rect.mX + rect.mWidth; x++)
        {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            float light = 1.0f;
            // Each texture yields a light factor that Shade applies to base; noise coordinates are
            // absolute, so neighbouring rectangles with one seed line up.
            switch (texture)
            {
            case Texture::Plain:
                light = 0.94f + 0.12f * Noise(fx / 3.0f, fy / 3.0f, seed);
                break;
            case Texture::Wood:
            {
                // x is scaled ten times more gently than y, so the noise bands stretch
                // horizontally; the sine of them gives 0.78 to 1.0 plus up to 0.06 of fine noise.
                const float ring = Fractal(fx / 90.0f, fy / 9.0f, seed, 3) * 14.0f;
                light = 0.78f + 0.22f * (0.5f + 0.5f * std::sin(ring * 3.1f)) +
                        0.06f * Noise(fx / 2.0f, fy, seed + 7);
                break;
            }
            case Texture::Stone:
            {
                const int row = (y - rect.mY) / 24;
                // Blocks are 48 wide and 24 high, every other row shifted by half a block; the
                // first 2 pixels of each row and each block are mortar at 0.55, and each row gets
                // its own seed.
                const int offset = (row % 2) * 24;
                const bool mortar = (y - rect.mY) % 24 < 2 || (x - rect.mX + offset) % 48 < 2;
                light = mortar ? 0.55f
                               : 0.8f + 0.3f * Fractal(fx / 14.0f, fy / 14.0f,
                                                       seed + static_cast<uint32_t>(row), 4);
                break;
            }
            case Texture::Wallpaper:
            {
                // Each 40 x 56 cell is centred on its middle; |sin(3 angle)| gives six lobes, cy
                // is weighted by 0.5 under the root so the motif is taller than wide, and the
                // motif is the band between radius 3 and 6 to 14.
                const float cx = std::fmod(fx, 40.0f) - 20.0f;
                const float cy = std::fmod(fy, 56.0f) - 28.0f;
                const float petal = std::fabs(std::sin(std::atan2(cy, cx) * 3.0f));
                const float r = std::sqrt(cx * cx + cy * cy * 0.5f);
                const bool motif = r < 6.0f + 8.0f * petal && r > 3.0f;
                const bool stripe = std::fmod(fx, 40.0f) < 1.5f;
                light = (motif ? 1.18f : 1.0f) * (stripe ? 0.85f : 1.0f) *
                        (0.9f + 0.15f * Fractal(fx / 60.0f, fy / 60.0f, seed, 3));
                break;
            }
            case Texture::Metal:
                // x scaled down and y scaled up gives long horizontal streaks over a fine
                // per-pixel grain.
                light = 0.85f + 0.2f * Noise(fx / 40.0f, fy * 3.0f, seed) + 0.05f * Noise(fx, fy, seed + 3);
                break;
            case Texture::Fabric:
                // Every third diagonal is lifted by 0.1 for the weave.
                light = 0.88f + 0.1f * ((x + y) % 3 == 0 ? 1.0f : 0.0f) +
                        0.08f * Noise(fx / 8.0f, fy / 8.0f, seed);
                break;
            case Texture::Paper:
                light = 0.86f + 0.18f * Fractal(fx / 30.0f, fy / 30.0f, seed, 5);
                break;
            case Texture::Cloud:
                // Runs from 0.5 to 1.4, so Shade saturates bright channels in the light parts.
                light = 0.5f + 0.9f * Fractal(fx / 120.0f, fy / 70.0f, seed, 5);
                break;
            }
            Blend(x, y, Shade(base, light));
        }
}

void Canvas::Bevel(const Vexa::TRect<int>& rect, int depth, float strength)
{
    for (int i = 0; i < depth; i++)
    {
        // Alpha fades linearly from the outer ring inward: depth 4, strength 0.5 gives 127, 95,
        // 63, 31; the light edge uses two thirds of it.
        const int alpha =
            static_cast<int>(strength * 255.0f * static_cast<float>(depth - i) / static_cast<float>(depth));
        const uint32_t light = Rgb(255, 255, 255, alpha * 2 / 3);
        const uint32_t dark = Rgb(0, 0, 0, alpha);
        const int left = rect.mX + i;
        const int top = rect.mY + i;
        const int right = rect.mX + rect.mWidth - 1 - i;
        const int bottom = rect.mY + rect.mHeight - 1 - i;
        // Stops once the ring has no inside left, so a deep bevel on a small rectangle ends early.
        if (right <= left || bottom <= top)
            break;
        // Top and bottom rows cover the full width and the side loops skip those rows, so each
        // corner is tinted once per ring; the top right corner gets light, the bottom left dark.
        for (int x = left; x <= right; x++)
        {
            Tint(x, top, light);
            Tint(x, bottom, dark);
        }
        for (int y = top + 1; y < bottom; y++)
        {
            Tint(left, y, light);
            Tint(right, y, dark);
        }
    }
}

void Canvas::Vignette(const Vexa::TRect<int>& rect, float strength)
{
    const float cx = static_cast<float>(rect.mX) + static_cast<float>(rect.mWidth) / 2.0f;
    const float cy = static_cast<float>(rect.mY) + static_cast<float>(rect.mHeight) / 2.0f;
    for (int y = rect.mY; y < rect.mY + rect.mHeight; y++)
        for (int x = rect.mX; x < rect.mX + rect.mWidth; x++)
        {
            const float dx = (static_cast<float>(x) - cx) / (static_cast<float>(rect.mWidth) / 2.0f);
            const float dy = (static_cast<float>(y) - cy) / (static_cast<float>(rect.mHeight) / 2.0f);
            // Distance normalised so each edge midpoint is 1 and the corners are about 1.41,
            // divided to reach 1 at the corners; squared so the middle is barely touched. Halfway
            // to a side: d is 0.355, and strength 0.6 gives alpha 19.
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / 1.41f);
            Tint(x, y, Rgb(0, 0, 0, Clamp255(255.0f * strength * d * d)));
        }
}

void Canvas::RoundRect(const Vexa::TRect<int>& rect, int radius, uint32_t color)
{
    const float left = static_cast<float>(rect.mX);
    const float top = static_cast<float>(rect.mY);
    const float right = left + static_cast<float>(rect.mWidth);
    const float bottom = top + static_cast<float>(rect.mHeight);
    const float r = static_cast<float>(radius);
    auto inside = [&](float px, float py)
    {
        if (px < left || px >= right || py < top || py >= bottom)
            return false;
        // Clamping to the rectangle shrunk by r gives the nearest point of its inner core; being
        // within r of that point is inside, which rounds only the corners.
        const float cx = std::clamp(px, left + r, right - r);
        const float cy = std::clamp(py, top + r, bottom - r);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    };
    for (int y = rect.mY; y < rect.mY + rect.mHeight; y++)
        for (int x = rect.mX; x < rect.mX + rect.mWidth; x++)
        {
            // Only pixels within radius + 1 of an edge can be partly covered, so the rest are
            // drawn at full coverage without sampling.
            const bool edge = x < rect.mX + radius + 1 || x >= rect.mX + rect.mWidth - radius - 1 ||
                              y < rect.mY + radius + 1 || y >= rect.mY + rect.mHeight - radius - 1;
            Blend(x, y, color, edge ? Coverage(x, y, inside) : 1.0f);
        }
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, uint32_t color)
{
    if (rx <= 0.0f || ry <= 0.0f)
        return;
    auto inside = [&](float px, float py)
    {
        const float dx = (px - cx) / rx;
        const float dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    };
    // Bounds widened by one pixel so truncation toward zero cannot cut off edge pixels; Blend
    // ignores the many zero-coverage ones.
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; y++)
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; x++)
            Blend(x, y, color, Coverage(x, y, inside));
}

void Canvas::Polygon(const std::vector<float>& xy, uint32_t color)
{
    const size_t n = xy.size() / 2;
    if (n < 3)
        return;
    float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (size_t i = 0; i < n; i++)
    {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    auto inside = [&](float px, float py)
    {
        bool in = false;
        // Even-odd crossing test with j trailing i, so the closing edge from the last point to the
        // first is included. Horizontal edges fail the first test, so the division never sees yj
        // == yi.
        for (size_t i = 0, j = n - 1; i < n; j = i++)
        {
            const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                in = !in;
        }
        return in;
    };
    for (int y = static_cast<int>(minY) - 1; y <= static_cast<int>(maxY) + 1; y++)
        for (int x = static_cast<int>(minX) - 1; x <= static_cast<int>(maxX) + 1; x++)
            Blend(x, y, color, Coverage(x, y, inside));
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, uint32_t color)
{
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length2 = dx * dx + dy * dy;
    const float half = width / 2.0f;
    auto inside = [&](float px, float py)
    {
        // Projects the point onto the segment, clamped to its ends, so the shape is a capsule with
        // round caps; a zero-length line is a disc of diameter width.
        float t = length2 > 0.0f ? ((px - x0) * dx + (py - y0) * dy) / length2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = x0 + t * dx - px;
        const float ey = y0 + t * dy - py;
        return ex * ex + ey * ey <= half * half;
    };
    for (int y = static_cast<int>(std::min(y0, y1) - half) - 1;
         y <= static_cast<int>(std::max(y0, y1) + half) + 1; y++)
        for (int x = static_cast<int>(std::min(x0, x1) - half) - 1;
             x <= static_cast<int>(std::max(x0, x1) + half) + 1; x++)
            Blend(x, y, color, Coverage(x, y, inside));
}

void Canvas::Glow(float cx, float cy, float radius, uint32_t color)
{
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); y++)
        for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); x++)
        {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy) / radius;
            // Coverage (1 - d)² at pixel centres: a quarter at half the radius, none at the
            // radius.
            if (d < 1.0f)
                Blend(x, y, color, (1.0f - d) * (1.0f - d));
        }
}

void Canvas::Frame(const Vexa::TRect<int>& rect, int width, uint32_t color)
{
    // Top and bottom span the full width and the sides fit between them, so no pixel is blended
    // twice, which would darken translucent frames at the corners.
    Fill(Vexa::TRect<int>(rect.mX, rect.mY, rect.mWidth, width), color);
    Fill(Vexa::TRect<int>(rect.mX, rect.mY + rect.mHeight - width, rect.mWidth, width), color);
    Fill(Vexa::TRect<int>(rect.mX, rect.mY + width, width, rect.mHeight - 2 * width), color);
    Fill(Vexa::TRect<int>(rect.mX + rect.mWidth - width, rect.mY + width, width, rect.mHeight - 2 * width),
         color);
}

// ---- Text ----

int Canvas::TextWidth(const std::string& text, int size, bool bold, bool italic, bool serif)
{
    // Measures with the same cached font that Text draws with, so widths match what is drawn.
    return FontFor(size, bold, italic, serif)->StringWidth(text);
}

int Canvas::Text(int x, int y, const std::string& text, int size, uint32_t color, bool bold, bool italic,
                 bool serif)
{
    return Text(x, y, text, serif ? "DejaVu Serif" : "DejaVu Sans", size, color, bold, italic);
}

int Canvas::Text(int x, int y, const std::string& text, const std::string& face, int size, uint32_t color,
                 bool bold, bool italic)
{
    Vexa::SysFont* font = FontFor(face, size, bold, italic);
    // Tells the image about direct pixel writes before Graphics draws on it.
    mImage->BitsChanged();
    {
        // Scoped so the Graphics is gone before the pixel pointer is read again; later direct
        // writes then go into the buffer the image holds after drawing.
        Vexa::Graphics g(mImage);
        g.SetFont(font);
        g.SetColor(Vexa::Color(Channel(color, 16), Channel(color, 8), Channel(color, 0), Channel(color, 24)));
        g.DrawString(text, x, y);
    }
    mBits = mImage->GetBits();
    // Width of the string, so callers can place the next piece of text.
    return font->StringWidth(text);
}

void Canvas::CaptionCentred(const Vexa::TRect<int>& rect, const std::string& text, int size, uint32_t color,
                            bool serif)
{
    Vexa::SysFont* font = FontFor(size, true, false, serif);
    const int width = font->StringWidth(text);
    const int x = rect.mX + (rect.mWidth - width) / 2;
    // Baseline set so the text's box is centred: height 40, ascent 14 and descent 4 give y 25
    // below the top.
    const int y = rect.mY + (rect.mHeight + font->GetAscent() - font->GetDescent()) / 2;
    // Shadow drawn first, one pixel down and right, so the caption lands on top of it; both are
    // bold.
    Text(x + 1, y + 1, text, size, Rgb(0, 0, 0, 170), true, false, serif);
    Text(x, y, text, size, color, true, false, serif);
}

void Canvas::Commit()
{
    // Needed after direct writes through mBits, then the pointer is read again like after Text.
    mImage->BitsChanged();
    mBits = mImage->GetBits();
}
} // namespace demodata
