// AnimInfo: how the cels of an animated image are played over time.
#pragma once

#include <vector>

namespace Vexa
{
enum AnimType
{
    AnimType_None = 0,     // played as a loop
    AnimType_Once = 1,     // one pass, then the last frame is held
    AnimType_PingPong = 2, // Compute builds a forward-and-back frame map, then it loops
    AnimType_Loop = 3
};

// Filled by its maker (type, delays, per-frame delays, frame map), completed once by Compute, read-only
// afterwards. Times and delays are in the caller's unit. mFrameMap maps a frame number to a cel number.
class AnimInfo
{
public:
    int mAnimType;
    int mFrameDelay;
    int mNumCels;
    std::vector<int> mPerFrameDelay;
    std::vector<int> mFrameMap;
    int mTotalAnimTime; // length of one pass; 0 until Compute sets it

    AnimInfo();
    AnimInfo(const AnimInfo& other) = default;
    AnimInfo& operator=(const AnimInfo& other) = default;
    ~AnimInfo() = default;

    void SetPerFrameDelay(int frame, int delay);
    void Compute(int numCels, int beginDelay = 0, int endDelay = 0);
    int GetPerFrameCel(int time);
    // The cel to show at the time. Any time, negative ones included, maps into one pass; before Compute
    // the answer is cel 0.
    int GetCel(int time);
};
} // namespace Vexa
