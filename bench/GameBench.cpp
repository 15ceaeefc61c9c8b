// The whole game, timed from outside: the real game (beside this program, on its demo data) started on a
// virtual X display of its own, once on the 3D path and once on the software path, and walked through its
// screens by the scripted end-to-end player (tools/e2e) through real window input. At the first sight of
// each kind of screen (menu, story, hallway, room, hall, credits, each mini-game) the game redraws and
// presents that whole screen a number of times in a row on request (its state report's "bench" command,
// every widget drawn), giving the frames per second of the screen as the game has it at that moment; one
// memcpy of the 800 x 600 screen is the floor. The time from starting the program to the main menu (the
// loading and the two logos of 4.4 s each included) is measured on the 3D run.
//
// One play per path (a play takes minutes), so the Google Benchmark options given by scripts/bench.sh are
// ignored. Each screen is one summary line of the report of scripts/bench.sh.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "PixmanComparison.h"
#include "e2e/ScriptedPlayer.h"
#include "e2e/Session.h"
#include "e2e/Spawn.h"

namespace
{
// Redraws timed per screen.
constexpr int kRedraws = 60;
// A play that shows nothing new for this long has shown every screen it can reach.
constexpr double kIdleSeconds = 90;
constexpr double kPlaySeconds = 900;

const char* const kMiniGames[] = {"puzzle", "fly", "simon", "ropes", "match3", "fishing"};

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
    double mStartToMenu = -1;           // seconds; -1 when the menu never showed
    std::map<std::string, double> mFps; // by screen kind
    std::vector<std::string> mOrder;
};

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
        double lastNew = session.Elapsed();
        int measured = 0;
        while (session.Elapsed() - lastNew < kIdleSeconds && session.Elapsed() < kPlaySeconds)
        {
            const e2e::Report& report = session.Poll();
            if (report.Has("GameScreens::MainMenu") && result.mStartToMenu < 0)
                result.mStartToMenu = session.Elapsed() - session.StartedAt();
            const std::string kind = ScreenKind(report);
            if (!kind.empty() && result.mFps.count(kind) == 0)
            {
                // Settled: the same screen half a second later.
                session.Pause(500);
                if (ScreenKind(session.Poll()) != kind)
                    continue;
                // Each request asks for another count, so that an earlier answer is never taken for it.
                const double fps = TimeRedraws(session, kRedraws + measured++);
                result.mFps[kind] = fps;
                result.mOrder.push_back(kind);
                lastNew = session.Elapsed();
                session.Note(kind + ": " + gmbench::Format("%.1f frames per second", fps));
                continue;
            }
            // The credits, which the play does not pass: from the menu and back by a click.
            const e2e::ReportWidget* credits =
                report.FindIn("GameScreens::MainMenu", "Vexa::ButtonWidget", 7);
            if (kind == "menu" && result.mFps.count("credits") == 0 && credits != nullptr)
            {
                session.Window().Click(credits->CentreX(), credits->CentreY());
                try
                {
                    session.WaitFor(
                        "the credits", [](const e2e::Report& r) { return ScreenKind(r) == "credits"; },
                        10000);
                    session.Pause(500);
                    const double fps = TimeRedraws(session, kRedraws + measured++);
                    result.mFps["credits"] = fps;
                    result.mOrder.push_back("credits");
                    session.Note("credits: " + gmbench::Format("%.1f frames per second", fps));
                    session.Window().Click(400, 300);
                    session.WaitFor(
                        "the menu again", [](const e2e::Report& r) { return ScreenKind(r) == "menu"; },
                        20000);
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
                break;
            }
            session.Pause(50);
        }
        session.Stop();
    }
    catch (const std::exception& failure)
    {
        session.Note(std::string("FAILED: ") + failure.what());
        std::printf("%s\n", session.LogTail(20).c_str());
    }
    e2e::RunProgram({"rm", "-rf", options.mRunFolder}, {});
    return result;
}

// Copies per second of the 800 x 600 screen's bytes.
double MemcpyFps()
{
    std::vector<uint32_t> from(800 * 600, 0xFF123456u), to(from.size());
    const int copies = 500;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < copies; ++i)
    {
        from[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    volatile uint32_t sink = to[static_cast<size_t>(copies) - 1];
    (void)sink;
    return copies / seconds;
}

std::string GameBeside(const char* argv0)
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    std::string self = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string(argv0);
    return self.substr(0, self.find_last_of('/') + 1) + "gravemont";
}
} // namespace

int main(int, char** argv)
{
    const std::string game = GameBeside(argv[0]);
    const PathResult threeD = Play(game, false);
    const PathResult software = Play(game, true);
    const double floor = MemcpyFps();

    auto fps = [](const PathResult& result, const std::string& kind)
    {
        return result.mFps.count(kind) != 0 ? gmbench::Format("%.0f fps", result.mFps.at(kind))
                                            : std::string("-");
    };
    const std::string floorCell = gmbench::Format("%.0f fps", floor);
    std::printf("\n%-24s %14s %14s %14s\n", "screen (whole redraws)", "3D", "software", "memcpy");
    std::vector<std::string> kinds = threeD.mOrder;
    for (const std::string& kind : software.mOrder)
        if (threeD.mFps.count(kind) == 0)
            kinds.push_back(kind);
    for (const std::string& kind : kinds)
    {
        std::printf("%-24s %14s %14s %14s\n", kind.c_str(), fps(threeD, kind).c_str(),
                    fps(software, kind).c_str(), floorCell.c_str());
        gmbench::WriteSummaryLine({"Game screen " + kind, "sw " + fps(software, kind),
                                   "3D " + fps(threeD, kind), floorCell, "-", "-", ""});
    }
    const std::string menu =
        threeD.mStartToMenu < 0 ? std::string("-") : gmbench::Format("%.2f s", threeD.mStartToMenu);
    std::printf("%-24s %14s\n", "start to menu", menu.c_str());
    gmbench::WriteSummaryLine(
        {"Game start to menu (3D)", menu, "-", "-", "-", "-", threeD.mStartToMenu < 0 ? "NO MENU" : ""});
    return kinds.empty() ? 1 : 0;
}
