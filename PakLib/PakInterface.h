// The resource archive (PakInterface, a read-only file system over scrambled archive files held in
// memory) and the pak-aware C-style file calls (p_fopen ...) through which data files are read.
//
// Archive file format. Every byte of the file is stored XOR-ed with kPakScrambleByte. After
// descrambling, all numbers big-endian:
//   header     magic uint32 0xBAC04AC0, version uint32 0
//   directory  entries, each: flags uint8 (bit 7 set: end of directory, nothing else of the entry
//              follows; other bits ignored), name length uint8, name (path parts separated by '\'),
//              size uint32, file time uint64 (kept, not interpreted)
//   data       the files' bytes one after the other in directory order, starting right after the
//              byte that ends the directory (or after the last entry when the file ends there)
// An archive is refused when any entry's data would reach past the end of the file.
#pragma once

#include "CFileFind.h"

#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <vector>

constexpr uint8_t kPakScrambleByte = 0xF7;
constexpr uint32_t kPakMagic = 0xBAC04AC0;
constexpr uint32_t kPakVersion = 0;

struct PakCollection;

// One archived file.
struct PakRecord
{
    PakCollection* mCollection = nullptr;
    std::string mFileName; // as stored in the archive's directory, case kept
    uint64_t mFileTime = 0;
    int32_t mStartPos = 0; // offset of the first byte in the archive file
    int32_t mSize = 0;
};

// One registered archive: its stream, kept open, and its bytes, still scrambled.
struct PakCollection
{
    explicit PakCollection(FILE* file) : mFile(file) {}
    PakCollection(const PakCollection&) = delete;
    PakCollection& operator=(const PakCollection&) = delete;
    ~PakCollection()
    {
        if (mFile != nullptr)
            std::fclose(mFile);
    }

    FILE* mFile;
    std::vector<uint8_t> mData;
};

// The handle of every pak-aware call, made by an open call and deleted by the close call. Reads an
// archived file (mRecord set, at mPos) or a plain file (mFP).
struct PFILE
{
    PakRecord* mRecord = nullptr;
    int32_t mPos = 0;
    FILE* mFP = nullptr;
};

// State of one archive search, handed out as the opaque search handle.
struct PFindData
{
    void* mNativeHandle = nullptr; // a running file-system search (FindFirstFile), or null
    std::string mLastFound;        // key of the last archived file reported
    bool mHasLastFound = false;    // mLastFound holds a key
    std::string mPattern;          // the normalised pattern
};

// The abstract archive interface. Only the wide forms have bodies: the wide FOpen returns null and
// the wide FGetS returns the buffer untouched.
class PakInterfaceBase
{
public:
    virtual PFILE* FOpen(const char* name, const char* mode) = 0;
    virtual PFILE* FOpen(const wchar_t* name, const wchar_t* mode) { return nullptr; }
    virtual int FClose(PFILE* file) = 0;
    virtual int FSeek(PFILE* file, long offset, int origin) = 0;
    virtual long FTell(PFILE* file) = 0;
    virtual int FRead(void* buffer, int size, int count, PFILE* file) = 0;
    virtual int FGetC(PFILE* file) = 0;
    virtual int UnGetC(int c, PFILE* file) = 0;
    virtual char* FGetS(char* buffer, int size, PFILE* file) = 0;
    virtual wchar_t* FGetS(wchar_t* buffer, int size, PFILE* file) { return buffer; }
    virtual int FEof(PFILE* file) = 0;
    virtual void* FindFirstFile(const char* pattern, _WIN32_FIND_DATA* findData) = 0;
    virtual bool FindNextFile(void* handle, _WIN32_FIND_DATA* findData) = 0;
    virtual bool FindClose(void* handle) = 0;

protected:
    ~PakInterfaceBase() = default;
};

// Archives are only ever added. Names are looked up normalised (FixFileName); a later archive's
// entries replace earlier ones of the same name. No locks: register archives before other threads
// read; each PFILE belongs to one thread at a time.
class PakInterface : public PakInterfaceBase
{
public:
    // Upper-cased name -> record, in key order.
    typedef std::map<std::string, PakRecord> PakRecordMap;

    PakInterface() = default;
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    // Registers the archive at path (opened with Mac_fopen). False for a missing or unreadable file,
    // a wrong magic or version, or a damaged directory; the archive itself stays registered under
    // its own name either way, but none of a refused archive's entries are.
    bool AddPakFile(const std::string& path);

    using PakInterfaceBase::FGetS;
    using PakInterfaceBase::FOpen;

    // Modes "r", "rb", "rt" (any case) open an archived file when the normalised name is found;
    // everything else opens the name as given with fopen. Null when nothing opens.
    PFILE* FOpen(const char* name, const char* mode) override;
    int FClose(PFILE* file) override;
    // Archived file: origin 0 from the start, 1 from the position, 2 from the end; the result is
    // clamped to 0..size; returns 0.
    int FSeek(PFILE* file, long offset, int origin) override;
    long FTell(PFILE* file) override;
    // Archived file: copies min(size * count, bytes left) bytes (a partial element's bytes too),
    // returns the whole elements read; 0 for a size or count of 0 or less.
    int FRead(void* buffer, int size, int count, PFILE* file) override;
    // Archived file: the next byte other than a carriage return, 0..255, or -1 at the end.
    int FGetC(PFILE* file) override;
    // Archived file: steps back one byte (not below 0) and returns c unchecked, so any number of
    // bytes can be pushed back.
    int UnGetC(int c, PFILE* file) override;
    // Archived file: a line without carriage returns, up to and with its line feed, at most size - 1
    // characters, zero-terminated; null at the end with nothing copied, or for a size below 1.
    char* FGetS(char* buffer, int size, PFILE* file) override;
    int FEof(PFILE* file) override;
    // Search with one '*' over the archive, in key order, continued in the file system.
    void* FindFirstFile(const char* pattern, _WIN32_FIND_DATA* findData) override;
    bool FindNextFile(void* handle, _WIN32_FIND_DATA* findData) override;
    bool FindClose(void* handle) override;

    const PakRecordMap& GetRecordMap() const { return mPakRecordMap; }

    // The normalised form of a name: a leading working folder (when the name has a drive letter)
    // removed, '\' and '/' as one '\', runs of separators collapsed, a component beginning with ".."
    // removing the component before it, everything else upper-cased.
    // "images/../Sounds//A.wav" gives "SOUNDS\A.WAV".
    static std::string FixFileName(const std::string& name);

private:
    bool PFindNext(PFindData* state, _WIN32_FIND_DATA* findData);

    std::list<PakCollection> mPakCollectionList;
    PakRecordMap mPakRecordMap;
};

// The program's archive interface, made during static initialisation, alive for the whole run.
extern PakInterface* gPakInterface;

// ---- Pak-aware file calls ----
// The C-library-style calls through which the system reads its data files. No archive interface is
// reachable from them: they act on plain files opened with Mac_fopen (which retries inside the data
// folder and accepts backslash paths). p_fclose deletes the PFILE. p_fread returns 0 for a size or
// count of 0 or less. p_ungetc accepts at least three bytes pushed back in a row.
PFILE* p_fopen(const char* name, const char* mode);
int p_fclose(PFILE* file);
int p_fread(void* buffer, int size, int count, PFILE* file);
int p_fseek(PFILE* file, long offset, int origin);
long p_ftell(PFILE* file);
int p_fgetc(PFILE* file);
int p_ungetc(int c, PFILE* file);
int p_feof(PFILE* file);
// The search takes a backslash as a folder separator too and, when a relative pattern finds nothing
// where it is, searches the same pattern inside the data folder.
void* p_FindFirstFile(const char* pattern, _WIN32_FIND_DATA* findData);
bool p_FindNextFile(void* handle, _WIN32_FIND_DATA* findData);
int p_FindClose(void* handle);
