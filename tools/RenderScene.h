// The fixed test scene drawn through Graphics by tools/render-scene: its layout constants, the block test
// font, and the drawing itself. Shared with the scene test, which works out the expected pixels.
#pragma once

#include <cmath>
#include <string>

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "rasterizer/SWTri.h"
#include "graphics/VexaMatrix3.h"

namespace scene
{
constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

// A font of solid blocks: every character but the space advances 7 pixels and draws a 5 x 7 block whose
// bottom row is the baseline's row above; a space advances 4. Ascent 8, padding 1, height 10, spacing 12.
class BlockFont : public Vexa::Font
{
public:
    BlockFont()
    {
        mAscent = 8;
        mAscentPadding = 1;
        mHeight = 10;
        mLineSpacingOffset = 2;
    }
    int StringWidth(const std::string& text) override
    {
        int w = 0;
        for (char c : text)
            w += c == ' ' ? 4 : 7;
        return w;
    }
    void DrawString(Vexa::Graphics* g, int x, int y, const std::string& text, const Vexa::Color& color,
                    const Vexa::TRect<int>&) override
    {
        Vexa::Graphics glyphs(*g);
        glyphs.SetColor(color);
        for (char c : text)
        {
            if (c != ' ')
                glyphs.FillRect(x, y - 7, 5, 7);
            x += c == ' ' ? 4 : 7;
        }
    }
    Vexa::Font* Duplicate() override { return new BlockFont(*this); }
};

inline const Vexa::Color BACKGROUND(20, 30, 40);
// Quadrant colours of the 40 x 40 test picture: top-left, top-right, bottom-left, bottom-right.
inline const Vexa::Color QUAD[4] = {Vexa::Color(255, 0, 0), Vexa::Color(0, 255, 0), Vexa::Color(0, 0, 255),
                                    Vexa::Color(255, 255, 0)};
inline const Vexa::Color BOX_CORNER(255, 0, 255), BOX_EDGE(0, 255, 255), BOX_CENTRE(255, 128, 0);
inline const Vexa::Color TEXT_COLOR(230, 230, 230);
inline const char* const TEXT = "The ^FF0000^red^oldclr^ fox jumps";

inline uint32_t Word(const Vexa::Color& c)
{
    return static_cast<uint32_t>(c.ToInt());
}

inline void Solid(Vexa::MemoryImage& image, int w, int h, const Vexa::Color& c)
{
    image.Create(w, h);
    for (int i = 0; i < w * h; ++i)
        image.GetBits()[i] = Word(c);
    image.BitsChanged();
    image.CommitBits();
}

// Draws the scene into an 800 x 600 memory image (made here). The pictures' alpha flags are computed
// (CommitBits) before they are drawn, so the blits take the paths for opaque sources.
inline void Render(Vexa::MemoryImage& dest)
{
    Vexa::SWTri_AddAllDrawTriFuncs();
    dest.Create(WIDTH, HEIGHT);

    Vexa::MemoryImage quad, dim, blue, green, box;
    quad.Create(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            quad.GetBits()[y * 40 + x] = Word(QUAD[(y >= 20 ? 2 : 0) + (x >= 20 ? 1 : 0)]);
    quad.BitsChanged();
    quad.CommitBits();
    Solid(dim, 40, 40, Vexa::Color(100, 50, 0));
    Solid(blue, 40, 40, Vexa::Color(0, 0, 255));
    Solid(green, 20, 20, Vexa::Color(0, 255, 0));
    box.Create(30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
        {
            const int edges = (x / 10 == 1 ? 0 : 1) + (y / 10 == 1 ? 0 : 1);
            box.GetBits()[y * 30 + x] = Word(edges == 2 ? BOX_CORNER : edges == 1 ? BOX_EDGE : BOX_CENTRE);
        }
    box.BitsChanged();
    box.CommitBits();

    Vexa::Graphics g(&dest);
    g.SetColor(BACKGROUND);
    g.FillRect(0, 0, WIDTH, HEIGHT);

    // Matrix-transformed picture, three times as wide, centred at (500, 140); drawn while the destination
    // still keeps its alpha, since the opaque destination format is drawn by rasterizer variants of
    // their own.
    Vexa::VexaMatrix3 stretch;
    stretch.LoadIdentity();
    stretch.m00 = 3;
    g.DrawImageMatrix(&green, stretch, Vexa::TRect<int>(0, 0, 20, 20), 500, 140);

    dest.SetImageMode(false, false);

    g.SetColor(Vexa::Color(200, 0, 0));
    g.FillRect(20, 20, 100, 60);
    g.SetColor(Vexa::Color(0, 200, 0));
    g.DrawRect(140, 20, 100, 60);
    g.SetColor(Vexa::Color(255, 255, 255));
    g.DrawLine(260, 20, 360, 20);
    g.DrawLine(260, 30, 260, 90);
    g.SetColor(Vexa::Color(255, 255, 0));
    g.DrawLine(280, 40, 360, 90);

    g.DrawImage(&quad, 20, 120);
    g.SetColorizeImages(true);
    g.SetColor(Vexa::Color(255, 255, 255, 128));
    g.DrawImage(&quad, 80, 120);
    g.SetColorizeImages(false);
    g.SetDrawMode(1);
    g.DrawImage(&dim, 140, 120);
    g.SetDrawMode(0);
    g.SetFastStretch(true);
    g.DrawImage(&quad, 200, 120, 80, 80);
    g.DrawImageMirror(&quad, 300, 120);
    g.DrawImageRotated(&blue, 380, 120, M_PI / 4);

    BlockFont font;
    g.SetFont(&font);
    g.SetColor(TEXT_COLOR);
    g.WriteWordWrapped(Vexa::TRect<int>(20, 220, 60, 100), TEXT);

    g.DrawImageBox(Vexa::TRect<int>(600, 220, 100, 70), &box);
}
} // namespace scene
