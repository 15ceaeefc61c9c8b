// A slow model of one particle emitter, written straight from the engine's formulas, that the tests run
// beside the real system: its own generator, plain vectors of particles, one function per internal step.
#pragma once

#include <cstdint>
#include <vector>

#include "kelvparticles/kelvParticleSystemInfo.h"

namespace psitest
{
struct RefParticle
{
    float x, y, vx, vy;
    float gravity, radial, tangential;
    float spin, spinDelta, size, sizeDelta;
    float r, g, b, a, dr, dg, db, da;
    float age, lifetime;
};

struct RefEmitter
{
    Kelv::kelvParticleSystemInfo info;
    uint32_t seed = 0;
    float age = -2.0f;
    float emissionRemainder = 0.0f;
    float prevX = 0.0f, prevY = 0.0f, x = 0.0f, y = 0.0f;
    std::vector<RefParticle> particles;

    void FireAt(float atX, float atY);
    // The emitter moves; the next step spreads its particles along the way.
    void MoveTo(float toX, float toY);
    void Step(float dt);

private:
    float Random(float low, float high);
    void Emit();
};
} // namespace psitest
