// Writes the Simon game's files: the button layout with six round glass buttons in two rows, their
// pictures, the background, the tuning file (the game's own default values) and the particle burst each
// shown step gives off, with its spark texture.
#include <string>

#include "../PsiWriter.h"
#include "Art.h"
#include "DemoData.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
constexpr int kButtonSize = 120;

bool WriteButtons(Output& out, std::string* layout)
{
    const uint32_t colours[6] = {Rgb(200, 40, 40),  Rgb(40, 170, 60),  Rgb(40, 80, 200),
                                 Rgb(220, 190, 40), Rgb(160, 60, 190), Rgb(40, 180, 190)};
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
        c.CaptionCentred(Vexa::TRect<int>(0, 0, kButtonSize, kButtonSize), names[n], 40, Rgb(200, 200, 200));
        c.Commit();
        const std::string file = "images/SimonSays/button" + std::to_string(n + 1);
        ok = out.WritePNG(file + ".png", c.Image()) && ok;
        const int x = 190 + (n % 3) * 150;
        const int y = 110 + (n / 3) * 170;
        *layout += "\t<Button image=\"" + file + "\" position=\"" + std::to_string(x) + "," +
                   std::to_string(y) + "\"/>\n";
    }
    *layout += "</SimonSays>\n";
    return ok;
}

bool WriteSimon(Output& out)
{
    std::string layout;
    bool ok = WriteButtons(out, &layout);
    ok = out.WriteText("data/SimonSays/SimonSays.xml", layout) && ok;

    Canvas background(800, 600);
    background.Textured(Vexa::TRect<int>(0, 0, 800, 600), Rgb(40, 40, 70), Texture::Wallpaper, 53);
    background.Vignette(Vexa::TRect<int>(0, 0, 800, 600), 0.6f);
    background.Commit();
    ok = out.WritePNG("images/SimonSays/background.png", background.Image()) && ok;

    ok = out.WriteText("data/GameTuning/simon.xml",
                       "<Simon>\n"
                       "\t<Level>1</Level>\n"
                       "\t<Background>images/SimonSays/background</Background>\n"
                       "\t<PlayDurationBase>500</PlayDurationBase>\n"
                       "\t<PlayDurationReductionAmount>30</PlayDurationReductionAmount>\n"
                       "\t<PlayDurationReductionMod>2</PlayDurationReductionMod>\n"
                       "\t<SequenceBase>5</SequenceBase>\n"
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
