// Writes the fly swatting game's files: its tuning file, the swatter in its two strips of three cels, the
// fly (its two cels set the hit rectangle and the off-screen margins of the flights), the fly's trail (the
// only thing of a fly the game draws, so its texture is the fly itself), the splat, the window frame, the
// dusk sky behind the game and the dark sheet the statistics are written on in yellow.
//
// Sizes a person can hit: the swat lands when the swatter's cel and the fly's cel overlap, so with a
// 96-pixel swatter and a 48-pixel fly a click counts within 72 pixels of the fly's centre on both axes;
// the fly shows as a glowing insect about 40 pixels across, light on the dusk sky.
#include <algorithm>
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
constexpr int kSwatterCel = 96;
constexpr int kFlyCel = 48;
constexpr int kTrailSize = 40;

// The game's needed count is level x PerLevelNeeded + BaseNeeded, won by one fly more; the clock is
// BaseTime + level x PerLevelTime seconds. The first level with flies is level 3 (level value 2): 9 flies
// in 45 seconds; each later level asks one fly more in the same time (21 on the last).
const char* const kTuning = "<FlyGame>\n"
                            "\t<Level>1</Level>\n"
                            "\t<Background>images/FlyGame/background</Background>\n"
                            "\t<PerLevelTimeMultiplier>0</PerLevelTimeMultiplier>\n"
                            "\t<BaseTimeValue>45</BaseTimeValue>\n"
                            "\t<PerLevelNeededMultiplier>1</PerLevelNeededMultiplier>\n"
                            "\t<BaseNeededValue>6</BaseNeededValue>\n"
                            "</FlyGame>\n";

// A fly seen from above, centred on (cx, cy), size pixels across: two pale wings (spread by wing, 0 to 1),
// a dark thorax and a glowing lime abdomen, so that it shows on the dusk sky.
void PaintFly(Canvas& c, float cx, float cy, float size, float wing)
{
    const float s = size / 40.0f;
    const uint32_t wingColour = Rgb(225, 235, 255, 210);
    const uint32_t wingEdge = Rgb(140, 160, 200, 230);
    for (int side : {-1, 1})
    {
        const float wx = cx + static_cast<float>(side) * (9.0f + 3.0f * wing) * s;
        const float wy = cy - (3.0f + 2.0f * wing) * s;
        c.Ellipse(wx, wy, (7.5f + 3.0f * wing) * s + 1.0f, 7.0f * s + 1.0f, wingEdge);
        c.Ellipse(wx, wy, (7.5f + 3.0f * wing) * s, 7.0f * s, wingColour);
    }
    c.Glow(cx, cy + 5.0f * s, 16.0f * s, Rgb(220, 255, 120, 150));
    c.Ellipse(cx, cy + 6.0f * s, 6.0f * s, 9.5f * s, Rgb(70, 90, 20));
    c.Ellipse(cx, cy + 6.0f * s, 5.0f * s, 8.5f * s, Rgb(215, 255, 90));
    c.Ellipse(cx, cy - 4.0f * s, 5.0f * s, 4.5f * s, Rgb(45, 40, 35));
    c.Ellipse(cx - 3.0f * s, cy - 8.5f * s, 2.6f * s, 2.6f * s, Rgb(230, 60, 40));
    c.Ellipse(cx + 3.0f * s, cy - 8.5f * s, 2.6f * s, 2.6f * s, Rgb(230, 60, 40));
}

// A fly swatter: a mesh head centred on the cel (the point the game puts on the mouse) and a handle to the
// bottom right corner, swung by the angle (radians) about the head.
void PaintSwatter(Canvas& c, int cel, float angle, uint32_t head)
{
    const float cx = static_cast<float>(cel * kSwatterCel) + kSwatterCel / 2.0f;
    const float cy = kSwatterCel / 2.0f;
    const float reach = kSwatterCel * 0.48f;
    const float gripX = cx + std::cos(0.785f + angle) * reach;
    const float gripY = cy + std::sin(0.785f + angle) * reach;
    c.Line(cx, cy, gripX, gripY, 5.0f, Rgb(60, 35, 15));
    c.Line(cx, cy, gripX, gripY, 3.0f, Rgb(170, 120, 60));
    const float r = kSwatterCel * 0.3f;
    c.Ellipse(cx, cy, r + 2.0f, r + 2.0f, Shade(head, 0.45f));
    c.Ellipse(cx, cy, r, r, WithAlpha(head, 200));
    for (int n = -3; n <= 3; n++)
    {
        const float d = static_cast<float>(n) * r / 3.6f;
        const float half = std::sqrt(std::max(0.0f, r * r - d * d));
        c.Line(cx + d, cy - half, cx + d, cy + half, 1.2f, Shade(head, 0.5f));
        c.Line(cx - half, cy + d, cx + half, cy + d, 1.2f, Shade(head, 0.5f));
    }
    c.Ellipse(cx, cy, 2.5f, 2.5f, Rgb(255, 255, 255));
}

bool WriteSwatter(Output& out, const std::string& file, uint32_t head, float swing)
{
    Canvas c(3 * kSwatterCel, kSwatterCel);
    for (int cel = 0; cel < 3; cel++)
        PaintSwatter(c, cel, swing * static_cast<float>(cel), head);
    c.Commit();
    return out.WritePNG(file, c.Image());
}

// The fly item's picture (never drawn by the game) in two wing beats, and the trail's texture.
bool WriteFly(Output& out)
{
    Canvas item(2 * kFlyCel, kFlyCel);
    for (int cel = 0; cel < 2; cel++)
        PaintFly(item, static_cast<float>(cel * kFlyCel) + kFlyCel / 2.0f, kFlyCel / 2.0f, kTrailSize,
                 cel == 0 ? 1.0f : 0.3f);
    item.Commit();
    bool ok = out.WritePNG("images/fly.png", item.Image());

    Canvas texture(kTrailSize, kTrailSize);
    PaintFly(texture, kTrailSize / 2.0f, kTrailSize / 2.0f, kTrailSize - 2.0f, 0.7f);
    texture.Commit();
    return out.WritePNG("images/FlyGame/fly_trail.png", texture.Image()) && ok;
}

// The trail follows the fly at the particles' 20 steps a second: one or two flies a step, each living
// three steps, shrinking and fading, so the fly shows whole at its newest place with two fainter copies
// behind it along its way.
bool WriteTrail(Output& out)
{
    Kelv::kelvParticleSystemInfo info;
    info.mEmissionRate = 30;
    info.mSystemLifetime = -1.0f;
    info.mParticleLifeMin = 0.12f;
    info.mParticleLifeMax = 0.13f;
    info.mSizeStart = 1.0f;
    info.mSizeEnd = 0.55f;
    info.mColorStart = Kelv::kelvColor(1.0f, 1.0f, 1.0f, 1.0f);
    info.mColorEnd = Kelv::kelvColor(1.0f, 1.0f, 0.8f, 0.1f);
    return out.WriteText(
        "data/particles/fly_beams.psi",
        psifile::PsiWriter(info).Additive(0).Texture("images/FlyGame/fly_trail.png").Bytes());
}

bool WriteBackground(Output& out)
{
    // A dusk sky over a dark hedge, of a middle lightness (relative luminance 0.12 at the top to 0.17 near
    // the hedge): the glowing flies show on it, the game's white texts (the countdown in the middle, the
    // result over the hedge at y 510) stand out from it at better than 4.5:1 and the black swat texts,
    // which appear wherever a click swats several flies, at better than 3:1.
    Canvas sky(800, 600);
    sky.VerticalGradient(Vexa::TRect<int>(0, 0, 800, 500), Rgb(84, 96, 146), Rgb(140, 104, 120));
    for (int x = 0; x < 800; x++)
    {
        const int ridge = 486 + static_cast<int>(10.0f * std::sin(static_cast<float>(x) * 0.031f) +
                                                 6.0f * std::sin(static_cast<float>(x) * 0.083f + 1.0f));
        sky.Fill(Vexa::TRect<int>(x, ridge, 1, 600 - ridge), Rgb(14, 30, 20));
    }
    sky.Textured(Vexa::TRect<int>(0, 506, 800, 94), Rgb(18, 36, 24), Texture::Fabric, 75);
    sky.Commit();
    return out.WritePNG("images/FlyGame/background.png", sky.Image());
}

bool WriteBorder(Output& out)
{
    // A dark wooden window frame; the top bar holds the counter of flies still needed (red, or green once
    // enough are swatted) and the clock, so it is nearly black for them to read. The middle stays clear.
    Canvas border(800, 600);
    const uint32_t wood = Rgb(40, 26, 16);
    border.Textured(Vexa::TRect<int>(0, 0, 800, 34), Rgb(16, 11, 8), Texture::Wood, 70);
    border.Textured(Vexa::TRect<int>(0, 576, 800, 24), wood, Texture::Wood, 72);
    border.Textured(Vexa::TRect<int>(0, 34, 24, 542), wood, Texture::Wood, 73);
    border.Textured(Vexa::TRect<int>(776, 34, 24, 542), wood, Texture::Wood, 74);
    border.Frame(Vexa::TRect<int>(20, 30, 760, 550), 4, Rgb(10, 6, 4));
    border.Commit();
    return out.WritePNG("images/FlyGame/Border_flys.png", border.Image());
}

bool WriteSheet(Output& out)
{
    // The statistics sheet: burnt dark paper, for the game's yellow figures. 420 pixels high, so that the
    // result line just below it falls on the dark hedge.
    Canvas paper(480, 420);
    paper.Textured(Vexa::TRect<int>(0, 0, 480, 420), Rgb(58, 40, 26), Texture::Paper, 91);
    paper.Vignette(Vexa::TRect<int>(0, 0, 480, 420), 0.5f);
    paper.Frame(Vexa::TRect<int>(0, 0, 480, 420), 3, Rgb(120, 85, 40));
    paper.Commit();
    return out.WritePNG("images/aged_paper_mixed.png", paper.Image());
}

bool WriteFlyGame(Output& out)
{
    bool ok = out.WriteText("data/GameTuning/fly.xml", kTuning);
    ok = WriteSwatter(out, "images/FlyGame/swatter.png", Rgb(220, 60, 50), 0.10f) && ok;
    ok = WriteSwatter(out, "images/FlyGame/swatter_active.png", Rgb(255, 140, 40), -0.30f) && ok;
    ok = WriteFly(out) && ok;
    ok = WriteTrail(out) && ok;

    Canvas splat(64, 64);
    splat.Ellipse(32.0f, 32.0f, 22.0f, 16.0f, Rgb(150, 190, 40, 210));
    for (int n = 0; n < 7; n++)
    {
        const float a = static_cast<float>(n) * 0.9f;
        splat.Ellipse(32.0f + std::cos(a) * 24.0f, 32.0f + std::sin(a) * 20.0f, 5.0f, 4.0f,
                      Rgb(150, 190, 40, 210));
    }
    splat.Commit();
    ok = out.WritePNG("images/FlyGame/splat.png", splat.Image()) && ok;
    ok = WriteBorder(out) && ok;
    ok = WriteBackground(out) && ok;
    return WriteSheet(out) && ok;
}

const WriterRegistration kRegistration("flygame", &WriteFlyGame);
} // namespace
} // namespace demodata
