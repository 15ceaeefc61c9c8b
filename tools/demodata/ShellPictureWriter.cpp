// Pictures the game shell loads by name: the title screen's preloader and loading bar, the second logo
// and the two pages of the closing screen.
#include "demodata/Art.h"
#include "display/DDImage.h"
#include "demodata/DemoData.h"

namespace demodata
{
namespace
{
using Vexa::TRect;

// An 800 x 600 backdrop: a dark textured wall with a vignette and a framed caption.
void Backdrop(Canvas& c, uint32_t base, Texture texture, uint32_t seed)
{
    c.Textured(TRect<int>(0, 0, c.Width(), c.Height()), base, texture, seed);
    c.Vignette(TRect<int>(0, 0, c.Width(), c.Height()), 0.7f);
}

bool WritePreloader(Output& out)
{
    Canvas c(800, 600);
    Backdrop(c, Rgb(52, 40, 58), Texture::Wallpaper, 271);
    c.Glow(400, 200, 260, Rgb(255, 210, 150, 70));
    c.CaptionCentred(TRect<int>(0, 130, 800, 80), "GRAVEMONT", 64, Rgb(240, 220, 180), true);
    c.CaptionCentred(TRect<int>(0, 215, 800, 30), "a hidden-object mystery", 20, Rgb(210, 190, 160), true);
    // The well the loading bar grows in: 400 x 24 at y 367, centred.
    c.RoundRect(TRect<int>(192, 361, 416, 36), 10, Rgb(12, 10, 14, 220));
    c.Bevel(TRect<int>(192, 361, 416, 36), 3, -0.5f);
    c.CaptionCentred(TRect<int>(0, 410, 800, 30), "Loading...", 16, Rgb(200, 190, 170));
    c.Commit();
    return out.WritePNG("images/preloader_background.png", c.Image());
}

bool WriteLoadingLine(Output& out)
{
    Canvas c(400, 24);
    c.VerticalGradient(TRect<int>(0, 0, 400, 24), Rgb(255, 214, 120), Rgb(176, 92, 20));
    c.Textured(TRect<int>(0, 10, 400, 4), Rgb(255, 240, 200, 120), Texture::Metal, 17);
    c.Bevel(TRect<int>(0, 0, 400, 24), 3, 0.6f);
    c.Commit();
    return out.WritePNG("images/loading_line.png", c.Image());
}

bool WriteDeveloperLogo(Output& out)
{
    Canvas c(420, 260);
    c.RoundRect(TRect<int>(0, 0, 420, 260), 24, Rgb(14, 20, 28, 235));
    c.RoundRect(TRect<int>(6, 6, 408, 248), 20, Rgb(30, 52, 70));
    c.Textured(TRect<int>(12, 12, 396, 236), Rgb(40, 70, 92, 90), Texture::Cloud, 33);
    c.Bevel(TRect<int>(6, 6, 408, 248), 5, 0.5f);
    c.Glow(210, 95, 80, Rgb(140, 220, 255, 140));
    c.Ellipse(210, 95, 46, 46, Rgb(20, 40, 56));
    c.Ellipse(210, 95, 36, 36, Rgb(120, 200, 240));
    c.Ellipse(222, 84, 10, 10, Rgb(235, 250, 255));
    c.CaptionCentred(TRect<int>(0, 160, 420, 50), "LANTERN WORKS", 32, Rgb(220, 240, 255), true);
    c.CaptionCentred(TRect<int>(0, 205, 420, 30), "game development", 14, Rgb(170, 200, 220), true);
    c.Commit();
    return out.WritePNG("images/logo1.png", c.Image());
}

// Dawn over the house: the sky pales from the night's blue above to rose and then gold at the hills, where
// the sun comes up beside the house's dark roofs and towers.
void Dawn(Canvas& c)
{
    c.VerticalGradient(TRect<int>(0, 0, 800, 300), Rgb(40, 48, 92), Rgb(150, 112, 150));
    c.VerticalGradient(TRect<int>(0, 300, 800, 180), Rgb(150, 112, 150), Rgb(250, 170, 110));
    c.VerticalGradient(TRect<int>(0, 480, 800, 120), Rgb(250, 170, 110), Rgb(255, 214, 140));
    c.Textured(TRect<int>(0, 0, 800, 520), Rgb(255, 190, 180, 40), Texture::Cloud, 402);
    c.Glow(610, 500, 320, Rgb(255, 226, 160, 170));
    c.Ellipse(610, 500, 40, 40, Rgb(255, 240, 196));
    // The hills, and the house on them left of the words, against the light.
    c.Polygon({0, 600, 0, 490, 140, 470, 300, 490, 470, 462, 640, 500, 800, 478, 800, 600}, Rgb(36, 28, 44));
    c.Polygon(
        {14, 490, 14, 420, 30, 420, 30, 372, 42, 344, 54, 372, 54, 420, 74, 420, 92, 396, 110, 420, 110, 478},
        Rgb(30, 22, 38));
}

// The closing screen's two pages: the house's secrets found, on old paper, and dawn over the house.
bool WriteClosingPage(Output& out, int page)
{
    Canvas c(800, 600);
    if (page == 1)
    {
        Backdrop(c, Rgb(90, 70, 48), Texture::Paper, 401);
        c.Glow(400, 300, 300, Rgb(255, 236, 200, 60));
    }
    else
        Dawn(c);
    c.RoundRect(TRect<int>(120, 160, 560, 280), 18, Rgb(0, 0, 0, page == 1 ? 110 : 150));
    c.CaptionCentred(TRect<int>(120, 200, 560, 60),
                     page == 1 ? "The last door opens..." : "...and dawn comes", 40, Rgb(250, 232, 196),
                     true);
    c.CaptionCentred(TRect<int>(120, 290, 560, 40),
                     page == 1 ? "Every secret of the house is found." : "Gravemont sleeps quietly at last.",
                     20, Rgb(230, 215, 185), true);
    c.CaptionCentred(TRect<int>(120, 380, 560, 30), "click to go on", 14, Rgb(200, 190, 170));
    const std::string name = "images/Game Over Win/page_" + std::to_string(page);
    c.Commit();
    return out.WritePNG(name + ".png", c.Image());
}

bool WriteShellPictures(Output& out)
{
    return WritePreloader(out) && WriteLoadingLine(out) && WriteDeveloperLogo(out) &&
           WriteClosingPage(out, 1) && WriteClosingPage(out, 2);
}
} // namespace

static const WriterRegistration kRegistration("shell", &WriteShellPictures);
} // namespace demodata
