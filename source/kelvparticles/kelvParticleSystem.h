// Interim stand-in (replaced by the particle engine).
#pragma once

namespace Vexa
{
class DDImage;
class Graphics;
} // namespace Vexa

namespace Kelv
{
struct kelvParticleSystemInfo
{
    int mDummy = 0;
};

class kelvParticleSystem
{
public:
    kelvParticleSystemInfo mInfo;
    int mAdditive = 0;
    kelvParticleSystem(const char*, Vexa::DDImage*, float, bool) {}
    kelvParticleSystem(kelvParticleSystemInfo*, float) {}
    void FireAt(float, float) {}
    void Update(float) {}
    void Render(Vexa::Graphics*) {}
};
} // namespace Kelv
