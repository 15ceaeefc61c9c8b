// kelvParticleManager: a table of up to 100 particle systems that are spawned, fired and left to run;
// each is deleted once it has stopped and has no live particles left.
#pragma once

#include "kelvparticles/kelvParticleSystemInfo.h"

namespace Vexa
{
class DDImage;
class Graphics;
} // namespace Vexa

namespace Kelv
{
class kelvParticleSystem;

// Owns every system in its table. A pointer returned by SpawnPS stays valid only until the manager deletes
// that system. Main thread only.
class kelvParticleManager
{
public:
    static constexpr int kMaxSystems = 100;

    float mFPS; // update rate handed to every system spawned
    int mCount;
    float mTransX; // drawing offset of every system held and spawned
    float mTransY;
    kelvParticleSystem* mSystems[kMaxSystems]; // the first mCount are held, in update and drawing order

    explicit kelvParticleManager(float fps);
    ~kelvParticleManager();
    kelvParticleManager(const kelvParticleManager&) = delete;
    kelvParticleManager& operator=(const kelvParticleManager&) = delete;

    // A system from the file (tagged records read), fired where the file puts it; null when the table is
    // full, and nothing is built then.
    kelvParticleSystem* SpawnPS(const char* fileName, Vexa::DDImage* image);
    // The same, fired at (x, y).
    kelvParticleSystem* SpawnPS(const char* fileName, Vexa::DDImage* image, float x, float y);
    // A system from a copy of the description, fired at (x, y); null when the table is full.
    kelvParticleSystem* SpawnPS(kelvParticleSystemInfo* info, float x, float y);

    // Updates every held system and deletes those that have stopped with no live particles; the last held
    // system takes a deleted one's slot and is updated in the same call.
    void Update(float dt);
    void Render(Vexa::Graphics* g);
    void Transpose(float x, float y);
    void GetTransposition(float* x, float* y) const;
    void KillAll();
    // Writes the emission rate of every held system; systems spawned later keep their own.
    void SetEmissions(int perSecond);

private:
    kelvParticleSystem* Add(kelvParticleSystem* system);
};
} // namespace Kelv
