// Fuzz target of the OGG sound reader: the input is loaded as a ".ogg" sound file by the sound manager.
#include "SoundFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    soundfuzz::LoadAs("ogg", data, size);
    return 0;
}
