// Fuzz target of the stored-settings file where the game enters it: the input is the settings file that
// VexaAppBase::ReadFromRegistry reads at start-up. It then marks the run as in progress, which rewrites the
// file; that value, and every standard value read, must read back the same, whatever else the damaged
// file held.
#include "app/VexaAppBase.h"
#include "data/SettingsStore.h"

#include "FuzzFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace
{
std::string gSettingsPath;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = fuzzfile::MakeFolder("settings");
    setenv("XDG_CONFIG_HOME", folder, 1);
    gSettingsPath = Vexa::SettingsStore::DefaultPath();
    const std::string dir = gSettingsPath.substr(0, gSettingsPath.rfind('/'));
    mkdir(dir.c_str(), 0700);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(gSettingsPath.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    Vexa::VexaAppBase app;
    app.mRegKey = "Quarnel Games\\Gravemont";
    app.ReadFromRegistry();

    int32_t value = 0;
    if (!app.RegistryReadInteger("InProgress", &value) || value != 1)
        std::abort();
    // The rewrite keeps the other values: one read before it reads the same after it.
    if (app.RegistryReadInteger("PreferredX", &value) && value != app.mPreferredX)
        std::abort();
    return 0;
}
