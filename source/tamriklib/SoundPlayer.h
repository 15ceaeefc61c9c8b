// The game's front for sound effects: plays a sound id through a fresh auto-releasing instance unless
// the same id played too few updates ago, and serves lists of delayed sounds, chained sounds and
// fading instances once per update. Main thread only.
//
// The lists and the cached-instance table are filled by the game's code directly; whoever adds an
// instance keeps it alive while it is listed. The player never deletes an instance: it releases it.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "tamriklib/ChainedSound.h"

namespace Vexa
{
class DSoundInstance;
class SoundInstance;
class VexaAppBase;
} // namespace Vexa

namespace TamrikLib
{
class SoundPlayer
{
public:
    explicit SoundPlayer(Vexa::VexaAppBase* app);
    virtual ~SoundPlayer();

    // Plays the sound unless it was played at most minUpdates updates ago; records the update either
    // way (even when no channel was free). A cached instance is played as it is, without auto-release.
    void Play(int soundId, int minUpdates);
    // One update: the counter, then due delayed sounds, chained sounds, and one step of every fade.
    void Update();
    void ReleaseCached(int soundId);
    void ReleaseAllCached();

    Vexa::VexaAppBase* mApp;
    std::map<int, int> mLastPlays;                   // sound id -> update count of its last play
    std::vector<std::pair<int, int>> mDelayedSounds; // (sound id, updates left)
    std::vector<ChainedSound> mChainedSounds;
    std::map<int, std::pair<Vexa::DSoundInstance*, float>> mFades; // key -> (instance, volume step)
    int mUpdateCount = 0;
    Vexa::SoundInstance* mCachedInstances[256] = {};
};
} // namespace TamrikLib
