// Writes the fly swatting game's files: its tuning file (the game's own default values), the swatter in
// its two strips of three cels, the fly (two cels that set the hit rectangle), the splat, the border,
// the sky behind the game and the sheet of aged paper the statistics are written on.
#include <cmath>
#include <string>

#include "Art.h"
#include "DemoData.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
constexpr int kSwatterCel = 64;
constexpr int kFlyCel = 32;

// A fly swatter seen from above: a mesh head on a handle, swung by the angle (radians) about the grip.
void PaintSwatter(Canvas& c, int cel, float angle, uint32_t head)
{
    const float x0 = static_cast<float>(cel * kSwatterCel);
    const float gripX = x0 + kSwatterCel * 0.8f;
    const float gripY = kSwatterCel * 0.95f;
    const float headX = gripX - std::sin(angle + 0.7f) * kSwatterCel * 0.5f;
    const float headY = gripY - std::cos(angle + 0.7f) * kSwatterCel * 0.5f;
    c.Line(gripX, gripY, headX, headY, 3.0f, Rgb(120, 80, 40));
    c.Ellipse(headX, headY, 17.0f, 17.0f, Shade(head, 0.6f));
    c.Ellipse(headX, headY, 14.0f, 14.0f, head);
    for (int n = -2; n <= 2; n++)
    {
        const float d = n * 5.0f;
        c.Line(headX + d, headY - 13.0f, headX + d, headY + 13.0f, 1.0f, Shade(head, 0.5f));
        c.Line(headX - 13.0f, headY + d, headX + 13.0f, headY + d, 1.0f, Shade(head, 0.5f));
    }
}

bool WriteSwatter(Output& out, const std::string& file, uint32_t head, float swing)
{
    Canvas c(3 * kSwatterCel, kSwatterCel);
    for (int cel = 0; cel < 3; cel++)
        PaintSwatter(c, cel, swing * static_cast<float>(cel), head);
    c.Commit();
    return out.WritePNG(file, c.Image());
}

bool WriteFly(Output& out)
{
    Canvas c(2 * kFlyCel, kFlyCel);
    for (int cel = 0; cel < 2; cel++)
    {
        const float cx = cel * kFlyCel + kFlyCel / 2.0f;
        const float cy = kFlyCel / 2.0f;
        const float wing = cel == 0 ? 9.0f : 5.0f;
        c.Ellipse(cx - 6.0f, cy - 5.0f, wing, 5.0f, Rgb(220, 230, 255, 160));
        c.Ellipse(cx + 6.0f, cy - 5.0f, wing, 5.0f, Rgb(220, 230, 255, 160));
        c.Ellipse(cx, cy + 2.0f, 5.0f, 8.0f, Rgb(30, 30, 35));
        c.Ellipse(cx, cy - 6.0f, 4.0f, 3.5f, Rgb(150, 20, 20));
    }
    c.Commit();
    return out.WritePNG("images/fly.png", c.Image());
}

bool WriteFlyGame(Output& out)
{
    bool ok =
        out.WriteText("data/GameTuning/fly.xml", "<FlyGame>\n"
                                                 "\t<Level>1</Level>\n"
                                                 "\t<Background>images/FlyGame/background</Background>\n"
                                                 "\t<PerLevelTimeMultiplier>1</PerLevelTimeMultiplier>\n"
                                                 "\t<BaseTimeValue>30</BaseTimeValue>\n"
                                                 "\t<PerLevelNeededMultiplier>1</PerLevelNeededMultiplier>\n"
                                                 "\t<BaseNeededValue>40</BaseNeededValue>\n"
                                                 "</FlyGame>\n");
    ok = WriteSwatter(out, "images/FlyGame/swatter.png", Rgb(200, 60, 50), 0.12f) && ok;
    ok = WriteSwatter(out, "images/FlyGame/swatter_active.png", Rgb(240, 120, 40), -0.35f) && ok;
    ok = WriteFly(out) && ok;

    Canvas splat(64, 64);
    splat.Ellipse(32.0f, 32.0f, 22.0f, 16.0f, Rgb(90, 110, 30, 200));
    for (int n = 0; n < 7; n++)
    {
        const float a = n * 0.9f;
        splat.Ellipse(32.0f + std::cos(a) * 24.0f, 32.0f + std::sin(a) * 20.0f, 5.0f, 4.0f,
                      Rgb(90, 110, 30, 200));
    }
    splat.Commit();
    ok = out.WritePNG("images/FlyGame/splat.png", splat.Image()) && ok;

    // A wooden window frame; the middle stays clear so the sky shows through.
    Canvas border(800, 600);
    border.Textured(Vexa::TRect<int>(0, 0, 800, 24), Rgb(110, 70, 40), Texture::Wood, 71);
    border.Textured(Vexa::TRect<int>(0, 576, 800, 24), Rgb(110, 70, 40), Texture::Wood, 72);
    border.Textured(Vexa::TRect<int>(0, 24, 24, 552), Rgb(110, 70, 40), Texture::Wood, 73);
    border.Textured(Vexa::TRect<int>(776, 24, 24, 552), Rgb(110, 70, 40), Texture::Wood, 74);
    border.Frame(Vexa::TRect<int>(20, 20, 760, 560), 4, Rgb(60, 35, 20));
    border.Commit();
    ok = out.WritePNG("images/FlyGame/Border_flys.png", border.Image()) && ok;

    Canvas sky(800, 600);
    // A dusk sky, dark enough for the flies' glowing trails to show.
    sky.VerticalGradient(Vexa::TRect<int>(0, 0, 800, 600), Rgb(15, 20, 55), Rgb(70, 60, 110));
    sky.Textured(Vexa::TRect<int>(0, 500, 800, 100), Rgb(25, 45, 30), Texture::Fabric, 75);
    sky.Commit();
    ok = out.WritePNG("images/FlyGame/background.png", sky.Image()) && ok;

    Canvas paper(480, 380);
    paper.Textured(Vexa::TRect<int>(0, 0, 480, 380), Rgb(226, 205, 160), Texture::Paper, 91);
    paper.Vignette(Vexa::TRect<int>(0, 0, 480, 380), 0.5f);
    paper.Frame(Vexa::TRect<int>(0, 0, 480, 380), 2, Rgb(120, 90, 50));
    paper.Commit();
    return out.WritePNG("images/aged_paper_mixed.png", paper.Image()) && ok;
}

const WriterRegistration kRegistration("flygame", &WriteFlyGame);
} // namespace
} // namespace demodata
