// GamePlay::CurrentGameState: the screen flow: the main menu and Play, profiles, the hallway, the rooms,
// the mini-games hall and its games, the elevators between levels and the end of the game.
#include "model/CurrentGameState.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "dialogs/OptionPane.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/SelectUserDlg.h"
#include "editors/ChooseLevelDlg.h"
#include "editors/EditorNames.h"
#include "hallway/Map.h"
#include "minigames/fishgame.h"
#include "minigames/flygame.h"
#include "minigames/match3game.h"
#include "minigames/minigameshall.h"
#include "minigames/puzzlegame.h"
#include "minigames/ropesgame.h"
#include "minigames/simonsays.h"
#include "model/Profile.h"
#include "model/SafeFile.h"
#include "resids/Res.h"
#include "room/RoomViewer.h"
#include "screens/Board.h"
#include "screens/CreditScreen.h"
#include "screens/ElevatorTransition.h"
#include "screens/FadeTransition.h"
#include "screens/GameOverWinScreen.h"
#include "screens/HighScoresScreen.h"
#include "screens/LevelUpElevator.h"
#include "screens/MainMenu.h"
#include "screens/StoryScreen.h"
#include "sound/MusicInterface.h"
#include "widgets/WidgetManager.h"

namespace GamePlay
{
namespace
{
constexpr int kHallwaySong = 2;

Vexa::WidgetManager* Manager()
{
    return Vexa::gVexaAppBase->mWidgetManager;
}
} // namespace

// ---- Screen changes ----

void CurrentGameState::FadeTo(Vexa::Widget* screen)
{
    // The fade goes to the app's widget manager, not to mBoard, so it plays over the board while
    // SwitchTo swaps the screen underneath at once.
    Manager()->AddWidget(new Transitions::FadeTransition());
    SwitchTo(screen);
}

void CurrentGameState::SwitchTo(Vexa::Widget* screen)
{
    // Without a board there is nowhere to show anything, and the given screen is simply not added.
    if (mBoard == nullptr)
        return;
    mBoard->RemoveAllWidgets(false, false);
    mBoard->AddWidget(screen);
}

void CurrentGameState::ElevatorTo(Vexa::Widget* screen)
{
    // The screen is only stored here; the board changes when OnElevatorDoorsClosed runs, so the
    // old screen stays visible while the elevator closes.
    mNextScreen = screen;
    Manager()->AddWidget(new Transitions::ElevatorTransition(this));
}

void CurrentGameState::OnElevatorDoorsClosed()
{
    if (mBoard != nullptr)
    {
        // The board is cleared even when no next screen was stored, which leaves it empty.
        mBoard->RemoveAllWidgets(false, false);
        if (mNextScreen != nullptr)
            mBoard->AddWidget(mNextScreen);
    }
    // Cleared so that a later OnElevatorDoorsClosed without a new ElevatorTo cannot show the same
    // screen again.
    mNextScreen = nullptr;
}

void CurrentGameState::ResetLevel()
{
    // Leaves mTimeLeft and the profile alone: Play and OnElevatorDoorsNextLevel set the clock
    // themselves before reloading.
    mMap->ResetMap();
    ClearRooms();
    mTimedOut = false;
    mLevelLoaded = false;
}

// ---- Main menu ----

void CurrentGameState::OnMainMenuStart()
{
    // The last player is restored only on the first visit to the menu outside debug mode; later
    // returns keep whoever is playing.
    if (mFirstStart && !mDebugMode)
        LoadPreviousUser();
    mFirstStart = false;
    // The menu keeps the game paused, so the level clock does not run behind it.
    mPaused = true;
}

std::string CurrentGameState::GetProfileName()
{
    return mProfile->GetUserName();
}

bool CurrentGameState::isMale()
{
    // Sex 0 is male and 1 is female; any other value makes both isMale and isFemale false.
    return mProfile->GetSex() == 0;
}

bool CurrentGameState::isFemale()
{
    return mProfile->GetSex() == 1;
}

void CurrentGameState::OnMainMenuEvent(int buttonId)
{
    switch (buttonId)
    {
    case GameScreens::MainMenu::BUTTON_EXIT:
        Vexa::gVexaAppBase->Shutdown();
        break;
    case GameScreens::MainMenu::BUTTON_PLAY:
        Play();
        break;
    case GameScreens::MainMenu::BUTTON_CREDITS:
        FadeTo(new GameScreens::CreditScreen(this));
        break;
    case GameScreens::MainMenu::BUTTON_OPTIONS:
    {
        auto* options = new Dialogs::OptionsDialog(this);
        Vexa::gVexaAppBase->AddDialog(Dialogs::OptionsDialog::DIALOG_ID, options);
        Manager()->SetFocus(options);
        break;
    }
    case GameScreens::MainMenu::BUTTON_PROFILES:
        // The dialog reports the player's choices itself; it hands itself to the deferred deletion.
        (new Dialogs::SelectUserDlg(this))->DoModal();
        break;
    case GameScreens::MainMenu::BUTTON_TOP_PLAYERS:
        // Added on top of the menu without clearing the board and without a fade, unlike the other
        // buttons.
        if (mBoard != nullptr)
            mBoard->AddWidget(new GameScreens::HighScoresScreen(this));
        break;
    // These raw ids reach DebugMenuEvent, which ignores them outside debug mode; the language
    // needs them to differ from every BUTTON_ value above.
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
        DebugMenuEvent(buttonId);
        break;
    default:
        break;
    }
}

void CurrentGameState::Play()
{
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    // With no current player, the profile dialog is shown modally first, and play goes on only if
    // it ends with a named player.
    if (mProfile->GetUserName().empty())
    {
        // A name the profile could not take leaves it without a player all the same.
        if ((new Dialogs::SelectUserDlg(this))->DoModal().empty() || mProfile->GetUserName().empty())
        {
            Dialogs::OptionPane::showMessageDialog(app->GetString("IDS_PLEASE_CHOOSE_PROFILE"), nullptr);
            return;
        }
    }

    // A level at or past kLevelCount means the game was already won; starting again deletes the
    // save and resets the level and the profile, and a refusal starts nothing.
    if (mProfile->GetCurrentLevel() >= kLevelCount)
    {
        if (!Dialogs::OptionPane::showConfirmDialog(app->GetString("IDS_START_GAME_OVER_WIN"), nullptr))
            return;
        DeleteSave();
        ResetLevel();
        mGameLoaded = false;
        mProfile->ResetProfile();
    }

    // The saved game is offered only if its file exists and the player accepts.
    if (Vexa::FileExists(SavePath()) && mProfile->GetCurrentLevel() < kLevelCount &&
        Dialogs::OptionPane::showConfirmDialog(app->GetString("IDS_LOAD_SAVED_GAME"), nullptr))
    {
        if (mGameLoaded)
            ResetLevel();
        // A saved game whose level does not load was kept aside: the game goes on as without one.
        mGameLoaded = RestoreGame();
        // A level found damaged in the data folder was reported: the program ends without playing it.
        if (mDataDamaged)
            return;
    }
    else if (mGameLoaded)
    {
        DeleteSave();
        ResetLevel();
        mGameLoaded = false;
    }

    if (!mGameLoaded)
    {
        // The level is clamped into the table's range, so -1 plays level 0 and kLevelCount plays
        // the last level.
        const int level = std::clamp(mProfile->GetCurrentLevel(), 0, kLevelCount - 1);
        const std::string& name = mLevelNames[static_cast<size_t>(level)];
        if (!LevelDataWhole(name))
            return;
        // The clock is reset before ResetLevel and LoadLevel, so a fresh level always starts with
        // kLevelSeconds.
        mTimeLeft = kLevelSeconds;
        ResetLevel();
        LoadLevel(name);
    }
    FadeTo(new GameScreens::StoryScreen(this, mStoryScreen, mStoryScreen2));
    app->PlaySample(Vexa::SOUND_PLAY_GAME);
    // Set after the story screen is queued, so the next Play knows a level is in memory and must
    // reset it first.
    mGameLoaded = true;
}

void CurrentGameState::DebugMenuEvent(int buttonId)
{
    if (!mDebugMode)
        return;
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    switch (buttonId)
    {
    case 0:
    {
        const std::string name = Dialogs::ChooseLevelDlg::GetLevelName();
        if (name.empty())
            break;
        // Rooms are cleared before loading, so cached room viewers of the old level are not
        // reused.
        ClearRooms();
        if (LoadLevel(name))
            mLevelName = name;
        else if (Dialogs::OptionPane::showConfirmDialog(
                     Vexa::StrFormat(app->GetString("IDS_DEBUG_LEVEL_NOT_FOUND").c_str(), name.c_str()),
                     nullptr))
        {
            // A name that does not load is offered as a new level: the current state is written
            // under that name.
            SaveLevel(name);
            mLevelName = name;
        }
        break;
    }
    case 1:
        if (mLevelName.empty())
        {
            // A typed name becomes a file name of "data/levels": one that could leave it counts as none.
            const std::string name = GameEditors::CheckedName(
                Dialogs::OptionPane::showInputDialog(app->GetString("IDS_DEBUG_SAVE_LEVEL_AS"), nullptr));
            // A typed name is used only for this save and does not become mLevelName, so the next
            // save asks for a name again.
            if (!name.empty())
                SaveLevel(name);
        }
        else
        {
            SaveLevel(mLevelName);
            Dialogs::OptionPane::showMessageDialog(
                Vexa::StrFormat(app->GetString("IDS_DEBUG_LEVEL_SAVED_AS").c_str(), mLevelName.c_str()),
                nullptr);
        }
        break;
    case 2:
        mLevelName = GameEditors::CheckedName(
            Dialogs::OptionPane::showInputDialog(app->GetString("IDS_DEBUG_NEW_LEVEL_NAME"), nullptr));
        // A refused or cancelled name leaves mLevelName empty, and no level is reset or written.
        if (!mLevelName.empty())
        {
            ResetLevel();
            SaveLevel(mLevelName);
        }
        break;
    case 5:
    case 6:
        // Button 5 opens the map in creation mode and button 6 opens it without.
        mMap->SetCreationMode(buttonId == 5);
        FadeTo(mMap);
        break;
    default:
        break;
    }
}

// ---- Profiles ----

bool CurrentGameState::LoadUser(std::string name)
{
    // A load result of 0 refuses the player, and so does a damaged file that cannot be kept aside;
    // stale save files are removed only once a player is in place.
    if (mProfile->LoadUser(name) == 0 || (mProfile->mReadDamaged && !RenewDamagedUser(name)))
        return false;
    RemoveStaleSaveFiles();
    return true;
}

bool CurrentGameState::RenewDamagedUser(const std::string& name)
{
    const std::string path = Profile::PathOf(name);
    // errno is cleared first, so a failure reports only what KeepDamaged itself set, and otherwise
    // the generic text.
    errno = 0;
    const std::string kept = SafeFile::KeepDamaged(path);
    if (kept.empty())
    {
        // Told every time the player is chosen, whatever was told before: nothing else says why this
        // player does not start.
        const int error = errno;
        // Clearing the name leaves the game with no current player, so Play asks for a profile
        // again.
        mProfile->SetUserName("");
        std::fprintf(stderr,
                     "Gravemont: the damaged profile %s could not be kept aside (%s); it is left as it is\n",
                     path.c_str(), error != 0 ? std::strerror(error) : "the copy did not complete");
        ShowMessage(
            "IDS_PROFILE_DAMAGED_NOT_KEPT",
            "Your profile was damaged and could not be read, and the damaged file %s could not be kept "
            "aside: the disk may be full, or the game's folder cannot be written to. The file is left as "
            "it is, and this player cannot play until it can be kept.",
            Vexa::GetFileName(path));
        return false;
    }
    std::fprintf(stderr, "Gravemont: the profile %s was damaged; it is kept as %s\n", path.c_str(),
                 kept.c_str());
    ShowMessage("IDS_PROFILE_DAMAGED",
                "Your profile was damaged and could not be read. The damaged file has been kept as %s, and "
                "you start again as a new player.",
                Vexa::GetFileName(kept));
    // The damaged file is now kept aside, so a new profile is written under the same name;
    // NoteSave is told whether NewUser succeeded.
    errno = 0;
    NoteSave(mProfile->NewUser(name) != 0, path, true);
    return true;
}

bool CurrentGameState::LoadPreviousUser()
{
    std::string name;
    // A failed registry read counts as no last player.
    if (!Vexa::gVexaAppBase->RegistryReadString("LastUser", &name))
        name.clear();
    if (!name.empty() && LoadUser(name))
        return true;
    // Falls back to the same profile dialog as the Profiles button.
    OnMainMenuEvent(GameScreens::MainMenu::BUTTON_PROFILES);
    return false;
}

void CurrentGameState::OnSelectUser(std::string name)
{
    // The name is remembered as the last player only when it loaded.
    if (LoadUser(name))
        Vexa::gVexaAppBase->RegistryWriteString("LastUser", name);
    // Any loaded level belonged to the player before and is dropped whether or not the load
    // succeeded.
    if (mGameLoaded)
    {
        ResetLevel();
        mGameLoaded = false;
    }
}

void CurrentGameState::OnNewUser(std::string name)
{
    // A name the profile refuses changes nothing.
    if (!Profile().SetUserName(name))
        return;
    // A copy kept so that a failed write can restore the previous player.
    const Profile before = *mProfile;
    errno = 0;
    if (mProfile->NewUser(name) != 0 || name.empty())
        return;
    // A player that could not be written is no player: the one before stays, and the player is told.
    const int error = errno;
    *mProfile = before;
    std::fprintf(stderr, "Gravemont: the new profile could not be saved to %s (%s)\n",
                 Profile::PathOf(name).c_str(),
                 error != 0 ? std::strerror(error) : "the write did not complete");
    ShowMessage("IDS_PROFILE_NOT_SAVED",
                "The new player could not be saved: the disk may be full, or the game's folder cannot be "
                "written to.",
                "");
}

bool CurrentGameState::HasUserFile(std::string name)
{
    // An empty name never has a file.
    return !name.empty() && Vexa::FileExists(Profile::PathOf(name));
}

void CurrentGameState::OnDeleteUser(std::string name)
{
    // A deleted player is gone for good: the game forgets them as its last player and, when they play now,
    // as its current one (with the game set up for them), so that nothing of theirs is written again.
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    std::string last;
    if (app->RegistryReadString("LastUser", &last) && last == name)
        app->RegistryEraseValue("LastUser");
    if (name.empty() || name != mProfile->GetUserName())
        return;
    // The sex survives the reset, so the menu keeps the same choice for the next player.
    const int sex = mProfile->GetSex();
    *mProfile = Profile();
    mProfile->mSex = sex;
    if (mGameLoaded)
    {
        ResetLevel();
        mGameLoaded = false;
    }
    mSaveDamaged = false;
    // The menu is marked for redrawing, because the current player's name it shows is now gone.
    mMainMenu->MarkDirty();
}

void CurrentGameState::OnSetMale(std::string name)
{
    SetSex(name, false);
}

void CurrentGameState::OnSetFemale(std::string name)
{
    SetSex(name, true);
}

void CurrentGameState::SetSex(const std::string& name, bool female)
{
    // For the current player the change is made in memory and saved at once.
    if (name == mProfile->GetUserName())
    {
        female ? mProfile->SetFemale() : mProfile->SetMale();
        SaveProfile(true);
        return;
    }
    // Another player's damaged file is left for that player's next start, which keeps it aside.
    Profile other;
    // A nonzero load result with mReadDamaged set means the file is damaged, and it is not
    // overwritten here.
    if (other.LoadUser(name) != 0 && other.mReadDamaged)
        return;
    female ? other.SetFemale() : other.SetMale();
    other.SaveUser();
}

// ---- Hallway ----

void CurrentGameState::OnSelectRoom(std::string roomPath)
{
    // The reference into mRooms means a new viewer is stored in the map; each room path is parsed
    // once and then reused with its state until ClearRooms.
    GameScreens::RoomViewer*& room = mRooms[roomPath];
    if (room == nullptr)
    {
        room = new GameScreens::RoomViewer(this);
        room->ParseXML(roomPath);
    }
    // The creation mode follows the debug mode on every visit, not only when the room is built.
    room->SetRoomCreationMode(mDebugMode);
    GameScreens::RoomViewer* shown = room;
    FadeTo(shown);
    mPaused = false;
    mInRoom = true;
    mCurrentRoom = shown;
}

void CurrentGameState::OnExitMap()
{
    if (mDebugMode)
    {
        // In debug mode the level is saved only if it has a name and the developer agrees; players
        // get their game saved instead.
        if (!mLevelName.empty() && Dialogs::OptionPane::showConfirmDialog(
                                       Vexa::gVexaAppBase->GetString("IDS_DEBUG_SAVE_MAP"), nullptr))
            SaveLevel(mLevelName);
    }
    else
        SaveUser();
    FadeTo(mMainMenu);
}

void CurrentGameState::OnExitMapToMiniGames()
{
    // The hall takes the hallway's decor before it is shown.
    mMiniGamesHall->CopyMapDecor(mMap);
    FadeTo(mMiniGamesHall);
}

// ---- Rooms ----

void CurrentGameState::OnEnterRoom()
{
    // Hint 1 marks the first room: hints 3, 2, 7, 6, 4 and 5 are shown in that order if each is
    // still due, and then only hint 1 is removed.
    if (mProfile->shouldPlayHint(1))
    {
        for (int hint : {3, 2, 7, 6, 4, 5})
            if (mProfile->shouldPlayHint(hint))
                ShowHintDialog(hint);
        mProfile->removeHintID(1);
    }
    mInRoom = true;
}

void CurrentGameState::OnRoomComplete(GameScreens::RoomViewer* room)
{
    mMap->DisableRoom(room->GetRoomPath());
}

void CurrentGameState::OnRoomExitToMap()
{
    // With no items left the level's rooms are done, so the player goes to the mini-games hall
    // instead of the hallway.
    if (mItemsLeft < 1)
    {
        mMiniGamesHall->CopyMapDecor(mMap);
        FadeTo(mMiniGamesHall);
    }
    else
        FadeTo(mMap);
    mPaused = true;
    mInRoom = false;
    mCurrentRoom = nullptr;
    SaveUser();
}

void CurrentGameState::OnRoomToMainMenu()
{
    if (mDebugMode)
    {
        // Debug mode goes straight to the menu, with no options dialog and no save.
        FadeTo(mMainMenu);
        return;
    }
    // The dialog's answer comes back through OptionsDialogDone, and until then the game stays
    // saved and paused.
    auto* options = new Dialogs::OptionsDialog(this);
    Vexa::gVexaAppBase->AddDialog(Dialogs::OptionsDialog::DIALOG_ID, options);
    Manager()->SetFocus(options);
    SaveUser();
    mPaused = true;
}

void CurrentGameState::OptionsDialogDone(int how)
{
    // -1 resumes, and unpauses only inside a room; 0 leaves for the main menu; any other value
    // changes nothing.
    if (how == -1)
    {
        if (mInRoom)
            mPaused = false;
    }
    else if (how == 0)
    {
        if (mInRoom)
            SaveUser();
        mInRoom = false;
        mCurrentRoom = nullptr;
        FadeTo(mMainMenu);
    }
}

// ---- Mini-games hall and mini-games ----

void CurrentGameState::OnEnterMiniGamesHall()
{
    mPaused = true;
    // Hint 8 marks the first visit: it is shown, then hints 9 and 10 if each is due, and 8 is
    // removed so the set does not come back.
    if (!mProfile->shouldPlayHint(8))
        return;
    ShowHintDialog(8);
    for (int hint : {9, 10})
        if (mProfile->shouldPlayHint(hint))
            ShowHintDialog(hint);
    mProfile->removeHintID(8);
}

void CurrentGameState::OnPlayMiniGame(int gameId)
{
    // Only a game started from inside a room pauses the room's clock here.
    if (mInRoom && mCurrentRoom != nullptr)
        mPaused = true;
    // The games index their tables by the level: a finished game's level 15 plays the last one.
    const int level = std::clamp(mProfile->GetCurrentLevel(), 0, kLevelCount - 1);
    Vexa::Widget* game = nullptr;
    switch (gameId)
    {
    case 0:
        game = new MiniGames::PuzzleGame(this, level);
        break;
    case 1:
        game = new MiniGames::FlyGame(this, level);
        break;
    case 2:
        game = new MiniGames::SimonSays(this, level);
        break;
    case 3:
        game = new MiniGames::RopesGame(this, level);
        break;
    case 4:
        game = new MiniGames::Match3Game(this, level);
        break;
    case 5:
        game = new MiniGames::FishGame(this, level);
        break;
    default:
        // An unknown game id shows nothing, although a pause set above stays.
        return;
    }
    FadeTo(game);
}

void CurrentGameState::OnMiniGameFinished(int gameId, bool)
{
    // Left by its exit link or won, the game is done for the hall either way.
    Manager()->AddWidget(new Transitions::FadeTransition());
    // The flag is ignored: a game that was left is marked won in the hall the same as a won one.
    mMiniGamesHall->GameWon(gameId);
    SaveUser();
    if (mInRoom && mCurrentRoom != nullptr)
    {
        mPaused = false;
        SwitchTo(mCurrentRoom);
        Vexa::MusicInterface* music = Vexa::gVexaAppBase->mMusicInterface;
        // A room with mMusicId -1 has no song of its own, so the hallway song is faded back in
        // over whatever the game played.
        if (mCurrentRoom != nullptr && mCurrentRoom->mMusicId == -1 && music != nullptr)
        {
            music->FadeOutAll(true, 0.004);
            music->FadeIn(kHallwaySong, -1, 0.002, false);
        }
    }
    else
        SwitchTo(mMiniGamesHall);
}

void CurrentGameState::OnExitMiniGameHall()
{
    SaveUser();
    // The game is saved before the elevator leaves the hall.
    ElevatorTo(mMainMenu);
}

void CurrentGameState::OnNextLevel()
{
    // The level change itself happens in OnElevatorDoorsNextLevel, not here.
    Manager()->AddWidget(new Transitions::LevelUpElevator(this));
}

// ---- Level end and game end ----

void CurrentGameState::OnElevatorDoorsNextLevel()
{
    // AdvanceLevel takes the time left and returns the new level index.
    const int level = mProfile->AdvanceLevel(mTimeLeft);
    if (mBoard != nullptr)
        mBoard->RemoveAllWidgets(false, false);
    // Past the last level the win screen replaces the hallway, and no level is loaded.
    if (level >= kLevelCount)
    {
        if (mBoard != nullptr)
            mBoard->AddWidget(new GameScreens::GameOverWinScreen(this));
        return;
    }
    mTimeLeft = kLevelSeconds;
    ResetLevel();
    // The new level is saved in the profile, and the old level's save is deleted, before the next
    // level is checked and loaded.
    SaveProfile(true);
    DeleteSave();
    // A negative level is read as level 0.
    mLevelName = mLevelNames[static_cast<size_t>(std::max(level, 0))];
    // A damaged next level was reported, and the program ends: the progress saved above stands.
    if (!LevelDataWhole(mLevelName))
        return;
    LoadLevel(mLevelName);
    if (mBoard != nullptr)
        mBoard->AddWidget(new GameScreens::StoryScreen(this, mStoryScreen, mStoryScreen2));
}

void CurrentGameState::OnGameOver()
{
    SaveProfile(true);
    mPaused = true;
    // Deleting the save makes the next Play start the profile's level afresh instead of offering
    // the lost game.
    DeleteSave();
    FadeTo(mMainMenu);
}

void CurrentGameState::OnStoryScreenFinished()
{
    FadeTo(mMap);
}

void CurrentGameState::OnCreditScreenFinished()
{
    FadeTo(mMainMenu);
}

void CurrentGameState::OnHighScoresScreenFinished()
{
    FadeTo(mMainMenu);
}

void CurrentGameState::OnGameOverWinScreenFinished()
{
    auto* scores = new GameScreens::HighScoresScreen(this);
    // The high score takes the profile's name and total time before the scores screen is shown.
    scores->AddHighScore(mProfile->GetUserName(), mProfile->GetTotalTime());
    FadeTo(scores);
}
} // namespace GamePlay
