// The particle manager's table of systems.
#include "kelvparticles/kelvParticleManager.h"

#include "kelvparticles/kelvParticleSystem.h"

namespace Kelv
{
kelvParticleManager::kelvParticleManager(float fps)
    : mFPS(fps), mCount(0), mTransX(0.0f), mTransY(0.0f), mSystems{}
{
}

kelvParticleManager::~kelvParticleManager()
{
    // Every held system is deleted here, so any pointer from SpawnPS is dangling afterwards.
    KillAll();
}

kelvParticleSystem* kelvParticleManager::Add(kelvParticleSystem* system)
{
    // A new system takes the manager's current offset, so one spawned after Transpose draws in
    // line with those already held.
    system->Transpose(mTransX, mTransY);
    mSystems[mCount++] = system;
    return system;
}

kelvParticleSystem* kelvParticleManager::SpawnPS(const char* fileName, Vexa::DDImage* image)
{
    // The count is checked before construction, so a full table builds, fires and leaks nothing.
    if (mCount >= kMaxSystems)
        return nullptr;
    auto* system = new kelvParticleSystem(fileName, image, mFPS, true);
    system->Fire();
    return Add(system);
}

kelvParticleSystem* kelvParticleManager::SpawnPS(const char* fileName, Vexa::DDImage* image, float x, float y)
{
    if (mCount >= kMaxSystems)
        return nullptr;
    auto* system = new kelvParticleSystem(fileName, image, mFPS, true);
    system->FireAt(x, y);
    return Add(system);
}

kelvParticleSystem* kelvParticleManager::SpawnPS(kelvParticleSystemInfo* info, float x, float y)
{
    if (mCount >= kMaxSystems)
        return nullptr;
    auto* system = new kelvParticleSystem(info, mFPS);
    system->FireAt(x, y);
    return Add(system);
}

void kelvParticleManager::Update(float dt)
{
    for (int i = 0; i < mCount;)
    {
        kelvParticleSystem* system = mSystems[i];
        system->Update(dt);
        // Age -2 means stopped; a system fired with lifetime -1 keeps age -1 and stays until Stop
        // or KillAll.
        if (system->GetAge() == -2.0f && system->GetParticlesAlive() == 0)
        {
            delete system;
            // With 3 held and slot 0 deleted, slot 2 moves into slot 0 and i stays 0, so the moved
            // system is updated next; update and drawing order change.
            mSystems[i] = mSystems[--mCount];
            mSystems[mCount] = nullptr;
            continue;
        }
        ++i;
    }
}

void kelvParticleManager::Render(Vexa::Graphics* g)
{
    for (int i = 0; i < mCount; ++i)
        mSystems[i]->Render(g);
}

void kelvParticleManager::Transpose(float x, float y)
{
    for (int i = 0; i < mCount; ++i)
        mSystems[i]->Transpose(x, y);
    // The offset is stored so that systems spawned later take it in Add.
    mTransX = x;
    mTransY = y;
}

void kelvParticleManager::GetTransposition(float* x, float* y) const
{
    *x = mTransX;
    *y = mTransY;
}

void kelvParticleManager::KillAll()
{
    for (int i = 0; i < mCount; ++i)
    {
        delete mSystems[i];
        mSystems[i] = nullptr;
    }
    mCount = 0;
}

void kelvParticleManager::SetEmissions(int perSecond)
{
    for (int i = 0; i < mCount; ++i)
        mSystems[i]->mInfo.mEmissionRate = perSecond;
}
} // namespace Kelv
