// Logo and fade transitions: their timing on the update clock, what they draw, and that they go away
// by themselves.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "resids/Res.h"
#include "screens/DevPubListener.h"
#include "screens/DevPubTransition.h"
#include "screens/FadeTransition.h"
#include "widgets/WidgetManager.h"

namespace
{
// Counts the screen-change callbacks, so a test can check that exactly one comes at the end.
struct CountingListener : Transitions::DevPubListener
{
    void OnTransitionChangeScreen() override { mCalls++; }
    int mCalls = 0;
};

bool InManager(Vexa::WidgetManager* manager, Vexa::Widget* widget)
{
    return manager->HasWidget(widget);
}
} // namespace

TEST(DevPubTransition, StatesFollowTheFiveUpdateStepsAndEndAfter440Updates)
{
    gmtest::ShellTestApp app;
    CountingListener listener;
    // The manager owns the logo once it is added; at update 440 the logo removes itself and is
    // deleted.
    auto* logo = new Transitions::DevPubTransition(&listener);
    app.mWidgetManager->AddWidget(logo);
    // The logo sizes itself to 800 by 600 without any Resize call.
    EXPECT_EQ(logo->mWidth, 800);
    EXPECT_EQ(logo->mHeight, 600);

    // Update number at which each state is entered: black in 85 updates (then the clock restarts), logo
    // in 85, hold 20 steps of 5, logo out 85; black out ends at 440.
    struct Mark
    {
        int update;
        int state;
        int blackAlpha;
        int logoAlpha;
    };
    // Alphas move 15 every 5 updates: 16 steps reach 240 at update 84 and 17 steps reach 255 at
    // 85; the hold runs from 170 to 270, which is 20 steps of 5; the logo fades out by 355 and the
    // black by 440.
    const Mark marks[] = {{5, 0, 15, 0},      {84, 0, 240, 0},    {85, 1, 255, 0},    {90, 1, 255, 15},
                          {170, 2, 255, 255}, {269, 2, 255, 255}, {270, 3, 255, 255}, {355, 4, 255, 0},
                          {360, 4, 240, 0},   {439, 4, 15, 0}};
    int update = 0;
    for (const Mark& mark : marks)
    {
        // The updates add up across marks, so mark.update is the total number of Ticks so far.
        while (update < mark.update)
        {
            app.Tick();
            ++update;
        }
        SCOPED_TRACE(mark.update);
        // ASSERT stops at the first mark where the logo has already left the manager.
        ASSERT_TRUE(InManager(app.mWidgetManager, logo));
        EXPECT_EQ(logo->mState, mark.state);
        EXPECT_EQ(logo->mBlackAlpha, mark.blackAlpha);
        EXPECT_EQ(logo->mLogoAlpha, mark.logoAlpha);
    }
    EXPECT_EQ(listener.mCalls, 0);
    app.Tick();
    // The listener is called once, on the same update that removes the logo.
    EXPECT_EQ(listener.mCalls, 1);
    EXPECT_EQ(app.mWidgetManager->mWidgets.size(), 0u) << "removed and deleted at update 440";
}

TEST(DevPubTransition, WithoutListenerOrImageOnlyTheBlackFadeShowsAndItEndsSilently)
{
    gmtest::ShellTestApp app;
    // Without a listener nothing is called at the end, and without an image only the black cover
    // is drawn.
    auto* logo = new Transitions::DevPubTransition(nullptr);
    logo->mImage = nullptr;
    app.mWidgetManager->AddWidget(logo);
    for (int update = 0; update < 200; ++update)
        app.Tick();
    app.DrawScreen();
    EXPECT_PRED2(gmtest::NearColor, app.ScreenPixel(400, 300), 0xFF000000u)
        << "full black cover while the logo would show";
    for (int update = 200; update < 440; ++update)
        app.Tick();
    EXPECT_TRUE(app.mWidgetManager->mWidgets.empty());
}

TEST(DevPubTransition, LogoIsCentredOverTheBlackCover)
{
    gmtest::ShellTestApp app;
    auto picture = gmtest::SolidImage(200, 100, 0xFFFF0000u);
    auto* logo = new Transitions::DevPubTransition(nullptr);
    // The test owns the picture, so the logo is deleted at the end of the test while the picture
    // still exists.
    logo->mImage = picture.get();
    app.mWidgetManager->AddWidget(logo);
    for (int update = 0; update < 200; ++update)
        app.Tick();
    // Update 200 falls inside the hold, from 170 to 269, where the logo is fully opaque.
    ASSERT_EQ(logo->mState, 2);
    app.DrawScreen();
    // A 200 by 100 logo centred on 800 by 600 covers (300, 250) to (499, 349); the pixels just
    // outside it are black.
    EXPECT_PRED2(gmtest::NearColor, app.ScreenPixel(300, 250), 0xFFFF0000u)
        << "top-left of the logo at (400 - 100, 300 - 50)";
    EXPECT_PRED2(gmtest::NearColor, app.ScreenPixel(499, 349), 0xFFFF0000u);
    EXPECT_PRED2(gmtest::NearColor, app.ScreenPixel(299, 250), 0xFF000000u);
    EXPECT_PRED2(gmtest::NearColor, app.ScreenPixel(500, 349), 0xFF000000u);
    app.mWidgetManager->RemoveWidget(logo);
    delete logo;
}

TEST(DevPubTransition, DefaultImageIsTheLogoResource)
{
    gmtest::ShellTestApp app;
    auto picture = gmtest::SolidImage(4, 4, 0xFFFFFFFFu);
    // The resource is set before construction so the constructor picks it up, and it is cleared
    // after the test so no later test sees a freed picture.
    Vexa::IMAGE_LOGO = picture.get();
    Transitions::DevPubTransition logo(nullptr);
    EXPECT_EQ(logo.mImage, picture.get());
    // Twenty hold steps of 5 updates match the 100-update hold in the marks above.
    EXPECT_EQ(logo.mHoldCount, 20);
    Vexa::IMAGE_LOGO = nullptr;
}

TEST(FadeTransition, StepsEveryFifthCountAndRemovesItselfAfterSeventeenSteps)
{
    gmtest::ShellTestApp app;
    auto* fade = new Transitions::FadeTransition();
    EXPECT_EQ(fade->mAlpha, 255);
    EXPECT_EQ(fade->mSnapshot, nullptr) << "no display, no frame to copy";
    app.mWidgetManager->AddWidget(fade);

    // Update and UpdateF both advance the clock, so Update sees the odd counts: a step falls on counts
    // 5, 15, 25 ... that is on updates 3, 8, 13 ...; the 17th step (count 165, update 83) ends it.
    for (int update = 1; update <= 82; ++update)
    {
        app.Tick();
        // Update 82 gives (82 - 3) / 5 + 1 = 16 steps, so alpha 15; the step on update 83 brings
        // it to 0 and the fade ends.
        const int steps = update >= 3 ? (update - 3) / 5 + 1 : 0;
        ASSERT_EQ(fade->mAlpha, 255 - 15 * steps) << "update " << update;
    }
    ASSERT_TRUE(InManager(app.mWidgetManager, fade));
    app.Tick();
    EXPECT_TRUE(app.mWidgetManager->mWidgets.empty());
}

TEST(FadeTransition, SeveralUpdatesBeforeOneUpdateFMoveTheSteps)
{
    gmtest::ShellTestApp app;
    auto* fade = new Transitions::FadeTransition();
    app.mWidgetManager->AddWidget(fade);
    // Only updates: every fifth update is a step.
    for (int update = 1; update <= 10; ++update)
        app.UpdateFrames();
    EXPECT_EQ(fade->mAlpha, 225);
    // Not yet finished, so the test removes and deletes the fade itself.
    app.mWidgetManager->RemoveWidget(fade);
    delete fade;
}

TEST(Transitions, StillPlayingWhenTheApplicationEndsTheyGoWithIt)
{
    gmtest::ShellTestApp app;
    app.mWidgetManager->AddWidget(new Transitions::DevPubTransition(nullptr));
    app.mWidgetManager->AddWidget(new Transitions::FadeTransition());
    // After one update both transitions are still on the manager; destroying the app must delete
    // them.
    app.Tick();
    EXPECT_EQ(app.mWidgetManager->mWidgets.size(), 2u);
    // The leak check of the test run sees whether they were deleted.
}
