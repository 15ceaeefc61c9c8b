// Fuzz target of the file search: the input's first line is a pattern (taken below a folder of its own),
// each further line the name of an item made in that folder first (a trailing '/' makes a folder). Every
// name FindFirstFile and FindNextFile report must be one of the items, reported once, and must fit the
// pattern by the search's own rule.
#include "CFileFind.h"

#include "FuzzFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

namespace
{
std::string gFolder;
constexpr int kMaxItems = 16;

bool MakeItem(const std::string& path, bool folder)
{
    if (folder)
        return mkdir(path.c_str(), 0700) == 0;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = fuzzfile::MakeFolder("filesearch");
    gFolder = folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(gFolder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);

    size_t lineEnd = input.find('\n');
    const std::string pattern = input.substr(0, lineEnd);
    if (pattern.find('\0') != std::string::npos)
        return 0;
    std::set<std::string> items;
    while (lineEnd != std::string::npos && static_cast<int>(items.size()) < kMaxItems)
    {
        const size_t start = lineEnd + 1;
        lineEnd = input.find('\n', start);
        std::string name =
            input.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const bool folder = !name.empty() && name.back() == '/';
        if (folder)
            name.pop_back();
        if (name.empty() || name == "." || name == ".." || name.size() > 200 ||
            name.find_first_of(std::string("/\0", 2)) != std::string::npos)
            continue;
        if (MakeItem(gFolder + "/" + name, folder))
            items.insert(name);
    }

    CFileFind rule;
    rule.FindFile(gFolder + "/" + pattern);
    WIN32_FIND_DATA found;
    std::set<std::string> seen;
    void* search = FindFirstFile((gFolder + "/" + pattern).c_str(), &found);
    for (bool more = search != nullptr; more; more = FindNextFile(search, &found))
    {
        const std::string name = found.cFileName;
        // Only a pattern in this folder lists its items; one in a folder below it may list anything there.
        if (pattern.find_first_of("/:") == std::string::npos &&
            (!items.count(name) || !seen.insert(name).second || !rule.checkWildcardFit(name)))
            std::abort();
    }
    FindClose(search);
    return 0;
}
