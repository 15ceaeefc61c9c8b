// Xvfb started with -displayfd: the server writes its display number to the pipe once it accepts clients.
#include "e2e/VirtualDisplay.h"

#include <csignal>
#include <poll.h>
#include <unistd.h>

#include "e2e/Spawn.h"

namespace e2e
{
// Only a started server is ended: SIGTERM, then up to 5 s for it to exit, then SIGKILL and up to 5
// s more.
VirtualDisplay::~VirtualDisplay()
{
    if (mPid > 0)
    {
        kill(mPid, SIGTERM);
        int status = 0;
        if (!WaitChild(mPid, 5000, &status))
        {
            kill(mPid, SIGKILL);
            WaitChild(mPid, 5000, &status);
        }
    }
}

bool VirtualDisplay::Start(int width, int height, std::string* error)
{
    int fds[2];
    // The write end goes to Xvfb as its descriptor 3; the read end stays here.
    if (pipe(fds) != 0)
    {
        *error = "no pipe for the X server";
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    mPid = SpawnProgram({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-ac"}, {},
                        "", fds[1]);
    // The parent's copy of the write end is closed, so that a read sees end of file once Xvfb
    // closes its copy or exits.
    close(fds[1]);
    if (mPid < 0)
    {
        close(fds[0]);
        *error = "Xvfb could not be started";
        return false;
    }
    std::string number;
    pollfd poller = {fds[0], POLLIN, 0};
    // One byte per read, until a newline, end of file, a failed read or 20 s with nothing to read.
    while (poll(&poller, 1, 20000) > 0)
    {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    // mPid stays set on this failure, so the destructor still ends the server.
    if (number.empty())
    {
        *error = "Xvfb did not report its display";
        return false;
    }
    mName = ":" + number;
    return true;
}
} // namespace e2e
