// The scripted player at the end of the game and its checks of the per-user files as the levels go by.
//
// After the last level's GO the elevator brings the closing screen: two pictures, each fading in and, on a
// click, out, then the closing words, which play to their end; then the top-players table, which holds
// the player's new row: the name and the total play time, among the seven rows a first table starts with.
//
// The files: a level starts without a saved game (a new game's first level, or the next level, which the
// elevator starts after deleting the saved game) and with the profile on that level; the saved game
// written as the level's last mini-game ended holds the level with no items left. The end pages touch
// neither file: after the last level the profile stays as the last level's saves left it (on that level)
// and so does the saved game.
#include <algorithm>
#include <fstream>

#include "e2e/SavedGame.h"
#include "e2e/ScriptedPlayer.h"

namespace e2e
{
namespace
{
// The game's last level; the elevator after it leads to the end pages.
constexpr int kLastLevel = 15;
// The times of the rows of a first top-players table, in seconds.
const std::vector<int> kFirstTableSeconds = {10500, 12000, 14000, 17500, 19800, 24900, 30000};

bool Exists(const std::string& path)
{
    return static_cast<bool>(std::ifstream(path));
}

std::string Users(const Session& session)
{
    return session.UserFolder() + "users/";
}

// The player's profile, read whole; a failure otherwise.
SavedProfile ReadProfile(const Session& session)
{
    SavedProfile profile;
    std::string why;
    if (!profile.Read(ReadWholeFile(Users(session) + kPlayerName + ".xml"), &why))
        throw Failure("the profile does not read whole: " + why);
    if (profile.mName != kPlayerName)
        throw Failure("the profile names " + profile.mName);
    return profile;
}

// The saved game's bytes, read whole and holding the level (counted from 1) with no items left.
std::string CheckLevelDone(const Session& session, int level)
{
    const std::string bytes = ReadWholeFile(Users(session) + kPlayerName + ".sav");
    SavedGame saved;
    std::string why;
    if (bytes.empty() || !saved.Read(bytes, &why))
        throw Failure("the saved game does not read whole at the charged hall: " +
                      (bytes.empty() ? std::string("there is none") : why));
    if (saved.mLevel != "Level" + std::to_string(level) || saved.mItemsLeft != 0)
        throw Failure("the saved game at the charged hall of level " + std::to_string(level) + " holds " +
                      saved.mLevel + " with " + std::to_string(saved.mItemsLeft) + " items left");
    return bytes;
}
} // namespace

int ScriptedPlayer::AbsoluteLevel() const
{
    return mSession.Options().mStartLevel + mLevel - 1;
}

void ScriptedPlayer::CheckFilesAtStory(const Report& report, int level)
{
    if (!mOptions.mCheckFiles || mStoryChecked == level)
        return;
    mStoryChecked = level;
    const std::vector<std::string> game = report.Line("game");
    if (game.empty() || game[0] != "Level" + std::to_string(level))
        throw Failure("the story of level " + std::to_string(level) + " comes with the level " +
                      (game.empty() ? std::string("-") : game[0]));
    const SavedProfile profile = ReadProfile(mSession);
    if (profile.mLevel != level - 1)
        throw Failure("at the story of level " + std::to_string(level) + " the profile is on level " +
                      std::to_string(profile.mLevel + 1));
    if (Exists(Users(mSession) + kPlayerName + ".sav"))
        throw Failure("level " + std::to_string(level) + " starts with a saved game");
    mSession.Note("level " + std::to_string(level) + ": the profile is on it, and there is no saved game");
}

void ScriptedPlayer::CheckFilesAtHall(int level)
{
    if (!mOptions.mCheckFiles)
        return;
    mSaveAtHall = CheckLevelDone(mSession, level);
    mSession.Note("level " + std::to_string(level) + " done: the saved game holds it with no items left");
}

void ScriptedPlayer::HandleEndPages(const Report& report)
{
    const std::vector<std::string> win = report.Line("winscreen");
    if (win.size() < 3)
        return;
    if (!mEndPagesSeen)
    {
        mEndPagesSeen = true;
        const std::vector<std::string> profile = report.Line("profile");
        mSecondsAtEndPages = profile.size() >= 3 ? ToInt(profile[2]) : -1;
    }
    Reach("end-pages");
    const int page = ToInt(win[0]);
    const int phase = ToInt(win[1]);
    if (page == 2)
    {
        // The closing words play to their end by themselves; their frame once they burn in full.
        if (win.size() >= 4 && ToInt(win[3]) == 1)
            CaptureOnce("end-closing-words");
        return;
    }
    if (page > 2 || phase != 2)
        return; // a picture fading in or out
    CaptureOnce("end-page-" + std::to_string(page + 1));
    Act("turning end page " + std::to_string(page + 1));
    ClickAndWait(400, 300, 1,
                 [page](const Report& r)
                 {
                     const std::vector<std::string> now = r.Line("winscreen");
                     return now.size() < 3 || ToInt(now[0]) != page || ToInt(now[1]) != 2;
                 });
}

void ScriptedPlayer::HandleTopPlayersAtEnd(const Report& report)
{
    CaptureOnce("top-players-end");
    const std::vector<std::vector<std::string>> shown = report.Lines("topplayer");
    const std::vector<std::string> profileLine = report.Line("profile");
    if (mOptions.mCheckFiles && !mGoalReached)
    {
        // The new row: the player's name and the total play time when the end pages finished.
        int seconds = -1;
        for (const std::vector<std::string>& row : shown)
            if (row.size() >= 2 && Unescape(row[0]) == kPlayerName)
                seconds = ToInt(row[1]);
        const int now = profileLine.size() >= 3 ? ToInt(profileLine[2]) : -1;
        if (seconds < 0 || seconds < mSecondsAtEndPages || seconds > now)
            throw Failure("the top-players table shows no row of " + std::string(kPlayerName) +
                          " with the play time of the end pages (" + std::to_string(mSecondsAtEndPages) +
                          " to " + std::to_string(now) + " s)");

        // The file: the first table's rows and the new one, fastest first, as the screen shows them.
        SavedTopPlayers table;
        std::string why;
        if (!table.Read(ReadWholeFile(Users(mSession) + "highscores.dat"), &why))
            throw Failure("the top-players file does not read whole: " + why);
        std::vector<int> expected = kFirstTableSeconds;
        expected.push_back(seconds);
        std::sort(expected.begin(), expected.end());
        std::vector<int> times;
        for (const SavedTopPlayers::Row& row : table.mRows)
            times.push_back(row.mSeconds);
        if (times != expected)
            throw Failure("the top-players file holds " + std::to_string(times.size()) +
                          " rows other than the first table's seven and the new one, in time order");
        for (size_t i = 0; i < table.mRows.size(); ++i)
            if (i >= shown.size() || Unescape(shown[i][0]) != table.mRows[i].mName ||
                ToInt(shown[i][1]) != table.mRows[i].mSeconds)
                throw Failure("the top-players table shown differs from its file at row " +
                              std::to_string(i));

        // The end pages left the last level's files as they were.
        const SavedProfile profile = ReadProfile(mSession);
        if (profile.mLevel != kLastLevel - 1)
            throw Failure("after the last level the profile is on level " +
                          std::to_string(profile.mLevel + 1));
        if (ReadWholeFile(Users(mSession) + kPlayerName + ".sav") != mSaveAtHall)
            throw Failure("the last level's saved game changed after its charged hall");
        mSession.Note("the top-players table and its file hold " + std::string(kPlayerName) + " with " +
                      std::to_string(seconds) + " s among " + std::to_string(times.size()) +
                      " rows; the last level's profile and saved game stayed as they were");
    }
    Reach("top-players");
    if (mGoalReached && !mOptions.mEndless)
        return;
    const ReportWidget* button = report.FindIn("GameScreens::HighScoresScreen", "Vexa::ButtonWidget", 0);
    if (button == nullptr)
        return;
    Act("leaving the top players");
    ClickAndWait(button->CentreX(), button->CentreY(), 1,
                 [](const Report& r) { return !r.Has("GameScreens::HighScoresScreen"); });
    mEndPagesSeen = false;
}
} // namespace e2e
