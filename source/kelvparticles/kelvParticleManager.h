// Interim stand-in (replaced by the particle engine).
#pragma once

#include "kelvparticles/kelvParticleSystem.h"

namespace Kelv
{
class kelvParticleManager
{
public:
    explicit kelvParticleManager(float) {}
    kelvParticleSystem* SpawnPS(const char*, Vexa::DDImage*) { return nullptr; }
    kelvParticleSystem* SpawnPS(const char*, Vexa::DDImage*, float, float) { return nullptr; }
    kelvParticleSystem* SpawnPS(kelvParticleSystemInfo*, float, float) { return nullptr; }
    void Update(float) {}
    void Render(Vexa::Graphics*) {}
};
} // namespace Kelv
