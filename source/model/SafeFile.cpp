// GamePlay::SafeFile: the temporary file, the flush, the rename, and the clearing of temporary files left
// by writes that were cut short.
#include "model/SafeFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Common.h"

namespace GamePlay
{
namespace
{
SafeFile::FaultHook gFaultHook = nullptr;

bool Allowed(SafeFile::Step step)
{
    return gFaultHook == nullptr || gFaultHook(step);
}

// Puts the new file in place: over the old one, or only where no file stands. A file system without hard
// links gets a rename after a look that the name is free (nothing else writes these names meanwhile).
bool Place(const std::string& temp, const std::string& path, bool replace)
{
    if (replace)
        return rename(temp.c_str(), path.c_str()) == 0;
    if (link(temp.c_str(), path.c_str()) == 0)
    {
        unlink(temp.c_str());
        return true;
    }
    if (errno == EEXIST || Vexa::FileExists(path))
    {
        errno = EEXIST;
        return false;
    }
    return rename(temp.c_str(), path.c_str()) == 0;
}

bool WriteFile(const std::string& path, const std::string& bytes, bool replace)
{
    // A new name beside the target, created exclusively so that no other file is overwritten.
    static unsigned int sCounter = 0;
    int fd = -1;
    std::string temp;
    if (Allowed(SafeFile::STEP_OPEN))
    {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
        {
            temp = path + Vexa::StrFormat(".%d.%u.tmp", static_cast<int>(getpid()), sCounter++);
            fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
    }
    if (fd < 0)
        return false;

    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size())
    {
        const ssize_t n =
            Allowed(SafeFile::STEP_WRITE) ? write(fd, bytes.data() + done, bytes.size() - done) : -1;
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    ok = ok && Allowed(SafeFile::STEP_FLUSH) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok && Allowed(SafeFile::STEP_CLOSE);
    ok = ok && Allowed(SafeFile::STEP_RENAME) && Place(temp, path, replace);
    if (!ok)
    {
        // The caller may tell why the write failed.
        const int error = errno;
        unlink(temp.c_str());
        errno = error;
    }
    return ok;
}

// "<pid>.<n>.tmp" with decimal numbers; the pid, or 0 when the text has another form.
long TempPid(const std::string& rest)
{
    const char* text = rest.c_str();
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    if (end == text || *end != '.' || pid <= 0)
        return 0;
    const char* counter = end + 1;
    std::strtoul(counter, &end, 10);
    if (end == counter || std::string(end) != ".tmp")
        return 0;
    return pid;
}
} // namespace

void SafeFile::SetFaultHook(FaultHook hook)
{
    gFaultHook = hook;
}

bool SafeFile::Write(const std::string& path, const std::string& bytes)
{
    return WriteFile(path, bytes, true);
}

bool SafeFile::WriteNew(const std::string& path, const std::string& bytes)
{
    return WriteFile(path, bytes, false);
}

void SafeFile::RemoveStale(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> stale;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const long pid = TempPid(name.substr(prefix.size()));
        if (pid == 0)
            continue;
        // A process that still runs (another copy of the game) may be writing that file right now.
        const bool running =
            pid != static_cast<long>(getpid()) && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        if (!running)
            stale.push_back(folder + "/" + name);
    }
    closedir(dir);
    for (const std::string& name : stale)
        unlink(name.c_str());
}
} // namespace GamePlay
