// Streams of the music library: a decoder reading OGG Vorbis or PCM WAV from a file, played at 44100 Hz
// (linear interpolation between frames for other rates; a 44100 Hz file plays its samples as decoded).
#pragma once

#include "BassChannel.h"

#include <cstdio>
#include <memory>
#include <string>

namespace bass
{
// Signed 16-bit frames of a file, channels interleaved.
class StreamDecoder
{
public:
    virtual ~StreamDecoder() = default;
    virtual int Channels() const = 0;
    virtual uint32_t Rate() const = 0;
    virtual uint64_t Frames() const = 0;
    virtual bool Seek(uint64_t frame) = 0;
    // Up to count frames from the position; fewer at the end; 0 after it or on a damaged file.
    virtual int Read(int16_t* out, int count) = 0;
};

// The decoder for the file: OGG Vorbis or PCM WAV (8 or 16 bits); null with the error code set
// (BASS_ERROR_FILEOPEN or BASS_ERROR_FILEFORM) otherwise.
std::unique_ptr<StreamDecoder> OpenStreamDecoder(const std::string& path, int* error);

class Stream : public Channel
{
public:
    explicit Stream(std::unique_ptr<StreamDecoder> decoder);

    bool IsModule() const override { return false; }
    int Render(int16_t* out, int count) override;
    void Rewind() override;
    bool AtEnd() const override;
    // Byte positions of 16-bit frames in the file's channel count.
    bool SetPosition(uint64_t position) override;
    uint64_t GetPosition() const override;
    uint64_t GetLength() const;

    // 0 plays at the file's own rate.
    void SetFrequency(uint32_t frequency) { mFrequency = frequency; }
    uint32_t GetFrequency() const { return mFrequency != 0 ? mFrequency : mDecoder->Rate(); }

private:
    // Makes frames first and first + 1 (when it exists) available in the window.
    bool Fetch(uint64_t first);
    const int16_t* Frame(uint64_t frame) const;

    std::unique_ptr<StreamDecoder> mDecoder;
    uint32_t mFrequency = 0;
    uint64_t mPosition = 0; // 32.32 frames of the file
    std::vector<int16_t> mWindow;
    uint64_t mWindowStart = 0;
    uint64_t mWindowFrames = 0;
    uint64_t mDecoderFrame = 0; // where the decoder reads next
};
} // namespace bass
