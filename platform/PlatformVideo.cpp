// Start-up of SDL's video subsystem and the headless test.
#include "PlatformVideo.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Platform
{
namespace
{
int gVideoState = 0; // 0 not tried, 1 ready, -1 failed
}

bool InitVideo()
{
    if (gVideoState != 0)
        return gVideoState > 0;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        std::fprintf(stderr, "platform: cannot start video: %s\n", SDL_GetError());
        gVideoState = -1;
        return false;
    }
    SDL_StartTextInput();
    // Ends SDL's connections (the session bus among them) when the program ends.
    std::atexit(SDL_Quit);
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
