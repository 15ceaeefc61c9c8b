// The game as a child process of the player: started with its environment, watched, measured (resident
// memory) and ended by a signal.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e
{
class GameProcess
{
public:
    GameProcess() = default;
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    // Kills a game still running.
    ~GameProcess();

    // Starts the program with the given "NAME=value" environment additions; its output is appended to
    // logPath. False when it could not be started.
    bool Start(const std::string& program, const std::vector<std::string>& environment,
               const std::string& logPath);
    // True while the process has not ended (an ended one is reaped here).
    bool Running();
    // After the end: a description such as "exit status 0" or "signal 6".
    std::string EndDescription() const;
    // The process ended with exit status 0.
    bool EndedCleanly() const;
    void Signal(int signal);
    // Waits at most timeoutMs for the end; true when ended.
    bool WaitEnd(int timeoutMs);
    // Resident set size in kilobytes, or -1 when unknown.
    long ResidentKb() const;
    pid_t Pid() const { return mPid; }

private:
    pid_t mPid = -1;
    bool mEnded = false;
    int mStatus = 0;
};
} // namespace e2e
