// Fuzz target of the JPEG picture reader: the input is read as a JPEG file.
#include "ImageReaders.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    delete ImageLib::GetJPEGImage(fuzzfile::Write(data, size));
    return 0;
}
