// One run of the game's application object as the program runs it, printing at the end how many
// logical updates ran and for how long the main loop ran, for checking the update rate from outside.
//
// Usage: liferun   (ends on the window's close, SIGINT or SIGTERM)
#include <cstdio>

#include "shell/GameApp.h"

int main()
{
    Vexa::VexaAppBase* app = new Vexa::GameApp();
    app->Init();
    const uint32_t start = GetTickCount();
    app->Start();
    std::printf("updates=%d ms=%u\n", app->mUpdateCount, GetTickCount() - start);
    std::fflush(stdout);
    delete app;
    return 0;
}
