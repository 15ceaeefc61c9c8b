// Fuzz target of the resource manifest: the input is read as "properties\resources.xml" the way the game
// reads it, then the registry is walked: every record is in one map and one group list, the counts agree
// and a look-up of a record that is not loaded throws.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "HeadlessApp.h"
#include "resources/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static gmtest::HeadlessApp* app = new gmtest::HeadlessApp();
    Vexa::ResourceManager manager(app);
    const bool parsed = manager.ParseResourcesFile(fuzzfile::Write(data, size));
    // A failed parse always says why, a successful one never; the reader is gone either way.
    if (parsed != manager.GetErrorText().empty() || manager.mXMLParser != nullptr)
        std::abort();
    size_t listed = 0;
    for (const auto& [group, list] : manager.mGroupMap)
    {
        listed += list.size();
        for (Vexa::ResourceManager::BaseRes* res : list)
            if (manager.GetNumResources(res->mGroup) > manager.GetNumResources(""))
                std::abort();
    }
    const size_t registered = manager.mImageMap.size() + manager.mSoundMap.size() + manager.mFontMap.size();
    if (listed != registered || manager.GetNumResources("") != static_cast<int>(registered))
        std::abort();
    for (const auto& [id, res] : manager.mImageMap)
    {
        try
        {
            manager.GetImageThrow(id);
            std::abort();
        }
        catch (const Vexa::ResourceManagerException& e)
        {
            if (e.mWhat.empty())
                std::abort();
        }
    }
    manager.DeleteResources("");
    return 0;
}
