// Fuzz target of the WAV sound reader: the input is loaded as a ".wav" sound file by the sound manager.
#include "SoundFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    soundfuzz::LoadAs("wav", data, size);
    return 0;
}
