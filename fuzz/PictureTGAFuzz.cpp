// Fuzz target of the TGA picture reader: the input is read as a TGA file.
#include "ImageReaders.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    delete ImageLib::GetTGAImage(fuzzfile::Write(data, size));
    return 0;
}
