// Fuzz target of the JPEG2000 picture reader: the input is read as a JPEG2000 file.
#include "ImageReaders.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    delete ImageLib::GetJPEG2000Image(fuzzfile::Write(data, size));
    return 0;
}
