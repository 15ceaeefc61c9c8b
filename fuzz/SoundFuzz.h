// Shared set-up of the sound fuzz targets: a sound manager on the offline mixer, a folder of its own,
// and the source file that the cache seeds name (fixed path and time, so seeds stay valid).
#pragma once

#include "audio/AudioMixer.h"
#include "core/Common.h"
#include "sound/DSoundManager.h"
#include "sound/SoundInstance.h"
#include "FuzzFile.h"
#include "SoundFuzzSource.h"

#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace soundfuzz
{
inline Vexa::DSoundManager* Manager()
{
    static Vexa::DSoundManager* sManager = []
    {
        static char window;
        Platform::AudioMixer::Get().SetOffline(true);
        mkdir(kFolder, 0755);
        if (FILE* source = std::fopen(kCacheSource, "wb"))
            std::fclose(source);
        struct timespec times[2] = {{kCacheSourceTime, 0}, {kCacheSourceTime, 0}};
        utimensat(AT_FDCWD, kCacheSource, times, 0);
        Vexa::SetAppDataFolder(std::string(kFolder) + "/user/");
        return new Vexa::DSoundManager(reinterpret_cast<WindowRef>(&window), false);
    }();
    return sManager;
}

// Loads the input through the manager as the sound file "<folder>/input.<extension>" (an absolute
// name, so the cache is not involved), then mixes a little of it.
inline void LoadAs(const char* extension, const uint8_t* data, size_t size)
{
    Vexa::DSoundManager* manager = Manager();
    const std::string link = std::string(kFolder) + "/input." + extension;
    static bool linked = false;
    if (!linked)
    {
        for (const char* other : {"wav", "ogg", "au"})
            unlink((std::string(kFolder) + "/input." + other).c_str());
        if (symlink(fuzzfile::Write(data, size).c_str(), link.c_str()) != 0)
            std::abort();
        linked = true;
    }
    fuzzfile::Write(data, size);
    if (manager->LoadSound(0, std::string(kFolder) + "/input"))
    {
        if (Vexa::SoundInstance* instance = manager->GetSoundInstance(0))
            instance->Play(false, true);
        int16_t out[2 * 256];
        Platform::AudioMixer::Get().Mix(out, 256);
    }
}
} // namespace soundfuzz
