// Painters of the placeholder pictures: each draws one cel of one family of pictures (buttons, frames,
// backdrops, doors, lights ...) with some texture and depth.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "demodata/DemoData.h"
#include "demodata/FontTable.h"
#include "demodata/ImageTable.h"

namespace demodata
{
namespace
{
using Vexa::TRect;

constexpr float kPi = 3.14159265f;
constexpr uint32_t kLeatherDark = 0xFF30241E;

uint32_t Seed(const ImageRow& row)
{
    uint32_t h = 2166136261u;
    for (const char* c = row.mId; *c != '\0'; c++)
        h = (h ^ static_cast<uint8_t>(*c)) * 16777619u;
    return h;
}

bool IsOver(Look look)
{
    return look == Look::Over || look == Look::ActiveOver;
}

bool IsActive(Look look)
{
    return look == Look::Active || look == Look::ActiveOver;
}

// The base colour as the look changes it: brighter under the mouse, darker pressed, grey disabled.
uint32_t LookColor(uint32_t color, Look look)
{
    switch (look)
    {
    case Look::Over:
        return Shade(color, 1.35f);
    case Look::Down:
        return Shade(color, 0.7f);
    case Look::Disabled:
        return Shade(Grey(color), 0.8f);
    case Look::Active:
        return Mix(color, 0xFFFFD070, 0.35f);
    case Look::ActiveOver:
        return Shade(Mix(color, 0xFFFFD070, 0.35f), 1.3f);
    case Look::Normal:
        break;
    }
    return color;
}

TRect<int> Inset(const TRect<int>& r, int d)
{
    return TRect<int>(r.mX + d, r.mY + d, r.mWidth - 2 * d, r.mHeight - 2 * d);
}

float Fx(int v)
{
    return static_cast<float>(v);
}

// Multiplies the colour of every pixel of the rectangle that has some alpha by a light value from the
// texture, keeping the pixel's alpha: texture follows a shape already drawn.
void TextureOver(Canvas& c, const TRect<int>& r, Texture texture, uint32_t seed, float topLight)
{
    for (int y = r.mY; y < r.mY + r.mHeight; y++)
        for (int x = r.mX; x < r.mX + r.mWidth; x++)
        {
            const uint32_t under = c.Get(x, y);
            const int alpha = static_cast<int>(under >> 24);
            if (alpha == 0)
                continue;
            const float fx = Fx(x), fy = Fx(y);
            float light;
            switch (texture)
            {
            case Texture::Wood:
                light =
                    0.82f + 0.25f * (0.5f + 0.5f * std::sin(Fractal(fx / 70.0f, fy / 6.0f, seed, 3) * 40.0f));
                break;
            case Texture::Stone:
                light = 0.78f + 0.4f * Fractal(fx / 10.0f, fy / 10.0f, seed, 4);
                break;
            case Texture::Paper:
                light = 0.86f + 0.18f * Fractal(fx / 30.0f, fy / 30.0f, seed, 5);
                break;
            default:
                light = 0.85f + 0.2f * Noise(fx / 30.0f, fy * 2.0f, seed) + 0.04f * Noise(fx, fy, seed + 1);
                break;
            }
            light *= 1.0f + topLight * (0.5f - Fx(y - r.mY) / Fx(std::max(r.mHeight, 1)));
            c.Set(x, y, WithAlpha(Shade(under, light), alpha));
        }
}

Texture TextureFor(uint32_t color)
{
    switch (color)
    {
    case 0xFF6B4428:
        return Texture::Wood;
    case 0xFF6E6A66:
        return Texture::Stone;
    default:
        return Texture::Metal;
    }
}

// A button-like plate: dark rim, textured face, bevel, rim light for the over and active looks.
void Plate(Canvas& c, const ImageRow& row, const TRect<int>& r, uint32_t color)
{
    const int radius = std::min(r.mHeight / 3, 10);
    c.RoundRect(r, radius, Shade(color, 0.35f));
    const TRect<int> face = Inset(r, r.mHeight >= 24 ? 2 : 1);
    c.RoundRect(face, std::max(radius - 1, 0), color);
    TextureOver(c, face, TextureFor(row.mColor), Seed(row), 0.3f);
    c.Bevel(face, std::max(1, std::min(4, r.mHeight / 10)), row.mLook == Look::Down ? 0.2f : 0.45f);
    if (IsOver(row.mLook))
        c.Frame(face, 1, Rgb(255, 240, 180, 200));
    if (IsActive(row.mLook))
        c.Frame(Inset(face, 1), 2, Rgb(255, 210, 90, 220));
}

uint32_t CaptionInk(Look look)
{
    if (look == Look::Disabled)
        return Rgb(165, 165, 165);
    return IsOver(look) ? Rgb(255, 255, 220) : Rgb(250, 232, 200);
}

// The largest caption size up to maxSize (and a little over half the height) whose bold serif text leaves
// a margin of a tenth of the height (at least 4 pixels) on either side.
int CaptionSize(Canvas& c, const TRect<int>& r, const char* caption, int maxSize)
{
    const int margin = std::max(4, r.mHeight / 10);
    int size = std::min(maxSize, r.mHeight * 11 / 20);
    while (size > 7 && c.TextWidth(caption, size, true, false, true) > r.mWidth - 2 * margin)
        --size;
    return size;
}
} // namespace

// ---- Buttons and frames ----

void PaintButton(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    Plate(c, row, r, LookColor(row.mColor, row.mLook));
    if (row.mCaption[0] != '\0')
    {
        const int shift = row.mLook == Look::Down ? 1 : 0;
        c.CaptionCentred(TRect<int>(r.mX + shift, r.mY + shift, r.mWidth, r.mHeight), row.mCaption,
                         CaptionSize(c, r, row.mCaption, 26), CaptionInk(row.mLook), true);
    }
}

// A plain plaque that links are written on, and that also stands without one: a flat board with an engraved
// line inside its edge and a brass screw at either end, no raised face, so that it never looks like a
// button waiting for its label.
void PaintPlaque(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const int radius = std::min(r.mHeight / 4, 6);
    c.RoundRect(r, radius, Shade(row.mColor, 0.35f));
    const TRect<int> face = Inset(r, 1);
    c.RoundRect(face, std::max(radius - 1, 0), row.mColor);
    TextureOver(c, face, Texture::Wood, Seed(row), 0.1f);
    const TRect<int> groove = Inset(face, 4);
    c.Frame(groove, 1, Rgb(20, 12, 6, 150));
    c.Frame(TRect<int>(groove.mX + 1, groove.mY + 1, groove.mWidth, groove.mHeight), 1,
            Rgb(255, 220, 170, 40));
    for (const int x : {r.mX + 10, r.mX + r.mWidth - 11})
    {
        const float cy = Fx(r.mY) + Fx(r.mHeight) / 2.0f;
        c.Ellipse(Fx(x), cy, 3.0f, 3.0f, 0xFF3A2A14);
        c.Ellipse(Fx(x) - 0.3f, cy - 0.3f, 2.2f, 2.2f, 0xFFC8A060);
        c.Line(Fx(x) - 1.6f, cy + 1.6f, Fx(x) + 1.6f, cy - 1.6f, 0.8f, 0xFF5A4020);
    }
}

// A frame for dialogs: the ornament lies in the outer third so that it can be drawn as a nine-part box at
// any size; the middle is calm.
void PaintBoxFrame(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const uint32_t seed = Seed(row);
    const int border = std::max(8, std::min(r.mWidth, r.mHeight) / 8);
    c.RoundRect(r, border / 2, Shade(row.mColor, 0.5f));
    TextureOver(c, r, Texture::Wood, seed, 0.2f);
    c.Bevel(r, 3, 0.55f);
    // The dialogs write in light creams and white: the middle is dark leather.
    const TRect<int> inner = Inset(r, border);
    c.Fill(inner, kLeatherDark);
    TextureOver(c, inner, Texture::Fabric, seed + 5, 0.1f);
    c.Vignette(inner, 0.35f);
    c.Frame(Inset(inner, -2), 2, Shade(row.mColor, 0.3f));
    c.Frame(Inset(r, border / 2 - 1), 1, Rgb(230, 190, 120, 160));
    for (int corner = 0; corner < 4; corner++)
    {
        const float x = Fx(corner % 2 == 0 ? r.mX + border / 2 : r.mX + r.mWidth - border / 2);
        const float y = Fx(corner / 2 == 0 ? r.mY + border / 2 : r.mY + r.mHeight - border / 2);
        c.Ellipse(x, y, Fx(border) / 4.0f, Fx(border) / 4.0f, 0xFFC8A060);
        c.Ellipse(x - 1.0f, y - 1.0f, Fx(border) / 10.0f, Fx(border) / 10.0f, 0xFFFFF0C0);
    }
}

// A tall textured board with an inset panel and rivets: sidebar, elevator bar, puzzle bar.
void PaintSidebar(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const uint32_t seed = Seed(row);
    const Texture texture = row.mColor == 0xFF5A6470 ? Texture::Metal : Texture::Wood;
    c.Textured(r, row.mColor, texture, seed);
    c.Bevel(r, 4, 0.5f);
    const TRect<int> panel(r.mX + 10, r.mY + 10, r.mWidth - 20, r.mHeight - 20);
    c.Fill(panel, Rgb(0, 0, 0, 60));
    c.Bevel(panel, 3, -0.0f);
    c.Frame(panel, 1, Rgb(0, 0, 0, 140));
    for (int y = r.mY + 5; y < r.mY + r.mHeight; y += 60)
        for (int x : {r.mX + 5, r.mX + r.mWidth - 6})
        {
            c.Ellipse(Fx(x), Fx(y), 2.5f, 2.5f, 0xFF303030);
            c.Ellipse(Fx(x) - 0.5f, Fx(y) - 0.5f, 1.2f, 1.2f, 0xFFB0B0B0);
        }
    c.Vignette(panel, 0.3f);
    c.Frame(r, 1, kSidebarEdge);
}

// A wide shelf-like panel (the mini-games bar).
void PaintPanel(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    c.VerticalGradient(r, Shade(row.mColor, 1.2f), Shade(row.mColor, 0.6f));
    TextureOver(c, r, Texture::Wood, Seed(row), 0.2f);
    c.Bevel(r, 4, 0.5f);
    c.Fill(TRect<int>(r.mX, r.mY, r.mWidth, 6), Rgb(255, 220, 160, 60));
    for (int x = r.mX + 20; x < r.mX + r.mWidth; x += 108)
        c.Fill(TRect<int>(x, r.mY + 8, 2, r.mHeight - 16), Rgb(0, 0, 0, 70));
}

void PaintNamePlate(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    c.RoundRect(r, 6, Shade(row.mColor, 0.5f));
    const TRect<int> face = Inset(r, 2);
    c.RoundRect(face, 5, row.mColor);
    TextureOver(c, face, Texture::Metal, Seed(row), 0.4f);
    c.Bevel(face, 2, 0.5f);
    c.Frame(Inset(face, 4), 1, Rgb(60, 40, 10, 120));
    for (int x : {r.mX + 5, r.mX + r.mWidth - 6})
        c.Ellipse(Fx(x), Fx(r.mY + r.mHeight / 2), 1.8f, 1.8f, 0xFF402810);
}

// The tutorial hint dialogs: a dark leather card (the dialog writes its lines in light cream on it) with a
// pointer in the 69-pixel margin that the dialog keeps free of text, on the right (plain and top pictures)
// or on the left (mirrored). All three pictures share one size, the plain one's, which lets the dialog
// placed furthest right (x 404) stay on the screen. The pointer tips lie where the dialogs' places put the
// things they describe: the plain picture's at (395, 118) reaches the sidebar's list, count, bonus heading
// and menu button from x 270, the GO button in the hall and the match-3 meter; the top picture's at
// (392, 12) reaches the clocks at the top right; the mirrored one's at (4, 12) the jigsaw's piece bar and
// the fishing hook. The corners stay transparent.
void PaintHintDialog(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const uint32_t seed = Seed(row);
    const std::string kind = row.mCaption;
    const bool mirrored = kind == "top-mirrored";
    constexpr int kMargin = 60;
    const TRect<int> body(mirrored ? r.mX + kMargin : r.mX, r.mY, r.mWidth - kMargin, r.mHeight);
    const float near = Fx(mirrored ? body.mX + 6 : body.mX + body.mWidth - 6);
    const float tipX = Fx(mirrored ? r.mX + 4 : r.mX + r.mWidth + (kind.empty() ? 2 : -4));
    const float tipY = Fx(r.mY + (kind.empty() ? 118 : 12));
    const float from = Fx(r.mY + (kind.empty() ? 94 : 18));
    const float to = Fx(r.mY + (kind.empty() ? 142 : 60));
    const uint32_t rim = Shade(row.mColor, 2.6f);
    c.Polygon({near, from - 3, tipX, tipY, near, to + 3}, rim);
    const float inward = mirrored ? 3.0f : -3.0f;
    c.Polygon({near, from + 1, tipX + inward * 1.5f, tipY, near, to - 1}, row.mColor);
    c.RoundRect(body, 14, rim);
    const TRect<int> face = Inset(body, 3);
    c.RoundRect(face, 12, row.mColor);
    TextureOver(c, face, Texture::Fabric, seed, 0.05f);
    c.Vignette(face, 0.25f);
    c.Frame(Inset(body, 7), 1, Rgb(200, 160, 100, 90));
}

// ---- Backdrops ----

void PaintHallway(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const uint32_t seed = Seed(row);
    // The corridor vanishes at the middle of the area left of the sidebar.
    const float vx = 325.0f;
    const float farLeft = 240.0f, farRight = 410.0f, farTop = 210.0f, farBottom = 330.0f;
    c.Textured(r, 0xFF5A4438, Texture::Wallpaper, seed);
    // Ceiling.
    c.Polygon({0, 0, 650, 0, farRight, farTop, farLeft, farTop}, 0xFF3A2E2A);
    // Floor: boards converging to the far end.
    c.Polygon({0, 600, 650, 600, farRight, farBottom, farLeft, farBottom}, 0xFF4A3020);
    for (int i = 0; i <= 12; i++)
    {
        const float t = Fx(i) / 12.0f;
        c.Line(farLeft + (farRight - farLeft) * t, farBottom, 650.0f * t, 600.0f, 1.5f, Rgb(30, 18, 10, 160));
    }
    // Runner carpet.
    c.Polygon({200, 600, 450, 600, vx + 25, farBottom, vx - 25, farBottom}, 0xFF6A1E22);
    c.Polygon({215, 600, 435, 600, vx + 20, farBottom, vx - 20, farBottom}, 0xFF8A2A2A);
    // Far wall with a window.
    c.Fill(TRect<int>(static_cast<int>(farLeft), static_cast<int>(farTop),
                      static_cast<int>(farRight - farLeft), static_cast<int>(farBottom - farTop)),
           0xFF3E302A);
    // At the far end, a lit glass case on a stand: the mini-games hall shows its fly-swatting button
    // (80 x 80 at (262, 225)) inside it.
    c.Fill(TRect<int>(286, 318, 8, 40), 0xFF2A1A12);
    c.Fill(TRect<int>(356, 318, 8, 40), 0xFF2A1A12);
    c.RoundRect(TRect<int>(250, 213, 104, 106), 8, 0xFF2A1A12);
    c.RoundRect(TRect<int>(254, 217, 96, 98), 6, 0xFFB08D57);
    c.Fill(TRect<int>(258, 221, 88, 90), 0xFF1E2A24);
    c.Glow(302, 250, 50, Rgb(200, 230, 170, 90));
    c.Bevel(TRect<int>(258, 221, 88, 90), 3, -0.5f);
    c.Line(262, 225, 290, 221, 2, Rgb(255, 255, 255, 60));
    // Wainscot along both walls.
    c.Polygon({0, 430, farLeft, 300, farLeft, farBottom, 0, 600}, Rgb(50, 30, 20, 200));
    c.Polygon({650, 430, farRight, 300, farRight, farBottom, 650, 600}, Rgb(50, 30, 20, 200));
    // Wall lamps with their light.
    for (float x : {160.0f, 490.0f})
    {
        c.Glow(x, 120, 90, Rgb(255, 200, 120, 120));
        c.Ellipse(x, 120, 8, 12, 0xFFFFE0A0);
    }
    // Ceiling beams.
    for (int i = 1; i <= 4; i++)
    {
        const float t = Fx(i) / 5.0f;
        const float y = farTop * (1.0f - (1.0f - t) * (1.0f - t));
        const float left = farLeft * (y / farTop);
        const float right = 650.0f - (650.0f - farRight) * (y / farTop);
        c.Line(left, y, right, y, 6.0f * (1.0f - t) + 2.0f, 0xFF2A1E1A);
    }
    c.Vignette(TRect<int>(0, 0, 650, 600), 0.6f);
    // The area under the sidebar.
    c.Fill(TRect<int>(650, 0, 150, 600), 0xFF2A201A);
}

void PaintMenuBackground(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const uint32_t seed = Seed(row);
    c.VerticalGradient(r, 0xFF0C1020, 0xFF2C3450);
    // Storm clouds.
    for (int y = 0; y < 330; y++)
        for (int x = 0; x < r.mWidth; x++)
        {
            const float cloud = Fractal(Fx(x) / 160.0f, Fx(y) / 60.0f, seed, 5);
            if (cloud > 0.45f)
                c.Blend(x, y, Rgb(90, 96, 120),
                        std::min(1.0f, (cloud - 0.45f) * 2.5f) * (1.0f - Fx(y) / 400.0f));
        }
    // Moon.
    c.Glow(610, 110, 120, Rgb(200, 210, 255, 90));
    c.Ellipse(610, 110, 38, 38, 0xFFE8E8D8);
    c.Ellipse(598, 100, 7, 6, 0xFFC8C8B8);
    c.Ellipse(622, 122, 5, 5, 0xFFD0D0C0);
    // Hills.
    for (int x = 0; x < r.mWidth; x++)
    {
        const float h = 430.0f + 40.0f * Fractal(Fx(x) / 200.0f, 0.5f, seed + 9, 4);
        for (int y = static_cast<int>(h); y < r.mHeight; y++)
            c.Blend(x, y, 0xFF101418);
    }
    // The mansion: body, towers, roofs, lit windows.
    const uint32_t wall = 0xFF161A22;
    c.Fill(TRect<int>(250, 250, 300, 220), wall);
    c.Fill(TRect<int>(220, 190, 70, 280), wall);
    c.Fill(TRect<int>(510, 210, 60, 260), wall);
    c.Polygon({210, 190, 255, 110, 300, 190}, wall);
    c.Polygon({500, 210, 540, 140, 580, 210}, wall);
    c.Polygon({240, 250, 400, 170, 560, 250}, wall);
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 3; j++)
        {
            const bool lit = ((i * 7 + j * 3) % 5) < 2;
            const TRect<int> w(270 + i * 45, 290 + j * 55, 16, 26);
            c.Fill(w, lit ? 0xFFE8B860 : 0xFF232838);
            if (lit)
                c.Glow(Fx(w.mX + 8), Fx(w.mY + 13), 22, Rgb(255, 190, 90, 60));
        }
    c.Fill(TRect<int>(245, 215, 14, 22), 0xFFE8B860);
    c.Fill(TRect<int>(533, 235, 12, 20), 0xFF232838);
    // Dead trees.
    for (float x : {70.0f, 720.0f})
    {
        c.Line(x, 600, x + 10, 380, 10, 0xFF0A0C10);
        c.Line(x + 8, 430, x - 40, 370, 4, 0xFF0A0C10);
        c.Line(x + 9, 410, x + 60, 350, 4, 0xFF0A0C10);
        c.Line(x + 10, 390, x + 25, 330, 3, 0xFF0A0C10);
    }
    c.Vignette(r, 0.5f);
}

void PaintFigure(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const float cx = Fx(r.mX + r.mWidth / 2);
    const uint32_t coat = row.mColor;
    c.Polygon({cx - 70, Fx(r.mY + r.mHeight), cx - 55, 150, cx + 55, 150, cx + 70, Fx(r.mY + r.mHeight)},
              coat);
    c.Ellipse(cx, 150, 58, 30, coat);
    c.Fill(TRect<int>(static_cast<int>(cx) - 12, 100, 24, 40), 0xFFB08870);
    c.Ellipse(cx, 85, 28, 34, 0xFFC09880);
    c.Polygon({cx - 50, 62, cx + 50, 62, cx + 30, 52, cx + 28, 10, cx - 28, 10, cx - 30, 52}, 0xFF101014);
    c.Line(cx - 38, 190, cx - 60, 320, 18, Shade(coat, 0.8f));
    c.Line(cx + 38, 190, cx + 55, 300, 18, Shade(coat, 0.8f));
    c.Glow(cx + 58, 310, 30, Rgb(255, 200, 100, 160));
    c.Fill(TRect<int>(static_cast<int>(cx) + 48, 296, 20, 28), 0xFF806030);
    c.Line(cx - 10, 155, cx - 10, 400, 2, Rgb(0, 0, 0, 120));
}

void PaintLogo(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    c.RoundRect(r, 24, Rgb(20, 16, 12, 230));
    c.RoundRect(Inset(r, 6), 20, Shade(row.mColor, 0.5f));
    TextureOver(c, Inset(r, 6), Texture::Metal, Seed(row), 0.4f);
    c.Bevel(Inset(r, 6), 5, 0.5f);
    c.Glow(Fx(r.mX + r.mWidth / 2), 95, 70, Rgb(255, 220, 140, 150));
    c.Polygon({210, 40, 250, 95, 210, 150, 170, 95}, 0xFF402A10);
    c.Polygon({210, 52, 240, 95, 210, 138, 180, 95}, row.mColor);
    c.CaptionCentred(TRect<int>(r.mX, 160, r.mWidth, 50), row.mCaption, 34, Rgb(255, 236, 190), true);
    c.CaptionCentred(TRect<int>(r.mX, 205, r.mWidth, 30), "presents", 14, Rgb(230, 210, 170), true);
}

// ---- Doors ----

void PaintDoor(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    // The door stands on a side wall, seen at an angle: its far edge is shorter than its near edge.
    const bool left = row.mCaption[0] == 'l';
    const float w = Fx(r.mWidth), h = Fx(r.mHeight);
    const float shrink = h * 0.12f;
    const float nearX = left ? 0.0f : w, farX = left ? w : 0.0f;
    const std::vector<float> outline = {nearX, 0, farX, shrink, farX, h - shrink * 0.5f, nearX, h};
    c.Polygon(outline, 0xFF20140C);
    const float inset = std::max(2.0f, w * 0.08f);
    const float n2 = left ? nearX + inset : nearX - inset,
                f2 = left ? farX - inset * 0.6f : farX + inset * 0.6f;
    c.Polygon({n2, inset, f2, shrink + inset * 0.8f, f2, h - shrink * 0.5f, n2, h}, row.mColor);
    TextureOver(c, r, Texture::Wood, Seed(row), 0.0f);
    // Panels, shaded to the same perspective.
    for (int p = 0; p < 2; p++)
    {
        const float top = h * (p == 0 ? 0.12f : 0.55f), bottom = h * (p == 0 ? 0.45f : 0.88f);
        const float a = 0.25f, b = 0.75f;
        auto y = [&](float t, float base)
        { return base + (shrink * (left ? t : 1.0f - t)) * (1.0f - base / h); };
        const float x0 = w * a, x1 = w * b;
        c.Polygon({x0, y(a, top), x1, y(b, top), x1, y(b, bottom), x0, y(a, bottom)}, Rgb(0, 0, 0, 70));
        c.Line(x0, y(a, top), x1, y(b, top), 1.5f, Rgb(255, 220, 180, 60));
    }
    // Knob on the far side.
    const float kx = left ? w * 0.8f : w * 0.2f;
    c.Ellipse(kx, h * 0.52f, std::max(2.0f, w * 0.05f), std::max(2.0f, w * 0.05f), 0xFFE0C070);
    c.Ellipse(kx - 0.5f, h * 0.52f - 0.5f, std::max(1.0f, w * 0.02f), std::max(1.0f, w * 0.02f), 0xFFFFF8D0);
    // Light under the door.
    c.Line(n2, h - 2, f2, h - shrink * 0.5f - 2, 2, Rgb(255, 210, 120, 140));
    // The door's number near its top, smaller on the narrow far doors, so that the hall (which shows the
    // doors without their nameplates) tells every door apart.
    const std::string number(row.mId + std::strlen("IMAGE_DOOR"), 1);
    const int size = r.mWidth >= 60 ? 16 : 12;
    c.CaptionCentred(TRect<int>(r.mX, r.mY + static_cast<int>(h * 0.04f), r.mWidth, size + 14), number, size,
                     0xFFE8D0A0, true);
}

// Drawn over the door: boards nailed across it and a dark veil.
void PaintDoorDisabled(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const float w = Fx(r.mWidth), h = Fx(r.mHeight);
    c.Fill(r, Rgb(10, 10, 20, 120));
    const uint32_t board = 0xFF8A6A40;
    for (int i = 0; i < 2; i++)
    {
        const float y = h * (0.35f + 0.25f * Fx(i));
        c.Line(0, y - h * 0.05f, w, y + h * 0.05f, std::max(6.0f, w * 0.14f), board);
        c.Line(0, y - h * 0.05f, w, y + h * 0.05f, std::max(2.0f, w * 0.04f), Shade(board, 1.25f));
        c.Ellipse(w * 0.15f, y - h * 0.035f, 1.5f, 1.5f, 0xFF202020);
        c.Ellipse(w * 0.85f, y + h * 0.035f, 1.5f, 1.5f, 0xFF202020);
    }
    (void)row;
}

void PaintElevatorDoor(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    c.Textured(r, row.mColor, Texture::Metal, Seed(row));
    for (int y = 40; y < r.mHeight; y += 90)
    {
        const TRect<int> panel(r.mX + 30, y, r.mWidth - 60, 70);
        c.Bevel(panel, 3, 0.4f);
        c.Fill(Inset(panel, 3), Rgb(0, 0, 0, 25));
    }
    // The meeting edge on the right carries a dark seal and a highlight.
    c.Fill(TRect<int>(r.mX + r.mWidth - 8, r.mY, 8, r.mHeight), 0xFF202428);
    c.Fill(TRect<int>(r.mX + r.mWidth - 10, r.mY, 2, r.mHeight), Rgb(255, 255, 255, 90));
    c.Bevel(r, 4, 0.5f);
}

// ---- Lights ----

void PaintLight(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    if (row.mCaption[0] == 'r')
    {
        // A torch spot laid over the lit scene: a faint warm middle, darkening towards the rim to the room's
        // darkness (black at alpha 225), which also fills the corners so that the square joins the dark.
        const float cx = Fx(r.mX) + Fx(r.mWidth) / 2.0f, cy = Fx(r.mY) + Fx(r.mHeight) / 2.0f;
        const float radius = Fx(std::min(r.mWidth, r.mHeight)) / 2.0f;
        const float dark = 225.0f / 255.0f;
        for (int y = r.mY; y < r.mY + r.mHeight; y++)
            for (int x = r.mX; x < r.mX + r.mWidth; x++)
            {
                const float d = std::hypot(Fx(x) + 0.5f - cx, Fx(y) + 0.5f - cy) / radius;
                const float t = d < 0.55f ? 0.0f : d < 1.0f ? (d - 0.55f) / 0.45f : 1.0f;
                c.Set(x, y,
                      Mix(WithAlpha(row.mColor, 24), Rgb(0, 0, 0, static_cast<int>(dark * 255.0f)), t * t));
            }
        return;
    }
    // A horizontal band of light, strongest in the middle.
    for (int y = r.mY; y < r.mY + r.mHeight; y++)
        for (int x = r.mX; x < r.mX + r.mWidth; x++)
        {
            const float dx = std::fabs(Fx(x - r.mX) / Fx(r.mWidth) - 0.5f) * 2.0f;
            const float dy = std::fabs(Fx(y - r.mY) / Fx(r.mHeight) - 0.5f) * 2.0f;
            const float a = (1.0f - dx * dx) * (1.0f - dy) * (1.0f - dy);
            c.Blend(x, y, row.mColor, std::max(0.0f, a));
        }
}

void PaintLamp(Canvas& c, const ImageRow& row, int cel, const TRect<int>& r)
{
    const float cx = Fx(r.mX) + Fx(r.mWidth) / 2.0f, cy = Fx(r.mY) + Fx(r.mHeight) / 2.0f;
    const float radius = Fx(std::min(r.mWidth, r.mHeight)) / 2.0f;
    const bool lit = IsActive(row.mLook) || r.mWidth < 32;
    const float pulse = 0.6f + 0.4f * Fx(cel) / 3.0f;
    if (lit)
        c.Glow(cx, cy, radius, WithAlpha(row.mColor, static_cast<int>(200.0f * pulse)));
    c.Ellipse(cx, cy, radius * 0.62f, radius * 0.62f, 0xFF303030);
    c.Ellipse(cx, cy, radius * 0.52f, radius * 0.52f, lit ? row.mColor : Shade(row.mColor, 0.35f));
    c.Ellipse(cx - radius * 0.18f, cy - radius * 0.18f, radius * 0.16f, radius * 0.16f,
              Rgb(255, 255, 255, lit ? 220 : 90));
}

void PaintHintRing(Canvas& c, const ImageRow& row, int cel, const TRect<int>& r)
{
    const float cx = Fx(r.mX) + Fx(r.mWidth) / 2.0f, cy = Fx(r.mY) + Fx(r.mHeight) / 2.0f;
    const float t = Fx(cel) / Fx(std::max(row.mCols, 1));
    const float radius = Fx(r.mWidth) / 2.0f * (0.35f + 0.6f * t);
    for (int y = r.mY; y < r.mY + r.mHeight; y++)
        for (int x = r.mX; x < r.mX + r.mWidth; x++)
        {
            const float d = std::fabs(std::hypot(Fx(x) + 0.5f - cx, Fx(y) + 0.5f - cy) - radius);
            if (d < 5.0f)
                c.Blend(x, y, row.mColor, (1.0f - d / 5.0f) * (1.0f - 0.6f * t));
        }
    c.Glow(cx, cy, Fx(r.mWidth) / 4.0f, WithAlpha(row.mColor, 150));
}

// ---- Eyes ----

void PaintEye(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const float cx = Fx(r.mX) + Fx(r.mWidth) / 2.0f, cy = Fx(r.mY) + Fx(r.mHeight) / 2.0f;
    const float rx = Fx(r.mWidth) / 2.0f - 1.0f, ry = Fx(r.mHeight) / 3.0f;
    c.Ellipse(cx, cy, rx, ry, 0xFF201010);
    c.Ellipse(cx, cy, rx - 1.0f, ry - 1.0f, 0xFFF4F0E6);
    c.Ellipse(cx, cy, ry * 0.9f, ry * 0.9f, row.mColor);
    c.Ellipse(cx, cy, ry * 0.42f, ry * 0.42f, 0xFF080808);
    c.Ellipse(cx - ry * 0.3f, cy - ry * 0.3f, ry * 0.2f, ry * 0.2f, 0xFFFFFFFF);
}

void PaintEyeClosing(Canvas& c, const ImageRow& row, int cel, const TRect<int>& r)
{
    const float cx = Fx(r.mX) + Fx(r.mWidth) / 2.0f, cy = Fx(r.mY) + Fx(r.mHeight) / 2.0f;
    const float open = 1.0f - Fx(cel) / Fx(std::max(row.mCols - 1, 1));
    const float rx = Fx(r.mWidth) / 2.0f - 2.0f, ry = std::max(0.8f, Fx(r.mHeight) / 3.0f * open);
    c.Glow(cx, cy, Fx(r.mWidth) / 2.0f, WithAlpha(row.mColor, static_cast<int>(120.0f * open + 40.0f)));
    c.Ellipse(cx, cy, rx, ry, WithAlpha(row.mColor, 230));
    c.Line(cx - rx, cy, cx + rx, cy, 1.5f, Rgb(255, 255, 255, 200));
}

// ---- Small controls ----

void PaintArrow(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const uint32_t color = LookColor(row.mColor, row.mLook);
    const bool right = row.mCaption[0] == 'r';
    const float w = Fx(r.mWidth), h = Fx(r.mHeight);
    auto X = [&](float t) { return Fx(r.mX) + (right ? t : 1.0f - t) * w; };
    const std::vector<float> shape = {X(0.05f), Fx(r.mY) + h * 0.32f, X(0.55f), Fx(r.mY) + h * 0.32f,
                                      X(0.55f), Fx(r.mY) + h * 0.05f, X(0.97f), Fx(r.mY) + h * 0.5f,
                                      X(0.55f), Fx(r.mY) + h * 0.95f, X(0.55f), Fx(r.mY) + h * 0.68f,
                                      X(0.05f), Fx(r.mY) + h * 0.68f};
    c.Polygon(shape, Shade(color, 0.35f));
    std::vector<float> inner = shape;
    for (size_t i = 0; i < inner.size(); i += 2)
    {
        inner[i] = inner[i] + (Fx(r.mX) + w / 2.0f - inner[i]) * 0.12f;
        inner[i + 1] = inner[i + 1] + (Fx(r.mY) + h / 2.0f - inner[i + 1]) * 0.12f;
    }
    c.Polygon(inner, color);
    TextureOver(c, r, Texture::Metal, Seed(row), 0.6f);
    if (IsOver(row.mLook))
        c.Glow(Fx(r.mX) + w / 2.0f, Fx(r.mY) + h / 2.0f, w / 2.0f, Rgb(255, 240, 180, 70));
}

void PaintCheckbox(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    c.RoundRect(r, 4, 0xFF3A2A1A);
    c.RoundRect(Inset(r, 3), 3, row.mColor);
    TextureOver(c, Inset(r, 3), Texture::Paper, Seed(row), 0.2f);
    c.Bevel(Inset(r, 3), 2, 0.4f);
    if (IsActive(row.mLook))
    {
        const float w = Fx(r.mWidth), h = Fx(r.mHeight);
        c.Line(Fx(r.mX) + w * 0.22f, Fx(r.mY) + h * 0.52f, Fx(r.mX) + w * 0.42f, Fx(r.mY) + h * 0.75f, 3.5f,
               0xFF8A1A10);
        c.Line(Fx(r.mX) + w * 0.42f, Fx(r.mY) + h * 0.75f, Fx(r.mX) + w * 0.82f, Fx(r.mY) + h * 0.2f, 3.5f,
               0xFF8A1A10);
    }
}

void PaintSliderTrack(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const TRect<int> groove(r.mX + 2, r.mY + r.mHeight / 2 - 4, r.mWidth - 4, 8);
    c.RoundRect(groove, 4, Shade(row.mColor, 0.4f));
    c.Bevel(groove, 2, 0.5f);
    for (int i = 0; i <= 10; i++)
    {
        const int x = r.mX + 10 + (r.mWidth - 20) * i / 10;
        c.Fill(TRect<int>(x, r.mY + 1, 1, i % 5 == 0 ? 5 : 3), Rgb(230, 210, 170, 200));
    }
}

void PaintSliderThumb(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const float w = Fx(r.mWidth), h = Fx(r.mHeight);
    c.Polygon({Fx(r.mX), Fx(r.mY), Fx(r.mX) + w, Fx(r.mY), Fx(r.mX) + w, Fx(r.mY) + h * 0.7f,
               Fx(r.mX) + w / 2.0f, Fx(r.mY) + h, Fx(r.mX), Fx(r.mY) + h * 0.7f},
              Shade(row.mColor, 0.4f));
    c.Polygon({Fx(r.mX) + 2, Fx(r.mY) + 2, Fx(r.mX) + w - 2, Fx(r.mY) + 2, Fx(r.mX) + w - 2,
               Fx(r.mY) + h * 0.68f, Fx(r.mX) + w / 2.0f, Fx(r.mY) + h - 3, Fx(r.mX) + 2,
               Fx(r.mY) + h * 0.68f},
              row.mColor);
    TextureOver(c, r, Texture::Metal, Seed(row), 0.6f);
}

void PaintFuse(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const bool charged = IsActive(row.mLook);
    if (charged)
        c.Glow(Fx(r.mX) + Fx(r.mWidth) / 2.0f, Fx(r.mY) + Fx(r.mHeight) / 2.0f, Fx(r.mWidth) / 2.0f,
               WithAlpha(row.mColor, 200));
    const TRect<int> glass(r.mX + 8, r.mY + 8, r.mWidth - 16, r.mHeight - 16);
    c.RoundRect(glass, 8, charged ? WithAlpha(row.mColor, 230) : Rgb(70, 70, 70, 230));
    for (int x : {r.mX + 4, r.mX + r.mWidth - 12})
    {
        c.Fill(TRect<int>(x, r.mY + 10, 8, r.mHeight - 20), 0xFFA0A0A8);
        c.Bevel(TRect<int>(x, r.mY + 10, 8, r.mHeight - 20), 2, 0.5f);
    }
    const float cy = Fx(r.mY) + Fx(r.mHeight) / 2.0f;
    for (int i = 0; i < 6; i++)
        c.Line(Fx(glass.mX + 4 + i * (glass.mWidth - 8) / 6), cy + (i % 2 ? 4.0f : -4.0f),
               Fx(glass.mX + 4 + (i + 1) * (glass.mWidth - 8) / 6), cy + (i % 2 ? -4.0f : 4.0f), 1.5f,
               charged ? 0xFFFFFFD0 : 0xFF404040);
}

void PaintPointer(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const float cx = Fx(r.mX) + Fx(r.mWidth) / 2.0f, cy = Fx(r.mY) + Fx(r.mHeight) / 2.0f;
    const float radius = Fx(r.mWidth) / 2.0f - 3.0f;
    for (int pass = 0; pass < 2; pass++)
    {
        const uint32_t color = pass == 0 ? Rgb(0, 0, 0, 200) : row.mColor;
        const float width = pass == 0 ? 4.0f : 2.0f;
        for (int a = 0; a < 4; a++)
        {
            const float angle = Fx(a) * kPi / 2.0f;
            c.Line(cx + std::cos(angle) * 4.0f, cy + std::sin(angle) * 4.0f, cx + std::cos(angle) * radius,
                   cy + std::sin(angle) * radius, width, color);
        }
    }
    c.Ellipse(cx, cy, 2, 2, row.mColor);
}

// The options tab draws the chains at (42, 299) of its dialog, below the full-screen box and right above
// its two bottom buttons, MAIN MENU at (52, 390) 136 wide and CLOSE at (208, 390) 96 wide: four chains
// hang from bolts in the panel down to the buttons' top corners, 91 pixels below, so that the buttons hang
// on them.
void PaintChains(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    // Chain x in the picture: 16 pixels inside either end of each button.
    const float chains[4] = {26.0f, 130.0f, 182.0f, 246.0f};
    const float top = Fx(r.mY) + 5.0f, bottom = Fx(r.mY + r.mHeight) + 2.0f;
    for (const float offset : chains)
    {
        const float x = Fx(r.mX) + offset;
        // The bolt it hangs from.
        c.Ellipse(x, top, 5.0f, 5.0f, Shade(row.mColor, 0.45f));
        c.Ellipse(x, top, 3.5f, 3.5f, Shade(row.mColor, 1.3f));
        c.Ellipse(x - 1.0f, top - 1.0f, 1.2f, 1.2f, Rgb(255, 255, 255, 140));
        // Links alternately face on (hollow ovals) and edge on (bars), each reaching into the next.
        int i = 0;
        for (float y = top + 4.0f; y < bottom; y += 9.0f, i++)
        {
            const bool flat = i % 2 == 0;
            const float cy = y + 5.0f;
            const float rx = flat ? 5.0f : 1.8f, ry = 7.0f;
            c.Ellipse(x, cy, rx, ry, Shade(row.mColor, 0.5f));
            c.Ellipse(x, cy, rx - 1.2f, ry - 1.2f, flat ? Shade(row.mColor, 1.15f) : row.mColor);
            if (flat)
            {
                // Hollow: the panel shows through its middle.
                const float hx = rx - 3.0f, hy = ry - 3.2f;
                for (int py = static_cast<int>(cy - hy); py <= static_cast<int>(cy + hy); py++)
                    for (int px = static_cast<int>(x - hx); px <= static_cast<int>(x + hx); px++)
                    {
                        const float dx = (Fx(px) + 0.5f - x) / hx, dy = (Fx(py) + 0.5f - cy) / hy;
                        if (dx * dx + dy * dy <= 1.0f)
                            c.Set(px, py, 0);
                    }
            }
            c.Line(x - rx * 0.5f, cy - ry * 0.6f, x - rx * 0.5f, cy, 1.0f, Rgb(255, 255, 255, 80));
        }
    }
}

void PaintTitle(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    if (IsActive(row.mLook))
    {
        c.RoundRect(r, 8, Rgb(40, 24, 12, 200));
        c.Frame(Inset(r, 3), 1, Rgb(230, 190, 120, 180));
    }
    c.CaptionCentred(r, row.mCaption, CaptionSize(c, r, row.mCaption, 22), row.mColor, true);
}

// ---- Mini-game pieces and buttons ----

// A playing card for match-3: a dark face (the game writes its white texts over the board) with a rim and
// a large letter in the card's bright colour, and a pip of its own shape in the corner, so that the kinds
// differ in colour, letter and shape.
void PaintCard(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    const float size = Fx(r.mWidth);
    c.RoundRect(Inset(r, 2), r.mWidth / 8, 0xFF101010);
    c.RoundRect(Inset(r, 3), r.mWidth / 9, row.mColor);
    c.RoundRect(Inset(r, 3 + r.mWidth / 16), r.mWidth / 12, Rgb(34, 30, 42));
    c.CaptionCentred(r, row.mCaption, static_cast<int>(size * (row.mCaption[1] != '\0' ? 0.32f : 0.5f)),
                     row.mColor, true);
    const float px = Fx(r.mX) + size * 0.24f;
    const float py = Fx(r.mY) + size * 0.24f;
    const float pip = size * 0.07f;
    switch (row.mCaption[0])
    {
    case 'K':
        c.Polygon({px, py - pip * 1.4f, px + pip * 1.2f, py, px, py + pip * 1.4f, px - pip * 1.2f, py},
                  row.mColor);
        break;
    case 'Q':
        c.Ellipse(px, py, pip, pip, row.mColor);
        break;
    case 'J':
        c.Fill(TRect<int>(static_cast<int>(px - pip), static_cast<int>(py - pip),
                          static_cast<int>(2.0f * pip), static_cast<int>(2.0f * pip)),
               row.mColor);
        break;
    default:
        c.Polygon({px, py - pip * 1.3f, px + pip * 1.3f, py + pip, px - pip * 1.3f, py + pip}, row.mColor);
        break;
    }
}

void PaintTileSlot(Canvas& c, const ImageRow& row, int, const TRect<int>& r)
{
    c.Fill(Inset(r, 1), WithAlpha(row.mColor, 200));
    TextureOver(c, Inset(r, 1), Texture::Stone, Seed(row), 0.0f);
    c.Bevel(Inset(r, 1), 3, -0.0f);
    c.Frame(Inset(r, 1), 1, Rgb(0, 0, 0, 160));
    c.Frame(Inset(r, 2), 1, Rgb(255, 255, 255, 40));
}

// Knob cels for the jigsaw: column 0 a tab pointing right (neck on the left edge), column 1 a tab pointing
// down (neck on the top edge); each row a slightly different shape. The jigsaw takes the pixels whose blue
// is 0 as the knob, so the shape is black on a square of the row's light colour.
void PaintKnobs(Canvas& c, const ImageRow& row, int cel, const TRect<int>& r)
{
    c.Fill(r, row.mColor);
    const int column = cel % row.mCols;
    const int shape = cel / row.mCols;
    const float size = Fx(r.mWidth);
    const float neck = size * (0.22f + 0.04f * Fx(shape));
    const float head = size * (0.34f + 0.03f * Fx(shape % 2));
    const float along = size * (0.55f + 0.05f * Fx(shape));
    for (int y = r.mY; y < r.mY + r.mHeight; y++)
        for (int x = r.mX; x < r.mX + r.mWidth; x++)
        {
            // u runs out from the neck edge, v across it.
            const float u = column == 0 ? Fx(x - r.mX) + 0.5f : Fx(y - r.mY) + 0.5f;
            const float v = (column == 0 ? Fx(y - r.mY) : Fx(x - r.mX)) + 0.5f - size / 2.0f;
            const bool inNeck = u < along && std::fabs(v) < neck / 2.0f;
            const bool inHead = std::hypot(u - along, v) < head;
            if (inNeck || inHead)
                c.Set(x, y, 0xFF000000);
        }
}

void PaintGameButton(Canvas& c, const ImageRow& row, int cel, const TRect<int>& r)
{
    const uint32_t color = LookColor(row.mColor, row.mLook);
    const bool round = row.mCols > 1;
    if (round)
    {
        c.Ellipse(Fx(r.mX) + Fx(r.mWidth) / 2.0f, Fx(r.mY) + Fx(r.mHeight) / 2.0f, Fx(r.mWidth) / 2.0f - 1.0f,
                  Fx(r.mHeight) / 2.0f - 1.0f, Shade(color, 0.4f));
        c.Ellipse(Fx(r.mX) + Fx(r.mWidth) / 2.0f, Fx(r.mY) + Fx(r.mHeight) / 2.0f, Fx(r.mWidth) / 2.0f - 4.0f,
                  Fx(r.mHeight) / 2.0f - 4.0f, color);
        TextureOver(c, r, Texture::Metal, Seed(row), 0.5f);
    }
    else
        Plate(c, row, r, color);
    // The game's name lies on a dark band across the middle, written where and as the hall writes the label
    // of a lit button (centred in the default font, its baseline at (height + ascent - ascent / 6 - 1) / 2),
    // so that the button reads the same in every cel, lit or not.
    const std::string label = PropertyText(row.mCaption);
    const FontLines lines = LinesOf(*FindFontRow("FONT_DEFAULT"));
    const int labelSize = FindFontRow("FONT_DEFAULT")->mSize;
    int labelWidth = 0;
    for (const char ch : label)
        labelWidth += c.TextWidth(std::string(1, ch), labelSize);
    const int baseline = r.mY + (r.mHeight + lines.mAscent - lines.mAscent / 6 - 1) / 2;
    const int bandWidth =
        std::min(r.mWidth - 4, std::max(r.mWidth - 2 * (r.mWidth / (round ? 5 : 12)), labelWidth + 12));
    const int bandHeight = lines.mLineSpacing + 4;
    c.RoundRect(
        TRect<int>(r.mX + (r.mWidth - bandWidth) / 2, baseline - lines.mAscent - 2, bandWidth, bandHeight),
        bandHeight / 3, Rgb(16, 12, 10, 215));
    const uint32_t ink = row.mLook == Look::Disabled ? 0xFF909090 : 0xFFF8E8C0;
    int pen = r.mX + (r.mWidth - labelWidth) / 2;
    for (const char ch : label)
        pen += c.Text(pen, baseline, std::string(1, ch), labelSize, ink);
    // The game's emblem in the upper part.
    const float cx = Fx(r.mX) + Fx(r.mWidth) / 2.0f;
    const float cy = Fx(r.mY) + Fx(r.mHeight) * (round ? 0.3f : 0.25f);
    const std::string game = row.mCaption;
    if (game == "IDS_MINIGAME_PUZZLE")
    {
        c.Fill(TRect<int>(static_cast<int>(cx) - 14, static_cast<int>(cy) - 12, 28, 22), ink);
        c.Ellipse(cx + 14, cy - 1, 5, 5, ink);
        c.Ellipse(cx - 1, cy - 12, 5, 5, ink);
    }
    else if (game == "IDS_MINIGAME_FISHING")
    {
        c.Ellipse(cx - 3, cy, 14, 7, ink);
        c.Polygon({cx + 9, cy, cx + 19, cy - 7, cx + 19, cy + 7}, ink);
        c.Ellipse(cx - 10, cy - 2, 1.5f, 1.5f, color);
    }
    else if (game == "IDS_MINIGAME_FLYS")
    {
        const float flap = cel % 2 == 0 ? 1.0f : 0.5f;
        c.Ellipse(cx - 9, cy - 6, 9, 5 * flap, Rgb(230, 240, 255, 180));
        c.Ellipse(cx + 9, cy - 6, 9, 5 * flap, Rgb(230, 240, 255, 180));
        c.Ellipse(cx, cy, 5, 9, 0xFF202020);
        c.Ellipse(cx, cy - 9, 4, 4, 0xFF802020);
    }
    else if (game == "IDS_MINIGAME_ROPES")
    {
        c.Line(cx - 18, cy - 10, cx + 18, cy + 10, 3, ink);
        c.Line(cx - 18, cy + 10, cx + 18, cy - 10, 3, Shade(ink, 0.8f));
        c.Ellipse(cx - 18, cy - 10, 3, 3, ink);
        c.Ellipse(cx + 18, cy - 10, 3, 3, ink);
    }
    else if (game == "IDS_MINIGAME_MATCH3")
    {
        const uint32_t gems[3] = {0xFFE04040, 0xFF40C040, 0xFF4080F0};
        for (int i = 0; i < 3; i++)
            c.Ellipse(cx - 16 + Fx(i) * 16, cy, 6, 6, row.mLook == Look::Disabled ? Grey(gems[i]) : gems[i]);
    }
    else
    {
        const uint32_t pads[4] = {0xFFE04040, 0xFF40C040, 0xFF4080F0, 0xFFE0D040};
        for (int i = 0; i < 4; i++)
            c.Ellipse(cx + (i % 2 ? 7.0f : -7.0f), cy + (i / 2 ? 6.0f : -6.0f), 6, 5,
                      row.mLook == Look::Disabled ? Grey(pads[i]) : pads[i]);
    }
}
} // namespace demodata
