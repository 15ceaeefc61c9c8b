// The sound-chain player.
#include "tamriklib/SoundPlayer.h"

#include "app/VexaAppBase.h"
#include "sound/DSoundInstance.h"
#include "sound/SoundManager.h"

namespace TamrikLib
{
SoundPlayer::SoundPlayer(Vexa::VexaAppBase* app) : mApp(app) {}

SoundPlayer::~SoundPlayer()
{
    ReleaseAllCached();
}

void SoundPlayer::Play(int soundId, int minUpdates)
{
    // A sound is skipped when its last play was at most minUpdates updates ago. For example, a
    // play at update 10 with minUpdates 3 blocks calls at updates 11 to 13 and allows one at 14.
    // Even minUpdates 0 blocks a second play in the same update.
    auto last = mLastPlays.find(soundId);
    if (last != mLastPlays.end() && mUpdateCount - last->second <= minUpdates)
        return;
    Vexa::SoundInstance* instance = nullptr;
    bool autoRelease = true;
    // Only ids 0 to 255 can have a cached instance. It is played without auto-release because the
    // table keeps it until ReleaseCached.
    if (soundId >= 0 && soundId < 256 && mCachedInstances[soundId] != nullptr)
    {
        instance = mCachedInstances[soundId];
        autoRelease = false;
    }
    else if (mApp != nullptr && mApp->mSoundManager != nullptr)
        instance = mApp->mSoundManager->GetSoundInstance(static_cast<unsigned int>(soundId));
    if (instance != nullptr)
        instance->Play(false, autoRelease);
    // The play is recorded even when no instance was obtained, so the throttle still applies.
    mLastPlays[soundId] = mUpdateCount;
}

void SoundPlayer::Update()
{
    mUpdateCount++;

    for (size_t i = 0; i < mDelayedSounds.size();)
    {
        // The count is decremented before the test, so an entry added with n updates left plays on
        // the (n+1)th update. With 1 left, the counts go 1→0 and then 0→-1, and the sound plays
        // then.
        const int delay = mDelayedSounds[i].second;
        mDelayedSounds[i].second = delay - 1;
        if (delay < 1)
        {
            const int soundId = mDelayedSounds[i].first;
            // Erasing shifts the next entry into slot i, so i is not advanced on this path.
            mDelayedSounds.erase(mDelayedSounds.begin() + static_cast<long>(i));
            Play(soundId, 0);
        }
        else
            i++;
    }

    for (size_t i = 0; i < mChainedSounds.size();)
    {
        ChainedSound& chained = mChainedSounds[i];
        // The countdown runs only on updates when the awaited instance is null or silent. A delay
        // of 1 plays on the first such update.
        if (chained.mWaitFor == nullptr || !chained.mWaitFor->IsPlaying())
        {
            chained.mDelay--;
            if (chained.mDelay < 1)
            {
                const int soundId = chained.mSoundId;
                mChainedSounds.erase(mChainedSounds.begin() + static_cast<long>(i));
                Play(soundId, 0);
                continue;
            }
        }
        i++;
    }

    // A non-positive step holds the fade at its current volume.
    for (auto fade = mFades.begin(); fade != mFades.end(); ++fade)
    {
        Vexa::DSoundInstance* instance = fade->second.first;
        const float step = fade->second.second;
        if (step <= 0)
            continue;
        const double volume = instance->GetVolume() - step;
        // Erasing invalidates the iterator, so the loop stops there. At most one fade ends per
        // update, and fades after it in key order get no step this update.
        if (volume <= 0)
        {
            instance->Release();
            mFades.erase(fade);
            break;
        }
        instance->SetVolume(volume);
    }
}

void SoundPlayer::ReleaseCached(int soundId)
{
    if (soundId < 0 || soundId >= 256 || mCachedInstances[soundId] == nullptr)
        return;
    mCachedInstances[soundId]->Release();
    // Clearing the slot makes a repeated release of the same id a no-op.
    mCachedInstances[soundId] = nullptr;
}

void SoundPlayer::ReleaseAllCached()
{
    for (int soundId = 0; soundId < 256; soundId++)
        ReleaseCached(soundId);
}
} // namespace TamrikLib
