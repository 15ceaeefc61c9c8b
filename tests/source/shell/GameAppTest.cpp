// The game's application object: the values it puts in place of the framework's defaults.
#include <gtest/gtest.h>

#include "shell/GameApp.h"

TEST(GameApp, IdentityAndScreen)
{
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
