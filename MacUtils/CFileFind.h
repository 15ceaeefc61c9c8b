// Win32-style folder search (FindFirstFile, FindNextFile, FindClose) over the file system, with
// patterns holding at most one '*'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The record the search calls fill. FindFirstFile and FindNextFile fill dwFileAttributes
// (kFindAttributeDirectory for a folder, 0 otherwise) and cFileName only; the archive search also
// zeroes the three time words and sets nFileSizeLow.
struct _WIN32_FIND_DATA
{
    uint32_t dwFileAttributes;
    uint32_t ftCreationTime;
    uint32_t ftLastAccessTime;
    uint32_t ftLastWriteTime;
    uint32_t nFileSizeHigh;
    uint32_t nFileSizeLow;
    uint32_t dwReserved0;
    uint32_t dwReserved1;
    char cFileName[260];
};
typedef _WIN32_FIND_DATA WIN32_FIND_DATA;

constexpr uint32_t kFindAttributeDirectory = 16;

// One folder search: the folder is listed once when the search starts; later changes to it are not
// seen. Belongs to one thread at a time.
class CFileFind
{
public:
    CFileFind() = default;

    // Starts a search for pattern, a folder path ending in '/' or ':' followed by the name pattern
    // (e.g. "images/*.png"). The folder's case is resolved as Mac_fopen does. False when the pattern
    // has no folder part (or only a leading separator) or the folder cannot be listed.
    bool FindFile(const std::string& pattern);
    // Looks at the next listed item; true when its name fits the pattern.
    bool FindNextFile() { return FileSearchLoop(); }
    bool FileSearchLoop();
    // Every listed item has been looked at.
    bool IsDone() const { return mIndex >= mItems.size(); }
    // The item looked at last is a folder.
    bool IsDirectory() const { return mIsDirectory; }
    // Name of the item looked at last.
    const std::string& GetFileName() const { return mFileName; }
    // Name against the pattern: characters equal or equal ignoring ASCII case; a '*' takes
    // characters up to the first occurrence of the character that follows it. A name fits when
    // the rest of the pattern is empty, "*" or begins with "*.*" once the name is used up.
    bool checkWildcardFit(const std::string& name) const;

private:
    size_t mIndex = 0;
    std::string mFolder;
    std::vector<std::string> mItems;
    std::string mFileName;
    std::string mPattern;
    bool mIsDirectory = false;
};

// Starts a search and reports its first match; returns the search handle (a CFileFind), or null
// when the folder cannot be listed or nothing matches.
void* FindFirstFile(const char* pattern, _WIN32_FIND_DATA* findData);
// Reports the next match; false at the end or for a null handle.
bool FindNextFile(void* handle, _WIN32_FIND_DATA* findData);
// Ends a search (a null handle is allowed); returns 0.
int FindClose(void* handle);
