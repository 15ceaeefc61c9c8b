// The particle manager: spawning from files and descriptions, the table of 100, deleting finished systems
// in the update, transposition, KillAll and SetEmissions.
#include "kelvparticles/kelvParticleManager.h"

#include <gtest/gtest.h>

#include "HeadlessApp.h"
#include "../../../tools/PsiWriter.h"
#include "ParticleTestSupport.h"
#include "kelvparticles/kelvParticleSystem.h"

namespace
{
using Kelv::kelvParticleManager;
using Kelv::kelvParticleSystem;
using Kelv::kelvParticleSystemInfo;

// Emits one particle per 0.05 s step for `lifetime` seconds (-1: without end); particles live 0.1 s.
kelvParticleSystemInfo Burst(float lifetime)
{
    kelvParticleSystemInfo d;
    d.mEmissionRate = 20;
    d.mSystemLifetime = lifetime;
    d.mParticleLifeMin = d.mParticleLifeMax = 0.1f;
    return d;
}

class ParticleManagerTest : public ::testing::Test
{
protected:
    gmtest::HeadlessApp mApp;
};

TEST_F(ParticleManagerTest, SpawnsFireFromFilesAndDescriptions)
{
    const std::string path =
        psitest::SaveFile(psifile::PsiWriter(Burst(-1)).Position(120, 80).Additive(1).Bytes());
    kelvParticleManager manager(20.0f);

    kelvParticleSystem* atFile = manager.SpawnPS(path.c_str(), nullptr);
    ASSERT_NE(atFile, nullptr);
    EXPECT_EQ(atFile->GetAge(), -1.0f);
    EXPECT_EQ(atFile->mLocation.x, 120.0f);
    EXPECT_EQ(atFile->mAdditive, 1); // the tagged records are read
    EXPECT_EQ(atFile->mUpdateStep, 0.05f);

    kelvParticleSystem* atPoint = manager.SpawnPS(path.c_str(), nullptr, 30, 40);
    ASSERT_NE(atPoint, nullptr);
    EXPECT_EQ(atPoint->mLocation.x, 30.0f);
    EXPECT_EQ(atPoint->mPrevLocation.y, 40.0f); // no trail from the file's position

    kelvParticleSystem* copy = manager.SpawnPS(&atFile->mInfo, 5, 6);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mLocation.x, 5.0f);
    EXPECT_EQ(copy->GetAge(), -1.0f);
    EXPECT_EQ(copy->mInfo.mEmissionRate, 20);
    EXPECT_EQ(copy->mAdditive, 0);

    EXPECT_EQ(manager.mCount, 3);
    EXPECT_EQ(manager.mSystems[0], atFile);
    EXPECT_EQ(manager.mSystems[2], copy);
}

TEST_F(ParticleManagerTest, TableHoldsAHundredSystems)
{
    kelvParticleManager manager(20.0f);
    kelvParticleSystemInfo d = Burst(-1);
    for (int i = 0; i < 100; ++i)
        ASSERT_NE(manager.SpawnPS(&d, 0, 0), nullptr);
    kelvParticleSystem* last = manager.mSystems[99];
    EXPECT_EQ(manager.SpawnPS(&d, 0, 0), nullptr);
    EXPECT_EQ(manager.SpawnPS("no/such.psi", nullptr), nullptr);
    EXPECT_EQ(manager.SpawnPS("no/such.psi", nullptr, 1, 1), nullptr);
    EXPECT_EQ(manager.mCount, 100);
    EXPECT_EQ(manager.mSystems[99], last);

    // Emptied, the table takes new systems as a new manager would.
    manager.KillAll();
    EXPECT_EQ(manager.mCount, 0);
    EXPECT_NE(manager.SpawnPS(&d, 0, 0), nullptr);
    EXPECT_EQ(manager.mCount, 1);
}

TEST_F(ParticleManagerTest, FinishedSystemsAreDeletedInTheUpdateThatFindsThemEmpty)
{
    kelvParticleManager manager(20.0f);
    kelvParticleSystemInfo shortLived = Burst(0.1f); // emits in its first step, stops in the second
    kelvParticleSystemInfo endless = Burst(-1);
    endless.mParticleLifeMin = endless.mParticleLifeMax = 10; // one more particle every step
    kelvParticleSystemInfo stillborn = Burst(0);              // stops in its first step without a particle
    kelvParticleSystem* a = manager.SpawnPS(&shortLived, 0, 0);
    kelvParticleSystem* c = manager.SpawnPS(&endless, 0, 0);
    kelvParticleSystem* b = manager.SpawnPS(&shortLived, 0, 0);
    manager.SpawnPS(&stillborn, 0, 0);
    manager.SpawnPS("no/such/file.psi", nullptr, 0, 0); // a description of zeros: the same

    manager.Update(0.05f);
    const std::vector<kelvParticleSystem*> afterFirst(manager.mSystems, manager.mSystems + manager.mCount);
    EXPECT_EQ(afterFirst, (std::vector<kelvParticleSystem*>{a, c, b}));

    manager.Update(0.05f); // a and b stop; their particles live on
    EXPECT_EQ(manager.mCount, 3);
    EXPECT_EQ(a->GetAge(), -2.0f);
    EXPECT_EQ(a->GetParticlesAlive(), 1);
    EXPECT_EQ(c->GetParticlesAlive(), 2);

    // The next step ends their particles: a goes, b moves into its slot and goes in the same call, then c
    // moves there and is updated too.
    manager.Update(0.05f);
    ASSERT_EQ(manager.mCount, 1);
    EXPECT_EQ(manager.mSystems[0], c);
    EXPECT_EQ(c->GetParticlesAlive(), 3);
}

TEST_F(ParticleManagerTest, TranspositionReachesHeldAndLaterSystems)
{
    kelvParticleManager manager(20.0f);
    kelvParticleSystemInfo d = Burst(-1);
    kelvParticleSystem* older = manager.SpawnPS(&d, 0, 0);
    manager.Transpose(10, 20);
    kelvParticleSystem* newer = manager.SpawnPS(&d, 0, 0);
    for (kelvParticleSystem* s : {older, newer})
    {
        EXPECT_EQ(s->mTransX, 10.0f);
        EXPECT_EQ(s->mTransY, 20.0f);
    }
    float x = 0, y = 0;
    manager.GetTransposition(&x, &y);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 20.0f);
}

TEST_F(ParticleManagerTest, SetEmissionsChangesOnlyHeldSystems)
{
    kelvParticleManager manager(20.0f);
    kelvParticleSystemInfo d = Burst(-1);
    kelvParticleSystem* held = manager.SpawnPS(&d, 0, 0);
    manager.Update(0.05f);
    manager.SetEmissions(0);
    kelvParticleSystem* later = manager.SpawnPS(&d, 0, 0);
    EXPECT_EQ(later->mInfo.mEmissionRate, 20);

    // An endless system that emits nothing stays in the table, empty, until KillAll.
    for (int i = 0; i < 10; ++i)
        manager.Update(0.05f);
    EXPECT_EQ(held->GetParticlesAlive(), 0);
    EXPECT_EQ(held->GetAge(), -1.0f);
    EXPECT_EQ(manager.mCount, 2);
    manager.KillAll();
    EXPECT_EQ(manager.mCount, 0);
}
} // namespace
