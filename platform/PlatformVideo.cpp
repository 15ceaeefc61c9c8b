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

// The desktops a display can be named for in the environment, in the order they are tried, and the SDL
// driver that shows windows on each.
struct Desktop
{
    const char* mVariable;
    const char* mDriver;
};
constexpr Desktop kDesktops[] = {{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}};

// The display the environment names for the desktop, or null when it names none.
const char* NamedDisplay(const Desktop& desktop)
{
    const char* display = std::getenv(desktop.mVariable);
    return display != nullptr && display[0] != '\0' ? display : nullptr;
}

// SDL's drivers that open no window a person can see.
bool DrawsNowhere(const char* driver)
{
    for (const char* unseen : {"dummy", "evdev", "offscreen"})
        if (driver != nullptr && SDL_strcasecmp(driver, unseen) == 0)
            return true;
    return false;
}

// Whether SDL_VIDEODRIVER (a name or a comma-separated list of names) asks for the driver.
bool AskedFor(const char* asked, const char* driver)
{
    if (asked == nullptr || driver == nullptr)
        return false;
    const std::string list = asked;
    size_t begin = 0;
    while (begin <= list.size())
    {
        size_t end = list.find(',', begin);
        if (end == std::string::npos)
            end = list.size();
        if (SDL_strcasecmp(list.substr(begin, end - begin).c_str(), driver) == 0)
            return true;
        begin = end + 1;
    }
    return false;
}

// The displays named in the environment, as "DISPLAY=:0; WAYLAND_DISPLAY=wayland-0".
std::string DisplaysNamed()
{
    std::string named;
    for (const Desktop& desktop : kDesktops)
    {
        const char* display = NamedDisplay(desktop);
        if (display == nullptr)
            continue;
        if (!named.empty())
            named += "; ";
        named += std::string(desktop.mVariable) + "=" + display;
    }
    return named.empty() ? "none named" : named;
}

void ReportNoDesktop(const std::string& what)
{
    std::fprintf(stderr, "%s: cannot open the display (%s): it needs a desktop session\n",
                 program_invocation_short_name, what.c_str());
}

// Starts SDL on a driver that shows windows on the desktop named in the environment: X11 for DISPLAY, then
// Wayland for WAYLAND_DISPLAY. Left to itself SDL would go on to drivers that draw nowhere when the display
// named does not answer. When neither starts, one line names each display tried with SDL's reason.
bool StartDesktopDriver()
{
    std::string failures;
    for (const Desktop& desktop : kDesktops)
    {
        const char* display = NamedDisplay(desktop);
        if (display == nullptr)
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
            // Above SDL_VIDEODRIVER, which SDL would otherwise prefer to a hint even when it is empty.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, desktop.mDriver, SDL_HINT_OVERRIDE);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0)
            {
                const char* started = SDL_GetCurrentVideoDriver();
                if (started != nullptr && SDL_strcasecmp(started, desktop.mDriver) == 0)
                    return true;
                reason = std::string("SDL started its ") + (started != nullptr ? started : "unknown") +
                         " driver instead";
                SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            }
            else
                reason = SDL_GetError();
        }
        if (!failures.empty())
            failures += "; ";
        failures += std::string(desktop.mVariable) + "=" + display + ": " + reason;
    }
    ReportNoDesktop(failures);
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
        // A driver that shows nothing runs only when asked for by its name.
        const char* started = SDL_GetCurrentVideoDriver();
        if (DrawsNowhere(started) && !AskedFor(driver, started))
        {
            ReportNoDesktop(DisplaysNamed() + ": SDL started its " + started +
                            " driver, which shows no window");
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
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
    for (const Desktop& desktop : kDesktops)
        if (NamedDisplay(desktop) != nullptr)
            return true;
    return false;
}
} // namespace Platform
