// AnimInfo: completing an animation description and picking the cel for a time.
#include "graphics/AnimInfo.h"

namespace Vexa
{
AnimInfo::AnimInfo() : mAnimType(AnimType_None), mFrameDelay(1), mNumCels(1), mTotalAnimTime(0) {}

void AnimInfo::SetPerFrameDelay(int frame, int delay)
{
    // Negative frames are ignored; gaps are filled with 0, which Compute later replaces with
    // mFrameDelay.
    if (frame < 0)
        return;
    if (static_cast<int>(mPerFrameDelay.size()) < frame + 1)
        mPerFrameDelay.resize(frame + 1, 0);
    mPerFrameDelay[frame] = delay;
}

void AnimInfo::Compute(int numCels, int beginDelay, int endDelay)
{
    mNumCels = numCels < 1 ? 1 : numCels;
    if (mFrameDelay < 1)
        mFrameDelay = 1;

    // Ping-pong plays forward and back without repeating the ends: 4 cels give the map 0, 1, 2, 3,
    // 2, 1, that is 6 frames.
    if (mAnimType == AnimType_PingPong && mNumCels > 1)
    {
        mFrameMap.assign(2 * mNumCels - 2, 0);
        int index = 0;
        for (int cel = 0; cel < mNumCels; cel++)
            mFrameMap[index++] = cel;
        for (int cel = mNumCels - 2; cel >= 1; cel--)
            mFrameMap[index++] = cel;
    }

    // From here on mNumCels counts frames of the map, not cels of the image.
    if (!mFrameMap.empty())
        mNumCels = static_cast<int>(mFrameMap.size());

    if (beginDelay > 0)
        SetPerFrameDelay(0, beginDelay);
    // The end delay goes to the last frame of the map, after the ping-pong expansion.
    if (endDelay > 0)
        SetPerFrameDelay(mNumCels - 1, endDelay);

    if (!mPerFrameDelay.empty())
    {
        // Per-frame delays are sized to the frame count and delays below 1 take mFrameDelay:
        // delays 5, 0, 0 with a frame delay of 2 total 9.
        mPerFrameDelay.resize(mNumCels, 0);
        mTotalAnimTime = 0;
        for (int& delay : mPerFrameDelay)
        {
            if (delay < 1)
                delay = mFrameDelay;
            mTotalAnimTime += delay;
        }
    }
    else
        mTotalAnimTime = mFrameDelay * mNumCels;

    if (!mFrameMap.empty())
        mFrameMap.resize(mNumCels);
}

int AnimInfo::GetPerFrameCel(int time)
{
    // Delays are subtracted in turn until time goes negative: delays 2, 3, 5 at time 4 give frame
    // 1; a time past the total gives the last frame.
    for (int i = 0; i < mNumCels; i++)
    {
        time -= mPerFrameDelay[i];
        if (time < 0)
            return i;
    }
    return mNumCels - 1;
}

int AnimInfo::GetCel(int time)
{
    // Before Compute the total time is 0, so cel 0 is returned.
    if (mTotalAnimTime < 1 || mFrameDelay < 1 || mNumCels < 1)
        return 0;

    // A single pass that has run out holds the last frame's cel.
    if (mAnimType == AnimType_Once && time >= mTotalAnimTime)
        return mFrameMap.empty() ? mNumCels - 1 : mFrameMap.back();

    // A negative time is brought into the pass like any other; the remainder alone would index backwards.
    int t = time % mTotalAnimTime;
    if (t < 0)
        t += mTotalAnimTime;

    // Uniform delays divide: a delay of 10 with 4 frames maps time -5 to 35 and then to frame 3.
    int frame = mPerFrameDelay.empty() ? (t / mFrameDelay) % mNumCels : GetPerFrameCel(t);
    return mFrameMap.empty() ? frame : mFrameMap[frame];
}
} // namespace Vexa
