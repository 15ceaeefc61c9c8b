/*
 * Exercises the button, checkbox and hyperlink widgets through a headless app's widget manager,
 * feeding it mouse moves, presses and frame updates as the running program would. Recording
 * listeners turn each callback into a short tag, so a test can compare the whole call sequence
 * with one expectation. The button fixture adds its widget in SetUp and removes it in TearDown.
 * Tests that draw point the manager's mImage at a local image and set it back to null before that
 * image goes out of scope.
 */
#include <gtest/gtest.h>

#include "widgets/ButtonListener.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Checkbox.h"
#include "widgets/CheckboxListener.h"
#include "display/DDImage.h"
#include "graphics/Font.h"
#include "HeadlessApp.h"
#include "widgets/HyperlinkWidget.h"
#include "graphics/MemoryImage.h"
#include "widgets/WidgetManager.h"

using namespace Vexa;

namespace
{
// Each callback appends a tag carrying the button id, so one comparison checks both the order and
// the number of notifications.
class RecordingButtonListener : public ButtonListener
{
public:
    void ButtonPress(int id, int count) override
    {
        // A second click of button 3 within the double-click count is recorded as "press3x2".
        Add("press" + std::to_string(id) + "x" + std::to_string(count));
    }
    void ButtonDepress(int id) override { Add("depress" + std::to_string(id)); }
    void ButtonDownTick(int id) override { Add("tick" + std::to_string(id)); }
    void ButtonMouseEnter(int id) override { Add("enter" + std::to_string(id)); }
    void ButtonMouseLeave(int id) override { Add("leave" + std::to_string(id)); }
    void Add(const std::string& s) { mCalls.push_back(s); }
    std::vector<std::string> mCalls;
};

class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mApp.mWidgetManager->AddWidget(&mButton);
        // The button covers x 10 to 89 and y 10 to 29, so (20, 20) is inside it and (300, 300) is
        // outside.
        mButton.Resize(10, 10, 80, 20);
    }
    void TearDown() override { mApp.mWidgetManager->RemoveWidget(&mButton); }

    gmtest::HeadlessApp mApp;
    RecordingButtonListener mListener;
    // Declared after mApp and mListener, so both exist when the button is built and still exist
    // when it is destroyed; id 3 appears in every tag.
    ButtonWidget mButton{3, &mListener};
};

TEST_F(ButtonTest, ClickWithEitherButtonAndDoubleClick)
{
    WidgetManager* m = mApp.mWidgetManager;
    m->MouseMove(20, 20);
    // Down codes -1 and 1 are each expected to give a single press, and code 2 a press with count
    // 2. The release after that uses code 1 and still gives a depress.
    m->MouseDown(20, 20, -1);
    m->MouseUp(20, 20, -1);
    m->MouseDown(20, 20, 1);
    m->MouseUp(20, 20, 1);
    m->MouseDown(20, 20, 2);
    m->MouseUp(20, 20, 1);
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"enter3", "press3x1", "depress3", "press3x1",
                                                          "depress3", "press3x2", "depress3"}));
}

// Ticks are expected only on frames where the pointer is over the held button. A release away from
// the button, or while the app lacks focus, gives no depress.
TEST_F(ButtonTest, ReleaseOffTheButtonOrWithoutFocusIsNoClick)
{
    WidgetManager* m = mApp.mWidgetManager;
    m->MouseMove(20, 20);
    m->MouseDown(20, 20, 1);
    m->UpdateFrame();
    m->MouseMove(300, 300);
    m->UpdateFrame(); // off the button: no tick
    m->MouseMove(20, 20);
    m->UpdateFrame();
    m->MouseMove(300, 300);
    m->MouseUp(300, 300, 1);
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"enter3", "press3x1", "tick3", "leave3", "enter3",
                                                          "tick3", "leave3"}));
    mListener.mCalls.clear();
    m->MouseMove(20, 20);
    m->MouseDown(20, 20, 1);
    m->mAppHasFocus = false;
    m->MouseUp(20, 20, 1);
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"enter3", "press3x1"}));
    // Focus is turned back on so the manager is left as the fixture found it.
    m->mAppHasFocus = true;
}

TEST_F(ButtonTest, HoverFadeOut)
{
    MemoryImage normal(&mApp), hover(&mApp);
    normal.Create(80, 20);
    hover.Create(80, 20);
    mButton.mImageNormal = &normal;
    mButton.mImageHover = &hover;
    // With both images set, leaving the button starts the hover alpha at 1.0, and each UpdateFrame
    // takes 0.1 off it. After 20 more frames the test expects exactly 0.0, not a negative value.
    mButton.mHoverFadeOutSpeed = 0.1;
    WidgetManager* m = mApp.mWidgetManager;
    m->MouseMove(20, 20);
    EXPECT_EQ(mButton.mHoverAlpha, 0.0);
    m->MouseMove(300, 300);
    EXPECT_EQ(mButton.mHoverAlpha, 1.0);
    m->UpdateFrame();
    // EXPECT_NEAR is used because 1.0 minus 0.1 in floating point need not equal 0.9 exactly.
    EXPECT_NEAR(mButton.mHoverAlpha, 0.9, 1e-9);
    for (int i = 0; i < 20; i++)
        m->UpdateFrame();
    EXPECT_EQ(mButton.mHoverAlpha, 0.0);
}

TEST_F(ButtonTest, DrawnBevelWithoutImages)
{
    MemoryImage screen(&mApp);
    screen.Create(800, 600);
    mApp.mWidgetManager->mImage = &screen;
    // With no images the button draws its own bevel. Pixels are read as bits[y * 800 + x], so row
    // 29 is the button's last row and row 28 the one above it.
    mApp.mWidgetManager->DrawScreen();
    const uint32_t* bits = screen.GetBits();
    EXPECT_EQ(bits[10 * 800 + 10], 0xFFFFFFFFu); // highlight at the top left
    EXPECT_EQ(bits[29 * 800 + 50], 0xFF000000u); // shadow along the bottom
    EXPECT_EQ(bits[28 * 800 + 50], 0xFF848484u); // inner bevel line
    EXPECT_EQ(bits[20 * 800 + 50], 0xFFD4D4D4u); // face
    EXPECT_EQ(mButton.mFont, nullptr);           // no label: no font made
    // Cleared so the manager does not keep a pointer to the stack image after the test returns.
    mApp.mWidgetManager->mImage = nullptr;
}

class RecordingCheckboxListener : public CheckboxListener
{
public:
    // Only the checked state is kept; the id is ignored.
    void CheckboxChecked(int id, bool checked) override { mCalls.push_back(checked); }
    std::vector<bool> mCalls;
};

TEST(Checkbox, TogglesOnEveryPressAndNotifiesOnRequest)
{
    gmtest::HeadlessApp app;
    RecordingCheckboxListener listener;
    // Built with null images, so the drawing at the end uses the fallback outline, box and cross.
    Checkbox box(nullptr, nullptr, 1, &listener);
    app.mWidgetManager->AddWidget(&box);
    box.Resize(0, 0, 20, 20);
    // The second argument decides whether the listener is told. False leaves mCalls empty, and
    // true records one call even though the state does not change.
    box.SetChecked(true, false);
    EXPECT_TRUE(listener.mCalls.empty());
    box.SetChecked(true, true);
    EXPECT_EQ(listener.mCalls, std::vector<bool>{true});
    // Each click toggles the box, true to false here and then back to true, which gives the three
    // recorded values.
    app.mWidgetManager->MouseDown(5, 5, -1);
    app.mWidgetManager->MouseUp(5, 5, -1);
    EXPECT_FALSE(box.IsChecked());
    app.mWidgetManager->MouseDown(5, 5, 1);
    app.mWidgetManager->MouseUp(5, 5, 1);
    EXPECT_EQ(listener.mCalls, (std::vector<bool>{true, false, true}));

    MemoryImage screen(&app);
    screen.Create(800, 600);
    app.mWidgetManager->mImage = &screen;
    app.mWidgetManager->DrawScreen();
    EXPECT_EQ(screen.GetBits()[0], 0xFFFFFFFFu);            // outline
    EXPECT_EQ(screen.GetBits()[1 * 800 + 10], 0xFF505050u); // box
    EXPECT_NE(screen.GetBits()[5 * 800 + 5], 0xFF505050u);  // the cross runs through the box
    app.mWidgetManager->mImage = nullptr;
    app.mWidgetManager->RemoveWidget(&box);
}

TEST(HyperlinkWidget, UnderlineRowsFollowTheSize)
{
    gmtest::HeadlessApp app;
    RecordingButtonListener listener;
    DDImage screen(app.mDDInterface);
    screen.Create(800, 600);
    app.mWidgetManager->mImage = &screen;
    HyperlinkWidget link(1, &listener);
    link.mLabel = "Link";
    link.mUnderlineSize = 2;
    app.mWidgetManager->AddWidget(&link);
    link.Resize(0, 0, 100, 30);
    app.mWidgetManager->DrawScreen();
    // Drawing is what creates the font, and the lines below dereference it, so this is an ASSERT.
    ASSERT_NE(link.mFont, nullptr);
    // The baseline and text start follow the centring of the label in the 100 by 30 widget. With
    // an ascent of 12, for example, the baseline is (30 + 12) / 2 - 1 = 20, and an underline size
    // of 2 fills rows 23 and 24 while row 25 stays 0.
    const int baseline = (30 + link.mFont->GetAscent()) / 2 - 1;
    const int x = (100 - link.mFont->StringWidth("Link")) / 2;
    EXPECT_EQ(screen.GetBits()[(baseline + 3) * 800 + x], 0xFFFFFFFFu);
    EXPECT_EQ(screen.GetBits()[(baseline + 4) * 800 + x], 0xFFFFFFFFu);
    EXPECT_EQ(screen.GetBits()[(baseline + 5) * 800 + x], 0u);
    app.mWidgetManager->mImage = nullptr;
    app.mWidgetManager->RemoveWidget(&link);
}
} // namespace
