// One loaded song of the music back end: its library handle (a module or a stream) and its fade state.
#pragma once

#include <cstdint>

namespace Vexa
{
struct BassMusicInfo
{
    // The handle every channel call goes to: the module's when there is one, else the stream's.
    uint32_t GetHandle() const { return mHMusic != 0 ? mHMusic : mHStream; }

    uint32_t mHMusic = 0;
    uint32_t mHStream = 0;
    double mVolume = 0.0;
    double mVolumeAdd = 0.0; // added at every update; 0 means no fade
    double mVolumeCap = 1.0;
    bool mStopOnFade = false;
};
} // namespace Vexa
