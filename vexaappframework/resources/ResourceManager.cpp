// Interim resource manager.
#include "resources/ResourceManager.h"

#include <cstdio>

#include "MacFile.h"

namespace Vexa
{
bool ResourceManager::ParseResourcesFile(const std::string& path)
{
    FILE* file = Mac_fopen(path.c_str(), "rb");
    if (file == nullptr)
        return Fail("Resource file not found: " + path);
    std::fclose(file);
    return true;
}

bool ResourceManager::Fail(const std::string& text)
{
    if (mError.empty())
        mError = text;
    return false;
}
} // namespace Vexa
