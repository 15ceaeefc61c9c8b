// Fuzz target of the resource archive: registers the input as an archive, then opens, reads, seeks
// and searches every entry it lists.
#include "PakInterface.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// The input is handed over as a file through a memory-backed descriptor, so no disk is touched.
const std::string& ArchivePath()
{
    static const std::string path = []
    {
        int fd = memfd_create("pakfuzz", 0);
        if (fd < 0)
            std::abort();
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

void Exercise(PakInterface& pak, const PakRecord& record)
{
    PFILE* file = pak.FOpen(record.mFileName.c_str(), "rb");
    if (file == nullptr)
        return;
    char line[17];
    while (pak.FGetS(line, sizeof(line), file) != nullptr)
    {
    }
    pak.FSeek(file, 0, SEEK_SET);
    int c;
    int count = 0;
    while ((c = pak.FGetC(file)) != EOF && ++count < 64)
    {
    }
    pak.UnGetC(c, file);
    pak.UnGetC(c, file);
    pak.UnGetC(c, file);
    pak.FSeek(file, -3, SEEK_END);
    uint8_t buffer[64];
    while (pak.FRead(buffer, 3, 7, file) > 0)
    {
    }
    pak.FEof(file);
    pak.FClose(file);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = ArchivePath();
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        std::abort();
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    PakInterface pak;
    pak.AddPakFile(path);
    for (const auto& [key, record] : pak.GetRecordMap())
        Exercise(pak, record);

    _WIN32_FIND_DATA findData;
    for (const char* pattern : {"*", "*.*", "A*"})
    {
        void* handle = pak.FindFirstFile(pattern, &findData);
        while (handle != nullptr && pak.FindNextFile(handle, &findData))
        {
        }
        pak.FindClose(handle);
    }
    return 0;
}
