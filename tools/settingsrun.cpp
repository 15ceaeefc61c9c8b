// One run of the application object's stored settings, for checking what a later run sees: reads
// the standard settings as start-up does, prints them, applies the given changes, then ends either
// cleanly (writing the settings) or as a crash would (without writing them).
//
// Usage: settingsrun REGKEY clean|crash [music=V] [sfx=V] [mute=N] [windowed=0|1] [x=N] [y=N] [vsync=0|1]
#include "app/VexaAppBase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[2], "clean") != 0 && std::strcmp(argv[2], "crash") != 0))
    {
        std::fprintf(stderr, "usage: settingsrun REGKEY clean|crash [name=value ...]\n");
        return 2;
    }
    Vexa::VexaAppBase* app = new Vexa::VexaAppBase();
    app->mRegKey = argv[1];
    app->ReadFromRegistry();
    std::printf("graceful=%d\nmusic=%g\nsfx=%g\nmute=%d\nwindowed=%d\nx=%d\ny=%d\nvsync=%d\n",
                app->mLastShutdownWasGraceful, app->mMusicVolume, app->mSfxVolume, app->mMuteCount,
                app->mIsWindowed, app->mPreferredX, app->mPreferredY, app->mWaitForVSync);
    std::fflush(stdout);

    for (int i = 3; i < argc; ++i)
    {
        std::string arg = argv[i];
        size_t equals = arg.find('=');
        std::string name = arg.substr(0, equals);
        const char* value = equals == std::string::npos ? "" : argv[i] + equals + 1;
        if (name == "music")
            app->mMusicVolume = std::atof(value);
        else if (name == "sfx")
            app->mSfxVolume = std::atof(value);
        else if (name == "mute")
            app->mMuteCount = std::atoi(value);
        else if (name == "windowed")
            app->mIsWindowed = std::atoi(value) != 0;
        else if (name == "x")
            app->mPreferredX = std::atoi(value);
        else if (name == "y")
            app->mPreferredY = std::atoi(value);
        else if (name == "vsync")
            app->mWaitForVSync = std::atoi(value) != 0;
        else
        {
            std::fprintf(stderr, "settingsrun: unknown setting %s\n", arg.c_str());
            return 2;
        }
    }

    if (std::strcmp(argv[2], "crash") == 0)
        _exit(3);
    app->WriteToRegistry();
    delete app;
    return 0;
}
