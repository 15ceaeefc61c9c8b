// The floating bonus text: placement beside the sidebar and the window's edge, rising and fading, and its
// deletion through the deferred deletion however it leaves the widget tree.
#include "RoomFixtures.h"
#include "graphics/Font.h"
#include "resids/Res.h"
#include "room/BonusText.h"

namespace
{
using BonusTextTest = roomtest::RoomTest;

bool Queued(roomtest::RoomApp& app, Vexa::Widget* widget)
{
    for (const auto& info : app.mSafeDeleteList)
        if (info.mWidget == widget)
            return true;
    return false;
}

// The expected x is the wanted centre minus half the width, kept between 0 and 650, the sidebar's
// left edge. For 2 that gives a negative x, so it becomes 0. For 648 the right end would pass 650,
// so the text is pulled back to end there. A text wider than 650 gets 0, so the left limit wins
// over the right one.
TEST_F(BonusTextTest, PlacedCentredLeftOfTheSidebarAndInsideTheWindow)
{
    Vexa::Font* font = Vexa::FONT_CLOCK;
    const std::string shortText = "+30 s";
    const std::string longText(120, 'W');
    const int shortWidth = font->StringWidth(shortText);
    // This guards the last case: only a text wider than the 650-pixel play area can show which
    // limit wins.
    ASSERT_GT(font->StringWidth(longText), 650);
    const struct
    {
        std::string mText;
        int mX;
        int mExpectedX;
    } cases[] = {
        {shortText, 300, 300 - shortWidth / 2},
        {shortText, 2, 0},
        // The right end would cross into the 150-pixel sidebar: it ends at the sidebar's left edge.
        {shortText, 648, 650 - shortWidth},
        {longText, 400, 0},
    };
    for (const auto& c : cases)
    {
        // The colour's own alpha is 0, yet the text is expected to start fully opaque.
        BonusText text(c.mText, c.mX, 120, Vexa::Color(255, 0, 0, 0), font);
        EXPECT_EQ(text.mX, c.mExpectedX) << c.mText.size() << " at " << c.mX;
        EXPECT_EQ(text.mY, 120);
        EXPECT_EQ(text.mWidth, font->StringWidth(c.mText));
        EXPECT_EQ(text.mHeight, font->GetHeight());
        EXPECT_EQ(text.mAlpha, 255) << "opaque whatever the colour's alpha";
        EXPECT_FALSE(text.mAcceptsMouse);
        EXPECT_FALSE(text.mClip);
    }
}

// Each update raises the text by one pixel and lowers its alpha by one. After 254 updates that
// gives y = 400 - 254 and alpha 255 - 254 = 1, and the 255th update takes it off.
TEST_F(BonusTextTest, RisesAndFadesThenLeavesInTheTwoHundredFiftyFifthTick)
{
    auto* text = new BonusText("+1 hint", 300, 400, Vexa::Color(0, 255, 0), Vexa::FONT_CLOCK);
    mApp.mWidgetManager->AddWidget(text);
    Tick(254);
    ASSERT_TRUE(mApp.mWidgetManager->HasWidget(text));
    EXPECT_EQ(text->mY, 400 - 254);
    EXPECT_EQ(text->mAlpha, 1);
    Tick();
    EXPECT_FALSE(mApp.mWidgetManager->HasWidget(text));
    // The text is queued rather than deleted, so its pointer can still be compared against the
    // queue.
    EXPECT_TRUE(Queued(mApp, text));
}

TEST_F(BonusTextTest, TextsOfAContainerThatRemovesItsWidgetsAreDeletedLater)
{
    Vexa::Widget board;
    mApp.mWidgetManager->AddWidget(&board);
    auto* first = new BonusText("+30 s", 100, 100, Vexa::Color(255, 255, 255), Vexa::FONT_CLOCK);
    auto* second = new BonusText("-30 s", 200, 100, Vexa::Color(255, 0, 0), Vexa::FONT_CLOCK);
    board.AddWidget(first);
    board.AddWidget(second);
    Tick(10);
    // Here the container takes the texts off, not the manager, and each text must still queue
    // itself for the deferred deletion.
    board.RemoveAllWidgets(false);
    EXPECT_TRUE(Queued(mApp, first));
    EXPECT_TRUE(Queued(mApp, second));
    // The board lives on the stack, so it must leave the manager before the test returns.
    mApp.mWidgetManager->RemoveWidget(&board);
}
} // namespace
