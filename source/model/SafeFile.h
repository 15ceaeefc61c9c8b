// GamePlay::SafeFile: the player's files read and written safely. A write leaves a file holding either its
// old content or the new one, never a part: the bytes go to a new file beside it
// ("<path>.<pid>.<n>.tmp", the same pattern as the XML writer's), are flushed to the disk, and the new file
// is then renamed over the old one (or, for a file that must not replace another, linked to its name). A
// read takes a regular file whole, and answers anything else (a folder, a FIFO, a file it may not read) as
// a file that is not there.
#pragma once

#include <string>

namespace GamePlay
{
class SafeFile
{
public:
    // The steps of a write, in order; a fault hook can stop the write at any of them.
    enum Step
    {
        STEP_OPEN,
        STEP_WRITE,
        STEP_FLUSH,
        STEP_CLOSE,
        STEP_RENAME
    };
    // Returns false to make the step fail; the write then ends as a failed write does.
    typedef bool (*FaultHook)(Step step);

    // The whole content of the regular file at path; false (and *bytes empty) for a missing file, one it
    // may not read, a folder, a FIFO or another kind of file, and a read that fails. Never waits for a
    // FIFO's writer.
    static bool Read(const std::string& path, std::string* bytes);
    // True when the file at path now holds the bytes; on false the old file (if any) is unchanged and no
    // new file is left behind.
    static bool Write(const std::string& path, const std::string& bytes);
    // Write in two steps, so that another file can be put in place between them: Stage writes the bytes,
    // flushed, to the temporary file and returns its name (empty when that failed, or when a folder stands
    // at path, which the rename could not replace: errno EISDIR); Commit renames it over path (false, the
    // temporary file removed and the old file unchanged, when that failed); Discard removes it unused.
    static std::string Stage(const std::string& path, const std::string& bytes);
    static bool Commit(const std::string& temp, const std::string& path);
    static void Discard(const std::string& temp);
    // As Write, but only when nothing of that name exists: an existing file (or folder) is never replaced
    // (false, with errno EEXIST).
    static bool WriteNew(const std::string& path, const std::string& bytes);
    // Keeps the file at path whole under one of the names "<path>.damaged", "<path>.damaged.1", ... (up to
    // "<path>.damaged.999"), never replacing a file: a regular file of those names that already holds the
    // same bytes is taken as its copy and nothing is written (one copy for one damaged file, however often
    // it is met); otherwise the bytes go to the first free name. The copy's name, or empty when the file
    // could not be read or no copy could be written (errno tells why).
    static std::string KeepDamaged(const std::string& path);
    // Removes the temporary files of writes to path that were cut short: those whose process has ended, and
    // this process's own (its writes are never left running). With a copy word, also those of the copies
    // "<path>.<copy>" and "<path>.<copy>.<N>" (N decimal). Main thread only.
    static void RemoveStale(const std::string& path, const std::string& copy = std::string());
    // Installs the hook (null: none). For tests of interrupted writes; main thread only.
    static void SetFaultHook(FaultHook hook);
};
} // namespace GamePlay
