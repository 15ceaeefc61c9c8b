// The demo rooms' backgrounds.
#include "demodata/RoomArt.h"

#include <cmath>

namespace demodata
{
using Vexa::TRect;

namespace
{
float F(int v)
{
    return static_cast<float>(v);
}
} // namespace

// ---- Backgrounds ----

void PaintStudy(Canvas& c)
{
    // The wall takes the top 400 rows, a 40-row skirting strip sits at 400, and the floor fills
    // from 440 to the bottom. On a 600-high canvas the floor is 160 rows. Each Textured call gets
    // its own seed (31 to 35), so no two surfaces repeat the same grain.
    const int w = c.Width(), h = c.Height();
    c.Textured(TRect<int>(0, 0, w, 400), Rgb(110, 60, 60), Texture::Wallpaper, 31);
    c.Textured(TRect<int>(0, 400, w, 40), Rgb(90, 60, 40), Texture::Wood, 32);
    c.Textured(TRect<int>(0, 440, w, h - 440), Rgb(130, 90, 55), Texture::Wood, 33);
    // The window on the left with its light.
    c.Fill(TRect<int>(40, 60, 150, 200), Rgb(70, 50, 30));
    // The glass is inset 10 pixels inside the 150 x 200 frame. The next two fills paint the frame
    // colour back over it as a vertical bar at x 112 and a horizontal bar at y 156, dividing the
    // pane.
    c.VerticalGradient(TRect<int>(50, 70, 130, 180), Rgb(150, 190, 230), Rgb(210, 220, 200));
    c.Fill(TRect<int>(112, 70, 6, 180), Rgb(70, 50, 30));
    c.Fill(TRect<int>(50, 156, 130, 6), Rgb(70, 50, 30));
    // The points are flat x,y pairs forming a quadrilateral. It runs from the sill (x 50 to 180 at
    // y 250) and widens to the floor (x 90 to 330 at y 560), with alpha 40 for a faint beam.
    c.Polygon({50, 250, 180, 250, 330, 560, 90, 560}, Rgb(255, 240, 200, 40));
    // The bookshelf.
    c.Textured(TRect<int>(420, 80, 210, 330), Rgb(100, 65, 35), Texture::Wood, 34);
    c.Bevel(TRect<int>(420, 80, 210, 330), 4, 0.5f);
    const uint32_t spines[] = {Rgb(130, 40, 40), Rgb(40, 70, 120), Rgb(60, 110, 60), Rgb(150, 120, 50),
                               Rgb(90, 50, 100)};
    for (int shelf = 0; shelf < 4; ++shelf)
    {
        // Shelves are 78 pixels apart from y 100, so the boards at y + 60 fall at 160, 238, 316
        // and 394.
        const int y = 100 + shelf * 78;
        c.Fill(TRect<int>(428, y + 60, 194, 8), Rgb(70, 45, 25));
        // x runs 432, 444, ... 600, giving 15 spines per shelf. (i * 7) % 14 is 0 for even i and 7
        // for odd, so the tops alternate between y + 12 and y + 19 while every bottom rests on the
        // board at y + 60. Starting i at the shelf number staggers the pattern and the five
        // colours between shelves.
        for (int x = 432, i = shelf; x < 610; x += 12, ++i)
            c.Fill(TRect<int>(x, y + 12 + (i * 7) % 14, 10, 48 - (i * 7) % 14), spines[i % 5]);
    }
    // The desk.
    c.Textured(TRect<int>(150, 430, 330, 30), Rgb(120, 75, 40), Texture::Wood, 35);
    c.Bevel(TRect<int>(150, 430, 330, 30), 3, 0.5f);
    c.Fill(TRect<int>(165, 460, 20, 120), Rgb(90, 55, 30));
    c.Fill(TRect<int>(445, 460, 20, 120), Rgb(90, 55, 30));
    // The vignette is drawn last so that it darkens everything already painted.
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
        // Barrels stand at x 80, 170 and 260, each an ellipse 40 by 60 around y 470. The two hoops
        // at y 440 and 500 span x ± 38, just inside the barrel's width.
        const float x = 80.0f + F(i) * 90;
        c.Ellipse(x, 470, 40, 60, Rgb(110, 70, 35));
        c.Line(x - 38, 440, x + 38, 440, 4, Rgb(60, 60, 60));
        c.Line(x - 38, 500, x + 38, 500, 4, Rgb(60, 60, 60));
    }
    // A shelf of jars and a cobweb.
    c.Textured(TRect<int>(380, 200, 240, 16), Rgb(100, 70, 40), Texture::Wood, 43);
    c.Textured(TRect<int>(380, 330, 240, 16), Rgb(100, 70, 40), Texture::Wood, 44);
    // Jars stand at x 395, 440, 485, 530 and 575 (620 fails the test). Each runs from y 160 to
    // 200, standing on the upper board, and alpha 180 lets the wall show through.
    for (int x = 395; x < 610; x += 45)
        c.RoundRect(TRect<int>(x, 160, 26, 40), 5, Rgb(160, 150, 110, 180));
    // The cobweb is six strands of length 90 from the top-left corner, at angles 0 to 1.5 radians
    // in steps of 0.3, so they fan into the canvas.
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
    // The landscape's canvas is inset 12 pixels in its gold frame. The dark triangle's base lies
    // on the canvas's bottom edge at y 198 (72 + 126).
    c.VerticalGradient(TRect<int>(52, 72, 216, 126), Rgb(250, 180, 120), Rgb(120, 70, 90));
    c.Ellipse(200, 110, 18, 18, Rgb(255, 240, 180));
    c.Polygon({52, 198, 130, 130, 200, 198}, Rgb(60, 50, 70));
    c.Fill(TRect<int>(70, 250, 110, 140), Rgb(170, 130, 50));
    c.VerticalGradient(TRect<int>(80, 260, 90, 120), Rgb(90, 120, 160), Rgb(40, 60, 90));
    c.Ellipse(125, 320, 20, 30, Rgb(230, 200, 170));
    // The vase's base sits on the pedestal's top at y 400 and its neck rises to y 300.
    c.Textured(TRect<int>(200, 400, 90, 140), Rgb(220, 215, 205), Texture::Stone, 53);
    c.Polygon({225, 400, 265, 400, 275, 340, 245, 300, 215, 340}, Rgb(60, 100, 160));
    c.Vignette(TRect<int>(0, 0, w, h), 0.3f);
}
} // namespace demodata
