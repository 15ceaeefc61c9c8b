// Child programs through posix_spawnp.
#include "e2e/Spawn.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The environment of this process, which each child's environment starts from.
extern char** environ;

namespace e2e
{
pid_t SpawnProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   const std::string& outputPath, int passFd)
{
    // Keyed by the text before the first '=', so an entry of `environment` replaces the inherited
    // one of the same name. A text without '=' keys on the whole text. The map owns the strings
    // that envp points into, so it must live until posix_spawnp returns.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text = *entry;
        variables[text.substr(0, text.find('='))] = text;
    }
    for (const std::string& text : environment)
        variables[text.substr(0, text.find('='))] = text;
    std::vector<char*> envp;
    for (auto& [name, text] : variables)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    // A copy, because the argv strings are const and posix_spawnp takes non-const char pointers.
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& arg : args)
        argp.push_back(arg.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads nothing: its standard input is /dev/null.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const char* output = outputPath.empty() ? "/dev/null" : outputPath.c_str();
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Standard error becomes a copy of descriptor 1, so it must follow the open of 1 to land in
    // the same file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The descriptor the child sees as 3, as in Xvfb's "-displayfd 3".
    if (passFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    // The child starts its own process group, so that a terminal's signals reach only the player.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Process group 0 means a new group whose id is the child's pid.
    posix_spawnattr_setpgroup(&attributes, 0);

    pid_t pid = -1;
    const int result = posix_spawnp(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number, not -1, so any non-zero result means no child.
    return result == 0 ? pid : -1;
}

int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    const pid_t pid = SpawnProgram(argv, environment, "");
    if (pid < 0)
        return -1;
    int status = 0;
    // A wait interrupted by a signal is retried; any other error gives -1.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A child ended by a signal gives -1, like one that never started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WaitChild(pid_t pid, int timeoutMs, int* status)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        // With WNOHANG, waitpid returns 0 while the child still runs.
        const pid_t result = waitpid(pid, status, WNOHANG);
        if (result == pid)
            return true;
        // An error other than EINTR, such as a pid already reaped, counts as ended, so the caller
        // does not wait out the timeout.
        if (result < 0 && errno != EINTR)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Checks every 20 ms, and at least once even with a timeout of 0.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
} // namespace e2e
