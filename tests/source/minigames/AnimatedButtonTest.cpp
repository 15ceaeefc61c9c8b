// The animated button: hover look without an over picture, labels only under the mouse, animation by the
// button's own update count, the tint, the pressed look and the plain look.
#include "minigames/animatedbutton.h"

#include <gtest/gtest.h>

#include "DrawRecorder.h"
#include "MiniGameTestSupport.h"
#include "graphics/AnimInfo.h"

using gmtest::BlankPicture;
using gmtest::DrawCall;
using gmtest::DrawRecorder;
using minigametest::RecordingFont;
using Vexa::Color;
using Vexa::TRect;

namespace
{
struct ButtonFixture
{
    ButtonFixture()
    {
        button.Resize(0, 0, 100, 40);
        button.mLabel = "Go";
        button.SetFont(&font);
        button.SetColor(1, Color(1, 2, 3));
    }
    std::vector<DrawCall> Draw()
    {
        screen.mCalls.clear();
        font.mLog->clear();
        Vexa::Graphics g(&screen);
        button.Draw(&g);
        return screen.mCalls;
    }
    std::vector<RecordingFont::Text>& Texts() { return *font.mLog; }

    Vexa::ButtonListener listener;
    RecordingFont font;
    DrawRecorder screen{800, 600};
    AnimatedButton button{7, &listener};
};
} // namespace

TEST(AnimatedButton, HoverBrightensAdditivelyAndShowsTheLabel)
{
    minigametest::GameTestApp app;
    ButtonFixture f;
    BlankPicture normal(100, 40);
    f.button.mImageNormal = &normal;
    f.button.mTint = Color(10, 20, 30);

    std::vector<DrawCall> calls = f.Draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mImage, &normal);
    EXPECT_EQ(calls[0].mColor, Color(10, 20, 30)); // tinted
    EXPECT_TRUE(f.Texts().empty());

    f.button.mIsOver = true;
    calls = f.Draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].mDrawMode, 0);
    EXPECT_EQ(calls[1].mDrawMode, 1);
    EXPECT_EQ(calls[1].mImage, &normal);
    // Label 20 wide: x = (100 - 20) / 2 = 40; y = (40 + 12 - 2 - 1) / 2 = 24.
    ASSERT_EQ(f.Texts().size(), 2u);
    EXPECT_EQ(f.Texts()[0].x, 42);
    EXPECT_EQ(f.Texts()[0].y, 26);
    EXPECT_EQ(f.Texts()[0].colour, Color(0, 0, 0, 164));
    EXPECT_EQ(f.Texts()[1].x, 40);
    EXPECT_EQ(f.Texts()[1].y, 24);
    EXPECT_EQ(f.Texts()[1].colour, Color(1, 2, 3));

    // With an over picture that one is drawn instead, once.
    BlankPicture over(100, 40);
    f.button.mImageHover = &over;
    calls = f.Draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mImage, &over);

    // Pressed under the mouse: the over picture one pixel down and right, the label one further.
    f.button.mIsDown = true;
    calls = f.Draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mDest.mX, 1);
    EXPECT_EQ(calls[0].mDest.mY, 1);
    EXPECT_EQ(f.Texts()[0].x, 43);
    EXPECT_EQ(f.Texts()[1].x, 41);
}

TEST(AnimatedButton, PicturesPlayTheirAnimationByTheUpdateCount)
{
    minigametest::GameTestApp app;
    ButtonFixture f;
    BlankPicture strip(400, 40, 4, 1);
    strip.mAnimInfo = new Vexa::AnimInfo();
    strip.mAnimInfo->mFrameDelay = 10;
    strip.mAnimInfo->Compute(4);
    f.button.mImageNormal = &strip;
    EXPECT_EQ(f.Draw()[0].mSource, TRect<int>(0, 0, 100, 40));
    for (int n = 0; n < 25; n++)
        f.button.Update();
    EXPECT_EQ(f.Draw()[0].mSource, TRect<int>(200, 0, 100, 40));
}

TEST(AnimatedButton, PlainLookAndTheDefaultFont)
{
    minigametest::GameTestApp app;
    ButtonFixture f;
    std::vector<DrawCall> calls = f.Draw();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].mDest, TRect<int>(0, 0, 100, 40));
    EXPECT_EQ(calls[0].mColor, Color(212, 212, 212));
    EXPECT_EQ(calls[1].mColor, Color::White);             // top
    EXPECT_EQ(calls[3].mDest, TRect<int>(0, 39, 100, 1)); // bottom, black
    EXPECT_EQ(calls[3].mColor, Color::Black);
    EXPECT_EQ(calls[5].mDest, TRect<int>(1, 38, 98, 1)); // inner bottom, grey
    EXPECT_EQ(calls[5].mColor, Color(132, 132, 132));
    ASSERT_EQ(f.Texts().size(), 1u);
    EXPECT_EQ(f.Texts()[0].colour, Color(0, 0, 0)); // label colour 0

    // A label without a font gets a system font on the first draw and keeps it; no label, no font.
    AnimatedButton bare(1, &f.listener);
    bare.Resize(0, 0, 50, 20);
    Vexa::Graphics g(&f.screen);
    bare.Draw(&g);
    EXPECT_EQ(bare.mFont, nullptr);
    bare.mLabel = "Menu";
    bare.Draw(&g);
    Vexa::Font* made = bare.mFont;
    ASSERT_NE(made, nullptr);
    bare.Draw(&g);
    EXPECT_EQ(bare.mFont, made);
}
