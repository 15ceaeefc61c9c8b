// The scripted end-to-end player of the real game (tools/e2e), and the comparison of the frames of two of
// its runs.
//
//   playthrough [--software] [--kills N] [--seed S] [--until MILESTONE] [--timeout SECONDS] [--run FOLDER]
//               [--game PATH] [--current-display] [--level L] [--clock-factor F] [--quick]
//       Plays from a fresh home folder to level 2's story (or to the milestone named: title, board,
//       main-menu, story-level1, hallway, room, room-complete, hall, minigame, hall-charged, story-level2,
//       end-pages, top-players) on a virtual X display of its own, keeping a frame of each screen in
//       FOLDER/frames (default FOLDER: ./playthrough-run). With --level L the home folder holds a profile on
//       level L (1 to 15) and the play goes through that level instead: story-level1 and story-level2 then
//       name the stories of levels L and L + 1. The milestones end-pages and top-players come after the
//       last level: the play goes on level after level to the end pages and the top-players table, which
//       must hold the player's new row (--until top-players from level 1 plays the whole game); the rooms of
//       levels after the first are kept as room-NAME-levelN. Unless it kills, the play checks the per-user
//       files as the levels go by: at each level's story the profile on that level and no saved game, at
//       the charged hall the level's saved game with no items left, at the end the top-players file.
//       --clock-factor F runs the game's time F times faster than the wall clock (1 to 100; the player
//       waits in the game's time too). --quick leaves the rooms' bonus items alone (no extra time, hints or
//       mini-games from them) and keeps each screen's frame from a single capture, for looking at rather
//       than for --compare. Every mini-game the hall asks for is played as a person plays it and
//       noted with what it took (tools/e2e/ScriptedPlayerMiniGames.cpp). --software switches the
//       display to the software path first; --kills N kills the game with SIGKILL N times while it saves
//       (as the first temporary file appears, or at a random moment inside the profile's or the saved
//       game's write), checks that the profile and the saved game read whole and that the saved game holds
//       the progress of the last save that completed (items left, the room's items still to find), and
//       starts the game again each time (no frames then). Ends with status 0 when the game got there and
//       ended cleanly, 1 otherwise.
//   playthrough --away [--software] [--run FOLDER] [--game PATH] [--current-display] [--clock-factor F]
//       Starts on a saved game of level 15 whose rooms are done (written by the game's own model), with
//       match-3 alone waiting in the hall; once match-3 is in play the window's focus is taken away for
//       longer than the game's idle meter lasts, and given back: the game must have stood still under the
//       pause screen (kept as FOLDER/frames/minigame-match3-away.png) and still be in play; it is then won,
//       on to the charged hall. Ends with status 0 when it was, 1 otherwise.
//   playthrough --damaged-saves [--run FOLDER] [--game PATH] [--current-display]
//       Starts a fresh player's game several times, with a folder, random bytes and a level that names no
//       level in the saved game's place before the starts (tools/e2e/DamagedSaves.h), and checks that each
//       start plays. Ends with status 0 when all did, 1 otherwise.
//   playthrough --damaged-data [--run FOLDER] [--game PATH] [--current-display]
//       Starts the game on damaged copies of its data folder (FOLDER/Resources) and presses Play, once
//       for each damage of the first level's data (tools/e2e/DamagedData.h), and checks that each is
//       reported once, naming its file, and that the game then ends by itself. Ends with status 0 when
//       all were, 1 otherwise.
//   playthrough --compare FOLDER_A FOLDER_B [SCREEN,...]
//       Compares the frames of the same screens in the two runs' frames folders with the display tests'
//       tolerance (mean difference at most 2, at most 8 away from hard edges and from what moves); the
//       screens listed are known to differ: their differences are printed but do not fail the comparison.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "e2e/DamagedData.h"
#include "e2e/DamagedSaves.h"
#include "e2e/Frame.h"
#include "e2e/PreparedGame.h"
#include "e2e/ScriptedPlayer.h"
#include "e2e/Session.h"
#include "e2e/Spawn.h"

namespace
{
// The game beside this program.
std::string DefaultGame(const char* argv0)
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    std::string self = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string(argv0);
    return self.substr(0, self.find_last_of('/') + 1) + "gravemont";
}

struct FrameInfo
{
    std::vector<std::vector<int>> mMoving;
    // Parts of the screen dealt at random: box and what was dealt there.
    std::vector<std::pair<std::vector<int>, std::string>> mDealt;
    // Parts holding pictures drawn scaled.
    std::vector<std::vector<int>> mScaled;
};

FrameInfo ReadInfo(const std::string& path)
{
    FrameInfo info;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "moving")
        {
            std::vector<int> box(4);
            words >> box[0] >> box[1] >> box[2] >> box[3];
            info.mMoving.push_back(box);
        }
        else if (kind == "scaled")
        {
            std::vector<int> box(4);
            words >> box[0] >> box[1] >> box[2] >> box[3];
            info.mScaled.push_back(box);
        }
        else if (kind == "dealt")
        {
            std::vector<int> box(4);
            std::string key;
            words >> box[0] >> box[1] >> box[2] >> box[3] >> key;
            info.mDealt.emplace_back(box, key);
        }
    }
    return info;
}

std::set<std::string> FrameNames(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                names.insert(name.substr(0, name.size() - 4));
        }
        closedir(dir);
    }
    return names;
}

// Screens allowed to differ, as a comma-separated list.
std::set<std::string> Tolerated(const std::string& list)
{
    std::set<std::string> names;
    std::istringstream words(list);
    std::string name;
    while (std::getline(words, name, ','))
        if (!name.empty())
            names.insert(name);
    return names;
}

int Compare(const std::string& runA, const std::string& runB, const std::set<std::string>& tolerated)
{
    const std::string a = runA + "/frames/";
    const std::string b = runB + "/frames/";
    const std::set<std::string> namesA = FrameNames(a);
    const std::set<std::string> namesB = FrameNames(b);
    bool passed = !namesA.empty();
    for (const std::string& name : namesA)
        if (namesB.count(name) == 0)
        {
            std::printf("%-24s only in %s\n", name.c_str(), runA.c_str());
            passed = false;
        }
    for (const std::string& name : namesB)
        if (namesA.count(name) == 0)
        {
            std::printf("%-24s only in %s\n", name.c_str(), runB.c_str());
            passed = false;
        }
    std::printf("%-24s %8s %8s %9s  %s\n", "screen", "mean", "largest", "compared", "");
    for (const std::string& name : namesA)
    {
        if (namesB.count(name) == 0)
            continue;
        e2e::Frame frameA, frameB;
        if (!e2e::ReadFramePng(a + name + ".png", &frameA) || !e2e::ReadFramePng(b + name + ".png", &frameB))
        {
            std::printf("%-24s unreadable\n", name.c_str());
            passed = false;
            continue;
        }
        const FrameInfo infoA = ReadInfo(a + name + ".txt");
        const FrameInfo infoB = ReadInfo(b + name + ".txt");
        std::vector<std::vector<int>> moving = infoA.mMoving;
        moving.insert(moving.end(), infoB.mMoving.begin(), infoB.mMoving.end());
        std::string note;
        // What the two runs dealt differently (items to find, jigsaw pieces, match-3 tiles) is left out.
        std::vector<std::vector<int>> dealt;
        for (const auto& [box, key] : infoA.mDealt)
            for (const auto& [otherBox, otherKey] : infoB.mDealt)
                if (box == otherBox && key != otherKey)
                    dealt.push_back(box);
        if (!dealt.empty())
            note = " (dealt differently: " + std::to_string(dealt.size()) + " part(s) left out)";
        const e2e::ScreenComparison result =
            e2e::CompareScreens(frameA, frameB, moving, dealt, infoA.mScaled);
        std::printf("%-24s %8.3f %8d %8.0f%%  %s%s\n", name.c_str(), result.mMean, result.mMaxAwayFromEdges,
                    result.mCompared * 100, result.mPassed ? "ok" : "DIFFERENT", note.c_str());
        if (!result.mPassed)
            std::printf("%-24s largest difference at (%d, %d)%s\n", "", result.mWorstX, result.mWorstY,
                        tolerated.count(name) != 0 ? "; a known difference, tolerated" : "");
        passed = passed && (result.mPassed || tolerated.count(name) != 0);
    }
    return passed ? 0 : 1;
}
// The play of --away: the saved game of level 15 with match-3 alone in the hall, written before the first
// start, then played with the focus taken away in match-3, to the charged hall.
void PlayAway(e2e::Session& game, e2e::PlayOptions play)
{
    constexpr unsigned char kMatch3Only = 1 << 4;
    game.PrepareHome();
    e2e::PreparedHall hall;
    const std::string& path = game.Options().mGame;
    hall.mDataFolder = path.substr(0, path.find_last_of('/') + 1) + "Resources";
    hall.mUserFolder = game.UserFolder();
    hall.mPlayer = e2e::kPlayerName;
    hall.mLevel = game.Options().mStartLevel;
    hall.mGames = kMatch3Only;
    if (!e2e::WritePreparedHall(hall))
        throw e2e::Failure("the saved game of level " + std::to_string(hall.mLevel) +
                           " could not be prepared");
    play.mAwayInMatch3 = true;
    play.mUntil = "hall-charged";
    // The play goes on with the prepared saved game, which the file checks of a new level do not expect.
    play.mCheckFiles = false;
    game.Start();
    e2e::ScriptedPlayer player(game, play);
    player.Run();
    game.Stop();
}
} // namespace

int main(int argc, char** argv)
{
    e2e::SessionOptions session;
    e2e::PlayOptions play;
    session.mGame = DefaultGame(argv[0]);
    session.mRunFolder = "playthrough-run";
    bool damagedSaves = false;
    bool away = false;
    bool damagedData = false;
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
        if (arg == "--compare" && i + 2 < argc)
            return Compare(argv[i + 1], argv[i + 2], Tolerated(i + 3 < argc ? argv[i + 3] : ""));
        if (arg == "--software")
            session.mSoftware = true;
        else if (arg == "--damaged-saves")
            damagedSaves = true;
        else if (arg == "--away")
            away = true;
        else if (arg == "--damaged-data")
            damagedData = true;
        else if (arg == "--kills")
            play.mKills = std::atoi(value().c_str());
        else if (arg == "--seed")
            play.mSeed = static_cast<unsigned>(std::strtoul(value().c_str(), nullptr, 10));
        else if (arg == "--until")
        {
            play.mUntil = value();
            const std::vector<std::string>& known = e2e::Milestones();
            if (std::find(known.begin(), known.end(), play.mUntil) == known.end())
            {
                std::fprintf(stderr, "unknown milestone %s\n", play.mUntil.c_str());
                return 2;
            }
        }
        else if (arg == "--timeout")
            play.mTimeoutSeconds = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--run")
            session.mRunFolder = value();
        else if (arg == "--game")
            session.mGame = value();
        else if (arg == "--current-display")
            session.mOwnDisplay = false;
        else if (arg == "--level")
            session.mStartLevel = std::clamp(std::atoi(value().c_str()), 1, 15);
        else if (arg == "--quick")
        {
            play.mBonusItems = false;
            play.mFramesPerScreen = 1;
        }
        else if (arg == "--clock-factor")
            session.mClockFactor = std::clamp(std::atoi(value().c_str()), 1, 100);
        else
        {
            std::fprintf(
                stderr, "usage: playthrough [--software] [--kills N] [--seed S] [--until MILESTONE] "
                        "[--timeout SECONDS] [--run FOLDER] [--game PATH] [--current-display] [--level L] "
                        "[--clock-factor F] [--quick]\n"
                        "       playthrough --away [--software] [--run FOLDER] [--game PATH] "
                        "[--current-display] [--clock-factor F]\n"
                        "       playthrough --damaged-saves [--run FOLDER] [--game PATH] [--current-display] "
                        "[--clock-factor F]\n"
                        "       playthrough --damaged-data [--run FOLDER] [--game PATH] [--current-display] "
                        "[--clock-factor F]\n"
                        "       playthrough --compare FOLDER_A FOLDER_B [SCREEN,...]\n");
            return 2;
        }
    }
    session.mLabel = session.mSoftware ? "software" : "3d";
    if (away)
        session.mStartLevel = 15;
    if (play.mKills == 0)
    {
        play.mFramesFolder = session.mRunFolder + "/frames";
        play.mCheckFiles = true;
    }
    if (e2e::RunProgram({"rm", "-rf", session.mRunFolder}, {}) != 0)
        return 2;
    if (damagedData)
        session.mDataFolder = session.mRunFolder + "/Resources";

    e2e::Session game(session);
    try
    {
        if (damagedSaves)
        {
            e2e::PlayDamagedSaves(game);
            game.Note("every start after a damaged saved game played; the game ended cleanly each time");
            return 0;
        }
        if (damagedData)
        {
            e2e::PlayDamagedData(game,
                                 session.mGame.substr(0, session.mGame.find_last_of('/') + 1) + "Resources");
            game.Note("every damage of the data was reported once; the game ended by itself each time");
            return 0;
        }
        if (away)
        {
            PlayAway(game, play);
            game.Note("match-3 stood still without the focus and was won; the game ended cleanly");
            return 0;
        }
        game.Start();
        e2e::ScriptedPlayer player(game, play);
        player.Run();
        game.Stop();
        game.Note(
            "reached " + play.mUntil + "; the game ended cleanly" +
            (play.mKills > 0 ? " after " + std::to_string(player.KillsDone()) + " kills" : std::string()));
        return 0;
    }
    catch (const std::exception& failure)
    {
        game.Note(std::string("FAILED: ") + failure.what());
        std::printf("---- last state report ----\n%s---- end of the game's output ----\n%s\n",
                    game.Last().Text().c_str(), game.LogTail(30).c_str());
        e2e::Frame frame;
        if (game.Window().Found() && game.Window().Capture(&frame))
            e2e::WriteFramePng(session.mRunFolder + "/failure.png", frame);
        return 1;
    }
}
