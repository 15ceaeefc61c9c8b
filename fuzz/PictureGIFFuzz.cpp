// Fuzz target of the GIF picture reader: the input is read as a GIF file.
#include "ImageReaders.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    delete ImageLib::GetGIFImage(fuzzfile::Write(data, size));
    return 0;
}
