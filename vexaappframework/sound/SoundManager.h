// Interim sound-effect manager interface and sound instance: volumes, channels and playing by id are
// recorded, nothing is heard.
#pragma once

#include "Win32Compat.h"

namespace Vexa
{
class SoundInstance
{
public:
    virtual ~SoundInstance() = default;
    // Stores the pan (-10000 to 10000).
    virtual void SetPan(int pan) { mPan = pan; }
    // Starts the sound (looping or once); false when it cannot play.
    virtual bool Play(bool looping, bool autoRelease)
    {
        mPlaying = true;
        mAutoRelease = autoRelease;
        return true;
    }

    int mPan = 0;
    bool mPlaying = false;
    bool mAutoRelease = false;
};

class SoundManager
{
public:
    virtual ~SoundManager() = default;
    virtual void SetCooperativeWindow(WindowRef window, bool isWindowed) {}
    virtual void StopAllSounds() {}
    // A new instance of the sound, or null when there is none.
    virtual SoundInstance* GetSoundInstance(unsigned int soundId) { return nullptr; }
    // The effect volume, 0.0 to 1.0, applied to every playing instance.
    virtual void SetVolume(double volume) { mVolume = volume; }
    virtual double GetMasterVolume() { return 0.0; }
    virtual void SetMasterVolume(double volume) {}

    double mVolume = 1.0;
};
} // namespace Vexa
