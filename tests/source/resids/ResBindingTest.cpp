// The generated binding over the demo data folder that the build writes beside the programs: every group
// loads and binds; a group missing an id binds up to it and reports the id.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HeadlessApp.h"
#include "TestEnvironment.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "resids/Res.h"
#include "resources/ResourceManager.h"
#include "sound/DSoundManager.h"

using Vexa::ResourceManager;

namespace
{
// The demo data folder sits under the build's binary directory.
const std::string kDataFolder = std::string(GM_BINARY_DIR) + "/Resources";

// An application on the demo data folder with a sound manager that plays nothing.
class DemoData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The third argument of 1 overwrites any value already set; TearDown unsets the variable
        // so it does not carry into later tests.
        setenv("GRAVEMONT_DATA", kDataFolder.c_str(), 1);
        mApp.mSoundManager = new Vexa::DSoundManager(nullptr, false);
    }
    void TearDown() override { unsetenv("GRAVEMONT_DATA"); }

    gmtest::HeadlessApp mApp;
    // Members are constructed in declaration order, so mApp already exists when its address is
    // passed to the manager.
    ResourceManager mManager{&mApp};
};

TEST_F(DemoData, EveryGroupLoadsAndBinds)
{
    ASSERT_TRUE(mManager.ParseResourcesFile("properties\\resources.xml")) << mManager.GetErrorText();
    // Each group must be loaded before its Extract call can bind the group's ids.
    for (const char* group : {"Init", "Game", "OptionsDlg", "User_TopPlayers", "MainMenu"})
        ASSERT_TRUE(mManager.LoadResources(group)) << group << ": " << mManager.GetErrorText();
    EXPECT_TRUE(Vexa::ExtractInitResources(&mManager)) << mManager.GetErrorText();
    EXPECT_TRUE(Vexa::ExtractGameResources(&mManager)) << mManager.GetErrorText();
    EXPECT_TRUE(Vexa::ExtractOptionsDlgResources(&mManager)) << mManager.GetErrorText();
    EXPECT_TRUE(Vexa::ExtractUser_TopPlayersResources(&mManager)) << mManager.GetErrorText();
    EXPECT_TRUE(Vexa::ExtractMainMenuResources(&mManager)) << mManager.GetErrorText();
    EXPECT_EQ(mManager.GetNumImages(""), 131);
    EXPECT_EQ(mManager.GetNumSounds(""), 46);
    EXPECT_EQ(mManager.GetNumFonts(""), 14);

    int bound = 0;
// GM_RESOURCE_IDS expands GM_CHECK once per id, and token pasting picks the check for each kind.
// Sounds get no pointer check but are still counted, so the total is 131 images + 46 sounds + 14
// fonts = 191.
#define GM_CHECK_IMAGE(id) EXPECT_NE(Vexa::id, nullptr) << #id;
#define GM_CHECK_FONT(id) EXPECT_NE(Vexa::id, nullptr) << #id;
#define GM_CHECK_SOUND(id)
#define GM_CHECK(group, kind, id)                                                                            \
    GM_CHECK_##kind(id);                                                                                     \
    bound++;
    GM_RESOURCE_IDS(GM_CHECK)
#undef GM_CHECK
    EXPECT_EQ(bound, 191);
    EXPECT_EQ(Vexa::IMAGE_SIDEBAR->GetWidth(), 150);
    // The hint animation's strip is exactly eight cels wide.
    EXPECT_EQ(Vexa::IMAGE_HINT_ANIM->GetCelWidth() * 8, Vexa::IMAGE_HINT_ANIM->GetWidth());
    EXPECT_GT(Vexa::FONT_DEFAULT->GetHeight(), 0);
    EXPECT_GT(Vexa::FONT_DEFAULT->StringWidth("Hidden Items"), 0);
}

TEST_F(DemoData, AMissingIdFailsItsGroupAtThatId)
{
    const std::string manifest = gmtest::ReadFile(kDataFolder + "/properties/resources.xml");
    ASSERT_FALSE(manifest.empty());
    std::string edited;
    size_t start = 0;
    // Splits the manifest into lines that keep their newline; a last line with no newline runs to
    // the end of the text.
    while (start < manifest.size())
    {
        const size_t end = manifest.find('\n', start);
        const std::string line =
            manifest.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
        // Drops every line that names IMAGE_LOGO or IMAGE_ARROW and keeps all other lines
        // unchanged.
        if (line.find("\"IMAGE_LOGO\"") == std::string::npos &&
            line.find("\"IMAGE_ARROW\"") == std::string::npos)
            edited += line;
        start = end == std::string::npos ? manifest.size() : end + 1;
    }
    const std::string path = gmtest::MakeTempDir("binding") + "/resources.xml";
    ASSERT_TRUE(gmtest::WriteFile(path, edited));
    // Parsing still succeeds; the missing ids only show up when the groups are bound.
    ASSERT_TRUE(mManager.ParseResourcesFile(path)) << mManager.GetErrorText();

    // Cleared first, so the checks below show which pointers extraction assigned before it
    // stopped.
    Vexa::IMAGE_LOGO = nullptr;
    Vexa::IMAGE_CUSTOM_POINTER = nullptr;
    Vexa::FONT_TNR12I = nullptr;
    ASSERT_TRUE(mManager.LoadResources("Init")) << mManager.GetErrorText();
    // Binding stops at the first missing id: ids before it are set, and the missing one stays
    // null.
    EXPECT_FALSE(Vexa::ExtractInitResources(&mManager));
    EXPECT_EQ(mManager.GetErrorText(), "Image resource not found: IMAGE_LOGO");
    EXPECT_NE(Vexa::FONT_TNR12I, nullptr) << "the fonts come before the failing id";
    EXPECT_NE(Vexa::IMAGE_CUSTOM_POINTER, nullptr);
    EXPECT_EQ(Vexa::IMAGE_LOGO, nullptr);

    // A sentinel value that shows whether binding reached this sound, which comes after the
    // failing id.
    Vexa::SOUND_HINT = 12345;
    ASSERT_TRUE(mManager.LoadResources("Game")) << mManager.GetErrorText();
    EXPECT_FALSE(Vexa::ExtractGameResources(&mManager));
    // The Game group fails at IMAGE_ARROW, the other removed id.
    EXPECT_EQ(mManager.GetErrorText(), "Image resource not found: IMAGE_ARROW");
    EXPECT_EQ(Vexa::SOUND_HINT, 12345) << "a sound after the failing id keeps its value";
}
} // namespace
