// Main menu: its buttons and where they stand, the highlight pictures kept across showings, the music on
// showing, the rhythm of lightning and thunder with the flash's brightness steps, the welcome line, the
// reports to the listener and the level key.
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuTestSupport.h"
#include "TestEnvironment.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "model/MainMenuListener.h"
#include "model/Profile.h"
#include "resids/Res.h"
#include "screens/MainMenu.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

using GameScreens::MainMenu;

namespace
{
// The id of the text prompt that the scripted answers go to.
constexpr int kInputId = 987;

class RecordingMenuListener : public GameScreens::MainMenuListener
{
public:
    void OnMainMenuEvent(int id) override { mEvents.push_back(id); }
    std::string GetProfileName() override { return mName; }
    void OnMainMenuStart() override { mStarts++; }
    bool isMale() override { return true; }
    bool isFemale() override { return false; }

    std::vector<int> mEvents;
    std::string mName;
    int mStarts = 0;
};

// The game model as the menu's listener, with a player.
class MenuModel : public gmtest::RecordingModel
{
public:
    MenuModel() : gmtest::RecordingModel(nullptr) {}
    void OnMainMenuEvent(int) override {}
    std::string GetProfileName() override { return mProfile->GetUserName(); }
    void OnMainMenuStart() override {}
    bool isMale() override { return true; }
    bool isFemale() override { return false; }
};

class MainMenuTest : public ::testing::Test
{
protected:
    // The fixture owns the menu. Adding it to the manager is what starts it, so mStarts is 1 after
    // one showing.
    MainMenu* Show(GameScreens::MainMenuListener* listener)
    {
        mMenu = std::make_unique<MainMenu>(listener);
        mApp.mWidgetManager->AddWidget(mMenu.get());
        return mMenu.get();
    }

    void TearDown() override
    {
        // The menu is removed from the manager only if it is still there, and before it is freed.
        // The shared flash brightness is reset so the next test starts dark.
        if (mMenu != nullptr && mMenu->mWidgetManager != nullptr)
            mApp.mWidgetManager->RemoveWidget(mMenu.get());
        mMenu.reset();
        GameScreens::gMenuFlashBrightness = 0;
    }

    // Finds a child button by id, or returns null when no child has it.
    Vexa::ButtonWidget* Button(int id)
    {
        for (Vexa::Widget* child : mMenu->mWidgets)
            if (auto* button = dynamic_cast<Vexa::ButtonWidget*>(child);
                button != nullptr && button->mId == id)
                return button;
        return nullptr;
    }

    gmtest::ScriptedApp mApp;
    gmtest::MenuResources mResources;
    std::unique_ptr<MainMenu> mMenu;
};
} // namespace

TEST_F(MainMenuTest, SixButtonsStandWhereTheirPicturesSayAndReportTheirIds)
{
    RecordingMenuListener listener;
    MainMenu* menu = Show(&listener);
    EXPECT_EQ(menu->GetRect(), Vexa::TRect<int>(0, 0, 800, 600));
    EXPECT_EQ(listener.mStarts, 1);
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, menu);
    // Picture sizes (MenuTestSupport): exit 140 x 50, play 190 x 64, credits 130 x 50, options 140 x 60,
    // profile 180 x 40, top players 170 x 62.
    const std::map<int, Vexa::TRect<int>> expected = {
        {3, {660, 0, 140, 50}},  {4, {305, 121, 190, 64}}, {7, {670, 559, 130, 50}},
        {8, {-4, 561, 140, 60}}, {9, {26, 17, 180, 40}},   {10, {537, 105, 170, 62}},
    };
    // Exactly six children, so the map covers every one of them.
    ASSERT_EQ(menu->mWidgets.size(), expected.size());
    for (const auto& [id, rect] : expected)
    {
        Vexa::ButtonWidget* button = Button(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->GetRect(), rect) << id;
        EXPECT_NE(button->mImageHover, nullptr) << id;
        // The map iterates in ascending id order, which is why the events come out as 3, 4, 7, 8,
        // 9, 10.
        button->mListener->ButtonDepress(id);
    }
    EXPECT_EQ(listener.mEvents, (std::vector<int>{3, 4, 7, 8, 9, 10}));
    EXPECT_EQ(mApp.mSamples.back(), gmtest::MenuResources::kClick);
    // The first made highlight belongs to the options button.
    EXPECT_EQ(Button(8)->mImageHover, menu->mMadeImages[0]) << "options and top players get made highlights";
}

TEST_F(MainMenuTest, HighlightIsTheNormalPictureAddedOverItself)
{
    RecordingMenuListener listener;
    MainMenu* menu = Show(&listener);
    // Display images draw in memory while the display is in 3D (the game's default).
    mApp.mDDInterface->mIs3D = true;
    // The highlight adds the picture to itself, doubling each channel: 40 20 10 becomes 80 40 20.
    // bits[5] is row 1, column 1.
    auto picture = gmtest::SolidImage(4, 2, 0xFF402010u);
    Vexa::Image* highlight = menu->CreateHighlightImage(picture.get());
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->GetWidth(), 4);
    EXPECT_EQ(highlight->GetHeight(), 2);
    auto* bits = static_cast<Vexa::MemoryImage*>(highlight)->GetBits();
    EXPECT_TRUE(gmtest::NearColor(bits[5], 0xFF804020u)) << std::hex << bits[5];
    // A null picture gives no highlight.
    EXPECT_EQ(menu->CreateHighlightImage(nullptr), nullptr);
}

TEST_F(MainMenuTest, EachShowingRebuildsTheButtonsAndKeepsItsHighlights)
{
    RecordingMenuListener listener;
    MainMenu* menu = Show(&listener);
    // Two more showings, three in all. Each rebuilds the six buttons and starts the menu again.
    // The made highlights are kept and added to, two per showing, giving 6.
    for (int showing = 2; showing <= 3; showing++)
    {
        mApp.mWidgetManager->RemoveWidget(menu);
        mApp.mWidgetManager->AddWidget(menu);
    }
    EXPECT_EQ(menu->mMadeImages.size(), 6u);
    EXPECT_EQ(menu->mWidgets.size(), 6u);
    EXPECT_EQ(listener.mStarts, 3);
}

TEST_F(MainMenuTest, MusicStartsUnlessTheMenuSongPlays)
{
    RecordingMenuListener listener;
    // A song other than 0 is playing, so showing fades everything out and fades in song 0. With
    // song 0 already playing, a later showing issues no music calls.
    mApp.mMusic->mPlaying = 5;
    MainMenu* menu = Show(&listener);
    EXPECT_EQ(mApp.mMusic->mCalls,
              (std::vector<std::string>{"FadeOutAll 1 0.004000", "FadeIn 0 -1 0.002000 0"}));
    mApp.mMusic->mCalls.clear();
    mApp.mMusic->mPlaying = 0;
    mApp.mWidgetManager->RemoveWidget(menu);
    mApp.mWidgetManager->AddWidget(menu);
    EXPECT_TRUE(mApp.mMusic->mCalls.empty());
}

TEST_F(MainMenuTest, LightningFollowsItsPausesAndThunderList)
{
    RecordingMenuListener listener;
    MainMenu* menu = Show(&listener);
    // Flash k starts (pause + 1) updates after flash k - 1 ended; a flash lasts until its sixth draw. Here
    // every update is followed by a draw (into one pixel).
    const int pauses[] = {0, 2, 1, 150, 0, 45, 200};
    const int s = gmtest::MenuResources::kThunderSoft;
    const int l = gmtest::MenuResources::kThunderLoud;
    const int r = gmtest::MenuResources::kThunderRoll;
    // Thunder is indexed by flash % 21, with -1 meaning silence. Flash 1 uses entry 1, flash 21
    // wraps to entry 0 and flash 22 to entry 1.
    const int thunder[] = {s, s, l, r, s, r, s, -1, -1, -1, r, -1, -1, -1, s, -1, -1, -1, -1, s, r};
    std::vector<int> expectedStarts;
    std::vector<int> expectedSounds;
    int tick = 0;
    for (int flash = 1; flash <= 22; flash++)
    {
        // Traced: flash 1 starts at update 1 and runs to 6; flash 2 starts at 6 + 2 + 1 = 9 and
        // runs to 14; flash 3 starts at 16.
        tick += pauses[(flash - 1) % 7] + 1;
        expectedStarts.push_back(tick);
        if (thunder[flash % 21] != -1)
            expectedSounds.push_back(thunder[flash % 21]);
        tick += 5; // drawn five times, ended by the sixth draw
    }
    std::vector<int> starts;
    std::vector<int> brightness;
    auto target = gmtest::SolidImage(1, 1, 0);
    Vexa::Graphics g(target.get());
    // Runs exactly until the end of flash 22.
    for (int update = 1; update <= tick; update++)
    {
        const int wasFlashing = menu->mFlashing;
        menu->Update();
        // A start is recorded where mFlashing goes from 0 to 1 during one update.
        if (wasFlashing == 0 && menu->mFlashing == 1)
            starts.push_back(update);
        menu->Draw(&g);
        // The first flash's six draws are recorded: 255 / 5 = 51 per draw up to 255, then 0 on the
        // sixth.
        if (starts.size() == 1 && brightness.size() < 6)
            brightness.push_back(GameScreens::gMenuFlashBrightness);
    }
    EXPECT_EQ(starts, expectedStarts);
    EXPECT_EQ(mApp.mSamples, expectedSounds);
    EXPECT_EQ(brightness, (std::vector<int>{51, 102, 153, 204, 255, 0}));
}

TEST_F(MainMenuTest, WelcomeLineOnlyWithAName)
{
    RecordingMenuListener listener;
    MainMenu* menu = Show(&listener);
    // System fonts write into display images; with the display in 3D those draw in memory.
    mApp.mDDInterface->mIs3D = true;
    Vexa::DDImage canvas;
    canvas.Create(800, 600);
    // The line starts 10 pixels right of the options picture (140 wide) at y 565; count the pixels of that
    // corner that differ from the one-coloured background.
    auto corner = [&]
    {
        Vexa::Graphics g(&canvas);
        menu->Draw(&g);
        const uint32_t* bits = canvas.GetBits();
        // The background is sampled at (400, 590), right of the probed corner.
        const uint32_t background = bits[590 * 800 + 400];
        int differing = 0;
        for (int y = 565; y < 600; y++)
            for (int x = 150; x < 300; x++)
                differing += bits[y * 800 + x] != background;
        return differing;
    };
    // With no name the corner matches the background; with a name, more than 20 pixels differ.
    EXPECT_EQ(corner(), 0);
    listener.mName = "Alice";
    EXPECT_GT(corner(), 20);
}

TEST_F(MainMenuTest, ShiftControlDAsksForTheLevelOfTheCurrentPlayer)
{
    const std::string folder = gmtest::MakeTempDir("menu") + "/";
    Vexa::SetAppDataFolder(folder);
    Vexa::MkDir(folder + "users");
    MenuModel model;
    model.mProfile->SetUserName("Alice");
    model.mProfile->SetCurrentLevel(3);
    MainMenu* menu = Show(&model);
    // The current player's save file is expected to go whenever the level changes.
    const std::string save = folder + "users/Alice.sav";
    struct Case
    {
        const char* answer;
        int button;
        int level;
        bool saveKept;
    };
    // 1001 cancels and 1000 confirms. Levels outside 0 to 14 are refused, and text that is no
    // number is read as 0 and accepted.
    const Case cases[] = {
        {"", 1001, 3, true},                                                   // cancelled: nothing changes
        {"", 1000, 3, true},                                                   // OK on nothing: the same
        {"15", 1000, 3, true},                                                 // outside 0 to 14: refused
        {"-1", 1000, 3, true}, {"7", 1000, 7, false}, {"abc", 1000, 0, false}, // read as a number: 0
    };
    for (const Case& c : cases)
    {
        // The save is rewritten for every case so its removal can be seen again.
        ASSERT_TRUE(gmtest::WriteFile(save, "saved"));
        // Runs when the prompt appears: types the answer and clicks the case's button on prompt
        // 987.
        mApp.mScript = [&](int)
        {
            mApp.Type(c.answer);
            mApp.Click(kInputId, c.button);
        };
        // Shift and Control are held while D goes down and up, then released in reverse order.
        mApp.mWidgetManager->KeyDown(Vexa::KEYCODE_SHIFT);
        mApp.mWidgetManager->KeyDown(Vexa::KEYCODE_CONTROL);
        mApp.mWidgetManager->KeyDown(static_cast<Vexa::KeyCode>('D'));
        mApp.mWidgetManager->KeyUp(static_cast<Vexa::KeyCode>('D'));
        mApp.mWidgetManager->KeyUp(Vexa::KEYCODE_CONTROL);
        mApp.mWidgetManager->KeyUp(Vexa::KEYCODE_SHIFT);
        EXPECT_EQ(model.mProfile->GetCurrentLevel(), c.level) << "'" << c.answer << "' steps " << mApp.mSteps;
        EXPECT_EQ(std::filesystem::exists(save), c.saveKept) << "'" << c.answer << "'";
        // The level goes back to 3 so each case starts from the same state.
        model.mProfile->SetCurrentLevel(3);
    }
    // D without both modifiers asks nothing.
    mApp.mScript = [&](int)
    {
        // Fails the test if a prompt appears at all, then stops the prompt.
        ADD_FAILURE() << "no prompt expected";
        mApp.Stop();
    };
    // Only Shift is held, and D gets no key-down, so no prompt should open.
    mApp.mWidgetManager->KeyDown(Vexa::KEYCODE_SHIFT);
    mApp.mWidgetManager->KeyUp(static_cast<Vexa::KeyCode>('D'));
    mApp.mWidgetManager->KeyUp(Vexa::KEYCODE_SHIFT);
    (void)menu;
}
