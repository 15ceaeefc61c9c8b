// A run of the game for the end-to-end player.
#include "e2e/Session.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace e2e
{
namespace
{
// The window is searched for by this exact title together with the game's process id, so a
// different title in the game keeps WaitForWindow from ever finding it.
const char* const kTitle = "Gravemont - 1.1";

// Creates each parent of path in turn and then path itself, ignoring every mkdir error such as an
// existing folder; the search starts at index 1 so a leading slash never makes mkdir try the root.
// Example: "a/b/c" makes "a", then "a/b", then "a/b/c".
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
    mkdir(path.c_str(), 0700);
}
} // namespace

// An unopenable file gives an empty string, so callers treat a missing log as one with nothing in
// it.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file)
        text << file.rdbuf();
    return text.str();
}

// CaptureSettled waits for this to become false before capturing and checks it again afterwards.
bool TransitionShown(const Report& report)
{
    for (const char* transition : {"Transitions::FadeTransition", "Transitions::DevPubTransition",
                                   "Transitions::ElevatorTransition", "Transitions::LevelUpElevator"})
        if (report.Has(transition))
            return true;
    return false;
}

// The modal name followed by the classes of visible widgets at depth 0 or 1, in report order; two
// reports with equal signatures count as the same screen. Example: modal "M" with visible top
// widgets A and B gives "M A B".
std::string ScreenSignature(const Report& report)
{
    std::string signature = report.Modal();
    for (const ReportWidget& widget : report.Widgets())
        if (widget.mDepth <= 1 && widget.mVisible)
            signature += " " + widget.mClass;
    return signature;
}

Session::Session(SessionOptions options)
    : mOptions(std::move(options)), mStart(std::chrono::steady_clock::now())
{
}

// A game still running here is killed outright, and the wait is bounded so the destructor cannot
// hang.
Session::~Session()
{
    if (mProcess.Running())
    {
        mProcess.Signal(SIGKILL);
        mProcess.WaitEnd(5000);
    }
}

std::string Session::UserFolder() const
{
    return mOptions.mRunFolder + "/home/data/Quarnel Games/Gravemont/";
}

std::string Session::SettingsPath() const
{
    return mOptions.mRunFolder + "/home/config/gravemont/settings";
}

double Session::Elapsed() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
}

void Session::Note(const std::string& text) const
{
    std::printf("[%7.1f s] %s%s%s\n", Elapsed(), mOptions.mLabel.c_str(), mOptions.mLabel.empty() ? "" : ": ",
                text.c_str());
    std::fflush(stdout);
}

void Session::PrepareHome()
{
    MakeFolders(mOptions.mRunFolder + "/home/config/gravemont");
    MakeFolders(mOptions.mRunFolder + "/home/data");
    // Windowed, so that the frame read back is the game's 800 x 600 picture itself, unscaled.
    std::ofstream settings(SettingsPath(), std::ios::trunc);
    settings << "[SOFTWARE\\Quarnel Games\\Gravemont]\nScreenMode=00000000\n";
    // A start level of 1 or less writes neither LastUser nor a profile.
    if (mOptions.mStartLevel > 1)
    {
        // The stored settings hold their values as hexadecimal bytes.
        std::string name;
        // Each byte becomes two lowercase hex digits, so "Ab" is stored as "4162".
        for (const char* c = kPlayerName; *c != '\0'; ++c)
        {
            char hex[3];
            // The buffer holds two digits and the terminator; the cast keeps bytes above 127 from
            // being sign-extended into more than two digits.
            std::snprintf(hex, sizeof(hex), "%02x", static_cast<unsigned char>(*c));
            name += hex;
        }
        settings << "LastUser=" << name << "\n";
        MakeFolders(UserFolder() + "users");
        std::ofstream profile(UserFolder() + "users/" + kPlayerName + ".xml", std::ios::trunc);
        // The profile stores the level before the one to start at: a start level of 3 writes
        // current_level="2".
        profile << "<Profile>\n\t<User current_level=\"" << mOptions.mStartLevel - 1 << "\" name=\""
                << kPlayerName << "\" hints_on=\"TRUE\" time=\"0\"/>\n</Profile>\n";
    }
    mHomeReady = true;
}

// With mOwnDisplay a 1024 x 768 virtual display is started once and reused by later Starts;
// otherwise DISPLAY must be set and non-empty. A restart reuses the display, window handle and
// home folder.
void Session::Start()
{
    if (mOptions.mOwnDisplay && !mDisplay)
    {
        mDisplay = std::make_unique<VirtualDisplay>();
        std::string error;
        if (!mDisplay->Start(1024, 768, &error))
            throw Failure(error);
        mDisplayName = mDisplay->Name();
    }
    else if (!mOptions.mOwnDisplay)
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0')
            throw Failure("no X display");
        mDisplayName = display;
    }
    if (!mWindow.Found() && !mWindow.Open(mDisplayName))
        throw Failure("cannot open the display " + mDisplayName);
    if (!mHomeReady)
        PrepareHome();

    const std::string home = mOptions.mRunFolder + "/home";
    // The report of a game that was killed must not be read as the new game's.
    std::remove((mOptions.mRunFolder + "/state").c_str());
    // Reset so that Poll compares the new game's text with an empty report rather than with the
    // last text of the game that was killed.
    mReport = Report();
    std::vector<std::string> environment = {
        "HOME=" + home,
        "XDG_CONFIG_HOME=" + home + "/config",
        "XDG_DATA_HOME=" + home + "/data",
        "DISPLAY=" + mDisplayName,
        "GRAVEMONT_STATE_REPORT=" + mOptions.mRunFolder + "/state",
        "GRAVEMONT_HEADLESS=1",
        "LIBGL_ALWAYS_SOFTWARE=1",
        // Both runs of a script deal the same random rooms and boards.
        "GRAVEMONT_SEED=1",
    };
    // The dummy driver is added only when the tool's own environment names none.
    if (std::getenv("SDL_AUDIODRIVER") == nullptr)
        environment.push_back("SDL_AUDIODRIVER=dummy");
    // A clock factor of 1 or less adds nothing, leaving the game at its normal speed.
    if (mOptions.mClockFactor > 1)
        environment.push_back("GRAVEMONT_CLOCK_FACTOR=" + std::to_string(mOptions.mClockFactor));
    if (!mOptions.mDataFolder.empty())
        environment.push_back("GRAVEMONT_DATA=" + mOptions.mDataFolder);
    mStartedAt = Elapsed();
    if (!mProcess.Start(mOptions.mGame, environment, mOptions.mRunFolder + "/game.log"))
        throw Failure("cannot start " + mOptions.mGame);
    Note("game started (pid " + std::to_string(mProcess.Pid()) + ")");
    // Start returns only once the window is found and focused and a first report has been read.
    WaitForWindow();
    if (mOptions.mSoftware)
        SwitchToSoftware();
}

// The old handle is forgotten first so a previous game's window is never reused; each 100 ms round
// also checks the game is alive, so a crash reports its cause instead of a timeout.
void Session::WaitForWindow()
{
    mWindow.Forget();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!mWindow.Find(mProcess.Pid(), kTitle))
    {
        CheckAlive();
        if (std::chrono::steady_clock::now() > deadline)
            throw Failure("the game's window did not appear");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    mWindow.Focus();
    // A report whose Update() is below zero counts as not yet written.
    WaitFor(
        "the first state report", [](const Report& r) { return r.Update() >= 0; }, 60000);
}

void Session::SwitchToSoftware()
{
    // The debug keys (Control+Alt+D) and their display switch (Shift+F8), once the title screen is up and
    // before loading has gone far; the debug keys are switched off again afterwards.
    WaitFor(
        "the title screen", [](const Report& r) { return r.Has("Vexa::TitleScreen"); }, 60000);
    mWindow.Key("ctrl+alt+d");
    mWindow.Key("shift+F8");
    WaitFor(
        "the software display path", [](const Report& r) { return !r.Is3D(); }, 20000);
    mWindow.Key("ctrl+alt+d");
    Note("display switched to the software path");
}

// The sanitizer lines are checked before the exit status, so when both are bad the failure shows
// the sanitizer's report.
void Session::Stop()
{
    mProcess.Signal(SIGTERM);
    if (!mProcess.WaitEnd(60000))
        throw Failure("the game did not end within a minute of SIGTERM");
    const std::string sanitizer = SanitizerLines();
    if (!sanitizer.empty())
        throw Failure("sanitizer report:\n" + sanitizer);
    if (!mProcess.EndedCleanly())
    {
        // The leak checker stops every thread of the ending game with a tracer of its own; now and then
        // that tracer itself crashes (its "fatal error" ends the game with SIGABRT) and no leak check is
        // made. That is a failure of the checking tool, not of the game: it is noted, not failed.
        const std::string log = ReadWholeFile(mOptions.mRunFolder + "/game.log");
        // The end is forgiven only when both messages appear in the log; any other unclean end
        // throws.
        if (log.find("Tracer caught signal") == std::string::npos ||
            log.find("LeakSanitizer has encountered a fatal error") == std::string::npos)
            throw Failure("the game ended with " + mProcess.EndDescription() + " after SIGTERM");
        Note("the leak checker's own tracer crashed at the game's end; no leak check was made");
    }
    mWindow.Forget();
}

// Unlike Stop, neither the exit status, the log nor the success of the 10 s wait is checked.
void Session::Kill()
{
    mProcess.Signal(SIGKILL);
    mProcess.WaitEnd(10000);
    mWindow.Forget();
}

// A missing file gives empty text; unchanged or unparsable text leaves the previous report in
// place, so callers always get the last good one.
const Report& Session::Poll()
{
    // The game rewrites the file every few updates; a text already read is not parsed again.
    std::ifstream file(mOptions.mRunFolder + "/state", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    Report report;
    if (text.str() != mReport.Text() && report.Parse(text.str()))
        mReport = std::move(report);
    return mReport;
}

// Uses wall-clock time because st_mtim is wall-clock; a failed stat or clock read gives 0, and
// negative ages from clock skew are clamped to 0.
double Session::ReportAgeMs() const
{
    struct stat info;
    struct timespec now;
    if (stat((mOptions.mRunFolder + "/state").c_str(), &info) != 0 ||
        clock_gettime(CLOCK_REALTIME, &now) != 0)
        return 0;
    const double age = static_cast<double>(now.tv_sec - info.st_mtim.tv_sec) * 1000.0 +
                       static_cast<double>(now.tv_nsec - info.st_mtim.tv_nsec) / 1e6;
    return std::max(0.0, age);
}

// Liveness is checked before each poll, and the deadline only after a failed check, so a condition
// already met returns even past the deadline. The returned reference is mReport itself and changes
// on the next Poll.
const Report& Session::WaitFor(const std::string& what, const std::function<bool(const Report&)>& condition,
                               int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        CheckAlive();
        const Report& report = Poll();
        if (report.Update() >= 0 && condition(report))
            return report;
        if (std::chrono::steady_clock::now() > deadline)
            throw Failure("timed out waiting for " + what);
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMs()));
    }
}

void Session::Pause(int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline)
    {
        CheckAlive();
        // Steps of at most 100 ms let a game that dies during the pause be noticed within one
        // step.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 100)));
    }
}

// With a clock factor above 1, waits for ms / 10 more updates, a count that assumes 10 ms per
// update, capped by ms of real time. Example: ms 250 at update 1000 waits for update 1025 or for
// 250 real ms.
void Session::PauseGame(int ms)
{
    if (mOptions.mClockFactor <= 1)
    {
        Pause(ms);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    const long until = Poll().Update() + ms / 10;
    for (;;)
    {
        CheckAlive();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, PollMs())));
        if (Poll().Update() >= until || std::chrono::steady_clock::now() >= deadline)
            return;
    }
}

// Positive values are divided by the clock factor but never drop below 1; zero and negatives pass
// through. Example: 250 with factor 4 gives 62.
int Session::RealMs(int ms) const
{
    return ms > 0 ? std::max(1, ms / std::max(1, mOptions.mClockFactor)) : ms;
}

int Session::PollMs() const
{
    // Factor 4 gives 12 ms; factor 20 gives 2, raised to 5.
    return std::clamp(50 / std::max(1, mOptions.mClockFactor), 5, 50);
}

// Throws when the game has ended, or as soon as the log holds a sanitizer line while it still
// runs.
void Session::CheckAlive()
{
    if (!mProcess.Running())
        throw Failure("the game ended (" + mProcess.EndDescription() + ")\n" + SanitizerLines());
    const std::string sanitizer = SanitizerLines();
    if (!sanitizer.empty())
    {
        // The sanitizer ends the game once its report (with the symbolised stack) is written.
        mProcess.WaitEnd(60000);
        throw Failure("sanitizer report:\n" + sanitizer);
    }
}

Frame Session::Capture()
{
    Frame frame;
    if (!mWindow.Capture(&frame))
        throw Failure("the window could not be read back");
    return frame;
}

// A changed screen or a new transition returns false, leaving frame and moving untouched so the
// caller can retry; a count below 1 is taken as 1. Otherwise moving gets the boxes that
// MovingBoxes finds across all captures and frame gets the last capture.
bool Session::CaptureSettled(Frame* frame, std::vector<std::vector<int>>* moving, int count, int timeoutMs)
{
    const Report& settled = WaitFor(
        "the end of the screen transition", [](const Report& r) { return !TransitionShown(r); }, timeoutMs);
    const std::string before = ScreenSignature(settled);
    long presented = settled.Presents();
    std::vector<Frame> frames;
    // Each capture waits for a frame presented after the last look: the game draws after several updates
    // when it is busy, and a still screen is presented again at least once a second of its time.
    for (int i = 0; i < std::max(1, count); ++i)
    {
        // 250 ms of game time between captures gives moving parts time to move.
        PauseGame(250);
        presented =
            WaitFor(
                "a frame presented", [&](const Report& r) { return r.Presents() > presented; }, timeoutMs)
                .Presents();
        frames.push_back(Capture());
    }
    const Report& after = Poll();
    if (TransitionShown(after) || ScreenSignature(after) != before)
        return false;
    *moving = MovingBoxes(frames);
    *frame = frames.back();
    return true;
}

// Writing a temporary file and renaming it over the command file keeps the game from reading a
// half-written command; an unread command is replaced.
void Session::Command(const std::string& command)
{
    const std::string path = mOptions.mRunFolder + "/state.cmd";
    {
        std::ofstream file(path + ".tmp", std::ios::trunc);
        file << command << '\n';
    }
    std::rename((path + ".tmp").c_str(), path.c_str());
}

std::string Session::LogTail(int lines) const
{
    const std::string text = ReadWholeFile(mOptions.mRunFolder + "/game.log");
    // Back from the end over lines + 1 line breaks (the last one ends the last line).
    size_t start = text.size();
    for (int i = 0; i <= lines; ++i)
    {
        if (start == 0)
            return text;
        start = text.rfind('\n', start - 1);
        if (start == std::string::npos)
            return text;
    }
    return text.substr(start + 1);
}

// Each matching line is added once even if it holds several marks, in log order; the result is
// empty when none match.
std::string Session::SanitizerLines() const
{
    static const char* const kMarks[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                         "runtime error:", "WARNING: ThreadSanitizer", "failed assertion"};
    std::istringstream text(ReadWholeFile(mOptions.mRunFolder + "/game.log"));
    std::string line, found;
    while (std::getline(text, line))
        for (const char* mark : kMarks)
            if (line.find(mark) != std::string::npos)
            {
                found += line + "\n";
                break;
            }
    return found;
}
} // namespace e2e
