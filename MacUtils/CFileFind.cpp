// Folder search over the file system: listing a folder once and matching its names against a
// one-star pattern.
#include "CFileFind.h"

#include "MacFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace
{
// Appends the folder's names in readdir order, skipping "." and "..", and is false only when the
// folder cannot be opened.
bool ListFolder(const std::string& folder, std::vector<std::string>* items)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    while (struct dirent* entry = readdir(dir))
    {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            items->push_back(entry->d_name);
    }
    closedir(dir);
    return true;
}

int Upper(char c)
{
    // The cast keeps characters above 127 from reaching toupper as negative values, which the C
    // library does not accept.
    return std::toupper(static_cast<unsigned char>(c));
}

void FillFindData(const CFileFind& find, _WIN32_FIND_DATA* findData)
{
    if (findData == nullptr)
        return;
    findData->dwFileAttributes = find.IsDirectory() ? kFindAttributeDirectory : 0;
    const std::string& name = find.GetFileName();
    // Longer names are cut to 259 bytes so the terminator always fits.
    size_t n = std::min(name.size(), sizeof(findData->cFileName) - 1);
    std::memcpy(findData->cFileName, name.data(), n);
    findData->cFileName[n] = '\0';
}

// Walks the search on to its next match; false once every item was looked at.
bool NextMatch(CFileFind* find)
{
    // Each FindNextFile uses up one listed item, so the loop ends once the list is used up.
    while (!find->IsDone())
    {
        if (find->FindNextFile())
            return true;
    }
    return false;
}
} // namespace

bool CFileFind::FindFile(const std::string& pattern)
{
    mIndex = 0;
    mItems.clear();
    size_t separator = pattern.find_last_of("/:");
    if (separator == std::string::npos || separator == 0)
        return false;
    // The folder keeps its trailing separator, so mFolder + mFileName is the item's path in
    // FileSearchLoop.
    std::string folder = ResolvePathCase(pattern.substr(0, separator + 1));
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (!ListFolder(folder, &mItems))
        return false;
    mFolder = folder;
    mPattern = pattern.substr(separator + 1);
    return true;
}

bool CFileFind::FileSearchLoop()
{
    if (IsDone())
        return false;
    // The index moves on before the name is matched, so an item that does not fit is still passed.
    mFileName = mItems[mIndex++];
    struct stat st;
    mIsDirectory = stat((mFolder + mFileName).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return checkWildcardFit(mFileName);
}

bool CFileFind::checkWildcardFit(const std::string& name) const
{
    size_t p = 0;
    for (size_t n = 0; n < name.size(); ++n)
    {
        char pc = p < mPattern.size() ? mPattern[p] : '\0';
        if (pc != '\0' && (name[n] == pc || Upper(name[n]) == Upper(pc)))
        {
            ++p;
            continue;
        }
        if (pc != '*')
            return false;
        // Tracing "*.png" on "a.png": 'a' stays under the star, '.' equals the character after it
        // and moves p to 2, then "png" matches and the rest is empty.
        if (p + 1 < mPattern.size() && name[n] == mPattern[p + 1])
            p += 2;
    }
    std::string rest = mPattern.substr(p);
    // The "*.*" case lets "*.*" fit names with no dot at all.
    return rest.empty() || rest == "*" || rest.compare(0, 3, "*.*") == 0;
}

void* FindFirstFile(const char* pattern, _WIN32_FIND_DATA* findData)
{
    if (pattern == nullptr)
        return nullptr;
    CFileFind* find = new CFileFind();
    if (find->FindFile(pattern) && NextMatch(find))
    {
        FillFindData(*find, findData);
        return find;
    }
    // With no match the search is deleted here; a returned handle stays the caller's until
    // FindClose.
    delete find;
    return nullptr;
}

bool FindNextFile(void* handle, _WIN32_FIND_DATA* findData)
{
    if (handle == nullptr)
        return false;
    CFileFind* find = static_cast<CFileFind*>(handle);
    if (!NextMatch(find))
        return false;
    FillFindData(*find, findData);
    return true;
}

int FindClose(void* handle)
{
    delete static_cast<CFileFind*>(handle);
    return 0;
}
