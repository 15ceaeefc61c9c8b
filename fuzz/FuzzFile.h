// Hands a fuzz input to a file reader as a file: a memory-backed descriptor rewritten for each input,
// opened by its /proc path, so no disk is touched.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzzfile
{
// A new empty folder for the target's files, in memory (/dev/shm) where the system has it, so that the
// synchronised writes of a settings file cost nothing.
inline const char* MakeFolder(const std::string& target)
{
    static std::string folder;
    for (const char* root : {"/dev/shm", "/tmp"})
    {
        std::string pattern = std::string(root) + "/fuzz-" + target + "-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
        {
            folder = pattern;
            return folder.c_str();
        }
    }
    std::abort();
}

inline std::string Write(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("picturefuzz", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
        std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
}
} // namespace fuzzfile
