// Matrix and textured-triangle blits onto display images drawn in software: the locked 32-bit surface takes
// the same pixels as a memory image forced opaque.
#include "display/DDImage.h"

#include "display/DDInterface.h"
#include "HeadlessApp.h"
#include "graphics/MemoryImage.h"
#include "rasterizer/SWTri.h"
#include "graphics/VexaMatrix3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using Vexa::Color;
using Vexa::DDImage;
using Vexa::MemoryImage;
using Vexa::TRect;

class DDImageMatrixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vexa::SWTri_AddAllDrawTriFuncs();
        mApp.mDDInterface->mDD = new DIRECTDRAW2();
        mApp.mDDInterface->SetPixelFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF);

        // An opaque background with a pattern, the same in both destinations.
        for (int i = 0; i < kSize * kSize; ++i)
            mBackground[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x030507) % 0xFFFFFFu;
        // A source with transparent, translucent and opaque texels.
        const uint32_t alphas[] = {0x00, 0x08, 0x40, 0x80, 0xEF, 0xF0, 0xFF, 0xFF};
        std::vector<uint32_t> texels(8 * 8);
        for (int i = 0; i < 64; ++i)
            texels[i] = alphas[i % 8] << 24 | static_cast<uint32_t>(i * 0x0B1D2F) % 0xFFFFFFu;
        mSource.SetBits(texels.data(), 8, 8, true);
    }

    // Two fresh destinations over the background: a memory image forced opaque, a display image on its
    // surface.
    void MakeDestinations(MemoryImage& memory, DDImage& display)
    {
        memory.SetBits(mBackground.data(), kSize, kSize, true);
        memory.SetImageMode(false, false);
        display.SetBits(mBackground.data(), kSize, kSize, true);
        ASSERT_NE(display.GetSurface(), nullptr);
    }

    void ExpectSame(MemoryImage& memory, DDImage& display)
    {
        EXPECT_EQ(display.mBits, nullptr); // the surface holds the picture
        const uint32_t* drawn = memory.GetBits();
        const uint32_t* shown = display.GetBits();
        int changed = 0;
        for (int i = 0; i < kSize * kSize; ++i)
        {
            ASSERT_EQ(drawn[i], shown[i]) << "pixel " << i % kSize << "," << i / kSize;
            changed += drawn[i] != mBackground[i];
        }
        EXPECT_GT(changed, 20);
    }

    // Draws the source through `matrix` into a memory image forced opaque and into a display image on its
    // surface, and expects the same pixels.
    void ExpectSamePixels(const Vexa::VexaMatrix3& matrix, const Color& colour, bool blend)
    {
        MemoryImage memory;
        DDImage display(mApp.mDDInterface);
        MakeDestinations(memory, display);
        const TRect<int> clip(2, 3, kSize - 5, kSize - 4);
        const TRect<int> src(0, 0, 8, 8);
        memory.BltMatrix(&mSource, 16.3f, 15.7f, matrix, clip, colour, 0, src, blend);
        display.BltMatrix(&mSource, 16.3f, 15.7f, matrix, clip, colour, 0, src, blend);
        ExpectSame(memory, display);
    }

    static constexpr int kSize = 32;
    gmtest::HeadlessApp mApp;
    MemoryImage mSource;
    std::vector<uint32_t> mBackground = std::vector<uint32_t>(kSize * kSize);
};

TEST_F(DDImageMatrixTest, SurfaceTakesTheSamePixelsAsAnOpaqueMemoryImage)
{
    Vexa::VexaMatrix3 m;
    m.LoadIdentity();
    const double angle = 0.6;
    m.m00 = static_cast<float>(1.7 * std::cos(angle));
    m.m01 = static_cast<float>(-1.7 * std::sin(angle));
    m.m10 = static_cast<float>(1.3 * std::sin(angle));
    m.m11 = static_cast<float>(1.3 * std::cos(angle));
    for (bool blend : {false, true})
    {
        ExpectSamePixels(m, Color::White, blend);
        ExpectSamePixels(m, Color(200, 120, 255, 150), blend);
    }
}

TEST_F(DDImageMatrixTest, TexturedTrianglesTooWithVertexColours)
{
    const Vexa::TriVertex triangles[2][3] = {
        {{1.5f, 2.0f, 0.0f, 0.0f, 0xFFFFFFFFu},
         {29.0f, 6.5f, 1.0f, 0.2f, 0x80FF8040u},
         {8.0f, 28.0f, 0.1f, 1.0f, 0xFF2060FFu}},
        {{30.0f, 30.0f, 1.0f, 1.0f, 0u}, {4.0f, 20.0f, 0.0f, 0.6f, 0u}, {25.0f, 1.0f, 0.9f, 0.0f, 0u}}};
    for (bool blend : {false, true})
    {
        MemoryImage memory;
        DDImage display(mApp.mDDInterface);
        MakeDestinations(memory, display);
        const TRect<int> clip(0, 0, kSize, kSize);
        memory.BltTrianglesTex(&mSource, triangles, 2, clip, Color(255, 255, 255, 200), 0, 0.5f, -0.25f,
                               blend);
        display.BltTrianglesTex(&mSource, triangles, 2, clip, Color(255, 255, 255, 200), 0, 0.5f, -0.25f,
                                blend);
        ExpectSame(memory, display);
    }
}
} // namespace
