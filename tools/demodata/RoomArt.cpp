// Pictures of the demo rooms: object drawings (one painter each) and the three room backgrounds.
#include "RoomArt.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace demodata
{
namespace
{
using Vexa::TRect;

constexpr float kPi = 3.14159265f;

float F(int v)
{
    return static_cast<float>(v);
}

// The cel's centre and size, the frame every object painter draws in.
struct Frame
{
    explicit Frame(const TRect<int>& r)
        : x(F(r.mX)), y(F(r.mY)), w(F(r.mWidth)), h(F(r.mHeight)), cx(x + w / 2), cy(y + h / 2)
    {
    }
    float x, y, w, h, cx, cy;
};

// ---- Things to find ----

void PaintKey(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    const uint32_t gold = Rgb(214, 170, 60);
    c.Ellipse(f.x + 12, f.cy, 10, 10, gold);
    c.Ellipse(f.x + 12, f.cy, 4.5f, 4.5f, WithAlpha(gold, 0));
    c.Line(f.x + 21, f.cy, f.x + f.w - 4, f.cy, 5, gold);
    c.Line(f.x + f.w - 8, f.cy, f.x + f.w - 8, f.cy + 9, 4, gold);
    c.Line(f.x + f.w - 16, f.cy, f.x + f.w - 16, f.cy + 7, 4, gold);
    c.Line(f.x + 22, f.cy - 1.5f, f.x + f.w - 5, f.cy - 1.5f, 1, Rgb(255, 230, 150));
}

void PaintCup(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    const uint32_t china = Rgb(236, 236, 244);
    c.Ellipse(f.cx, f.y + f.h - 6, f.w / 2 - 2, 5, Rgb(200, 200, 214));
    c.Ellipse(f.x + f.w - 12, f.cy, 8, 8, china);
    c.Ellipse(f.x + f.w - 12, f.cy, 4, 4, WithAlpha(china, 0));
    c.Polygon(
        {f.x + 6, f.y + 10, f.x + f.w - 14, f.y + 10, f.x + f.w - 18, f.y + f.h - 8, f.x + 10, f.y + f.h - 8},
        china);
    c.Line(f.x + 9, f.cy, f.x + f.w - 17, f.cy, 3, Rgb(60, 110, 200));
    c.Ellipse(f.x + (f.w - 8) / 2, f.y + 10, (f.w - 20) / 2, 3, Rgb(120, 80, 50));
}

void PaintCandle(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    c.Glow(f.cx, f.y + 10, 10, Rgb(255, 200, 80, 160));
    c.RoundRect(
        TRect<int>(static_cast<int>(f.cx) - 6, static_cast<int>(f.y) + 18, 12, static_cast<int>(f.h) - 22), 3,
        Rgb(240, 230, 200));
    c.Line(f.cx, f.y + 14, f.cx, f.y + 19, 1.5f, Rgb(40, 30, 20));
    c.Ellipse(f.cx, f.y + 9, 3.5f, 6, Rgb(255, 190, 60));
    c.Ellipse(f.cx, f.y + 11, 1.5f, 3, Rgb(255, 250, 210));
}

void PaintBook(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    const int x = static_cast<int>(f.x) + 4, y = static_cast<int>(f.y) + 6;
    const int w = static_cast<int>(f.w) - 8, h = static_cast<int>(f.h) - 12;
    c.Fill(TRect<int>(x + 3, y + 3, w - 3, h - 3), Rgb(245, 240, 220));
    c.RoundRect(TRect<int>(x, y, w - 4, h - 4), 2, Rgb(150, 30, 30));
    c.Fill(TRect<int>(x, y, 5, h - 4), Rgb(100, 20, 20));
    c.Frame(TRect<int>(x + 9, y + 6, w - 18, 8), 1, Rgb(220, 180, 80));
}

void PaintApple(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    c.Ellipse(f.cx - 5, f.cy + 3, f.w / 2 - 7, f.h / 2 - 7, Rgb(200, 30, 30));
    c.Ellipse(f.cx + 5, f.cy + 3, f.w / 2 - 7, f.h / 2 - 7, Rgb(200, 30, 30));
    c.Ellipse(f.cx - 7, f.cy - 2, 4, 6, Rgb(255, 140, 140, 150));
    c.Line(f.cx, f.y + 10, f.cx + 2, f.y + 3, 2.5f, Rgb(90, 60, 30));
    c.Polygon({f.cx + 2, f.y + 8, f.cx + 12, f.y + 2, f.cx + 8, f.y + 10}, Rgb(60, 160, 50));
}

void PaintClock(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    const float radius = std::min(f.w, f.h) / 2 - 2;
    c.Ellipse(f.cx, f.cy, radius, radius, Rgb(120, 80, 40));
    c.Ellipse(f.cx, f.cy, radius - 4, radius - 4, Rgb(250, 245, 230));
    for (int i = 0; i < 12; ++i)
    {
        const float a = F(i) * kPi / 6;
        c.Line(f.cx + std::sin(a) * (radius - 7), f.cy - std::cos(a) * (radius - 7),
               f.cx + std::sin(a) * (radius - 5), f.cy - std::cos(a) * (radius - 5), 1.5f, Rgb(40, 40, 40));
    }
    c.Line(f.cx, f.cy, f.cx, f.cy - radius + 9, 2, Rgb(20, 20, 20));
    c.Line(f.cx, f.cy, f.cx + radius * 0.45f, f.cy + 2, 2.5f, Rgb(20, 20, 20));
}

void PaintGlasses(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    const uint32_t rim = Rgb(40, 40, 50);
    for (float side : {-1.0f, 1.0f})
    {
        c.Ellipse(f.cx + side * 12, f.cy, 10, 8, rim);
        c.Ellipse(f.cx + side * 12, f.cy, 7.5f, 5.5f, Rgb(180, 220, 255, 110));
    }
    c.Line(f.cx - 3, f.cy - 2, f.cx + 3, f.cy - 2, 2, rim);
    c.Line(f.x + 2, f.cy - 4, f.cx - 21, f.cy - 2, 2, rim);
    c.Line(f.x + f.w - 2, f.cy - 4, f.cx + 21, f.cy - 2, 2, rim);
}

void PaintBottle(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    const uint32_t glass = Rgb(40, 130, 70, 220);
    c.RoundRect(
        TRect<int>(static_cast<int>(f.cx) - 10, static_cast<int>(f.y) + 22, 20, static_cast<int>(f.h) - 24),
        6, glass);
    c.Fill(TRect<int>(static_cast<int>(f.cx) - 4, static_cast<int>(f.y) + 6, 8, 18), glass);
    c.Fill(TRect<int>(static_cast<int>(f.cx) - 4, static_cast<int>(f.y) + 2, 8, 6), Rgb(160, 110, 60));
    c.Line(f.cx - 5, f.y + 28, f.cx - 5, f.y + f.h - 8, 2, Rgb(200, 255, 210, 120));
    c.Fill(TRect<int>(static_cast<int>(f.cx) - 8, static_cast<int>(f.cy) + 4, 16, 10), Rgb(240, 230, 200));
}

void PaintBell(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    const uint32_t brass = Rgb(200, 160, 60);
    c.Polygon({f.cx - 6, f.y + 8, f.cx + 6, f.y + 8, f.cx + 14, f.y + f.h - 12, f.cx + 18, f.y + f.h - 8,
               f.cx - 18, f.y + f.h - 8, f.cx - 14, f.y + f.h - 12},
              brass);
    c.Ellipse(f.cx, f.y + 8, 6, 3, brass);
    c.Ellipse(f.cx, f.y + f.h - 6, 4, 4, Rgb(120, 90, 30));
    c.Line(f.cx - 7, f.y + 14, f.cx - 10, f.y + f.h - 14, 2, Rgb(255, 230, 150, 160));
    c.Ellipse(f.cx, f.y + 4, 3, 3, Rgb(90, 60, 30));
}

void PaintFeather(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    const float x0 = f.x + 4, y0 = f.y + f.h - 4, x1 = f.x + f.w - 4, y1 = f.y + 4;
    for (int i = 2; i < 18; ++i)
    {
        const float t = F(i) / 20.0f;
        const float px = x0 + (x1 - x0) * t, py = y0 + (y1 - y0) * t;
        const float len = 10 * std::sin(t * kPi);
        c.Line(px, py, px - len, py - len * 0.3f, 1.5f, Rgb(230, 230, 240));
        c.Line(px, py, px + len * 0.3f, py + len, 1.5f, Rgb(210, 210, 225));
    }
    c.Line(x0, y0, x1, y1, 1.5f, Rgb(150, 140, 120));
}

void PaintHorseshoe(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    const float radius = std::min(f.w, f.h) / 2 - 3;
    std::vector<float> shape;
    for (int i = 0; i <= 20; ++i)
    {
        const float a = kPi * 0.15f + F(i) / 20 * kPi * 1.7f;
        shape.push_back(f.cx + std::sin(a) * radius);
        shape.push_back(f.cy + std::cos(a) * radius);
    }
    for (int i = 20; i >= 0; --i)
    {
        const float a = kPi * 0.15f + F(i) / 20 * kPi * 1.7f;
        shape.push_back(f.cx + std::sin(a) * (radius - 8));
        shape.push_back(f.cy + std::cos(a) * (radius - 8));
    }
    c.Polygon(shape, Rgb(140, 140, 150));
    for (int i = 1; i < 6; ++i)
    {
        const float a = kPi * 0.15f + F(i) / 6 * kPi * 1.7f;
        c.Ellipse(f.cx + std::sin(a) * (radius - 4), f.cy + std::cos(a) * (radius - 4), 1.3f, 1.3f,
                  Rgb(40, 40, 40));
    }
}

void PaintCoin(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    const float radius = std::min(f.w, f.h) / 2 - 1;
    c.Ellipse(f.cx, f.cy, radius, radius, Rgb(180, 140, 40));
    c.Ellipse(f.cx, f.cy, radius - 2.5f, radius - 2.5f, Rgb(235, 195, 70));
    c.Text(static_cast<int>(f.cx) - 3, static_cast<int>(f.cy) + 4, "1", 11, Rgb(150, 110, 20), true);
}

void PaintHourglass(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    const uint32_t wood = Rgb(120, 70, 30);
    c.Fill(TRect<int>(r.mX + 4, r.mY + 2, r.mWidth - 8, 5), wood);
    c.Fill(TRect<int>(r.mX + 4, r.mY + r.mHeight - 7, r.mWidth - 8, 5), wood);
    const uint32_t glass = Rgb(200, 230, 255, 120);
    c.Polygon({f.x + 9, f.y + 7, f.x + f.w - 9, f.y + 7, f.cx + 2, f.cy, f.cx - 2, f.cy}, glass);
    c.Polygon({f.cx - 2, f.cy, f.cx + 2, f.cy, f.x + f.w - 9, f.y + f.h - 7, f.x + 9, f.y + f.h - 7}, glass);
    const uint32_t sand = Rgb(230, 190, 110);
    c.Polygon({f.x + 14, f.y + 12, f.x + f.w - 14, f.y + 12, f.cx, f.cy - 1}, sand);
    c.Polygon({f.cx, f.cy + 8, f.x + f.w - 11, f.y + f.h - 8, f.x + 11, f.y + f.h - 8}, sand);
    c.Line(f.cx, f.cy, f.cx, f.cy + 8, 1, sand);
}

void PaintBattery(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    c.RoundRect(TRect<int>(r.mX + 4, r.mY + 10, r.mWidth - 12, r.mHeight - 20), 3, Rgb(30, 30, 30));
    c.Fill(TRect<int>(r.mX + 4, r.mY + 10, (r.mWidth - 12) / 2, r.mHeight - 20), Rgb(210, 150, 30));
    c.Fill(TRect<int>(r.mX + r.mWidth - 8, static_cast<int>(f.cy) - 4, 4, 8), Rgb(180, 180, 180));
    c.Text(static_cast<int>(f.cx) + 2, static_cast<int>(f.cy) + 4, "+", 11, Rgb(240, 240, 240), true);
}

void PaintScissors(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    const uint32_t steel = Rgb(190, 195, 205);
    c.Line(f.x + 14, f.y + f.h - 16, f.x + f.w - 4, f.y + 6, 3.5f, steel);
    c.Line(f.x + 14, f.y + 16, f.x + f.w - 4, f.y + f.h - 6, 3.5f, steel);
    for (float y : {f.y + 10, f.y + f.h - 10})
    {
        c.Ellipse(f.x + 9, y, 7, 7, Rgb(200, 40, 40));
        c.Ellipse(f.x + 9, y, 4, 4, WithAlpha(steel, 0));
    }
    c.Ellipse(f.cx + 4, f.cy, 2, 2, Rgb(60, 60, 60));
}

void PaintMouse(Canvas& c, int cel, const TRect<int>& r)
{
    const Frame f(r);
    const uint32_t fur = Rgb(130, 125, 120);
    const float hop = (cel % 2 == 0) ? 0.0f : -2.0f;
    c.Line(f.x + 4, f.cy + 6 + hop, f.x + 14, f.cy + 4 + hop, 1.5f, Rgb(200, 150, 150));
    c.Ellipse(f.cx - 2, f.cy + 3 + hop, 14, 8, fur);
    c.Ellipse(f.cx + 14, f.cy + 1 + hop, 7, 6, fur);
    c.Ellipse(f.cx + 12, f.cy - 5 + hop, 4, 4, Rgb(220, 170, 170));
    c.Ellipse(f.cx + 18, f.cy + hop, 1.3f, 1.3f, Rgb(10, 10, 10));
    c.Ellipse(f.cx + 21, f.cy + 2 + hop, 1.3f, 1.3f, Rgb(240, 150, 150));
    const float step = (cel % 4) * 2.0f - 3.0f;
    c.Line(f.cx - 8 + step, f.cy + 9 + hop, f.cx - 9 - step, f.cy + 13, 2, fur);
    c.Line(f.cx + 6 - step, f.cy + 9 + hop, f.cx + 7 + step, f.cy + 13, 2, fur);
}

void PaintMoth(Canvas& c, int cel, const TRect<int>& r)
{
    const Frame f(r);
    const float spread = 0.4f + 0.6f * std::fabs(std::sin(F(cel) * kPi / 4));
    const uint32_t wing = Rgb(190, 170, 130, 230);
    for (float side : {-1.0f, 1.0f})
    {
        c.Ellipse(f.cx + side * 9 * spread, f.cy - 4, 9 * spread + 1, 7, wing);
        c.Ellipse(f.cx + side * 7 * spread, f.cy + 5, 6 * spread + 1, 5, Shade(wing, 0.85f));
        c.Ellipse(f.cx + side * 9 * spread, f.cy - 4, 2, 2, Rgb(90, 70, 50));
    }
    c.Ellipse(f.cx, f.cy, 2.5f, 9, Rgb(90, 70, 50));
    c.Line(f.cx, f.cy - 8, f.cx - 4, f.cy - 14, 1, Rgb(90, 70, 50));
    c.Line(f.cx, f.cy - 8, f.cx + 4, f.cy - 14, 1, Rgb(90, 70, 50));
}

void PaintFlame(Canvas& c, int cel, const TRect<int>& r)
{
    const Frame f(r);
    const float sway = std::sin(F(cel) * kPi / 2) * 2;
    c.RoundRect(
        TRect<int>(static_cast<int>(f.cx) - 5, static_cast<int>(f.cy), 10, static_cast<int>(f.h / 2) - 2), 2,
        Rgb(235, 225, 195));
    c.Glow(f.cx + sway, f.cy - 8, 12, Rgb(255, 170, 60, 120 + cel * 20));
    c.Ellipse(f.cx + sway, f.cy - 7, 3.5f, 7 + F(cel % 2), Rgb(255, 180, 50));
    c.Ellipse(f.cx + sway * 0.5f, f.cy - 5, 1.5f, 3.5f, Rgb(255, 250, 220));
}

// ---- Clutter ----

void PaintPlant(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    for (int i = 0; i < 7; ++i)
    {
        const float a = -kPi / 2 + (F(i) - 3) * 0.35f;
        c.Ellipse(f.cx + std::cos(a) * 14, f.cy - 6 + std::sin(a) * 14, 6, 11, Rgb(50, 120 + i * 10, 50));
    }
    c.Polygon({f.cx - 12, f.cy + 4, f.cx + 12, f.cy + 4, f.cx + 9, f.y + f.h - 2, f.cx - 9, f.y + f.h - 2},
              Rgb(170, 90, 50));
}

void PaintBox(Canvas& c, int, const TRect<int>& r)
{
    c.Textured(TRect<int>(r.mX + 2, r.mY + 8, r.mWidth - 4, r.mHeight - 10), Rgb(150, 110, 70), Texture::Wood,
               11);
    c.Bevel(TRect<int>(r.mX + 2, r.mY + 8, r.mWidth - 4, r.mHeight - 10), 2, 0.5f);
    c.Fill(TRect<int>(r.mX + 2, r.mY + 4, r.mWidth - 4, 6), Rgb(120, 85, 50));
}

void PaintFramePicture(Canvas& c, int, const TRect<int>& r)
{
    c.Fill(r, Rgb(150, 110, 40));
    const TRect<int> inner(r.mX + 5, r.mY + 5, r.mWidth - 10, r.mHeight - 10);
    c.VerticalGradient(inner, Rgb(120, 170, 220), Rgb(90, 140, 80));
    c.Ellipse(F(inner.mX + inner.mWidth * 3 / 4), F(inner.mY + 8), 4, 4, Rgb(255, 230, 120));
    c.Bevel(r, 3, 0.6f);
}

void PaintJar(Canvas& c, int, const TRect<int>& r)
{
    const Frame f(r);
    c.RoundRect(TRect<int>(r.mX + 6, r.mY + 10, r.mWidth - 12, r.mHeight - 12), 6, Rgb(200, 170, 110, 200));
    c.Fill(TRect<int>(r.mX + 8, r.mY + 4, r.mWidth - 16, 7), Rgb(110, 80, 50));
    c.Fill(TRect<int>(r.mX + 9, static_cast<int>(f.cy), r.mWidth - 18, 9), Rgb(240, 235, 210));
}

void PaintBooks(Canvas& c, int, const TRect<int>& r)
{
    const uint32_t colours[] = {Rgb(120, 40, 40), Rgb(40, 80, 120), Rgb(60, 110, 60), Rgb(140, 110, 40)};
    int y = r.mY + r.mHeight;
    for (int i = 0; i < 4; ++i)
    {
        const int h = 8 + i % 2 * 2;
        y -= h;
        c.Fill(TRect<int>(r.mX + 2 + i * 2, y, r.mWidth - 6 - i * 3, h - 1), colours[i]);
        c.Fill(TRect<int>(r.mX + 4 + i * 2, y + 2, r.mWidth - 12 - i * 3, 1), Rgb(240, 230, 200, 160));
    }
}

// clang-format off
const ObjectPicture kObjects[] = {
    {"key", 56, 32, 1, PaintKey},          {"cup", 48, 40, 1, PaintCup},
    {"candle", 24, 56, 1, PaintCandle},    {"book", 48, 40, 1, PaintBook},
    {"apple", 40, 40, 1, PaintApple},      {"clock", 44, 44, 1, PaintClock},
    {"glasses", 56, 28, 1, PaintGlasses},  {"bottle", 32, 64, 1, PaintBottle},
    {"bell", 40, 44, 1, PaintBell},        {"feather", 44, 44, 1, PaintFeather},
    {"horseshoe", 40, 40, 1, PaintHorseshoe}, {"coin", 22, 22, 1, PaintCoin},
    {"hourglass", 30, 44, 1, PaintHourglass}, {"battery", 44, 30, 1, PaintBattery},
    {"scissors", 48, 36, 1, PaintScissors},
    {"mouse", 4 * 56, 36, 4, PaintMouse},  {"moth", 4 * 40, 40, 4, PaintMoth},
    {"flame", 4 * 32, 48, 4, PaintFlame},
    {"plant", 48, 56, 1, PaintPlant},      {"box", 56, 44, 1, PaintBox},
    {"frame", 60, 48, 1, PaintFramePicture}, {"jar", 32, 40, 1, PaintJar},
    {"books", 52, 40, 1, PaintBooks},
};
// clang-format on
} // namespace

const ObjectPicture* FindObjectPicture(const std::string& name)
{
    for (const ObjectPicture& picture : kObjects)
        if (name == picture.mName)
            return &picture;
    return nullptr;
}

// ---- Backgrounds ----

void PaintStudy(Canvas& c)
{
    const int w = c.Width(), h = c.Height();
    c.Textured(TRect<int>(0, 0, w, 400), Rgb(110, 60, 60), Texture::Wallpaper, 31);
    c.Textured(TRect<int>(0, 400, w, 40), Rgb(90, 60, 40), Texture::Wood, 32);
    c.Textured(TRect<int>(0, 440, w, h - 440), Rgb(130, 90, 55), Texture::Wood, 33);
    // The window on the left with its light.
    c.Fill(TRect<int>(40, 60, 150, 200), Rgb(70, 50, 30));
    c.VerticalGradient(TRect<int>(50, 70, 130, 180), Rgb(150, 190, 230), Rgb(210, 220, 200));
    c.Fill(TRect<int>(112, 70, 6, 180), Rgb(70, 50, 30));
    c.Fill(TRect<int>(50, 156, 130, 6), Rgb(70, 50, 30));
    c.Polygon({50, 250, 180, 250, 330, 560, 90, 560}, Rgb(255, 240, 200, 40));
    // The bookshelf.
    c.Textured(TRect<int>(420, 80, 210, 330), Rgb(100, 65, 35), Texture::Wood, 34);
    c.Bevel(TRect<int>(420, 80, 210, 330), 4, 0.5f);
    const uint32_t spines[] = {Rgb(130, 40, 40), Rgb(40, 70, 120), Rgb(60, 110, 60), Rgb(150, 120, 50),
                               Rgb(90, 50, 100)};
    for (int shelf = 0; shelf < 4; ++shelf)
    {
        const int y = 100 + shelf * 78;
        c.Fill(TRect<int>(428, y + 60, 194, 8), Rgb(70, 45, 25));
        for (int x = 432, i = shelf; x < 610; x += 12, ++i)
            c.Fill(TRect<int>(x, y + 12 + (i * 7) % 14, 10, 48 - (i * 7) % 14), spines[i % 5]);
    }
    // The desk.
    c.Textured(TRect<int>(150, 430, 330, 30), Rgb(120, 75, 40), Texture::Wood, 35);
    c.Bevel(TRect<int>(150, 430, 330, 30), 3, 0.5f);
    c.Fill(TRect<int>(165, 460, 20, 120), Rgb(90, 55, 30));
    c.Fill(TRect<int>(445, 460, 20, 120), Rgb(90, 55, 30));
    c.Vignette(TRect<int>(0, 0, w, h), 0.35f);
}

void PaintCellar(Canvas& c)
{
    const int w = c.Width(), h = c.Height();
    c.Textured(TRect<int>(0, 0, w, 450), Rgb(90, 90, 95), Texture::Stone, 41);
    c.Textured(TRect<int>(0, 450, w, h - 450), Rgb(70, 65, 60), Texture::Stone, 42);
    // Barrels.
    for (int i = 0; i < 3; ++i)
    {
        const float x = 80.0f + F(i) * 90;
        c.Ellipse(x, 470, 40, 60, Rgb(110, 70, 35));
        c.Line(x - 38, 440, x + 38, 440, 4, Rgb(60, 60, 60));
        c.Line(x - 38, 500, x + 38, 500, 4, Rgb(60, 60, 60));
    }
    // A shelf of jars and a cobweb.
    c.Textured(TRect<int>(380, 200, 240, 16), Rgb(100, 70, 40), Texture::Wood, 43);
    c.Textured(TRect<int>(380, 330, 240, 16), Rgb(100, 70, 40), Texture::Wood, 44);
    for (int x = 395; x < 610; x += 45)
        c.RoundRect(TRect<int>(x, 160, 26, 40), 5, Rgb(160, 150, 110, 180));
    for (int i = 0; i < 6; ++i)
        c.Line(0, 0, 90 * std::cos(F(i) * 0.3f), 90 * std::sin(F(i) * 0.3f), 1, Rgb(220, 220, 220, 120));
    c.Vignette(TRect<int>(0, 0, w, h), 0.5f);
}

void PaintGallery(Canvas& c)
{
    const int w = c.Width(), h = c.Height();
    c.Textured(TRect<int>(0, 0, w, 420), Rgb(60, 90, 80), Texture::Wallpaper, 51);
    c.Textured(TRect<int>(0, 420, w, h - 420), Rgb(110, 80, 50), Texture::Wood, 52);
    // Two paintings and a pedestal with a vase.
    c.Fill(TRect<int>(40, 60, 240, 150), Rgb(170, 130, 50));
    c.VerticalGradient(TRect<int>(52, 72, 216, 126), Rgb(250, 180, 120), Rgb(120, 70, 90));
    c.Ellipse(200, 110, 18, 18, Rgb(255, 240, 180));
    c.Polygon({52, 198, 130, 130, 200, 198}, Rgb(60, 50, 70));
    c.Fill(TRect<int>(70, 250, 110, 140), Rgb(170, 130, 50));
    c.VerticalGradient(TRect<int>(80, 260, 90, 120), Rgb(90, 120, 160), Rgb(40, 60, 90));
    c.Ellipse(125, 320, 20, 30, Rgb(230, 200, 170));
    c.Textured(TRect<int>(200, 400, 90, 140), Rgb(220, 215, 205), Texture::Stone, 53);
    c.Polygon({225, 400, 265, 400, 275, 340, 245, 300, 215, 340}, Rgb(60, 100, 160));
    c.Vignette(TRect<int>(0, 0, w, h), 0.3f);
}
} // namespace demodata
