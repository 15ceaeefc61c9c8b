// Data-file opening of the port layer: the data folder, case-insensitive path resolution, Mac_fopen
// and GetResourcePath.
#include "MacFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// ---- Folder listings ----
// Resolving a name reads its folder's entries. A program opening many files in a few folders (every picture
// of a group, each tried under several extensions) would read the same folders again and again, so each
// folder's entries are kept, keyed by the folder's path, together with the folder's identity and
// modification time: a listing is used again only while its folder still has both. A folder changed within
// the moment before it was read keeps no listing, since a change in the same tick of the file system's
// clock would leave its modification time as it was.

// Lower-case ASCII, the comparison the Mac file system made.
std::string FoldCase(const std::string& name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

struct Listing
{
    dev_t mDevice = 0;
    ino_t mInode = 0;
    timespec mModified{};
    std::unordered_set<std::string> mNames;                       // as on disk
    std::unordered_map<std::string, std::string> mFirstByFolding; // folded name -> first such in byte order
};

std::mutex gListingsMutex;
std::unordered_map<std::string, Listing> gListings;

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The entries of a folder, or false when it cannot be read.
bool ReadListing(const std::string& folder, Listing& listing)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    while (struct dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        listing.mNames.insert(name);
        auto [it, added] = listing.mFirstByFolding.try_emplace(FoldCase(name), name);
        if (!added && it->second.compare(name) > 0)
            it->second = name;
    }
    closedir(dir);
    return true;
}

std::string Spelling(const Listing& listing, const std::string& name)
{
    if (listing.mNames.count(name) != 0)
        return name;
    const auto found = listing.mFirstByFolding.find(FoldCase(name));
    return found != listing.mFirstByFolding.end() ? found->second : std::string();
}

// How name is spelt in folder ("" for the current folder, else ending in '/'): as written when such an
// entry exists, else the entry that equals it ignoring case (the first in byte order when several do); empty
// when none does or the folder cannot be read. folderStat, when given, is the folder's stat.
std::string SpellingInFolder(const std::string& folder, const std::string& name,
                             const struct stat* folderStat = nullptr)
{
    std::string path = folder.empty() ? std::string(".") : folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat st;
    if (folderStat != nullptr)
        st = *folderStat;
    else if (stat(path.c_str(), &st) != 0)
        return std::string();
    {
        std::lock_guard<std::mutex> lock(gListingsMutex);
        const auto kept = gListings.find(path);
        if (kept != gListings.end() && kept->second.mDevice == st.st_dev &&
            kept->second.mInode == st.st_ino && SameTime(kept->second.mModified, st.st_mtim))
            return Spelling(kept->second, name);
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t sinceChange = (static_cast<int64_t>(now.tv_sec) - st.st_mtim.tv_sec) * 1000 +
                                (now.tv_nsec - st.st_mtim.tv_nsec) / 1000000;
    Listing listing;
    listing.mDevice = st.st_dev;
    listing.mInode = st.st_ino;
    listing.mModified = st.st_mtim;
    if (sinceChange <= 1000)
    {
        // A folder that is being written to: asked directly, and read only for a name not there as written.
        if (Exists(folder + name))
            return name;
        return ReadListing(path, listing) ? Spelling(listing, name) : std::string();
    }
    if (!ReadListing(path, listing))
        return Exists(folder + name) ? name : std::string();
    const std::string spelling = Spelling(listing, name);
    std::lock_guard<std::mutex> lock(gListingsMutex);
    gListings[path] = std::move(listing);
    return spelling;
}

// ResolvePathCase; *complete tells whether every component was found on disk.
std::string Resolve(const std::string& path, bool* complete)
{
    *complete = true;
    if (path.empty())
        return path;

    // The common case first: a folder that exists as written, holding the last component as written, in
    // another case or not at all; its listing answers all three.
    const size_t slash = path.find_last_of('/');
    bool folderMissing = false;
    if (slash != std::string::npos && slash + 1 < path.size())
    {
        const std::string folder = path.substr(0, slash + 1);
        const std::string last = path.substr(slash + 1);
        struct stat st;
        if (last != "." && last != "..")
        {
            // A path whose folder does not exist as written does not exist as written either.
            folderMissing = stat(folder.c_str(), &st) != 0;
            if (!folderMissing && S_ISDIR(st.st_mode))
            {
                const std::string match = SpellingInFolder(folder, last, &st);
                *complete = !match.empty();
                return folder + (match.empty() ? last : match);
            }
        }
    }
    if (!folderMissing && Exists(path))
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
        if (component != "." && component != "..")
        {
            std::string match = SpellingInFolder(resolved, component);
            if (match.empty())
            {
                *complete = false;
                return resolved + path.substr(pos);
            }
            component = match;
        }
        resolved += component;
        pos = end;
    }
    return resolved;
}

// A mode that opens only what exists.
bool ReadsOnly(const char* mode)
{
    return mode[0] == 'r';
}

// fopen of the case-resolved path; a file that is not on disk is not asked for when the mode only reads. A
// folder is no file: opened for reading it would give neither bytes nor an end to a reader that waits for
// one.
FILE* OpenResolved(const std::string& path, const char* mode)
{
    bool complete = false;
    const std::string resolved = Resolve(path, &complete);
    if (!complete && ReadsOnly(mode))
        return nullptr;
    FILE* fp = std::fopen(resolved.c_str(), mode);
    struct stat st;
    if (fp != nullptr && fstat(fileno(fp), &st) == 0 && S_ISDIR(st.st_mode))
    {
        std::fclose(fp);
        errno = EISDIR;
        return nullptr;
    }
    return fp;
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

bool NormalComponents(const std::string& path, std::vector<std::string>* components)
{
    size_t pos = 0;
    while (pos <= path.size())
    {
        size_t end = path.find_first_of("/\\", pos);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(pos, end - pos);
        if (component == "..")
        {
            if (components->empty())
                return false;
            components->pop_back();
        }
        else if (!component.empty() && component != ".")
            components->push_back(component);
        pos = end + 1;
    }
    return true;
}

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
    bool complete = false;
    return Resolve(path, &complete);
}

bool IsInsideDataFolder(const std::string& path)
{
    std::vector<std::string> components;
    if (path.empty() || path.front() != '/')
        return NormalComponents(path, &components);
    std::vector<std::string> folder;
    const std::string dataFolder = GetDataFolder();
    if (dataFolder.empty() || !NormalComponents(path, &components) || !NormalComponents(dataFolder, &folder))
        return false;
    return components.size() > folder.size() && std::equal(folder.begin(), folder.end(), components.begin());
}

std::string DataFilePath(const std::string& path)
{
    if (path.empty())
        return std::string();
    if (path.front() == '/' && IsInsideDataFolder(path))
        return path;
    const std::string folder = GetDataFolder();
    std::vector<std::string> components;
    if (folder.empty() || !NormalComponents(path, &components))
        return std::string();
    std::string joined = folder;
    for (const std::string& component : components)
        joined += "/" + component;
    return joined;
}

std::string PathNamedIn(const std::string& file, const std::string& path)
{
    return IsInsideDataFolder(file) ? DataFilePath(path) : path;
}

FILE* Mac_fopen(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    if (path[0] != '/' && !IsInsideDataFolder(path))
        return nullptr;
    if (FILE* fp = OpenResolved(path, mode))
        return fp;

    std::string converted(path);
    std::replace(converted.begin(), converted.end(), '\\', '/');
    std::string joined = GetDataFolder();
    if (joined.empty())
        return nullptr;
    if (joined.back() != '/')
        joined += '/';
    joined += converted;
    return OpenResolved(joined, mode);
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
