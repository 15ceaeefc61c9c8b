// The resource archive: registering archives, reading archived files, searching the directory;
// and the pak-aware file calls over plain files.
#include "PakInterface.h"

#include "MacFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <filesystem>
#include <strings.h>

// Created during static initialisation and never deleted, so it can be used from any other file's
// code.
PakInterface* gPakInterface = new PakInterface();

namespace
{
// Uppercases each byte by the C locale; directory entry names are keyed this way.
std::string StringToUpper(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The first byte is the most significant: 00 00 01 02 with count 4 gives 258. A count of up to 8
// fits the result.
uint64_t BigEndian(const uint8_t* bytes, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Only "r", "rb" and "rt", in any case, read from archives; "r+" and every write mode go to disk.
bool IsReadMode(const char* mode)
{
    return strcasecmp(mode, "r") == 0 || strcasecmp(mode, "rb") == 0 || strcasecmp(mode, "rt") == 0;
}

// Cuts the name to fit cFileName and always ends it with a terminator.
void CopyName(const std::string& name, _WIN32_FIND_DATA* findData)
{
    size_t n = std::min(name.size(), sizeof(findData->cFileName) - 1);
    std::memcpy(findData->cFileName, name.data(), n);
    findData->cFileName[n] = '\0';
}

// The file-system search behind the archive's: the normalised pattern with '/' separators, so that
// its folder part can be found (case-insensitively) on disk.
void* StartNativeSearch(const std::string& pattern, _WIN32_FIND_DATA* findData)
{
    // The pattern comes from FixFileName, so it is uppercase with backslashes; the global
    // FindFirstFile needs '/' separators and matches folders ignoring case.
    std::string native(pattern);
    std::replace(native.begin(), native.end(), '\\', '/');
    return ::FindFirstFile(native.c_str(), findData);
}

// One directory entry as read, before it is entered into the map.
struct DirectoryEntry
{
    // The entry's name as stored in the directory, with its original case.
    std::string mName;
    // Offset from the start of the data area, not from the start of the archive.
    int64_t mOffset;
    uint32_t mSize;
    // The 8-byte time read from the directory, kept without interpretation.
    uint64_t mFileTime;
};
} // namespace

// ---- Registration ----

bool PakInterface::AddPakFile(const std::string& path)
{
    // The whole archive is read into memory. Opening goes through Mac_fopen, so its retry inside
    // the data folder applies.
    FILE* fp = Mac_fopen(path.c_str(), "rb");
    if (fp == nullptr)
        return false;
    long length = -1;
    if (std::fseek(fp, 0, SEEK_END) == 0)
        length = std::ftell(fp);
    // ftell leaves length at -1 on failure; the rewind is needed before the whole-file read.
    std::rewind(fp);
    // Positions inside an archive are 32-bit.
    if (length < 0 || length > INT32_MAX)
    {
        std::fclose(fp);
        return false;
    }

    // The records built below keep this element's address, so the list must never move its
    // elements.
    PakCollection& collection = mPakCollectionList.emplace_back(fp);
    collection.mData.resize(static_cast<size_t>(length));
    if (length > 0 &&
        std::fread(collection.mData.data(), 1, collection.mData.size(), fp) != collection.mData.size())
        return false;

    // The archive itself becomes a record covering its whole length, keyed by FixFileName(path).
    // The FOpen below therefore reads the directory from memory, descrambled through FRead.
    PakRecord& self = mPakRecordMap[FixFileName(path)];
    self.mCollection = &collection;
    self.mFileName = path;
    self.mFileTime = 0;
    self.mStartPos = 0;
    self.mSize = static_cast<int32_t>(length);

    PFILE* dir = FOpen(path.c_str(), "rb");
    if (dir == nullptr)
        return false;
    uint8_t header[8];
    // The header is a 4-byte magic followed by a 4-byte version, both big-endian.
    if (FRead(header, 8, 1, dir) != 1 || BigEndian(header, 4) != kPakMagic ||
        BigEndian(header + 4, 4) != kPakVersion)
    {
        FClose(dir);
        return false;
    }

    std::vector<DirectoryEntry> entries;
    int64_t offset = 0;
    bool damaged = false;
    for (;;)
    {
        uint8_t flags;
        // Each entry starts with a flags byte. Bit 0x80 ends the directory, and so does running
        // out of bytes here, without counting as damage.
        if (FRead(&flags, 1, 1, dir) != 1 || (flags & 0x80) != 0)
            break;
        uint8_t nameLength;
        uint8_t numbers[12];
        std::string name;
        // Entry layout: a name-length byte, the name, a 4-byte size, then an 8-byte time.
        if (FRead(&nameLength, 1, 1, dir) == 1)
        {
            name.resize(nameLength);
            if (FRead(name.data(), 1, nameLength, dir) == nameLength && FRead(numbers, 12, 1, dir) == 1)
            {
                uint32_t size = static_cast<uint32_t>(BigEndian(numbers, 4));
                entries.push_back({name, offset, size, BigEndian(numbers + 4, 8)});
                // Data is stored back to back in directory order: sizes 10 and 20 give offsets 0
                // and 10.
                offset += size;
                continue;
            }
        }
        damaged = true;
        break;
    }
    // The data area begins just after the end-marker byte.
    int64_t dataStart = FTell(dir);
    FClose(dir);
    // Every entry's data must lie inside the archive.
    if (damaged || dataStart + offset > length)
        return false;

    for (const DirectoryEntry& entry : entries)
    {
        // Keys are names uppercased as stored, while lookups use FixFileName, which also turns '/'
        // into '\' and collapses runs of separators. A later entry or archive with the same key
        // overwrites the record.
        PakRecord& record = mPakRecordMap[StringToUpper(entry.mName)];
        record.mCollection = &collection;
        record.mFileName = entry.mName;
        record.mFileTime = entry.mFileTime;
        // Start positions are absolute offsets into the collection's mData.
        record.mStartPos = static_cast<int32_t>(dataStart + entry.mOffset);
        record.mSize = static_cast<int32_t>(entry.mSize);
    }
    return true;
}

std::string PakInterface::FixFileName(const std::string& name)
{
    std::string in(name);
    // When a drive-letter path begins with the current path followed by '\', compared ignoring
    // case, that prefix is removed.
    if (in.size() >= 2 && in[1] == ':')
    {
        std::error_code ec;
        std::string cwd = std::filesystem::current_path(ec).string() + "\\";
        if (!ec && in.size() >= cwd.size() && strncasecmp(in.c_str(), cwd.c_str(), cwd.size()) == 0)
            in.erase(0, cwd.size());
    }

    std::string out;
    bool afterSeparator = false;
    // Runs of '/' or '\' become one '\', and other bytes are uppercased. Example:
    // "data//Images\..\a.png" becomes "DATA\A.PNG".
    for (size_t i = 0; i < in.size(); ++i)
    {
        char c = in[i];
        if (c == '\\' || c == '/')
        {
            if (!afterSeparator)
                out += '\\';
            afterSeparator = true;
            continue;
        }
        // ".." is recognised only right after a separator; the second dot is skipped by the ++i
        // below.
        if (c == '.' && afterSeparator && i + 1 < in.size() && in[i + 1] == '.')
        {
            // A ".." component removes the one before it; a leading '\' stays.
            if (out.size() > 1 && out.back() == '\\')
                out.pop_back();
            size_t cut = out.find_last_of('\\');
            out.erase(cut == std::string::npos ? 0 : cut + 1);
            ++i;
            continue;
        }
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        afterSeparator = false;
    }
    return out;
}

// ---- Reading ----

PFILE* PakInterface::FOpen(const char* name, const char* mode)
{
    if (name == nullptr || mode == nullptr)
        return nullptr;
    if (IsReadMode(mode))
    {
        auto it = mPakRecordMap.find(FixFileName(name));
        if (it != mPakRecordMap.end())
        {
            PFILE* file = new PFILE();
            file->mRecord = &it->second;
            return file;
        }
    }
    // Plain std::fopen is used here, without Mac_fopen's case resolving or data-folder retry.
    FILE* fp = std::fopen(name, mode);
    if (fp == nullptr)
        return nullptr;
    PFILE* file = new PFILE();
    file->mFP = fp;
    return file;
}

int PakInterface::FClose(PFILE* file)
{
    if (file == nullptr)
        return EOF;
    // Archive handles own no FILE, so the collection's stream stays open.
    if (file->mRecord == nullptr && file->mFP != nullptr)
        std::fclose(file->mFP);
    delete file;
    return 0;
}

int PakInterface::FSeek(PFILE* file, long offset, int origin)
{
    if (file == nullptr)
        return -1;
    if (file->mRecord == nullptr)
        return file->mFP != nullptr ? std::fseek(file->mFP, offset, origin) : -1;
    int64_t pos = file->mPos;
    if (origin == SEEK_SET)
        pos = offset;
    else if (origin == SEEK_CUR)
        pos += offset;
    else if (origin == SEEK_END)
        pos = static_cast<int64_t>(file->mRecord->mSize) + offset;
    // The position is clamped to [0, size] and the call still returns 0: size 100 with SEEK_END
    // +10 lands at 100.
    file->mPos = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, file->mRecord->mSize));
    return 0;
}

long PakInterface::FTell(PFILE* file)
{
    if (file == nullptr)
        return -1;
    if (file->mRecord == nullptr)
        return file->mFP != nullptr ? std::ftell(file->mFP) : -1;
    return file->mPos;
}

int PakInterface::FRead(void* buffer, int size, int count, PFILE* file)
{
    if (file == nullptr || buffer == nullptr || size <= 0 || count <= 0)
        return 0;
    if (file->mRecord == nullptr)
        return file->mFP != nullptr ? static_cast<int>(std::fread(buffer, static_cast<size_t>(size),
                                                                  static_cast<size_t>(count), file->mFP))
                                    : 0;
    const PakRecord& record = *file->mRecord;
    int64_t left = std::max<int64_t>(0, static_cast<int64_t>(record.mSize) - file->mPos);
    // Example: size 4, count 3 and 10 bytes left copies 10 bytes, returns 2 and advances by 10, so
    // the partial item is consumed.
    int64_t n = std::min(static_cast<int64_t>(size) * count, left);
    const uint8_t* src = record.mCollection->mData.data() + record.mStartPos + file->mPos;
    uint8_t* dst = static_cast<uint8_t*>(buffer);
    for (int64_t i = 0; i < n; ++i)
        dst[i] = src[i] ^ kPakScrambleByte;
    file->mPos += static_cast<int32_t>(n);
    return static_cast<int>(n / size);
}

int PakInterface::FGetC(PFILE* file)
{
    if (file == nullptr)
        return EOF;
    if (file->mRecord == nullptr)
        return file->mFP != nullptr ? std::fgetc(file->mFP) : EOF;
    const PakRecord& record = *file->mRecord;
    // '\r' bytes are skipped so CRLF text reads as LF; a file ending in '\r' gives EOF.
    while (file->mPos < record.mSize)
    {
        uint8_t c =
            record.mCollection->mData[static_cast<size_t>(record.mStartPos) + file->mPos] ^ kPakScrambleByte;
        ++file->mPos;
        if (c != '\r')
            return c;
    }
    return EOF;
}

int PakInterface::UnGetC(int c, PFILE* file)
{
    if (file == nullptr)
        return EOF;
    if (file->mRecord == nullptr)
        return file->mFP != nullptr ? std::ungetc(c, file->mFP) : EOF;
    // Steps back one byte whatever c is, so the next read returns the archived byte, not c.
    if (file->mPos > 0)
        --file->mPos;
    return c;
}

char* PakInterface::FGetS(char* buffer, int size, PFILE* file)
{
    if (file == nullptr || buffer == nullptr || size < 1)
        return nullptr;
    if (file->mRecord == nullptr)
        return file->mFP != nullptr ? std::fgets(buffer, size, file->mFP) : nullptr;
    const PakRecord& record = *file->mRecord;
    int stored = 0;
    // At most size-1 characters are stored; a '\r' is dropped and does not count, and a '\n' is
    // kept and ends the line.
    while (stored < size - 1 && file->mPos < record.mSize)
    {
        char c = static_cast<char>(
            record.mCollection->mData[static_cast<size_t>(record.mStartPos) + file->mPos] ^ kPakScrambleByte);
        ++file->mPos;
        if (c == '\r')
            continue;
        buffer[stored++] = c;
        if (c == '\n')
            break;
    }
    buffer[stored] = '\0';
    // Null only when nothing was stored at the end, so a last line without '\n' is still returned.
    if (stored == 0 && file->mPos >= record.mSize)
        return nullptr;
    return buffer;
}

int PakInterface::FEof(PFILE* file)
{
    if (file == nullptr)
        return 1;
    if (file->mRecord == nullptr)
        return file->mFP != nullptr ? std::feof(file->mFP) : 1;
    // End is reported as soon as the position reaches the size, before any read fails, unlike
    // feof.
    return file->mPos >= file->mRecord->mSize ? 1 : 0;
}

// ---- Directory search ----

bool PakInterface::PFindNext(PFindData* state, _WIN32_FIND_DATA* findData)
{
    // Only the first '*' counts: the text before it must be a prefix of the key and the text after
    // it a suffix.
    size_t star = state->mPattern.find('*');
    if (star == std::string::npos)
        return false;
    std::string before = state->mPattern.substr(0, star);
    std::string after = state->mPattern.substr(star + 1);

    // The search resumes after the last key found, in the map's key order, so a record added
    // between calls does not derail it.
    auto it = state->mHasLastFound ? mPakRecordMap.upper_bound(state->mLastFound) : mPakRecordMap.begin();
    for (; it != mPakRecordMap.end(); ++it)
    {
        const std::string& key = it->first;
        if (key.compare(0, before.size(), before) != 0)
            continue;
        // An empty suffix or ".*" accepts any tail. Example: "IMAGES\*.PNG" needs prefix "IMAGES\"
        // and suffix ".PNG".
        if (!after.empty() && after != ".*" &&
            (key.size() < after.size() || key.compare(key.size() - after.size(), after.size(), after) != 0))
            continue;

        if (findData != nullptr)
        {
            size_t tail = std::min(after.size(), key.size());
            // The entry is marked as a folder when a backslash lies in the key's last after.size()
            // characters.
            bool folder = key.find('\\', key.size() - tail) != std::string::npos;
            const std::string& stored = it->second.mFileName;
            size_t slash = stored.find_last_of('\\');
            findData->dwFileAttributes = folder ? kFindAttributeDirectory : 0;
            findData->ftCreationTime = 0;
            findData->ftLastAccessTime = 0;
            findData->ftLastWriteTime = 0;
            findData->nFileSizeLow = static_cast<uint32_t>(it->second.mSize);
            // The name reported is the last component of the stored name, in its original case.
            CopyName(slash == std::string::npos ? stored : stored.substr(slash + 1), findData);
        }
        state->mLastFound = key;
        state->mHasLastFound = true;
        return true;
    }
    return false;
}

void* PakInterface::FindFirstFile(const char* pattern, _WIN32_FIND_DATA* findData)
{
    if (pattern == nullptr)
        return nullptr;
    PFindData* state = new PFindData();
    // The pattern is normalised the same way as the archive keys.
    state->mPattern = FixFileName(pattern);
    if (PFindNext(state, findData))
        return state;
    // With no archive match, a disk search takes over and fills findData.
    state->mNativeHandle = StartNativeSearch(state->mPattern, findData);
    if (state->mNativeHandle == nullptr)
    {
        delete state;
        return nullptr;
    }
    return state;
}

bool PakInterface::FindNextFile(void* handle, _WIN32_FIND_DATA* findData)
{
    if (handle == nullptr)
        return false;
    PFindData* state = static_cast<PFindData*>(handle);
    // Once a search has moved to disk, it stays there.
    if (state->mNativeHandle != nullptr)
        return ::FindNextFile(state->mNativeHandle, findData);
    if (PFindNext(state, findData))
        return true;
    // When archive matches run out, the search goes on with disk entries of the same pattern.
    state->mNativeHandle = StartNativeSearch(state->mPattern, findData);
    return state->mNativeHandle != nullptr;
}

bool PakInterface::FindClose(void* handle)
{
    // Accepts null and always returns true.
    PFindData* state = static_cast<PFindData*>(handle);
    if (state != nullptr && state->mNativeHandle != nullptr)
        ::FindClose(state->mNativeHandle);
    delete state;
    return true;
}

// ---- Pak-aware file calls ----

PFILE* p_fopen(const char* name, const char* mode)
{
    // The p_ calls never look in archives; every handle holds a plain FILE opened through
    // Mac_fopen.
    FILE* fp = Mac_fopen(name, mode);
    if (fp == nullptr)
        return nullptr;
    PFILE* file = new PFILE();
    file->mFP = fp;
    return file;
}

int p_fclose(PFILE* file)
{
    if (file == nullptr)
        return EOF;
    // Returns fclose's own result; a handle with no stream counts as closed.
    int result = file->mFP != nullptr ? std::fclose(file->mFP) : 0;
    delete file;
    return result;
}

int p_fread(void* buffer, int size, int count, PFILE* file)
{
    if (file == nullptr || file->mFP == nullptr || buffer == nullptr || size <= 0 || count <= 0)
        return 0;
    return static_cast<int>(
        std::fread(buffer, static_cast<size_t>(size), static_cast<size_t>(count), file->mFP));
}

int p_fseek(PFILE* file, long offset, int origin)
{
    return file != nullptr && file->mFP != nullptr ? std::fseek(file->mFP, offset, origin) : -1;
}

long p_ftell(PFILE* file)
{
    return file != nullptr && file->mFP != nullptr ? std::ftell(file->mFP) : -1;
}

int p_fgetc(PFILE* file)
{
    return file != nullptr && file->mFP != nullptr ? std::fgetc(file->mFP) : EOF;
}

int p_ungetc(int c, PFILE* file)
{
    return file != nullptr && file->mFP != nullptr ? std::ungetc(c, file->mFP) : EOF;
}

int p_feof(PFILE* file)
{
    return file != nullptr && file->mFP != nullptr ? std::feof(file->mFP) : 1;
}

void* p_FindFirstFile(const char* pattern, _WIN32_FIND_DATA* findData)
{
    if (pattern == nullptr)
        return nullptr;
    // Callers join folder and name pattern with a backslash, as on Windows; the search, like Mac_fopen,
    // looks at the path as given and then inside the data folder.
    std::string native(pattern);
    std::replace(native.begin(), native.end(), '\\', '/');
    if (void* handle = ::FindFirstFile(native.c_str(), findData))
        return handle;
    const std::string dataFolder = GetDataFolder();
    if (native.empty() || native.front() == '/' || dataFolder.empty())
        return nullptr;
    return ::FindFirstFile((dataFolder + "/" + native).c_str(), findData);
}

bool p_FindNextFile(void* handle, _WIN32_FIND_DATA* findData)
{
    // Handles from p_FindFirstFile are native search handles, not PFindData, so they go only to
    // these p_ calls.
    return ::FindNextFile(handle, findData);
}

int p_FindClose(void* handle)
{
    return ::FindClose(handle);
}
