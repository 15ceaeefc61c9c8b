// Fuzz target of the player profile, entered where the game enters it: LoadUser reads the input as
// "users/Fuzz.xml" of a per-user folder of its own; the profile must end with a name that is one plain
// file name (the file's or its own), its level in 0..15 and only hint ids 0..16, and must write itself
// back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "TestEnvironment.h"
#include "core/Common.h"
#include "model/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = []
    {
        const std::string made = std::string(fuzzfile::MakeFolder("profile")) + "/";
        Vexa::SetAppDataFolder(made);
        Vexa::MkDir(made + "users");
        return made;
    }();
    if (!gmtest::WriteFile(folder + "users/Fuzz.xml", std::string(reinterpret_cast<const char*>(data), size)))
        std::abort();
    GamePlay::Profile profile;
    if (profile.LoadUser("Fuzz") != 1)
        std::abort();
    const bool idsInRange = std::all_of(profile.mShownHints.begin(), profile.mShownHints.end(),
                                        [](int id) { return id >= 0 && id <= 16; });
    const std::string name = profile.GetUserName();
    const bool plainFileName = !name.empty() && name.find('/') == std::string::npos;
    if (!plainFileName || profile.GetCurrentLevel() < 0 || profile.GetCurrentLevel() > 15 || !idsInRange)
        std::abort();
    if (profile.SaveUser() != 1)
        std::abort();
    return 0;
}
