// The game's process: spawn, reap, signals and /proc figures.
#include "e2e/GameProcess.h"

#include <csignal>
#include <fstream>
#include <sys/wait.h>

#include "e2e/Spawn.h"

namespace e2e
{
GameProcess::~GameProcess()
{
    // Kills only a child that has not yet been reaped. It then waits up to 5 seconds so the
    // process is reaped before the object goes.
    if (mPid > 0 && Running())
    {
        Signal(SIGKILL);
        WaitEnd(5000);
    }
}

bool GameProcess::Start(const std::string& program, const std::vector<std::string>& environment,
                        const std::string& logPath)
{
    // Clears the previous run's end state so that one object can start the game again.
    mEnded = false;
    mStatus = 0;
    mPid = SpawnProgram({program}, environment, logPath);
    return mPid > 0;
}

bool GameProcess::Running()
{
    if (mPid <= 0 || mEnded)
        return false;
    // A timeout of 0 makes this a poll. When the child has ended, its status is kept for
    // EndDescription and EndedCleanly.
    if (WaitChild(mPid, 0, &mStatus))
        mEnded = true;
    return !mEnded;
}

std::string GameProcess::EndDescription() const
{
    if (!mEnded)
        return "still running";
    // A normal exit is checked before a death by signal; any other status is reported only as
    // "ended".
    if (WIFEXITED(mStatus))
        return "exit status " + std::to_string(WEXITSTATUS(mStatus));
    if (WIFSIGNALED(mStatus))
        return "signal " + std::to_string(WTERMSIG(mStatus));
    return "ended";
}

bool GameProcess::EndedCleanly() const
{
    return mEnded && WIFEXITED(mStatus) && WEXITSTATUS(mStatus) == 0;
}

void GameProcess::Signal(int signal)
{
    // After the reap, the process id may be reused by another process, so an ended game gets no
    // signal.
    if (mPid > 0 && !mEnded)
        kill(mPid, signal);
}

bool GameProcess::WaitEnd(int timeoutMs)
{
    if (mPid <= 0 || mEnded)
        return true;
    // Waits for the end at most once, as configured by timeoutMs. A process already reaped by
    // Running returns true at once.
    if (WaitChild(mPid, timeoutMs, &mStatus))
        mEnded = true;
    return mEnded;
}

long GameProcess::ResidentKb() const
{
    // Scans the words of /proc/<pid>/status for the "VmRSS:" label and reads the number after it.
    // A missing file or label yields -1.
    std::ifstream status("/proc/" + std::to_string(mPid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:")
        {
            long kb = -1;
            status >> kb;
            return kb;
        }
    return -1;
}
} // namespace e2e
