// Stored settings of the application object (interim: kept in memory for the run).
#include "VexaAppBase.h"

namespace Vexa
{
namespace
{
std::map<std::string, bool> gInterimStore;
}

void VexaAppBase::ReadFromRegistry()
{
    mReadFromRegistry = true;
}
void VexaAppBase::WriteToRegistry() {}

bool VexaAppBase::RegistryWriteBoolean(const std::string& valueName, bool value)
{
    // With no settings key set, nothing is stored and the call reports failure.
    if (mRegKey.empty())
        return false;
    // The key joins the settings key and the value name with one backslash. For example, key Game
    // and name Is3D give Game\Is3D. A second write to the same key replaces the first.
    gInterimStore[mRegKey + "\\" + valueName] = value;
    return true;
}

bool VexaAppBase::RegistryEraseValue(const std::string& valueName)
{
    return gInterimStore.erase(mRegKey + "\\" + valueName) != 0;
}

bool VexaAppBase::RegistryReadBoolean(const std::string& valueName, bool* value)
{
    auto it = gInterimStore.find(mRegKey + "\\" + valueName);
    // Fails for an empty settings key or an unknown name, and leaves *value as it was.
    if (mRegKey.empty() || it == gInterimStore.end())
        return false;
    *value = it->second;
    return true;
}
} // namespace Vexa
