// The game's application object: the values it puts in place of the framework's defaults.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "shell/GameApp.h"
#include "tamriklib/SoundPlayer.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"

TEST(GameApp, IdentityAndScreen)
{
    // A plain GameApp, not the test app, so every value checked is one the constructor sets.
    Vexa::GameApp app;
    EXPECT_EQ(app.mProdName, "Gravemont");
    EXPECT_EQ(app.mProductVersion, "1.1");
    EXPECT_EQ(app.mCompanyName, "Quarnel Games");
    EXPECT_EQ(app.mFullCompanyName, "Quarnel Games");
    EXPECT_EQ(app.mTitle, "Gravemont - 1.1");
    EXPECT_EQ(app.mRegKey, "Quarnel Games\\Gravemont");
    EXPECT_EQ(app.mWidth, 800);
    EXPECT_EQ(app.mHeight, 600);
    EXPECT_EQ(app.mFullScreenBits, 32);
    EXPECT_FALSE(app.mIsWindowed);
    EXPECT_TRUE(app.mRefreshPacedUpdates);
    EXPECT_FALSE(app.mDebugKeysEnabled);
}

TEST(GameApp, WarningsShowAsStandardDialogsWithTheFooterButton)
{
    gmtest::ShellTestApp app;
    // The dialog is registered under id 11, so GetDialog finds it and KillDialog reports true when
    // it removes it.
    Vexa::Dialog* dialog =
        app.DoDialog(11, true, "No window mode", "Your display cannot show a window.", "OK", 3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(app.GetDialog(11), dialog);
    EXPECT_EQ(dialog->mHeaderText, "No window mode");
    EXPECT_EQ(dialog->mLinesText, "Your display cannot show a window.");
    EXPECT_EQ(dialog->mButtonMode, 3);
    ASSERT_NE(dialog->mYesButton, nullptr);
    EXPECT_EQ(dialog->mYesButton->mLabel, "OK");
    EXPECT_TRUE(app.KillDialog(11));
}

TEST(GameApp, EffectsGoThroughTheSoundChainPlayer)
{
    gmtest::ShellTestApp app;
    ASSERT_NE(app.mSoundPlayer, nullptr);
    // One PlaySample call records exactly one play of sample 7.
    app.PlaySample(7);
    EXPECT_EQ(app.mSoundPlayer->mLastPlays.count(7), 1u);
    const int updates = app.mSoundPlayer->mUpdateCount;
    app.Tick();
    // Each Tick advances the sound player by exactly one update.
    EXPECT_EQ(app.mSoundPlayer->mUpdateCount, updates + 1) << "advanced once per update";
}
