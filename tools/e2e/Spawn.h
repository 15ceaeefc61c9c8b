// Starting and waiting for child programs of the end-to-end player (the game, the virtual X server,
// xdotool), without a shell.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e
{
// Starts argv[0] (looked up in PATH when it has no slash). The child's environment is this process's with
// the given "NAME=value" entries added or replaced. Its standard output and error go to outputPath
// (appended) when not empty, else to /dev/null. When passFd is not -1 it becomes the child's descriptor 3.
// Returns the child's pid, or -1 when it could not be started.
pid_t SpawnProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   const std::string& outputPath, int passFd = -1);

// Runs a program to its end; its exit status, or -1 when it could not be started or did not exit normally.
int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

// Waits for the child for at most timeoutMs; true when it has ended (its raw wait status in *status).
bool WaitChild(pid_t pid, int timeoutMs, int* status);
} // namespace e2e
