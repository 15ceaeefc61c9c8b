// Sound and music front of the application object: playing effects by id, volumes and nested muting.
#include "app/VexaAppBase.h"

#include "sound/MusicInterface.h"
#include "sound/SoundInstance.h"
#include "sound/SoundManager.h"

namespace Vexa
{
void VexaAppBase::PlaySample(int soundId)
{
    if (mSoundManager == nullptr)
        return;
    // The id is used as an unsigned index; an id with no instance plays nothing.
    SoundInstance* instance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(soundId));
    if (instance != nullptr)
        instance->Play(false, true);
}

void VexaAppBase::PlaySample(int soundId, int pan)
{
    if (mSoundManager == nullptr)
        return;
    SoundInstance* instance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(soundId));
    if (instance != nullptr)
    {
        instance->SetPan(pan);
        instance->Play(false, true);
    }
}

double VexaAppBase::GetMasterVolume()
{
    return mSoundManager != nullptr ? mSoundManager->GetMasterVolume() : 0.0;
}

double VexaAppBase::GetMusicVolume()
{
    return mMusicVolume;
}

double VexaAppBase::GetSfxVolume()
{
    return mSfxVolume;
}

bool VexaAppBase::IsMuted()
{
    // Muting nests: each Mute adds one and each Unmute removes one, and sound stays muted until
    // the count is back to zero.
    return mMuteCount > 0;
}

void VexaAppBase::SetMasterVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager != nullptr)
        mSoundManager->SetMasterVolume(volume);
}

void VexaAppBase::SetMusicVolume(double volume)
{
    mMusicVolume = volume;
    if (mMusicInterface != nullptr)
        mMusicInterface->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

void VexaAppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager != nullptr)
        mSoundManager->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

void VexaAppBase::Mute(bool autoMute)
{
    mMuteCount++;
    if (autoMute)
        mAutoMuteCount++;
    // Re-applying the stored volumes makes the devices follow the new mute count.
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void VexaAppBase::Unmute(bool autoMute)
{
    // An Unmute with nothing muted changes neither count.
    if (mMuteCount > 0)
    {
        mMuteCount--;
        if (autoMute)
            mAutoMuteCount--;
    }
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}
} // namespace Vexa
