// Story screen: the story file's lines, the pages cut from a story (breaks, runs without breaks), the
// typewriter's pace, paging with its arrows and the continue link, clicks, and the sepia formula.
#include <gtest/gtest.h>

#include <numeric>

#include "MenuTestSupport.h"
#include "TestEnvironment.h"
#include "display/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "model/Profile.h"
#include "resids/Res.h"
#include "screens/StoryScreen.h"
#include "widgets/ButtonWidget.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

using GameScreens::StoryScreen;

namespace
{
// A model that only records the finish callback, so the continue test can count how often the
// screen reports that it is done.
class StoryModel : public gmtest::RecordingModel
{
public:
    StoryModel() : gmtest::RecordingModel(nullptr) {}
    void OnStoryScreenFinished() override { mCalls.push_back("OnStoryScreenFinished"); }
};

// Members are destroyed in reverse order of declaration: the model first and the working folder
// last, after TearDown has already removed every story screen.
class StoryScreenTest : public ::testing::Test
{
protected:
    // Each call overwrites the single file at the path the screen reads, so a Show that follows
    // sees the new text.
    void WriteStory(const std::string& text) { mFolder.Write("data/story/story.txt", text); }

    // A story screen for the model's level, shown on the manager.
    StoryScreen* Show(int level)
    {
        // The level is set before the screen is built because the screen's pages depend on the
        // current level; in the level test, only level 0 finds its line.
        mModel.mProfile->SetCurrentLevel(level);
        // The manager, not the test, ends the screen: RemoveWidget queues it and
        // ProcessSafeDeleteList deletes it.
        auto* screen = new StoryScreen(&mModel, "", "");
        mApp.mWidgetManager->AddWidget(screen);
        return screen;
    }

    void TearDown() override
    {
        // The loop runs over a copy of the widget list because RemoveWidget changes mWidgets while
        // it runs; only story screens are removed, so other widgets stay on the manager.
        for (Vexa::Widget* widget : std::list<Vexa::Widget*>(mApp.mWidgetManager->mWidgets))
            if (dynamic_cast<StoryScreen*>(widget) != nullptr)
                mApp.mWidgetManager->RemoveWidget(widget);
        // Removal only queues a screen for deletion (see the removal test); this call deletes the
        // queued screens before the fixture's members go.
        mApp.ProcessSafeDeleteList();
    }

    // count one-word lines.
    static std::string Lines(int count)
    {
        std::string text;
        // Lines(3) gives "line0\nline1\nline2\n": every line, the last one included, ends in a
        // newline.
        for (int i = 0; i < count; i++)
            text += "line" + std::to_string(i) + "\n";
        return text;
    }

    bool Shown(Vexa::Widget* screen, Vexa::Widget* child)
    {
        // A detached child has mParent null, so it counts as hidden even when its visible flag is
        // set.
        return child->mParent == screen && child->mVisible;
    }

    gmtest::WorkingFolder mFolder{"story"};
    gmtest::ScriptedApp mApp;
    gmtest::MenuResources mResources;
    StoryModel mModel;
};
} // namespace

TEST_F(StoryScreenTest, StoryFileLinesKeepTheirEndsAndALastLineWithoutOne)
{
    // A CR LF end and a blank line are each kept as they are, and a last line without an end is
    // still a line; a missing file gives no lines at all.
    WriteStory("one\r\ntwo\n\nthree");
    EXPECT_EQ(StoryScreen::ReadStoryLines("data/story/story.txt"),
              (std::vector<std::string>{"one\r\n", "two\n", "\n", "three"}));
    WriteStory("one\n");
    EXPECT_EQ(StoryScreen::ReadStoryLines("data/story/story.txt"), (std::vector<std::string>{"one\n"}));
    EXPECT_TRUE(StoryScreen::ReadStoryLines("data/story/missing.txt").empty());
}

TEST_F(StoryScreenTest, PagesBreakAtTheirLastBreakBeforeTheOverflow)
{
    Vexa::Font* font = Vexa::FONT_ITEMCOUNT;
    const int lineHeight = font->GetLineSpacing();
    // Pages 5 lines high: each holds five one-word lines.
    const int height = 5 * lineHeight + lineHeight / 2;
    const std::string story = Lines(12);
    const std::vector<std::string> pages = StoryScreen::CutIntoPages(story, font, 330, height);
    // Twelve lines at five a page give 5 + 5 + 2, so three pages.
    ASSERT_EQ(pages.size(), 3u);
    // The separator at each break is dropped; nothing else is lost.
    EXPECT_EQ(pages[0] + "\n" + pages[1] + "\n" + pages[2], story);
    Vexa::Graphics measure;
    measure.SetFont(font);
    for (const std::string& page : pages)
        EXPECT_LE(measure.GetWordWrappedHeight(330, page, -1), height) << page;

    // A story that fits is one page as it stands.
    EXPECT_EQ(StoryScreen::CutIntoPages("A short story.", font, 330, height),
              (std::vector<std::string>{"A short story."}));
    // An empty story gives no pages, not one empty page.
    EXPECT_TRUE(StoryScreen::CutIntoPages("", font, 330, height).empty());
}

TEST_F(StoryScreenTest, RunWithoutBreaksIsCutAtTheLimitKeepingEveryCharacter)
{
    Vexa::Font* font = Vexa::FONT_ITEMCOUNT;
    // 600 characters with no space or newline, so the cutter finds no break inside the 100 pixels
    // by three lines it is given.
    const std::string run(600, 'x');
    const std::vector<std::string> pages =
        StoryScreen::CutIntoPages(run, font, 100, font->GetLineSpacing() * 3);
    ASSERT_GT(pages.size(), 1u);
    // Joining the pages with nothing between them rebuilds the run, so no character is dropped or
    // repeated at a cut.
    EXPECT_EQ(std::accumulate(pages.begin(), pages.end(), std::string()), run);
    // A height smaller than one line still gives one character a page.
    EXPECT_EQ(StoryScreen::CutIntoPages("abc", font, 330, 1), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(StoryScreenTest, LevelsWithoutAStoryLineShowOnlyTheContinueLink)
{
    // The file's one line belongs to level 0; the entity in it is checked again below, after
    // decoding.
    WriteStory("First&amp;only\n");
    // Levels 1 and 14 lie past the file's single line and -1 lies below it: none of them has a
    // story line.
    for (int level : {1, 14, -1})
    {
        StoryScreen* screen = Show(level);
        EXPECT_TRUE(screen->mPages.empty()) << level;
        EXPECT_TRUE(Shown(screen, screen->mContinueLink)) << level;
        EXPECT_EQ(screen->mNextButton->mParent, nullptr) << level;
        // Each screen is removed and deleted before the next Show, so only one story screen lives
        // at a time.
        mApp.mWidgetManager->RemoveWidget(screen);
        mApp.ProcessSafeDeleteList();
    }
    StoryScreen* screen = Show(0);
    ASSERT_EQ(screen->mPages.size(), 1u);
    EXPECT_EQ(screen->mPages[0].mText, "First&only\n") << "entities decoded, line end kept";
    EXPECT_TRUE(Shown(screen, screen->mContinueLink));
    EXPECT_EQ(screen->mNextButton->mParent, nullptr);
}

TEST_F(StoryScreenTest, TypesOneCharacterEverySixUpdatesAndAClickCompletesThePage)
{
    // Fifty-nine characters plus the newline make 60, and the newline is typed like any other
    // character.
    const std::string page = std::string(59, 'a') + "\n";
    WriteStory(page);
    StoryScreen* screen = Show(0);
    ASSERT_EQ(screen->mPages.size(), 1u);
    // At one character every six updates, 359 updates type 359 / 6 = 59 characters; the 360th
    // update types the newline.
    for (int tick = 1; tick <= 359; tick++)
        screen->Update();
    EXPECT_EQ(screen->mTypedCount, 59);
    screen->Update();
    EXPECT_EQ(screen->mTypedText, page) << "60 characters take 360 updates";

    // The first screen stays on the manager; TearDown removes both screens.
    StoryScreen* again = Show(0);
    for (int tick = 1; tick <= 12; tick++)
        again->Update();
    // Twelve updates at one character every six give two characters.
    EXPECT_EQ(again->mTypedText, "aa");
    // A click anywhere completes the page at once, whatever the position.
    again->MouseUp(10, 10);
    EXPECT_EQ(again->mTypedText, page);
}

TEST_F(StoryScreenTest, ArrowsAndContinueFollowThePages)
{
    // Two and a half pages of one-word lines in the pages' own font and 920-pixel height, broken by the
    // entity of a line break: three pages.
    const int perPage = 920 / Vexa::FONT_ITEMCOUNT->GetLineSpacing();
    std::string story;
    for (int i = 0; i < perPage * 5 / 2; i++)
        story += "line" + std::to_string(i) + "&cr;";
    WriteStory(story + "\n");
    StoryScreen* screen = Show(0);
    ASSERT_EQ(screen->mPages.size(), 3u);
    auto state = [&]
    {
        // The result is the page index followed by the controls that are shown, so a single
        // comparison checks the page and all three controls.
        return std::to_string(screen->mPage) + (Shown(screen, screen->mPrevButton) ? " prev" : "") +
               (Shown(screen, screen->mNextButton) ? " next" : "") +
               (Shown(screen, screen->mContinueLink) ? " continue" : "");
    };
    EXPECT_EQ(state(), "0 next");
    screen->ButtonPress(StoryScreen::BUTTON_NEXT);
    EXPECT_EQ(state(), "0 next") << "the first press completes the page being typed";
    EXPECT_EQ(screen->mTypedText, screen->mPages[0].mText);
    // With the page fully typed, a click turns the page the same way the next button does.
    screen->MouseUp(5, 5);
    EXPECT_EQ(state(), "1 prev next");
    EXPECT_EQ(screen->mTypedText, "") << "a new page is typed from its start";
    // The first click completes page 1 and the second turns to page 2.
    screen->MouseUp(5, 5);
    screen->MouseUp(5, 5);
    // On the last page the next button goes and the continue link appears.
    EXPECT_EQ(state(), "2 prev continue");
    screen->MouseUp(5, 5);
    screen->MouseUp(5, 5);
    EXPECT_EQ(state(), "2 prev continue") << "nothing after the last page";
    screen->ButtonPress(StoryScreen::BUTTON_PREVIOUS);
    // Once the continue link has appeared, it stays shown on earlier pages too.
    EXPECT_EQ(state(), "1 prev next continue");
    screen->ButtonPress(StoryScreen::BUTTON_PREVIOUS);
    EXPECT_EQ(state(), "0 next continue");
    // Turning pages never finishes the screen; only the continue link calls OnStoryScreenFinished.
    EXPECT_EQ(mModel.Count("OnStoryScreenFinished"), 0);
    screen->ButtonPress(StoryScreen::LINK_CONTINUE);
    EXPECT_EQ(mModel.Count("OnStoryScreenFinished"), 1);
}

TEST_F(StoryScreenTest, RemovedItGoesToTheDeferredDeletionWithItsChildrenDetached)
{
    WriteStory("Story\n");
    StoryScreen* screen = Show(0);
    mApp.mWidgetManager->RemoveWidget(screen);
    // The children are detached as soon as the screen is removed, while the screen itself only
    // waits on the deferred list.
    EXPECT_TRUE(screen->mWidgets.empty());
    ASSERT_EQ(mApp.mSafeDeleteList.size(), 1u);
    EXPECT_EQ(mApp.mSafeDeleteList.front().mWidget, screen);
}

TEST_F(StoryScreenTest, SepiaTonesEachPixelAndMakesDarkPartsMoreOpaque)
{
    // An empty story is enough, because MakeSepia works only on the image it is given.
    WriteStory("");
    StoryScreen* screen = Show(0);
    Vexa::DDImage image;
    image.Create(3, 1);
    // Each pixel is written as 0xAARRGGBB; the source alpha plays no part, since 0x80 becomes 0
    // and 0x00 becomes 124.
    uint32_t* bits = image.GetBits();
    bits[0] = 0x80FFFFFFu; // white: red and green capped, blue 238.9; luma 255 above 200: alpha 0
    bits[1] = 0xFF000000u; // black: stays black, alpha 200
    bits[2] = 0x00643296u; // r 100, g 50, b 150
    // The bits are committed after being written, and they are fetched again after MakeSepia.
    image.CommitBits();
    screen->MakeSepia(&image);
    bits = image.GetBits();
    EXPECT_EQ(bits[0], 0x00FFFFEEu);
    // Black has luma 0, so it gets the full alpha 200, 0xC8.
    EXPECT_EQ(bits[1], 0xC8000000u);
    // R = 39.3 + 38.45 + 28.35 = 106.1, G = 34.9 + 34.3 + 25.2 = 94.4, B = 27.2 + 26.7 + 19.65 = 73.55;
    // luma = 30 + 29.5 + 16.5 = 76: alpha 124.
    EXPECT_EQ(bits[2], 0x7C6A5E49u);
}
