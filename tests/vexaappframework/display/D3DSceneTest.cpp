// The 3D path in a real window under the virtual display: one scene drawn through the 3D path and through
// the software path, read back from the window and compared; images split into several texture pieces;
// failures recorded and the fall-back to 2D; pictures kept across re-initialisation; the device's context,
// blend mode, failed resets and textures asked for off the main thread.
#include "display/D3DInterface.h"

#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "DisplayTestSupport.h"
#include "graphics/Graphics.h"
#include "HeadlessApp.h"
#include "PlatformGL.h"
#include "PlatformWindow.h"
#include "SceneSupport.h"
#include "data/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
using Vexa::Color;
using Vexa::D3DInterface;
using Vexa::DDImage;
using Vexa::DDInterface;
using Vexa::TRect;

class D3DWindowTest : public ::testing::Test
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
        D3DInterface::mErrorString.clear();
    }

    void TearDown() override
    {
        IDirect3DDevice8::FailDrawsForTesting(0, 0);
        if (mDisplay != nullptr)
            mDisplay->Cleanup();
        gmtest::DestroyGameWindow(mWindow);
    }

    void Start(bool is3D)
    {
        mDisplay->mIs3D = is3D;
        ASSERT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK) << mDisplay->mErrorString;
        ASSERT_EQ(mDisplay->mIs3D, is3D);
    }

    std::vector<uint32_t> Shown()
    {
        std::vector<uint32_t> pixels(800 * 600);
        EXPECT_TRUE(DDReadShownPixels(0, 0, 800, 600, pixels.data()));
        return pixels;
    }

    gmtest::HeadlessApp mApp;
    WindowRef mWindow = nullptr;
    DDInterface* mDisplay = nullptr;
};

TEST_F(D3DWindowTest, SceneAgreesWithTheSoftwarePath)
{
    gmtest::SceneImages images(&mApp);

    Start(true);
    gmtest::DrawScene(mDisplay->GetScreenImage(), images, true);
    ASSERT_TRUE(mDisplay->Redraw(nullptr)) << D3DInterface::mErrorString;
    const std::vector<uint32_t> frame3D = Shown();

    Start(false);
    const std::vector<std::vector<int>> rotated =
        gmtest::DrawScene(mDisplay->GetScreenImage(), images, false);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    const std::vector<uint32_t> frame2D = Shown();

    const std::string folder = gmtest::ArtefactFolder();
    gmtest::WritePng(folder + "scene_3d.png", frame3D.data(), 800, 600);
    gmtest::WritePng(folder + "scene_software.png", frame2D.data(), 800, 600);

    const gmtest::FrameDifference difference = gmtest::CompareFrames(frame3D, frame2D, 800, 600, rotated);
    EXPECT_LT(difference.mMean, 2.0);
    EXPECT_LE(difference.mMaxAwayFromEdges, 8)
        << "at (" << difference.mWorstX << ", " << difference.mWorstY << ")";
    // The software rotation samples its source on a grid of its own; its translucent falloff sits up to a
    // pixel away from the filtered one.
    EXPECT_LE(difference.mMaxInBoxes, 16);
    // The scene is not blank: the comparison means something.
    EXPECT_GT(difference.mDistinctColours, 1000);
}

// A frame whose drawing equals that of the frame the window shows, from the same starting state, is not
// swapped again, and the window keeps showing it. Anything that may change what a frame shows has it drawn
// and swapped: other drawing in it, a picture whose pixels changed under the same drawing, the window
// system reporting a change. (The first repeat after such a frame starts from the state that frame left,
// which may differ from the state it started from: it may be swapped; the second is not.)
TEST_F(D3DWindowTest, AFrameThatDrawsAsTheShownOneIsNotSwappedAgain)
{
    gmtest::SceneImages images(&mApp);
    Start(true);
    Vexa::DDImage* screen = mDisplay->GetScreenImage();
    enum Swap
    {
        kKept,
        kSwapped,
        kEither
    };
    struct Step
    {
        const char* what;
        std::function<void()> change; // before the scene is drawn
        Swap swap;
    };
    const Step steps[] = {
        {"the first frame", [] {}, kSwapped},
        {"the same drawing", [] {}, kEither},
        {"the same drawing again", [] {}, kKept},
        {"a fill over the scene",
         [&] {
             screen->FillRect({10, 10, 40, 30}, Color(250, 20, 20), 0);
         },
         kSwapped},
        {"the scene without the fill", [] {}, kSwapped},
        {"the same drawing after the fill", [] {}, kEither},
        {"the same drawing again after the fill", [] {}, kKept},
        {"the background's pixels changed",
         [&]
         {
             uint32_t* bits = images.mBackground->GetBits();
             for (int x = 0; x < 800; ++x)
                 bits[300 * 800 + x] = 0xFF00FF00u;
             images.mBackground->BitsChanged();
         },
         kSwapped},
        {"the same drawing after the change", [] {}, kEither},
        {"the same drawing again after the change", [] {}, kKept},
        {"the window exposed", [&] { mWindow->NoteShownChanged(); }, kSwapped},
        {"the same drawing after the exposure", [] {}, kEither},
        {"the same drawing again after the exposure", [] {}, kKept},
        {"a timed redraw", [] { DDForgetShownFrame(); }, kSwapped},
    };
    std::vector<uint32_t> previous;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        gmtest::DrawScene(screen, images, true);
        const uint64_t before = mWindow->GetShownEpoch();
        ASSERT_TRUE(mDisplay->Redraw(nullptr)) << D3DInterface::mErrorString;
        const bool swapped = mWindow->GetShownEpoch() != before;
        if (step.swap != kEither)
        {
            EXPECT_EQ(swapped, step.swap == kSwapped);
        }
        const std::vector<uint32_t> shown = Shown();
        if (!swapped)
        {
            EXPECT_TRUE(shown == previous);
        }
        previous = shown;
    }
    // The changed row of the background shows (the scene draws the background at the top left, unscaled,
    // and leaves its left edge uncovered).
    EXPECT_EQ(previous[300 * 800 + 2] & 0x00FFFFFFu, 0x0000FF00u);
}

// A picture's texture is made at its first draw, from the pixels it holds then: loaded once, it keeps no copy
// of what its texture holds (that copy is for stores loaded again, such as the software display's frame).
TEST_F(D3DWindowTest, APictureIsLoadedOnceAndKeepsNoCopyOfItsTexture)
{
    gmtest::SceneImages images(&mApp);
    Start(true);
    for (int frame = 0; frame < 2; ++frame)
    {
        gmtest::DrawScene(mDisplay->GetScreenImage(), images, true);
        ASSERT_TRUE(mDisplay->Redraw(nullptr)) << D3DInterface::mErrorString;
    }
    for (const Vexa::DDImage* image : {images.mBackground, images.mSprite})
    {
        ASSERT_NE(image->mTextureData, nullptr);
        for (const auto& piece : image->mTextureData->mPieces)
        {
            ASSERT_NE(piece.mTexture, nullptr);
            EXPECT_NE(piece.mTexture->mTexture, 0u);
            EXPECT_EQ(piece.mTexture->mLoadedPixels, nullptr);
        }
    }
}

TEST_F(D3DWindowTest, ImageSplitIntoPiecesDrawsTheSameFrame)
{
    gmtest::SceneImages images(&mApp);
    Start(true);
    D3DInterface* d3d = mDisplay->mD3DInterface;
    EXPECT_GE(Vexa::gMaxTextureWidth, 512);

    gmtest::DrawScene(mDisplay->GetScreenImage(), images, true);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    const std::vector<uint32_t> onePiece = Shown();
    ASSERT_EQ(images.mBackground->mTextureData->mPieces.size(), 1u);

    // Forced small: every image is rebuilt from many pieces at its next draw.
    d3d->Cleanup();
    ASSERT_TRUE(d3d->InitFromDDInterface(mDisplay));
    Vexa::gMaxTextureWidth = 48;
    Vexa::gMaxTextureHeight = 48;
    gmtest::DrawScene(mDisplay->GetScreenImage(), images, true);
    ASSERT_TRUE(mDisplay->Redraw(nullptr)) << D3DInterface::mErrorString;
    const std::vector<uint32_t> pieces = Shown();
    const Vexa::TextureData* data = images.mBackground->mTextureData;
    EXPECT_EQ(data->mColumns, 17); // 800 = 16 x 48 + 32
    EXPECT_EQ(data->mRows, 13);    // 600 = 12 x 48 + 24
    gmtest::WritePng(gmtest::ArtefactFolder() + "scene_3d_pieces.png", pieces.data(), 800, 600);

    const gmtest::FrameDifference difference = gmtest::CompareFrames(pieces, onePiece, 800, 600);
    // Filtered sampling clamps at each piece's own edge, so rotated and stretched pictures may differ a
    // little along the seams.
    EXPECT_LE(difference.mMaxAwayFromEdges, 8)
        << "at (" << difference.mWorstX << ", " << difference.mWorstY << ")";
    EXPECT_LT(difference.mMean, 0.5);
}

TEST_F(D3DWindowTest, DrawFailureIsRecordedAndTheDisplayGoesOnIn2D)
{
    mApp.mRegKey = "Gravemont\\D3DTest";
    Start(true);
    DDImage* screen = mDisplay->GetScreenImage();
    // The failure code of the device: -1 is named DSERR_GENERIC.
    IDirect3DDevice8::FailDrawsForTesting(1, -1);
    screen->FillRect(TRect<int>(0, 0, 100, 100), Color(255, 0, 0), 0);
    EXPECT_EQ(D3DInterface::mErrorString, "DrawPrimitive (Rect): DSERR_GENERIC");
    std::string stored;
    ASSERT_TRUE(mApp.RegistryReadString("Test3D\\RuntimeError", &stored));
    EXPECT_EQ(stored, "DrawPrimitive (Rect): DSERR_GENERIC");

    EXPECT_FALSE(mDisplay->Redraw(nullptr));
    EXPECT_FALSE(mDisplay->mIs3D);

    // 2D from here on: the screen image draws in software and frames are shown.
    screen->FillRect(TRect<int>(0, 0, 800, 600), Color(20, 200, 90), 0);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    const std::vector<uint32_t> frame = Shown();
    const uint32_t shown = frame[300 * 800 + 400];
    EXPECT_NEAR(static_cast<int>((shown >> 16) & 0xFF), 20, 1);
    EXPECT_NEAR(static_cast<int>((shown >> 8) & 0xFF), 200, 1);
    EXPECT_NEAR(static_cast<int>(shown & 0xFF), 90, 1);
}

TEST_F(D3DWindowTest, PurgedImageKeepsItsPictureAcrossReinitialisation)
{
    Start(true);
    DDImage* image = new DDImage(mDisplay);
    std::vector<uint32_t> bits(64 * 32);
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFF);
    image->SetBits(bits.data(), 64, 32);
    image->mPurgeBitsWanted = true;

    Vexa::Graphics g(mDisplay->GetScreenImage());
    g.DrawImage(image, 10, 10);
    ASSERT_NE(image->mTextureData, nullptr);
    EXPECT_EQ(image->mBits, nullptr) << "purged once the textures exist";
    ASSERT_TRUE(mDisplay->Redraw(nullptr));

    // A window/full-screen switch rebuilds the display and drops every texture.
    Start(true);
    EXPECT_EQ(image->mTextureData, nullptr);
    const uint32_t* restored = image->GetBits();
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(std::equal(bits.begin(), bits.end(), restored));

    // And it draws again from new textures.
    Vexa::Graphics again(mDisplay->GetScreenImage());
    again.DrawImage(image, 0, 0);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    const std::vector<uint32_t> frame = Shown();
    EXPECT_EQ(frame[5 * 800 + 7], bits[5 * 64 + 7]);
    delete image;
}

TEST_F(D3DWindowTest, CleanupDestroysTheDevicesContext)
{
    Start(true);
    Platform::GLContext context = mDisplay->mD3DInterface->mDevice->mAGLContext;
    ASSERT_NE(context, nullptr);
    const int before = Platform::GetLiveGLContextCount();
    mDisplay->mD3DInterface->Cleanup();
    EXPECT_EQ(mDisplay->mD3DInterface->mDevice, nullptr);
    EXPECT_EQ(Platform::GetLiveGLContextCount(), before - 1);
    // A second clean-up (the destructor's) has nothing left to destroy.
    mDisplay->mD3DInterface->Cleanup();
    EXPECT_EQ(Platform::GetLiveGLContextCount(), before - 1);
}

TEST_F(D3DWindowTest, BlendModeGoesToTheDevicesContext)
{
    Start(true);
    DDImage* screen = mDisplay->GetScreenImage();
    screen->FillRect(TRect<int>(0, 0, 800, 600), Color(100, 0, 0), 0);
    // Another context current (the DirectDraw emulation's) must not receive the blend function.
    Platform::SetCurrentGLContext(g_DDraw->mContext);
    screen->FillRect(TRect<int>(0, 0, 200, 200), Color(0, 0, 100, 255), 1);
    Platform::SetCurrentGLContext(g_DDraw->mContext);
    screen->FillRect(TRect<int>(400, 0, 200, 200), Color(0, 0, 100, 128), 0);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    const std::vector<uint32_t> frame = Shown();
    EXPECT_EQ(frame[100 * 800 + 100], 0xFF640064u) << "additive keeps the red under it";
    const uint32_t normal = frame[100 * 800 + 500];
    EXPECT_NEAR(static_cast<int>((normal >> 16) & 0xFF), 50, 1);
    EXPECT_NEAR(static_cast<int>(normal & 0xFF), 50, 1);
}

TEST_F(D3DWindowTest, FailedResetRefusesDrawingUntilAGoodReset)
{
    Start(true);
    IDirect3DDevice8* device = mDisplay->mD3DInterface->mDevice;
    D3DPRESENT_PARAMETERS params = {};
    params.BackBufferWidth = 800;
    params.BackBufferHeight = 600;
    params.Windowed = 1;
    IDirect3DDevice8::FailNextContextForTesting();
    EXPECT_EQ(device->Reset(&params), -2);
    EXPECT_EQ(device->mAGLContext, nullptr);
    _D3DTLVERTEX vertices[3] = {};
    device->SetVertexShader(0x1C4);
    EXPECT_LT(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, 0), 0);
    EXPECT_LT(device->SetTexture(0, nullptr), 0);
    EXPECT_LT(device->Clear(0, nullptr, 1, 0, 1.0f, 0), 0);
    EXPECT_LT(device->Present(nullptr, nullptr, nullptr, nullptr), 0);

    // No textures can be made meanwhile: an image that wants its pixels purged keeps them.
    DDImage* image = new DDImage(mDisplay);
    const std::vector<uint32_t> bits(8 * 8, 0xFF102030u);
    image->SetBits(bits.data(), 8, 8);
    image->mPurgeBitsWanted = true;
    D3DInterface::mErrorString.clear();
    EXPECT_FALSE(mDisplay->mD3DInterface->CreateImageTexture(image));
    EXPECT_NE(image->mBits, nullptr);
    EXPECT_EQ(D3DInterface::mErrorString.rfind("SetTexture NULL: ", 0), 0u) << D3DInterface::mErrorString;
    D3DInterface::mErrorString.clear();
    delete image;

    // The window of the earlier Reset is used when none is given.
    EXPECT_EQ(device->Reset(&params), 0);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, 0), 0);
    EXPECT_EQ(device->DrawPrimitiveUP(static_cast<_D3DPRIMITIVETYPE>(7), 1, vertices, 0), -1);
    EXPECT_EQ(device->DrawPrimitiveUP(static_cast<_D3DPRIMITIVETYPE>(0), 1, vertices, 0), -1);
}

TEST_F(D3DWindowTest, ZeroSizedImagesGetNoTexturesAndDrawNothing)
{
    Start(true);
    D3DInterface* d3d = mDisplay->mD3DInterface;
    d3d->FillRect(TRect<int>(0, 0, 800, 600), Color(10, 20, 30), 0);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    const std::vector<uint32_t> before = Shown();

    d3d->FillRect(TRect<int>(0, 0, 800, 600), Color(10, 20, 30), 0);
    const Vexa::TriVertex triangle[1][3] = {{{0, 0, 0, 0, 0}, {90, 0, 1, 0, 0}, {0, 90, 0, 1, 0}}};
    for (const auto& [width, height] : {std::pair{0, 10}, std::pair{10, 0}})
    {
        DDImage image(mDisplay);
        image.Create(width, height);
        EXPECT_TRUE(d3d->CreateImageTexture(&image)) << width << "x" << height;
        ASSERT_NE(image.mTextureData, nullptr);
        EXPECT_TRUE(image.mTextureData->mPieces.empty());
        d3d->Blt(&image, 5, 5, TRect<int>(0, 0, width, height), Color::White, 0, false);
        d3d->DrawTrianglesTex(triangle, 1, Color::White, 0, &image, 20, 20, true);
    }
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(Shown(), before);
}

TEST_F(D3DWindowTest, TexturesAskedForOnTheLoadingThreadAreMadeOnTheMainThread)
{
    Start(true);
    D3DInterface* d3d = mDisplay->mD3DInterface;
    DDImage* image = new DDImage(mDisplay);
    std::vector<uint32_t> bits(16 * 16, 0xFF3366CCu);
    image->SetBits(bits.data(), 16, 16);
    bool made = true;
    std::thread loader([&] { made = d3d->CreateImageTexture(image); });
    loader.join();
    EXPECT_FALSE(made);
    EXPECT_EQ(image->mTextureData, nullptr);
    EXPECT_EQ(d3d->mDeferredImages.count(image), 1u);

    mDisplay->GetScreenImage()->FillRect(TRect<int>(0, 0, 1, 1), Color(0, 0, 0), 0);
    ASSERT_NE(image->mTextureData, nullptr);
    EXPECT_EQ(image->mTextureData->mFormat, Vexa::PixelFormat8888);
    EXPECT_TRUE(d3d->mDeferredImages.empty());
    delete image;
    EXPECT_EQ(d3d->mTexturedImages.count(image), 0u);
}
} // namespace

namespace
{
TEST_F(D3DWindowTest, TexturedTrianglesOverSeveralPiecesMatchThePlainBlit)
{
    Start(true);
    D3DInterface* d3d = mDisplay->mD3DInterface;
    DDImage* image = new DDImage(mDisplay);
    std::vector<uint32_t> bits(100 * 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            bits[static_cast<size_t>(y) * 100 + x] =
                0xFF000000u | static_cast<uint32_t>(x * 2) << 16 | static_cast<uint32_t>(y * 4) << 8 | 0x40u;
    image->SetBits(bits.data(), 100, 60);
    const Vexa::TriVertex triangles[2][3] = {
        {{0, 0, 0, 0, 0}, {100, 0, 1, 0, 0}, {0, 60, 0, 1, 0}},
        {{100, 0, 1, 0, 0}, {100, 60, 1, 1, 0}, {0, 60, 0, 1, 0}},
    };

    d3d->Cleanup();
    ASSERT_TRUE(d3d->InitFromDDInterface(mDisplay));
    Vexa::gMaxTextureWidth = 48;
    Vexa::gMaxTextureHeight = 48;
    d3d->FillRect(TRect<int>(0, 0, 800, 600), Color(0, 0, 0), 0);
    d3d->Blt(image, 10, 10, TRect<int>(0, 0, 100, 60), Color::White, 0, false);
    d3d->DrawTrianglesTex(triangles, 2, Color::White, 0, image, 300, 10, false);
    ASSERT_EQ(image->mTextureData->mPieces.size(), 6u);
    ASSERT_TRUE(mDisplay->Redraw(nullptr)) << D3DInterface::mErrorString;
    const std::vector<uint32_t> frame = Shown();
    int worst = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
        {
            const uint32_t expected = bits[static_cast<size_t>(y) * 100 + x];
            for (uint32_t shown : {frame[static_cast<size_t>(y + 10) * 800 + x + 10],
                                   frame[static_cast<size_t>(y + 10) * 800 + x + 300]})
                for (int shift = 0; shift <= 16; shift += 8)
                    worst = std::max(worst, std::abs(static_cast<int>((shown >> shift) & 0xFF) -
                                                     static_cast<int>((expected >> shift) & 0xFF)));
        }
    EXPECT_LE(worst, 1);
    delete image;
}
} // namespace

namespace
{
// The device keeps a texture bound across draws: a picture that changed, a texture made in the middle of the
// frame (which binds it on the device's context) and an untextured fill in between must not leave an image
// drawn with stale or foreign pixels.
TEST_F(D3DWindowTest, ChangedAndNewPicturesKeepEveryImageOnItsOwnPixels)
{
    Start(true);
    D3DInterface* d3d = mDisplay->mD3DInterface;
    const auto makeImage = [&](uint32_t colour)
    {
        DDImage* image = new DDImage(mDisplay);
        const std::vector<uint32_t> bits(16 * 16, colour);
        image->SetBits(bits.data(), 16, 16);
        return image;
    };
    const TRect<int> whole(0, 0, 16, 16);
    d3d->FillRect(TRect<int>(0, 0, 800, 600), Color(0, 0, 0), 0);

    DDImage* first = makeImage(0xFFFF0000u);
    d3d->Blt(first, 10, 10, whole, Color::White, 0, false);
    d3d->Blt(first, 40, 10, whole, Color::White, 0, false);
    const std::vector<uint32_t> green(16 * 16, 0xFF00FF00u);
    first->SetBits(green.data(), 16, 16);
    d3d->Blt(first, 70, 10, whole, Color::White, 0, false);
    DDImage* second = makeImage(0xFF0000FFu);
    ASSERT_TRUE(d3d->CreateImageTexture(second));
    d3d->FillRect(TRect<int>(100, 10, 16, 16), Color(255, 255, 0), 0);
    d3d->Blt(first, 130, 10, whole, Color::White, 0, false);
    d3d->Blt(second, 160, 10, whole, Color::White, 0, false);
    d3d->FillRect(TRect<int>(190, 10, 16, 16), Color(255, 255, 0), 0);
    d3d->Blt(second, 220, 10, whole, Color::White, 0, false);
    ASSERT_TRUE(mDisplay->Redraw(nullptr)) << D3DInterface::mErrorString;
    const std::vector<uint32_t> frame = Shown();
    const struct
    {
        int mX;
        uint32_t mColour;
    } expected[] = {{10, 0xFFFF0000u},  {40, 0xFFFF0000u},  {70, 0xFF00FF00u},  {100, 0xFFFFFF00u},
                    {130, 0xFF00FF00u}, {160, 0xFF0000FFu}, {190, 0xFFFFFF00u}, {220, 0xFF0000FFu}};
    for (const auto& e : expected)
        EXPECT_EQ(frame[18 * 800 + e.mX + 8], e.mColour) << "at x " << e.mX;
    delete first;
    delete second;
}

// Draws whose pixels fall on texel centres may sample the nearest texel; a draw half a pixel off (or turned,
// or scaled) of the same texture in the same frame must still be filtered between neighbouring texels.
TEST_F(D3DWindowTest, OnlyDrawsOnTexelCentresSkipFiltering)
{
    Start(true);
    D3DInterface* d3d = mDisplay->mD3DInterface;
    DDImage* stripes = new DDImage(mDisplay);
    std::vector<uint32_t> bits(16 * 16);
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = i % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
    stripes->SetBits(bits.data(), 16, 16);
    const TRect<int> whole(0, 0, 16, 16);
    d3d->FillRect(TRect<int>(0, 0, 800, 600), Color(0, 0, 0), 0);
    d3d->Blt(stripes, 10, 10, whole, Color::White, 0, false);
    d3d->Blt(stripes, 40.5f, 10, whole, Color::White, 0, true);
    d3d->Blt(stripes, 70, 10, whole, Color::White, 0, false);
    ASSERT_TRUE(mDisplay->Redraw(nullptr)) << D3DInterface::mErrorString;
    const std::vector<uint32_t> frame = Shown();
    const auto green = [&](int x) { return static_cast<int>((frame[18 * 800 + x] >> 8) & 0xFF); };
    for (int column = 1; column < 15; ++column)
    {
        const int texel = column % 2 == 0 ? 0 : 255;
        EXPECT_EQ(green(10 + column), texel) << "aligned, column " << column;
        EXPECT_EQ(green(70 + column), texel) << "aligned again, column " << column;
        // Pixel 40 + column samples half way between texels column - 1 and column.
        EXPECT_NEAR(green(40 + column), 128, 1) << "half a pixel off, column " << column;
    }
    delete stripes;
}
} // namespace
