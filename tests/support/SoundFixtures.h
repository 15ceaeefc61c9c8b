// Sound files for tests and fuzz seeds, built byte by byte: RIFF/WAVE files of any chunks (host byte
// order, as the game writes them) and Sun/NeXT audio files (big-endian header).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gmtest
{
template <class T> std::string HostBytes(T value)
{
    std::string out(sizeof(T), '\0');
    std::memcpy(out.data(), &value, sizeof(T));
    return out;
}

inline std::string SampleBytes(const std::vector<int16_t>& samples)
{
    std::string out(samples.size() * 2, '\0');
    if (!samples.empty())
        std::memcpy(out.data(), samples.data(), out.size());
    return out;
}

// A chunk: tag, then its size (the body's unless stated), then the body.
inline std::string Chunk(const std::string& tag, const std::string& body, int64_t statedSize = -1)
{
    const uint32_t size =
        statedSize >= 0 ? static_cast<uint32_t>(statedSize) : static_cast<uint32_t>(body.size());
    return tag + HostBytes<uint32_t>(size) + body;
}

// The body of a "fmt " chunk, with extra zero bytes after the 16 the reader needs.
inline std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t extra = 0)
{
    const uint16_t block = static_cast<uint16_t>(uint32_t{channels} * bits / 8);
    return HostBytes<uint16_t>(tag) + HostBytes<uint16_t>(channels) + HostBytes<uint32_t>(rate) +
           HostBytes<uint32_t>(rate * block) + HostBytes<uint16_t>(block) + HostBytes<uint16_t>(bits) +
           std::string(extra, '\0');
}

inline std::string RiffFile(const std::string& chunks)
{
    return "RIFF" + HostBytes<uint32_t>(static_cast<uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

// A plain PCM WAV file of the samples.
inline std::string PcmWav(const std::string& data, uint16_t channels, uint32_t rate, uint16_t bits)
{
    return RiffFile(Chunk("fmt ", FmtBody(1, channels, rate, bits)) + Chunk("data", data));
}

inline std::string BigEndian32(uint32_t value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; i++)
        out[static_cast<size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
    return out;
}

// A Sun/NeXT audio file: ".snd", offset, size, encoding, rate, channels, padding up to the offset, data.
inline std::string AuFile(uint32_t encoding, uint32_t rate, uint32_t channels, const std::string& data,
                          int64_t statedSize = -1, uint32_t offset = 24)
{
    const uint32_t size =
        statedSize >= 0 ? static_cast<uint32_t>(statedSize) : static_cast<uint32_t>(data.size());
    std::string out = ".snd" + BigEndian32(offset) + BigEndian32(size) + BigEndian32(encoding) +
                      BigEndian32(rate) + BigEndian32(channels);
    if (out.size() < offset)
        out.append(offset - out.size(), '\0');
    return out + data;
}

// A short tone of frames x channels samples (each channel a different pitch), loud enough to be
// recognised after lossy coding.
inline std::vector<int16_t> ToneSamples(size_t frames, int channels)
{
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; i++)
        for (int c = 0; c < channels; c++)
            samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<int16_t>((static_cast<int>((i * static_cast<size_t>(3 + c)) % 200) - 100) * 150);
    return samples;
}
} // namespace gmtest
