// Writes the fishing game's files: its tuning file with a code word for every level, and its pictures, all
// in "images/FishGame/": the game asks for the hook, plaque, tank and reel under "images/fishgame/" and
// for the fish under "images/FishGame/", and the data paths resolve either spelling.
#include <cmath>
#include <string>

#include "Art.h"
#include "DemoData.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
constexpr int kFishCelWidth = 100;
constexpr int kFishCelHeight = 56;
constexpr int kHookCelWidth = 40;
constexpr int kHookCelHeight = 60;

// One word per level, 0 first; longer words on later levels.
const char* const kCodeWords[15] = {"KEY",     "LAMP",     "ATTIC",     "CANDLE",    "MIRROR",
                                    "CELLAR",  "LANTERN",  "HALLWAY",   "PORTRAIT",  "ELEVATOR",
                                    "SHADOWS", "MIDNIGHT", "STAIRCASE", "GRAVEYARD", "MOONLIGHT"};

bool WriteTuning(Output& out)
{
    std::string text = "<FishGame>\n"
                       "\t<Level>1</Level>\n"
                       "\t<BaseTimeValue>30</BaseTimeValue>\n"
                       "\t<PerLetterTimeMultiplier>8</PerLetterTimeMultiplier>\n"
                       "\t<VariableFishTimeOnScreen>200</VariableFishTimeOnScreen>\n"
                       "\t<MinFishTimeOnScreen>300</MinFishTimeOnScreen>\n";
    for (const char* word : kCodeWords)
        text += std::string("\t<CodeWord>") + word + "</CodeWord>\n";
    text += "</FishGame>\n";
    return out.WriteText("data/GameTuning/fish.xml", text);
}

// Ten cels of a fish swimming to the left, its tail beating.
bool WriteFish(Output& out)
{
    Canvas c(10 * kFishCelWidth, kFishCelHeight);
    for (int cel = 0; cel < 10; cel++)
    {
        const float x0 = static_cast<float>(cel * kFishCelWidth);
        const float cy = kFishCelHeight / 2.0f;
        const float beat = std::sin(cel * 0.6283185f) * 9.0f;
        c.Polygon({x0 + 70.0f, cy, x0 + 96.0f, cy - 16.0f + beat, x0 + 96.0f, cy + 16.0f + beat},
                  Rgb(230, 120, 30));
        c.Ellipse(x0 + 45.0f, cy, 34.0f, 20.0f, Rgb(245, 150, 40));
        c.Ellipse(x0 + 48.0f, cy + 6.0f, 26.0f, 10.0f, Rgb(255, 200, 120));
        c.Ellipse(x0 + 24.0f, cy - 6.0f, 5.0f, 5.0f, Rgb(255, 255, 255));
        c.Ellipse(x0 + 23.0f, cy - 6.0f, 2.5f, 2.5f, Rgb(20, 20, 20));
    }
    c.Commit();
    return out.WritePNG("images/FishGame/angie.png", c.Image());
}

// Three cels: the hook at rest or cast, reeling in, and its prongs alone to draw over a caught plaque.
bool WriteHook(Output& out)
{
    Canvas c(3 * kHookCelWidth, kHookCelHeight);
    for (int cel = 0; cel < 3; cel++)
    {
        const float cx = cel * kHookCelWidth + kHookCelWidth / 2.0f;
        const uint32_t steel = cel == 1 ? Rgb(230, 230, 240) : Rgb(170, 175, 185);
        if (cel != 2)
        {
            c.Ellipse(cx, 4.0f, 4.0f, 4.0f, steel);
            c.Line(cx, 4.0f, cx, 44.0f, 3.0f, steel);
        }
        c.Line(cx, 44.0f, cx - 14.0f, 32.0f, 3.0f, steel);
        c.Line(cx, 44.0f, cx + 14.0f, 32.0f, 3.0f, steel);
        c.Line(cx, 44.0f, cx, 56.0f, 3.0f, steel);
    }
    c.Commit();
    return out.WritePNG("images/FishGame/grapple.png", c.Image());
}

bool WriteFishGame(Output& out)
{
    bool ok = WriteTuning(out);
    ok = WriteFish(out) && ok;
    ok = WriteHook(out) && ok;

    Canvas plaque(44, 44);
    plaque.RoundRect(Vexa::TRect<int>(0, 0, 44, 44), 8, Rgb(120, 80, 40));
    plaque.RoundRect(Vexa::TRect<int>(3, 3, 38, 38), 6, Rgb(190, 150, 90));
    plaque.Commit();
    ok = out.WritePNG("images/FishGame/letter_mount.png", plaque.Image()) && ok;

    Canvas tank(800, 600);
    tank.VerticalGradient(Vexa::TRect<int>(0, 0, 800, 600), Rgb(40, 120, 160), Rgb(10, 40, 80));
    tank.Textured(Vexa::TRect<int>(0, 560, 800, 40), Rgb(170, 150, 100), Texture::Stone, 61);
    tank.Commit();
    ok = out.WritePNG("images/FishGame/TankBG.png", tank.Image()) && ok;

    Canvas reel(80, 80);
    reel.Ellipse(40.0f, 40.0f, 38.0f, 38.0f, Rgb(70, 70, 80));
    reel.Ellipse(40.0f, 40.0f, 30.0f, 30.0f, Rgb(150, 150, 165));
    reel.Ellipse(40.0f, 40.0f, 8.0f, 8.0f, Rgb(60, 60, 70));
    reel.Commit();
    return out.WritePNG("images/FishGame/reel.png", reel.Image()) && ok;
}

const WriterRegistration kRegistration("fishgame", &WriteFishGame);
} // namespace
} // namespace demodata
