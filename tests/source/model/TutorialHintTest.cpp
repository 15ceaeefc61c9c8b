// Tutorial hints: which parts each hint shows and in what order, when the model offers them, how they are
// marked as shown, and the hint dialog's look and place.
#include "ModelFixtures.h"

#include "TestEnvironment.h"
#include "core/Common.h"
#include "graphics/Image.h"
#include "model/HintDialog.h"
#include "model/Profile.h"
#include "resids/Res.h"

using modeltest::App;
using modeltest::ModelTest;

namespace
{
// Expected text of a hint part shown as a dialog, in the "header | body" form that Asked()
// returns; a dialog part has an empty header.
std::string Dialog(const char* key)
{
    return " | " + App().GetString(key);
}

// Expected text of a hint part shown as a message box, whose header is always the
// IDS_MESSAGE_BOX_HEADER string.
std::string Message(const char* key)
{
    return App().GetString("IDS_MESSAGE_BOX_HEADER") + " | " + App().GetString(key);
}
} // namespace

TEST_F(ModelTest, FirstRoomShowsItsSixHintsInOrderOnceAndLeavesTheClockAlone)
{
    NewPlayer("Amy", true);
    ASSERT_TRUE(mModel->LoadLevel("Level1"));
    // Drains whatever the new player and level load asked, so the next check sees only what
    // entering the room asks.
    Asked();
    // Reset so the later EXPECT_GT proves that updates ran while the hints were up.
    mModel->mUpdateCount = 0;
    mModel->OnSelectRoom("data/rooms/house_kitchen.xml");
    EXPECT_EQ(Asked(), (std::vector<std::string>{Dialog("IDS_HINT_CLOCK"), Dialog("IDS_HINT_LIST"),
                                                 Dialog("IDS_HINT_TOTAL"), Dialog("IDS_HINT_HINT"),
                                                 Dialog("IDS_HINT_BONUS"), Dialog("IDS_HINT_MENU")}));
    // The clock still reads its full 1200 although updates ran, so the hints kept time from
    // running down without pausing the model.
    EXPECT_EQ(mModel->mTimeLeft, 1200) << "the model kept updating while the player read";
    EXPECT_GT(mModel->mUpdateCount, 0);
    EXPECT_FALSE(mModel->IsPaused());
    // Six parts but one mark: the profile records the hint's id (1) once, not each part.
    EXPECT_EQ(mModel->GetProfile()->mShownHints, std::vector<int>{1});

    mModel->OnRoomExitToMap();
    mModel->OnSelectRoom("data/rooms/house_library.xml");
    // The second room asks nothing because hint 1 is already marked in the profile.
    EXPECT_TRUE(Asked().empty());
}

TEST_F(ModelTest, HallAndGameHintsShowTheirPartsInOrder)
{
    NewPlayer("Ben", true);
    Asked();
    mModel->OnEnterMiniGamesHall();
    EXPECT_EQ(Asked(), (std::vector<std::string>{Message("IDS_ENTER_MINIGAMES"), Dialog("IDS_MINI_FUSE"),
                                                 Dialog("IDS_MINI_BUTTON")}));
    // Unlike the room hints, the hall's hint leaves the model paused.
    EXPECT_TRUE(mModel->IsPaused());
    mModel->OnEnterMiniGamesHall();
    EXPECT_TRUE(Asked().empty());

    struct Case
    {
        int game;
        std::vector<std::string> parts;
    };
    // Game ids map to their hints: 5 shows four parts, 1 shows one, and 6 shows none and, as the
    // expected marks show, marks nothing.
    const Case cases[] = {
        {5,
         {Message("IDS_FISH_GAME"), Dialog("IDS_FISH_CODEWORD"), Dialog("IDS_FISH_GRAPPLE"),
          Dialog("IDS_FISH_CLOCK")}},
        {4, {Message("IDS_MATCH3_DIRECTIONS_1"), Dialog("IDS_MATCH3_DIRECTIONS_2")}},
        {2, {Message("IDS_SIMON_DIRECTIONS_1"), Message("IDS_SIMON_DIRECTIONS_2")}},
        {0,
         {Message("IDS_PUZZLE_DIRECTIONS_1"), Dialog("IDS_PUZZLE_DIRECTIONS_2"),
          Message("IDS_PUZZLE_DIRECTIONS_3"), Dialog("IDS_PUZZLE_DIRECTIONS_4")}},
        {3, {Message("IDS_ROPES_DIRECTIONS_1"), Message("IDS_ROPES_DIRECTIONS_2")}},
        {1, {Message("IDS_FLY_GAME")}},
        {6, {}},
    };
    // Expected marks trace as follows: the hall adds 8 once, then games 5, 4, 2, 0, 3 and 1 add
    // 12, 13, 14, 15, 16 and 11, each twice, one per entry.
    for (const Case& c : cases)
    {
        mModel->OnEnterMiniGame(c.game);
        EXPECT_EQ(Asked(), c.parts) << c.game;
        // The second entry shows nothing, yet it still adds the game's id to mShownHints a second
        // time.
        mModel->OnEnterMiniGame(c.game);
        EXPECT_TRUE(Asked().empty()) << c.game;
    }
    // Each visit marks the game's hint again.
    EXPECT_EQ(mModel->GetProfile()->mShownHints,
              (std::vector<int>{8, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 11, 11}));
}

TEST_F(ModelTest, WithHintsOffNothingShowsButGameHintsAreMarkedAtEachVisit)
{
    // The false argument turns hints off for this player.
    NewPlayer("Cat", false);
    Asked();
    // Enters each of games 0 to 5 twice, giving two marks per game.
    for (int game = 0; game < 6; ++game)
    {
        mModel->OnEnterMiniGame(game);
        mModel->OnEnterMiniGame(game);
    }
    mModel->OnEnterMiniGamesHall();
    mModel->OnEnterRoom();
    // With hints off, neither the games, the hall nor the room asks anything, and the hall and
    // room add no marks.
    EXPECT_TRUE(Asked().empty());
    // Ordered by game id 0..5, which gives 15, 11, 14, 16, 13 and 12, each doubled.
    EXPECT_EQ(mModel->GetProfile()->mShownHints,
              (std::vector<int>{15, 15, 11, 11, 14, 14, 16, 16, 13, 13, 12, 12}));
    // The save must report 1 before the file is read back.
    ASSERT_EQ(mModel->GetProfile()->SaveUser(), 1);
    const std::string file = gmtest::ReadFile(mFolder + "users/Cat.xml");
    // On disk each id appears once, as an attribute named and valued by the id, in the order it
    // was first marked.
    EXPECT_NE(file.find("<Hints 15=\"15\" 11=\"11\" 14=\"14\" 16=\"16\" 13=\"13\" 12=\"12\"/>"),
              std::string::npos)
        << file;
    // Turned on later, the games' hints do not come back.
    mModel->GetProfile()->SetHints(true);
    // Game 3's hint (16) is already marked, so turning hints on does not bring it back.
    mModel->OnEnterMiniGame(3);
    EXPECT_TRUE(Asked().empty());
}

TEST_F(ModelTest, HintDialogTakesItsPictureAndInsetsFromItsFlags)
{
    struct Case
    {
        bool top;
        bool mirrored;
        Vexa::Image* picture;
        int left;
        int right;
    };
    // Mirrored always selects IMAGE_HINT_DLG_TOP_REV, whatever top is, and swaps the 10 and 69
    // side insets; top only matters when not mirrored.
    const Case cases[] = {
        {false, false, Vexa::IMAGE_HINT_DLG, 10, 69},
        {true, false, Vexa::IMAGE_HINT_DLG_TOP, 10, 69},
        {false, true, Vexa::IMAGE_HINT_DLG_TOP_REV, 69, 10},
        {true, true, Vexa::IMAGE_HINT_DLG_TOP_REV, 69, 10},
    };
    for (const Case& c : cases)
    {
        Dialogs::HintDialog dialog(mModel, "Look here", 264, 0, c.top, c.mirrored);
        EXPECT_EQ(dialog.mBoxImage, c.picture);
        // The rect's size always comes from IMAGE_HINT_DLG, even when another picture is chosen,
        // and its origin is the 264,0 given to the constructor.
        EXPECT_EQ(dialog.GetRect(), Vexa::TRect<int>(264, 0, Vexa::IMAGE_HINT_DLG->GetWidth(),
                                                     Vexa::IMAGE_HINT_DLG->GetHeight()));
        EXPECT_EQ(dialog.mContentInsets.mLeft, c.left);
        EXPECT_EQ(dialog.mContentInsets.mRight, c.right);
        EXPECT_EQ(dialog.mContentInsets.mTop, 10);
        EXPECT_EQ(dialog.mContentInsets.mBottom, 10);
        EXPECT_EQ(dialog.mId, 9289);
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_EQ(dialog.mLinesText, "Look here");
        EXPECT_EQ(dialog.mHeaderText, "");
        EXPECT_EQ(dialog.mFooterText, App().GetString("IDS_OK"));
        EXPECT_EQ(dialog.GetColor(3), Vexa::Color::White);
        EXPECT_EQ(dialog.GetColor(4), Vexa::Color(246, 220, 171));
        // Colors 0 to 2 share one shade, unlike colors 3 and 4.
        for (int index : {0, 1, 2})
            EXPECT_EQ(dialog.GetColor(index), Vexa::Color(251, 226, 209)) << index;
    }
}
