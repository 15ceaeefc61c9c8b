// The demo data's share of the menus and screens: every picture they load by name is there; the story
// file has its fifteen lines, the second with entities; every level's story, cut into pages as the story
// screen cuts it, fills the paper's ruled lines and breaks between words, and names only rooms the level
// opens; the story paper's ruled lines lie on the baselines of the text the story screen writes on it; the
// closing page that says dawn comes shows a dawn sky.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>

#include "HeadlessApp.h"
#include "ImageLib.h"
#include "core/Common.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"
#include "screens/StoryScreen.h"

namespace
{
const std::string kDataFolder = std::string(GM_BINARY_DIR) + "/Resources";
} // namespace

TEST(MenuDemoData, PicturesLoadedByNameExist)
{
    for (const char* name :
         {"images/credits", "images/storyscreens/story_bg", "images/story", "images/story_2",
          "images/Options/opt_scale_num", "images/User_TopPlayers/selected_user_bg",
          "images/Options/Help Pages/help_page_1", "images/Options/Help Pages/help_page_5"})
        EXPECT_TRUE(std::filesystem::exists(kDataFolder + "/" + name + ".png")) << name;
}

namespace
{
// The demo data's fonts, story, paper and next arrow, loaded as the story screen loads them.
class StoryDemoData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("GRAVEMONT_DATA", kDataFolder.c_str(), 1);
        mApp = std::make_unique<gmtest::HeadlessApp>();
        mManager = std::make_unique<Vexa::ResourceManager>(mApp.get());
        ASSERT_TRUE(mManager->ParseResourcesFile("properties\\resources.xml")) << mManager->GetErrorText();
        ASSERT_TRUE(mManager->LoadResources("Init")) << mManager->GetErrorText();
        mMeasureFont = mManager->GetFont("FONT_ITEMCOUNT");
        mStoryFont = mManager->GetFont("FONT_STORYSCREEN");
        ASSERT_NE(mMeasureFont, nullptr);
        ASSERT_NE(mStoryFont, nullptr);
        ASSERT_GT(mStoryFont->GetLineSpacing(), 0);
        mLines = GameScreens::StoryScreen::ReadStoryLines("data/story/story.txt");
        unsetenv("GRAVEMONT_DATA");
        mPaper.reset(ImageLib::GetImage(kDataFolder + "/images/storyscreens/story_bg", false));
        std::unique_ptr<ImageLib::Image> arrow(ImageLib::GetImage(kDataFolder + "/images/Game/arrow", false));
        ASSERT_NE(mPaper, nullptr);
        ASSERT_NE(arrow, nullptr);
        mArrowTop = 522 - arrow->mHeight / 2;
    }

    // The story screen writes word-wrapped into (400, 60, 330, ...): the first baseline lies the font's
    // ascent below y 60, the others one line spacing apart; the paper is ruled down to the next arrow.
    int RuledLines() const
    {
        int lines = 0;
        for (int baseline = 60 + mStoryFont->GetAscent(); baseline < mArrowTop;
             baseline += mStoryFont->GetLineSpacing())
            lines++;
        return lines;
    }

    std::unique_ptr<gmtest::HeadlessApp> mApp;
    std::unique_ptr<Vexa::ResourceManager> mManager;
    Vexa::Font* mMeasureFont = nullptr;
    Vexa::Font* mStoryFont = nullptr;
    std::vector<std::string> mLines;
    std::unique_ptr<ImageLib::Image> mPaper;
    int mArrowTop = 0;
};

// The rooms a level's doors open, by their door names, lower case.
std::set<std::string> RoomsOfLevel(int level)
{
    std::ifstream file(kDataFolder + "/data/levels/Level" + std::to_string(level) + ".xml");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> rooms;
    const std::regex door("visible=\"true\" door_name=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), door); it != std::sregex_iterator(); ++it)
        rooms.insert(Vexa::StringToLower((*it)[1].str()));
    return rooms;
}
} // namespace

TEST_F(StoryDemoData, EveryPageFillsTheRuledLinesAndBreaksBetweenWords)
{
    ASSERT_EQ(mLines.size(), 15u);
    EXPECT_NE(Vexa::XMLDecodeString(mLines[1]), mLines[1]);
    const int ruled = RuledLines();
    ASSERT_GT(ruled, 20);
    Vexa::Graphics measure;
    measure.SetFont(mStoryFont);
    for (size_t level = 0; level < mLines.size(); level++)
    {
        const std::string story = Vexa::XMLDecodeString(mLines[level]);
        const std::vector<std::string> pages =
            GameScreens::StoryScreen::CutIntoPages(story, mMeasureFont, 330, 920);
        ASSERT_FALSE(pages.empty()) << "level " << level + 1;
        if (level == 0)
        {
            EXPECT_GE(pages.size(), 2u);
        }
        size_t at = 0;
        for (size_t page = 0; page < pages.size(); page++)
        {
            const std::string& text = pages[page];
            const std::string where =
                "level " + std::to_string(level + 1) + " page " + std::to_string(page + 1);
            ASSERT_EQ(story.compare(at, text.size(), text), 0) << where;
            at += text.size();
            // Between words: the page ends where a space or a line break follows, which the cut drops.
            if (at < story.size())
            {
                EXPECT_TRUE(story[at] == ' ' || story[at] == '\n' || story[at] == '\r') << where;
                EXPECT_NE(story[at - 1], ' ') << where;
                at++;
            }
            int lastWidth = 0;
            const int height = measure.WriteWordWrapped(Vexa::TRect<int>(0, 0, 330, 0), text, -1, -1, nullptr,
                                                        -1, &lastWidth);
            const int lines = (height - mStoryFont->GetHeight() + mStoryFont->GetAscentPadding()) /
                                  mStoryFont->GetLineSpacing() +
                              1;
            EXPECT_LE(lines, ruled) << where;
            if (page + 1 < pages.size())
            {
                // A page with a page after it writes on every ruled line but the last at most, and its last
                // line is no stub.
                EXPECT_GE(lines, ruled - 1) << where;
                EXPECT_GE(lastWidth, 330 / 2) << where;
            }
        }
        EXPECT_GE(at, story.size()) << "level " << level + 1;
    }
}

TEST_F(StoryDemoData, StoryFontIsTheMeasuringFontsFaceAtASmallerSize)
{
    // Every character keeps the width ratio of the two fonts, within the rounding of each width.
    double measured = 0;
    double drawn = 0;
    for (int code = 32; code < 127; code++)
    {
        measured += mMeasureFont->CharWidth(static_cast<char>(code));
        drawn += mStoryFont->CharWidth(static_cast<char>(code));
    }
    const double ratio = measured / drawn;
    for (int code = 32; code < 127; code++)
        EXPECT_NEAR(mMeasureFont->CharWidth(static_cast<char>(code)),
                    ratio * mStoryFont->CharWidth(static_cast<char>(code)), 1.5)
            << static_cast<char>(code);
}

TEST_F(StoryDemoData, EachLevelsStoryNamesOnlyRoomsTheLevelOpens)
{
    ASSERT_EQ(mLines.size(), 15u);
    // Every room of the house, and rooms it has none of.
    std::set<std::string> rooms = {"ballroom", "workshop", "study", "dining room", "bathroom", "observatory"};
    for (int level = 1; level <= 15; level++)
        for (const std::string& room : RoomsOfLevel(level))
            rooms.insert(room);
    ASSERT_GE(rooms.size(), 10u);
    for (int level = 1; level <= 15; level++)
    {
        const std::set<std::string> opened = RoomsOfLevel(level);
        ASSERT_FALSE(opened.empty()) << "level " << level;
        const std::string story =
            Vexa::StringToLower(Vexa::XMLDecodeString(mLines[static_cast<size_t>(level - 1)]));
        for (const std::string& room : rooms)
            if (std::regex_search(story, std::regex("\\b" + room + "\\b")))
            {
                EXPECT_TRUE(opened.count(room) != 0) << "level " << level << " tells of the " << room;
            }
    }
}

TEST_F(StoryDemoData, PaperIsRuledOnTheTextBaselines)
{
    // On the paper each baseline's row is darker than the rows half a line above it, across the text's
    // width, down to the arrow.
    const auto rowLight = [&](int y)
    {
        int sum = 0;
        for (int x = 400; x < 730; x++)
            sum += static_cast<int>((mPaper->mBits[y * mPaper->mWidth + x] >> 8) & 0xFF);
        return sum / 330;
    };
    const int spacing = mStoryFont->GetLineSpacing();
    for (int baseline = 60 + mStoryFont->GetAscent(); baseline < mArrowTop; baseline += spacing)
        EXPECT_LT(rowLight(baseline), rowLight(baseline - spacing / 2) - 8) << "baseline " << baseline;
}

TEST(MenuDemoData, ClosingPageOfDawnShowsADawnSky)
{
    // Above the words the sky is still night blue; between the words and the hills it is warm and light.
    std::unique_ptr<ImageLib::Image> page(
        ImageLib::GetImage(kDataFolder + "/images/Game Over Win/page_2", false));
    ASSERT_NE(page, nullptr);
    const auto band = [&](int top, int bottom, int shift)
    {
        long sum = 0;
        long count = 0;
        for (int y = top; y < bottom; y++)
            for (int x = 0; x < page->mWidth; x++, count++)
                sum += static_cast<long>((page->mBits[y * page->mWidth + x] >> shift) & 0xFF);
        return static_cast<int>(sum / count);
    };
    EXPECT_GT(band(0, 40, 0), band(0, 40, 16)) << "the top of the sky is bluer than red";
    EXPECT_GT(band(445, 460, 16), band(445, 460, 0) + 60) << "the sky at the hills is red and gold";
    EXPECT_GT(band(445, 460, 8), band(0, 40, 8) + 60) << "the sky at the hills is lighter";
}
