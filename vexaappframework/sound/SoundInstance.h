// One playing copy of a loaded sound effect, made by the sound manager in one of its channels. The
// manager keeps and deletes every instance; callers hold the pointer only while they use it. Main
// thread only.
//
// Volumes are linear factors (nominally 0..1); pans run from -10000 (left) through 0 to 10000 (right).
#pragma once

namespace Vexa
{
class SoundInstance
{
public:
    virtual ~SoundInstance() = default;

    // Stops the sound and marks the instance done; the manager deletes it at its next channel search.
    virtual void Release() = 0;
    // The per-sound volume and pan from the manager (they combine with the instance's own).
    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // Shifts the pitch by a number of semitones (fractions allowed) from the sound's own rate.
    virtual void AdjustPitch(double numSteps) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;
    // Starts the sound from its beginning, once or looping; with autoRelease the instance ends itself
    // once the sound has finished. False when there is nothing to play.
    virtual bool Play(bool looping, bool autoRelease) = 0;
    // Stops the sound and clears auto-release.
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    // True once the instance is done (a finished auto-release instance becomes done when asked).
    virtual bool IsReleased() = 0;
    // The instance's own volume as last set.
    virtual double GetVolume() = 0;
};
} // namespace Vexa
