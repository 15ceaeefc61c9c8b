// GamePlay::SafeFile: the whole-file read, the temporary file, the flush, the rename, and the clearing of
// temporary files left by writes that were cut short.
#include "model/SafeFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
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

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Removes the temporary file and leaves errno as the failure that came before.
void RemoveTemp(const std::string& temp)
{
    const int error = errno;
    unlink(temp.c_str());
    errno = error;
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

// The pid of the temporary file named by rest (what follows "<path>."): "<pid>.<n>.tmp", or with a copy
// word "<copy>.<pid>.<n>.tmp" and "<copy>.<N>.<pid>.<n>.tmp"; 0 for any other name.
long StalePid(const std::string& rest, const std::string& copy)
{
    const long pid = TempPid(rest);
    if (pid != 0 || copy.empty() || rest.compare(0, copy.size() + 1, copy + ".") != 0)
        return pid;
    const std::string tail = rest.substr(copy.size() + 1);
    const long copyPid = TempPid(tail);
    if (copyPid != 0)
        return copyPid;
    size_t digits = 0;
    while (digits < tail.size() && tail[digits] >= '0' && tail[digits] <= '9')
        ++digits;
    if (digits == 0 || digits >= tail.size() || tail[digits] != '.')
        return 0;
    return TempPid(tail.substr(digits + 1));
}
} // namespace

void SafeFile::SetFaultHook(FaultHook hook)
{
    gFaultHook = hook;
}

bool SafeFile::Read(const std::string& path, std::string* bytes)
{
    bytes->clear();
    // Without blocking, a FIFO with no writer opens at once instead of waiting for one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char chunk[65536];
    while (ok)
    {
        const ssize_t n = read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ok = n == 0;
            break;
        }
        bytes->append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    if (!ok)
        bytes->clear();
    return ok;
}

std::string SafeFile::Stage(const std::string& path, const std::string& bytes)
{
    if (IsFolder(path))
    {
        errno = EISDIR;
        return "";
    }
    // A new name beside the target, created exclusively so that no other file is overwritten.
    static unsigned int sCounter = 0;
    int fd = -1;
    std::string temp;
    if (Allowed(STEP_OPEN))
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
        return "";

    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size())
    {
        const ssize_t n = Allowed(STEP_WRITE) ? write(fd, bytes.data() + done, bytes.size() - done) : -1;
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    ok = ok && Allowed(STEP_FLUSH) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok && Allowed(STEP_CLOSE);
    if (!ok)
    {
        RemoveTemp(temp);
        return "";
    }
    return temp;
}

bool SafeFile::Commit(const std::string& temp, const std::string& path)
{
    if (Allowed(STEP_RENAME) && Place(temp, path, true))
        return true;
    RemoveTemp(temp);
    return false;
}

void SafeFile::Discard(const std::string& temp)
{
    if (!temp.empty())
        RemoveTemp(temp);
}

bool SafeFile::Write(const std::string& path, const std::string& bytes)
{
    const std::string temp = Stage(path, bytes);
    return !temp.empty() && Commit(temp, path);
}

bool SafeFile::WriteNew(const std::string& path, const std::string& bytes)
{
    // Whatever stands at the name, a folder or a link included, is a file that must not be replaced.
    struct stat info;
    if (lstat(path.c_str(), &info) == 0)
    {
        errno = EEXIST;
        return false;
    }
    const std::string temp = Stage(path, bytes);
    if (temp.empty())
        return false;
    if (Allowed(STEP_RENAME) && Place(temp, path, false))
        return true;
    RemoveTemp(temp);
    return false;
}

std::string SafeFile::KeepDamaged(const std::string& path)
{
    // Copies kept beside the file, at most; one more is not kept (and not overwritten).
    constexpr int kMaxCopies = 1000;
    std::string bytes;
    if (!Read(path, &bytes))
        return "";
    const auto copyName = [&path](int number)
    { return path + ".damaged" + (number == 0 ? std::string() : "." + std::to_string(number)); };
    // A damaged file met again (it could not be replaced since it was kept) is not kept twice: a copy that
    // holds its very bytes is that file kept already. Only a regular file counts, as a link could lead back
    // to the damaged file itself, which is about to be replaced.
    std::string copy;
    for (int number = 0; number < kMaxCopies; ++number)
    {
        const std::string name = copyName(number);
        struct stat info;
        if (lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            static_cast<size_t>(info.st_size) == bytes.size() && Read(name, &copy) && copy == bytes)
            return name;
    }
    for (int number = 0; number < kMaxCopies; ++number)
    {
        const std::string name = copyName(number);
        if (WriteNew(name, bytes))
            return name;
        if (errno != EEXIST)
            return "";
    }
    return "";
}

void SafeFile::RemoveStale(const std::string& path, const std::string& copy)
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
        const long pid = StalePid(name.substr(prefix.size()), copy);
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
