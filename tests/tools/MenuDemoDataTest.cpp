// The demo data's share of the menus and screens: every picture they load by name is there, and the story
// file has its fifteen lines, the first cut into three pages with the story font, the second with entities.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "HeadlessApp.h"
#include "core/Common.h"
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

TEST(MenuDemoData, StoryHasFifteenLevelsTheFirstOnThreePages)
{
    setenv("GRAVEMONT_DATA", kDataFolder.c_str(), 1);
    gmtest::HeadlessApp app;
    Vexa::ResourceManager manager(&app);
    ASSERT_TRUE(manager.ParseResourcesFile("properties\\resources.xml")) << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadResources("Init")) << manager.GetErrorText();
    Vexa::Font* font = manager.GetFont("FONT_ITEMCOUNT");
    ASSERT_NE(font, nullptr);
    const std::vector<std::string> lines = GameScreens::StoryScreen::ReadStoryLines("data/story/story.txt");
    unsetenv("GRAVEMONT_DATA");
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(GameScreens::StoryScreen::CutIntoPages(Vexa::XMLDecodeString(lines[0]), font, 330, 920).size(),
              3u);
    EXPECT_NE(Vexa::XMLDecodeString(lines[1]), lines[1]);
}
