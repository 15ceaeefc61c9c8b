// Writes the Simon game's files: the button layout with six round glass buttons on a ring, their pictures,
// the background, the tuning file and the particle burst each shown step gives off, with its spark
// texture.
//
// The tuning: a sequence of 4 steps on the first Simon level (level 2, level value 1), one more every third
// level (8 on the last); the show of the first level lights each step for 1.3 seconds, the last level's for
// 0.3 seconds (the show's length is 600 ticks, 40 less every second level, shared by the steps).
#include <cmath>
#include <string>

#include "../PsiWriter.h"
#include "demodata/Art.h"
#include "demodata/DemoData.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
constexpr int kButtonSize = 120;

// The six buttons stand on a ring around the middle of the screen, where the game writes its texts
// ("Get Ready", "You Win!" and the line below it, "Sorry"): a band about 300 pixels wide and 70 high
// around (400, 300) stays free, and so do the tries line and the plate at the bottom left (from y 440) and
// the exit plate at the bottom right.
constexpr float kRingX = 400.0f;
constexpr float kRingY = 280.0f;
constexpr float kRingRadiusX = 265.0f;
constexpr float kRingRadiusY = 185.0f;

bool WriteButtons(Output& out, std::string* layout)
{
    const uint32_t colours[6] = {Rgb(210, 40, 40),  Rgb(40, 170, 60),  Rgb(50, 90, 220),
                                 Rgb(230, 200, 40), Rgb(170, 60, 200), Rgb(40, 190, 200)};
    const char* const names[6] = {"A", "B", "C", "D", "E", "F"};
    bool ok = true;
    *layout = "<SimonSays>\n";
    for (int n = 0; n < 6; n++)
    {
        Canvas c(kButtonSize, kButtonSize);
        const float middle = kButtonSize / 2.0f;
        // Dim glass, so that the show's additive overlay lights it up.
        c.Ellipse(middle, middle, middle - 2.0f, middle - 2.0f, Shade(colours[n], 0.25f));
        c.Ellipse(middle, middle, middle - 8.0f, middle - 8.0f, Shade(colours[n], 0.5f));
        c.Glow(middle - 15.0f, middle - 18.0f, 30.0f, Rgb(255, 255, 255, 60));
        c.CaptionCentred(Vexa::TRect<int>(0, 0, kButtonSize, kButtonSize), names[n], 40, Rgb(220, 220, 220));
        c.Commit();
        const std::string file = "images/SimonSays/button" + std::to_string(n + 1);
        ok = out.WritePNG(file + ".png", c.Image()) && ok;
        // Clockwise from the top, one every 60 degrees.
        const float angle = static_cast<float>(n) * 1.0471976f - 1.5707963f;
        const int x =
            static_cast<int>(std::lround(kRingX + kRingRadiusX * std::cos(angle))) - kButtonSize / 2;
        const int y =
            static_cast<int>(std::lround(kRingY + kRingRadiusY * std::sin(angle))) - kButtonSize / 2;
        *layout += "\t<Button image=\"" + file + "\" position=\"" + std::to_string(x) + "," +
                   std::to_string(y) + "\"/>\n";
    }
    *layout += "</SimonSays>\n";
    return ok;
}

// A dark console behind the ring, its middle darkest for the white texts.
bool WriteBackground(Output& out)
{
    Canvas background(800, 600);
    background.Textured(Vexa::TRect<int>(0, 0, 800, 600), Rgb(34, 30, 52), Texture::Wallpaper, 53);
    background.Vignette(Vexa::TRect<int>(0, 0, 800, 600), 0.6f);
    background.Ellipse(kRingX, kRingY, kRingRadiusX + 92.0f, kRingRadiusY + 92.0f, Rgb(90, 80, 60));
    background.Ellipse(kRingX, kRingY, kRingRadiusX + 86.0f, kRingRadiusY + 86.0f, Rgb(22, 22, 28));
    background.Ellipse(kRingX, kRingY, kRingRadiusX - 80.0f, kRingRadiusY - 80.0f, Rgb(60, 56, 48));
    background.Ellipse(kRingX, kRingY, kRingRadiusX - 84.0f, kRingRadiusY - 84.0f, Rgb(12, 12, 16));
    background.Commit();
    return out.WritePNG("images/SimonSays/background.png", background.Image());
}

bool WriteSimon(Output& out)
{
    std::string layout;
    bool ok = WriteButtons(out, &layout);
    ok = out.WriteText("data/SimonSays/SimonSays.xml", layout) && ok;

    ok = WriteBackground(out) && ok;

    ok = out.WriteText("data/GameTuning/simon.xml",
                       "<Simon>\n"
                       "\t<Level>1</Level>\n"
                       "\t<Background>images/SimonSays/background</Background>\n"
                       "\t<PlayDurationBase>600</PlayDurationBase>\n"
                       "\t<PlayDurationReductionAmount>40</PlayDurationReductionAmount>\n"
                       "\t<PlayDurationReductionMod>2</PlayDurationReductionMod>\n"
                       "\t<SequenceBase>4</SequenceBase>\n"
                       "\t<SequenceMod>3</SequenceMod>\n"
                       "</Simon>\n") &&
         ok;

    Canvas spark(16, 16);
    spark.Glow(8.0f, 8.0f, 8.0f, Rgb(255, 255, 255));
    spark.Commit();
    ok = out.WritePNG("data/particles/simon_spark.png", spark.Image()) && ok;
    Kelv::kelvParticleSystemInfo info;
    info.mEmissionRate = 250;
    info.mSystemLifetime = 0.25f;
    info.mParticleLifeMin = 0.3f;
    info.mParticleLifeMax = 0.6f;
    info.mSpread = 6.2831853f;
    info.mSpeedMin = 2.0f;
    info.mSpeedMax = 4.0f;
    info.mSizeStart = 1.0f;
    info.mSizeEnd = 0.2f;
    info.mSizeVariation = 0.3f;
    info.mColorStart = Kelv::kelvColor(1.0f, 1.0f, 0.9f, 1.0f);
    info.mColorEnd = Kelv::kelvColor(0.6f, 0.7f, 1.0f, 0.0f);
    info.mColorVariation = 0.1f;
    return out.WriteText(
               "data/particles/simon.psi",
               psifile::PsiWriter(info).Additive(1).Texture("data/particles/simon_spark.png").Bytes()) &&
           ok;
}
} // namespace

static const WriterRegistration kRegistration("simon", &WriteSimon);
} // namespace demodata
