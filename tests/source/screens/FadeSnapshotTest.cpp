// The fade's snapshot in a real window: the frame last presented, through the 3D path and the software
// path, copied into a picture the transition owns.
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "ShellTestSupport.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "screens/FadeTransition.h"

namespace
{
// windowed false: the picture is shown scaled into the desktop-size window's letterbox, and the
// snapshot is sampled back to 800 x 600 (probes away from edges, which scaling blends).
void SnapshotHoldsTheLastFrame(bool is3D, bool windowed)
{
    gmtest::ShellTestApp app;
    WindowRef window = gmtest::MakeGameWindow(800, 600);
    if (window == nullptr)
        GTEST_SKIP() << "no display";
    Vexa::DDInterface* display = app.mDDInterface;
    display->mIs3D = is3D;
    ASSERT_EQ(display->Init(window, windowed), Vexa::DDInterface::RESULT_OK);
    ASSERT_EQ(display->mIs3D, is3D);

    // Left half red, right half blue, a green square at (100, 100).
    {
        Vexa::Graphics g(display->GetScreenImage());
        g.SetColor(Vexa::Color(255, 0, 0));
        g.FillRect(0, 0, 400, 600);
        g.SetColor(Vexa::Color(0, 0, 255));
        g.FillRect(400, 0, 400, 600);
        g.SetColor(Vexa::Color(0, 255, 0));
        g.FillRect(100, 100, 50, 50);
    }
    ASSERT_TRUE(display->Redraw(nullptr));

    {
        Transitions::FadeTransition fade;
        ASSERT_NE(fade.mSnapshot, nullptr);
        EXPECT_NE(fade.mSnapshot->mSurface, display->mDrawSurface) << "the snapshot owns its pixels";
        ASSERT_EQ(fade.mSnapshot->mWidth, 800);
        ASSERT_EQ(fade.mSnapshot->mHeight, 600);
        const uint32_t* bits = fade.mSnapshot->GetBits();
        struct Probe
        {
            int x;
            int y;
            uint32_t color;
        };
        const Probe edges[] = {{0, 0, 0xFFFF0000u},     {399, 599, 0xFFFF0000u}, {400, 0, 0xFF0000FFu},
                               {799, 599, 0xFF0000FFu}, {100, 100, 0xFF00FF00u}, {150, 150, 0xFFFF0000u}};
        const Probe inside[] = {{10, 10, 0xFFFF0000u},   {390, 590, 0xFFFF0000u}, {410, 10, 0xFF0000FFu},
                                {790, 590, 0xFF0000FFu}, {125, 125, 0xFF00FF00u}, {160, 160, 0xFFFF0000u}};
        for (const Probe& p : inside)
            EXPECT_PRED2(gmtest::NearColor, bits[p.y * 800 + p.x], p.color) << p.x << ", " << p.y;
        if (windowed)
        {
            for (const Probe& p : edges)
                EXPECT_PRED2(gmtest::NearColor, bits[p.y * 800 + p.x], p.color) << p.x << ", " << p.y;
        }
        EXPECT_NE(display->mDrawSurface, nullptr) << "the display has its surface back";
    }
    display->Cleanup();
    gmtest::DestroyGameWindow(window);
}
} // namespace

TEST(FadeSnapshot, HoldsTheLastFrameOnThe3DPath)
{
    SnapshotHoldsTheLastFrame(true, true);
}

TEST(FadeSnapshot, HoldsTheLastFrameOnTheSoftwarePath)
{
    SnapshotHoldsTheLastFrame(false, true);
}

TEST(FadeSnapshot, HoldsTheLastFrameShownScaledInFullScreen)
{
    SnapshotHoldsTheLastFrame(true, false);
}
