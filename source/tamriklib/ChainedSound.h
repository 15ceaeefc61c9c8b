// A sound waiting for another one: it plays once the instance it waits for has stopped playing for a
// number of updates.
#pragma once

#include <cstdint>

namespace Vexa
{
class SoundInstance;
}

namespace TamrikLib
{
struct ChainedSound
{
    ~ChainedSound() {}

    int32_t mTag = 0; // not read by the player
    int32_t mSoundId = 0;
    int32_t mDelay = 0; // updates to wait once the predecessor is silent
    Vexa::SoundInstance* mWaitFor = nullptr;
};
} // namespace TamrikLib
