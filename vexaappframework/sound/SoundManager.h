// Interim sound-effect manager interface and sound instance: volumes, channels and playing by id are
// recorded, nothing is heard. Loading only checks that the sound's file exists.
#pragma once

#include <string>

#include "PakInterface.h"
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

    // Sound ids 0 to 255. The name is a path without extension; ".wav", ".ogg" and ".au" are tried.
    virtual bool LoadSound(unsigned int id, const std::string& name)
    {
        if (id > 255)
            return false;
        ReleaseSound(id);
        for (const char* extension : {".wav", ".ogg", ".au"})
        {
            PFILE* file = p_fopen((name + extension).c_str(), "rb");
            if (file != nullptr)
            {
                p_fclose(file);
                mLoaded[id] = true;
                return true;
            }
        }
        return false;
    }
    virtual void ReleaseSound(unsigned int id)
    {
        if (id <= 255)
            mLoaded[id] = false;
    }
    virtual bool SetBaseVolume(unsigned int id, double volume) { return id <= 255; }
    virtual bool SetBasePan(unsigned int id, int pan) { return id <= 255; }
    // The lowest id holding no sound, or -1.
    virtual int GetFreeSoundId()
    {
        for (int id = 0; id < 256; id++)
            if (!mLoaded[id])
                return id;
        return -1;
    }
    virtual int GetNumSounds()
    {
        int count = 0;
        for (bool loaded : mLoaded)
            count += loaded ? 1 : 0;
        return count;
    }

    double mVolume = 1.0;
    bool mLoaded[256] = {};
};
} // namespace Vexa
