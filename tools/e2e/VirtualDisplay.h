// A virtual X server of the player's own (Xvfb on a free display number), so that each run has a screen
// to itself: no other window covers the game while its frames are read back, and runs can go side by side.
#pragma once

#include <string>
#include <sys/types.h>

namespace e2e
{
class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    // Ends the server.
    ~VirtualDisplay();

    // Starts the server with one screen of width x height at 24 bits; false (and the reason in *error)
    // when it did not come up within 20 seconds.
    bool Start(int width, int height, std::string* error);

    // The DISPLAY value of the server (":N").
    const std::string& Name() const { return mName; }

private:
    pid_t mPid = -1;
    std::string mName;
};
} // namespace e2e
