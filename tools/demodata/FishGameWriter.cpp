// Writes the fishing game's files: its tuning file with a code word for every level, and its pictures, all
// in "images/FishGame/": the game asks for the hook, plaque, tank and reel under "images/fishgame/" and
// for the fish under "images/FishGame/", and the data paths resolve either spelling.
//
// What makes a catch: the hook runs out at 5 pixels a tick and catches the first fish whose cel holds its
// tip. The fish swim slowly (a fish crosses the tank in 10 to 19 seconds, the lower lanes slower, since the
// hook takes longer to get there), so that while the hook runs out to a lane (0.35 to 1 second) a fish
// moves 40 to 65 pixels: less than half of its 130-pixel cel. A person who casts at a fish catches it.
#include <cmath>
#include <string>

#include "demodata/Art.h"
#include "demodata/DemoData.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
constexpr int kFishCelWidth = 130;
constexpr int kFishCelHeight = 64;
constexpr int kHookCelWidth = 40;
constexpr int kHookCelHeight = 60;
constexpr int kPlaqueSize = 46;
// The dark rim along the top of the tank that holds the code word, the reel and the clock.
constexpr int kRimHeight = 52;

// One word per level, 0 first. The game first asks for fishing on level 3 (level value 2), with a word of
// four letters; the words grow to eleven letters on the last level while the clock gives 5 seconds a letter
// on top of its 40 (a person catching about one needed letter in ten seconds brings in a four-letter word
// with a third of the clock to spare).
const char* const kCodeWords[15] = {"KEY",      "LAMP",     "MOON",      "CLOCK",      "ATTIC",
                                    "CANDLE",   "CELLAR",   "MIRROR",    "LANTERN",    "HALLWAY",
                                    "PORTRAIT", "MIDNIGHT", "STAIRCASE", "NIGHTMARES", "CANDLELIGHT"};

bool WriteTuning(Output& out)
{
    std::string text = "<FishGame>\n"
                       "\t<Level>1</Level>\n"
                       "\t<BaseTimeValue>40</BaseTimeValue>\n"
                       "\t<PerLetterTimeMultiplier>5</PerLetterTimeMultiplier>\n"
                       "\t<VariableFishTimeOnScreen>1200</VariableFishTimeOnScreen>\n"
                       "\t<MinFishTimeOnScreen>1000</MinFishTimeOnScreen>\n";
    for (const char* word : kCodeWords)
        text += std::string("\t<CodeWord>") + word + "</CodeWord>\n";
    text += "</FishGame>\n";
    return out.WriteText("data/GameTuning/fish.xml", text);
}

// Ten cels of a fish swimming to the left, its tail beating; the plaque the game hangs on it covers the
// middle of its body.
bool WriteFish(Output& out)
{
    Canvas c(10 * kFishCelWidth, kFishCelHeight);
    for (int cel = 0; cel < 10; cel++)
    {
        const float x0 = static_cast<float>(cel * kFishCelWidth);
        const float cy = kFishCelHeight / 2.0f;
        const float beat = std::sin(static_cast<float>(cel) * 0.6283185f) * 10.0f;
        const uint32_t fin = Rgb(225, 105, 25);
        c.Polygon({x0 + 92.0f, cy, x0 + 126.0f, cy - 22.0f + beat, x0 + 118.0f, cy + beat, x0 + 126.0f,
                   cy + 22.0f + beat},
                  fin);
        c.Polygon({x0 + 48.0f, cy - 20.0f, x0 + 78.0f, cy - 30.0f, x0 + 84.0f, cy - 14.0f}, fin);
        c.Ellipse(x0 + 58.0f, cy, 44.0f, 25.0f, Rgb(120, 50, 10));
        c.Ellipse(x0 + 58.0f, cy, 42.0f, 23.0f, Rgb(245, 150, 40));
        c.Ellipse(x0 + 62.0f, cy + 9.0f, 32.0f, 11.0f, Rgb(255, 205, 120));
        c.Ellipse(x0 + 28.0f, cy - 7.0f, 6.5f, 6.5f, Rgb(255, 255, 255));
        c.Ellipse(x0 + 27.0f, cy - 7.0f, 3.5f, 3.5f, Rgb(20, 20, 20));
        c.Line(x0 + 16.0f, cy + 8.0f, x0 + 24.0f, cy + 10.0f, 2.0f, Rgb(120, 50, 10));
    }
    c.Commit();
    return out.WritePNG("images/FishGame/angie.png", c.Image());
}

// Three cels: the hook at rest or cast, reeling in, and its prongs alone to draw over a caught plaque.
// Pale steel with a dark edge, so that it shows on the water.
bool WriteHook(Output& out)
{
    Canvas c(3 * kHookCelWidth, kHookCelHeight);
    for (int cel = 0; cel < 3; cel++)
    {
        const float cx = static_cast<float>(cel * kHookCelWidth) + kHookCelWidth / 2.0f;
        const uint32_t steel = cel == 1 ? Rgb(255, 250, 210) : Rgb(215, 220, 230);
        for (float width : {5.0f, 3.0f})
        {
            const uint32_t colour = width > 4.0f ? Rgb(30, 35, 45) : steel;
            if (cel != 2)
            {
                c.Ellipse(cx, 5.0f, 3.0f + width / 2.0f, 3.0f + width / 2.0f, colour);
                c.Line(cx, 5.0f, cx, 44.0f, width, colour);
            }
            c.Line(cx, 44.0f, cx - 15.0f, 30.0f, width, colour);
            c.Line(cx, 44.0f, cx + 15.0f, 30.0f, width, colour);
            c.Line(cx, 44.0f, cx, 57.0f, width, colour);
        }
    }
    c.Commit();
    return out.WritePNG("images/FishGame/grapple.png", c.Image());
}

// A dark slate plaque with a brass rim: the letters on it are white.
bool WritePlaque(Output& out)
{
    Canvas plaque(kPlaqueSize, kPlaqueSize);
    plaque.RoundRect(Vexa::TRect<int>(0, 0, kPlaqueSize, kPlaqueSize), 9, Rgb(200, 160, 80));
    plaque.RoundRect(Vexa::TRect<int>(3, 3, kPlaqueSize - 6, kPlaqueSize - 6), 7, Rgb(38, 34, 40));
    plaque.Commit();
    return out.WritePNG("images/FishGame/letter_mount.png", plaque.Image());
}

bool WriteTank(Output& out)
{
    Canvas tank(800, 600);
    tank.VerticalGradient(Vexa::TRect<int>(0, kRimHeight, 800, 600 - kRimHeight), Rgb(30, 105, 150),
                          Rgb(8, 36, 74));
    // Weeds along the back wall, dim so that the fish stand out.
    for (int n = 0; n < 14; n++)
    {
        const float x = 30.0f + static_cast<float>(n) * 57.0f;
        const float height = 60.0f + static_cast<float>((n * 37) % 70);
        for (float t = 0.0f; t < 1.0f; t += 0.05f)
            tank.Line(x + 8.0f * std::sin(t * 6.0f + static_cast<float>(n)), 560.0f - t * height,
                      x + 8.0f * std::sin((t + 0.05f) * 6.0f + static_cast<float>(n)),
                      560.0f - (t + 0.05f) * height, 4.0f, Rgb(20, 80, 60));
    }
    tank.Textured(Vexa::TRect<int>(0, 560, 800, 40), Rgb(170, 150, 100), Texture::Stone, 61);
    // The rim: nearly black wood from edge to edge, for the white letters of the code word at the top left
    // and for the clock, which the game writes flush with the screen's top right corner: its yellow (and
    // blinking red) digits stand on the rim itself, with no plate of their own that the edge would cut.
    tank.Textured(Vexa::TRect<int>(0, 0, 800, kRimHeight), Rgb(20, 14, 10), Texture::Wood, 62);
    tank.Fill(Vexa::TRect<int>(0, kRimHeight - 4, 800, 4), Rgb(44, 30, 18));
    tank.Commit();
    return out.WritePNG("images/FishGame/TankBG.png", tank.Image());
}

bool WriteFishGame(Output& out)
{
    bool ok = WriteTuning(out);
    ok = WriteFish(out) && ok;
    ok = WriteHook(out) && ok;
    ok = WritePlaque(out) && ok;
    ok = WriteTank(out) && ok;

    Canvas reel(80, 80);
    reel.Ellipse(40.0f, 40.0f, 38.0f, 38.0f, Rgb(40, 40, 48));
    reel.Ellipse(40.0f, 40.0f, 32.0f, 32.0f, Rgb(160, 160, 175));
    reel.Ellipse(40.0f, 40.0f, 24.0f, 24.0f, Rgb(120, 120, 135));
    reel.Ellipse(40.0f, 40.0f, 8.0f, 8.0f, Rgb(50, 50, 60));
    reel.Commit();
    return out.WritePNG("images/FishGame/reel.png", reel.Image()) && ok;
}

const WriterRegistration kRegistration("fishgame", &WriteFishGame);
} // namespace
} // namespace demodata
