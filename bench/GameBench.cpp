// The whole game, timed from outside: the real game (beside this program, on its demo data) started on a
// virtual X display of its own, once on the 3D path and once on the software path, and walked through its
// screens by the scripted end-to-end player (tools/e2e) through real window input. At the first sight of
// each kind of screen (menu, story, hallway, room, hall, credits, each mini-game) the game redraws and
// presents that whole screen a number of times in a row on request (its state report's "bench" command,
// every widget drawn), giving the time of one frame of that screen as the game has it at that moment. At the
// first sight of the menu and of a room the game is left alone for a while (its report quiet) and the
// processor time it takes is read from the system, all its threads together. The first level's hall holds
// two of the six mini-games; the game is then started again on a saved game of level 2 with its rooms done and
// the other mini-games waiting in its hall, and the play goes on to them.
//
// Beside it, on the game's display right after each measurement, the bare SDL2 program that uploads and
// presents an 800 x 600 picture (sdlfloor, the floor): its time per frame (the floor of each screen's frame)
// and the processor time it takes presenting 60 frames a second (the floor of the idle game). On a display of
// their own, the time from starting each program to its first frame (the game's is its title screen), timed
// from outside as the moment its window first shows anything but black.
//
// One play per path (a play takes minutes), so the Google Benchmark options given by scripts/bench.sh are
// ignored. Each comparison is one summary line of the report of scripts/bench.sh.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "FloorFrame.h"
#include "PixmanComparison.h"
#include "e2e/PreparedGame.h"
#include "e2e/ScriptedPlayer.h"
#include "e2e/Session.h"
#include "e2e/Spawn.h"
#include "e2e/VirtualDisplay.h"

namespace
{
// Redraws timed per screen.
constexpr int kRedraws = 60;
// Seconds over which a screen left alone is measured, after a settling pause.
constexpr double kIdleSeconds = 10;
constexpr int kIdleSettleMs = 1500;
// Starts timed for each side of the start comparison.
constexpr int kStarts = 3;

// A play that shows nothing new for this long has shown every screen it can reach.
constexpr double kNothingNewSeconds = 90;
constexpr double kPlaySeconds = 900;

const char* const kMiniGames[] = {"puzzle", "fly", "simon", "ropes", "match3", "fishing"};
// The kinds of screen measured: the menu, the credits, the story, the hallway, a room, the mini-games hall
// and the six mini-games.
constexpr size_t kScreenKinds = 12;

// The kind of screen the report shows, or "" while a dialog or a transition is in front.
std::string ScreenKind(const e2e::Report& report)
{
    if (!report.Modal().empty() && report.Modal() != "-")
        return "";
    for (const char* transition :
         {"FadeTransition", "DevPubTransition", "ElevatorTransition", "LevelUpElevator"})
        if (report.Has(transition))
            return "";
    if (report.Has("TitleScreen"))
        return "";
    const std::vector<std::string> game = report.Line("minigame");
    if (!game.empty())
    {
        const int id = e2e::ToInt(game[0]);
        return id >= 0 && id < 6 ? std::string("minigame ") + kMiniGames[id] : "";
    }
    const std::pair<const char*, const char*> screens[] = {
        {"GameScreens::MainMenu", "menu"},        {"GameScreens::StoryScreen", "story"},
        {"GameScreens::CreditScreen", "credits"}, {"GameScreens::RoomViewer", "room"},
        {"GameScreens::Map", "hallway"},          {"GameScreens::MiniGamesHall", "hall"}};
    for (const auto& [className, kind] : screens)
        if (report.Has(className))
            return kind;
    return report.Has("Vexa::Board") ? "board" : "";
}

struct PathResult
{
    double mStartToMenu = -1;            // seconds; -1 when the menu never showed
    std::map<std::string, double> mFps;  // by screen kind
    std::map<std::string, double> mIdle; // share of a core taken while left alone, by screen kind
    // The floor measured on the game's display right after each screen: its time per frame, and its share
    // of a core at 60 frames a second right after the screen's idle measurement.
    std::map<std::string, double> mFloorMs;
    std::map<std::string, double> mFloorIdle;
    std::vector<std::string> mOrder;
};

// ---- Measuring processes from outside ----

// The processor time of a process, all its threads, in seconds; -1 when it cannot be read.
double ProcessSeconds(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // After the name: the state is field 3, the user and system times fields 14 and 15 (in clock ticks).
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index)
        if (index >= 14)
            ticks += std::strtod(field.c_str(), nullptr);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The share of one core the process takes over the next seconds.
double CoreShare(pid_t pid, double seconds)
{
    const double before = ProcessSeconds(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double after = ProcessSeconds(pid);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return before < 0 || after < 0 ? -1 : (after - before) / elapsed;
}

void EndChild(pid_t pid)
{
    int status = 0;
    kill(pid, SIGTERM);
    if (!e2e::WaitChild(pid, 20000, &status))
    {
        kill(pid, SIGKILL);
        e2e::WaitChild(pid, 20000, &status);
    }
}

// Seconds from starting the program to the first moment its window (found by title) shows anything but
// black; -1 when it showed nothing within a minute. The program is ended afterwards.
double SecondsToFirstFrame(e2e::GameWindow& window, const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment, const std::string& title)
{
    window.Forget();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = e2e::SpawnProgram(argv, environment, "");
    if (pid < 0)
        return -1;
    double seconds = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
    {
        if (window.Found() || window.Find(pid, title))
            if (window.ShowsAnything())
            {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EndChild(pid);
    return seconds;
}

double Median(std::vector<double> values)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// ---- The floor ----

std::vector<std::string> FloorEnvironment(const std::string& display)
{
    return {"DISPLAY=" + display, "LIBGL_ALWAYS_SOFTWARE=1"};
}

// The floor program's time per uploaded and presented frame on the display; -1 when it did not run.
double FloorMsPerFrame(const std::string& display)
{
    const std::string output = "/tmp/gm-bench-floor-" + std::to_string(getpid());
    std::remove(output.c_str());
    double ms = -1;
    const pid_t pid = e2e::SpawnProgram({gmbench::BesideSelf("sdlfloor"), "--frames", "300"},
                                        FloorEnvironment(display), output);
    int status = 0;
    if (pid > 0 && e2e::WaitChild(pid, 120000, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0)
    {
        std::ifstream file(output);
        std::string word;
        file >> word >> ms;
    }
    std::remove(output.c_str());
    return ms;
}

// The floor program's share of a core presenting 60 frames a second on the display.
double FloorIdleShare(const std::string& display)
{
    const pid_t shown =
        e2e::SpawnProgram({gmbench::BesideSelf("sdlfloor"), "--show"}, FloorEnvironment(display), "");
    if (shown < 0)
        return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(kIdleSettleMs));
    const double share = CoreShare(shown, kIdleSeconds);
    EndChild(shown);
    return share;
}

// The floor program's starts to its first frame on the display (kStarts of them, the median).
double FloorFirstFrame(e2e::GameWindow& window, const std::string& display)
{
    std::vector<double> starts;
    for (int i = 0; i < kStarts; ++i)
        starts.push_back(SecondsToFirstFrame(window, {gmbench::BesideSelf("sdlfloor"), "--show"},
                                             FloorEnvironment(display), "SDL floor"));
    return Median(starts);
}

// The game's starts to its first frame (the title screen) on the display, windowed, with a home of its own.
double GameFirstFrame(e2e::GameWindow& window, const std::string& game, const std::string& display)
{
    const std::string home = "/tmp/gm-bench-start-" + std::to_string(getpid());
    std::vector<double> starts;
    for (int i = 0; i < kStarts; ++i)
    {
        e2e::RunProgram({"rm", "-rf", home}, {});
        e2e::RunProgram({"mkdir", "-p", home + "/config/gravemont", home + "/data"}, {});
        std::ofstream(home + "/config/gravemont/settings")
            << "[SOFTWARE\\Quarnel Games\\Gravemont]\nScreenMode=00000000\n";
        starts.push_back(
            SecondsToFirstFrame(window, {game},
                                {"DISPLAY=" + display, "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
                                 "XDG_DATA_HOME=" + home + "/data", "GRAVEMONT_HEADLESS=1",
                                 "LIBGL_ALWAYS_SOFTWARE=1", "SDL_AUDIODRIVER=dummy"},
                                "Gravemont - 1.1"));
    }
    e2e::RunProgram({"rm", "-rf", home}, {});
    return Median(starts);
}

// The floor's window took the focus from the game's, which pauses the game: the game's window gets it back.
void GiveBackFocus(e2e::Session& session)
{
    session.Window().Focus();
    session.Pause(500);
}

// The game left alone on the screen it shows: its report quiet, a settling pause, then its share of a core.
double IdleShare(e2e::Session& session)
{
    session.Command("quiet " + std::to_string(static_cast<int>((kIdleSeconds + 5) * 100)));
    session.Pause(kIdleSettleMs);
    return CoreShare(session.Process().Pid(), kIdleSeconds);
}

// Frames per second of the screen showing now, or -1 when the game did not answer.
double TimeRedraws(e2e::Session& session, int count)
{
    session.Command("bench " + std::to_string(count));
    const std::string prefix = std::to_string(count) + " ";
    const e2e::Report& report = session.WaitFor(
        "the timed redraws",
        [&](const e2e::Report& r)
        {
            const std::vector<std::string> bench = r.Line("bench");
            return bench.size() >= 2 && e2e::ToInt(bench[0]) == count;
        },
        120000);
    const std::vector<std::string> bench = report.Line("bench");
    const double micros = std::strtod(bench[1].c_str(), nullptr);
    return micros > 0 ? count * 1e6 / micros : -1;
}

// Plays on, measuring each kind of screen at its first sight (see the top of this file), until every kind is
// measured, nothing new showed for kNothingNewSeconds or the play's time is up. False when the player got
// stuck.
bool MeasureWhilePlaying(e2e::Session& session, e2e::ScriptedPlayer& player, PathResult& result, int& measured)
{
    double lastNew = session.Elapsed();
    while (result.mFps.size() < kScreenKinds && session.Elapsed() - lastNew < kNothingNewSeconds &&
           session.Elapsed() < kPlaySeconds)
    {
        const e2e::Report& report = session.Poll();
        if (report.Has("GameScreens::MainMenu") && result.mStartToMenu < 0)
            result.mStartToMenu = session.Elapsed() - session.StartedAt();
        const std::string kind = ScreenKind(report);
        if (!kind.empty() && kind != "board" && result.mFps.count(kind) == 0)
        {
            // Settled: the same screen half a second later.
            session.Pause(500);
            if (ScreenKind(session.Poll()) != kind)
                continue;
            if (kind == "menu" || kind == "room")
            {
                result.mIdle[kind] = IdleShare(session);
                result.mFloorIdle[kind] = FloorIdleShare(session.DisplayName());
                GiveBackFocus(session);
                session.Note(kind + ": " +
                             gmbench::Format("%.1f %% of a core left alone", result.mIdle[kind] * 100));
                if (ScreenKind(session.Poll()) != kind)
                    continue;
            }
            // Each request asks for another count, so that an earlier answer is never taken for it.
            const double fps = TimeRedraws(session, kRedraws + measured++);
            result.mFps[kind] = fps;
            result.mFloorMs[kind] = FloorMsPerFrame(session.DisplayName());
            GiveBackFocus(session);
            result.mOrder.push_back(kind);
            lastNew = session.Elapsed();
            session.Note(kind + ": " + gmbench::Format("%.1f frames per second", fps));
            continue;
        }
        // The credits, which the play does not pass: from the menu and back by a click.
        const e2e::ReportWidget* credits = report.FindIn("GameScreens::MainMenu", "Vexa::ButtonWidget", 7);
        if (kind == "menu" && result.mFps.count("credits") == 0 && credits != nullptr)
        {
            session.Window().Click(credits->CentreX(), credits->CentreY());
            try
            {
                session.WaitFor(
                    "the credits", [](const e2e::Report& r) { return ScreenKind(r) == "credits"; }, 10000);
                session.Pause(500);
                const double fps = TimeRedraws(session, kRedraws + measured++);
                result.mFps["credits"] = fps;
                result.mFloorMs["credits"] = FloorMsPerFrame(session.DisplayName());
                GiveBackFocus(session);
                result.mOrder.push_back("credits");
                session.Note("credits: " + gmbench::Format("%.1f frames per second", fps));
                session.Window().Click(400, 300);
                session.WaitFor(
                    "the menu again", [](const e2e::Report& r) { return ScreenKind(r) == "menu"; }, 20000);
            }
            catch (const e2e::Failure& failure)
            {
                result.mFps["credits"] = -1;
                session.Note(std::string("no credits: ") + failure.what());
            }
            continue;
        }
        try
        {
            player.Advance();
        }
        catch (const e2e::Failure& failure)
        {
            session.Note(std::string("the player is stuck: ") + failure.what());
            return false;
        }
        session.Pause(50);
    }
    return true;
}

PathResult Play(const std::string& game, bool software)
{
    PathResult result;
    e2e::SessionOptions options;
    options.mGame = game;
    options.mRunFolder = "/tmp/gm-bench-game-" + std::to_string(getpid()) + (software ? "-software" : "-3d");
    options.mSoftware = software;
    options.mLabel = software ? "software" : "3d";
    e2e::RunProgram({"rm", "-rf", options.mRunFolder}, {});
    e2e::Session session(options);
    try
    {
        session.Start();
        e2e::PlayOptions play;
        play.mEndless = true;
        e2e::ScriptedPlayer player(session, play);
        int measured = 0;
        bool isPlaying = MeasureWhilePlaying(session, player, result, measured);
        session.Stop();

        // The first level's hall holds two of the mini-games. The others are reached through a saved game
        // of level 2 with its rooms done and those games waiting in the hall, as the screen tour reaches them.
        unsigned char games = 0;
        for (int id = 0; id < 6; ++id)
            if (result.mFps.count(std::string("minigame ") + kMiniGames[id]) == 0)
                games |= static_cast<unsigned char>(1u << id);
        if (isPlaying && games != 0)
        {
            e2e::PreparedHall hall;
            hall.mDataFolder = gmbench::BesideSelf("Resources");
            hall.mUserFolder = session.UserFolder();
            hall.mPlayer = e2e::kPlayerName;
            hall.mLevel = 2;
            hall.mGames = games;
            if (!e2e::WritePreparedHall(hall))
                throw e2e::Failure("the saved game of level 2 could not be prepared");
            session.Note("a saved game of level 2 with the other mini-games waiting is prepared; the game "
                         "starts again");
            session.Start();
            player.Resume(2, "story-level3");
            MeasureWhilePlaying(session, player, result, measured);
            session.Stop();
        }
    }
    catch (const std::exception& failure)
    {
        session.Note(std::string("FAILED: ") + failure.what());
        std::printf("%s\n", session.LogTail(20).c_str());
    }
    e2e::RunProgram({"rm", "-rf", options.mRunFolder}, {});
    return result;
}
} // namespace

int main()
{
    const std::string game = gmbench::BesideSelf("gravemont");
    // The starts, on a display of their own.
    double floorStart = -1;
    double gameStart = -1;
    {
        e2e::VirtualDisplay display;
        std::string error;
        e2e::GameWindow window;
        if (!display.Start(1024, 768, &error) || !window.Open(display.Name()))
            std::printf("no virtual display for the starts: %s\n", error.c_str());
        else
        {
            floorStart = FloorFirstFrame(window, display.Name());
            gameStart = GameFirstFrame(window, game, display.Name());
        }
    }
    const PathResult threeD = Play(game, false);
    const PathResult software = Play(game, true);

    auto frameMs = [](const PathResult& result, const std::string& kind) {
        return result.mFps.count(kind) != 0 && result.mFps.at(kind) > 0 ? 1000.0 / result.mFps.at(kind)
                                                                        : -1.0;
    };
    auto line = [](const std::string& label, double ours, double reference, const std::string& oursCell,
                   const std::string& referenceCell, double goal)
    {
        const double ratio = ours > 0 && reference > 0 ? ours / reference : -1;
        const bool missed = ratio < 0 || ratio > goal;
        const std::string ratioCell = ratio < 0 ? std::string("-") : gmbench::Format("%.2f", ratio);
        std::printf("%-44s %14s %14s %7s %8s%s\n", label.c_str(), oursCell.c_str(), referenceCell.c_str(),
                    ratioCell.c_str(), gmbench::Format("<= %.2f", goal).c_str(),
                    missed ? "  <- MISSES GOAL" : "");
        gmbench::WriteSummaryLine({label, oursCell, "floor " + referenceCell, "-", ratioCell,
                                   gmbench::Format("<= %.2f", goal), missed ? "MISSES GOAL" : ""});
    };
    auto seconds = [](double s) { return s < 0 ? std::string("-") : gmbench::Format("%.3f s", s); };
    auto share = [](double s) { return s < 0 ? std::string("-") : gmbench::Format("%.1f %%", s * 100); };

    std::printf("\n%-44s %14s %14s %7s %8s\n", "game (beside the SDL2 floor)", "ours", "floor", "ratio",
                "goal");
    line("Start to title screen / SDL2 first frame", gameStart, floorStart, seconds(gameStart),
         seconds(floorStart), 1.5);
    for (const char* kind : {"menu", "room"})
        for (const auto& [path, result] :
             {std::pair<const char*, const PathResult*>{"3D", &threeD}, {"software", &software}})
        {
            const double idle = result->mIdle.count(kind) != 0 ? result->mIdle.at(kind) : -1;
            const double floorIdle = result->mFloorIdle.count(kind) != 0 ? result->mFloorIdle.at(kind) : -1;
            line(std::string("Idle CPU, ") + kind + " (" + path + " path) / SDL2 60 fps", idle, floorIdle,
                 share(idle), share(floorIdle), 1.0);
        }
    std::vector<std::string> kinds = threeD.mOrder;
    for (const std::string& kind : software.mOrder)
        if (threeD.mFps.count(kind) == 0)
            kinds.push_back(kind);
    for (const std::string& kind : kinds)
        for (const auto& [path, result] :
             {std::pair<const char*, const PathResult*>{"3D", &threeD}, {"software", &software}})
        {
            const double ms = frameMs(*result, kind);
            const double floorMs = result->mFloorMs.count(kind) != 0 ? result->mFloorMs.at(kind) : -1;
            line("Game screen " + kind + " (" + path + " path)", ms, floorMs, gmbench::MsCell(ms),
                 gmbench::MsCell(floorMs), 2.0);
        }
    const std::string menu =
        threeD.mStartToMenu < 0 ? std::string("-") : gmbench::Format("%.2f s", threeD.mStartToMenu);
    std::printf("%-44s %14s\n", "start to menu (3D, logos included)", menu.c_str());
    gmbench::WriteSummaryLine({"Game start to menu (3D, logos included)", menu, "-", "-", "-", "-",
                               threeD.mStartToMenu < 0 ? "NO MENU" : ""});
    return kinds.empty() ? 1 : 0;
}
