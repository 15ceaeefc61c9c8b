// GamePlay::SafeFile: writes a whole file so that it holds either its old content or the new one, never a
// part: the bytes go to a new file beside it, are flushed to the disk, and the new file is then renamed
// over the old one.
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
    // Installs the hook (null: none). For tests of interrupted writes; main thread only.
    static void SetFaultHook(FaultHook hook);
};
} // namespace GamePlay
