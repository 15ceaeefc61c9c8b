// The decoded-sound cache: writing a loaded sound as a cache file, and source file times.
#include "sound/DSoundManager.h"

#include "MacDirectSound.h"
#include "MacFile.h"
#include "PakInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace Vexa
{
namespace
{
// Copies the raw bytes of count items onto the end of out. AppendValue goes through it, so each
// number lands in the host byte order that the cache layout uses.
void AppendBytes(std::vector<uint8_t>* out, const void* bytes, size_t count)
{
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    out->insert(out->end(), from, from + count);
}

template <class T> void AppendValue(std::vector<uint8_t>* out, T value)
{
    AppendBytes(out, &value, sizeof(T));
}
} // namespace

// Any failure leaves the zeroed time in place. The file is opened through the same file layer as
// the readers, so the time belongs to the file that a load would read.
bool DSoundManager::GetTheFileTime(const std::string& path, UTCDateTime* time)
{
    *time = UTCDateTime();
    // The source a sound's name leads to: the file of the data folder the readers open.
    const std::string source = DataFilePath(path);
    PFILE* file = !source.empty() ? p_fopen(source.c_str(), "rb") : nullptr;
    if (file == nullptr)
        return false;
    struct stat info;
    // A time can be read only when the file layer holds a plain stdio file; when mFP is null, the
    // time counts as unknown.
    const bool known = file->mFP != nullptr && fstat(fileno(file->mFP), &info) == 0;
    p_fclose(file);
    if (!known)
        return false;
    const uint64_t seconds = static_cast<uint64_t>(info.st_mtim.tv_sec);
    // The seconds split into the two stored fields. For 0x1_2345_6789 seconds, highSeconds is 1
    // and lowSeconds is 0x23456789; bits above 48 are dropped.
    time->highSeconds = static_cast<uint16_t>(seconds >> 32);
    time->lowSeconds = static_cast<uint32_t>(seconds);
    // Nanoseconds become 1/65536 second. For example, 500,000,000 ns gives (500000000 << 16) / 1e9
    // = 32768.
    time->fraction = static_cast<uint16_t>((static_cast<uint64_t>(info.st_mtim.tv_nsec) << 16) / 1000000000u);
    return true;
}

bool DSoundManager::WriteWAV(unsigned int id, const std::string& cachePath, const std::string& sourcePath)
{
    if (cachePath.empty() || id >= kMaxSounds)
        return false;

    // The sample memory is shared with the buffer, so it stays valid after the table lock is let go
    // even when the sound is released meanwhile.
    std::shared_ptr<uint8_t[]> keepAlive;
    const uint8_t* samples = nullptr;
    uint32_t dataSize = 0;
    WAVEFORMATEX format;
    long unlocked = DS_OK;
    {
        std::lock_guard<std::recursive_mutex> lock(mTableLock);
        macDirectSoundBuffer* buffer = mSourceSounds[id];
        if (buffer == nullptr)
            return false;
        dataSize = mSourceDataSizes[id];
        void* part1 = nullptr;
        uint32_t size1 = 0;
        // The whole sample range is locked at once. A failed lock ends the write before anything
        // is created on disk.
        if (buffer->Lock(0, dataSize, &part1, &size1, nullptr, nullptr, 0) != DS_OK)
            return false;
        uint32_t formatSize = 0;
        // The first call only asks for the format's size, and the second call fills format with
        // it.
        buffer->GetFormat(nullptr, 0, &formatSize);
        buffer->GetFormat(&format, formatSize, nullptr);
        // Taking a share of the sample memory before Unlock lets samples be read after the lock
        // scope ends.
        keepAlive = buffer->mSampleMemory;
        samples = static_cast<const uint8_t*>(part1);
        unlocked = buffer->Unlock(part1, size1, nullptr, 0);
    }

    // The block alignment is recomputed from channels and bits rather than copied. For example, 2
    // channels of 16 bits give 4, and at 44100 Hz the average rate is 176400.
    const uint16_t blockAlign = static_cast<uint16_t>(format.wBitsPerSample * format.nChannels / 8);
    std::vector<uint8_t> header;
    AppendBytes(&header, "RIFF", 4);
    AppendValue<uint32_t>(&header, dataSize + 36);
    AppendBytes(&header, "WAVE", 4);
    AppendBytes(&header, "fmt ", 4);
    AppendValue<uint32_t>(&header, 16);
    AppendValue<uint16_t>(&header, 1);
    AppendValue<uint16_t>(&header, format.nChannels);
    AppendValue<uint32_t>(&header, format.nSamplesPerSec);
    AppendValue<uint32_t>(&header, blockAlign * format.nSamplesPerSec);
    AppendValue<uint16_t>(&header, blockAlign);
    AppendValue<uint16_t>(&header, format.wBitsPerSample);
    UTCDateTime sourceTime;
    GetTheFileTime(sourcePath, &sourceTime);
    // The length is cut to 16 bits, and only that many path bytes are written. The chunk size, N +
    // 10, covers the length field, the path and the 8-byte time.
    const uint16_t pathLength = static_cast<uint16_t>(sourcePath.size());
    AppendBytes(&header, "dep ", 4);
    AppendValue<uint32_t>(&header, static_cast<uint32_t>(pathLength) + 10);
    AppendValue<uint16_t>(&header, pathLength);
    AppendBytes(&header, sourcePath.data(), pathLength);
    AppendValue<uint16_t>(&header, sourceTime.highSeconds);
    AppendValue<uint32_t>(&header, sourceTime.lowSeconds);
    AppendValue<uint16_t>(&header, sourceTime.fraction);
    AppendBytes(&header, "xor ", 4);
    AppendValue<uint32_t>(&header, 1);
    AppendValue<uint8_t>(&header, kSoundCacheKey);
    AppendBytes(&header, "data", 4);
    AppendValue<uint32_t>(&header, dataSize);

    // Written beside the cache file and renamed over it, so that a failed write never leaves a
    // damaged cache file behind.
    const std::string temporary = cachePath + ".part";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr)
        return false;
    // The header goes out first, then the samples XORed with the key in 64 KiB pieces. For
    // example, 100000 bytes are written as 65536 and then 34464.
    bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size();
    uint8_t chunk[65536];
    for (uint32_t done = 0; written && done < dataSize;)
    {
        const uint32_t count = std::min<uint32_t>(sizeof(chunk), dataSize - done);
        for (uint32_t i = 0; i < count; i++)
            chunk[i] = samples[done + i] ^ kSoundCacheKey;
        written = std::fwrite(chunk, 1, count, out) == count;
        done += count;
    }
    // A failed close, such as a final flush that fails, counts as a failed write.
    written = std::fclose(out) == 0 && written;
    if (!written || std::rename(temporary.c_str(), cachePath.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    // The cache file stays renamed into place, but the call reports false when the earlier Unlock
    // failed.
    return unlocked == DS_OK;
}
} // namespace Vexa
