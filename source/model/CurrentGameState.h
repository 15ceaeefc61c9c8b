// GamePlay::CurrentGameState: the game model. It holds the level in progress (clock, hints, items left,
// the rooms entered, the hallway and the mini-games hall), the main menu and the player's profile, hears
// every screen's reports through the listener interfaces and decides which screen comes next, what is
// saved and how the clock runs. GamePlay::FactsDB: the facts of the current level.
//
// Saved game "users/<name>.sav" in the per-user folder: the plain content below with every byte
// exclusive-or kSaveKey; no header, length or checksum. Plain content, one value per line (line feed):
//   level name | first story picture | hints left | seconds left (may be negative) | items left
//   hallway record (six door flags) | hall record (game count, line feed, mask byte, line feed)
//   room count | the room records, in room-path order
// Reading stops at the first record that cannot be read; what was read before stays. A file read damaged (a
// record that cannot be read, a room without a path, bytes after the last record) is kept as
// "users/<name>.sav.damaged" (or the first free "<name>.sav.damaged.N") before a save replaces it; such
// files are never overwritten or deleted by the game. A file whose level does not load (a level name that
// names no level, or none on a model without a level) holds no game: it is kept aside so at once and taken
// away, and the player's game starts as without a saved game. Only a level read from its file is saved.
#pragma once

#include <iosfwd>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "minigames/minigamelistener.h"
#include "model/ElevatorListener.h"
#include "model/MainMenuListener.h"
#include "model/MapListener.h"
#include "model/MiniGamesHallListener.h"
#include "model/RoomListener.h"
#include "model/SelectUserDlgListener.h"

namespace Vexa
{
class Board;
class Widget;
class XMLElement;
} // namespace Vexa

namespace GameScreens
{
class MainMenu;
class Map;
class MiniGamesHall;
class RoomViewer;
} // namespace GameScreens

namespace GamePlay
{
class Profile;

// The facts of the level: every "Fact" element's "text" of the file the level names, in file order.
class FactsDB
{
public:
    std::vector<std::string> mFactList;
    std::string mFactsPath;

    FactsDB();
    // Reads the facts file; a file that cannot be read leaves the list and the path as they were.
    void OpenFactsFile(std::string path);
};

// The one model of the program, made and deleted by the board with itself and the debug flag (off in the
// game). Owns the main menu, the hallway, the hall, the rooms of the level and the profile; they are taken
// off the board between uses, never deleted then. Main thread only. Modal dialogs it opens (offers,
// tutorial hints, profiles) run the application's loop until they are answered.
class CurrentGameState : public Transitions::ElevatorListener,
                         public GameScreens::MapListener,
                         public GameScreens::MainMenuListener,
                         public GameScreens::RoomListener,
                         public Dialogs::SelectUserDlgListener,
                         public GameScreens::MiniGamesHallListener,
                         public GamePlay::MiniGameListener
{
public:
    // The saved game's byte key (any fixed value serves: the same one writes and reads).
    static constexpr unsigned char kSaveKey = 0xA7;
    static constexpr int kLevelCount = 15;
    static constexpr int kLevelSeconds = 1200;
    static constexpr int kLevelHints = 5;

    GameScreens::MainMenu* mMainMenu;                       // owned
    GameScreens::MiniGamesHall* mMiniGamesHall;             // owned
    Profile* mProfile;                                      // owned
    Vexa::Board* mBoard;                                    // not owned; may be null
    bool mDebugMode;                                        // the editors' mode
    Vexa::Widget* mNextScreen;                              // shown when the elevator doors have closed
    int mUpdateCount;                                       // update ticks
    GameScreens::Map* mMap;                                 // owned
    std::map<std::string, GameScreens::RoomViewer*> mRooms; // owned; by room file path
    std::string mLevelName;
    bool mGameLoaded; // a game (new or restored) is set up for the profile
    int mTimeLeft;    // seconds
    int mNumHints;
    std::string mStoryScreen;
    std::string mStoryScreen2;
    int mItemsLeft;
    bool mPaused;                          // the level clock stands still
    bool mInRoom;                          // a room is the screen in play: ambient sounds play
    std::vector<std::string> mLevelNames;  // "Level1" to "Level15"
    bool mFirstStart;                      // the menu has not started yet
    GameScreens::RoomViewer* mCurrentRoom; // the room last entered (in mRooms); null outside rooms
    std::vector<int> mAmbientSounds;       // sound ids
    int mAmbientCountdown;                 // ticks to the next ambient sound
    std::map<std::string, int> mMusicIds;  // room music file -> song id
    int mNextMusicId;                      // song ids of rooms start at 10
    FactsDB mFacts;
    // Counts of items to find read from room files not yet entered, once per file and level.
    std::map<std::string, int> mHiddenItemCounts;
    // The level ran out of time: no saved game is written until a level is set up again.
    bool mTimedOut;
    // The saved game last read was damaged: it is kept aside before a save replaces it.
    bool mSaveDamaged;
    // The level named by mLevelName was read from its file since the level state was last reset.
    bool mLevelLoaded;
    // The player has been told that a save failed; told again only after a save has succeeded.
    bool mSaveFailureShown;
    // A level to be played was found damaged in the data folder: it was reported, the program is ending,
    // and nothing is saved from then on.
    bool mDataDamaged;

    CurrentGameState(Vexa::Board* board, bool debugMode);
    ~CurrentGameState() override;
    CurrentGameState(const CurrentGameState&) = delete;
    CurrentGameState& operator=(const CurrentGameState&) = delete;

    // ---- Elevator ----
    // The doors of the elevator to the menu have closed: the next screen goes on the board.
    void OnElevatorDoorsClosed() override;
    // The level-up elevator's doors have closed: the next level behind its story, or the end pages.
    void OnElevatorDoorsNextLevel() override;

    // ---- Profiles ----
    // The player's profile; false when the file is missing or cannot be read. A damaged file is kept aside
    // ("<name>.xml.damaged[.N]"), the player told, and the player starts anew under that name.
    virtual bool LoadUser(std::string name);
    // The player of the stored setting "LastUser"; the profile dialog when there is none.
    virtual bool LoadPreviousUser();
    std::string GetProfileName() override;
    // Saves the profile, then the game in progress; false when either could not be written (the old files
    // stay), which the player is told in a message (once, until a save succeeds again) and stderr in a line.
    // The saved game is written out before the profile is put in place and renamed into its own place
    // right after it, so that a saved game that cannot be written leaves the profile unchanged too (only a
    // failure of that last rename leaves the new profile beside the old saved game).
    virtual bool SaveUser();
    // Scrambles or unscrambles the stream in place; returns its length (0 when it has none).
    virtual int CipherBuffer(std::basic_stringstream<char>& stream);
    virtual void SetDebugMode(bool on);
    virtual bool GetDebugMode();

    // ---- Level state ----
    // Deletes the rooms, unloads their music and resets the clock, hints and pause.
    virtual void ClearRooms();
    virtual bool SetTime(unsigned long seconds);
    // "mm:ss" of the clock, or the paused text.
    std::string GetFormatedTime() override;
    int GetItemsLeft() override;
    int GetTotalItemsLeft() override;
    // The song id of a room's music file, loaded under a new id the first time in the level.
    int GetMusicID(std::string musicPath) override;
    virtual Profile* GetProfile();
    bool IsPaused() override;
    void OnNextLevel() override;
    virtual void ViewRoom(GameScreens::RoomViewer* room);
    virtual void ViewMap();
    // One update tick: the clock, the play time, the time-out, the ambient sounds.
    virtual void Update();
    // Reads "data/levels/<name>.xml"; false when it cannot be read (nothing changed then).
    virtual bool LoadLevel(std::string name);
    virtual bool SaveLevel(std::string name);
    virtual bool HasAttribute(Vexa::XMLElement* element, std::string name);
    int GetNumItemsLeft(std::string roomPath) override;
    // Loads every sound of "sounds/random" once.
    virtual void LoadRandomMusic();

    // ---- Screens ----
    void OnSelectRoom(std::string roomPath) override;
    void OnExitMap() override;
    void OnMainMenuEvent(int buttonId) override;
    void OnRoomExitToMap() override;
    void OnRoomToMainMenu() override;
    int GetNumHints() override;
    void OnHint(GameScreens::RoomViewer* room) override;
    void OnRoomComplete(GameScreens::RoomViewer* room) override;
    void OnSelectUser(std::string name) override;
    // A new player, written at once; one that could not be written is not taken (the player is told).
    void OnNewUser(std::string name) override;
    bool HasUserFile(std::string name) override;
    // The player's files are gone: a deleted current player leaves the game without a player.
    void OnDeleteUser(std::string name) override;
    // A found bonus item of that type; offers of mini-games are modal.
    virtual void OnBonusItem(int bonusType);
    bool HasBatteries() override;
    virtual void OnCreditScreenFinished();
    virtual void OnStoryScreenFinished();
    void OnPlayMiniGame(int gameId) override;
    void OnMiniGameFinished(int gameId, bool won) override;
    // The options dialog closed: 0 back to the menu, -1 resume.
    virtual void OptionsDialogDone(int how);
    void OnItemFound(GameScreens::RoomViewer* room) override;
    void OnMainMenuStart() override;
    void OnExitMiniGameHall() override;
    void OnExitMapToMiniGames() override;
    void OnRandomClick() override;
    // The time-out dialog's button.
    virtual void OnGameOver();
    void OnEnterRoom() override;
    void OnEnterMiniGamesHall() override;
    void OnEnterMiniGame(int gameId) override;
    virtual void OnHighScoresScreenFinished();
    virtual void OnGameOverWinScreenFinished();
    // Shows every part of a tutorial hint in turn, each waiting for the player; the clock stands still
    // meanwhile and is left as it was.
    virtual void ShowHintDialog(int hintId);
    bool isMale() override;
    bool isFemale() override;
    virtual void OnSetMale(std::string name);
    virtual void OnSetFemale(std::string name);

    // The saved game's path for the current profile.
    std::string SavePath();
    // Reads the saved game into the model; false when no game was restored: the file is no regular file
    // that can be read, or its level does not load (the file is then kept aside, the player told, and the
    // model's level state is left as it was). Notes in mSaveDamaged whether it was read damaged.
    bool RestoreGame();
    // Removes what saves of the current player that were cut short left behind (their temporary files, and
    // those of copies of damaged files).
    void RemoveStaleSaveFiles();
    // Whether the level's data (level file, rooms and what they load) is whole; damage is shown once, as
    // damaged start-up data is, and ends the program, and the level is then not to be played.
    bool LevelDataWhole(const std::string& levelName);

private:
    // ---- Screen changes ----
    // The new screen over a snapshot of the old one that fades out.
    void FadeTo(Vexa::Widget* screen);
    void SwitchTo(Vexa::Widget* screen);
    void ElevatorTo(Vexa::Widget* screen);
    void DeleteSave();
    // SaveUser; the player is told of a failure or of a damaged saved game kept aside only with tell (not
    // while the program ends).
    bool SaveGame(bool tell);
    // The saved game written to its temporary file (*temp), a damaged one kept aside first; the path that
    // could not be written, or empty.
    std::string StageSave(bool tell, std::string* temp);
    // Keeps the saved game read damaged aside (the player told with tell); false when it still stands and
    // could not be kept, so that nothing may replace it yet.
    bool SetDamagedSaveAside(bool tell);
    // The player's profile file was read damaged: it is kept aside, the player told, and a new profile of
    // that name written. False, with no player, when the damaged file could not be kept: it stays as it is,
    // and the player is told so.
    bool RenewDamagedUser(const std::string& name);
    // The profile alone, a failure reported as SaveUser reports it.
    bool SaveProfile(bool tell);
    // Keeps the saved game read damaged as "<save>.damaged[.N]" (a copy already holding its bytes counts);
    // the copy's name, or empty when it could not be kept (the saved game must then not be replaced).
    std::string KeepDamagedSave();
    // A save's outcome: a failure goes to stderr with the file's path, and to the player when told.
    void NoteSave(bool saved, const std::string& path, bool tell);
    void ShowMessage(const std::string& key, const std::string& english, const std::string& argument);
    void ResetLevel();
    void Play();
    void DebugMenuEvent(int buttonId);
    // A floating text at the last mouse position.
    void FloatText(const std::string& key);
    void TakeOffBoard(Vexa::Widget* screen);
    void SetSex(const std::string& name, bool female);
};

std::ostream& operator<<(std::ostream& out, const CurrentGameState& model);
std::istream& operator>>(std::istream& in, CurrentGameState& model);
} // namespace GamePlay
