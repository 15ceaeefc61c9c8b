// Writes the match-3 game's and the mini-games hall's own files: the match-3 tuning file, its piece
// pictures (the default set, and a first-level folder holding only some pieces, so the others come from
// the default set), the meter and the background, and the particle files of the piece explosions and the
// hall's fuse sparks with their spark texture.
#include <cmath>
#include <string>
#include <vector>

#include "../PsiWriter.h"
#include "demodata/Art.h"
#include "demodata/DemoData.h"
#include "demodata/ImageTable.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
constexpr int kMeterWidth = 24;
constexpr int kMeterHeight = 400;

// A playing card with a letter, drawn by the resource images' card painter.
bool WriteCard(Output& out, const std::string& file, const char* caption, uint32_t colour, const char* tag)
{
    const int size = 100;
    Canvas canvas(size, size);
    ImageRow row{tag, file.c_str(), size, size, 1, 1, "", PaintCard, caption, colour, Look::Normal};
    PaintCard(canvas, row, 0, Vexa::TRect<int>(0, 0, size, size));
    canvas.Commit();
    return out.WritePNG(file + ".png", canvas.Image());
}

bool WritePictures(Output& out)
{
    struct Card
    {
        const char* name;
        const char* caption;
        uint32_t colour;
    };
    const Card cards[] = {{"bandito", "B", 0xFFE070F0},
                          {"king", "K", 0xFFFF6040},
                          {"queen", "Q", 0xFF60E060},
                          {"jack", "J", 0xFF60B0FF}};
    bool ok = true;
    for (const Card& card : cards)
        ok =
            WriteCard(out, std::string("images/match3/") + card.name, card.caption, card.colour, card.name) &&
            ok;
    // The first level has its own king and jack in other colours; its bandito and queen are the defaults.
    ok = WriteCard(out, "images/match3/level0/king", "K", 0xFFFFC030, "level0 king") && ok;
    ok = WriteCard(out, "images/match3/level0/jack", "J", 0xFF40E0D0, "level0 jack") && ok;

    Canvas meter(kMeterWidth, kMeterHeight);
    meter.VerticalGradient(Vexa::TRect<int>(0, 0, kMeterWidth, kMeterHeight), Rgb(255, 230, 80),
                           Rgb(220, 60, 20));
    meter.Bevel(Vexa::TRect<int>(0, 0, kMeterWidth, kMeterHeight), 3, 0.4f);
    meter.Commit();
    ok = out.WritePNG("images/match3/progress_bar.png", meter.Image()) && ok;

    // Green felt, with the meter's empty trough drawn where the game fills the bar (at x 640, centred
    // beside the board: y 76 to 476), and a star at its top, the goal.
    Canvas background(800, 600);
    background.Textured(Vexa::TRect<int>(0, 0, 800, 600), Rgb(30, 90, 50), Texture::Fabric, 29);
    background.Vignette(Vexa::TRect<int>(0, 0, 800, 600), 0.5f);
    const Vexa::TRect<int> trough(640 - 5, 76 - 5, kMeterWidth + 10, kMeterHeight + 10);
    background.RoundRect(trough, 6, Rgb(200, 160, 80));
    background.Fill(Vexa::TRect<int>(640, 76, kMeterWidth, kMeterHeight), Rgb(20, 24, 20));
    for (int tick = 1; tick < 10; tick++)
        background.Fill(Vexa::TRect<int>(640 + kMeterWidth, 76 + tick * kMeterHeight / 10, 6, 2),
                        Rgb(200, 160, 80));
    const float starX = 640.0f + kMeterWidth / 2.0f;
    std::vector<float> star;
    for (int point = 0; point < 10; point++)
    {
        const float a = static_cast<float>(point) * 0.6283185f - 1.5707963f;
        const float radius = point % 2 == 0 ? 20.0f : 8.0f;
        star.push_back(starX + radius * std::cos(a));
        star.push_back(44.0f + radius * std::sin(a));
    }
    background.Polygon(star, Rgb(255, 215, 60));
    background.Commit();
    ok = out.WritePNG("images/match3/background.png", background.Image()) && ok;

    Canvas spark(16, 16);
    spark.Glow(8, 8, 8, Rgb(255, 255, 255));
    spark.Commit();
    return out.WritePNG("data/particles/spark.png", spark.Image()) && ok;
}

// The meter starts at 50 and wins above 999. A line of three adds 30 (10 a piece), a cascade of three
// rounds 50 more; the board's first filling settles with some free points, and the first level is won
// with about fifteen moves. Idle seconds cost 1 point on the first level and 9 on the last (0.6 a second
// and level, rounded up): about 25 points a move for a player who takes 4 seconds a move there.
bool WriteTuning(Output& out)
{
    return out.WriteText("data/GameTuning/Match3.xml",
                         "<Match3>\n"
                         "\t<Level>1</Level>\n"
                         "\t<Columns>6</Columns>\n"
                         "\t<Rows>6</Rows>\n"
                         "\t<MaxPieces>4</MaxPieces>\n"
                         "\t<BoardX>0</BoardX>\n"
                         "\t<BoardY>0</BoardY>\n"
                         "\t<Combo3Score>50</Combo3Score>\n"
                         "\t<Combo4Score>75</Combo4Score>\n"
                         "\t<Combo5Score>100</Combo5Score>\n"
                         "\t<Combo6Score>125</Combo6Score>\n"
                         "\t<UltimateComboScore>150</UltimateComboScore>\n"
                         "\t<PerPopMultiplier>10</PerPopMultiplier>\n"
                         "\t<ProgressDecayMultiplier>60</ProgressDecayMultiplier>\n"
                         "\t<ProgressDecayIntercept>0</ProgressDecayIntercept>\n"
                         "\t<Background>images/match3/background</Background>\n"
                         "</Match3>\n");
}

// A short burst of sparks flying out in every direction, fading from the start colour to the end colour.
Kelv::kelvParticleSystemInfo Burst(int rate, float seconds, float speed, Kelv::kelvColor start,
                                   Kelv::kelvColor end)
{
    Kelv::kelvParticleSystemInfo info;
    info.mEmissionRate = rate;
    info.mSystemLifetime = seconds;
    info.mParticleLifeMin = 0.3f;
    info.mParticleLifeMax = 0.7f;
    info.mSpread = 6.2831853f;
    info.mSpeedMin = speed * 0.5f;
    info.mSpeedMax = speed;
    info.mGravityMin = 40.0f;
    info.mGravityMax = 120.0f;
    info.mSizeStart = 1.0f;
    info.mSizeEnd = 0.3f;
    info.mSizeVariation = 0.3f;
    info.mColorStart = start;
    info.mColorEnd = end;
    info.mColorVariation = 0.1f;
    return info;
}

bool WriteParticles(Output& out)
{
    const Kelv::kelvColor yellow(1.0f, 0.9f, 0.4f, 1.0f);
    const Kelv::kelvColor red(1.0f, 0.3f, 0.1f, 0.0f);
    const Kelv::kelvColor white(1.0f, 1.0f, 1.0f, 1.0f);
    const Kelv::kelvColor blue(0.4f, 0.6f, 1.0f, 0.0f);
    const std::string texture = "data/particles/spark.png";
    bool ok = out.WriteText(
        "data/particles/fuse_spark.psi",
        psifile::PsiWriter(Burst(160, 0.3f, 3.0f, yellow, red)).Additive(1).Texture(texture).Bytes());
    ok = out.WriteText(
             "data/particles/fuse_spark_1.psi",
             psifile::PsiWriter(Burst(400, 0.6f, 5.0f, white, blue)).Additive(1).Texture(texture).Bytes()) &&
         ok;
    ok = out.WriteText("data/particles/match3_explode.psi",
                       psifile::PsiWriter(Burst(300, 0.15f, 4.0f, white, yellow))
                           .Additive(1)
                           .Texture(texture)
                           .Bytes()) &&
         ok;
    return ok;
}

bool WriteMiniGames(Output& out)
{
    bool ok = WriteTuning(out);
    ok = WritePictures(out) && ok;
    return WriteParticles(out) && ok;
}
} // namespace

static const WriterRegistration kRegistration("minigames", &WriteMiniGames);
} // namespace demodata
