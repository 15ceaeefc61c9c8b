// Start-up of SDL's video subsystem and the headless test.
#include "PlatformVideo.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <errno.h>

namespace Platform
{
namespace
{
int gVideoState = 0; // 0 not tried, 1 ready, -1 failed

// Starts SDL on a driver that shows windows on the desktop named in the environment: X11 for DISPLAY, then
// Wayland for WAYLAND_DISPLAY. Left to itself SDL would go on to drivers that draw nowhere when the display
// named does not answer. When neither starts, one line names each display tried with SDL's reason.
bool StartDesktopDriver()
{
    struct Desktop
    {
        const char* mVariable;
        const char* mDriver;
    };
    const Desktop desktops[] = {{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}};
    std::string failures;
    for (const Desktop& desktop : desktops)
    {
        const char* display = std::getenv(desktop.mVariable);
        if (display == nullptr || display[0] == '\0')
            continue;
        std::string reason;
        // A Wayland display named relative to the runtime folder cannot be reached without one; the Wayland
        // library would print a line of its own on trying.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (std::strcmp(desktop.mDriver, "wayland") == 0 && display[0] != '/' &&
            (runtime == nullptr || runtime[0] == '\0'))
            reason = "XDG_RUNTIME_DIR is not set";
        else
        {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, desktop.mDriver);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0)
                return true;
            reason = SDL_GetError();
        }
        if (!failures.empty())
            failures += "; ";
        failures += std::string(desktop.mVariable) + "=" + display + ": " + reason;
    }
    std::fprintf(stderr, "%s: cannot open the display (%s): it needs a desktop session\n",
                 program_invocation_short_name, failures.c_str());
    return false;
}
} // namespace

bool InitVideo()
{
    if (gVideoState != 0)
        return gVideoState > 0;
    // Without a display named, SDL would fall back to a driver that draws nowhere, and the program would run
    // unseen. A driver asked for by name (a test's) is used as asked.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool driverNamed = driver != nullptr && driver[0] != '\0';
    if (!HaveDisplay() && !driverNamed)
    {
        std::fprintf(stderr,
                     "%s: no display found (DISPLAY and WAYLAND_DISPLAY are not set): it needs a desktop "
                     "session\n",
                     program_invocation_short_name);
        gVideoState = -1;
        return false;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (driverNamed)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        {
            std::fprintf(stderr, "platform: cannot start video: %s\n", SDL_GetError());
            gVideoState = -1;
            return false;
        }
    }
    else if (!StartDesktopDriver())
    {
        gVideoState = -1;
        return false;
    }
    SDL_StartTextInput();
    // SDL is left running until the process ends: the system closes its connections then. Quitting it from
    // an exit handler would unload the OpenGL driver first, and the driver's own records would then show up
    // as lost memory in leak checks.
    gVideoState = 1;
    return true;
}

bool IsVideoReady()
{
    return gVideoState > 0;
}

bool IsHeadless()
{
    const char* value = std::getenv("GRAVEMONT_HEADLESS");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

bool HaveDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}
} // namespace Platform
