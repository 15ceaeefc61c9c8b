// Runs tools/render-scene and checks probe pixels of its PNG against values worked out from the drawing
// rules: exact for fills, outlines, lines, blits, additive blits and text; within 2 per channel inside
// resampled areas (stretched, rotated and matrix draws), where filtering may round.
#include "ImageReaders.h"

#include "../../tools/RenderScene.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
using Vexa::Color;

// Packs channels as 0xAARRGGBB with alpha forced to 0xFF, so Px(200, 0, 0) is 0xFFC80000 and can
// be compared directly with the pixels At returns.
uint32_t Px(int r, int g, int b)
{
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

uint32_t Px(const Color& c)
{
    return Px(c.mRed, c.mGreen, c.mBlue);
}

// The grey-tint path of the normal blit for an opaque source over an opaque destination pixel.
uint32_t GreyOver(const Color& d, const Color& s, int k, int ca)
{
    // Follows the blit's arithmetic with both alphas opaque: for ca 128, a is 128, aNew stays 255,
    // f is 128 and g is 128, so the two sides get roughly equal weight.
    const int a = (255 * ca) / 255;
    const int aNew = 255 + ((255 - 255) * a) / 255;
    const int f = (a * 255) / aNew;
    const int g = 256 - f;
    // k scales the source before blending; k 255 turns a 255 channel into 254, so full tint still
    // loses one step.
    const int rs = (s.mRed * k) >> 8;
    const int bs = (s.mBlue * k) >> 8;
    const int r = (d.mRed * g + rs * f) >> 8;
    const int gr = (d.mGreen * g + ((s.mGreen * k * f) >> 8)) >> 8;
    // Blue shifts each product down before adding, unlike red, so its result can fall one below
    // what red's single shift would give for the same inputs.
    const int b = ((d.mBlue * g) >> 8) + ((bs * f) >> 8);
    return Px(r, gr, b);
}

// Additive blit, white colour, opaque source: channels added and saturated.
uint32_t Add(const Color& d, const Color& s)
{
    // Clamps each sum at 255, so a channel that overflows saturates instead of wrapping into the
    // next byte.
    auto t = [](int v) { return v > 255 ? 255 : v; };
    return Px(t(d.mRed + s.mRed), t(d.mGreen + s.mGreen), t(d.mBlue + s.mBlue));
}

class RenderSceneTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Renders the scene once for the whole suite and loads the PNG into sImage; both tests
        // read that one image.
        const std::string dir = gmtest::MakeTempDir("scene");
        const std::string path = dir + "/scene.png";
        // Single quotes keep a temp path with spaces as one shell argument.
        const std::string cmd = std::string(GM_BINARY_DIR) + "/render-scene '" + path + "'";
        // A failed ASSERT here only leaves SetUpTestSuite early, with sImage still null, so each
        // test checks sImage before probing.
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        sImage.reset(ImageLib::GetPNGImage(path));
    }

    // Row-major lookup: pixel (x, y) sits at y times the width plus x in the bit array.
    static uint32_t At(int x, int y) { return sImage->GetBits()[y * sImage->GetWidth() + x]; }

    // Compares all four bytes, alpha included, and allows at most 2 apart in each; anything more
    // fails.
    static bool Near(uint32_t a, uint32_t b)
    {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2)
                return false;
        return true;
    }

    static std::unique_ptr<ImageLib::Image> sImage;
};

// The static member needs this out-of-class definition to link.
std::unique_ptr<ImageLib::Image> RenderSceneTest::sImage;

// One probe: a label for the failure message, a pixel position and the exact 0xAARRGGBB value
// expected there.
struct Probe
{
    const char* mWhat;
    int mX, mY;
    uint32_t mExpected;
};
} // namespace

TEST_F(RenderSceneTest, ExactProbes)
{
    ASSERT_NE(sImage, nullptr);
    // The size is checked first because every probe position assumes an 800 by 600 image.
    ASSERT_EQ(sImage->GetWidth(), 800);
    ASSERT_EQ(sImage->GetHeight(), 600);
    const uint32_t bg = Px(scene::BACKGROUND);
    const Probe probes[] = {
        {"background", 790, 590, bg},
        {"fill inside", 70, 50, Px(200, 0, 0)},
        {"fill last pixel", 119, 79, Px(200, 0, 0)},
        {"fill right of", 120, 50, bg},
        {"fill left of", 19, 50, bg},
        {"outline corner", 140, 20, Px(0, 200, 0)},
        {"outline far corner", 240, 80, Px(0, 200, 0)},
        {"outline right side", 240, 50, Px(0, 200, 0)},
        {"outline inside", 190, 50, bg},
        {"outline past", 241, 50, bg},
        {"line start", 260, 20, Px(255, 255, 255)},
        {"line end", 360, 20, Px(255, 255, 255)},
        {"line past end", 361, 20, bg},
        {"vertical line end", 260, 90, Px(255, 255, 255)},
        {"opaque top left", 30, 130, Px(scene::QUAD[0])},
        {"opaque top right", 50, 130, Px(scene::QUAD[1])},
        {"opaque bottom left", 30, 150, Px(scene::QUAD[2])},
        {"opaque last pixel", 59, 159, Px(scene::QUAD[3])},
        {"opaque past", 60, 160, bg},
        {"translucent red", 90, 130, GreyOver(scene::BACKGROUND, scene::QUAD[0], 255, 128)},
        {"translucent green", 110, 130, GreyOver(scene::BACKGROUND, scene::QUAD[1], 255, 128)},
        {"translucent blue", 90, 150, GreyOver(scene::BACKGROUND, scene::QUAD[2], 255, 128)},
        {"translucent yellow", 110, 150, GreyOver(scene::BACKGROUND, scene::QUAD[3], 255, 128)},
        {"additive", 160, 140, Add(scene::BACKGROUND, Color(100, 50, 0))},
        {"stretched past", 280, 140, bg},
        {"mirrored into a memory image draws nothing", 320, 140, bg},
        {"rotated corner cut away", 382, 122, bg},
        {"matrix below", 500, 155, bg},
        {"text T", 22, 223, Px(scene::TEXT_COLOR)},
        {"text gap", 25, 223, bg},
        {"text red", 47, 223, Px(255, 0, 0)},
        {"text above padding", 22, 219, bg},
        {"text second line after oldclr", 22, 235, Px(scene::TEXT_COLOR)},
        {"text second line second word", 47, 235, Px(scene::TEXT_COLOR)},
        {"box corner", 605, 225, Px(scene::BOX_CORNER)},
        {"box top edge", 650, 225, Px(scene::BOX_EDGE)},
        {"box left edge", 605, 250, Px(scene::BOX_EDGE)},
        {"box centre", 650, 250, Px(scene::BOX_CENTRE)},
        {"box far corner", 695, 285, Px(scene::BOX_CORNER)},
        {"box right of", 701, 250, bg},
        {"box below", 650, 291, bg},
    };
    // EXPECT rather than ASSERT, so every wrong probe is reported and not just the first.
    for (const Probe& p : probes)
        EXPECT_EQ(At(p.mX, p.mY), p.mExpected) << p.mWhat << " at " << p.mX << "," << p.mY;
}

TEST_F(RenderSceneTest, ResampledProbes)
{
    ASSERT_NE(sImage, nullptr);
    const Probe probes[] = {
        {"stretched top left", 220, 140, Px(scene::QUAD[0])},
        {"stretched top right", 260, 140, Px(scene::QUAD[1])},
        {"stretched bottom left", 220, 180, Px(scene::QUAD[2])},
        {"stretched bottom right", 270, 190, Px(scene::QUAD[3])},
        {"rotated centre", 400, 140, Px(0, 0, 255)},
        {"rotated tip above the square", 400, 116, Px(0, 0, 255)},
        {"matrix centre", 500, 140, Px(0, 255, 0)},
        {"matrix stretched part", 525, 140, Px(0, 255, 0)},
    };
    // On failure the message also gives the pixel actually read, in hex, next to the probe's
    // label.
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(At(p.mX, p.mY), p.mExpected))
            << p.mWhat << " at " << p.mX << "," << p.mY << ": " << std::hex << At(p.mX, p.mY);
}
