// Fuzz target of the decoded-sound cache reader: the input is read as a cache file, whose "dep " chunk
// may name the target's source file (see SoundFuzz.h).
#include "SoundFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vexa::DSoundManager* manager = soundfuzz::Manager();
    manager->LoadWAVSound(1, fuzzfile::Write(data, size));
    manager->ReleaseSound(1);
    return 0;
}
