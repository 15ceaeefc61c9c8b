// A level of the demo data played through by clicks: Play, the story, the hallway, every door, every item
// asked for in every room, the levelled-up hallway, the hall; then the saved game and the next level.
#include "ModelFixtures.h"

#include <sstream>

#include "TestEnvironment.h"
#include "graphics/Image.h"
#include "hallway/Door.h"
#include "hallway/Map.h"
#include "minigames/minigameshall.h"
#include "model/Profile.h"
#include "resids/Res.h"
#include "room/RoomViewer.h"
#include "screens/StoryScreen.h"
#include "widgets/ButtonWidget.h"
#include "widgets/HyperlinkWidget.h"

using modeltest::App;
using modeltest::ModelTest;

namespace
{
// The plain lines of a saved game file.
std::vector<std::string> SavedLines(const std::string& path)
{
    std::string bytes = gmtest::ReadFile(path);
    for (char& c : bytes)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ GamePlay::CurrentGameState::kSaveKey);
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
} // namespace

TEST_F(ModelTest, FirstLevelPlayedThroughByClicks)
{
    App().mAnswers = {"Alice"};
    mModel->OnMainMenuEvent(4);
    auto* story = dynamic_cast<GameScreens::StoryScreen*>(Screen());
    ASSERT_NE(story, nullptr);
    // Clicks turn the story's pages; the last one offers the continue link.
    for (int page = 0; page < 50 && !story->mContinueLink->mVisible; ++page)
    {
        Tick(100);
        Click(400, 300);
    }
    ASSERT_TRUE(story->mContinueLink->mVisible);
    Tick(100);
    const Vexa::TRect<int> link = story->mContinueLink->GetRect();
    Click(link.mX + link.mWidth / 2, link.mY + link.mHeight / 2);
    ASSERT_EQ(Screen(), mModel->mMap);

    const int total = mModel->GetItemsLeft();
    ASSERT_EQ(total, 28);
    for (int n = 0; n < 6; ++n)
    {
        GameItems::Door* door = mModel->mMap->mDoors[static_cast<size_t>(n)];
        if (!door->GetVisible())
            continue;
        SCOPED_TRACE(door->GetRoomName());
        Tick(100);
        const Vexa::TRect<int> button = door->GetButtonWidget()->GetRect();
        Click(button.mX + button.mWidth / 2, button.mY + button.mHeight - 20);
        auto* room = dynamic_cast<GameScreens::RoomViewer*>(Screen());
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->GetRoomPath(), door->GetRoomName());
        EXPECT_FALSE(mModel->IsPaused());
        Tick(100);
        const int asked = room->GetNumItemsLeft();
        const int left = mModel->GetItemsLeft();
        FindAll(room);
        Tick();
        EXPECT_EQ(room->GetNumItemsLeft(), 0);
        EXPECT_EQ(mModel->GetItemsLeft(), left - asked) << "every item found is reported";
        EXPECT_TRUE(door->GetButtonWidget()->mDisabled || mModel->GetItemsLeft() == 0);
        // A click on a complete room leads out of it.
        Click(300, 300);
    }
    EXPECT_EQ(mModel->GetItemsLeft(), 0);
    EXPECT_NE(mModel->mMap->mNextButton, nullptr) << "the hallway levelled up";
    EXPECT_EQ(Screen(), mModel->mMiniGamesHall) << "the last room leads on to the hall";
    EXPECT_TRUE(mModel->IsPaused());

    const std::vector<std::string> saved = SavedLines(mModel->SavePath());
    ASSERT_GT(saved.size(), 5u);
    EXPECT_EQ(saved[0], "Level1");
    EXPECT_EQ(saved[4], "0");

    mModel->OnElevatorDoorsNextLevel();
    EXPECT_EQ(mModel->GetProfile()->GetCurrentLevel(), 1);
    EXPECT_FALSE(Vexa::FileExists(mModel->SavePath()));
    EXPECT_EQ(mModel->mLevelName, "Level2");
    GamePlay::Profile stored;
    ASSERT_EQ(stored.LoadUser("Alice"), 1);
    EXPECT_EQ(stored.GetCurrentLevel(), 1);
}
