// Property texts of the application object.
#include "VexaAppBase.h"

namespace Vexa
{
// Assignment replaces any earlier text stored under the same id.
void VexaAppBase::SetString(const std::string& id, const std::wstring& value)
{
    mStringProperties[id] = value;
}

std::wstring VexaAppBase::GetString(const std::string& id)
{
    return GetString(id, std::wstring());
}

// Returns the stored text whenever the id is present, even an empty one. The default is used only
// for an id that was never set.
std::wstring VexaAppBase::GetString(const std::string& id, const std::wstring& defaultValue)
{
    auto it = mStringProperties.find(id);
    return it != mStringProperties.end() ? it->second : defaultValue;
}
} // namespace Vexa
