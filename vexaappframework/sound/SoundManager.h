// The sound-effect manager interface: up to 256 loaded sounds addressed by sound ids 0..255, and
// playing instances of them. The application creates one (DSoundManager) and everything else reaches
// it through this interface.
#pragma once

#include <string>

#include "Win32Compat.h"

namespace Vexa
{
class SoundInstance;

class SoundManager
{
public:
    virtual ~SoundManager() = default;

    // True when the manager has a sound device to play on.
    virtual bool Initialized() = 0;
    // Loads the sound of name (a path without extension) into the id; true on success.
    virtual bool LoadSound(unsigned int id, const std::string& name) = 0;
    // The id that holds name, loading it into a free id when needed; -1 on failure.
    virtual int LoadSound(const std::string& name) = 0;
    virtual void ReleaseSound(unsigned int id) = 0;
    // The effects volume, 0..1, applied at once to every playing instance.
    virtual void SetVolume(double volume) = 0;
    // Per-sound volume and pan handed to instances made afterwards; false for an id above 255.
    virtual bool SetBaseVolume(unsigned int id, double volume) = 0;
    virtual bool SetBasePan(unsigned int id, int pan) = 0;
    // A new instance of the id's sound in a free channel, owned by the manager; null when there is no
    // sound or no free channel.
    virtual SoundInstance* GetSoundInstance(unsigned int id) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseChannels() = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    virtual void Flush() = 0;
    virtual void SetCooperativeWindow(WindowRef window, bool isWindowed) = 0;
    virtual void StopAllSounds() = 0;
    // The lowest id without a sound, or -1.
    virtual int GetFreeSoundId() = 0;
    virtual int GetNumSounds() = 0;
};
} // namespace Vexa
