// Interim sound-effect manager interface: stops sounds and holds the effect volume.
#pragma once

namespace Vexa
{
class SoundManager
{
public:
    virtual ~SoundManager() = default;
    virtual void StopAllSounds() {}
    virtual void SetVolume(double volume) { mVolume = volume; }

    double mVolume = 1.0;
};
} // namespace Vexa
