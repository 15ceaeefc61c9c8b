// Writes the particle-system files the game names (".psi" under data/particles) and the textures they
// name (images/particles): ambient effects for the hallway and the screens, fountains, sparks and bursts.
// Textures are white shapes with soft alpha; the particles tint them.
#include <cmath>
#include <string>
#include <vector>

#include "../PsiWriter.h"
#include "demodata/Art.h"
#include "demodata/DemoData.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
// Directions and spreads below are in radians, so a spread of 2 * kPi sends particles out in every
// direction.
constexpr float kPi = 3.14159265f;

// ---- Textures ----

enum class Shape
{
    Glow,   // soft round light
    Spark,  // small light with a bright core
    Star,   // four-pointed star over a glow
    Bubble, // thin ring with a highlight
    Cloud,  // soft fractal puff
    Flake,  // small rounded square (confetti)
    Drop    // round drop with a darker rim
};

// One texture to paint: mSize is both the width and the height of its square canvas, and mFile
// gets ".png" added when it is written, which is the path the effects below name.
struct TextureRow
{
    const char* mFile; // under the data folder, without extension
    int mSize;
    Shape mShape;
};

// Each row becomes one PNG. "glow" and "dust" share the Glow shape and differ only in size (32 and
// 12 pixels), so the same soft light is stored at two sizes.
const TextureRow kTextures[] = {
    {"images/particles/glow", 32, Shape::Glow},   {"images/particles/spark", 16, Shape::Spark},
    {"images/particles/star", 32, Shape::Star},   {"images/particles/bubble", 24, Shape::Bubble},
    {"images/particles/cloud", 96, Shape::Cloud}, {"images/particles/dust", 12, Shape::Glow},
    {"images/particles/flake", 10, Shape::Flake}, {"images/particles/drop", 14, Shape::Drop},
};

// Every shape is drawn in white around the centre mid, with s as the full size, so that alpha
// alone carries the shape and the particle colours tint it. Commit comes last, before
// WriteParticles reads the canvas image.
void PaintTexture(Canvas& c, const TextureRow& row)
{
    const float s = static_cast<float>(row.mSize);
    const float mid = s / 2.0f;
    const uint32_t white = Rgb(255, 255, 255);
    switch (row.mShape)
    {
    case Shape::Glow:
        c.Glow(mid, mid, mid, white);
        break;
    case Shape::Spark:
        // A faint full-size halo at alpha 160 under a fully white core at 45% of the radius.
        c.Glow(mid, mid, mid, WithAlpha(white, 160));
        c.Glow(mid, mid, mid * 0.45f, white);
        break;
    case Shape::Star:
        c.Glow(mid, mid, mid * 0.6f, WithAlpha(white, 140));
        // Eight points: the four tips at the middle of each edge, with the inner corners 0.09·s
        // off the centre on both axes. At size 32 that is about 2.9 pixels, so each arm is about
        // 5.8 pixels thick where it meets the centre.
        c.Polygon({mid, 0, mid + s * 0.09f, mid - s * 0.09f, s, mid, mid + s * 0.09f, mid + s * 0.09f, mid, s,
                   mid - s * 0.09f, mid + s * 0.09f, 0, mid, mid - s * 0.09f, mid - s * 0.09f},
                  WithAlpha(white, 230));
        break;
    case Shape::Bubble:
        c.Ellipse(mid, mid, mid - 1.0f, mid - 1.0f, WithAlpha(white, 200));
        c.Ellipse(mid, mid, mid - 2.5f, mid - 2.5f, WithAlpha(white, 0));
        c.Glow(mid, mid, mid - 2.5f, WithAlpha(white, 50));
        // The highlight sits up and to the left of the centre: for the 24-pixel bubble it is at
        // (8.4, 7.8) with a size of 3.6.
        c.Glow(mid * 0.7f, mid * 0.65f, s * 0.15f, WithAlpha(white, 230));
        break;
    case Shape::Cloud:
        // The puff is worked out per pixel. Dividing dy by 0.7·mid makes it an ellipse wider than
        // tall (48 by 33.6 pixels on the 96-pixel cloud). Falloff reaches 0 at that ellipse and
        // goes negative outside it, so the clamp there gives alpha 0. Inside, the noise varies the
        // density, and alpha never goes above 220.
        for (int y = 0; y < row.mSize; ++y)
            for (int x = 0; x < row.mSize; ++x)
            {
                const float dx = (static_cast<float>(x) - mid) / mid;
                const float dy = (static_cast<float>(y) - mid) / (mid * 0.7f);
                const float falloff = 1.0f - std::sqrt(dx * dx + dy * dy);
                const float puff = falloff * (0.6f + 0.8f * Fractal(x * 0.06f, y * 0.06f, 77, 4));
                const int alpha = static_cast<int>(std::fmin(1.0f, std::fmax(0.0f, puff)) * 220.0f);
                c.Set(x, y, Rgb(255, 255, 255, alpha));
            }
        break;
    case Shape::Flake:
        c.RoundRect(Vexa::TRect<int>(1, 1, row.mSize - 2, row.mSize - 2), 2, white);
        break;
    case Shape::Drop:
        // A light grey body at alpha 235 with a white glow shifted up and left, so the rim stays
        // darker than the centre once tinted.
        c.Ellipse(mid, mid, mid - 0.5f, mid - 0.5f, Rgb(200, 200, 200, 235));
        c.Glow(mid * 0.8f, mid * 0.75f, mid * 0.55f, white);
        break;
    }
    c.Commit();
}

// ---- Effects ----

struct Effect
{
    const char* mFile;    // under the data folder
    const char* mTexture; // texture path, or null: the caller draws with its own picture
    float mX, mY;         // position record
    // Written to the file as the additive flag, 1 or 0.
    bool mAdditive;
    // The emitter settings, handed whole to PsiWriter.
    Kelv::kelvParticleSystemInfo mInfo;
};

// Sets only the emission rate and the lifetimes. Every other field keeps the type's default unless
// Motion, Looks or a direct assignment changes it. A system lifetime of -1 is used for the effects
// that run without end, and small positive values such as 0.12 for the bursts.
Kelv::kelvParticleSystemInfo Emitter(int rate, float lifetime, float lifeMin, float lifeMax)
{
    Kelv::kelvParticleSystemInfo d;
    d.mEmissionRate = rate;
    d.mSystemLifetime = lifetime;
    d.mParticleLifeMin = lifeMin;
    d.mParticleLifeMax = lifeMax;
    return d;
}

// Direction (0 up, growing clockwise), spread, speed range in pixels per step, gravity range per second.
void Motion(Kelv::kelvParticleSystemInfo& d, float direction, float spread, float speedMin, float speedMax,
            float gravityMin, float gravityMax)
{
    d.mDirection = direction;
    d.mSpread = spread;
    d.mSpeedMin = speedMin;
    d.mSpeedMax = speedMax;
    d.mGravityMin = gravityMin;
    d.mGravityMax = gravityMax;
}

// Size, spin and alpha variation are the same for every effect (0.4, 0.5 and 0.3). spinEnd
// defaults to 0, so only the effects that pass it turn.
void Looks(Kelv::kelvParticleSystemInfo& d, float sizeStart, float sizeEnd, Kelv::kelvColor start,
           Kelv::kelvColor end, float colorVariation, float spinEnd = 0.0f)
{
    d.mSizeStart = sizeStart;
    d.mSizeEnd = sizeEnd;
    d.mSizeVariation = 0.4f;
    d.mSpinEnd = spinEnd;
    d.mSpinVariation = 0.5f;
    d.mColorStart = start;
    d.mColorEnd = end;
    d.mColorVariation = colorVariation;
    d.mAlphaVariation = 0.3f;
}

// The list is built afresh on each call. add copies the settings into the vector, so an emitter
// can be changed after it is added and then added again as a variant, as the fountain and spark
// pairs are.
std::vector<Effect> Effects()
{
    using Kelv::kelvColor;
    std::vector<Effect> effects;
    auto add = [&](const char* file, const char* texture, float x, float y, bool additive,
                   Kelv::kelvParticleSystemInfo d) {
        effects.push_back({file, texture, x, y, additive, d});
    };

    // Ambient effects, running without end from where the file puts them.
    auto dust = Emitter(16, -1, 6, 10);
    // Any direction, with gravity between -0.4 and 0.4 and a small tangential pull either way, so
    // the dust drifts about instead of falling.
    Motion(dust, 0, 2 * kPi, 0.4f, 1.8f, -0.4f, 0.4f);
    dust.mTangentialAccelMin = -0.3f;
    dust.mTangentialAccelMax = 0.3f;
    Looks(dust, 0.8f, 1.6f, kelvColor(1, 0.95f, 0.8f, 0.7f), kelvColor(1, 0.9f, 0.7f, 0), 0.2f);
    add("data/particles/Hallway.psi", "images/particles/dust.png", 400, 330, true, dust);

    auto menu = Emitter(24, -1, 2.5f, 4.5f);
    Motion(menu, 0, 1.4f, 0.8f, 2.2f, -1, 0.5f);
    Looks(menu, 0.8f, 0.2f, kelvColor(1, 0.85f, 0.4f, 1), kelvColor(1, 0.4f, 0.1f, 0), 0.3f, 3);
    add("data/particles/main_menu.psi", "images/particles/star.png", 400, 590, true, menu);

    auto scores = Emitter(16, -1, 2, 3.5f);
    Motion(scores, 0, 2 * kPi, 0.3f, 1.2f, -0.5f, 0.5f);
    Looks(scores, 0.7f, 0.1f, kelvColor(1, 1, 0.7f, 1), kelvColor(1, 0.7f, 0.2f, 0), 0.2f, 2);
    add("data/particles/high_scores.psi", "images/particles/star.png", 300, 70, true, scores);

    auto confetti = Emitter(40, -1, 4, 7);
    // A direction of kPi points straight down, since 0 is up and angles grow clockwise. The flakes
    // start at y = -10, above the screen, and gravity of 1 to 3 pulls them on down.
    Motion(confetti, kPi, 1.6f, 0.5f, 2.5f, 1, 3);
    Looks(confetti, 1, 0.8f, kelvColor(1, 0.2f, 0.3f, 1), kelvColor(0.2f, 0.4f, 1, 0.6f), 1, 6);
    add("data/particles/game_over_win.psi", "images/particles/flake.png", 400, -10, false, confetti);

    auto clouds = Emitter(1, -1, 40, 50);
    // Just past kPi / 2, which is to the right and slightly down. The clouds start at x = -60,
    // left of the screen, and drift across it; their 40 to 50 life lets them reach the other side.
    Motion(clouds, kPi / 2 + 0.1f, 0.5f, 1.0f, 1.8f, -0.02f, 0.02f);
    Looks(clouds, 1.6f, 2.2f, kelvColor(1, 1, 1, 0.75f), kelvColor(0.95f, 0.95f, 1, 0.55f), 0.05f);
    add("data/particles/Clouds.psi", "images/particles/cloud.png", -60, 140, false, clouds);

    // Effects that follow something the game moves: the fisher's hook, a burning letter (the flies' trail is
    // the fly game's own, FlyGameWriter.cpp).
    auto bubbles = Emitter(14, -1, 1.5f, 2.5f);
    // Negative gravity (-3 to -1) makes the bubbles rise from the hook.
    Motion(bubbles, 0, 0.7f, 0.3f, 0.9f, -3, -1);
    Looks(bubbles, 0.5f, 0.9f, kelvColor(0.8f, 0.95f, 1, 0.9f), kelvColor(0.8f, 0.95f, 1, 0), 0.1f);
    add("data/particles/grapple_bubbles.psi", "images/particles/bubble.png", 0, 0, false, bubbles);

    // The credits draw these with a picture of the letter and set the additive flag themselves.
    auto flame = Emitter(22, -1, 0.4f, 0.8f);
    Motion(flame, 0, 0.5f, 0.3f, 0.8f, -2, -0.5f);
    Looks(flame, 1, 0.6f, kelvColor(1, 0.65f, 0.2f, 0.9f), kelvColor(1, 0.1f, 0, 0), 0.3f, 1);
    // No texture, so WriteParticles skips the Texture call for this file.
    add("data/particles/burning_letter.psi", nullptr, 0, 0, false, flame);

    // Bursts that end by themselves (the managers delete them once their particles are gone).
    auto fountain = Emitter(120, 3, 2.5f, 3.5f);
    // Aimed 0.3 radians right of straight up from the left edge (x 40), with gravity of 6 to 8
    // bringing the sparks back down. The system lifetime of 3 ends it.
    Motion(fountain, 0.3f, 0.3f, 13, 17, 6, 8);
    Looks(fountain, 1.3f, 0.4f, kelvColor(1, 0.9f, 0.4f, 1), kelvColor(1, 0.3f, 0.1f, 0), 0.3f);
    add("data/particles/last_item_fountain_left.psi", "images/particles/spark.png", 40, 600, true, fountain);
    // Only the direction changes for the right-hand copy at x 760. The left one, already pushed,
    // keeps its 0.3.
    fountain.mDirection = -0.3f;
    add("data/particles/last_item_fountain_right.psi", "images/particles/spark.png", 760, 600, true,
        fountain);

    auto spark = Emitter(400, 0.12f, 0.3f, 0.6f);
    Motion(spark, 0, 2 * kPi, 2, 5, 4, 8);
    Looks(spark, 0.8f, 0.2f, kelvColor(1, 1, 0.7f, 1), kelvColor(1, 0.5f, 0, 0), 0.2f);
    add("data/particles/fuse_spark.psi", "images/particles/spark.png", 0, 0, true, spark);
    // fuse_spark_1 is a stronger variant: twice the rate, a faster top speed and a larger start
    // size, with everything else inherited from fuse_spark.
    spark.mEmissionRate = 800;
    spark.mSpeedMax = 6;
    spark.mSizeStart = 1.3f;
    add("data/particles/fuse_spark_1.psi", "images/particles/spark.png", 0, 0, true, spark);

    auto pop = Emitter(500, 0.08f, 0.3f, 0.6f);
    Motion(pop, 0, 2 * kPi, 2, 5, 0, 2);
    Looks(pop, 1, 0.2f, kelvColor(1, 1, 1, 1), kelvColor(1, 0.6f, 0.2f, 0), 0.6f, 4);
    add("data/particles/match3_explode.psi", "images/particles/star.png", 0, 0, false, pop);

    auto letter = Emitter(400, 0.1f, 0.4f, 0.8f);
    Motion(letter, 0, 2 * kPi, 1, 3.5f, -1, 1);
    Looks(letter, 0.9f, 0.3f, kelvColor(0.7f, 0.9f, 1, 1), kelvColor(0.3f, 0.6f, 1, 0), 0.3f);
    add("data/particles/fish_letter_explode.psi", "images/particles/bubble.png", 0, 0, false, letter);

    auto firework = Emitter(300, 0.2f, 0.8f, 1.4f);
    Motion(firework, 0, 2 * kPi, 1.5f, 4, -2, 0);
    Looks(firework, 0.7f, 1.1f, kelvColor(1, 0.3f, 0.6f, 1), kelvColor(0.3f, 0.9f, 1, 0), 1);
    add("data/particles/firework_bubbles.psi", "images/particles/bubble.png", 0, 0, true, firework);

    auto splat = Emitter(300, 0.08f, 0.3f, 0.6f);
    // Strong gravity (10 to 16) so the splat drops at once, drawn with normal blending in a muddy
    // green.
    Motion(splat, 0, 2 * kPi, 1, 3, 10, 16);
    Looks(splat, 0.9f, 0.5f, kelvColor(0.45f, 0.6f, 0.15f, 1), kelvColor(0.3f, 0.35f, 0.1f, 0), 0.2f);
    add("data/particles/fly_die.psi", "images/particles/drop.png", 0, 0, false, splat);

    return effects;
}

// Writes the textures first, then the effects. The first write that fails returns false at once,
// so the files after it are not written.
bool WriteParticles(Output& out)
{
    for (const TextureRow& row : kTextures)
    {
        Canvas canvas(row.mSize, row.mSize);
        PaintTexture(canvas, row);
        if (!out.WritePNG(std::string(row.mFile) + ".png", canvas.Image()))
            return false;
    }
    for (const Effect& e : Effects())
    {
        psifile::PsiWriter file(e.mInfo);
        // Position and Additive are chained on the writer. Texture is set only when the effect
        // names one.
        file.Position(e.mX, e.mY).Additive(e.mAdditive ? 1 : 0);
        if (e.mTexture != nullptr)
            file.Texture(e.mTexture);
        // The writer's bytes are copied from the string into the byte vector that Output takes.
        const std::string& bytes = file.Bytes();
        if (!out.WriteBytes(e.mFile, std::vector<uint8_t>(bytes.begin(), bytes.end())))
            return false;
    }
    return true;
}

// Pairs the name "particles" with WriteParticles.
static const WriterRegistration kRegistration("particles", &WriteParticles);
} // namespace
} // namespace demodata
