// Sound file readers of the sound manager: WAV (with the cache's chunks), OGG Vorbis and AU. Every size
// a file states is checked against the file before memory is taken for it.
#include "sound/DSoundManager.h"

#include "core/Common.h"
#include "sound/OggPakFile.h"
#include "MacDirectSound.h"
#include "PakInterface.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace Vexa
{
namespace
{
// ---- File helpers ----

struct PakFileCloser
{
    // Lets PakFilePtr close the file when it goes out of scope or is reset. The readers reset it
    // before publishing, so the file is closed early.
    void operator()(PFILE* file) const { p_fclose(file); }
};
typedef std::unique_ptr<PFILE, PakFileCloser> PakFilePtr;

// The probe is 0x02000001. Its first byte in memory is 2 on a big-endian host and 1 on a
// little-endian one.
bool IsBigEndianHost()
{
    const uint32_t probe = 0x02000001;
    uint8_t first;
    std::memcpy(&first, &probe, 1);
    return first == 2;
}

// Reverses byte order. For example, Swap16(0x0100) is 0x0001, and Swap32(0x11223344) is
// 0x44332211.
uint16_t Swap16(uint16_t value)
{
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

uint32_t Swap32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

// Reads sizeof(T) raw bytes in host order. It is true only when the whole value was read.
template <class T> bool ReadValue(PFILE* file, T* value)
{
    return p_fread(value, sizeof(T), 1, file) == 1;
}

bool ReadTag(PFILE* file, char* tag)
{
    return p_fread(tag, 4, 1, file) == 1;
}

// Bytes from the position to the end of the file; the position is kept.
uint64_t BytesLeft(PFILE* file)
{
    // If the position or the end cannot be found, the result is 0, so any nonzero size checked
    // against it is refused.
    const long here = p_ftell(file);
    if (here < 0 || p_fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = p_ftell(file);
    p_fseek(file, here, SEEK_SET);
    return end > here ? static_cast<uint64_t>(end - here) : 0;
}

WAVEFORMATEX PcmFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample)
{
    WAVEFORMATEX format;
    format.wFormatTag = 1;
    format.nChannels = channels;
    format.nSamplesPerSec = samplesPerSec;
    format.wBitsPerSample = bitsPerSample;
    // In 32 bits: a damaged file's channels times its sample width overflows an int.
    format.nBlockAlign = static_cast<uint16_t>(static_cast<uint32_t>(channels) * bitsPerSample / 8);
    // For example, 2 channels of 16 bits at 22050 Hz give a block of 4 bytes and 88200 bytes per
    // second.
    format.nAvgBytesPerSec = samplesPerSec * format.nBlockAlign;
    format.cbSize = 0;
    return format;
}

// The tail of text is lowered before it is compared, so end must already be lowercase.
bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && StringToLower(text.substr(text.size() - end.size())) == end;
}

// A Vorbis stream decodes to at most this many bytes per byte of file; a larger stated length is a
// damaged file.
constexpr uint64_t kMaxVorbisExpansion = 4096;

// The file layer reads at most this many bytes in one call.
constexpr uint64_t kMaxSoundBytes = 0x7FFFFFFF;

// ---- Mu-law ----

int16_t MuLawSample(uint8_t byte)
{
    // The top bit chooses the sign, with bytes above 127 positive. The low seven bits choose a
    // segment and a step within it. For example, byte 0x00 gives v = 128, magnitude (143 - 128) *
    // 256 + 4064 = 7904, and sample -31616. Byte 0xFF gives 0.
    const int sign = byte > 127 ? 1 : -1;
    const int v = byte | 0x80;
    int magnitude;
    if (v >= 240)
        magnitude = (255 - v) * 2;
    else if (v >= 224)
        magnitude = (239 - v) * 4 + 32;
    else if (v >= 208)
        magnitude = (223 - v) * 8 + 96;
    else if (v >= 192)
        magnitude = (207 - v) * 16 + 224;
    else if (v >= 176)
        magnitude = (191 - v) * 32 + 480;
    else if (v >= 160)
        magnitude = (175 - v) * 64 + 992;
    else if (v >= 144)
        magnitude = (159 - v) * 128 + 2016;
    else
        magnitude = (143 - v) * 256 + 4064;
    return static_cast<int16_t>(sign * magnitude * 4);
}
} // namespace

// ---- WAV ----

bool DSoundManager::LoadWAVSound(unsigned int id, const std::string& fileName)
{
    PakFilePtr file(p_fopen(fileName.c_str(), "rb"));
    if (file == nullptr)
        return false;
    const bool bigEndianHost = IsBigEndianHost();
    char tag[4];
    uint32_t riffSize;
    // "FFIR" and "EVAW" are the tags as a file of the other byte order reads them; both orders are
    // accepted.
    if (!ReadTag(file.get(), tag) || (std::memcmp(tag, "RIFF", 4) != 0 && std::memcmp(tag, "FFIR", 4) != 0))
        return false;
    if (!ReadValue(file.get(), &riffSize))
        return false;
    if (!ReadTag(file.get(), tag) || (std::memcmp(tag, "WAVE", 4) != 0 && std::memcmp(tag, "EVAW", 4) != 0))
        return false;

    // These defaults stand when the file has no "fmt " chunk before "data".
    uint16_t bitsPerSample = 16;
    uint16_t channels = 1;
    uint32_t samplesPerSec = 22050;
    uint8_t key = 0;
    bool signed8 = false;
    bool haveData = false;
    uint32_t dataSize = 0;
    // Chunks are walked until "data". A short read of a tag ends the walk, and the check after the
    // loop then refuses a file without data.
    while (!p_feof(file.get()))
    {
        if (!ReadTag(file.get(), tag))
            break;
        uint32_t chunkSize;
        if (!ReadValue(file.get(), &chunkSize))
            return false;
        // Each chunk handler reads only part of its chunk. The seek at the end of the loop moves
        // to chunkStart + chunkSize, so extra format bytes, such as an 18-byte "fmt ", are
        // skipped.
        const long chunkStart = p_ftell(file.get());
        if (std::memcmp(tag, "fmt ", 4) == 0)
        {
            uint16_t formatTag;
            uint32_t avgBytesPerSec;
            uint16_t blockAlign;
            if (!ReadValue(file.get(), &formatTag) || !ReadValue(file.get(), &channels) ||
                !ReadValue(file.get(), &samplesPerSec) || !ReadValue(file.get(), &avgBytesPerSec) ||
                !ReadValue(file.get(), &blockAlign) || !ReadValue(file.get(), &bitsPerSample))
                return false;
            // Format tag 1 written in the other byte order reads as 0x0100. Every field read so
            // far, and the chunk size used for the skip, is swapped back.
            if (formatTag == 0x0100)
            {
                formatTag = Swap16(formatTag);
                channels = Swap16(channels);
                samplesPerSec = Swap32(samplesPerSec);
                avgBytesPerSec = Swap32(avgBytesPerSec);
                blockAlign = Swap16(blockAlign);
                bitsPerSample = Swap16(bitsPerSample);
                chunkSize = Swap32(chunkSize);
            }
            if (formatTag != 1)
                return false;
        }
        else if (std::memcmp(tag, "dep ", 4) == 0)
        {
            uint16_t length;
            if (!ReadValue(file.get(), &length))
                return false;
            // On a big-endian host, a length with its high byte set is taken as little-endian and
            // swapped.
            if (bigEndianHost && (length & 0xFF00) != 0)
                length = Swap16(length);
            // The path is capped at 255 bytes to fit source. The skip by chunkSize still lands
            // after the whole chunk.
            if (length > 255)
                length = 255;
            char source[256] = {};
            UTCDateTime stored;
            if (p_fread(source, 1, length, file.get()) != length ||
                !ReadValue(file.get(), &stored.highSeconds) || !ReadValue(file.get(), &stored.lowSeconds) ||
                !ReadValue(file.get(), &stored.fraction))
                return false;
            // Only the seconds fields are compared, so a stored fraction never rejects a cache
            // file. Any mismatch, or an unreadable source, refuses the cache so that the caller
            // can decode the source again.
            const std::string sourcePath(source, length);
            UTCDateTime current;
            // A source whose time cannot be read counts as changed.
            if (!GetTheFileTime(sourcePath, &current) || current.highSeconds != stored.highSeconds ||
                current.lowSeconds != stored.lowSeconds)
                return false;
            // Linear AU data is signed; its cache keeps the bytes as they were.
            signed8 = EndsWithNoCase(sourcePath, ".au");
        }
        else if (std::memcmp(tag, "xor ", 4) == 0)
        {
            if (!ReadValue(file.get(), &key))
                return false;
        }
        else if (std::memcmp(tag, "data", 4) == 0)
        {
            // The same high-byte test is used for the data size on a big-endian host.
            if (bigEndianHost && (chunkSize & 0xFF000000) != 0)
                chunkSize = Swap32(chunkSize);
            dataSize = chunkSize;
            haveData = true;
            // Leaving the loop here keeps the file positioned at the first sample byte.
            break;
        }
        if (chunkStart < 0 || p_fseek(file.get(), chunkStart + static_cast<long>(chunkSize), SEEK_SET) != 0)
            return false;
    }
    if (!haveData || channels == 0 || bitsPerSample == 0 || samplesPerSec == 0)
        return false;
    // The stated size must fit in the rest of the file and in a single read, before any buffer is
    // made for it.
    if (dataSize > BytesLeft(file.get()) || dataSize > kMaxSoundBytes)
        return false;

    uint8_t* memory = nullptr;
    macDirectSoundBuffer* buffer =
        CreateSourceBuffer(PcmFormat(channels, samplesPerSec, bitsPerSample), dataSize, &memory);
    if (buffer == nullptr)
        return false;
    // An empty data chunk makes no read call.
    const int bytesRead = dataSize != 0 ? p_fread(memory, 1, static_cast<int>(dataSize), file.get()) : 0;
    file.reset();
    if (key != 0)
        for (uint32_t i = 0; i < dataSize; i++)
            memory[i] ^= key;
    // Only 8-bit data has a signedness. It is unsigned unless the "dep " chunk named an ".au"
    // source.
    if (bitsPerSample == 8)
        buffer->SetSigned8Bit(signed8);
    // The buffer is unlocked before the read count is checked, so a short read still releases an
    // unlocked buffer. Nothing is published then.
    if (buffer->Unlock(memory, dataSize, nullptr, 0) != DS_OK || static_cast<uint32_t>(bytesRead) != dataSize)
    {
        buffer->Release();
        return false;
    }
    PublishSource(id, buffer, dataSize);
    return true;
}

// ---- OGG Vorbis ----

bool DSoundManager::LoadOGGSound(unsigned int id, const std::string& fileName)
{
    PFILE* file = p_fopen(fileName.c_str(), "rb");
    if (file == nullptr)
        return false;
    // The file's size is taken before the decoder owns the file. It caps the decoded size below.
    const uint64_t fileBytes = BytesLeft(file);
    Platform::VorbisFile vf;
    if (ov_pak_open(file, &vf, nullptr, 0) < 0)
    {
        p_fclose(file);
        return false;
    }
    // From here the decoder owns the file and closes it when it is cleared.
    int channels = 0;
    long rate = 0;
    // The channel count must fit the 16-bit field of the format. A rate that is zero or negative
    // is refused.
    if (!vf.Info(&channels, &rate) || channels <= 0 || channels > 255 || rate <= 0)
        return false;
    const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
    const int64_t frames = vf.PcmTotal();
    if (frames < 0)
        return false;
    // Each frame is one 16-bit sample per channel. For example, 44100 stereo frames need 176400
    // bytes.
    const uint64_t dataSize = static_cast<uint64_t>(frames) * blockAlign;
    // A stated length beyond 4096 bytes per file byte, or beyond one read, is taken as a damaged
    // file and refused before memory is taken.
    if (dataSize > kMaxSoundBytes || dataSize > fileBytes * kMaxVorbisExpansion)
        return false;

    uint8_t* memory = nullptr;
    macDirectSoundBuffer* buffer =
        CreateSourceBuffer(PcmFormat(static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), 16),
                           static_cast<uint32_t>(dataSize), &memory);
    if (buffer == nullptr)
        return false;
    // The flag asks the decoder for samples in host byte order. The arguments 2 and 1 ask for
    // 16-bit signed words.
    const int bigEndian = IsBigEndianHost() ? 1 : 0;
    uint64_t position = 0;
    while (position < dataSize)
    {
        int section = 0;
        const uint64_t remaining = dataSize - position;
        // The remaining count is at most kMaxSoundBytes, so it fits an int.
        const int request = static_cast<int>(remaining);
        const long made =
            vf.Read(reinterpret_cast<char*>(memory + position), request, bigEndian, 2, 1, &section);
        if (made <= 0)
            break;
        position += static_cast<uint64_t>(made);
    }
    buffer->Unlock(memory, static_cast<uint32_t>(dataSize), nullptr, 0);
    vf.Clear();
    // A stream that ends or fails before the stated length is refused, and its buffer is released.
    if (position != dataSize)
    {
        buffer->Release();
        return false;
    }
    PublishSource(id, buffer, static_cast<uint32_t>(dataSize));
    return true;
}

// ---- AU ----

bool DSoundManager::LoadAUSound(unsigned int id, const std::string& fileName)
{
    PakFilePtr file(p_fopen(fileName.c_str(), "rb"));
    if (file == nullptr)
        return false;
    char magic[4];
    if (!ReadTag(file.get(), magic) || std::memcmp(magic, ".snd", 4) != 0)
        return false;
    // The five header words after the magic are big-endian: data offset, data size, encoding, rate
    // and channels.
    uint32_t fields[5];
    for (uint32_t& field : fields)
    {
        uint8_t bytes[4];
        if (p_fread(bytes, 1, 4, file.get()) != 4)
            return false;
        field = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
                (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
    }
    const uint32_t dataOffset = fields[0];
    const uint32_t dataSize = fields[1];
    const uint32_t encoding = fields[2];
    const uint32_t samplesPerSec = fields[3];
    const uint32_t channels = fields[4];
    // Encoding 1 is decoded as mu-law and 2 as 8-bit linear; every other encoding is refused.
    if ((encoding != 1 && encoding != 2) || channels == 0 || channels > 0xFFFF || samplesPerSec == 0)
        return false;
    // The data offset counts from the start of the file. The stated size is checked against what
    // follows it.
    if (p_fseek(file.get(), static_cast<long>(dataOffset), SEEK_SET) != 0 || dataSize > BytesLeft(file.get()))
        return false;

    const bool muLaw = encoding == 1;
    // Mu-law doubles the size. For example, 1000 bytes of data become a 2000-byte 16-bit buffer.
    const uint64_t bufferBytes = muLaw ? static_cast<uint64_t>(dataSize) * 2 : dataSize;
    if (bufferBytes > kMaxSoundBytes)
        return false;
    uint8_t* memory = nullptr;
    macDirectSoundBuffer* buffer =
        CreateSourceBuffer(PcmFormat(static_cast<uint16_t>(channels), samplesPerSec, muLaw ? 16 : 8),
                           static_cast<uint32_t>(bufferBytes), &memory);
    if (buffer == nullptr)
        return false;
    std::vector<uint8_t> data(dataSize);
    const int bytesRead = dataSize != 0 ? p_fread(data.data(), 1, static_cast<int>(dataSize), file.get()) : 0;
    file.reset();
    if (muLaw)
    {
        for (uint32_t i = 0; i < dataSize; i++)
        {
            const int16_t sample = MuLawSample(data[i]);
            // Each 16-bit sample is copied in host byte order, two bytes per source byte.
            std::memcpy(memory + 2 * static_cast<size_t>(i), &sample, 2);
        }
    }
    else
    {
        if (dataSize != 0)
            std::memcpy(memory, data.data(), dataSize);
        // Linear AU bytes are signed, so the buffer is told so.
        buffer->SetSigned8Bit(true);
    }
    if (buffer->Unlock(memory, static_cast<uint32_t>(bufferBytes), nullptr, 0) != DS_OK ||
        static_cast<uint32_t>(bytesRead) != dataSize)
    {
        buffer->Release();
        return false;
    }
    PublishSource(id, buffer, static_cast<uint32_t>(bufferBytes));
    return true;
}

bool DSoundManager::LoadFModSound(unsigned int id, const std::string& fileName)
{
    return false;
}
} // namespace Vexa
