// OGG Vorbis decoding over vorbisfile.
#include "PlatformVorbisFile.h"

#include <vorbis/vorbisfile.h>

namespace Platform
{
// Holding the vorbisfile state behind a pointer keeps the library's header out of
// PlatformVorbisFile.h; a null mDecoder means no stream is open.
struct VorbisFile::Decoder
{
    OggVorbis_File file;
};

VorbisFile::VorbisFile() = default;

VorbisFile::~VorbisFile()
{
    Clear();
}

int VorbisFile::OpenCallbacks(void* source, const char* initial, long initialBytes,
                              const VorbisCallbacks& callbacks)
{
    // Reopening first frees any stream already open, which also closes its source.
    Clear();
    ov_callbacks io;
    io.read_func = callbacks.read;
    io.seek_func = callbacks.seek;
    io.close_func = callbacks.close;
    io.tell_func = callbacks.tell;
    // The decoder is stored in mDecoder only after a successful open, so a failed open leaves the
    // object closed.
    Decoder* decoder = new Decoder();
    const int result = ov_open_callbacks(source, &decoder->file, initial, initialBytes, io);
    if (result < 0)
    {
        // A failed open frees what it made and leaves the source open.
        delete decoder;
        return result;
    }
    mDecoder = decoder;
    return result;
}

bool VorbisFile::Info(int* channels, long* rate)
{
    if (mDecoder == nullptr)
        return false;
    vorbis_info* info = ov_info(&mDecoder->file, -1);
    if (info == nullptr)
        return false;
    *channels = info->channels;
    *rate = info->rate;
    return true;
}

int64_t VorbisFile::PcmTotal()
{
    // Link -1 asks vorbisfile for the whole physical stream.
    return mDecoder != nullptr ? ov_pcm_total(&mDecoder->file, -1) : -1;
}

long VorbisFile::Read(char* buffer, int length, int bigEndian, int wordSize, int isSigned, int* section)
{
    if (mDecoder == nullptr)
        return -1;
    return ov_read(&mDecoder->file, buffer, length, bigEndian, wordSize, isSigned, section);
}

int VorbisFile::Clear()
{
    if (mDecoder == nullptr)
        return 0;
    // ov_clear releases the decoding state and calls the close callback on the source.
    ov_clear(&mDecoder->file);
    delete mDecoder;
    mDecoder = nullptr;
    // A second call finds mDecoder null and does nothing.
    return 0;
}
} // namespace Platform
