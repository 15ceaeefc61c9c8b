// Fuzz target of the PNG picture reader: the input is read as a PNG file.
#include "ImageReaders.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    delete ImageLib::GetPNGImage(fuzzfile::Write(data, size));
    return 0;
}
