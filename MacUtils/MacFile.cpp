// The data folder: "Resources" beside the executable, or the folder named by GRAVEMONT_DATA.
#include "MacFile.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string DataFolder()
{
    if (const char* env = std::getenv("GRAVEMONT_DATA"); env != nullptr && env[0] != '\0')
        return env;
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0)
        return "Resources";
    std::string path(exe, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/')) + "/Resources";
}
} // namespace

bool GetResourcePath(const char* resourceName, char* buffer, int bufferSize)
{
    std::string path = DataFolder();
    if (resourceName != nullptr)
    {
        path += "/";
        path += resourceName;
        struct stat st
        {
        };
        if (stat(path.c_str(), &st) != 0)
            return false;
    }
    if (bufferSize <= 0 || path.size() + 1 > static_cast<size_t>(bufferSize))
        return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}
