// Volume, pan and state of a channel while it is mixed.
#include "BassChannel.h"

#include <cstddef>

namespace bass
{
void Channel::MixInto(int32_t* accum, int count, int globalVolume, int outputVolume)
{
    if (mState != 1)
        return;
    mScratch.resize(static_cast<size_t>(count) * 2);
    const int made = Render(mScratch.data(), count);
    if (made < count)
        mState = 0;
    // Gain in millionths: volume x global x output, each out of 100, and the amplification of modules.
    int64_t gain = static_cast<int64_t>(mVolume) * globalVolume * outputVolume;
    int64_t scale = 1000000;
    if (IsModule())
    {
        gain *= mAmplify;
        scale *= 50;
    }
    const int64_t left = mPan > 0 ? 100 - mPan : 100;
    const int64_t right = mPan < 0 ? 100 + mPan : 100;
    for (int i = 0; i < made; i++)
    {
        accum[2 * i] += static_cast<int32_t>(mScratch[2 * i] * gain * left / (scale * 100));
        accum[2 * i + 1] += static_cast<int32_t>(mScratch[2 * i + 1] * gain * right / (scale * 100));
    }
}
} // namespace bass
