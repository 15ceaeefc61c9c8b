// Display images: the scene drawn on the screen image without the 3D path is what the window shows; colour
// keys, read-back, change counts and the choice of drawing path.
#include "DDImage.h"

#include "DDInterface.h"
#include "DisplayTestSupport.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Vexa::Color;
using Vexa::DDImage;
using Vexa::DDInterface;
using Vexa::TRect;

// A display image holding the given pixels.
std::unique_ptr<DDImage> MakeImage(DDInterface* display, int width, int height,
                                   const std::vector<uint32_t>& bits)
{
    auto image = std::make_unique<DDImage>(display);
    image->SetBits(bits.data(), width, height);
    return image;
}

class ScreenTest : public ::testing::Test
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
        mDisplay->mIs3D = false;
        ASSERT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK) << mDisplay->mErrorString;
    }

    void TearDown() override
    {
        if (mDisplay != nullptr)
            mDisplay->Cleanup();
        gmtest::DestroyGameWindow(mWindow);
    }

    gmtest::HeadlessApp mApp;
    WindowRef mWindow = nullptr;
    DDInterface* mDisplay = nullptr;
};

TEST_F(ScreenTest, PresentedFrameEqualsTheDrawingSurface)
{
    DDImage* screen = mDisplay->GetScreenImage();
    ASSERT_NE(screen, nullptr);
    screen->FillRect(TRect<int>(0, 0, 800, 600), Color(20, 40, 90), 0);
    screen->FillRect(TRect<int>(50, 60, 200, 120), Color(230, 180, 20), 0);
    screen->FillRect(TRect<int>(100, 100, 300, 200), Color(255, 255, 255, 128), 0);

    // An opaque picture: a gradient.
    std::vector<uint32_t> gradient(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            gradient[y * 64 + x] =
                0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5) << 8 | 0x80;
    auto picture = MakeImage(mDisplay, 64, 48, gradient);
    screen->Blt(picture.get(), 400, 300, TRect<int>(0, 0, 64, 48), Color::White, 0);

    // A colour-keyed sprite: a red cross on transparent black, kept on its own surface with a key.
    std::vector<uint32_t> cross(16 * 16, 0u);
    for (int i = 0; i < 16; ++i)
        cross[7 * 16 + i] = cross[i * 16 + 7] = 0xFFFF0000u;
    auto sprite = MakeImage(mDisplay, 16, 16, cross);
    ASSERT_NE(sprite->GetSurface(), nullptr);
    EXPECT_EQ(sprite->mSurface->mColorKeyEnabled, 1u);
    sprite->DeleteAllNonSurfaceData();
    screen->Blt(sprite.get(), 600, 100, TRect<int>(0, 0, 16, 16), Color::White, 0);

    screen->DrawLine(10, 500, 700, 500, Color(0, 255, 0), 0);    // horizontal: a fill
    screen->DrawLine(20, 400, 20, 580, Color(0, 255, 255), 0);   // vertical: a fill
    screen->DrawLine(100, 550, 600, 420, Color(255, 0, 255), 0); // slanted

    ASSERT_TRUE(mDisplay->Redraw(nullptr));

    const uint32_t* surface = mDisplay->mDrawSurface->mPixels;
    std::vector<uint32_t> shown(800 * 600);
    ASSERT_TRUE(DDReadShownPixels(0, 0, 800, 600, shown.data()));
    gmtest::WritePng(gmtest::ArtefactFolder() + "display_scene.png", shown.data(), 800, 600);

    int mismatches = 0;
    for (int i = 0; i < 800 * 600; ++i)
        if (shown[i] != (surface[i] | 0xFF000000u) && mismatches++ < 5)
            ADD_FAILURE() << "pixel (" << i % 800 << ", " << i / 800 << ") shows " << std::hex << shown[i]
                          << " where the drawing surface holds " << surface[i];
    EXPECT_EQ(mismatches, 0);

    // The scene is what was drawn.
    auto at = [&](int x, int y) { return shown[y * 800 + x]; };
    EXPECT_EQ(at(5, 5), 0xFF14285Au);
    EXPECT_EQ(at(60, 70), 0xFFE6B414u);
    EXPECT_EQ(at(400, 300), 0xFF000080u);
    EXPECT_EQ(at(463, 347), 0xFFFCEB80u);
    EXPECT_EQ(at(607, 100), 0xFFFF0000u); // the sprite's cross
    EXPECT_EQ(at(600, 100), 0xFF14285Au); // its key shows the background
    EXPECT_EQ(at(300, 500), 0xFF00FF00u);
    EXPECT_EQ(at(20, 450), 0xFF00FFFFu);
    // The slanted line's blend is the software line's own; it shows magenta at its first point.
    EXPECT_GE((at(100, 550) >> 16) & 0xFF, 0xFEu);
    EXPECT_EQ((at(100, 550) >> 8) & 0xFF, 0u);
    EXPECT_GE(at(100, 550) & 0xFF, 0xFEu);
}

TEST_F(ScreenTest, ClippedPresentationAndFullScreenInitAgree)
{
    DDImage* screen = mDisplay->GetScreenImage();
    screen->FillRect(TRect<int>(0, 0, 800, 600), Color(200, 10, 10), 0);
    TRect<int> clip(10, 20, 30, 40);
    ASSERT_TRUE(mDisplay->Redraw(&clip));
    uint32_t pixel = 0;
    ASSERT_TRUE(DDReadShownPixels(15, 25, 1, 1, &pixel));
    EXPECT_EQ(pixel, 0xFFC80A0Au);
}
} // namespace
