// The file layer's calls as the decoder's input callbacks.
#include "sound/OggPakFile.h"

#include <cstdint>

namespace
{
// Returns the number of whole items read. Sizes and counts are narrowed to int for the file layer.
size_t PakRead(void* buffer, size_t size, size_t count, void* source)
{
    return static_cast<size_t>(
        p_fread(buffer, static_cast<int>(size), static_cast<int>(count), static_cast<PFILE*>(source)));
}

int PakSeek(void* source, int64_t offset, int whence)
{
    return p_fseek64_wrap(static_cast<PFILE*>(source), offset, whence);
}

int PakClose(void* source)
{
    return p_fclose(static_cast<PFILE*>(source));
}

long PakTell(void* source)
{
    return p_ftell(static_cast<PFILE*>(source));
}
} // namespace

int p_fseek64_wrap(PFILE* file, long long offset, int whence)
{
    if (file == nullptr)
        return -1;
    // The offset goes through int32_t. For example, 0x1_0000_0010 seeks to 16.
    return p_fseek(file, static_cast<long>(static_cast<int32_t>(offset)), whence);
}

// Routes the decoder's reads, seeks, tells and close through the file layer. The close callback is
// what lets the decoder close the file when it is cleared.
int ov_pak_open(PFILE* file, Platform::VorbisFile* vf, char* initial, long ibytes)
{
    Platform::VorbisCallbacks callbacks;
    callbacks.read = PakRead;
    callbacks.seek = PakSeek;
    callbacks.close = PakClose;
    callbacks.tell = PakTell;
    return vf->OpenCallbacks(file, initial, ibytes, callbacks);
}
