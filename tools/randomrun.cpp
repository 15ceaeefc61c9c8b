// The random-input run of the real game (tools/e2e): random clicks on what the screen offers and anywhere,
// drags, wheel turns, keys and typed text, and focus changes, for a given number of minutes. To reach every
// screen, one action in four is the scripted player's next step instead, so the random input meets the
// menus, dialogs, hallway, rooms, hall and mini-games in turn. After every minute the run checks that the
// game is alive and no sanitizer has reported, and samples its resident memory; at the end the memory must
// have stopped growing after the first minutes (runs of four minutes or more).
//
//   randomrun [--minutes M] [--seed S] [--run FOLDER] [--game PATH] [--current-display] [--software]
//             [--clock-factor F]
//
// With --clock-factor F the game's time runs F times faster than the wall clock (1 to 100), and the pauses
// between actions are the game's time: the minutes are real, the game lives through more of its own time
// in them.
//
// The seed S (default 1) chooses every random action and the scripted player's own random choices; the
// game's random numbers have a fixed seed. The run prints its seed first, and a failure names the command
// that runs the same input again (as far as the game's timing lets the same input meet the same screens).
// Ends with status 0 when the game survived and its memory stayed flat, 1 otherwise.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "e2e/ScriptedPlayer.h"
#include "e2e/Session.h"
#include "e2e/Spawn.h"

namespace
{
std::string DefaultGame(const char* argv0)
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    std::string self = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string(argv0);
    return self.substr(0, self.find_last_of('/') + 1) + "gravemont";
}

// Widgets a person could press.
bool Pressable(const e2e::ReportWidget& widget)
{
    static const char* const kClasses[] = {
        "Vexa::ButtonWidget", "Vexa::HyperlinkWidget", "Vexa::DialogButton",
        "AnimatedButton",     "Vexa::Checkbox",        "Vexa::ListWidget",
        "ListWidgetEx",       "Vexa::EditWidget",      "Vexa::Slider"};
    for (const char* name : kClasses)
        if (e2e::ClassIs(widget.mClass, name))
            return widget.mVisible && !widget.mDisabled && widget.mWidth > 0 && widget.mHeight > 0;
    return false;
}

// The main menu's exit button would end the run by the player's choice; it is left alone.
bool IsQuit(const e2e::Report& report, int x, int y)
{
    const e2e::ReportWidget* exit = report.FindIn("GameScreens::MainMenu", "Vexa::ButtonWidget", 3);
    return exit != nullptr && x >= exit->mX && y >= exit->mY && x < exit->mX + exit->mWidth &&
           y < exit->mY + exit->mHeight;
}

class RandomRun
{
public:
    RandomRun(e2e::Session& session, unsigned seed)
        : mSession(session), mRandom(seed), mPlayer(session,
                                                    [seed]
                                                    {
                                                        e2e::PlayOptions options;
                                                        options.mEndless = true;
                                                        options.mMaxWaitMs = 2000;
                                                        options.mSeed = seed;
                                                        return options;
                                                    }())
    {
    }

    // One random action, or the scripted player's next step.
    void Act()
    {
        const e2e::Report report = mSession.Poll();
        e2e::GameWindow& window = mSession.Window();
        const int choice = Uniform(0, 99);
        if (choice < 25)
        {
            try
            {
                mPlayer.Advance();
            }
            catch (const e2e::Failure&)
            {
                // The random input may have moved the screen under the player's feet; only a game that
                // ended or a sanitizer report counts.
                mSession.CheckAlive();
            }
            return;
        }
        if (choice < 50)
        {
            std::vector<const e2e::ReportWidget*> targets;
            for (const e2e::ReportWidget& widget : report.Widgets())
                if (Pressable(widget) && !IsQuit(report, widget.CentreX(), widget.CentreY()))
                    targets.push_back(&widget);
            if (!targets.empty())
            {
                const e2e::ReportWidget* target =
                    targets[static_cast<size_t>(Uniform(0, static_cast<int>(targets.size()) - 1))];
                window.Click(target->mX + Uniform(0, std::max(0, target->mWidth - 1)),
                             target->mY + Uniform(0, std::max(0, target->mHeight - 1)),
                             Uniform(0, 5) == 0 ? 3 : 1);
                return;
            }
        }
        int x = Uniform(0, 799), y = Uniform(0, 599);
        if (IsQuit(report, x, y))
            return;
        if (choice < 68)
            window.Click(x, y, Uniform(0, 4) == 0 ? 3 : 1);
        else if (choice < 78)
        {
            int x1 = Uniform(0, 799), y1 = Uniform(0, 599);
            if (!IsQuit(report, x1, y1))
                window.Drag(x, y, x1, y1, Uniform(1, 6), mSession.RealMs(30));
        }
        else if (choice < 82)
        {
            window.Move(x, y);
            window.Click(x, y, Uniform(4, 5));
        }
        else if (choice < 92)
        {
            static const char* const kKeys[] = {"a",       "z",         "Q",      "7",     "space", "Return",
                                                "Escape",  "BackSpace", "Delete", "Tab",   "Left",  "Right",
                                                "Up",      "Down",      "Home",   "End",   "minus", "period",
                                                "shift+a", "ctrl+a",    "ctrl+c", "ctrl+v"};
            window.Key(kKeys[Uniform(0, static_cast<int>(std::size(kKeys)) - 1)]);
        }
        else if (choice < 95)
            window.Type("Bob 1");
        else
        {
            window.Unfocus();
            mSession.PauseGame(Uniform(100, 800));
            window.Focus();
        }
    }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(mRandom); }

    e2e::Session& mSession;
    std::mt19937 mRandom;
    e2e::ScriptedPlayer mPlayer;
};
} // namespace

int main(int argc, char** argv)
{
    e2e::SessionOptions options;
    options.mGame = DefaultGame(argv[0]);
    options.mRunFolder = "randomrun-run";
    options.mLabel = "random";
    int minutes = 1;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--minutes" && hasValue)
            minutes = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--seed" && hasValue)
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--run" && hasValue)
            options.mRunFolder = argv[++i];
        else if (arg == "--game" && hasValue)
            options.mGame = argv[++i];
        else if (arg == "--current-display")
            options.mOwnDisplay = false;
        else if (arg == "--software")
            options.mSoftware = true;
        else if (arg == "--clock-factor" && hasValue)
            options.mClockFactor = std::clamp(std::atoi(argv[++i]), 1, 100);
        else
        {
            std::fprintf(stderr, "usage: randomrun [--minutes M] [--seed S] [--run FOLDER] [--game PATH] "
                                 "[--current-display] [--software] [--clock-factor F]\n");
            return 2;
        }
    }
    if (e2e::RunProgram({"rm", "-rf", options.mRunFolder}, {}) != 0)
        return 2;

    const std::string again =
        std::string(argv[0]) + " --minutes " + std::to_string(minutes) + " --seed " + std::to_string(seed) +
        (options.mSoftware ? " --software" : "") +
        (options.mClockFactor != 1 ? " --clock-factor " + std::to_string(options.mClockFactor)
                                   : std::string());
    e2e::Session session(options);
    session.Note("seed " + std::to_string(seed));
    std::vector<long> resident;
    try
    {
        session.Start();
        RandomRun run(session, seed);
        for (int minute = 1; minute <= minutes; ++minute)
        {
            const double end = session.Elapsed() + 60.0;
            long actions = 0;
            while (session.Elapsed() < end)
            {
                run.Act();
                ++actions;
                session.PauseGame(50 + static_cast<int>(actions % 7) * 40);
            }
            session.CheckAlive();
            resident.push_back(session.Process().ResidentKb());
            session.Note("minute " + std::to_string(minute) + ": alive, " + std::to_string(actions) +
                         " actions, resident " + std::to_string(resident.back() / 1024) + " MB");
        }
        session.Stop();
    }
    catch (const std::exception& failure)
    {
        session.Note(std::string("FAILED: ") + failure.what());
        std::printf("---- last state report ----\n%s---- end of the game's output ----\n%s\n",
                    session.Last().Text().c_str(), session.LogTail(30).c_str());
        std::printf("the same input again: %s\n", again.c_str());
        return 1;
    }
    // Flat memory: after the first third of the run (at least two minutes of warming up), the resident
    // size may not grow by more than a tenth (or 16 MB, whichever is more).
    if (resident.size() >= 4)
    {
        const size_t warm = std::max<size_t>(2, resident.size() / 3);
        const long base = resident[warm - 1];
        const long last = resident.back();
        const long allowed = std::max(base / 10, 16L * 1024);
        std::printf("resident memory: %ld MB after %zu minutes, %ld MB at the end (allowed growth %ld MB)\n",
                    base / 1024, warm, last / 1024, allowed / 1024);
        if (last - base > allowed)
        {
            std::printf("FAILED: resident memory kept growing\nthe same input again: %s\n", again.c_str());
            return 1;
        }
    }
    session.Note("the game survived " + std::to_string(minutes) +
                 " minutes of random input and ended cleanly");
    return 0;
}
