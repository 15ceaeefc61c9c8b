// One run of the real game for the end-to-end player: its own virtual X display (or the current one), a
// fresh home folder with the game's settings file, the game started with the state report on, and the
// helpers a script needs: waiting for what the report says, pausing while the game keeps running, frames,
// restarts after a kill, and the checks that the game is alive and that no sanitizer has spoken.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "e2e/GameProcess.h"
#include "e2e/GameWindow.h"
#include "e2e/Report.h"
#include "e2e/VirtualDisplay.h"

namespace e2e
{
// A step of a script that did not happen: the message says which and why.
class Failure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The name the player types into the name prompt, and of the profile a later-level start is given.
constexpr const char* kPlayerName = "Alice";

struct SessionOptions
{
    std::string mGame;       // the game's executable
    std::string mRunFolder;  // everything of the run goes here: home/, game.log, state, frames
    bool mOwnDisplay = true; // a virtual X server of the run's own; else $DISPLAY
    bool mSoftware = false;  // switch the display to the software path once the game runs
    std::string mLabel;      // printed before every note ("3d", "software")
    // The level (1 to 15) the play starts on: above 1, the fresh home folder holds a profile of
    // kPlayerName on that level, its last player, so that the main menu's Play continues there.
    int mStartLevel = 1;
    // How many times faster than the wall clock the game's time runs (GRAVEMONT_CLOCK_FACTOR, 1 to 100):
    // the game makes the same updates with less waiting between them.
    int mClockFactor = 1;
    // The data folder the game is given (GRAVEMONT_DATA); empty: the one beside the game.
    std::string mDataFolder;
};

// The bytes of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// A transition of the game (a fade, a logo, the elevator) is on screen.
bool TransitionShown(const Report& report);
// What the report shows: the classes of the top widgets and of the board's screens, and the modal widget.
std::string ScreenSignature(const Report& report);

class Session
{
public:
    explicit Session(SessionOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Makes the fresh home folder with the game's settings (and the profile of a later start level), for
    // a script that writes files of its own there before the first start; Start does it otherwise.
    void PrepareHome();
    // Starts the game (the first start makes the home folder and the settings) and waits for its window;
    // with mSoftware, switches the display to the software path by the debug keys.
    void Start();
    // SIGTERM and the wait for a clean end (status 0); a failure otherwise.
    void Stop();
    // SIGKILL and the wait for the end.
    void Kill();

    // Reads the report afresh (the last readable one stays when the file is being replaced).
    const Report& Poll();
    // How long ago the report file was last written, in milliseconds (what the game did since then is not
    // in it yet); 0 when that cannot be told.
    double ReportAgeMs() const;
    const Report& Last() const { return mReport; }
    // Polls until the condition holds; a failure naming what was awaited after timeoutMs.
    const Report& WaitFor(const std::string& what, const std::function<bool(const Report&)>& condition,
                          int timeoutMs = 30000);
    // Sleeps while checking that the game is alive.
    void Pause(int ms);
    // Waits while that many milliseconds of the game's own time pass (a hundredth of them in updates, as
    // its reports show), checking that it is alive; never longer than that many milliseconds of real time,
    // so that a game whose reports stand still does not stop the wait.
    void PauseGame(int ms);
    // Milliseconds of the game's time as real milliseconds, at the clock factor (at least 1 when ms is).
    int RealMs(int ms) const;
    // A failure when the game has ended or a sanitizer has reported.
    void CheckAlive();

    // A capture of the window, a failure when it cannot be read.
    Frame Capture();
    // Waits (at most timeoutMs) until no screen transition plays, then captures the given number of frames
    // a quarter of a second of the game's time apart and keeps the last one in *frame, with the boxes of
    // what moved meanwhile (particles, blinking, the clock). False when the screen changed during the
    // capture (the report shows other screens or a transition came); a failure when no transition ended in
    // time.
    bool CaptureSettled(Frame* frame, std::vector<std::vector<int>>* moving, int frames = 5,
                        int timeoutMs = 15000);

    // Writes a command for the game's state report.
    void Command(const std::string& command);

    GameWindow& Window() { return mWindow; }
    // The X display the game runs on (":N").
    const std::string& DisplayName() const { return mDisplayName; }
    GameProcess& Process() { return mProcess; }
    const SessionOptions& Options() const { return mOptions; }
    // The per-user folder of the game ("<home>/data/Quarnel Games/Gravemont/").
    std::string UserFolder() const;
    std::string SettingsPath() const;
    // Seconds since the session was made.
    double Elapsed() const;
    // Elapsed() when the game was last started.
    double StartedAt() const { return mStartedAt; }
    void Note(const std::string& text) const;
    // The last lines of the game's output.
    std::string LogTail(int lines) const;
    // The lines of the game's output that a sanitizer or a failed assertion wrote; empty when none.
    std::string SanitizerLines() const;

private:
    void WaitForWindow();
    void SwitchToSoftware();
    // The real time between two looks at the report: 50 ms, divided by the clock factor, at least 5 ms.
    int PollMs() const;

    SessionOptions mOptions;
    std::unique_ptr<VirtualDisplay> mDisplay;
    std::string mDisplayName;
    GameProcess mProcess;
    GameWindow mWindow;
    Report mReport;
    bool mHomeReady = false;
    std::chrono::steady_clock::time_point mStart;
    double mStartedAt = 0;
};
} // namespace e2e
