// Title screen: the loading bar drawn in proportion to the progress, black where a picture is missing,
// the hidden link, and the logo sequence that follows the end of loading.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "resids/Res.h"
#include "screens/Board.h"
#include "screens/DevPubTransition.h"
#include "screens/TitleScreen.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

namespace
{
class TitleScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vexa::gNumDevCredits = 2;
        mApp.mTitleScreen = new Vexa::TitleScreen(&mApp);
        Screen()->Resize(0, 0, 800, 600);
        Screen()->Init();
        mApp.mWidgetManager->AddWidget(Screen());
    }

    // No loading thread runs here: the application must not wait for one when it goes.
    void TearDown() override { mApp.mLoadingThreadStarted = false; }

    Vexa::TitleScreen* Screen() { return mApp.mTitleScreen; }

    // Gives the screen its pictures: a 800 x 600 dark blue background and a 400 x 20 red bar.
    void GivePictures()
    {
        delete Screen()->mBackgroundImage;
        delete Screen()->mLoadingBarImage;
        Screen()->mBackgroundImage = gmtest::SolidImage(800, 600, 0xFF000040u).release();
        Screen()->mLoadingBarImage = gmtest::SolidImage(400, 20, 0xFFFF0000u).release();
    }

    void SetProgress(int completed, int total)
    {
        mApp.mLoadingThreadStarted = true;
        mApp.mNumLoadingThreadTasks = total;
        mApp.mCompletedLoadingThreadTasks = completed;
    }

    // First and one-past-last x of the bar's red on row 377, or (-1, -1).
    std::pair<int, int> RedSpan()
    {
        int first = -1;
        int end = -1;
        for (int x = 0; x < 800; ++x)
            if (gmtest::NearColor(mApp.ScreenPixel(x, 377), 0xFFFF0000u))
            {
                if (first < 0)
                    first = x;
                end = x + 1;
            }
        return {first, end};
    }

    gmtest::ShellTestApp mApp;
};
} // namespace

TEST_F(TitleScreenTest, BarShowsItsLeftPartInProportionToTheProgress)
{
    GivePictures();
    struct Case
    {
        int completed;
        int total;
        int first;
        int end;
    };
    // The bar starts at 400 - 400 / 2 = 200 whatever its length.
    const Case cases[] = {
        {0, 100, -1, -1},  // no bar at all
        {1, 1000, -1, -1}, // 0.4 pixels truncate to nothing
        {3, 1000, 200, 201},  {50, 100, 200, 400},
        {100, 100, 200, 600}, {150, 100, 200, 600}, // more steps than announced: held at the full bar
    };
    for (const Case& c : cases)
    {
        SetProgress(c.completed, c.total);
        mApp.DrawScreen();
        const auto span = RedSpan();
        EXPECT_EQ(span.first, c.first) << c.completed << " of " << c.total;
        EXPECT_EQ(span.second, c.end) << c.completed << " of " << c.total;
    }
    EXPECT_PRED2(gmtest::NearColor, mApp.ScreenPixel(100, 100), 0xFF000040u) << "background";
    EXPECT_PRED2(gmtest::NearColor, mApp.ScreenPixel(300, 366), 0xFF000040u) << "bar top at y 367";
    EXPECT_PRED2(gmtest::NearColor, mApp.ScreenPixel(300, 387), 0xFF000040u);

    // A growing bar asks for its redraw from the screen's own update.
    SetProgress(60, 100);
    Screen()->mDirty = false;
    mApp.Tick();
    EXPECT_TRUE(Screen()->mDirty);
}

TEST_F(TitleScreenTest, MissingPicturesLeaveTheScreenBlack)
{
    delete Screen()->mBackgroundImage;
    Screen()->mBackgroundImage = nullptr;
    delete Screen()->mLoadingBarImage;
    Screen()->mLoadingBarImage = nullptr;
    SetProgress(50, 100);
    mApp.DrawScreen();
    for (int y = 0; y < 600; y += 37)
        for (int x = 0; x < 800; x += 41)
            ASSERT_EQ(mApp.ScreenPixel(x, y), 0xFF000000u) << x << ", " << y;
}

TEST_F(TitleScreenTest, ContinueLinkStaysHiddenAndDisabled)
{
    Vexa::HyperlinkWidget* link = Screen()->mContinueLink;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->mParent, Screen());
    EXPECT_FALSE(link->mVisible);
    EXPECT_TRUE(link->mDisabled);
    EXPECT_EQ(link->mUnderlineSize, 0);

    mApp.mWidgetManager->MouseDown(400, 500, 1);
    mApp.mWidgetManager->MouseUp(400, 500, 1);
    EXPECT_EQ(mApp.mBoard, nullptr) << "clicking the title screen does nothing";
}

TEST_F(TitleScreenTest, EndOfLoadingStartsTheLogosThenTheBoardComes)
{
    mApp.mLoadingThreadDone = true;
    mApp.Tick(); // the update that notices the end of loading
    ASSERT_NE(mApp.mBoard, nullptr);
    EXPECT_EQ(mApp.mBoard->mWidth, 800);
    EXPECT_FALSE(mApp.mWidgetManager->HasWidget(mApp.mBoard));
    ASSERT_EQ(mApp.mWidgetManager->mWidgets.size(), 2u);
    EXPECT_NE(dynamic_cast<Transitions::DevPubTransition*>(mApp.mWidgetManager->mWidgets.back()), nullptr);
    EXPECT_DOUBLE_EQ(mApp.GetLoadingThreadProgress(), 1.0);

    // First logo: 440 updates (the one that noticed the end of loading is its first), the title screen
    // underneath until it ends.
    int ticks = 1;
    while (mApp.mTitleScreen != nullptr && ticks < 1000)
    {
        mApp.Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 440);
    EXPECT_EQ(Vexa::gNumDevCredits, 1);
    ASSERT_EQ(mApp.mWidgetManager->mWidgets.size(), 1u) << "only the second logo";
    auto* second = dynamic_cast<Transitions::DevPubTransition*>(mApp.mWidgetManager->mWidgets.back());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->mImage, Vexa::aPubLogo);

    // Second logo: as long again (it may take its first step in the update that made it), then the board.
    ticks = 0;
    while (!mApp.mWidgetManager->HasWidget(mApp.mBoard) && ticks < 1000)
    {
        mApp.Tick();
        ++ticks;
    }
    EXPECT_NEAR(ticks, 440, 1);
    EXPECT_EQ(Vexa::gNumDevCredits, 0);
    EXPECT_EQ(Vexa::aPubLogo, nullptr);
    EXPECT_EQ(mApp.mWidgetManager->mWidgets.size(), 1u);
}

TEST_F(TitleScreenTest, FailedLoadingLeavesTheTitleScreen)
{
    mApp.mShutdownRequested = true;
    mApp.mLoadingThreadDone = true;
    mApp.Tick();
    EXPECT_EQ(mApp.mBoard, nullptr);
    EXPECT_TRUE(mApp.mWidgetManager->HasWidget(Screen()));
}
