// Fuzz target of the level file, entered where the game enters it: the check of a level's data before it is
// played reads the input as "data/levels/Fuzz.xml" of a data folder of its own, with the rooms and files it
// names, and the game model's LoadLevel reads it into its hallway, facts and hall. The facts file the seeds
// name stands beside the level.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "HeadlessApp.h"
#include "ModelSeeds.h"
#include "TestEnvironment.h"
#include "core/Common.h"
#include "hallway/Map.h"
#include "model/CurrentGameState.h"
#include "model/LevelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzzfile::MakeFolder("levelfile");
    static gmtest::HeadlessApp* sApp = []
    {
        setenv("GRAVEMONT_DATA", folder.c_str(), 1);
        Vexa::MkDir(folder + "/data/levels");
        // The facts file the seeds name, so that a level's facts are read too.
        Vexa::MkDir(folder + "/data/facts");
        if (!gmtest::WriteFile(folder + "/data/facts/facts.xml", modelseeds::FactsFile()))
            std::abort();
        return new gmtest::HeadlessApp();
    }();
    static GamePlay::CurrentGameState* sModel = new GamePlay::CurrentGameState(nullptr, false);
    (void)sApp;
    if (!gmtest::WriteFile(folder + "/data/levels/Fuzz.xml",
                           std::string(reinterpret_cast<const char*>(data), size)))
        std::abort();
    GamePlay::LevelCheck::Check("Fuzz");
    sModel->mMap->ResetMap();
    sModel->ClearRooms();
    sModel->LoadLevel("Fuzz");
    for (const std::string& name : {"data/rooms/none.xml"})
        sModel->GetNumItemsLeft(name);
    return 0;
}
