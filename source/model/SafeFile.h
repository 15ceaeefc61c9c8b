// GamePlay::SafeFile: writes a whole file so that it holds either its old content or the new one, never a
// part: the bytes go to a new file beside it ("<path>.<pid>.<n>.tmp", the same pattern as the XML writer's),
// are flushed to the disk, and the new file is then renamed over the old one (or, for a file that must not
// replace another, linked to its name).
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

    // True when the file at path now holds the bytes; on false the old file (if any) is unchanged and no
    // new file is left behind.
    static bool Write(const std::string& path, const std::string& bytes);
    // As Write, but only when no file of that name exists: an existing file is never replaced (false, with
    // errno EEXIST).
    static bool WriteNew(const std::string& path, const std::string& bytes);
    // Removes the temporary files of writes to path that were cut short: those whose process has ended, and
    // this process's own (its writes are never left running). Main thread only.
    static void RemoveStale(const std::string& path);
    // Installs the hook (null: none). For tests of interrupted writes; main thread only.
    static void SetFaultHook(FaultHook hook);
};
} // namespace GamePlay
