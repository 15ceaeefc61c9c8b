// The screen check of the real game: the scripted player's tour (tools/e2e) visits every screen the
// play-through reaches, and on each the game records its own drawing (the state report's "drawlog"), which
// the screen check measures (e2e/ScreenCheck.h): text contrast, everything inside the screen, texts on
// their plates and clear of the screen's edge, no text under a button or another text, the buttons of a
// dialog apart, the tutorial pointers on their targets.
//
//   screentour [--software] [--run FOLDER] [--game PATH] [--data FOLDER] [--until MILESTONE]
//              [--timeout SECONDS] [--current-display] [--level L] [--clock-factor F]
//       Plays from a fresh home folder to level 2's story on a virtual X display of its own (level 1's
//       rooms, jigsaw and match-3, won); then, the game started again on a saved game of level 2 whose
//       rooms are done (written by the game's own model), plays the other mini-games of the hall, fly
//       swatting, Simon says, ropes, match-3 and fishing, losing those that can be lost once (Simon by
//       wrong clicks, through its try-again and last-try notices), on to level 3's story. With --until the
//       play ends at that milestone of the first part instead; --level L plays level L (1 to 15) alone, as
//       playthrough does, to reach the mini-games of that level. Last, the game
//       started once more shows the hallway and the hall of every level without playing them
//       (e2e/LevelTour.h); --levels FIRST-LAST limits that part to those levels (and plays it after
//       --until or --level too), --levels 0 leaves it out.
//       FOLDER/screens keeps, for every screen, the game's draw log NAME, the frame NAME.png and the frame
//       without texts NAME.art.png; FOLDER/problems.txt lists what failed. The data folder defaults to the
//       "Resources" folder beside the game. --clock-factor F runs the game's time F times faster than the
//       wall clock (1 to 100; the player waits in the game's time too). Ends with status 0 when every screen
//       passed and the game ended cleanly, 1 otherwise.
//       --known FILE names the problems known to be no fault of the pictures: each line of the file (lines
//       starting with '#' aside) is the start of a problem as printed, "SCREEN: ..."; such problems are
//       printed as known and do not fail the run, and a screen showing only such problems is not drawn again.
//   screentour --check LOG [--data FOLDER]
//       Checks one draw log again (after the art changed, or with a text colour changed by hand).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e/LevelTour.h"
#include "e2e/PreparedGame.h"
#include "e2e/ScreenCheck.h"
#include "e2e/ScriptedPlayer.h"
#include "e2e/Session.h"
#include "e2e/Spawn.h"

namespace
{
// The mini-games the second part finds in the hall: all but the jigsaw (fly swatting, Simon says, ropes,
// match-3, fishing), so that each is played once more on a level of its own after level 1.
constexpr unsigned char kLaterGames = 0x3E;

std::string Folder(const std::string& path)
{
    return path.substr(0, path.find_last_of('/') + 1);
}

std::string SelfFolder(const char* argv0)
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return Folder(n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string(argv0));
}

std::string Absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char buffer[4096];
    return getcwd(buffer, sizeof(buffer)) != nullptr ? std::string(buffer) + "/" + path : path;
}

// The check of one screen's log, printed; the problems, each prefixed with the screen's name. written
// (when given) receives the texts the screen writes.
std::vector<std::string> CheckOne(const std::string& name, const std::string& log,
                                  const e2e::ScreenCheckContext& context,
                                  std::set<std::string>* written = nullptr)
{
    e2e::DrawLog drawn;
    if (!drawn.Load(log))
        return {name + ": the draw log " + log + " cannot be read"};
    if (written != nullptr)
    {
        written->clear();
        for (const e2e::DrawnText& text : drawn.mTexts)
            written->insert(text.mText);
    }
    const e2e::ScreenCheckResult result = e2e::CheckScreen(drawn, context);
    std::printf("  %-34s %3d texts, lowest contrast %5.2f:1, %zu problem(s)\n", name.c_str(),
                result.mTextsChecked, result.mLowestContrast, result.mProblems.size());
    for (const e2e::PointerResult& pointer : result.mPointers)
        std::printf("  %-34s pointer of %s ends at (%d, %d): %.1f px from the %s%s\n", "",
                    pointer.mKey.c_str(), pointer.mTipX, pointer.mTipY, pointer.mDistance,
                    pointer.mTarget.c_str(),
                    pointer.mExcepted ? " (one shared picture cannot serve it)" : "");
    std::vector<std::string> problems;
    for (const std::string& problem : result.mProblems)
    {
        std::printf("  %-34s PROBLEM %s\n", "", problem.c_str());
        problems.push_back(name + ": " + problem);
    }
    std::fflush(stdout);
    return problems;
}

// Whether the screen has moved on since the problems were found on it (a notice that passes by itself, a
// countdown's next step): a text they name, which the screen wrote then, it writes no more.
bool MovedOn(const std::vector<std::string>& problems, const std::set<std::string>& before,
             const std::set<std::string>& now)
{
    for (const std::string& text : before)
        if (now.count(text) == 0)
            for (const std::string& problem : problems)
                if (problem.find("\"" + text + "\"") != std::string::npos)
                    return true;
    return false;
}

// Whether the problem is one of the known ones: it starts with a line of the known list.
bool IsKnown(const std::string& problem, const std::vector<std::string>& known)
{
    return std::any_of(known.begin(), known.end(),
                       [&](const std::string& start)
                       { return problem.compare(0, start.size(), start) == 0; });
}

// The files of a draw log: the log, the frame and the frame without texts.
std::vector<std::string> DrawLogFiles(const std::string& log)
{
    return {log, log + ".png", log + ".art.png"};
}

// The hint dialogs whose pointer no one shared picture can bring to its target at the positions the game
// gives them. Every hint dialog has the size of the plain picture, and the one at x 404 (the fishing hook)
// must stay inside the screen, so a pointer ends at most 395 pixels right of its dialog's left edge: x 665
// for the dialogs at x 270, 15 pixels short of the hint button (x 680) and 30 short of the fuses (x 695).
// The mirrored pointer points left from inside its dialog at x 270, but the fishing game writes its code
// word from x 15 on: a word of a few letters ends some 170 pixels left of the pointer.
const std::vector<std::string> kPointerExceptions = {"IDS_HINT_HINT", "IDS_MINI_FUSE", "IDS_FISH_CODEWORD"};
} // namespace

int main(int argc, char** argv)
{
    e2e::SessionOptions session;
    e2e::PlayOptions play;
    session.mGame = SelfFolder(argv[0]) + "gravemont";
    session.mRunFolder = "screentour-run";
    std::string data;
    std::string checkLog;
    std::vector<std::string> known;
    bool laterLevels = true;
    e2e::LevelTourOptions levels;
    bool levelsAsked = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string
        {
            if (i + 1 >= argc)
            {
                std::fprintf(stderr, "%s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--software")
            session.mSoftware = true;
        else if (arg == "--run")
            session.mRunFolder = value();
        else if (arg == "--game")
            session.mGame = value();
        else if (arg == "--data")
            data = value();
        else if (arg == "--check")
            checkLog = value();
        else if (arg == "--known")
        {
            std::ifstream file(value());
            std::string line;
            while (std::getline(file, line))
                if (!line.empty() && line[0] != '#')
                    known.push_back(line);
        }
        else if (arg == "--until")
        {
            play.mUntil = value();
            laterLevels = false;
        }
        else if (arg == "--timeout")
            play.mTimeoutSeconds = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--current-display")
            session.mOwnDisplay = false;
        else if (arg == "--clock-factor")
            session.mClockFactor = std::clamp(std::atoi(value().c_str()), 1, 100);
        else if (arg == "--levels")
        {
            const std::string range = value();
            levelsAsked = true;
            const size_t dash = range.find('-');
            levels.mFirst = std::clamp(std::atoi(range.c_str()), 0, 15);
            levels.mLast = dash == std::string::npos ? levels.mFirst
                                                     : std::clamp(std::atoi(range.c_str() + dash + 1), 0, 15);
        }
        else if (arg == "--level")
        {
            session.mStartLevel = std::clamp(std::atoi(value().c_str()), 1, 15);
            laterLevels = false;
        }
        else
        {
            std::fprintf(stderr,
                         "usage: screentour [--software] [--run FOLDER] [--game PATH] [--data FOLDER] "
                         "[--until MILESTONE] [--timeout SECONDS] [--known FILE] [--current-display] "
                         "[--level L] [--levels FIRST-LAST] [--clock-factor F]\n"
                         "       screentour --check LOG [--data FOLDER]\n");
            return 2;
        }
    }
    if (data.empty())
        data = Folder(session.mGame) + "Resources";
    e2e::ScreenCheckContext context;
    if (!e2e::LoadScreenCheckContext(data, &context))
    {
        std::fprintf(stderr, "cannot read the data folder %s\n", data.c_str());
        return 2;
    }
    context.mPointerExceptions = kPointerExceptions;
    // The fishing game writes each fish's letter on the fish's plaque, and fish swim in from beyond the
    // screen's edges.
    context.mMovingTexts = {{"MiniGames::FishGame", "FONT_FISHGAME"}};
    // The texts rising over rooms and the match-3 board ("+60 seconds", "-30 seconds", the combo words).
    context.mRimmedTexts = {{"BonusText", "FONT_CLOCK"}};
    if (!checkLog.empty())
        return CheckOne(checkLog, checkLog, context).empty() ? 0 : 1;

    session.mLabel = session.mSoftware ? "software" : "3d";
    session.mRunFolder = Absolute(session.mRunFolder);
    if (e2e::RunProgram({"rm", "-rf", session.mRunFolder}, {}) != 0)
        return 2;
    const std::string screens = session.mRunFolder + "/screens/";
    e2e::Session game(session);
    std::vector<std::string> problems;
    int screensChecked = 0;
    play.mTour = true;
    play.mOnScreen = [&](const std::string& name)
    {
        mkdir(session.mRunFolder.c_str(), 0755);
        mkdir(screens.c_str(), 0755);
        const std::string log = screens + name;
        // A particle burst (the won pages' fireworks) can pass behind a text for a moment: a screen whose
        // check finds a problem is drawn and checked again twice, 0.7 s of the game's time apart, and the
        // last check counts, so that what stays wrong is still found. A screen that has moved on meanwhile
        // is no longer the one found wrong: the problems found while it showed stand, with its log. Known
        // problems are made by the game's own geometry and stay: a screen that shows only such problems is
        // not drawn again, since every check of it would find them again.
        std::vector<std::string> found;
        std::set<std::string> written;
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (attempt > 0)
            {
                game.Note("drawn again: " + name);
                game.PauseGame(700);
            }
            const std::string path = attempt == 0 ? log : log + "-again";
            for (const std::string& file : DrawLogFiles(path))
                std::remove(file.c_str());
            game.Command("drawlog " + path);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            struct stat info;
            while (stat(path.c_str(), &info) != 0)
            {
                if (std::chrono::steady_clock::now() > deadline)
                    throw e2e::Failure("no draw log of " + name);
                game.Pause(game.RealMs(50));
            }
            std::set<std::string> writtenNow;
            std::vector<std::string> foundNow = CheckOne(name, path, context, &writtenNow);
            const bool movedOn = attempt > 0 && MovedOn(found, written, writtenNow);
            for (size_t file = 0; file < 3 && attempt > 0; ++file)
            {
                if (movedOn)
                    std::remove(DrawLogFiles(path)[file].c_str());
                else
                    std::rename(DrawLogFiles(path)[file].c_str(), DrawLogFiles(log)[file].c_str());
            }
            if (movedOn)
            {
                game.Note("moved on: " + name + "; the problems found before stand");
                break;
            }
            found = foundNow;
            written = writtenNow;
            if (std::all_of(found.begin(), found.end(),
                            [&](const std::string& problem) { return IsKnown(problem, known); }))
                break;
        }
        ++screensChecked;
        problems.insert(problems.end(), found.begin(), found.end());
    };
    int status = 0;
    try
    {
        game.Start();
        e2e::ScriptedPlayer player(game, play);
        player.Run();
        game.Stop();
        game.Note("reached " + play.mUntil + "; the game ended cleanly");
        if (laterLevels)
        {
            e2e::PreparedHall hall;
            hall.mDataFolder = data;
            hall.mUserFolder = game.UserFolder();
            hall.mPlayer = e2e::kPlayerName;
            hall.mLevel = 2;
            hall.mGames = kLaterGames;
            if (!e2e::WritePreparedHall(hall))
                throw e2e::Failure("the saved game of level 2 could not be prepared");
            game.Note("a saved game of level 2 with its rooms done is prepared; the game starts again");
            game.Start();
            player.Resume(2, "story-level3");
            player.Run();
            game.Stop();
            game.Note("reached story-level3; the game ended cleanly");
        }
        if ((laterLevels || levelsAsked) && levels.mFirst >= 1 && levels.mFirst <= levels.mLast)
        {
            levels.mDataFolder = data;
            levels.mOnScreen = play.mOnScreen;
            game.Start();
            e2e::LevelTour(game, levels).Run();
            game.Stop();
            game.Note("the hallways and halls of the levels shown; the game ended cleanly");
        }
    }
    catch (const std::exception& failure)
    {
        game.Note(std::string("FAILED: ") + failure.what());
        std::printf("---- last state report ----\n%s---- end of the game's output ----\n%s\n",
                    game.Last().Text().c_str(), game.LogTail(30).c_str());
        status = 1;
    }
    std::ofstream list(session.mRunFolder + "/problems.txt", std::ios::trunc);
    size_t open = 0;
    for (const std::string& problem : problems)
    {
        const bool isKnown = IsKnown(problem, known);
        list << (isKnown ? "known: " : "") << problem << '\n';
        open += isKnown ? 0 : 1;
    }
    std::printf("%d screens checked, %zu problem(s), %zu of them known\n", screensChecked, problems.size(),
                problems.size() - open);
    return status != 0 || open > 0 || screensChecked == 0 ? 1 : 0;
}
