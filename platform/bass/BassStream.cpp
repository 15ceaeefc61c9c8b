// Streams: reading through the frame window, rate conversion and looping.
#include "BassStream.h"

#include <algorithm>
#include <cstring>

namespace bass
{
namespace
{
// Capacity of the decoded window; Fetch refills it up to this many frames.
constexpr uint64_t kWindowFrames = 4096;
}

Stream::Stream(std::unique_ptr<StreamDecoder> decoder) : mDecoder(std::move(decoder)) {}

const int16_t* Stream::Frame(uint64_t frame) const
{
    // Valid only for frames that Fetch has just placed in the window; otherwise the pointer lies
    // outside the decoded data.
    return mWindow.data() + (frame - mWindowStart) * static_cast<uint64_t>(mDecoder->Channels());
}

bool Stream::Fetch(uint64_t first)
{
    const uint64_t total = mDecoder->Frames();
    // Render reads each frame together with the frame after it for interpolation, so both must be
    // present; at the final frame, last is that frame itself.
    const uint64_t last = std::min(first + 1, total - 1);
    if (first >= mWindowStart && last < mWindowStart + mWindowFrames)
        return true;
    const size_t channels = static_cast<size_t>(mDecoder->Channels());
    // When the decoder stands right after the window's end, the tail of the window is kept and
    // decoding carries on with no seek. Example: a window of frames 0..4095 and first = 4095 keeps
    // 1 frame, moves it to the front, and reads 4095 more.
    if (first >= mWindowStart && first < mWindowStart + mWindowFrames &&
        mDecoderFrame == mWindowStart + mWindowFrames)
    {
        // Sequential: keep the frames from first on and read on behind them.
        const uint64_t keep = mWindowStart + mWindowFrames - first;
        std::memmove(mWindow.data(), Frame(first), keep * channels * sizeof(int16_t));
        mWindowStart = first;
        mWindowFrames = keep;
    }
    else
    {
        // A seek is needed only when the decoder is not already at first; a failed seek leaves the
        // window unchanged and Render stops.
        if (mDecoderFrame != first && !mDecoder->Seek(first))
            return false;
        mDecoderFrame = first;
        mWindowStart = first;
        mWindowFrames = 0;
    }
    mWindow.resize(kWindowFrames * channels);
    // Read may return fewer frames than asked, so it is called until the window is full, the file
    // ends, or a read returns nothing.
    while (mWindowFrames < kWindowFrames && mDecoderFrame < total)
    {
        const int made = mDecoder->Read(mWindow.data() + mWindowFrames * channels,
                                        static_cast<int>(kWindowFrames - mWindowFrames));
        if (made <= 0)
            break;
        mWindowFrames += static_cast<uint64_t>(made);
        mDecoderFrame += static_cast<uint64_t>(made);
    }
    // False when a short or damaged read left first + 1 undecoded; Render then stops early.
    return last < mWindowStart + mWindowFrames;
}

int Stream::Render(int16_t* out, int count)
{
    const uint64_t total = mDecoder->Frames();
    // A 32.32 step in source frames per output frame. Example: 22050 Hz gives 0x80000000, half a
    // frame, so each source frame is output twice; at 44100 Hz it is exactly 1 << 32.
    const uint64_t step = (static_cast<uint64_t>(GetFrequency()) << 32) / 44100;
    const bool stereo = mDecoder->Channels() > 1;
    int made = 0;
    while (made < count && step != 0 && total != 0)
    {
        uint64_t index = mPosition >> 32;
        if (index >= total)
        {
            if (!Loops())
                break;
            // Wraps a looping stream by removing whole multiples of the length from the integer
            // part while keeping the fraction. Example: total 1000, index 2003 becomes 3.
            mPosition -= (mPosition >> 32) / total * total << 32;
            index = mPosition >> 32;
        }
        if (!Fetch(index))
            break;
        const int16_t* frame = Frame(index);
        int32_t left = frame[0];
        int32_t right = stereo ? frame[1] : frame[0];
        // The top 16 bits of the 32-bit fraction weight the step toward the next frame in units of
        // 1/65536.
        const int64_t fraction = static_cast<int64_t>((mPosition >> 16) & 0xFFFF);
        // The last frame has no successor, so it is output as it stands.
        if (fraction != 0 && index + 1 < total)
        {
            const int16_t* next = Frame(index + 1);
            left += static_cast<int32_t>(((next[0] - left) * fraction) >> 16);
            right += static_cast<int32_t>((((stereo ? next[1] : next[0]) - right) * fraction) >> 16);
        }
        // The output is always stereo; a mono source is written to both sides, and for more than
        // two channels only the first two are used.
        out[2 * made] = static_cast<int16_t>(left);
        out[2 * made + 1] = static_cast<int16_t>(right);
        mPosition += step;
        made++;
    }
    return made;
}

void Stream::Rewind()
{
    mPosition = 0;
}

bool Stream::AtEnd() const
{
    // A looping stream never reports its end.
    return !Loops() && (mPosition >> 32) >= mDecoder->Frames();
}

bool Stream::SetPosition(uint64_t position)
{
    // Positions are bytes of 16-bit interleaved samples. Example: stereo byte 4000 is frame 1000;
    // the position equal to the length is accepted and is the end.
    const uint64_t frame = position / (2 * static_cast<uint64_t>(mDecoder->Channels()));
    if (frame > mDecoder->Frames())
        return false;
    mPosition = frame << 32;
    return true;
}

uint64_t Stream::GetPosition() const
{
    return (mPosition >> 32) * 2 * static_cast<uint64_t>(mDecoder->Channels());
}

uint64_t Stream::GetLength() const
{
    return mDecoder->Frames() * 2 * static_cast<uint64_t>(mDecoder->Channels());
}
} // namespace bass
