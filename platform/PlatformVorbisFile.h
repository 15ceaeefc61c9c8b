// Decoding OGG Vorbis through input callbacks of the caller's own (vorbisfile underneath). One thread
// at a time per object.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform
{
// The input of a decoder: read returns the number of whole items read; seek takes whence as fseek
// does and returns 0 on success; close ends the input; tell gives the position.
struct VorbisCallbacks
{
    size_t (*read)(void* buffer, size_t size, size_t count, void* source) = nullptr;
    int (*seek)(void* source, int64_t offset, int whence) = nullptr;
    int (*close)(void* source) = nullptr;
    long (*tell)(void* source) = nullptr;
};

class VorbisFile
{
public:
    VorbisFile();
    ~VorbisFile(); // Clear() when still open
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    // Opens the stream; 0 on success, negative on failure, in which case the source is not closed.
    int OpenCallbacks(void* source, const char* initial, long initialBytes, const VorbisCallbacks& callbacks);
    // Channel count and samples per second of the first logical stream; false when not open.
    bool Info(int* channels, long* rate);
    // Total sample frames of the stream, negative when unknown.
    int64_t PcmTotal();
    // Decodes up to length bytes of interleaved PCM; 0 at the end, negative on a damaged packet.
    long Read(char* buffer, int length, int bigEndian, int wordSize, int isSigned, int* section);
    // Frees the decoder and closes the source; 0.
    int Clear();

private:
    struct Decoder;
    Decoder* mDecoder = nullptr;
};
} // namespace Platform
