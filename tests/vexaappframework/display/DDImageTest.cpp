// Display images: the scene drawn on the screen image without the 3D path is what the window shows; colour
// keys, read-back, change counts and the choice of drawing path.
#include "display/DDImage.h"

#include "display/DDInterface.h"
#include "DisplayTestSupport.h"
#include "graphics/Graphics.h"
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
    Vexa::Graphics g(screen);
    g.SetColor(Color(20, 40, 90));
    g.FillRect(0, 0, 800, 600);
    g.SetColor(Color(230, 180, 20));
    g.FillRect(50, 60, 200, 120);
    g.SetColor(Color(255, 255, 255, 128));
    g.FillRect(100, 100, 300, 200);

    // An opaque picture: a gradient.
    std::vector<uint32_t> gradient(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            gradient[y * 64 + x] =
                0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5) << 8 | 0x80;
    auto picture = MakeImage(mDisplay, 64, 48, gradient);
    g.DrawImage(picture.get(), 400, 300);

    // A colour-keyed sprite: a red cross on transparent black, kept on its own surface with a key.
    std::vector<uint32_t> cross(16 * 16, 0u);
    for (int i = 0; i < 16; ++i)
        cross[7 * 16 + i] = cross[i * 16 + 7] = 0xFFFF0000u;
    auto sprite = MakeImage(mDisplay, 16, 16, cross);
    ASSERT_NE(sprite->GetSurface(), nullptr);
    EXPECT_EQ(sprite->mSurface->mColorKeyEnabled, 1u);
    sprite->DeleteAllNonSurfaceData();
    g.DrawImage(sprite.get(), 600, 100);

    g.SetColor(Color(0, 255, 0));
    g.DrawLine(10, 500, 700, 500); // horizontal: a fill
    g.SetColor(Color(0, 255, 255));
    g.DrawLine(20, 400, 20, 580); // vertical: a fill
    g.SetColor(Color(255, 0, 255));
    g.DrawLine(100, 550, 600, 420); // slanted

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
    EXPECT_EQ(at(5, 5), 0xFF132759u); // an opaque fill writes each channel less one
    EXPECT_EQ(at(60, 70), 0xFFE5B313u);
    EXPECT_EQ(at(400, 300), 0xFF000080u);
    EXPECT_EQ(at(463, 347), 0xFFFCEB80u);
    EXPECT_EQ(at(607, 100), 0xFFFF0000u); // the sprite's cross
    EXPECT_EQ(at(600, 100), 0xFF132759u); // its key shows the background
    EXPECT_EQ(at(300, 500), 0xFF00FE00u);
    EXPECT_EQ(at(20, 450), 0xFF00FEFEu);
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
    EXPECT_EQ(pixel, 0xFFC70909u); // an opaque fill writes each channel less one
}
} // namespace

namespace
{
// Display images on a display that has a DirectDraw object but no window: surfaces are made and drawn in
// software only.
class SurfaceImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mDisplay = mApp.mDDInterface;
        mDisplay->mDD = new DIRECTDRAW2();
        mDisplay->SetPixelFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF);
    }

    gmtest::HeadlessApp mApp;
    DDInterface* mDisplay = nullptr;
};

TEST_F(SurfaceImageTest, ColourKeyedImageReadsBackTransparent)
{
    const std::vector<uint32_t> bits = {0x00000000u, 0xFF102030u, 0x00FFFFFFu, 0xFFFFFFFFu};
    auto image = MakeImage(mDisplay, 2, 2, bits);
    ASSERT_NE(image->GetSurface(), nullptr);
    EXPECT_EQ(image->mSurface->mColorKeyEnabled, 1u);
    EXPECT_EQ(image->mSurface->mColorKey, 0u); // the first transparent pixel as stored
    EXPECT_EQ(image->mSurface->mPixels[0], 0u);
    EXPECT_EQ(image->mSurface->mPixels[1], 0xFF102030u);
    EXPECT_EQ(image->mSurface->mPixels[2], 0u); // every transparent pixel is written as the key
    EXPECT_EQ(image->mSurface->mPixels[3], 0xFFFFFFFFu);

    image->DeleteAllNonSurfaceData();
    const uint32_t* back = image->GetBits();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back[0] >> 24, 0u);
    EXPECT_EQ(back[1], 0xFF102030u);
    EXPECT_EQ(back[2] >> 24, 0u);
    EXPECT_EQ(back[3], 0xFFFFFFFFu);
    EXPECT_EQ(back[4], Vexa::MEMORYCHECK_ID);
}

TEST_F(SurfaceImageTest, KeyMovesToAFreeColourWhenAnOpaquePixelUsesIt)
{
    const std::vector<uint32_t> bits = {0x00000000u, 0xFF000000u, 0xFF000002u, 0x00000000u};
    auto image = MakeImage(mDisplay, 2, 2, bits);
    ASSERT_NE(image->GetSurface(), nullptr);
    EXPECT_EQ(image->mSurface->mColorKey, 0x000001u);
    EXPECT_EQ(image->mSurface->mPixels[0], 0x000001u);
    EXPECT_EQ(image->mSurface->mPixels[1], 0xFF000000u);
    EXPECT_EQ(image->mSurface->mPixels[3], 0x000001u);
    image->DeleteAllNonSurfaceData();
    EXPECT_EQ(image->GetBits()[0], 0x000001u);
    EXPECT_EQ(image->GetBits()[1], 0xFF000000u);
}

TEST_F(SurfaceImageTest, ImagesWithPartialAlphaGetNoSurface)
{
    auto image = MakeImage(mDisplay, 1, 2, {0x80FFFFFFu, 0xFF000000u});
    EXPECT_EQ(image->GetSurface(), nullptr);
    EXPECT_FALSE(image->LockSurface());
    EXPECT_EQ(image->mLockCount, 0);
}

TEST_F(SurfaceImageTest, SurfaceDrawingCountsAsAChange)
{
    auto image = MakeImage(mDisplay, 4, 4, std::vector<uint32_t>(16, 0xFF0000FFu));
    const int before = image->mChangeCount;
    image->FillRect(TRect<int>(1, 1, 2, 2), Color(255, 0, 0), 0);
    ASSERT_NE(image->mSurface, nullptr); // an opaque image on a 2D display is drawn on its surface
    EXPECT_EQ(image->mBits, nullptr);    // which then holds the only copy
    EXPECT_GT(image->mChangeCount, before);
    const uint32_t* back = image->GetBits();
    EXPECT_EQ(back[0], 0xFF0000FFu);
    EXPECT_EQ(back[5], 0xFFFE0000u); // an opaque fill writes 255 as 254
}

TEST_F(SurfaceImageTest, TransparentImagesDrawInMemory)
{
    std::vector<uint32_t> bits(16, 0xFF0000FFu);
    bits[0] = 0;
    auto image = MakeImage(mDisplay, 4, 4, bits);
    image->FillRect(TRect<int>(1, 1, 2, 2), Color(255, 0, 0), 0);
    EXPECT_EQ(image->mSurface, nullptr);
    ASSERT_NE(image->mBits, nullptr);
    EXPECT_EQ(image->mBits[5], 0xFFFF0000u);
}

// Records the rectangles that reach FillRect.
class FillRecorder : public DDImage
{
public:
    using DDImage::DDImage;
    void FillRect(const TRect<int>& rect, const Color& color, int drawMode) override
    {
        mFills.push_back(rect);
    }
    std::vector<TRect<int>> mFills;
};

TEST_F(SurfaceImageTest, AxisAlignedLinesBecomeFills)
{
    FillRecorder image(mDisplay);
    image.SetBits(std::vector<uint32_t>(20 * 20, 0xFF000000u).data(), 20, 20);
    image.DrawLine(10.7, 5.2, 3.2, 5.2, Color::White, 0);
    image.DrawLine(4.9, 4.9, 4.9, 4.9, Color::White, 0);
    image.DrawLine(2.5, 9.8, 2.5, 1.1, Color::White, 0);
    ASSERT_EQ(image.mFills.size(), 3u);
    EXPECT_EQ(image.mFills[0], TRect<int>(3, 5, 8, 1));
    EXPECT_EQ(image.mFills[1], TRect<int>(4, 4, 1, 1));
    EXPECT_EQ(image.mFills[2], TRect<int>(2, 1, 1, 9));
}

TEST_F(SurfaceImageTest, NestedLocksLockTheSurfaceOnce)
{
    auto image = MakeImage(mDisplay, 2, 2, std::vector<uint32_t>(4, 0xFF123456u));
    ASSERT_TRUE(image->LockSurface());
    ASSERT_TRUE(image->LockSurface());
    EXPECT_EQ(image->mLockCount, 2);
    EXPECT_EQ(image->mLockedSurfaceDesc.lpSurface, image->mSurface->mPixels);
    image->mSurface->mDirty = 0;
    image->UnlockSurface();
    EXPECT_EQ(image->mSurface->mDirty, 0u);
    image->UnlockSurface();
    EXPECT_EQ(image->mSurface->mDirty, 1u);
    EXPECT_EQ(image->mLockCount, 0);
}

TEST_F(SurfaceImageTest, HandedInSurfacesStayTheGiversAndCheck3DNeedsTheDrawingSurface)
{
    auto surfaceOwner = MakeImage(mDisplay, 3, 3, std::vector<uint32_t>(9, 0xFF010203u));
    DIRECTDRAWSURFACE3* surface = surfaceOwner->GetSurface();
    ASSERT_NE(surface, nullptr);
    {
        DDImage wrapper(mDisplay);
        wrapper.SetSurface(surface);
        EXPECT_EQ(wrapper.GetWidth(), 3);
        wrapper.PurgeBits();
        wrapper.DeleteExtraBuffers();
        EXPECT_EQ(wrapper.mSurface, surface);
        EXPECT_FALSE(DDImage::Check3D(&wrapper));
        mDisplay->mDrawSurface = surface;
        mDisplay->mIs3D = true;
        EXPECT_TRUE(DDImage::Check3D(static_cast<Vexa::Image*>(&wrapper)));
        EXPECT_FALSE(wrapper.LockSurface());
        mDisplay->mIs3D = false;
        mDisplay->mDrawSurface = nullptr;
    }
    EXPECT_EQ(surfaceOwner->mSurface, surface); // the wrapper did not release it
    EXPECT_EQ(surface->mPixels[4], 0xFF010203u);
    EXPECT_FALSE(DDImage::Check3D(static_cast<Vexa::Image*>(nullptr)));
    Vexa::MemoryImage plain(&mApp);
    EXPECT_FALSE(DDImage::Check3D(&plain));
}
} // namespace

namespace
{
TEST_F(ScreenTest, SoftwareCursorIsCentredOnItsPositionAndLeavesTheFrame)
{
    Vexa::Graphics g(mDisplay->GetScreenImage());
    g.SetColor(Color(20, 40, 90));
    g.FillRect(0, 0, 800, 600);
    auto cursor = MakeImage(mDisplay, 32, 32, std::vector<uint32_t>(32 * 32, 0xFFFF0000u));
    EXPECT_TRUE(mDisplay->SetCursorImage(cursor.get()));
    EXPECT_FALSE(mDisplay->SetCursorImage(cursor.get()));
    mDisplay->mNextCursorX = 100;
    mDisplay->mNextCursorY = 100;
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_FALSE(mDisplay->mHasOldCursorArea); // the area under the cursor went back into the frame

    std::vector<uint32_t> shown(64 * 64);
    ASSERT_TRUE(DDReadShownPixels(68, 68, 64, 64, shown.data()));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const bool inCursor = x >= 16 && x < 48 && y >= 16 && y < 48; // drawn at (84, 84)
            ASSERT_EQ(shown[y * 64 + x] == 0xFFFF0000u, inCursor) << x << ", " << y;
        }
    // The drawing surface keeps no cursor.
    EXPECT_NE(mDisplay->mDrawSurface->mPixels[90 * 800 + 90] & 0x00FFFFFFu, 0xFF0000u);
    EXPECT_TRUE(mDisplay->SetCursorImage(nullptr));
}
} // namespace

// A program without a display (a fuzz target, a tool) still loads pictures into display images: they stay
// memory images of the application.
TEST(DDImageWithoutDisplayTest, PixelsMadeIntoAnImageWithoutADisplayStayInMemory)
{
    gmtest::HeadlessApp app;
    const std::vector<uint32_t> bits = {0xFF102030u, 0x00000000u, 0x80FFFFFFu, 0xFFFFFFFFu};
    DDImage image(nullptr);
    image.SetBits(bits.data(), 2, 2, true);
    EXPECT_EQ(image.mDDInterface, nullptr);
    EXPECT_EQ(image.GetSurface(), nullptr);
    ASSERT_NE(image.GetBits(), nullptr);
    EXPECT_EQ(std::vector<uint32_t>(image.GetBits(), image.GetBits() + 4), bits);
}
