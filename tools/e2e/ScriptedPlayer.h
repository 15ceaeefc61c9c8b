// The scripted player: plays the real game from its first start to the story of level 2 through real
// window input, looking at the state report to know what is on screen and where to click. It reacts to
// whatever screen is showing, so the same loop carries on after the game was killed and started again:
// name prompt, profile dialog, main menu, story, hallway, every room (each listed item clicked where the
// game's own hit test answers), the hall, each required mini-game won as a person wins it
// (ScriptedPlayerMiniGames.cpp), GO, the elevator and level 2's story, or on level after level to the end
// pages and the top-players table (ScriptedPlayerEnd.cpp). At the first sight of each screen it keeps a
// settled frame for the comparison of the two display paths. In the screen tour it also loses the
// mini-games that can be lost once before it wins them, and clicks at random in the first room twice. It
// waits in the game's time, which a run may make pass faster than the wall clock (Session).
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e/Report.h"
#include "e2e/SavedGame.h"
#include "e2e/Session.h"

namespace e2e
{
struct PlayOptions
{
    std::string mFramesFolder; // frames of the screens go here; empty: no frames
    int mKills = 0;            // SIGKILLs while the game saves, each followed by a restart
    unsigned mSeed = 1;        // picks the moments inside the saves killed
    int mTimeoutSeconds = 1200;
    bool mEndless = false; // go on past level 2's story (the random-input run steers with the player)
    // The longest wait for an action's effect (the random-input run waits little: its own input may have
    // moved the game elsewhere).
    int mMaxWaitMs = 30000;
    // Where the play ends: one of the milestones (Milestones()); by default level 2's story.
    std::string mUntil = "story-level2";
    // The screen tour: the main menu's options (with every help page), top players and credits are
    // visited before Play; every dialog, each mini-game with its countdown, the won and lost pages (and
    // Simon's notices of a wrong click: try again, last try) and the completed rooms count as screens of
    // their own; the first room is clicked at random twice (the
    // tutorial of random clicking, then the time penalty), and every mini-game is played, those that can
    // be lost lost once first.
    bool mTour = false;
    // Called with the name of each screen the first time it is seen, once it has settled (after its frame
    // was kept, when frames are kept).
    std::function<void(const std::string&)> mOnScreen;
    // The bonus items are found too, each before the room's last item, and their offers of a mini-game
    // taken; false leaves them alone.
    bool mBonusItems = true;
    // Frames taken of each screen kept: what changed between them is noted as moving, for the comparison
    // of two runs; a single frame is only for looking at.
    int mFramesPerScreen = 5;
    // The per-user files are checked as the levels go by (ScriptedPlayerEnd.cpp): at each level's story
    // the profile's level and no saved game, at the charged hall the saved game of the level with no items
    // left, and after the last level the top-players table with the player's new row.
    bool mCheckFiles = false;
    // Called with the report of each dialog before the player answers it (again at each try, when an
    // answer did not take at once).
    std::function<void(const Report&)> mOnDialog;
    // Once match-3 is in play, the player goes to another window for longer than the idle meter lasts and
    // comes back: the game must have stood still under the pause screen and still be in play.
    bool mAwayInMatch3 = false;
};

// The milestones of the play-through in the order the game reaches them.
const std::vector<std::string>& Milestones();

class ScriptedPlayer
{
public:
    ScriptedPlayer(Session& session, PlayOptions options);

    // Plays to the story of level 2 (or the goal given to Resume); a Failure when a step does not happen.
    void Run();
    // Goes on after the game was started again on a saved game of the level given: the play ends at the
    // milestone (a story screen "story-levelN").
    void Resume(int level, const std::string& until);
    // One look at the report and at most one action; true once the goal has been reached (never when
    // endless). A Failure when the action did not have its effect.
    bool Advance();

    int KillsDone() const { return mKillsDone; }
    // The milestones passed so far, in order.
    const std::vector<std::string>& Reached() const { return mReached; }

private:
    // What a save holds, from the report before the action that made it: the items left in the level and,
    // in a room, the room and the names of its items still to find.
    struct Progress
    {
        bool mKnown = false;
        int mItemsLeft = -1;
        std::string mRoom;
        std::vector<std::string> mToFind;
    };
    // One look at the report and at most one action.
    void Step(const Report& report);
    // Notes an action; saves: the action makes the game save (a room left, a mini-game ended).
    void Act(const std::string& what, bool saves = false);
    // Records a milestone (once); the play ends when it is the one awaited.
    void Reach(const std::string& milestone);

    void HandleDialog(const Report& report);
    // The options dialog of the tour: the options tab, then every help page, then Close.
    void HandleOptions(const Report& report);
    // The tour's name of a dialog: its kind and the first words of its text.
    std::string DialogName(const Report& report) const;
    void HandleMainMenu(const Report& report);
    void HandleStory(const Report& report);
    void HandleMap(const Report& report);
    void HandleRoom(const Report& report);
    void HandleHall(const Report& report);
    // ---- The end of the game and the per-user files (ScriptedPlayerEnd.cpp) ----
    // The closing screen after the last level: each picture kept and turned by a click once it has faded
    // in, then the closing words, which play to their end by themselves.
    void HandleEndPages(const Report& report);
    // The top-players table after the end pages: the player's new row with the total play time, in the
    // report and in the file; the milestone top-players, then the table's continue button.
    void HandleTopPlayersAtEnd(const Report& report);
    // At the story of the level (a new game's or one the elevator brought): the profile holds the player on
    // it, and there is no saved game.
    void CheckFilesAtStory(const Report& report, int level);
    // At the charged hall: the saved game, written as the last mini-game ended, holds the level with no
    // items left; kept, so that the end can tell that the last level's saved game stayed as it was.
    void CheckFilesAtHall(int level);
    // The level being played, counted from 1 (mLevel counts from the level the play started on).
    int AbsoluteLevel() const;
    // Three misses in quick succession, away from every item of the room: the first time the tutorial of
    // random clicking shows, the second time the time penalty.
    void ClickAtRandom(const Report& report);
    void HandleMiniGame(const Report& report);
    void PlayPuzzle(const Report& report);
    void PlayMatch3(const Report& report);
    void PlayFly(const Report& report);
    void PlayFish(const Report& report);
    void PlaySimon(const Report& report);
    void PlayRopes(const Report& report);
    // The winning click, a saving one (repeated at the next look while the game does not take it yet); the
    // win is noted with what it took, once.
    void FinishWonGame(const Report& report, const std::string& what);
    // The replay link of a lost game; the loss is noted. False when the link is not shown (yet). In the
    // tour, a game whose won page was seen before is left by its exit link instead.
    bool ReplayLostGame(const Report& report, const std::string& what);
    // Whether the game is to be lost now: in the tour, until its lost page has been seen (match-3, which
    // is won first on level 1, only after its won page).
    bool LoseNow() const;
    // Leaves a mini-game by its exit link.
    void SkipMiniGame(const Report& report);
    // The window's focus taken away in match-3 in play, for longer than the meter lasts as it sinks by
    // sink each second, and given back (PlayOptions::mAwayInMatch3); a Failure when the game did not stand
    // still or the pause screen did not cover it.
    void AwayFromMatch3(const Report& report, int sink);
    void NoteMiniGame(const Report& report, const std::string& what);
    // False the first time it is asked in the tour, after a wait for an end page's titles to fade in.
    bool EndPageSettled();
    // A point as a person's hand clicks it when meaning the given one.
    std::pair<int, int> Aim(double x, double y);
    // The game's pace in updates a real millisecond since the mini-game was first seen (or replayed); a
    // tenth of the clock factor before half a second has passed.
    double Pace(const Report& report) const;
    // Updates from a swat being sent to its landing: as measured, or the click's usual way at the pace.
    double SwatLag(double pace) const;

    // The session's wait, at most mMaxWaitMs.
    const Report& WaitFor(const std::string& what, const std::function<bool(const Report&)>& condition,
                          int timeoutMs = 30000);
    void Click(const ReportWidget& widget);
    // Clicks and waits (at most timeoutMs) for a report, written after the click, that fulfils the
    // condition; false when none came.
    bool ClickAndWait(int x, int y, int button, const std::function<bool(const Report&)>& condition,
                      int timeoutMs = 5000);

    // Keeps a settled frame of the screen under the name, once per run.
    void CaptureOnce(const std::string& name);

    // ---- SIGKILL during saves ----
    // A click that makes the game save (the action noted with saves), then the wait for the condition as
    // ClickAndWait has it. With kills asked for, the save is watched in the users folder: at a kill point
    // the game is killed while the save is under way, what the next start finds is checked and the game
    // started again; otherwise the lengths of the save's writes are measured.
    void SavingClick(int x, int y, const std::function<bool(const Report&)>& condition, int timeoutMs);
    // Waits for the watched save to end and keeps the longest lengths of its two writes.
    void MeasureSave(int fd);
    // Kills the game at this kill's moment of the watched save, checks the files and starts the game again;
    // false (nothing done) when no save came.
    bool KillDuringSave(int fd);
    // The per-user files after a kill: both read whole, and the saved game holds the progress of the last
    // save that completed (savedNow: the save under way completed before the kill).
    void CheckSavedFiles(bool savedNow);
    // The file's progress is the one expected.
    static void CheckProgress(const SavedGame& saved, const Progress& expected);

    // ---- The saved game damaged between two starts ----
    // After the first kill the saved game is replaced by random bytes before the game starts again, after
    // the second by itself with a level name that names no level; after the others it is left as it is.
    void DamageSavedGame();
    // At the first room after a damaged start: the damaged file was kept aside whole and taken away, the
    // player told of it once, and the game in play is a new one of the profile's level.
    void CheckDamagedStart(const Report& report);

    Session& mSession;
    PlayOptions mOptions;
    std::mt19937 mRandom;
    std::set<std::string> mCaptured;
    std::set<std::string> mRoomsSeen; // rooms already captured in this level
    int mActions = 0;
    int mSaves = 0;           // actions that made the game save
    std::vector<int> mKillAt; // numbers of the saving actions to kill in
    int mKillsDone = 0;
    bool mKillPending = false; // the saving action just noted is killed in
    Progress mSaving;          // of the saving action under way
    Progress mLastSaved;       // of the last save seen to complete
    std::string mSaveBefore;   // the saved game's bytes before the killed save began
    long mProfileWriteUs = 0;  // the longest profile write seen (its temporary file to its rename)
    long mSaveWriteUs = 0;     // the longest saved game's write seen (its temporary file to its rename)
    int mLevel = 1;            // the level being played
    int mStoriesSeen = 0;
    int mClickedAtRandom = 0; // times three quick misses were made (the tutorial, then the penalty)
    int mMenuTour = 0;        // menu screens visited by the tour
    int mHelpPage = 0;        // help pages seen in the options dialog
    std::vector<std::string> mReached;
    bool mGoalReached = false;
    int mStoryChecked = 0;       // the last level whose story had the files checked
    std::string mSaveAtHall;     // the saved game's bytes at the last charged hall
    int mSecondsAtEndPages = -1; // the player's total play time when the end pages came
    bool mEndPagesSeen = false;
    std::string mProfileBefore; // the profile's text before the killed save began
    int mDamages = 0;           // saved games damaged between starts so far
    bool mDamageCheckDue = false;
    std::string mDamagedBytes;   // what the last damage wrote
    size_t mKeptLinesBefore = 0; // the game's output's lines telling of a kept-aside file, before the damage
    bool mToldKept = false;      // a dialog since the damaged start named the kept-aside copy
    bool mWasAway = false;       // the focus has been taken away in match-3
    int mMeterSeen = -1;         // match-3's meter at the last look while waiting to go away

    // What the player keeps in mind while playing a mini-game.
    struct MiniGamePlay
    {
        int mId = -1;
        long mStartUpdate = 0; // the game's update count when first seen (or replayed)
        std::chrono::steady_clock::time_point mStart;
        long mLastActionUpdate = -1000; // the game's update count at the last aimed click
        int mActions = 0;               // swats, casts, moves, pegs moved, pieces placed
        int mReplays = 0;
        bool mNoted = false;                          // the win has been noted
        int mCaptureTries = 0;                        // captures of the won page spoilt by its movement
        bool mEndSettled = false;                     // the end page's titles have had time to fade in
        std::map<int, std::vector<double>> mFlies;    // per fly: update, x, y when last seen
        int mSwats = 0;                               // flies: hits and misses counted at the last look
        long mLastLook = -1;                          // flies: the update of the last look
        double mSwatSent = -1.0;                      // flies: the update when the last swat was sent
        std::map<int, std::vector<double>> mFishSeen; // per fish: update, x when last seen
        std::vector<int> mSequence;                   // Simon: the buttons the show lit, in order
        int mShown = -1;                              // Simon: the show's step last seen lit
        int mClicked = 0;                             // Simon: steps clicked back
        double mTurn = 0.0;                           // ropes: where the circle of places starts
        bool mTurnChosen = false;
    };
    MiniGamePlay mMiniGame;
    // Updates from a swat being sent to the game counting it, as last measured; below 0 before the first.
    double mSwatLag = -1.0;
};
} // namespace e2e
