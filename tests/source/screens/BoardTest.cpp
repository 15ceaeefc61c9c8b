// The board: the model's step while running, nested pausing from focus changes and the space key, and
// the pause screen over everything.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "resids/Res.h"
#include "resources/SysFont.h"
#include "screens/Board.h"
#include "widgets/WidgetManager.h"

namespace
{
// A board in the widget manager whose model records its steps.
class BoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mApp.mBoard = new Vexa::Board(&mApp, false);
        mApp.mBoard->Resize(0, 0, 800, 600);
        delete mApp.mBoard->mGameState;
        mModel = new gmtest::RecordingModel(mApp.mBoard);
        mApp.mBoard->mGameState = mModel;
        mApp.mWidgetManager->AddWidget(mApp.mBoard);
    }

    Vexa::Board* Board() { return mApp.mBoard; }

    gmtest::ShellTestApp mApp;
    gmtest::RecordingModel* mModel = nullptr;
};

// A screen on the board that paints itself white.
struct WhiteScreen : Vexa::Widget
{
    void Draw(Vexa::Graphics* g) override
    {
        g->SetColor(Vexa::Color::White);
        g->FillRect(0, 0, mWidth, mHeight);
    }
};
} // namespace

TEST_F(BoardTest, RunningBoardStepsTheModelEveryUpdateAndPausedBoardDoesNot)
{
    for (int i = 0; i < 3; ++i)
        mApp.Tick();
    EXPECT_EQ(mModel->Count("Update"), 3);
    EXPECT_EQ(Board()->mUpdateCount, 3);

    mApp.LostFocus();
    EXPECT_EQ(Board()->mPauseCount, 1);
    for (int i = 0; i < 3; ++i)
        mApp.Tick();
    EXPECT_EQ(mModel->Count("Update"), 3) << "the level clock stops while paused";
    EXPECT_EQ(Board()->mUpdateCount, 3);

    mApp.GotFocus();
    mApp.Tick();
    EXPECT_EQ(mModel->Count("Update"), 4);
}

TEST_F(BoardTest, PauseCountNestsAndNeverGoesBelowZero)
{
    struct Step
    {
        const char* what;
        int expectedCount;
    };
    const Step steps[] = {
        {"gain", 0}, // a focus gain with no loss before it
        {"lose", 1},  {"lose", 2}, {"gain", 1},  {"gain", 0},
        {"gain", 0},  {"lose", 1}, {"space", 0}, // a paused board's count goes down
        {"space", 1},                            // a running board pauses
        {"gain", 0},
    };
    mApp.mWidgetManager->SetFocus(Board());
    for (const Step& step : steps)
    {
        const std::string what = step.what;
        if (what == "gain")
            mApp.GotFocus();
        else if (what == "lose")
            mApp.LostFocus();
        else
            mApp.mWidgetManager->KeyChar(' ');
        EXPECT_EQ(Board()->mPauseCount, step.expectedCount) << "after " << what;
    }
    mApp.mWidgetManager->KeyChar('p');
    EXPECT_EQ(Board()->mPauseCount, 0) << "only the space pauses";
}

TEST_F(BoardTest, PauseScreenCoversEveryScreenWithTheCentredPausedText)
{
    Vexa::SysFont font("DejaVu Sans", 24, false, false, false);
    Vexa::FONT_CLOCK = &font;
    mApp.SetString("IDS_PAUSED", L"PAUSED");
    WhiteScreen screen;
    screen.Resize(0, 0, 800, 600);
    Board()->AddWidget(&screen);

    mApp.DrawScreen();
    EXPECT_EQ(mApp.ScreenPixel(10, 10), 0xFFFFFFFFu);

    Board()->Pause(true);
    mApp.DrawScreen();
    for (int y = 0; y < 600; y += 50)
        EXPECT_EQ(mApp.ScreenPixel(0, y), 0xFF000000u) << "the white screen is covered";
    Board()->RemoveWidget(&screen);

    // System-font text draws on display images only: the overlay again, onto one that draws in memory
    // (a display in 3D mode keeps images without a surface off the surface path).
    mApp.mDDInterface->mIs3D = true;
    Vexa::DDImage canvas(mApp.mDDInterface);
    canvas.Create(800, 600);
    Vexa::Graphics g(&canvas);
    Board()->DrawOverlay(&g);
    const uint32_t* bits = canvas.GetBits();
    const int top = (600 - font.GetHeight()) / 2;
    int white = 0;
    int grey = 0;
    int minX = 800;
    int maxX = -1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            const uint32_t pixel = bits[y * 800 + x];
            if ((pixel & 0x00FFFFFFu) == 0)
                continue;
            ASSERT_GE(y, top - font.GetHeight() / 2) << "ink only about the text's line";
            ASSERT_LT(y, top + 2 * font.GetHeight());
            // Glyph edges are blended: white ink is the brightest, the shadow's stays at grey or darker.
            const int red = static_cast<int>((pixel >> 16) & 0xFF);
            if (red > 0xC0)
            {
                white++;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
            else if (red <= 0x80)
                grey++;
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(grey, 0) << "the shadow";
    EXPECT_NEAR((minX + maxX) / 2, 400, 4) << "centred";
    Vexa::FONT_CLOCK = nullptr;
}

TEST(Board, FocusChangesBeforeTheBoardExistsDoNothing)
{
    gmtest::ShellTestApp app;
    app.LostFocus();
    app.GotFocus();
    EXPECT_EQ(app.mBoard, nullptr);
}
