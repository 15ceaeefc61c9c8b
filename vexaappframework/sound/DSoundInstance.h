// A playing copy of a loaded sound: a duplicate of the id's source buffer with its own volume, pan and
// pitch. Its volume is base volume x volume x the manager's effects volume; its pan is base pan + pan
// (neither clamped here: the buffer clamps). Main thread only.
#pragma once

#include <cstdint>

#include "sound/SoundInstance.h"

class macDirectSoundBuffer;

namespace Vexa
{
class DSoundManager;

class DSoundInstance : public SoundInstance
{
public:
    // Duplicates source (when given) through the manager's device. When the platform has no channel
    // for the duplicate, mDuplicateFailed is set and the instance has no buffer; the manager then
    // drops it. Any other duplication failure shows a "Hey" message box naming it and ends the program.
    DSoundInstance(DSoundManager* manager, macDirectSoundBuffer* source);
    ~DSoundInstance() override;

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    // Rate = the sound's own rate x 2^(numSteps / 12), kept within 100..100000 Hz.
    void AdjustPitch(double numSteps) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    double GetVolume() override;

    // Hands the combined volume and pan to the buffer.
    void RehupVolume();
    void RehupPan();

    DSoundManager* mSoundManagerP;
    macDirectSoundBuffer* mSourceSoundBuffer;
    macDirectSoundBuffer* mSoundBuffer = nullptr;
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mReleased = false;
    int mBasePan = 0;
    double mBaseVolume = 1.0;
    int mPan = 0;
    double mVolume = 1.0;
    uint32_t mDefaultFrequency = 44100;
    bool mDuplicateFailed = false;
};
} // namespace Vexa
