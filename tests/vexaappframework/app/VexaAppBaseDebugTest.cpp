// Debug keys, cursors and screenshots of the application object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "DisplayTestSupport.h"
#include "HeadlessApp.h"
#include "ImageLib.h"
#include "PlatformVideo.h"
#include "TestEnvironment.h"
#include "widgets/WidgetManager.h"

namespace
{
const int kF8 = 0x77;
const int kF11 = 0x7A;
const int kShift = 0x10;

// Each test gets XDG_DATA_HOME pointed at a fresh temporary folder, so screenshots land in
// Folder(). It also gets a window and an initialised display whose drawing surface holds a pattern
// that differs between neighbouring pixels and rows, so a shifted or reordered capture would not
// match.
class ScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dataHome = gmtest::MakeTempDir("shots");
        // The previous value is kept for TearDown to put back.
        const char* old = std::getenv("XDG_DATA_HOME");
        oldDataHome = old != nullptr ? old : "";
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        window = gmtest::MakeGameWindow(app.mWidth, app.mHeight);
        if (window == nullptr)
            GTEST_SKIP() << "no display to make a window on";
        ASSERT_EQ(app.mDDInterface->Init(window, true), 0);
        Vexa::DDImage* screen = app.mDDInterface->GetScreenImage();
        // The pattern is written straight into the draw surface's pixel memory, with rows indexed
        // by the screen's width; x * 0x10101 repeats x in all three colour bytes and y << 8 is
        // XORed in above the blue byte.
        uint32_t* pixels = app.mDDInterface->mDrawSurface->mPixels;
        for (int y = 0; y < screen->mHeight; y++)
            for (int x = 0; x < screen->mWidth; x++)
                pixels[y * screen->mWidth + x] = 0xFF000000u | ((x * 0x10101u) ^ (y << 8));
    }
    void TearDown() override
    {
        // The environment is restored before the display is torn down.
        setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
        app.mDDInterface->Cleanup();
        gmtest::DestroyGameWindow(window);
    }

    // Screenshots are expected here, under the temporary data home.
    std::string Folder() const { return dataHome + "/_screenshots/"; }

    gmtest::HeadlessApp app;
    std::string dataHome;
    std::string oldDataHome;
    WindowRef window = nullptr;
};
} // namespace

TEST_F(ScreenshotTest, FElevenWritesTheScreenAsTheNextNumberedPicture)
{
    std::filesystem::create_directories(Folder());
    // image1 and image3 carry numbers while notes.png and image2b.png do not match the numbered
    // form, so the next picture is one past the highest number, image4, and does not fill the gap
    // at 2.
    for (const char* name : {"image1.png", "image3.png", "notes.png", "image2b.png"})
        ASSERT_TRUE(gmtest::WriteFile(Folder() + name, "x"));
    EXPECT_TRUE(app.DebugKeyDown(kF11));
    const std::string written = Folder() + "image4.png";
    ASSERT_TRUE(std::filesystem::exists(written));

    std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(written, false));
    ASSERT_NE(picture, nullptr);
    Vexa::DDImage* screen = app.mDDInterface->GetScreenImage();
    ASSERT_EQ(picture->mWidth, screen->mWidth);
    ASSERT_EQ(picture->mHeight, screen->mHeight);
    const size_t count = static_cast<size_t>(screen->mWidth) * static_cast<size_t>(screen->mHeight);
    size_t differing = 0;
    // Comparing each saved pixel with the drawing surface shows the screenshot is the surface
    // itself, at the same size and in the same order.
    for (size_t i = 0; i < count; i++)
        differing += picture->mBits[i] != app.mDDInterface->mDrawSurface->mPixels[i];
    EXPECT_EQ(differing, 0u);

    // A direct call continues the same numbering, giving image5.
    app.TakeScreenshot();
    EXPECT_TRUE(std::filesystem::exists(Folder() + "image5.png"));
}

TEST_F(ScreenshotTest, ControlAltDTurnsTheDebugKeysOnForFEleven)
{
    // Each message goes through the static window procedure with no window, then deferred messages
    // are drained until none remain, so every key is fully handled before the next one is sent.
    auto press = [this](uint32_t message, uint32_t key)
    {
        Vexa::VexaAppBase::WindowProc(nullptr, message, key, 0);
        while (app.ProcessDeferredMessages(true))
        {
        }
    };
    // Before the chord, F11 writes no picture.
    press(WM_KEYDOWN, kF11);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "image1.png")) << "debug keys start off";
    press(WM_KEYUP, kF11);
    // The chord named in the test is pressed and then released in reverse order.
    press(WM_KEYDOWN, 0x11);
    press(WM_KEYDOWN, 0x12);
    press(WM_KEYDOWN, 'D');
    press(WM_KEYUP, 'D');
    press(WM_KEYUP, 0x12);
    press(WM_KEYUP, 0x11);
    EXPECT_TRUE(app.mDebugKeysEnabled);
    press(WM_KEYDOWN, kF11);
    EXPECT_TRUE(std::filesystem::exists(Folder() + "image1.png"));
}

TEST_F(ScreenshotTest, FirstScreenshotIsNumberOneAndShiftFElevenTakesNone)
{
    // With Shift held, F11 still counts as handled but writes nothing; without it the first shot
    // in an empty folder is image1.
    app.mWidgetManager->mKeyDown[kShift] = true;
    EXPECT_TRUE(app.DebugKeyDown(kF11));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "image1.png"));
    app.mWidgetManager->mKeyDown[kShift] = false;
    EXPECT_TRUE(app.DebugKeyDown(kF11));
    EXPECT_TRUE(std::filesystem::exists(Folder() + "image1.png"));
}

TEST(DebugKeys, ShiftFEightSwitchesThreeDAndSaysSo)
{
    gmtest::MessageBoxAnswer answer(IDOK);
    gmtest::HeadlessApp app;
    if (!Platform::HaveDisplay())
        GTEST_SKIP() << "no display to make a window on";
    app.MakeWindow();
    app.mDDInterface->mIs3D = true;
    app.mWidgetManager->mKeyDown[kShift] = true;
    EXPECT_TRUE(app.DebugKeyDown(kF8));
    EXPECT_FALSE(app.Is3DAccelerated());
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastCaption, "Mode Switch");
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastText, "3D-Mode: OFF");
    // The flag is cleared before the application object is destroyed.
    app.mUserChanged3DSetting = false;
}

TEST(DebugKeys, OverlayKeyWithShiftCyclesTheMode)
{
    gmtest::HeadlessApp app;
    app.mWidgetManager->mKeyDown[kShift] = true;
    // With Shift held, the key cycles the overlay mode 1, 0, 1 while keeping the overlay on, and
    // DebugKeyDown returns false each time.
    const int modes[] = {1, 0, 1};
    for (int mode : modes)
    {
        EXPECT_FALSE(app.DebugKeyDown(0)) << "the key still reaches the widgets";
        EXPECT_TRUE(app.mShowFPS);
        EXPECT_EQ(app.mShowFPSMode, mode);
    }
    app.mWidgetManager->mKeyDown[kShift] = false;
    // Without Shift the same key turns the overlay off; 'A' is not a debug key and also returns
    // false.
    app.DebugKeyDown(0);
    EXPECT_FALSE(app.mShowFPS);
    EXPECT_FALSE(app.DebugKeyDown('A'));
}

TEST(Cursors, CustomCursorsStayOffAndTheNumberIsKept)
{
    gmtest::HeadlessApp app;
    // Asking for custom cursors leaves them off, while SetCursor still records the number and
    // keeps the system cursor.
    app.EnableCustomCursors(true);
    EXPECT_FALSE(app.mCustomCursorsEnabled);
    app.SetCursor(1);
    EXPECT_EQ(app.mCursorNum, 1);
    EXPECT_TRUE(app.mSysCursor);
    app.StartCursorThread();
    EXPECT_TRUE(app.mCursorThreadRunning);
}

// In full screen on the 3D path the game's frame is shown scaled into the desktop's letterbox: the
// screenshot is still the game's screen, at the game's size.
TEST(Screenshot3D, FullScreenIsTheGameScreenAtItsOwnSize)
{
    const std::string dataHome = gmtest::MakeTempDir("shots3d");
    struct DataHome
    {
        explicit DataHome(const std::string& folder)
        {
            const char* old = std::getenv("XDG_DATA_HOME");
            mOld = old != nullptr ? old : "";
            setenv("XDG_DATA_HOME", folder.c_str(), 1);
        }
        ~DataHome() { setenv("XDG_DATA_HOME", mOld.c_str(), 1); }
        std::string mOld;
    } scopedDataHome(dataHome);
    // Colours match within a step of scaling.
    auto near = [](uint32_t actual, uint32_t expected)
    {
        // All four bytes, alpha included, must lie within 8 of the expected value.
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>((actual >> shift) & 0xFF) -
                         static_cast<int>((expected >> shift) & 0xFF)) > 8)
                return false;
        return true;
    };
    {
        gmtest::HeadlessApp app;
        WindowRef window = gmtest::MakeGameWindow(app.mWidth, app.mHeight);
        if (window == nullptr)
            GTEST_SKIP() << "no display to make a window on";
        Vexa::DDInterface* display = app.mDDInterface;
        display->mIs3D = true;
        // Init may come back with mIs3D cleared; in that case the picture checks are skipped and
        // only cleanup runs.
        ASSERT_EQ(display->Init(window, false), 0);
        if (display->mIs3D)
        {
            // Left half red, right half blue.
            Vexa::Graphics g(display->GetScreenImage());
            g.SetColor(Vexa::Color(255, 0, 0));
            g.FillRect(0, 0, app.mWidth / 2, app.mHeight);
            g.SetColor(Vexa::Color(0, 0, 255));
            g.FillRect(app.mWidth / 2, 0, app.mWidth / 2, app.mHeight);
            ASSERT_TRUE(display->Redraw(nullptr));
            app.TakeScreenshot();
            std::unique_ptr<ImageLib::Image> picture(
                ImageLib::GetImage(dataHome + "/_screenshots/image1.png", false));
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->mWidth, app.mWidth);
            EXPECT_EQ(picture->mHeight, app.mHeight);
            const int w = picture->mWidth;
            const int h = picture->mHeight;
            // The sample points lie 10 pixels in from the top-left corner, just left of the bottom
            // middle and in the bottom-right corner, so a flipped image, swapped halves or
            // captured letterbox bars would fail.
            EXPECT_PRED2(near, picture->mBits[10 * w + 10], 0xFFFF0000u);
            EXPECT_PRED2(near, picture->mBits[(h - 10) * w + w / 2 - 10], 0xFFFF0000u);
            EXPECT_PRED2(near, picture->mBits[(h - 10) * w + w - 10], 0xFF0000FFu);
        }
        // Cleanup runs inside the block, before the application object is destroyed.
        display->Cleanup();
        gmtest::DestroyGameWindow(window);
    }
}
