// The game model's screen flow: Play and profiles, the hallway and rooms, the options dialog, the
// mini-games hall and its games, the elevators, and the end of the game.
#include "ModelFixtures.h"

#include <algorithm>

#include <typeinfo>

#include "core/Common.h"
#include "dialogs/OptionsDialog.h"
#include "hallway/Door.h"
#include "hallway/Map.h"
#include "minigames/minigame.h"
#include "minigames/minigameshall.h"
#include "model/Profile.h"
#include "room/RoomViewer.h"
#include "screens/ElevatorTransition.h"
#include "screens/FadeTransition.h"
#include "screens/GameOverWinScreen.h"
#include "screens/HighScoresScreen.h"
#include "screens/LevelUpElevator.h"
#include "screens/MainMenu.h"
#include "resids/Res.h"
#include "widgets/ButtonWidget.h"
#include "screens/StoryScreen.h"
#include "widgets/WidgetManager.h"

using modeltest::App;
using modeltest::ModelTest;

namespace
{
// Tests call this with a widget container to find a transition or screen by kind. It walks
// mWidgets in order and returns the first widget whose dynamic type is T or derives from T. It
// returns nullptr when no widget matches, which is what the EXPECT_NE checks rely on.
template <typename T> T* Find(Vexa::WidgetContainer* container)
{
    for (Vexa::Widget* widget : container->mWidgets)
        if (auto* found = dynamic_cast<T*>(widget))
            return found;
    return nullptr;
}

// The same string is passed to OnSelectRoom and used as the key for looking the room up in mRooms,
// so both uses must stay identical.
const std::string kKitchen = "data/rooms/house_kitchen.xml";
} // namespace

TEST_F(ModelTest, PlayWithoutAPlayerOnlyAsksForOne)
{
    // The only queued answer is the empty first name, so the profile dialog ends without creating
    // a player.
    App().mAnswers = {""};
    // Called here to empty the record of questions, so the next call returns only what the menu
    // event asked.
    Asked();
    mModel->OnMainMenuEvent(4);
    // The profile dialog asks for a first name, which is left empty, and closes without a player.
    const std::vector<std::string> asked = Asked();
    ASSERT_FALSE(asked.empty());
    // Questions are recorded as header, " | ", then text, so the last one has to be the message
    // box asking the player to choose a profile.
    EXPECT_EQ(asked.back(), App().GetString("IDS_MESSAGE_BOX_HEADER") + " | " +
                                App().GetString("IDS_PLEASE_CHOOSE_PROFILE"));
    EXPECT_EQ(Screen(), mModel->mMainMenu);
    EXPECT_FALSE(mModel->mGameLoaded);
}

TEST_F(ModelTest, PlayStartsTheLevelOfTheProfileBehindItsStory)
{
    // The queued answer becomes the new profile's name, as the GetProfileName check shows.
    App().mAnswers = {"Eve"};
    // Cleared so the list afterwards holds exactly the one sound that Play triggered.
    App().mSounds.clear();
    mModel->OnMainMenuEvent(4);
    EXPECT_EQ(mModel->GetProfileName(), "Eve");
    EXPECT_TRUE(mModel->mGameLoaded);
    EXPECT_EQ(mModel->mLevelName, "Level1");
    auto* story = dynamic_cast<GameScreens::StoryScreen*>(Screen());
    ASSERT_NE(story, nullptr);
    // At construction mStoryScreen is the bare "images/story" (see the rules tests). Starting
    // Level1 appends the level's own picture names.
    EXPECT_EQ(mModel->mStoryScreen, "images/story/level1_a");
    EXPECT_EQ(mModel->mStoryScreen2, "images/story/level1_b");
    EXPECT_NE(story->mFirstPicture, nullptr);
    EXPECT_NE(story->mSecondPicture, nullptr);
    EXPECT_EQ(App().mSounds, std::vector<int>{Vexa::SOUND_PLAY_GAME});
    // The story screen is not swapped in directly; it arrives through a fade transition added to
    // the widget manager.
    EXPECT_NE(Find<Transitions::FadeTransition>(App().mWidgetManager), nullptr);
    std::string last;
    // The chosen player is stored under LastUser in the registry, which the next start reads.
    EXPECT_TRUE(App().RegistryReadString("LastUser", &last));
    EXPECT_EQ(last, "Eve");

    // The hallway map becomes the screen only after the story reports it has finished.
    mModel->OnStoryScreenFinished();
    EXPECT_EQ(Screen(), mModel->mMap);
}

TEST_F(ModelTest, FinishedGameIsOnlyStartedAgainWhenThePlayerSaysSo)
{
    NewPlayer("Fin", false);
    // Level 15 is past the last of the fifteen level names, so Play asks whether to start over
    // instead of loading a level.
    mModel->GetProfile()->SetCurrentLevel(15);
    mModel->GetProfile()->mTotalTime = 5000;
    // With "1001" as the answer, the level stays 15 and the menu stays on screen, so this answer
    // declines.
    App().mAnswers = {"1001"};
    Asked();
    mModel->OnMainMenuEvent(4);
    EXPECT_EQ(Asked(), std::vector<std::string>{App().GetString("IDS_CONFIRM_BOX_HEADER") + " | " +
                                                App().GetString("IDS_START_GAME_OVER_WIN")});
    EXPECT_EQ(mModel->GetProfile()->GetCurrentLevel(), 15);
    EXPECT_EQ(Screen(), mModel->mMainMenu);

    // With "1000" the profile is reset: level and total time both go to 0, and Level1 is loaded.
    App().mAnswers = {"1000"};
    mModel->OnMainMenuEvent(4);
    EXPECT_EQ(mModel->GetProfile()->GetCurrentLevel(), 0);
    EXPECT_EQ(mModel->GetProfile()->GetTotalTime(), 0);
    EXPECT_EQ(mModel->mLevelName, "Level1");
}

TEST_F(ModelTest, DecliningTheSavedGameStartsTheLevelAfresh)
{
    NewPlayer("Gus", false);
    mModel->OnMainMenuEvent(4);
    mModel->OnStoryScreenFinished();
    // Entering the kitchen and leaving to the map with 500 seconds left is what writes the saved
    // game checked below.
    mModel->OnSelectRoom(kKitchen);
    mModel->SetTime(500);
    mModel->OnRoomExitToMap();
    ASSERT_TRUE(Vexa::FileExists(mModel->SavePath()));

    // Yes: the game comes back.
    App().mAnswers = {"1000"};
    mModel->OnMainMenuEvent(4);
    // The restored game brings back the clock, and the kitchen is rebuilt into mRooms from the
    // save.
    EXPECT_EQ(mModel->mTimeLeft, 500);
    EXPECT_EQ(mModel->mRooms.count(kKitchen), 1u);

    // No, with a game already set up: the saved game goes and the level starts again.
    App().mAnswers = {"1001"};
    mModel->OnMainMenuEvent(4);
    EXPECT_FALSE(Vexa::FileExists(mModel->SavePath()));
    // 1200 is the fresh clock a new model starts with, so the level really started over rather
    // than being restored.
    EXPECT_EQ(mModel->mTimeLeft, 1200);
    EXPECT_TRUE(mModel->mRooms.empty());
    EXPECT_TRUE(mModel->mGameLoaded);
}

TEST_F(ModelTest, ChoosingAnotherPlayerResetsTheLevel)
{
    NewPlayer("Hal", false);
    mModel->OnMainMenuEvent(4);
    mModel->OnSelectRoom(kKitchen);
    // Choosing a second player clears the first player's rooms and loaded game, and rebuilds the
    // hallway for the new profile.
    NewPlayer("Ivy", false);
    EXPECT_TRUE(mModel->mRooms.empty());
    EXPECT_FALSE(mModel->mGameLoaded);
    EXPECT_EQ(mModel->GetProfileName(), "Ivy");
    EXPECT_EQ(mModel->mMap->mDoors[0]->GetDoorName(), "100");
}

TEST_F(ModelTest, RoomsRunTheClockAndLeadBackToTheHallwayOrTheHall)
{
    NewPlayer("Jo", false);
    // LoadLevel is called directly, which skips the menu and the story screen.
    ASSERT_TRUE(mModel->LoadLevel("Level1"));
    mModel->OnSelectRoom(kKitchen);
    GameScreens::RoomViewer* kitchen = mModel->mRooms[kKitchen];
    EXPECT_EQ(Screen(), kitchen);
    // Entering a room starts the clock, marks the model as in a room and records that room as
    // current.
    EXPECT_FALSE(mModel->IsPaused());
    EXPECT_TRUE(mModel->mInRoom);
    EXPECT_EQ(mModel->mCurrentRoom, kitchen);

    // Leaving to the map reverses all three and writes the saved game.
    mModel->OnRoomExitToMap();
    EXPECT_EQ(Screen(), mModel->mMap);
    EXPECT_TRUE(mModel->IsPaused());
    EXPECT_EQ(mModel->mCurrentRoom, nullptr);
    EXPECT_TRUE(Vexa::FileExists(mModel->SavePath()));

    mModel->OnSelectRoom(kKitchen);
    // Re-entering looks the path up in mRooms, so the same RoomViewer comes back.
    EXPECT_EQ(mModel->mRooms.size(), 1u) << "the room is made once";
    EXPECT_EQ(Screen(), kitchen);
    // Completing the room disables the button of the hallway's first door.
    mModel->OnRoomComplete(kitchen);
    EXPECT_TRUE(mModel->mMap->mDoors[0]->GetButtonWidget()->mDisabled);
    // With no items left, leaving the room goes to the mini-games hall instead of the map. The
    // hall is handed the same map object.
    mModel->mItemsLeft = 0;
    mModel->OnRoomExitToMap();
    EXPECT_EQ(Screen(), mModel->mMiniGamesHall);
    EXPECT_EQ(mModel->mMiniGamesHall->mMap, mModel->mMap);
    EXPECT_TRUE(mModel->IsPaused());
}

TEST_F(ModelTest, OptionsDialogPausesARoomAndResumesOrLeaves)
{
    NewPlayer("Kim", false);
    ASSERT_TRUE(mModel->LoadLevel("Level1"));
    mModel->OnSelectRoom(kKitchen);
    mModel->OnRoomToMainMenu();
    EXPECT_NE(dynamic_cast<Dialogs::OptionsDialog*>(App().GetDialog(12)), nullptr);
    EXPECT_TRUE(mModel->IsPaused());
    EXPECT_EQ(Screen(), mModel->mRooms[kKitchen]) << "the room stays under the dialog";
    EXPECT_TRUE(Vexa::FileExists(mModel->SavePath()));

    App().GetDialog(12)->ButtonDepress(Dialogs::OptionsDialog::BUTTON_CLOSE);
    EXPECT_FALSE(mModel->IsPaused());
    EXPECT_EQ(App().GetDialog(12), nullptr);

    mModel->OnRoomToMainMenu();
    App().GetDialog(12)->ButtonDepress(Dialogs::OptionsDialog::BUTTON_MAIN_MENU);
    EXPECT_EQ(Screen(), mModel->mMainMenu);
    EXPECT_FALSE(mModel->mInRoom);
    EXPECT_EQ(mModel->mCurrentRoom, nullptr);
}

TEST_F(ModelTest, MiniGamesReturnWhereTheyWereStartedAndAlwaysCountAsDone)
{
    NewPlayer("Lee", false);
    ASSERT_TRUE(mModel->LoadLevel("Level1"));
    GameScreens::MiniGamesHall* hall = mModel->mMiniGamesHall;
    // mGamesToWin is a bit mask in which game n is bit 1 << n, as the rules tests check. 0x11
    // means games 0 and 4 are required.
    ASSERT_EQ(hall->mGamesToWin, 0x11);

    // From a room: the clock stops, and runs again in the same room afterwards.
    mModel->OnSelectRoom(kKitchen);
    // The music log is cleared so its last entry is the call made on returning to the room.
    App().mMusic->mCalls.clear();
    mModel->OnPlayMiniGame(4);
    EXPECT_TRUE(mModel->IsPaused());
    auto* game = dynamic_cast<MiniGames::MiniGame*>(Screen());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetGameId(), 4);
    mModel->OnMiniGameFinished(4, false);
    // Finishing game 4 clears bit 4 whatever the result flag is, so 0x11 becomes 0x01.
    EXPECT_EQ(hall->mGamesToWin, 0x01) << "left by its exit link, the game is done all the same";
    EXPECT_EQ(Screen(), mModel->mRooms[kKitchen]);
    EXPECT_FALSE(mModel->IsPaused());
    EXPECT_EQ(App().mMusic->mCalls.back(), "FadeIn 2")
        << "a room without music of its own gets the hallway's";

    // From the hall: back to the hall with the clock stopped.
    mModel->mItemsLeft = 0;
    mModel->OnRoomExitToMap();
    mModel->OnPlayMiniGame(0);
    mModel->OnMiniGameFinished(0, true);
    EXPECT_EQ(Screen(), hall);
    EXPECT_TRUE(mModel->IsPaused());
    // Finishing game 0 clears the last remaining bit, taking the mask from 0x01 to 0.
    EXPECT_EQ(hall->mGamesToWin, 0);

    // Ids outside the table start nothing.
    mModel->OnPlayMiniGame(6);
    // The hall is still the screen, so no game screen was pushed.
    EXPECT_EQ(Screen(), hall);
}

TEST_F(ModelTest, HallExitGoesToTheMenuThroughTheElevator)
{
    NewPlayer("Max", false);
    mModel->OnExitMapToMiniGames();
    // Leaving the hall only adds an elevator transition; the screen switch waits for the
    // doors-closed callback.
    mModel->OnExitMiniGameHall();
    auto* elevator = Find<Transitions::ElevatorTransition>(App().mWidgetManager);
    ASSERT_NE(elevator, nullptr);
    EXPECT_EQ(Screen(), mModel->mMiniGamesHall) << "nothing changes before the doors have closed";
    mModel->OnElevatorDoorsClosed();
    EXPECT_EQ(Screen(), mModel->mMainMenu);
    // OnElevatorDoorsClosed shows the queued screen and then clears mNextScreen.
    EXPECT_EQ(mModel->mNextScreen, nullptr);

    mModel->OnNextLevel();
    // OnNextLevel does not change the level itself; it adds a LevelUpElevator transition.
    EXPECT_NE(Find<Transitions::LevelUpElevator>(App().mWidgetManager), nullptr);
}

TEST_F(ModelTest, NextLevelStartsBehindItsStoryAndTheLastOneEndsTheGame)
{
    NewPlayer("Ned", false);
    mModel->OnMainMenuEvent(4);
    mModel->OnSelectRoom(kKitchen);
    mModel->OnRoomExitToMap();
    ASSERT_TRUE(Vexa::FileExists(mModel->SavePath()));
    // Moves the profile from level 0 to 1 and loads Level2. It also deletes the saved game, clears
    // the rooms, shows the story and writes the profile, as the LoadUser read shows.
    mModel->OnElevatorDoorsNextLevel();
    EXPECT_EQ(mModel->GetProfile()->GetCurrentLevel(), 1);
    EXPECT_EQ(mModel->mLevelName, "Level2");
    EXPECT_FALSE(Vexa::FileExists(mModel->SavePath()));
    EXPECT_TRUE(mModel->mRooms.empty());
    EXPECT_NE(dynamic_cast<GameScreens::StoryScreen*>(Screen()), nullptr);
    GamePlay::Profile saved;
    // LoadUser returns 1 when the profile file was read.
    ASSERT_EQ(saved.LoadUser("Ned"), 1);
    EXPECT_EQ(saved.GetCurrentLevel(), 1);

    // After the fifteenth level: the end pages, and the saved game is left alone.
    mModel->SaveUser();
    // 14 is the index of the last of the fifteen levels. The next-level step therefore shows the
    // win screen and loads nothing, so mLevelName stays "Level2".
    mModel->GetProfile()->SetCurrentLevel(14);
    mModel->OnElevatorDoorsNextLevel();
    EXPECT_NE(dynamic_cast<GameScreens::GameOverWinScreen*>(Screen()), nullptr);
    EXPECT_TRUE(Vexa::FileExists(mModel->SavePath()));
    EXPECT_EQ(mModel->mLevelName, "Level2");

    // The profile's total time is what the win screen enters into the high-score table as the
    // player's seconds.
    mModel->GetProfile()->mTotalTime = 4321;
    mModel->OnGameOverWinScreenFinished();
    auto* scores = dynamic_cast<GameScreens::HighScoresScreen*>(Screen());
    ASSERT_NE(scores, nullptr);
    EXPECT_TRUE(std::any_of(scores->mTable.begin(), scores->mTable.end(),
                            [](const GameScreens::HighScore& entry)
                            { return entry.mName == "Ned" && entry.mSeconds == 4321; }));
    mModel->OnHighScoresScreenFinished();
    EXPECT_EQ(Screen(), mModel->mMainMenu);
}

TEST_F(ModelTest, TopPlayersOpenOverTheMenu)
{
    // This menu event pushes a high-scores screen on top of the menu rather than replacing it.
    // Finishing it pops back to the menu.
    mModel->OnMainMenuEvent(10);
    ASSERT_EQ(Screens().size(), 2u);
    EXPECT_EQ(Screens()[0], mModel->mMainMenu);
    EXPECT_NE(dynamic_cast<GameScreens::HighScoresScreen*>(Screens()[1]), nullptr);
    mModel->OnHighScoresScreenFinished();
    EXPECT_EQ(Screen(), mModel->mMainMenu);
}

TEST_F(ModelTest, LeavingTheModelInARoomSavesTheGame)
{
    NewPlayer("Oz", false);
    mModel->OnMainMenuEvent(4);
    mModel->OnSelectRoom(kKitchen);
    mModel->SetTime(777);
    const std::string path = mModel->SavePath();
    // Removing and deleting the board while the player is still in the kitchen is what writes the
    // save file checked below.
    App().mWidgetManager->RemoveWidget(mBoard);
    delete mBoard;
    mBoard = nullptr;
    NewBoard();
    // A fresh board with Oz chosen again can then restore that save, including the 777 seconds.
    mModel->OnSelectUser("Oz");
    ASSERT_TRUE(Vexa::FileExists(path));
    ASSERT_TRUE(mModel->RestoreGame());
    EXPECT_EQ(mModel->mTimeLeft, 777);
}
