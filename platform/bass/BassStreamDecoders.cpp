// The decoders of streams: OGG Vorbis through vorbisfile, PCM WAV (8 or 16 bits) by reading the file.
#include "BassStream.h"

#include "Bass.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace bass
{
namespace
{
// vorbisfile decodes to signed 16-bit little-endian frames; channel count, rate and length come
// from the whole stream, and Open rejects chained files whose links differ in format.
class OggDecoder : public StreamDecoder
{
public:
    ~OggDecoder() override { ov_clear(&mFile); }

    // Takes the open file; false (file closed) when it is not a single-format OGG Vorbis stream.
    bool Open(FILE* file)
    {
        if (ov_open_callbacks(file, &mFile, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0)
        {
            // vorbisfile does not take the file when opening fails, so it is closed here, and the
            // struct is zeroed so the destructor's ov_clear runs on an empty state.
            std::fclose(file);
            std::memset(&mFile, 0, sizeof(mFile));
            return false;
        }
        vorbis_info* info = ov_info(&mFile, -1);
        const ogg_int64_t frames = ov_pcm_total(&mFile, -1);
        // Index -1 asks vorbisfile for the whole stream: the first link's info and the total PCM
        // frame count.
        if (info == nullptr || info->channels < 1 || info->rate < 1 || frames < 0)
            return false;
        // Every link of a chained file must have the first one's format.
        for (long link = 0; link < ov_streams(&mFile); link++)
        {
            vorbis_info* linkInfo = ov_info(&mFile, static_cast<int>(link));
            if (linkInfo == nullptr || linkInfo->channels != info->channels || linkInfo->rate != info->rate)
                return false;
        }
        mChannels = info->channels;
        mRate = static_cast<uint32_t>(info->rate);
        mFrames = static_cast<uint64_t>(frames);
        return true;
    }

    int Channels() const override { return mChannels; }
    uint32_t Rate() const override { return mRate; }
    uint64_t Frames() const override { return mFrames; }
    bool Seek(uint64_t frame) override { return ov_pcm_seek(&mFile, static_cast<ogg_int64_t>(frame)) == 0; }

    int Read(int16_t* out, int count) override
    {
        const int frameBytes = 2 * mChannels;
        char* at = reinterpret_cast<char*>(out);
        int bytes = 0;
        while (bytes < count * frameBytes)
        {
            int section = 0;
            // The arguments ask for little-endian (0), 16-bit (2), signed (1) samples; each call
            // returns at most a decoded packet's worth of bytes, so it loops, and 0 (end) or a
            // negative error stops it.
            const long made = ov_read(&mFile, at + bytes, count * frameBytes - bytes, 0, 2, 1, &section);
            if (made <= 0)
                break;
            bytes += static_cast<int>(made);
        }
        // Bytes are turned back into whole frames of 2 bytes per channel.
        return bytes / frameBytes;
    }

private:
    OggVorbis_File mFile{};
    int mChannels = 0;
    uint32_t mRate = 0;
    uint64_t mFrames = 0;
};

// Reads little-endian fields byte by byte, so the host's byte order plays no part.
uint32_t Little32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

uint16_t Little16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// RIFF/WAVE with 8-bit (offset binary) or 16-bit PCM, read from the file as it plays.
class WavDecoder : public StreamDecoder
{
public:
    ~WavDecoder() override
    {
        if (mFile != nullptr)
            std::fclose(mFile);
    }

    // Walks the RIFF chunks after the 12-byte header until the data chunk, which must come after a
    // PCM fmt chunk. The file belongs to the decoder from here, so a false return still closes it
    // in the destructor.
    bool Open(FILE* file)
    {
        mFile = file;
        uint8_t header[12];
        if (std::fread(header, 1, 12, file) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
            std::memcmp(header + 8, "WAVE", 4) != 0)
            return false;
        // The file's size caps the data length of truncated files below.
        std::fseek(file, 0, SEEK_END);
        const long fileSize = std::ftell(file);
        std::fseek(file, 12, SEEK_SET);
        bool haveFormat = false;
        for (;;)
        {
            uint8_t chunk[8];
            if (std::fread(chunk, 1, 8, file) != 8)
                return false;
            const uint32_t size = Little32(chunk + 4);
            const long start = std::ftell(file);
            if (std::memcmp(chunk, "fmt ", 4) == 0)
            {
                uint8_t format[16];
                // Format code 1 is integer PCM; channels sit at offset 2, the rate at 4, and the
                // bits per sample at 14.
                if (size < 16 || std::fread(format, 1, 16, file) != 16 || Little16(format) != 1)
                    return false;
                mChannels = Little16(format + 2);
                mRate = Little32(format + 4);
                mBits = Little16(format + 14);
                if (mChannels < 1 || mRate < 1 || (mBits != 8 && mBits != 16))
                    return false;
                haveFormat = true;
            }
            else if (std::memcmp(chunk, "data", 4) == 0)
            {
                if (!haveFormat)
                    return false;
                mDataStart = start;
                const uint64_t available = fileSize > start ? static_cast<uint64_t>(fileSize - start) : 0;
                // Example: a declared size of 1,000,000 bytes with 400,000 left in the file,
                // stereo 16-bit (4 bytes a frame), gives 100,000 frames.
                mFrames = std::min<uint64_t>(size, available) / FrameBytes();
                return true;
            }
            // RIFF chunks are padded to an even length, so an odd size skips one more byte.
            if (std::fseek(file, start + static_cast<long>(size) + (size & 1), SEEK_SET) != 0)
                return false;
        }
    }

    int Channels() const override { return mChannels; }
    uint32_t Rate() const override { return mRate; }
    uint64_t Frames() const override { return mFrames; }

    bool Seek(uint64_t frame) override
    {
        // A seek to the frame equal to Frames() is accepted and places reading at the end.
        if (frame > mFrames)
            return false;
        mFrame = frame;
        return std::fseek(mFile, mDataStart + static_cast<long>(frame * FrameBytes()), SEEK_SET) == 0;
    }

    int Read(int16_t* out, int count) override
    {
        // Clamped to the frames left before the data chunk's end, so bytes in any chunks after it
        // are never read as audio.
        const uint64_t wanted = std::min<uint64_t>(static_cast<uint64_t>(count), mFrames - mFrame);
        const size_t samples = static_cast<size_t>(wanted) * static_cast<size_t>(mChannels);
        size_t made;
        if (mBits == 16)
            made = std::fread(out, 2, samples, mFile);
        else
        {
            mBytes.resize(samples);
            made = std::fread(mBytes.data(), 1, samples, mFile);
            for (size_t i = 0; i < made; i++)
                out[i] = static_cast<int16_t>((mBytes[i] - 128) * 256);
        }
        // A short fread that ends partway through a frame counts only the whole frames.
        const int frames = static_cast<int>(made / static_cast<size_t>(mChannels));
        mFrame += static_cast<uint64_t>(frames);
        return frames;
    }

private:
    uint64_t FrameBytes() const { return static_cast<uint64_t>(mChannels) * (mBits / 8u); }

    FILE* mFile = nullptr;
    int mChannels = 0;
    uint32_t mRate = 0;
    int mBits = 0;
    long mDataStart = 0;
    uint64_t mFrames = 0;
    uint64_t mFrame = 0;
    std::vector<uint8_t> mBytes;
};
} // namespace

// Chooses the decoder by the first four bytes. When Open fails, the decoder has already closed the
// file or closes it when it is destroyed, so each failure path reports BASS_ERROR_FILEFORM with no
// open file left.
std::unique_ptr<StreamDecoder> OpenStreamDecoder(const std::string& path, int* error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        *error = BASS_ERROR_FILEOPEN;
        return nullptr;
    }
    char magic[4] = {};
    const size_t got = std::fread(magic, 1, 4, file);
    // Rewinding lets each decoder read its own header from the start.
    std::rewind(file);
    if (got == 4 && std::memcmp(magic, "RIFF", 4) == 0)
    {
        auto wav = std::make_unique<WavDecoder>();
        if (wav->Open(file))
            return wav;
    }
    else if (got == 4 && std::memcmp(magic, "OggS", 4) == 0)
    {
        auto ogg = std::make_unique<OggDecoder>();
        if (ogg->Open(file))
            return ogg;
    }
    else
        std::fclose(file);
    *error = BASS_ERROR_FILEFORM;
    return nullptr;
}
} // namespace bass
