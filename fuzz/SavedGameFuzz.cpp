// Fuzz target of the saved game, entered where the game enters it: the game model restores the input as
// the player's "users/Fuzz.sav" (unscrambling it, reading the level, the hallway, the hall and the rooms),
// then saves the game again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "HeadlessApp.h"
#include "TestEnvironment.h"
#include "core/Common.h"
#include "hallway/Map.h"
#include "model/CurrentGameState.h"
#include "model/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        const std::string made = std::string(fuzzfile::MakeFolder("savedgame")) + "/";
        setenv("GRAVEMONT_DATA", made.c_str(), 1);
        Vexa::SetAppDataFolder(made);
        Vexa::MkDir(made + "users");
        return made;
    }();
    static gmtest::HeadlessApp* sApp = new gmtest::HeadlessApp();
    static GamePlay::CurrentGameState* sModel = [] {
        auto* model = new GamePlay::CurrentGameState(nullptr, false);
        model->GetProfile()->SetUserName("Fuzz");
        return model;
    }();
    (void)sApp;
    if (!gmtest::WriteFile(folder + "users/Fuzz.sav", std::string(reinterpret_cast<const char*>(data), size)))
        std::abort();
    sModel->mMap->ResetMap();
    sModel->ClearRooms();
    if (!sModel->RestoreGame())
        std::abort();
    sModel->SaveUser();
    return 0;
}
