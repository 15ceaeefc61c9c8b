// Drawing particle systems through Graphics: pixels lit in software, one matrix draw per particle on the
// 3D path, stretched additive sprites without it, clipping, transposition and the graphics state after.
#include "kelvparticles/kelvParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "HeadlessApp.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "graphics/VexaMatrix3.h"

namespace
{
using Kelv::kelvParticleSystem;
using Kelv::kelvParticleSystemInfo;

// A destination that records the matrix and stretch blits it is asked for instead of drawing them.
class RecordingImage : public Vexa::MemoryImage
{
public:
    struct Call
    {
        bool matrix;
        float x, y;
        Vexa::VexaMatrix3 m;
        Vexa::TRect<int> dest;
        Vexa::Color color;
        int drawMode;
    };
    std::vector<Call> mCalls;

    RecordingImage() { Create(800, 600); }

    void BltMatrix(Vexa::Image*, float x, float y, const Vexa::VexaMatrix3& m, const Vexa::TRect<int>&,
                   const Vexa::Color& color, int drawMode, const Vexa::TRect<int>&, bool) override
    {
        mCalls.push_back({true, x, y, m, {}, color, drawMode});
    }
    void StretchBlt(Vexa::Image*, const Vexa::TRect<int>& dest, const Vexa::TRect<int>&,
                    const Vexa::TRect<int>&, const Vexa::Color& color, int drawMode, bool) override
    {
        Vexa::VexaMatrix3 none;
        none.LoadIdentity();
        mCalls.push_back({false, 0, 0, none, dest, color, drawMode});
    }
};

class ParticleRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A 1 x 1 white texture that says it has alpha, so the variants the systems register draw it.
        const uint32_t white = 0xFFFFFFFFu;
        mTexture.SetBits(&white, 1, 1, true);
        mTexture.SetImageMode(false, true);
        // As in the game, a system loaded from a file comes first and registers the variants through which
        // particles are drawn without the 3D path; systems copied from descriptions register nothing.
        kelvParticleSystem fromFile("no/such/effect.psi", nullptr, 20.0f, true);
    }

    // A system whose particles spread from (400, 300) at 1 to 3 pixels per step, 100 per step.
    std::unique_ptr<kelvParticleSystem> Spray(Vexa::DDImage* image, int steps)
    {
        kelvParticleSystemInfo d;
        d.mImage = image;
        d.mEmissionRate = 2000;
        d.mSystemLifetime = -1;
        d.mParticleLifeMin = d.mParticleLifeMax = 100;
        d.mSpread = 6.2831853f;
        d.mSpeedMin = 1;
        d.mSpeedMax = 3;
        d.mSizeStart = d.mSizeEnd = 1;
        d.mColorStart = d.mColorEnd = Kelv::kelvColor(1, 0.5f, 0, 1);
        auto system = std::make_unique<kelvParticleSystem>(&d, 20.0f);
        Kelv::Random_Seed(4242);
        system->FireAt(400, 300);
        for (int i = 0; i < steps; ++i)
            system->Update(0.05f);
        return system;
    }

    // Places particles by hand: still, white, at the given spots with the given size and spin.
    void Place(kelvParticleSystem& system, const std::vector<std::pair<float, float>>& spots, float size = 1,
               float spin = 0, float age = 0)
    {
        for (size_t i = 0; i < spots.size(); ++i)
        {
            Kelv::kelvParticle& p = system.mParticles[i];
            p.mLocation = Kelv::kelvVector(spots[i].first, spots[i].second);
            p.mSize = size;
            p.mSpin = spin;
            p.mAge = age;
            p.mColor = Kelv::kelvColor(1, 1, 1, 1);
        }
        system.mParticlesAlive = static_cast<int>(spots.size());
    }

    gmtest::HeadlessApp mApp;
    Vexa::DDImage mTexture{mApp.mDDInterface};
};

TEST_F(ParticleRenderTest, SoftwarePathLightsThePixelUnderEachParticle)
{
    auto system = Spray(&mTexture, 12);
    ASSERT_EQ(system->GetParticlesAlive(), 500);

    Vexa::MemoryImage screen;
    screen.Create(800, 600);
    std::fill(screen.GetBits(), screen.GetBits() + 800 * 600, 0xFF000000u);
    screen.SetImageMode(false, false); // opaque, as a screen is
    Vexa::Graphics g(&screen);
    system->Render(&g);

    // The colour packs to 0xFFFF7F00; the variant modulates the white texel by it, each lane times 255 / 256
    // truncated, and writes it opaque.
    const uint32_t lit = 0xFF000000u | (255u * 255u >> 8) << 16 | (127u * 255u >> 8) << 8;
    std::set<std::pair<int, int>> expected;
    for (int i = 0; i < system->GetParticlesAlive(); ++i)
    {
        const Kelv::kelvVector& at = system->mParticles[i].mLocation;
        // A particle on a pixel boundary could light either neighbour; the others light the pixel they lie
        // in.
        const float fx = at.x - std::floor(at.x), fy = at.y - std::floor(at.y);
        if (fx < 0.01f || fx > 0.99f || fy < 0.01f || fy > 0.99f)
            continue;
        expected.emplace(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)));
    }
    ASSERT_GT(expected.size(), 300u);
    const uint32_t* pixels = screen.GetBits();
    for (auto [x, y] : expected)
        EXPECT_EQ(pixels[y * 800 + x], lit) << x << "," << y;
    int litCount = 0;
    for (int i = 0; i < 800 * 600; ++i)
        litCount += pixels[i] == lit ? 1 : 0;
    EXPECT_GE(litCount, static_cast<int>(expected.size()));
    EXPECT_LE(litCount, system->GetParticlesAlive());
}

TEST_F(ParticleRenderTest, ThreeDPathMakesOneTransformedDrawPerParticle)
{
    mApp.mDDInterface->mIs3D = true;
    kelvParticleSystemInfo d;
    d.mImage = &mTexture;
    kelvParticleSystem system(&d, 20.0f);
    Place(system, {{10.25f, 20.5f}, {700.75f, 5.125f}, {-3, 650}}, 2.5f, 0.8f, 1.5f);
    system.Transpose(7, -4);

    RecordingImage screen;
    Vexa::Graphics g(&screen);
    system.Render(&g);
    mApp.mDDInterface->mIs3D = false;

    ASSERT_EQ(screen.mCalls.size(), 3u);
    const float angle = 0.8f * 1.5f;
    for (size_t i = 0; i < 3; ++i)
    {
        const RecordingImage::Call& c = screen.mCalls[i];
        EXPECT_TRUE(c.matrix);
        // Centred on the particle plus the transposition, to the fraction of a pixel.
        EXPECT_EQ(c.x, system.mParticles[i].mLocation.x + 7);
        EXPECT_EQ(c.y, system.mParticles[i].mLocation.y - 4);
        // Turned by spin times age, then scaled by the size.
        EXPECT_NEAR(c.m.m00, 2.5f * std::cos(angle), 1e-5f);
        EXPECT_NEAR(c.m.m01, 2.5f * std::sin(angle), 1e-5f);
        EXPECT_NEAR(c.m.m10, -2.5f * std::sin(angle), 1e-5f);
        EXPECT_NEAR(c.m.m11, 2.5f * std::cos(angle), 1e-5f);
        EXPECT_EQ(c.color, Vexa::Color(255, 255, 255, 255));
    }
}

TEST_F(ParticleRenderTest, AdditiveSpritesWithoutTheThreeDPathAreStretchedUnrotated)
{
    const uint32_t texels[8] = {};
    Vexa::DDImage wide(mApp.mDDInterface);
    wide.SetBits(texels, 4, 2, true);
    kelvParticleSystemInfo d;
    d.mImage = &wide;
    kelvParticleSystem system(&d, 20.0f);
    system.mAdditive = 1;
    Place(system, {{100.5f, 50.25f}, {-7.5f, 3}}, 2.5f, 3.0f, 1.0f);
    system.Transpose(1, 2);

    RecordingImage screen;
    Vexa::Graphics g(&screen);
    system.Render(&g);
    ASSERT_EQ(screen.mCalls.size(), 2u);
    // Width 4 x 2.5 = 10 and height 2 x 2.5 = 5, centred on the particle and truncated toward zero:
    // left = (int)(x + 1 - 5), top = (int)(y + 2 - 2.5).
    const Vexa::TRect<int> expected[] = {{96, 49, 10, 5}, {-11, 2, 10, 5}};
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(screen.mCalls[i].matrix);
        EXPECT_EQ(screen.mCalls[i].dest, expected[i]);
        EXPECT_EQ(screen.mCalls[i].drawMode, 1);
    }
}

TEST_F(ParticleRenderTest, DrawModeFollowsTheAdditiveFlagAndStateIsRestored)
{
    struct Case
    {
        int additive;
        int callerMode;
        int drawnMode;
    };
    // Flags 0 and 1 choose the mode; any other nonzero flag turns the caller's mode around.
    const Case cases[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}, {2, 0, 1}, {2, 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.additive << " " << c.callerMode);
        kelvParticleSystemInfo d;
        d.mImage = &mTexture;
        kelvParticleSystem system(&d, 20.0f);
        system.mAdditive = c.additive;
        Place(system, {{50, 50}});
        system.mParticles[0].mColor = Kelv::kelvColor(0.2f, 0.4f, 0.6f, 0.8f);

        RecordingImage screen;
        Vexa::Graphics g(&screen);
        g.SetDrawMode(c.callerMode);
        g.SetColor(Vexa::Color(1, 2, 3, 4));
        g.SetColorizeImages(true);
        system.Render(&g);
        ASSERT_EQ(screen.mCalls.size(), 1u);
        EXPECT_EQ(screen.mCalls[0].drawMode, c.drawnMode);
        // 0.2, 0.4, 0.6, 0.8 times 255, truncated.
        EXPECT_EQ(screen.mCalls[0].color, Vexa::Color(51, 102, 153, 204));
        EXPECT_EQ(g.GetDrawMode(), c.callerMode);
        EXPECT_EQ(g.GetColor(), Vexa::Color(1, 2, 3, 4));
        EXPECT_FALSE(g.GetColorizeImages());
    }
}

TEST_F(ParticleRenderTest, ClipPolygonHidesParticlesOutsideIt)
{
    kelvParticleSystemInfo d;
    d.mImage = &mTexture;
    kelvParticleSystem system(&d, 20.0f);
    // Inside the triangle (0, 0), (400, 0), (0, 300) after the transposition of (10, 10), and outside.
    Place(system, {{50, 50}, {300, 200}, {-20, 100}, {150, 60}, {380, 5}, {5, 285}});
    system.Transpose(10, 10);
    struct Case
    {
        std::vector<std::pair<int, int>> polygon;
        std::vector<float> drawnX;
    };
    const Case cases[] = {
        {{{0, 0}, {400, 0}, {0, 300}}, {60, 160}},
        {{{0, 0}, {400, 0}}, {60, 310, -10, 160, 390, 15}}, // two points clip nothing
        {{}, {60, 310, -10, 160, 390, 15}},
    };
    for (const Case& c : cases)
    {
        system.mClipPolygon.clear();
        for (auto [x, y] : c.polygon)
            system.mClipPolygon.emplace_back(x, y);
        RecordingImage screen;
        Vexa::Graphics g(&screen);
        system.Render(&g);
        std::vector<float> drawnX;
        for (const auto& call : screen.mCalls)
            drawnX.push_back(call.x);
        EXPECT_EQ(drawnX, c.drawnX);
        // The closing point is gone again.
        EXPECT_EQ(system.mClipPolygon.size(), c.polygon.size());
    }
    EXPECT_EQ(system.GetParticlesAlive(), 6);
}

TEST_F(ParticleRenderTest, NoImageDrawsNothing)
{
    kelvParticleSystemInfo d;
    kelvParticleSystem system(&d, 20.0f);
    Place(system, {{50, 50}});
    RecordingImage screen;
    Vexa::Graphics g(&screen);
    g.SetColorizeImages(true);
    system.Render(&g);
    EXPECT_TRUE(screen.mCalls.empty());
    EXPECT_TRUE(g.GetColorizeImages());
}
} // namespace
