// A playing channel of the music library: a stream or a module, with its state, volume, pan and flags.
// Channels are used under the mixer lock only.
#pragma once

#include <cstdint>
#include <vector>

namespace bass
{
class Channel
{
public:
    virtual ~Channel() = default;

    virtual bool IsModule() const = 0;
    // Renders the next frames at 44100 Hz, stereo, 16-bit; fewer than count when the channel has ended
    // (a looping channel never ends).
    virtual int Render(int16_t* out, int count) = 0;
    // Back to the beginning.
    virtual void Rewind() = 0;
    // True when the position is at the end of a channel that does not loop.
    virtual bool AtEnd() const = 0;
    virtual bool SetPosition(uint64_t position) = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual void SetFlags(uint32_t flags) { mFlags = flags; }
    bool Loops() const { return (mFlags & 4) != 0; }

    // Adds the channel's next frames into accum, scaled by its volume and pan, the global volume and
    // the output volume (each 0..100); a channel that ends stops.
    void MixInto(int32_t* accum, int count, int globalVolume, int outputVolume);

    uint32_t mState = 0; // 0 stopped, 1 playing, 3 paused
    int mVolume = 100;
    int mPan = 0;
    int mAmplify = 50; // modules: 50 is the module as it is
    uint32_t mFlags = 0;

private:
    std::vector<int16_t> mScratch;
};
} // namespace bass
