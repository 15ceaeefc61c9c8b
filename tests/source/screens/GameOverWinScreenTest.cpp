// The closing screen: pages fading on the update clock and on clicks, the closing text playing to its
// end before the model is told, and what is drawn.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "credits/FadeCreditAnim.h"
#include "screens/Board.h"
#include "screens/GameOverWinScreen.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

namespace
{
class WinScreenTest : public ::testing::Test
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
        mScreen = new GameScreens::GameOverWinScreen(mModel);
        // Two pages of known colours in place of the demo pictures.
        delete mScreen->mPage1Image;
        delete mScreen->mPage2Image;
        mScreen->mPage1Image = gmtest::SolidImage(800, 600, 0xFFFF0000u).release();
        mScreen->mPage2Image = gmtest::SolidImage(800, 600, 0xFF0000FFu).release();
        mApp.mBoard->AddWidget(mScreen);
    }

    // Updates until the screen's phase differs from `phase` (at most 2000).
    int UpdatesInPhase(int phase)
    {
        int updates = 0;
        while (mScreen->mFadePhase == phase && mScreen->mPage < 3 && updates < 2000)
        {
            mApp.Tick();
            ++updates;
        }
        return updates;
    }

    void Click() { mScreen->MouseUp(10, 10, 0, 1); }

    gmtest::ShellTestApp mApp;
    gmtest::RecordingModel* mModel = nullptr;
    GameScreens::GameOverWinScreen* mScreen = nullptr;
};
} // namespace

TEST_F(WinScreenTest, PagesFadeInHoldUntilAClickAndFadeOut)
{
    EXPECT_EQ(mScreen->GetRect(), Vexa::TRect<int>(0, 0, 800, 600));
    Vexa::HyperlinkWidget* link = mScreen->mContinueLink;
    EXPECT_EQ(link->GetRect(), Vexa::TRect<int>(652, 565, 100, 25));
    EXPECT_FALSE(link->mVisible);
    EXPECT_TRUE(link->mDisabled);

    // Alpha 2, 4 ... 254, then 255: 128 updates in, held until a click, 128 updates out.
    EXPECT_EQ(UpdatesInPhase(0), 128);
    EXPECT_EQ(mScreen->mAlpha, 255);
    for (int i = 0; i < 300; ++i)
        mApp.Tick();
    EXPECT_EQ(mScreen->mFadePhase, 2) << "a page stays until the player clicks";
    mApp.DrawScreen();
    EXPECT_PRED2(gmtest::NearColor, mApp.ScreenPixel(400, 300), 0xFFFF0000u);

    Click();
    EXPECT_EQ(mScreen->mFadePhase, 1);
    EXPECT_EQ(UpdatesInPhase(1), 128);
    EXPECT_EQ(mScreen->mPage, 1);
    EXPECT_EQ(mScreen->mAlpha, 0);

    // A click while fading in completes the fade at the next update.
    mApp.Tick();
    Click();
    EXPECT_EQ(UpdatesInPhase(0), 1);
    mApp.DrawScreen();
    EXPECT_PRED2(gmtest::NearColor, mApp.ScreenPixel(400, 300), 0xFF0000FFu);

    // A click while fading out shows the next page at the next update.
    Click();
    mApp.Tick();
    Click();
    mApp.Tick();
    EXPECT_EQ(mScreen->mPage, 2);
    EXPECT_EQ(mModel->Count("OnGameOverWinScreenFinished"), 0);
}

TEST_F(WinScreenTest, ClosingTextPlaysToItsEndWhateverTheClicksThenTheModelIsTold)
{
    mScreen->mPage = 2;
    mScreen->mFadePhase = 0;
    mApp.Tick();
    EXPECT_EQ(mScreen->mFadePhase, 2) << "the closing text needs no fade";

    // The text's entry lasts 760 ticks: clicks do not shorten it.
    int updates = 1;
    while (mScreen->mPage == 2 && updates < 2000)
    {
        Click();
        mApp.Tick();
        ++updates;
    }
    EXPECT_EQ(mScreen->mPage, 3);
    EXPECT_NEAR(updates, 1 + 760, 10);
    EXPECT_EQ(mModel->Count("OnGameOverWinScreenFinished"), 1);

    for (int i = 0; i < 50; ++i)
    {
        Click();
        mApp.Tick();
    }
    EXPECT_EQ(mModel->Count("OnGameOverWinScreenFinished"), 1) << "told once";
}

TEST_F(WinScreenTest, MissingPageAndNoParticlesWithoutTheDisplaysThreeD)
{
    delete mScreen->mPage1Image;
    mScreen->mPage1Image = nullptr;
    EXPECT_EQ(UpdatesInPhase(0), 128) << "same fade without a picture";
    mApp.DrawScreen();
    for (int y = 0; y < 600; y += 50)
        for (int x = 0; x < 800; x += 50)
            ASSERT_EQ(mApp.ScreenPixel(x, y), 0xFF000000u) << x << ", " << y;
}

TEST_F(WinScreenTest, RemovedFromTheBoardItGoesToTheDeferredDeletion)
{
    mApp.mBoard->RemoveWidget(mScreen);
    ASSERT_EQ(mApp.mSafeDeleteList.size(), 1u);
    EXPECT_EQ(mApp.mSafeDeleteList.front().mWidget, mScreen);
    EXPECT_EQ(mScreen->mContinueLink->mParent, nullptr);
    mApp.ProcessSafeDeleteList();
}

TEST(FadeCreditAnim, EntryLasts760TicksAndEndsWithTheTitleAtAlpha35)
{
    gmtest::ShellTestApp app;
    Credits::FadeCreditAnim entry("", "The End");
    entry.Init();
    int ticks = 0;
    while (entry.isPlaying() && ticks < 2000)
    {
        entry.Update();
        ++ticks;
    }
    // 13 steps of fade-in, 20 of rising emission, one more to reach the hold, 210 ticks of hold, 22
    // fading steps (ten ticks each, the hold restarting the clock).
    EXPECT_EQ(ticks, 760);
    EXPECT_EQ(entry.mTitleAlpha, 35);
    EXPECT_EQ(entry.mPhase, 2);
}
