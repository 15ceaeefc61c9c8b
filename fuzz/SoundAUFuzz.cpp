// Fuzz target of the AU sound reader: the input is loaded as a ".au" sound file by the sound manager.
#include "SoundFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    soundfuzz::LoadAs("au", data, size);
    return 0;
}
