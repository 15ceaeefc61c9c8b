// The game model's state and rules: construction, the level clock and the time-out, random clicking,
// bonus items, room music and the reset of the level state.
#include "ModelFixtures.h"

#include <typeinfo>

#include "core/Common.h"
#include "hallway/Door.h"
#include "hallway/Map.h"
#include "minigames/minigameshall.h"
#include "model/Profile.h"
#include "resids/Res.h"
#include "room/BonusText.h"
#include "screens/GameOverDlg.h"
#include "screens/MainMenu.h"
#include "widgets/WidgetManager.h"
#include "minigames/minigame.h"
#include "room/RoomViewer.h"

using modeltest::App;
using modeltest::ModelTest;

namespace
{
// Counts widgets whose dynamic type is exactly `type`. Unlike dynamic_cast, typeid equality does
// not count subclasses.
int CountOnBoard(Vexa::Board* board, const std::type_info& type)
{
    int count = 0;
    for (Vexa::Widget* widget : board->mWidgets)
        count += typeid(*widget) == type ? 1 : 0;
    return count;
}
} // namespace

TEST_F(ModelTest, NewModelShowsTheMenuWithTheClockStopped)
{
    // A fresh model has only the main menu on screen.
    EXPECT_EQ(Screens(), std::vector<Vexa::Widget*>{mModel->mMainMenu});
    EXPECT_EQ(mModel->mTimeLeft, 1200);
    EXPECT_EQ(mModel->GetNumHints(), 5);
    EXPECT_EQ(mModel->GetItemsLeft(), 10);
    EXPECT_EQ(mModel->mStoryScreen, "images/story");
    // Room music ids are handed out from 10 upward, as GetMusicID shows further down.
    EXPECT_EQ(mModel->mNextMusicId, 10);
    ASSERT_EQ(mModel->mLevelNames.size(), 15u);
    EXPECT_EQ(mModel->mLevelNames.front(), "Level1");
    EXPECT_EQ(mModel->mLevelNames.back(), "Level15");
    // While paused, the clock shows the paused text. Once running it formats the seconds as
    // minutes and seconds, so 1200 seconds shows as "20:00".
    EXPECT_EQ(mModel->GetFormatedTime(), App().GetString("IDS_PAUSED"));
    mModel->mPaused = false;
    EXPECT_EQ(mModel->GetFormatedTime(), "20:00");
    // The demo data's ambient sounds were all loaded.
    EXPECT_EQ(mModel->mAmbientSounds.size(), 4u);
}

TEST_F(ModelTest, ClockLosesASecondEveryHundredUpdatesWhileRunning)
{
    const int played = mModel->GetProfile()->GetTotalTime();
    // The update counter is reset so that exactly 100 ticks make one second.
    mModel->mUpdateCount = 0;
    Tick(100);
    EXPECT_EQ(mModel->mTimeLeft, 1200) << "paused";
    EXPECT_EQ(mModel->GetProfile()->GetTotalTime(), played + 1) << "play time counts while paused";

    mModel->mPaused = false;
    // 99 ticks are one short. The 100th tick takes the clock from 1200 to 1199, shown as "19:59",
    // and total time has grown by one second in each run.
    Tick(99);
    EXPECT_EQ(mModel->mTimeLeft, 1200);
    Tick(1);
    EXPECT_EQ(mModel->mTimeLeft, 1199);
    EXPECT_EQ(mModel->GetFormatedTime(), "19:59");
    EXPECT_EQ(mModel->GetProfile()->GetTotalTime(), played + 2);
}

TEST_F(ModelTest, TimeOutShowsOneDialogLeavesTheRoomAndDeletesTheSavedGame)
{
    NewPlayer("Timo", false);
    ASSERT_TRUE(mModel->LoadLevel("Level1"));
    // The player enters the first door's room so that mInRoom is true before the time-out.
    mModel->OnSelectRoom(mModel->mMap->mDoors[0]->GetRoomName());
    ASSERT_TRUE(mModel->SaveUser());
    ASSERT_TRUE(Vexa::FileExists(mModel->SavePath()));
    // With one second left, the 100th update brings the clock to 0 and opens the game-over dialog.
    mModel->SetTime(1);
    mModel->mUpdateCount = 0;
    Tick(99);
    EXPECT_EQ(App().GetDialog(6548), nullptr);
    Tick(1);
    EXPECT_NE(dynamic_cast<Dialogs::GameOverDlg*>(App().GetDialog(6548)), nullptr);
    EXPECT_EQ(mModel->mTimeLeft, 0);
    EXPECT_TRUE(mModel->IsPaused());
    EXPECT_FALSE(mModel->mInRoom) << "no ambient sounds on the menu";
    EXPECT_FALSE(Vexa::FileExists(mModel->SavePath()));
    Vexa::Dialog* dialog = App().GetDialog(6548);
    // A further 300 updates with the clock at 0 open no second dialog.
    Tick(300);
    EXPECT_EQ(App().GetDialog(6548), dialog) << "one dialog only";
    EXPECT_EQ(App().GetDialogCount(), 1);

    // Nothing brings the lost level's saved game back, while the profile is still written.
    EXPECT_TRUE(mModel->SaveUser());
    EXPECT_FALSE(Vexa::FileExists(mModel->SavePath()));
    EXPECT_TRUE(Vexa::FileExists(mFolder + "users/Timo.xml"));

    // Pressing button 1000 closes the dialog and leaves only the main menu on screen.
    dialog->ButtonDepress(1000);
    EXPECT_EQ(Screens(), std::vector<Vexa::Widget*>{mModel->mMainMenu});
    EXPECT_EQ(App().GetDialog(6548), nullptr);
}

TEST_F(ModelTest, PenaltyCanTakeTheClockBelowZeroUntilTheNextTick)
{
    NewPlayer("Pia", false);
    mModel->mPaused = false;
    // 20 seconds minus the 30-second penalty gives -10. The next tick clamps the clock to 0 and
    // opens the time-out dialog.
    mModel->SetTime(20);
    App().mWidgetManager->MouseMove(123, 234);
    mModel->OnRandomClick();
    EXPECT_EQ(mModel->mTimeLeft, -10);
    ASSERT_EQ(CountOnBoard(mBoard, typeid(BonusText)), 1);
    BonusText* text = nullptr;
    for (Vexa::Widget* widget : mBoard->mWidgets)
        if (auto* found = dynamic_cast<BonusText*>(widget))
            text = found;
    EXPECT_EQ(text->mText, App().GetString("IDS_TIME_PENALTY"));
    // The penalty's floating text uses the clock font, not the one used for bonuses.
    EXPECT_EQ(text->mFont, Vexa::FONT_CLOCK);
    Tick();
    EXPECT_EQ(mModel->mTimeLeft, 0);
    EXPECT_NE(App().GetDialog(6548), nullptr);
}

TEST_F(ModelTest, FirstRandomClickingTeachesThenCosts)
{
    NewPlayer("Ada", true);
    Asked();
    // While paused there is no tutorial, and the click is charged at once: 1200 becomes 1170.
    mModel->OnRandomClick();
    EXPECT_TRUE(Asked().empty()) << "the tutorial comes only while the clock runs";
    EXPECT_EQ(mModel->mTimeLeft, 1170);
    mModel->SetTime(1200);

    mModel->mPaused = false;
    Asked();
    // With the clock running, the first click only shows the tutorial message and charges nothing;
    // the next click costs the usual 30 seconds.
    mModel->OnRandomClick();
    EXPECT_EQ(Asked(), std::vector<std::string>{App().GetString("IDS_MESSAGE_BOX_HEADER") + " | " +
                                                App().GetString("IDS_CLICK_PENALTY")});
    EXPECT_EQ(mModel->mTimeLeft, 1200);
    EXPECT_FALSE(mModel->IsPaused()) << "the hint leaves the clock as it found it";
    mModel->OnRandomClick();
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(mModel->mTimeLeft, 1170);
}

TEST_F(ModelTest, BonusTypesActAsTheirTableSays)
{
    // Each row is one bonus type. It gives the expected gain in time and hints, the question
    // asked, and which hall bit is set or which game is started.
    struct Case
    {
        int type;
        int hintsBefore;
        const char* answer; // for an offer
        int timeGained;
        int hintsGained;
        const char* offerKey; // the question asked, or null
        int hallGame;         // the game made required, or -1
        int startedGame;      // the game put on the board, or -1
    };
    // Types 0, 3, 9 and -1 do nothing, and type 2 gives 60 seconds. Type 4 gives 60 seconds at
    // five hints but one hint at four. Types 1, 5, 6, 7 and 8 offer games 0, 4, 5, 3 and 2: "1001"
    // makes the game required in the hall, while "1000" starts it at once.
    const Case cases[] = {
        {0, 5, "", 0, 0, nullptr, -1, -1},
        {3, 5, "", 0, 0, nullptr, -1, -1},
        {9, 5, "", 0, 0, nullptr, -1, -1},
        {-1, 5, "", 0, 0, nullptr, -1, -1},
        {2, 5, "", 60, 0, nullptr, -1, -1},
        {4, 5, "", 60, 0, nullptr, -1, -1},
        {4, 4, "", 0, 1, nullptr, -1, -1},
        {1, 5, "1001", 0, 0, "IDS_CONFIRM_PLAY_PUZZLE_MINIGAME", 0, -1},
        {5, 5, "1001", 0, 0, "IDS_CONFIRM_PLAY_MATCH3_MINIGAME", 4, -1},
        {6, 5, "1001", 0, 0, "IDS_CONFIRM_PLAY_FISH_MINIGAME", 5, -1},
        {7, 5, "1001", 0, 0, "IDS_CONFIRM_PLAY_ROPES_MINIGAME", 3, -1},
        {8, 5, "1001", 0, 0, "IDS_CONFIRM_PLAY_SIMON_MINIGAME", 2, -1},
        {8, 5, "1000", 0, 0, "IDS_CONFIRM_PLAY_SIMON_MINIGAME", -1, 2},
        {6, 5, "1000", 0, 0, "IDS_CONFIRM_PLAY_FISH_MINIGAME", -1, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("bonus type " + std::to_string(c.type) + " answered " + c.answer);
        // A fresh board and player for each case make the clock start at 1200, so nothing carries
        // over between rows.
        NewBoard();
        NewPlayer("Bo", false);
        mModel->mNumHints = c.hintsBefore;
        // The hall mask is zeroed so the expected value is only the bit this bonus sets.
        mModel->mMiniGamesHall->mGamesToWin = 0;
        App().mAnswers.push_back(c.answer);
        Asked();
        mModel->OnBonusItem(c.type);

        EXPECT_EQ(mModel->mTimeLeft, 1200 + c.timeGained);
        EXPECT_EQ(mModel->mNumHints, c.hintsBefore + c.hintsGained);
        const std::vector<std::string> asked = Asked();
        if (c.offerKey == nullptr)
            EXPECT_TRUE(asked.empty());
        else
            EXPECT_EQ(asked, std::vector<std::string>{App().GetString("IDS_CONFIRM_BOX_HEADER") + " | " +
                                                      Vexa::XMLDecodeString(App().GetString(c.offerKey))});
        EXPECT_EQ(mModel->mMiniGamesHall->mGamesToWin, c.hallGame < 0 ? 0 : 1 << c.hallGame);
        auto* game = dynamic_cast<MiniGames::MiniGame*>(Screen());
        if (c.startedGame < 0)
            EXPECT_EQ(game, nullptr);
        else
        {
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->GetGameId(), c.startedGame);
        }
        const int floating = CountOnBoard(mBoard, typeid(BonusText));
        // A floating BonusText appears only when time or hints were gained; offers and no-ops add
        // none.
        EXPECT_EQ(floating, c.timeGained + c.hintsGained > 0 ? 1 : 0);
        // Unused answers are dropped so they cannot answer a question in the next case.
        App().mAnswers.clear();
    }
}

TEST_F(ModelTest, BonusesFoundWhileAnOfferIsOpenAreLost)
{
    NewPlayer("Cy", false);
    mModel->mNumHints = 3;
    // This hook runs while the type 1 offer waits for its answer. The three bonuses found then
    // give no time, no hint and no second offer.
    App().mDuringDialog = [this]
    {
        mModel->OnBonusItem(2);
        mModel->OnBonusItem(4);
        mModel->OnBonusItem(5);
    };
    App().mAnswers.push_back("1001");
    Asked();
    mModel->OnBonusItem(1);
    EXPECT_EQ(Asked().size(), 1u) << "no second offer";
    EXPECT_EQ(mModel->mTimeLeft, 1200);
    EXPECT_EQ(mModel->mNumHints, 3);
    // Once the offer is answered, bonuses count again.
    mModel->OnBonusItem(2);
    // After the offer is closed, type 2 counts again: 1200 becomes 1260.
    EXPECT_EQ(mModel->mTimeLeft, 1260);
}

TEST_F(ModelTest, RoomMusicIdsAreSharedPerPathAndStartAgainAfterClearRooms)
{
    App().mMusic->mCalls.clear();
    // Ids are given in order of first use starting at 10, and a repeated path gets its earlier id
    // back.
    EXPECT_EQ(mModel->GetMusicID("music/a.ogg"), 10);
    EXPECT_EQ(mModel->GetMusicID("music/b.ogg"), 11);
    EXPECT_EQ(mModel->GetMusicID("music/a.ogg"), 10);
    // A room's music is a file of the data folder, or none: a path that climbs out gets its id but loads
    // nothing.
    EXPECT_EQ(mModel->GetMusicID("../c.ogg"), 12);
    const std::string data = modeltest::DemoData();
    // Only the two paths inside the data folder were loaded, each prefixed with the demo data
    // folder.
    EXPECT_EQ(App().mMusic->mCalls, (std::vector<std::string>{"LoadMusic 10 " + data + "/music/a.ogg",
                                                              "LoadMusic 11 " + data + "/music/b.ogg"}));
    App().mMusic->mCalls.clear();
    mModel->mNumHints = 1;
    mModel->SetTime(5);
    mModel->mPaused = false;
    mModel->mInRoom = true;
    mModel->mItemsLeft = 7;
    // ClearRooms unloads every id in byte order of its path ('.' sorts before 'm'). It then
    // restarts ids at 10 and resets hints to 5, the clock to 1200, the pause and the in-room flag.
    mModel->ClearRooms();
    // In the order of their paths.
    EXPECT_EQ(App().mMusic->mCalls,
              (std::vector<std::string>{"UnloadMusic 12", "UnloadMusic 10", "UnloadMusic 11"}));
    EXPECT_EQ(mModel->GetMusicID("music/c.ogg"), 10);
    EXPECT_EQ(mModel->mNumHints, 5);
    EXPECT_EQ(mModel->mTimeLeft, 1200);
    EXPECT_TRUE(mModel->IsPaused());
    EXPECT_FALSE(mModel->mInRoom);
    EXPECT_EQ(mModel->mItemsLeft, 7) << "the level file sets the count";
}

TEST_F(ModelTest, HintsAreSpentDownToZero)
{
    mModel->mNumHints = 1;
    mModel->OnHint(nullptr);
    // A second hint at zero leaves the count at 0; it does not go negative.
    mModel->OnHint(nullptr);
    EXPECT_EQ(mModel->GetNumHints(), 0);
}

TEST_F(ModelTest, LastItemPlaysTheSoundCompletesTheRoomAndLevelsUpTheHallway)
{
    NewPlayer("Lu", false);
    ASSERT_TRUE(mModel->LoadLevel("Level1"));
    const std::string path = mModel->mMap->mDoors[0]->GetRoomName();
    mModel->OnSelectRoom(path);
    GameScreens::RoomViewer* room = mModel->mRooms[path];
    // With two items left, the first find only lowers the count. The second reaches 0, which plays
    // the level-complete sound, marks the room complete and gives the map its next button.
    mModel->mItemsLeft = 2;
    App().mSounds.clear();
    mModel->OnItemFound(room);
    EXPECT_EQ(mModel->mMap->mNextButton, nullptr);
    EXPECT_TRUE(App().mSounds.empty());
    mModel->OnItemFound(room);
    EXPECT_EQ(App().mSounds, std::vector<int>{Vexa::SOUND_LEVEL_COMPLETE});
    EXPECT_TRUE(room->mRoomComplete);
    EXPECT_NE(mModel->mMap->mNextButton, nullptr);
    // A count already at 0 completes again on the next find, and the hallway keeps its one button.
    mModel->OnItemFound(room);
    EXPECT_EQ(mModel->mItemsLeft, -1);
    EXPECT_EQ(App().mSounds.size(), 2u);
}
