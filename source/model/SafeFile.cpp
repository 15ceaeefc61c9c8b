// GamePlay::SafeFile: the temporary file, the flush and the rename.
#include "model/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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
} // namespace

void SafeFile::SetFaultHook(FaultHook hook)
{
    gFaultHook = hook;
}

bool SafeFile::Write(const std::string& path, const std::string& bytes)
{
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
        return false;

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
    ok = ok && Allowed(STEP_RENAME) && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}
} // namespace GamePlay
