// Sound and music front of the application object.
#include "VexaAppBase.h"

namespace Vexa
{
void VexaAppBase::PlaySample(int) {}
void VexaAppBase::PlaySample(int, int) {}
double VexaAppBase::GetMasterVolume()
{
    return 0.0;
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
    // Only explicit mutes count here. The auto-mute count kept by Mute(true) is not consulted.
    return mMuteCount > 0;
}
void VexaAppBase::SetMasterVolume(double) {}
void VexaAppBase::SetMusicVolume(double volume)
{
    mMusicVolume = volume;
}
void VexaAppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
}
// Mute(true) and Mute(false) keep separate counters, so each needs its own matching Unmute.
void VexaAppBase::Mute(bool autoMute)
{
    (autoMute ? mAutoMuteCount : mMuteCount)++;
}
// Decrements with no lower bound, so an Unmute without a matching Mute leaves its count below
// zero.
void VexaAppBase::Unmute(bool autoMute)
{
    (autoMute ? mAutoMuteCount : mMuteCount)--;
}
} // namespace Vexa
