// GamePlay::CurrentGameState: construction and destruction, the level clock, and the rules of play: items
// found, random clicking, hints, bonus items, room music and ambient sounds.
#include "model/CurrentGameState.h"

#include <cstring>

#include "MacFile.h"
#include "PakInterface.h"
#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "dialogs/OptionPane.h"
#include "hallway/Map.h"
#include "minigames/minigameshall.h"
#include "model/Profile.h"
#include "resids/Res.h"
#include "room/BonusText.h"
#include "room/RoomViewer.h"
#include "screens/Board.h"
#include "screens/GameOverDlg.h"
#include "screens/MainMenu.h"
#include "sound/MusicInterface.h"
#include "sound/SoundManager.h"
#include "widgets/WidgetManager.h"

namespace GamePlay
{
namespace
{
constexpr int kFirstRoomSongId = 10;

// For a non-negative Rand this gives 300 to 2299 update ticks, that is 3 to about 23 seconds at
// the hundred ticks per second that Update counts.
int NewAmbientCountdown()
{
    return Vexa::Rand() % 2000 + 300;
}
} // namespace

// ---- Construction ----

CurrentGameState::CurrentGameState(Vexa::Board* board, bool debugMode)
    : mMainMenu(nullptr), mMiniGamesHall(nullptr), mProfile(nullptr), mBoard(board), mDebugMode(debugMode),
      mNextScreen(nullptr), mUpdateCount(0), mMap(nullptr), mGameLoaded(false), mTimeLeft(kLevelSeconds),
      mNumHints(kLevelHints), mStoryScreen("images/story"), mItemsLeft(10), mPaused(true), mInRoom(false),
      mFirstStart(true), mCurrentRoom(nullptr), mAmbientCountdown(0), mNextMusicId(kFirstRoomSongId),
      mTimedOut(false), mSaveDamaged(false), mLevelLoaded(false), mSaveFailureShown(false),
      mDataDamaged(false)
{
    // The profile and the three screens live as long as the model; only the main menu goes on the
    // board here, and only when a board was given.
    mProfile = new Profile();
    mMap = new GameScreens::Map(this);
    mMainMenu = new GameScreens::MainMenu(this);
    mMainMenu->SetDebugMode(mDebugMode);
    mMiniGamesHall = new GameScreens::MiniGamesHall(this);
    if (mBoard != nullptr)
        mBoard->AddWidget(mMainMenu);
    // Fills mAmbientSounds once, so the first countdown below already has sounds to pick from.
    LoadRandomMusic();
    mAmbientCountdown = NewAmbientCountdown();
    // Level names run "Level1" to "Level15" (kLevelCount), in playing order.
    for (int level = 1; level <= kLevelCount; ++level)
        mLevelNames.push_back(Vexa::StrFormat("Level%d", level));
}

// A game in progress is saved only outside debug mode and while a room is in play; otherwise only
// the profile is written.
CurrentGameState::~CurrentGameState()
{
    // The program is ending: a failure can only be written to stderr now.
    if (!mDebugMode && mInRoom)
        SaveGame(false);
    else
        SaveProfile(false);
    // Each screen leaves its parent before it is deleted, so the board keeps no pointer to a
    // deleted widget.
    for (Vexa::Widget* screen : {static_cast<Vexa::Widget*>(mMap), static_cast<Vexa::Widget*>(mMainMenu),
                                 static_cast<Vexa::Widget*>(mMiniGamesHall)})
        TakeOffBoard(screen);
    delete mMap;
    mMap = nullptr;
    delete mMainMenu;
    mMainMenu = nullptr;
    delete mMiniGamesHall;
    mMiniGamesHall = nullptr;
    // Cleared before ClearRooms deletes the room it points into.
    mCurrentRoom = nullptr;
    ClearRooms();
    delete mProfile;
    mProfile = nullptr;
}

void CurrentGameState::TakeOffBoard(Vexa::Widget* screen)
{
    // Null screens and screens not on any parent are skipped.
    if (screen != nullptr && screen->mParent != nullptr)
        screen->mParent->RemoveWidget(screen);
}

// ---- The level clock ----

void CurrentGameState::Update()
{
    mUpdateCount++;
    // Every 100th tick is one second: the level clock counts down only while unpaused, the
    // profile's total play time always.
    const bool second = mUpdateCount % 100 == 0;
    if (second && !mPaused)
        mTimeLeft--;
    if (second)
        mProfile->mTotalTime++;

    // Checked every tick, so the level also ends at the next tick after a click penalty or a
    // SetTime takes the clock below 1; the clock is then shown as 0.
    if (mTimeLeft < 1 && !mPaused)
    {
        // Out of time: the level is lost. The player leaves the room, and the saved game goes for good.
        mPaused = true;
        mTimeLeft = 0;
        mInRoom = false;
        mCurrentRoom = nullptr;
        mTimedOut = true;
        Vexa::gVexaAppBase->AddDialog(new Dialogs::GameOverDlg(this));
        // Goes with mTimedOut: a timed-out level leaves no saved game to restore.
        DeleteSave();
    }

    // The countdown runs only while a room is in play; at 1 it drops to 0, a new countdown is
    // drawn and one ambient sound plays.
    if (mInRoom && --mAmbientCountdown < 1)
    {
        mAmbientCountdown = NewAmbientCountdown();
        if (!mAmbientSounds.empty())
            Vexa::gVexaAppBase->PlaySample(
                mAmbientSounds[static_cast<unsigned int>(Vexa::Rand()) % mAmbientSounds.size()]);
    }
}

std::string CurrentGameState::GetFormatedTime()
{
    if (mPaused)
        return Vexa::gVexaAppBase->GetString("IDS_PAUSED");
    // 1200 seconds shows "20:00", 75 shows "01:15".
    return Vexa::StrFormat("%02i:%02i", mTimeLeft / 60, mTimeLeft % 60);
}

bool CurrentGameState::SetTime(unsigned long seconds)
{
    // The count is cast to int without a range check; the result is always true.
    mTimeLeft = static_cast<int>(seconds);
    return true;
}

bool CurrentGameState::IsPaused()
{
    return mPaused;
}

// ---- Counts and hints ----

int CurrentGameState::GetItemsLeft()
{
    return mItemsLeft;
}

int CurrentGameState::GetTotalItemsLeft()
{
    // The same single counter as GetItemsLeft.
    return mItemsLeft;
}

int CurrentGameState::GetNumHints()
{
    return mNumHints;
}

void CurrentGameState::OnHint(GameScreens::RoomViewer*)
{
    // Hints never go below 0.
    if (mNumHints > 0)
        mNumHints--;
}

bool CurrentGameState::HasBatteries()
{
    return true;
}

Profile* CurrentGameState::GetProfile()
{
    return mProfile;
}

void CurrentGameState::SetDebugMode(bool on)
{
    mDebugMode = on;
}

bool CurrentGameState::GetDebugMode()
{
    return mDebugMode;
}

void CurrentGameState::ViewRoom(GameScreens::RoomViewer*) {}

void CurrentGameState::ViewMap() {}

int CurrentGameState::GetNumItemsLeft(std::string roomPath)
{
    // A room already entered answers from its live viewer, so a cached count from before it was
    // entered is never used.
    auto room = mRooms.find(roomPath);
    if (room != mRooms.end())
        return room->second->GetNumItemsLeft();
    // The nameplates ask every frame: a room file not yet entered is read once per level.
    auto known = mHiddenItemCounts.find(roomPath);
    if (known == mHiddenItemCounts.end())
        known =
            mHiddenItemCounts.emplace(roomPath, GameScreens::RoomViewer::GetNumHiddenItems(roomPath)).first;
    return known->second;
}

// ---- Rules of play ----

void CurrentGameState::OnItemFound(GameScreens::RoomViewer* room)
{
    // The level completes when the count reaches 0 or less: the sound plays, the room given is
    // forced complete and the hallway levels up.
    mItemsLeft--;
    if (mItemsLeft > 0)
        return;
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_LEVEL_COMPLETE);
    if (room != nullptr)
        room->ForceRoomComplete();
    mMap->LevelUp();
}

void CurrentGameState::OnRandomClick()
{
    // While the clock runs and tutorial hint 0 is due, a random click shows that hint instead of a
    // penalty; the hint is taken off the profile before its modal dialog runs.
    if (!mPaused && mProfile != nullptr && mProfile->shouldPlayHint(0))
    {
        mProfile->removeHintID(0);
        ShowHintDialog(0);
        return;
    }
    // A 30-second penalty, for example 45 to 15; the clock may go negative, and Update ends the
    // level at its next tick.
    mTimeLeft -= 30;
    FloatText("IDS_TIME_PENALTY");
}

void CurrentGameState::FloatText(const std::string& key)
{
    if (mBoard == nullptr)
        return;
    Vexa::WidgetManager* manager = Vexa::gVexaAppBase->mWidgetManager;
    mBoard->AddWidget(new BonusText(Vexa::gVexaAppBase->GetString(key), manager->mLastMouseX,
                                    manager->mLastMouseY, Vexa::Color::White, Vexa::FONT_CLOCK));
}

void CurrentGameState::OnBonusItem(int bonusType)
{
    // Set while a mini-game offer waits for its answer: bonuses found meanwhile are lost.
    static bool bSkip = false;
    if (bSkip)
        return;

    struct Offer
    {
        int mBonusType;
        int mGameId;
        const char* mKey;
    };
    static const Offer kOffers[] = {
        {1, 0, "IDS_CONFIRM_PLAY_PUZZLE_MINIGAME"}, {5, 4, "IDS_CONFIRM_PLAY_MATCH3_MINIGAME"},
        {6, 5, "IDS_CONFIRM_PLAY_FISH_MINIGAME"},   {7, 3, "IDS_CONFIRM_PLAY_ROPES_MINIGAME"},
        {8, 2, "IDS_CONFIRM_PLAY_SIMON_MINIGAME"},
    };

    // Type 2 always adds 60 seconds; type 4 adds a hint, but with hints already at kLevelHints (5)
    // it adds 60 seconds instead, for example 3 hints become 4.
    if (bonusType == 2 || (bonusType == 4 && mNumHints >= kLevelHints))
    {
        mTimeLeft += 60;
        FloatText("IDS_BONUS_TIME");
        return;
    }
    if (bonusType == 4)
    {
        mNumHints++;
        FloatText("IDS_BONUS_HINT");
        return;
    }
    // Every other type looks for its offer, for example type 8 offers game 2; a type with no offer
    // does nothing.
    for (const Offer& offer : kOffers)
    {
        if (offer.mBonusType != bonusType)
            continue;
        bSkip = true;
        const std::string text = Vexa::XMLDecodeString(Vexa::gVexaAppBase->GetString(offer.mKey));
        // Accepting plays the game at once; declining makes it playable in the mini-games hall.
        if (Dialogs::OptionPane::showConfirmDialog(text, nullptr))
            OnPlayMiniGame(offer.mGameId);
        else
            mMiniGamesHall->ActivateGame(offer.mGameId);
        // Cleared after the dialog whatever the answer, so later bonuses are heard again.
        bSkip = false;
        return;
    }
}

// ---- Music and ambient sounds ----

int CurrentGameState::GetMusicID(std::string musicPath)
{
    // Each music path gets one id per level: the first path gets 10, the next 11, and asking again
    // for the first path returns 10.
    auto known = mMusicIds.find(musicPath);
    if (known != mMusicIds.end())
        return known->second;
    Vexa::MusicInterface* music = Vexa::gVexaAppBase->mMusicInterface;
    // A room's music: a file of the data folder, or none.
    const std::string file = DataFilePath(musicPath);
    if (music != nullptr && !file.empty())
        music->LoadMusic(mNextMusicId, file);
    // The id is kept even when nothing could be loaded, so the path is not tried again within the
    // level.
    mMusicIds[musicPath] = mNextMusicId;
    return mNextMusicId++;
}

void CurrentGameState::LoadRandomMusic()
{
    // Runs once: a non-empty list means the sounds are already loaded, and without a sound manager
    // nothing is stored, so a later call tries again.
    if (!mAmbientSounds.empty())
        return;
    Vexa::SoundManager* sounds = Vexa::gVexaAppBase->mSoundManager;
    if (sounds == nullptr)
        return;
    // The search looks in the data folder: the working folder need not be it.
    char folder[1025];
    std::memset(folder, 0, sizeof(folder));
    // When the resource path cannot be found the base stays empty and the search is relative to
    // the working folder.
    const std::string base =
        GetResourcePath(nullptr, folder, sizeof(folder)) ? std::string(folder) + "/" : "";
    _WIN32_FIND_DATA found;
    std::memset(&found, 0, sizeof(found));
    void* search = p_FindFirstFile((base + "sounds/random/*.*").c_str(), &found);
    for (bool more = search != nullptr; more; more = p_FindNextFile(search, &found))
    {
        const std::string name = found.cFileName;
        // Entries with an empty name or a leading dot, such as "." and "..", are skipped.
        if (name.empty() || name[0] == '.')
            continue;
        const int id = sounds->GetFreeSoundId();
        // A negative id means no sound id is free, so the search stops there.
        if (id < 0)
            break;
        if (sounds->LoadSound(static_cast<unsigned int>(id),
                              Vexa::StrFormat("sounds/random/%s", Vexa::GetFileName(name, true).c_str())))
            mAmbientSounds.push_back(id);
    }
    if (search != nullptr)
        p_FindClose(search);
}

// ---- Level state ----

void CurrentGameState::ClearRooms()
{
    for (auto& entry : mRooms)
    {
        // Rooms leave the board before they are deleted, as the main screens do in the destructor.
        TakeOffBoard(entry.second);
        delete entry.second;
    }
    mRooms.clear();
    Vexa::MusicInterface* music =
        Vexa::gVexaAppBase != nullptr ? Vexa::gVexaAppBase->mMusicInterface : nullptr;
    for (const auto& entry : mMusicIds)
        if (music != nullptr)
            music->UnloadMusic(entry.second);
    mMusicIds.clear();
    mHiddenItemCounts.clear();
    // Song ids start again from 10 for the next level, since every id used so far has just been
    // unloaded.
    mNextMusicId = kFirstRoomSongId;
    // A fresh level starts paused, with 5 hints and 1200 seconds, outside any room.
    mNumHints = kLevelHints;
    mTimeLeft = kLevelSeconds;
    mPaused = true;
    mInRoom = false;
    mCurrentRoom = nullptr;
}
} // namespace GamePlay
