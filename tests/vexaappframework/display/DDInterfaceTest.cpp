// The display interface in a real window under the virtual display: set-up results, refresh clamping, pixel
// formats, bookkeeping of surfaces across re-initialisation, and full screen as a letterboxed picture.
#include "display/DDInterface.h"

#include "display/D3DInterface.h"
#include "display/DDImage.h"
#include "DisplayTestSupport.h"
#include "HeadlessApp.h"
#include "MacDisplay.h"
#include "PlatformDisplay.h"
#include "PlatformGL.h"
#include "PlatformWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using Vexa::DDInterface;

// Codes 0 to 6 each map to a fixed name; any code outside that range, above or below, gives
// "RESULT_UNKNOWN".
TEST(DDInterfaceTest, ResultNames)
{
    // The array is ordered by code, so names[code] is exactly the string ResultToString(code) must
    // return.
    const char* names[] = {"RESULT_OK",
                           "RESULT_FAIL",
                           "RESULT_DD_CREATE_FAIL",
                           "RESULT_SURFACE_FAIL",
                           "RESULT_EXCLUSIVE_FAIL",
                           "RESULT_DISPCHANGE_FAIL",
                           "RESULT_INVALID_COLORDEPTH"};
    for (int code = 0; code < 7; ++code)
        EXPECT_EQ(DDInterface::ResultToString(code), names[code]);
    // Both edges of the range are checked: 7 is one past the last named code and -1 is below the
    // first.
    EXPECT_EQ(DDInterface::ResultToString(7), "RESULT_UNKNOWN");
    EXPECT_EQ(DDInterface::ResultToString(-1), "RESULT_UNKNOWN");
}

// GotDXError reports through its result whether the code counted as a failure, and only a failure
// overwrites mErrorString.
TEST(DDInterfaceTest, GotDXErrorStoresOnlyFailures)
{
    gmtest::HeadlessApp app;
    DDInterface& display = *app.mDDInterface;
    display.mErrorString = "before";
    // Both 0 and 5 are treated as no error here: the result is false and the earlier string
    // survives both calls.
    EXPECT_FALSE(display.GotDXError(0, "Context"));
    EXPECT_FALSE(display.GotDXError(5, "Context"));
    EXPECT_EQ(display.mErrorString, "before");
    // A failure returns true and replaces the whole string with the context, a colon, a space and
    // the error's name.
    EXPECT_TRUE(display.GotDXError(DDERR_INVALIDPIXELFORMAT, "CreateSurface X"));
    EXPECT_EQ(display.mErrorString, "CreateSurface X: DDERR_INVALIDPIXELFORMAT");
}

// SetPixelFormat derives, for each channel mask, the shift (lowest set bit), the bit count (width
// of the mask), a saturating add table and a conversion table from an 8-bit value to the field.
TEST(DDInterfaceTest, PixelFormatDerivation)
{
    gmtest::HeadlessApp app;
    DDInterface& display = *app.mDDInterface;

    // Standard 32-bit layout with 8-bit fields; 0x00FF0000 has its lowest set bit at 16, hence
    // red's shift.
    display.SetPixelFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF);
    EXPECT_EQ(display.mBitDepth, 32);
    EXPECT_EQ(display.mRedShift, 16);
    EXPECT_EQ(display.mGreenShift, 8);
    EXPECT_EQ(display.mBlueShift, 0);
    EXPECT_EQ(display.mRedBitCount, 8);
    EXPECT_EQ(display.mGreenBitCount, 8);
    EXPECT_EQ(display.mBlueBitCount, 8);
    // An 8-bit channel adds with saturation over 511 entries.
    EXPECT_EQ(display.mRedAddTable[0], 0);
    // The add table is indexed by the sum of two channel values (0 to 510): up to 255 an entry is
    // its index, above it the channel's maximum.
    EXPECT_EQ(display.mRedAddTable[200], 200);
    EXPECT_EQ(display.mRedAddTable[255], 255);
    EXPECT_EQ(display.mRedAddTable[300], 255);
    EXPECT_EQ(display.mRedAddTable[510], 255);
    // 8-bit fields take the channel value unchanged, in place.
    EXPECT_EQ(display.mRedConvTable[1], 0x010000);
    // With an 8-bit field the conversion is just the shift: 128 << 16 = 0x800000.
    EXPECT_EQ(display.mRedConvTable[128], 0x800000);
    EXPECT_EQ(display.mGreenConvTable[255], 0xFF00);
    EXPECT_EQ(display.mBlueConvTable[77], 77);

    // RGB 565: 0xF800 starts at bit 11 and is 5 bits wide, 0x07E0 starts at bit 5 and is 6 bits
    // wide.
    display.SetPixelFormat(16, 0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(display.mRedShift, 11);
    EXPECT_EQ(display.mGreenShift, 5);
    EXPECT_EQ(display.mBlueShift, 0);
    EXPECT_EQ(display.mRedBitCount, 5);
    EXPECT_EQ(display.mGreenBitCount, 6);
    EXPECT_EQ(display.mBlueBitCount, 5);
    // Saturation follows the field width: green tops out at 63 (so 63 + 63 = 126 reads 63), and
    // blue's 5 bits clamp 40 to 31.
    EXPECT_EQ(display.mGreenAddTable[63], 63);
    EXPECT_EQ(display.mGreenAddTable[126], 63);
    EXPECT_EQ(display.mBlueAddTable[40], 31);
    // Narrower fields: (mask * i / 255) & mask truncates, then drops what falls below the field.
    EXPECT_EQ(display.mRedConvTable[200], 0xC000);  // 0xF800 * 200 / 255 = 0xC282
    // Masking 0x3F3 with 0x7E0 clears bits 0 to 4, leaving 0x3E0.
    EXPECT_EQ(display.mGreenConvTable[128], 0x3E0); // 0x7E0 * 128 / 255 = 0x3F3
    EXPECT_EQ(display.mGreenConvTable[1], 0);       // 0x7E0 / 255 = 7, below the field
    // The top value maps to the full mask, so white stays white in the narrow field.
    EXPECT_EQ(display.mGreenConvTable[255], 0x7E0);
    EXPECT_EQ(display.mBlueConvTable[255], 0x1F);

    // An empty mask leaves that channel as it was.
    display.SetPixelFormat(16, 0x7C00, 0x03E0, 0);
    // The new red mask 0x7C00 starts at bit 10; green 0x03E0 is 5 bits wide.
    EXPECT_EQ(display.mRedShift, 10);
    EXPECT_EQ(display.mGreenBitCount, 5);
    // The blue mask is zero, so blue's shift and bit count are the ones left by the 565 call
    // above.
    EXPECT_EQ(display.mBlueShift, 0);
    EXPECT_EQ(display.mBlueBitCount, 5);
}

// A window and a display of the application's size for each test.
class DisplayWindowTest : public ::testing::Test
{
protected:
    // Each test gets a window at the application's size and a display forced to the 2D path; tests
    // that want 3D set mIs3D themselves before Init.
    void SetUp() override
    {
        mWindow = gmtest::MakeGameWindow(mApp.mWidth, mApp.mHeight);
        // Without a display server no window can be made, and every test in this fixture is
        // skipped rather than failed.
        if (mWindow == nullptr)
            GTEST_SKIP() << "no display to make a window on";
        mDisplay = mApp.mDDInterface;
        mDisplay->mIs3D = false;
    }

    // The testing overrides are reset before cleanup so the next test starts with the real refresh
    // rate and a 32-bit reported depth.
    void TearDown() override
    {
        Platform::SetRefreshRateForTesting(false, false, 0);
        DDSetReportedBitCountForTesting(32);
        if (mDisplay != nullptr)
        {
            mDisplay->Cleanup();
            // Full-screen tests change the display mode; restoring it here keeps later tests on
            // the desktop mode even when a test fails midway.
            DIRECTDRAW2::RestoreDisplayModeGlobal();
        }
        gmtest::DestroyGameWindow(mWindow);
    }

    // What the 640 x 480 window shows is the drawing surface's frame, pixel for pixel.
    void ExpectTheWindowShowsTheFrame()
    {
        // The comparison masks the alpha byte out with the XOR, so only the colour channels must
        // match.
        std::vector<uint32_t> shown(640 * 480);
        ASSERT_TRUE(DDReadShownPixels(0, 0, 640, 480, shown.data()));
        const uint32_t* frame = mDisplay->mDrawSurface->mPixels;
        int wrong = 0;
        // Every mismatch is counted but only the first five are reported, which keeps a broken
        // frame from flooding the log.
        for (size_t i = 0; i < shown.size(); ++i)
            if (((shown[i] ^ frame[i]) & 0x00FFFFFFu) != 0 && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << i % 640 << ", " << i / 640 << ") shows " << std::hex << shown[i]
                              << " for " << frame[i];
        EXPECT_EQ(wrong, 0);
    }

    gmtest::HeadlessApp mApp;
    WindowRef mWindow = nullptr;
    DDInterface* mDisplay = nullptr;
};

TEST_F(DisplayWindowTest, RedrawBeforeInitPresentsNothing)
{
    // Without Init there is nothing to present, so Redraw reports failure.
    EXPECT_FALSE(mDisplay->Redraw(nullptr));
}

TEST_F(DisplayWindowTest, WindowedInitMakesTheSurfacesAndTheScreenImage)
{
    ASSERT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK) << mDisplay->mErrorString;
    EXPECT_TRUE(mDisplay->mInitialized);
    ASSERT_NE(mDisplay->mPrimarySurface, nullptr);
    ASSERT_NE(mDisplay->mDrawSurface, nullptr);
    EXPECT_EQ(mDisplay->mDrawSurface->mDesc.dwWidth, 640u);
    EXPECT_EQ(mDisplay->mDrawSurface->mDesc.dwHeight, 480u);
    EXPECT_EQ(mDisplay->mPrimarySurface->mDesc.dwWidth, 640u);
    // In windowed mode the presentation rectangle covers the whole window, with no letterbox.
    EXPECT_EQ(mDisplay->mPresentationRect, Vexa::TRect<int>(0, 0, 640, 480));
    EXPECT_EQ(mApp.mScreenBounds, Vexa::TRect<int>(0, 0, 640, 480));
    Vexa::DDImage* screen = mDisplay->GetScreenImage();
    ASSERT_NE(screen, nullptr);
    // The screen image draws straight onto the drawing surface; with neither transparency flag set
    // it stays on the surface path.
    EXPECT_EQ(screen->mSurface, mDisplay->mDrawSurface);
    EXPECT_EQ(screen->GetWidth(), 640);
    EXPECT_FALSE(screen->mHasTransparency);
    EXPECT_FALSE(screen->mHasPartialAlpha);
    EXPECT_EQ(mDisplay->mBitDepth, 32);
    EXPECT_EQ(mDisplay->mRedShift, 16);
    // A successful Init turns on the global software-drawing optimisation.
    EXPECT_TRUE(Vexa::gOptimizeSoftwareDrawing);
    EXPECT_TRUE(mDisplay->Redraw(nullptr));
}

// A redraw loads only the rows of the frame that differ from the last one shown; whatever changed (nothing, a
// band, the first and the last rows), the window shows the whole frame as it is.
TEST_F(DisplayWindowTest, EveryRedrawShowsTheWholeFrameWhicheverRowsChanged)
{
    ASSERT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK) << mDisplay->mErrorString;
    Vexa::DDImage* screen = mDisplay->GetScreenImage();
    ASSERT_NE(screen, nullptr);
    struct Step
    {
        const char* what;
        std::vector<Vexa::TRect<int>> fills;
        Vexa::Color colour;
    };
    // Fills accumulate across steps, so each redraw is compared with a frame holding every earlier
    // fill; the "nothing" steps check a redraw with no changed rows.
    const Step steps[] = {
        {"the whole frame", {{0, 0, 640, 480}}, Vexa::Color(40, 160, 220)},
        {"nothing", {}, Vexa::Color::Black},
        {"a band", {{100, 200, 50, 30}}, Vexa::Color(200, 30, 30)},
        {"nothing again", {}, Vexa::Color::Black},
        {"the first and the last rows", {{0, 0, 640, 1}, {600, 479, 40, 1}}, Vexa::Color(10, 250, 90)},
        {"one pixel", {{639, 240, 1, 1}}, Vexa::Color(255, 255, 0)},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        // Every fill uses draw mode 0, the plain fill whose channels come out one below the
        // requested colour.
        for (const Vexa::TRect<int>& fill : step.fills)
            screen->FillRect(fill, step.colour, 0);
        ASSERT_TRUE(mDisplay->Redraw(nullptr));
        ExpectTheWindowShowsTheFrame();
    }
}

// A redraw that would show the frame the window shows already leaves the window as it is (no swap); a change
// of the frame, a change the window system reports, or the request of a timed redraw has the frame drawn and
// swapped again. Whichever, the window shows the frame. (The frame's first reload finds no copy of what its
// texture holds to compare with, so the first redraw without a change may be swapped; the next is not.)
TEST_F(DisplayWindowTest, AnUnchangedFrameIsNotSwappedAgain)
{
    ASSERT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK) << mDisplay->mErrorString;
    Vexa::DDImage* screen = mDisplay->GetScreenImage();
    ASSERT_NE(screen, nullptr);
    enum Swap
    {
        kKept,
        kSwapped,
        kEither
    };
    struct Step
    {
        const char* what;
        std::function<void()> change;
        Swap swap;
    };
    // Order matters: each step's expected swap depends on what the window showed after the
    // previous step.
    const Step steps[] = {
        {"a new frame",
         [&] {
             screen->FillRect({0, 0, 640, 480}, Vexa::Color(40, 160, 220), 0);
         },
         kSwapped},
        {"nothing", [] {}, kEither},
        {"nothing again", [] {}, kKept},
        {"nothing once more", [] {}, kKept},
        {"one pixel",
         [&] {
             screen->FillRect({639, 479, 1, 1}, Vexa::Color(255, 255, 0), 0);
         },
         kSwapped},
        {"nothing after the pixel", [] {}, kKept},
        {"the same colour painted over",
         [&] {
             // Repainting the same colour leaves the pixels unchanged, so the frame compares equal
             // and no swap is expected even though drawing happened.
             screen->FillRect({0, 0, 10, 10}, Vexa::Color(40, 160, 220), 0);
         },
         kKept},
        {"the window exposed", [&] { mWindow->NoteShownChanged(); }, kSwapped},
        {"nothing after the exposure", [] {}, kKept},
        {"a timed redraw", [] { DDForgetShownFrame(); }, kSwapped},
        {"another swap into the window", [] { Platform::SwapGLBuffers(g_DDraw->mContext); }, kSwapped},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        // The epoch is read after the step's change, so the swap the last step makes itself does
        // not count and Redraw must swap once more.
        const uint64_t before = mWindow->GetShownEpoch();
        ASSERT_TRUE(mDisplay->Redraw(nullptr));
        if (step.swap != kEither)
        {
            // A kept frame must leave the epoch as it was; a swapped one must move it.
            EXPECT_EQ(mWindow->GetShownEpoch() != before, step.swap == kSwapped);
        }
        ExpectTheWindowShowsTheFrame();
    }
}

TEST_F(DisplayWindowTest, ThreeDStartMakesTheDevice)
{
    // Init with the 3D flag must create the device; a second Init on the 2D path must drop it
    // again.
    mDisplay->mIs3D = true;
    ASSERT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK) << mDisplay->mErrorString;
    EXPECT_TRUE(mDisplay->mInitialized);
    EXPECT_TRUE(mDisplay->mIs3D);
    EXPECT_NE(mDisplay->mD3DInterface->mDevice, nullptr);
    mDisplay->mIs3D = false;
    EXPECT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK);
    EXPECT_EQ(mDisplay->mD3DInterface->mDevice, nullptr);
}

TEST_F(DisplayWindowTest, InitTwiceLeavesOneSetOfSurfaces)
{
    // Surfaces alive before Init are the baseline; the counts below are differences from it.
    const int before = DDGetLiveSurfaceCount();
    ASSERT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK);
    const int afterFirst = DDGetLiveSurfaceCount();
    // Window, drawing, video-memory secondary and the two cursor areas.
    EXPECT_EQ(afterFirst - before, 5);
    const size_t images = mDisplay->mDDImageSet.size();
    EXPECT_EQ(images, 3u); // screen image and two cursor-area images
    // A second Init releases the first set before making its own, so both the surface count and
    // the image set stay the same.
    ASSERT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK);
    EXPECT_EQ(DDGetLiveSurfaceCount(), afterFirst);
    EXPECT_EQ(mDisplay->mDDImageSet.size(), images);
    // Cleanup frees everything Init made and forgets every display image it tracked.
    mDisplay->Cleanup();
    EXPECT_EQ(DDGetLiveSurfaceCount(), before);
    EXPECT_TRUE(mDisplay->mDDImageSet.empty());
}

// Rates that cannot be read or fall below 60 become 60 and are flagged unusable; 60 to 100 is used
// as is; above 100 is clamped to 100 and flagged. Milliseconds per frame is 1000 divided by the
// rate, truncated: 1000 / 75 = 13.
TEST_F(DisplayWindowTest, RefreshRateIsClampedAndFlagged)
{
    const struct
    {
        bool readable;
        int hertz;
        uint32_t rate;
        uint32_t milliseconds;
        bool unusable;
    } cases[] = {
        {false, 0, 60, 16, true},   {true, 0, 60, 16, true},   {true, 59, 60, 16, true},
        {true, 60, 60, 16, false},  {true, 75, 75, 13, false}, {true, 100, 100, 10, false},
        {true, 120, 100, 10, true},
    };
    for (const auto& c : cases)
    {
        // Cleared before each case so the expected flag reflects only that Init.
        mApp.mRefreshSyncBroken = false;
        Platform::SetRefreshRateForTesting(true, c.readable, c.hertz);
        ASSERT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK);
        EXPECT_EQ(mDisplay->mRefreshRate, c.rate) << c.hertz;
        EXPECT_EQ(mDisplay->mMillisecondsPerFrame, c.milliseconds) << c.hertz;
        EXPECT_EQ(mApp.mRefreshSyncBroken, c.unusable) << c.hertz;
    }
}

TEST_F(DisplayWindowTest, VirtualDisplayWithoutARefreshRateTakesSixtyHertz)
{
    // The virtual display's own rate is read first; the expectations apply only when it reports 59
    // Hz or less.
    long hertz = -1;
    ASSERT_TRUE(CGDisplayRefreshRate(CGMainDisplayID(), &hertz));
    ASSERT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK);
    if (hertz <= 59)
    {
        EXPECT_EQ(mDisplay->mRefreshRate, 60u);
        EXPECT_TRUE(mApp.mRefreshSyncBroken);
    }
}

TEST_F(DisplayWindowTest, TwentyFourBitScreenIsRefused)
{
    // With a reported depth of 24 bits the windowed set-up is refused before any DirectX call, so
    // no error string is written and the display stays uninitialised.
    DDSetReportedBitCountForTesting(24);
    mDisplay->mErrorString = "unchanged";
    EXPECT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_INVALID_COLORDEPTH);
    EXPECT_EQ(DDInterface::ResultToString(6), "RESULT_INVALID_COLORDEPTH");
    EXPECT_EQ(mDisplay->mErrorString, "unchanged");
    EXPECT_FALSE(mDisplay->mInitialized);

    // Full screen fails later, at primary-surface creation, and records the context with the
    // pixel-format error.
    EXPECT_EQ(mDisplay->Init(mWindow, false), DDInterface::RESULT_SURFACE_FAIL);
    EXPECT_EQ(mDisplay->mErrorString, "CreateSurface FullScreen Primary: DDERR_INVALIDPIXELFORMAT");
}

TEST_F(DisplayWindowTest, SetVideoOnlyDrawSwitchesTheScreenImage)
{
    ASSERT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK);
    // Video-only drawing moves the screen image onto the secondary surface, where it has no memory
    // bits; turning it off puts the image back on the drawing surface.
    mDisplay->SetVideoOnlyDraw(true);
    Vexa::DDImage* screen = mDisplay->GetScreenImage();
    EXPECT_EQ(screen->mSurface, mDisplay->mSecondarySurface);
    EXPECT_TRUE(screen->mVideoOnly);
    EXPECT_EQ(screen->GetBits(), nullptr);
    EXPECT_TRUE(mDisplay->Redraw(nullptr));
    mDisplay->SetVideoOnlyDraw(false);
    EXPECT_EQ(mDisplay->GetScreenImage()->mSurface, mDisplay->mDrawSurface);
}

// Expected letterbox of a picture of the given aspect on a drawable: the largest centred rectangle.
Vexa::TRect<int> Letterbox(int drawableWidth, int drawableHeight, int width, int height)
{
    // Aspects are compared by cross-multiplying in long. For 1920 x 1080 and 640 x 480, 1920 * 480
    // = 921600 exceeds 1080 * 640 = 691200, so the height is kept: w = 1080 * 640 / 480 = 1440 and
    // x = (1920 - 1440) / 2 = 240.
    if (static_cast<long>(drawableWidth) * height <= static_cast<long>(drawableHeight) * width)
    {
        const int h = static_cast<int>(static_cast<long>(drawableWidth) * height / width);
        return Vexa::TRect<int>(0, (drawableHeight - h) / 2, drawableWidth, h);
    }
    const int w = static_cast<int>(static_cast<long>(drawableHeight) * width / height);
    return Vexa::TRect<int>((drawableWidth - w) / 2, 0, w, drawableHeight);
}

TEST_F(DisplayWindowTest, FullScreenShowsTheFrameLetterboxedAndWindowedComesBack)
{
    // The windowed size is taken before going full screen so the return to windowed can be checked
    // against it.
    int windowWidth = 0;
    int windowHeight = 0;
    gmtest::GetWindowSize(mWindow, &windowWidth, &windowHeight);

    ASSERT_EQ(mDisplay->Init(mWindow, false), DDInterface::RESULT_OK) << mDisplay->mErrorString;
    // A second full-screen set-up must keep the windowed placement saved by the first.
    ASSERT_EQ(mDisplay->Init(mWindow, false), DDInterface::RESULT_OK) << mDisplay->mErrorString;
    EXPECT_FALSE(mDisplay->mIsWindowed);
    ASSERT_NE(mDisplay->mSecondarySurface, nullptr);
    // In full screen the secondary surface is created as a back buffer.
    EXPECT_EQ(mDisplay->mSecondarySurface->mCaps, static_cast<uint32_t>(DDSCAPS_BACKBUFFER));

    int desktopWidth = 0;
    int desktopHeight = 0;
    ASSERT_TRUE(Platform::GetDesktopSize(&desktopWidth, &desktopHeight));
    int shownWidth = 0;
    int shownHeight = 0;
    DDGetShownSize(&shownWidth, &shownHeight);
    // The full-screen picture is shown at the desktop's size, not at the 640 x 480 frame's.
    EXPECT_EQ(shownWidth, desktopWidth);
    EXPECT_EQ(shownHeight, desktopHeight);

    Vexa::DDImage* screen = mDisplay->GetScreenImage();
    screen->FillRect(Vexa::TRect<int>(0, 0, 640, 480), Vexa::Color(40, 160, 220), 0);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    std::vector<uint32_t> shown(static_cast<size_t>(shownWidth) * shownHeight);
    ASSERT_TRUE(DDReadShownPixels(0, 0, shownWidth, shownHeight, shown.data()));
    gmtest::WritePng(gmtest::ArtefactFolder() + "display_fullscreen.png", shown.data(), shownWidth,
                     shownHeight);

    const Vexa::TRect<int> picture = Letterbox(shownWidth, shownHeight, 640, 480);
    // The expected letterbox must keep the frame's 4:3 aspect.
    EXPECT_EQ(picture.mWidth * 3, picture.mHeight * 4);
    int wrong = 0;
    for (int y = 0; y < shownHeight; ++y)
        for (int x = 0; x < shownWidth; ++x)
        {
            // Inside the letterbox the fill colour shows; everything outside it is opaque black
            // bars.
            const uint32_t expected =
                picture.Contains(x, y) ? 0xFF279FDBu : 0xFF000000u; // fill: each channel less one
            if (shown[static_cast<size_t>(y) * shownWidth + x] != expected && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                              << shown[static_cast<size_t>(y) * shownWidth + x];
        }
    EXPECT_EQ(wrong, 0);

    // Going back to windowed mode must restore the saved window size and leave no full-screen
    // window.
    ASSERT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK);
    int width = 0;
    int height = 0;
    gmtest::GetWindowSize(mWindow, &width, &height);
    EXPECT_EQ(width, windowWidth);
    EXPECT_EQ(height, windowHeight);
    EXPECT_EQ(Platform::GetFullScreenWindow(), nullptr);
}
} // namespace
