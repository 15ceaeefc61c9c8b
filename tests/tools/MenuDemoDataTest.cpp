// The demo data's share of the menus and screens: every picture they load by name is there, the story
// file has its fifteen lines, the second with entities, the first cut into three pages each of which, drawn
// in the story font, ends above the next arrow, and the story paper's ruled lines lie on the baselines of
// the text the story screen writes on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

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

TEST(MenuDemoData, StoryHasFifteenLevelsTheFirstOnPagesThatEndAboveTheArrow)
{
    setenv("GRAVEMONT_DATA", kDataFolder.c_str(), 1);
    gmtest::HeadlessApp app;
    Vexa::ResourceManager manager(&app);
    ASSERT_TRUE(manager.ParseResourcesFile("properties\\resources.xml")) << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadResources("Init")) << manager.GetErrorText();
    Vexa::Font* font = manager.GetFont("FONT_ITEMCOUNT");
    Vexa::Font* storyFont = manager.GetFont("FONT_STORYSCREEN");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(storyFont, nullptr);
    const std::vector<std::string> lines = GameScreens::StoryScreen::ReadStoryLines("data/story/story.txt");
    unsetenv("GRAVEMONT_DATA");
    ASSERT_EQ(lines.size(), 15u);
    const std::vector<std::string> pages =
        GameScreens::StoryScreen::CutIntoPages(Vexa::XMLDecodeString(lines[0]), font, 330, 920);
    EXPECT_EQ(pages.size(), 3u);
    // Drawn in the story font from y 60, in the text rectangle's width, each page ends above the next arrow
    // (whose top is 522 minus half its height).
    std::unique_ptr<ImageLib::Image> arrow(ImageLib::GetImage(kDataFolder + "/images/Game/arrow", false));
    ASSERT_NE(arrow, nullptr);
    Vexa::Graphics measure;
    measure.SetFont(storyFont);
    for (const std::string& page : pages)
        EXPECT_LT(60 + measure.GetWordWrappedHeight(330, page, -1), 522 - arrow->mHeight / 2) << page;
    EXPECT_NE(Vexa::XMLDecodeString(lines[1]), lines[1]);

    // The text is written word-wrapped into (400, 60, 330, ...): its first baseline lies the font's ascent
    // below y 60, the others one line spacing apart. On the paper each baseline's row is darker than the
    // rows half a line above it, across the text's width, down to the arrow.
    std::unique_ptr<ImageLib::Image> paper(
        ImageLib::GetImage(kDataFolder + "/images/storyscreens/story_bg", false));
    ASSERT_NE(paper, nullptr);
    const auto rowLight = [&](int y)
    {
        int sum = 0;
        for (int x = 400; x < 730; x++)
            sum += static_cast<int>((paper->mBits[y * paper->mWidth + x] >> 8) & 0xFF);
        return sum / 330;
    };
    const int spacing = storyFont->GetLineSpacing();
    ASSERT_GT(spacing, 0);
    for (int baseline = 60 + storyFont->GetAscent(); baseline < 522 - arrow->mHeight / 2; baseline += spacing)
        EXPECT_LT(rowLight(baseline), rowLight(baseline - spacing / 2) - 8) << "baseline " << baseline;
}
