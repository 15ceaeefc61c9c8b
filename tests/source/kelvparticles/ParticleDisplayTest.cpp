// Particles in a real window under the virtual display: the same particles drawn through the 3D path and
// through the software path, read back from the window and compared.
#include "kelvparticles/kelvParticleSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DisplayTestSupport.h"
#include "HeadlessApp.h"
#include "SceneSupport.h"
#include "display/D3DInterface.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"

namespace
{
using Kelv::kelvParticleSystem;
using Kelv::kelvParticleSystemInfo;

class ParticleDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mApp.mWidth = 800;
        mApp.mHeight = 600;
        mWindow = gmtest::MakeGameWindow(800, 600);
        if (mWindow == nullptr)
            GTEST_SKIP() << "no display to make a window on";
        mDisplay = mApp.mDDInterface;
    }

    void TearDown() override
    {
        if (mDisplay != nullptr)
            mDisplay->Cleanup();
        gmtest::DestroyGameWindow(mWindow);
    }

    void Start(bool is3D)
    {
        mDisplay->mIs3D = is3D;
        ASSERT_EQ(mDisplay->Init(mWindow, true), Vexa::DDInterface::RESULT_OK) << mDisplay->mErrorString;
        ASSERT_EQ(mDisplay->mIs3D, is3D);
    }

    // Draws the systems over a plain background and returns the frame the window shows.
    std::vector<uint32_t> Frame(const std::vector<std::unique_ptr<kelvParticleSystem>>& systems)
    {
        Vexa::Graphics g(mDisplay->GetScreenImage());
        g.SetColor(Vexa::Color(40, 48, 56));
        g.FillRect(0, 0, 800, 600);
        for (const auto& system : systems)
            system->Render(&g);
        EXPECT_TRUE(mDisplay->Redraw(nullptr));
        std::vector<uint32_t> pixels(800 * 600);
        EXPECT_TRUE(DDReadShownPixels(0, 0, 800, 600, pixels.data()));
        return pixels;
    }

    gmtest::HeadlessApp mApp;
    WindowRef mWindow = nullptr;
    Vexa::DDInterface* mDisplay = nullptr;
};

TEST_F(ParticleDisplayTest, BothPathsDrawTheSameParticles)
{
    // A round 16 x 16 dot with a soft edge: turned or not, it looks the same.
    std::vector<uint32_t> texels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const int d2 = (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15);
            texels[static_cast<size_t>(y * 16 + x)] =
                static_cast<uint32_t>(d2 >= 196 ? 0 : 255 - d2 * 255 / 196) << 24 | 0xFFFFFF;
        }
    Vexa::DDImage sprite(mDisplay);
    sprite.SetBits(texels.data(), 16, 16, true);
    kelvParticleSystem registrar("no/such/file.psi", nullptr, 20.0f, true);

    std::vector<std::unique_ptr<kelvParticleSystem>> systems;
    Kelv::Random_Seed(777);
    for (int additive : {0, 1})
    {
        kelvParticleSystemInfo d;
        d.mImage = &sprite;
        d.mEmissionRate = 200;
        d.mSystemLifetime = -1;
        d.mParticleLifeMin = 3;
        d.mParticleLifeMax = 5;
        d.mSpread = 6.2831853f;
        d.mSpeedMin = 1;
        d.mSpeedMax = 6;
        d.mSizeStart = 0.8f;
        d.mSizeEnd = 2.5f;
        d.mSizeVariation = 1;
        d.mSpinEnd = 4;
        d.mColorStart = Kelv::kelvColor(1, 0.7f, 0.2f, 1);
        d.mColorEnd = Kelv::kelvColor(0.2f, 0.5f, 1, 0.3f);
        d.mColorVariation = 0.5f;
        systems.push_back(std::make_unique<kelvParticleSystem>(&d, 20.0f));
        systems.back()->mAdditive = additive;
        systems.back()->FireAt(additive ? 560.0f : 240.0f, 300);
        systems.back()->Transpose(0, additive ? -40.0f : 40.0f);
        for (int step = 0; step < 20; ++step)
            systems.back()->Update(0.05f);
        ASSERT_EQ(systems.back()->GetParticlesAlive(), 200);
    }

    Start(true);
    const std::vector<uint32_t> frame3D = Frame(systems);
    mDisplay->Cleanup();
    Start(false);
    const std::vector<uint32_t> frameSoftware = Frame(systems);

    const std::string folder = gmtest::ArtefactFolder();
    gmtest::WritePng(folder + "particles_3d.png", frame3D.data(), 800, 600);
    gmtest::WritePng(folder + "particles_software.png", frameSoftware.data(), 800, 600);

    // The 3D path filters the sprites and places them to the fraction of a pixel; the software path takes
    // the nearest texel at whole pixels (the additive ones, right half, stretched without turning): the
    // soft edges of overlapping sprites sit up to a pixel apart, the pictures are the same. The software
    // variants also leave out texels of alpha 8 or less, so the faintest fringe of each sprite stays unlit.
    for (int half : {0, 1})
    {
        SCOPED_TRACE(half == 0 ? "normal" : "additive");
        std::vector<uint32_t> a = frame3D;
        std::vector<uint32_t> b = frameSoftware;
        const uint32_t background3D = frame3D[0];
        const uint32_t backgroundSoftware = frameSoftware[0];
        int lit3D = 0;
        int litSoftware = 0;
        for (int i = 0; i < 800 * 600; ++i)
        {
            if ((i % 800 < 400) != (half == 0))
            {
                a[static_cast<size_t>(i)] = background3D;
                b[static_cast<size_t>(i)] = backgroundSoftware;
                continue;
            }
            lit3D += frame3D[i] != background3D ? 1 : 0;
            litSoftware += frameSoftware[i] != backgroundSoftware ? 1 : 0;
        }
        const gmtest::FrameDifference difference = gmtest::CompareFrames(a, b, 800, 600);
        EXPECT_LT(difference.mMean, half == 0 ? 2.0 : 3.5);
        EXPECT_GT(lit3D, 5000);
        EXPECT_LE(litSoftware, lit3D);
        EXPECT_GE(litSoftware, lit3D * 8 / 10);
        EXPECT_GT(difference.mDistinctColours, 1000);
    }
}
} // namespace
