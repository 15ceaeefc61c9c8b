// Data-file opening of the port layer: the data folder, case-insensitive path resolution, Mac_fopen
// and GetResourcePath.
#include "MacFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool EqualIgnoringCase(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The entry of folder whose name equals name ignoring case, the first in byte order when several
// do; empty when none does or the folder cannot be read.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return std::string();
    std::string best;
    while (struct dirent* entry = readdir(dir))
    {
        if (EqualIgnoringCase(name, entry->d_name) && (best.empty() || best.compare(entry->d_name) > 0))
            best = entry->d_name;
    }
    closedir(dir);
    return best;
}

std::string ExecutableFolder()
{
    std::vector<char> buffer(256);
    for (;;)
    {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        if (static_cast<size_t>(n) < buffer.size())
        {
            std::string path(buffer.data(), static_cast<size_t>(n));
            size_t slash = path.find_last_of('/');
            return slash == std::string::npos ? std::string() : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}
} // namespace

std::string GetDataFolder()
{
    const char* env = std::getenv("GRAVEMONT_DATA");
    std::string folder;
    if (env != nullptr && *env != '\0')
        folder = env;
    else
    {
        std::string exeFolder = ExecutableFolder();
        if (exeFolder.empty())
            return std::string();
        folder = exeFolder + "/Resources";
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string ResolvePathCase(const std::string& path)
{
    if (path.empty() || Exists(path))
        return path;

    std::string resolved;
    size_t pos = 0;
    while (pos < path.size())
    {
        if (path[pos] == '/')
        {
            resolved += '/';
            ++pos;
            continue;
        }
        size_t end = path.find('/', pos);
        if (end == std::string::npos)
            end = path.size();
        std::string component = path.substr(pos, end - pos);
        if (component != "." && component != ".." && !Exists(resolved + component))
        {
            std::string match = FindEntryIgnoringCase(resolved, component);
            if (match.empty())
                return resolved + path.substr(pos);
            component = match;
        }
        resolved += component;
        pos = end;
    }
    return resolved;
}

FILE* Mac_fopen(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    if (FILE* fp = std::fopen(ResolvePathCase(path).c_str(), mode))
        return fp;

    std::string converted(path);
    std::replace(converted.begin(), converted.end(), '\\', '/');
    std::string joined = GetDataFolder();
    if (joined.empty())
        return nullptr;
    if (joined.back() != '/')
        joined += '/';
    joined += converted;
    return std::fopen(ResolvePathCase(joined).c_str(), mode);
}

std::string Mac_WritePath(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return path;
    const std::string resolved = ResolvePathCase(path);
    const size_t slash = resolved.find_last_of('/');
    if (Exists(resolved) || (slash != std::string::npos && Exists(resolved.substr(0, slash))))
        return resolved;

    std::string converted(path);
    std::replace(converted.begin(), converted.end(), '\\', '/');
    std::string joined = GetDataFolder();
    if (joined.empty())
        return path;
    joined = ResolvePathCase(joined + "/" + converted);
    // The folders on the way, from the data folder down.
    for (size_t at = GetDataFolder().size() + 1; (at = joined.find('/', at)) != std::string::npos; ++at)
        mkdir(joined.substr(0, at).c_str(), 0777);
    return joined;
}

bool GetResourcePath(const char* name, void* buffer, int size)
{
    char* out = static_cast<char*>(buffer);
    if (out != nullptr && size > 0)
        out[0] = '\0';

    std::string path = GetDataFolder();
    if (path.empty())
        return false;
    if (name != nullptr)
    {
        std::string converted(name);
        std::replace(converted.begin(), converted.end(), '\\', '/');
        if (path.back() != '/')
            path += '/';
        path = ResolvePathCase(path + converted);
    }
    if (!Exists(path) || out == nullptr || size <= 0 || path.size() >= static_cast<size_t>(size))
        return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}
