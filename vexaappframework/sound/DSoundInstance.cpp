// Sound instances: duplication, volume, pan, pitch, playing and self-release.
#include "sound/DSoundInstance.h"

#include "sound/DSoundManager.h"
#include "MacDirectSound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vexa
{
namespace
{
// Only these errors have a name to show; any other failure returns nullptr, so no box appears, but
// the constructor still exits.
const char* DuplicateErrorName(long result)
{
    switch (result)
    {
    case DSERR_INVALIDCALL:
        return "DSERR_INVALIDCALL";
    case DSERR_INVALIDPARAM:
        return "DSERR_INVALIDPARAM";
    case DSERR_ALLOCATED:
        return "DSERR_ALLOCATED";
    case DSERR_UNINITIALIZED:
        return "DSERR_UNINITIALIZED";
    case DSERR_OUTOFMEMORY:
        return "DSERR_OUTOFMEMORY";
    default:
        return nullptr;
    }
}
} // namespace

DSoundInstance::DSoundInstance(DSoundManager* manager, macDirectSoundBuffer* source)
    : mSoundManagerP(manager), mSourceSoundBuffer(source)
{
    if (source != nullptr)
    {
        const long result = manager->mDirectSound->DuplicateSoundBuffer(source, &mSoundBuffer);
        if (result != DS_OK)
        {
            // A buffer returned along with a failure is released so that it does not stay held.
            if (mSoundBuffer != nullptr)
                mSoundBuffer->Release();
            mSoundBuffer = nullptr;
            // Running out of channels only means this sound does not play.
            if (result == DSERR_OUTOFMEMORY)
                mDuplicateFailed = true;
            else
            {
                const char* name = DuplicateErrorName(result);
                if (name != nullptr)
                    MessageBox(nullptr, name, "Hey", 0);
                std::exit(EXIT_FAILURE);
            }
        }
        else
            mSoundBuffer->GetFrequency(&mDefaultFrequency);
    }
    // With no buffer this does nothing; the manager sets the real base pan and volume after
    // construction.
    RehupVolume();
}

DSoundInstance::~DSoundInstance()
{
    if (mSoundBuffer != nullptr)
        mSoundBuffer->Release();
}

void DSoundInstance::Release()
{
    // The buffer itself is freed only when the manager deletes the instance in one of its channel
    // sweeps.
    Stop();
    mReleased = true;
}

void DSoundInstance::SetBaseVolume(double volume)
{
    mBaseVolume = volume;
    RehupVolume();
}

void DSoundInstance::SetBasePan(int pan)
{
    mBasePan = pan;
    RehupPan();
}

void DSoundInstance::SetVolume(double volume)
{
    mVolume = volume;
    RehupVolume();
}

void DSoundInstance::SetPan(int pan)
{
    mPan = pan;
    RehupPan();
}

void DSoundInstance::RehupVolume()
{
    if (mSoundBuffer != nullptr)
        mSoundBuffer->SetVolume(
            mSoundManagerP->VolumeToDB(mBaseVolume * mVolume * mSoundManagerP->mMasterVolume));
}

void DSoundInstance::RehupPan()
{
    if (mSoundBuffer != nullptr)
        mSoundBuffer->SetPan(mBasePan + mPan);
}

void DSoundInstance::AdjustPitch(double numSteps)
{
    if (mSoundBuffer == nullptr)
        return;
    double frequency = mDefaultFrequency * std::pow(1.0594630943592953, numSteps);
    // At 44100 Hz, 12 steps give 88200 Hz, while 24 steps give 176400 Hz, which is clamped to
    // 100000.
    frequency = std::clamp(frequency, 100.0, 100000.0);
    mSoundBuffer->SetFrequency(static_cast<uint32_t>(frequency));
}

bool DSoundInstance::Play(bool looping, bool autoRelease)
{
    Stop();
    // Stop clears mAutoRelease, so the flag is set after it; mHasPlayed is set even when there is
    // no buffer.
    mHasPlayed = true;
    mAutoRelease = autoRelease;
    if (mSoundBuffer == nullptr)
        return false;
    return mSoundBuffer->Play(0, 0, looping ? static_cast<uint32_t>(DSBPLAY_LOOPING) : 0u) == DS_OK;
}

void DSoundInstance::Stop()
{
    if (mSoundBuffer != nullptr)
    {
        mSoundBuffer->Stop();
        // Rewinding makes the next Play start from the beginning.
        mSoundBuffer->SetCurrentPosition(0);
    }
    mAutoRelease = false;
}

bool DSoundInstance::IsPlaying()
{
    if (!mHasPlayed || mSoundBuffer == nullptr)
        return false;
    uint32_t status = 0;
    return mSoundBuffer->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING) != 0;
}

bool DSoundInstance::IsReleased()
{
    // A finished auto-release instance releases itself here, which is how the manager's channel
    // sweeps find it free.
    if (!mReleased && mAutoRelease && mHasPlayed && !IsPlaying())
        Release();
    return mReleased;
}

double DSoundInstance::GetVolume()
{
    return mVolume;
}
} // namespace Vexa
