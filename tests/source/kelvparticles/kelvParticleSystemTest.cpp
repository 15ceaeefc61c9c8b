// Particle systems in motion: the seeded simulation beside the reference model, the fixed-step timing,
// emission, firing and moving, path play, the variant registrations and the arithmetic helpers.
#include "kelvparticles/kelvParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "HeadlessApp.h"
#include "ParticleReference.h"
#include "core/Common.h"
#include "kelvparticles/kelvMath.h"
#include "rasterizer/SWTri.h"

namespace
{
using Kelv::kelvParticleSystem;
using Kelv::kelvParticleSystemInfo;

// A description that emits one long-lived particle per 0.05 s step, standing still.
kelvParticleSystemInfo StillInfo(int rate = 20, float lifetime = -1.0f)
{
    // Only the start and end values of size and colour are set, so each particle stays the same
    // size and colour for life. Its 100 s lifetime outlasts every run in these tests, and a system
    // lifetime of -1 never stops by itself.
    kelvParticleSystemInfo d;
    d.mEmissionRate = rate;
    d.mSystemLifetime = lifetime;
    d.mParticleLifeMin = d.mParticleLifeMax = 100.0f;
    d.mSizeStart = d.mSizeEnd = 1.0f;
    d.mColorStart = d.mColorEnd = Kelv::kelvColor(1, 1, 1, 1);
    return d;
}

// With the default of 20 steps per second, each Update(0.05f) below is exactly one step.
std::unique_ptr<kelvParticleSystem> MakeSystem(kelvParticleSystemInfo d, float fps = 20.0f)
{
    return std::make_unique<kelvParticleSystem>(&d, fps);
}

class ParticleSystemTest : public ::testing::Test
{
protected:
    // gtest builds a fresh fixture for each test, so every test gets its own HeadlessApp, made
    // before the body runs and destroyed after it.
    gmtest::HeadlessApp mApp;
};

// ---- Simulation against the reference model ----

struct SimulationCase
{
    const char* name;
    kelvParticleSystemInfo info;
    float moveX, moveY; // the emitter moves by this much before every step
};

std::vector<SimulationCase> SimulationCases()
{
    // Fields not set here keep the defaults of kelvParticleSystemInfo. The other two cases copy
    // this one and change only a few fields.
    kelvParticleSystemInfo fountain;
    fountain.mEmissionRate = 230; // 11.5 per step: the remainder carries
    fountain.mSystemLifetime = -1;
    fountain.mParticleLifeMin = 0.3f;
    fountain.mParticleLifeMax = 1.4f;
    fountain.mDirection = 0.2f;
    fountain.mSpread = 1.1f;
    fountain.mSpeedMin = 2;
    fountain.mSpeedMax = 5;
    fountain.mGravityMin = 3;
    fountain.mGravityMax = 9;
    fountain.mSizeStart = 0.5f;
    fountain.mSizeEnd = 2;
    fountain.mSizeVariation = 0.5f;
    fountain.mSpinStart = -1;
    fountain.mSpinEnd = 3;
    fountain.mSpinVariation = 0.25f;
    fountain.mColorStart = Kelv::kelvColor(1, 0.8f, 0.2f, 1);
    fountain.mColorEnd = Kelv::kelvColor(0.2f, 0.1f, 0.9f, 0);
    fountain.mColorVariation = 0.3f;
    fountain.mAlphaVariation = 0.6f;

    kelvParticleSystemInfo swirl = fountain;
    swirl.mEmissionRate = 400;
    swirl.mParticleLifeMin = 1.5f;
    swirl.mParticleLifeMax = 3.0f; // 20 per step for 40 steps: the table fills up
    swirl.mRadialAccelMin = -20;
    swirl.mRadialAccelMax = 10;
    swirl.mTangentialAccelMin = 5;
    swirl.mTangentialAccelMax = 30;

    // The trail emits relative to its movement, with a narrow spread. Its lifetime of 1.5 s is 30
    // steps, so it stops emitting ten steps before the run ends and the comparison also covers its
    // stopped state.
    kelvParticleSystemInfo trail = fountain;
    trail.mRelative = true;
    trail.mSpread = 0.4f;
    trail.mSystemLifetime = 1.5f;

    // Only the trail moves its emitter, by 6.5 in x and -2.25 in y before each step. This
    // exercises relative direction and emission spread along a move.
    return {{"fountain", fountain, 0, 0}, {"swirl", swirl, 0, 0}, {"relative trail", trail, 6.5f, -2.25f}};
}

TEST_F(ParticleSystemTest, SeededSystemMatchesTheReferenceModel)
{
    for (const SimulationCase& c : SimulationCases())
    {
        SCOPED_TRACE(c.name);
        auto system = MakeSystem(c.info);
        system->FireAt(400, 300);
        // The generator state is the global Kelv::g_seed, so seeding here, right before the loop,
        // gives the system the same draw sequence the reference starts from with the same seed.
        // Any other draw in between would shift every later value.
        Kelv::Random_Seed(20240611);
        psitest::RefEmitter ref;
        ref.info = c.info;
        ref.seed = 20240611;
        ref.FireAt(400, 300);

        for (int step = 1; step <= 40; ++step)
        {
            if (c.moveX != 0 || c.moveY != 0)
            {
                // The move does not carry live particles. Each side reads its own current location
                // and adds the same offset.
                system->MoveTo(system->mLocation.x + c.moveX, system->mLocation.y + c.moveY, false);
                ref.MoveTo(ref.x + c.moveX, ref.y + c.moveY);
            }
            system->Update(0.05f);
            ref.Step(0.05f);
            // Only steps 1, 2 and 40 are compared. They are the first emission, the carry of the
            // emission remainder into the second step, and the state after the table has filled or
            // the trail has stopped.
            if (step != 1 && step != 2 && step != 40)
                continue;
            SCOPED_TRACE(step);
            EXPECT_EQ(system->GetAge(), ref.age);
            // This is an ASSERT so that, if the counts differ, the loop below never reads
            // ref.particles past its end.
            ASSERT_EQ(system->GetParticlesAlive(), static_cast<int>(ref.particles.size()));
            for (int i = 0; i < system->GetParticlesAlive(); ++i)
            {
                const Kelv::kelvParticle& p = system->mParticles[i];
                // Particles are matched index by index, so the system's table order, including how
                // dead particles leave it, must match the order of the reference vector.
                const psitest::RefParticle& q = ref.particles[static_cast<size_t>(i)];
                // got and want list the same 21 fields in the same order. The field number in a
                // failure message is the position in these arrays.
                const float got[] = {p.mLocation.x,   p.mLocation.y,   p.mVelocity.x,      p.mVelocity.y,
                                     p.mGravity,      p.mRadialAccel,  p.mTangentialAccel, p.mSpin,
                                     p.mSpinDelta,    p.mSize,         p.mSizeDelta,       p.mColor.r,
                                     p.mColor.g,      p.mColor.b,      p.mColor.a,         p.mColorDelta.r,
                                     p.mColorDelta.g, p.mColorDelta.b, p.mColorDelta.a,    p.mAge,
                                     p.mLifetime};
                const float want[] = {q.x,          q.y,    q.vx,        q.vy,   q.gravity,   q.radial,
                                      q.tangential, q.spin, q.spinDelta, q.size, q.sizeDelta, q.r,
                                      q.g,          q.b,    q.a,         q.dr,   q.dg,        q.db,
                                      q.da,         q.age,  q.lifetime};
                for (size_t f = 0; f < std::size(got); ++f)
                    ASSERT_FLOAT_EQ(got[f], want[f]) << "particle " << i << " field " << f;
            }
        }
        // This compares two booleans. Only the swirl case, the one at rate 400, may end with a
        // full table of kMaxParticles, and it must.
        EXPECT_EQ(system->GetParticlesAlive() == kelvParticleSystem::kMaxParticles,
                  c.info.mEmissionRate == 400);
    }
}

// ---- Timing ----

TEST_F(ParticleSystemTest, UpdateRunsAtMostOneStepPerCall)
{
    // 20 steps per second fed 0.01 s per call: the single-precision sums put the first step on the sixth
    // call and one on every fifth call after it.
    auto system = MakeSystem(StillInfo());
    // Fire without a position fires the emitter where it already is.
    system->Fire();
    std::vector<int> stepCalls;
    int alive = 0;
    for (int call = 1; call <= 26; ++call)
    {
        system->Update(0.01f);
        // At one particle per step, any change in the count marks a call on which a step ran.
        if (system->GetParticlesAlive() != alive)
            stepCalls.push_back(call);
        alive = system->GetParticlesAlive();
    }
    EXPECT_EQ(stepCalls, (std::vector<int>{6, 11, 16, 21, 26}));

    // A long frame runs one step and drops the rest; the remainder stays below one step.
    system->Update(0.5f);
    // Half a second is ten steps long, yet only one particle appears.
    EXPECT_EQ(system->GetParticlesAlive(), alive + 1);
    EXPECT_LT(system->mUpdateRemainder, 0.05f);
    system->Update(1e30f); // even one too long to count in steps
    EXPECT_EQ(system->GetParticlesAlive(), alive + 2);
    EXPECT_LT(system->mUpdateRemainder, 0.05f);

    // An update rate of 0 runs one step of whatever length each call.
    auto unpaced = MakeSystem(StillInfo(10), 0.0f);
    unpaced->Fire();
    unpaced->Update(0.3f);
    EXPECT_EQ(unpaced->GetParticlesAlive(), 3);
}

TEST_F(ParticleSystemTest, EmissionRemainderCarriesToTheNextStep)
{
    // Rate 10 at 20 steps per second is 0.5 per step. Step 1 reaches 0.5 and emits nothing, step 2
    // reaches 1.0 and emits one, so the count grows every second step.
    auto system = MakeSystem(StillInfo(10));
    system->Fire();
    std::vector<int> alive;
    for (int step = 0; step < 6; ++step)
    {
        system->Update(0.05f);
        alive.push_back(system->GetParticlesAlive());
    }
    EXPECT_EQ(alive, (std::vector<int>{0, 1, 1, 2, 2, 3}));
}

TEST_F(ParticleSystemTest, EndlessSystemEmitsUntilStopped)
{
    auto system = MakeSystem(StillInfo(20, -1.0f));
    system->Fire();
    // An endless system reads -1 for its age however long it runs, so its age is no measure of
    // running time.
    EXPECT_EQ(system->GetAge(), -1.0f);
    for (int step = 0; step < 100; ++step)
        system->Update(0.05f);
    EXPECT_EQ(system->GetAge(), -1.0f);
    EXPECT_EQ(system->GetParticlesAlive(), 100);

    // Stop(false) ends emission: after the next step the age reads -2, and the 100 live particles
    // keep living. Stop(true) then removes them at once, without an Update.
    system->Stop(false);
    system->Update(0.05f);
    EXPECT_EQ(system->GetAge(), -2.0f);
    EXPECT_EQ(system->GetParticlesAlive(), 100);
    system->Stop(true);
    EXPECT_EQ(system->GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemTest, TimedSystemStopsInTheStepItsAgeReachesTheLifetime)
{
    kelvParticleSystemInfo d = StillInfo(20, 2.0f);
    // Particles living 0.5 s last ten steps, so a steady state holds ten of them.
    d.mParticleLifeMin = d.mParticleLifeMax = 0.5f;
    auto system = MakeSystem(d);
    system->Fire();
    EXPECT_EQ(system->GetAge(), 0.0f);
    for (int step = 1; step <= 40; ++step)
        system->Update(0.05f);
    EXPECT_GT(system->GetAge(), 1.9f); // forty steps of 0.05 sum to just below 2
    EXPECT_EQ(system->GetParticlesAlive(), 10);

    system->Update(0.05f); // the 41st step stops it and emits nothing
    EXPECT_EQ(system->GetAge(), -2.0f);
    // In this step the oldest particle ages out and nothing replaces it, leaving 9.
    EXPECT_EQ(system->GetParticlesAlive(), 9);
    for (int step = 0; step < 10; ++step)
        system->Update(0.05f);
    EXPECT_EQ(system->GetParticlesAlive(), 0);

    // Fired again, it emits again.
    system->Fire();
    // Fire restarts the age, so emission resumes on the next step.
    system->Update(0.05f);
    EXPECT_EQ(system->GetParticlesAlive(), 1);
}

TEST_F(ParticleSystemTest, TableHoldsAtMostFiveHundredParticles)
{
    // 6000 per second at 20 steps per second is 300 per step.
    auto system = MakeSystem(StillInfo(20 * 300));
    system->Fire();
    system->Update(0.05f); // 300
    system->Update(0.05f); // 200 more fit, 100 are lost
    EXPECT_EQ(system->GetParticlesAlive(), 500);
    // The 100 that did not fit are dropped, not carried as remainder into the next step.
    EXPECT_EQ(system->mEmissionRemainder, 0.0f);
}

// ---- Firing and moving ----

TEST_F(ParticleSystemTest, FireAtLeavesNoTrailButMoveToSpreadsTheNextStep)
{
    kelvParticleSystemInfo d = StillInfo(2000); // 100 per step
    auto system = MakeSystem(d);
    system->FireAt(0, 50);
    system->Update(0.05f);
    // Stop(true) clears the first shot at x = 0, so only the particles of the second shot are
    // checked.
    system->Stop(true);

    // Jumping by FireAt leaves no line of particles back to x = 0: all of them land within 2 px of
    // 300.
    system->FireAt(300, 50);
    system->Update(0.05f);
    for (int i = 0; i < system->GetParticlesAlive(); ++i)
        ASSERT_NEAR(system->mParticles[i].mLocation.x, 300.0f, 2.0f);

    system->Stop(true);
    // Fire keeps the emitter at 300. MoveTo without carry then makes the next step spread its
    // particles along the move from 300 to 0, so the extremes fall near both ends.
    system->Fire();
    system->MoveTo(0, 50, false);
    system->Update(0.05f);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < system->GetParticlesAlive(); ++i)
    {
        const Kelv::kelvVector& at = system->mParticles[i].mLocation;
        EXPECT_NEAR(at.y, 50.0f, 2.0f);
        low = std::min(low, at.x);
        high = std::max(high, at.x);
    }
    EXPECT_LT(low, 30.0f);
    EXPECT_GT(high, 270.0f);
    // After the step the previous location has caught up, so a further step would not spread
    // again.
    EXPECT_EQ(system->mPrevLocation.x, 0.0f);
}

TEST_F(ParticleSystemTest, MoveToCarriesLiveParticlesAlong)
{
    // Rate 200 is ten per step, so three steps give the 30 particles asserted below. Stop(false)
    // then ends emission.
    auto system = MakeSystem(StillInfo(200));
    system->FireAt(100, 100);
    for (int step = 0; step < 3; ++step)
        system->Update(0.05f);
    system->Stop(false);
    std::vector<Kelv::kelvVector> before;
    for (int i = 0; i < system->GetParticlesAlive(); ++i)
        before.push_back(system->mParticles[i].mLocation);

    // With carry set, every live particle moves by the emitter's own offset of (30, -20), using
    // exact float addition.
    system->MoveTo(130, 80, true);
    ASSERT_EQ(system->GetParticlesAlive(), 30);
    for (int i = 0; i < system->GetParticlesAlive(); ++i)
    {
        EXPECT_EQ(system->mParticles[i].mLocation.x, before[i].x + 30.0f);
        EXPECT_EQ(system->mParticles[i].mLocation.y, before[i].y - 20.0f);
    }
    EXPECT_EQ(system->mLocation.x, 130.0f);
    // The previous location is set to the new one as well, so the next step does not spread
    // particles over the jump.
    EXPECT_EQ(system->mPrevLocation.x, 130.0f);
}

TEST_F(ParticleSystemTest, AccelerationsFollowTheLineFromTheEmitter)
{
    // Rate 0 emits nothing, so the two hand-made particles are all the table holds.
    auto system = MakeSystem(StillInfo(0));
    system->FireAt(50, 50);
    // One particle exactly on the emitter, one 3 right and 4 down of it; both still, no gravity.
    for (int i = 0; i < 2; ++i)
    {
        Kelv::kelvParticle& p = system->mParticles[i];
        // Each particle is reset to a default-constructed one first, so every field not set here
        // has its default value.
        p = Kelv::kelvParticle();
        p.mLocation = Kelv::kelvVector(50.0f + 3.0f * i, 50.0f + 4.0f * i);
        p.mRadialAccel = 10;
        p.mTangentialAccel = 20;
        p.mGravity = 0;
        p.mAge = 0;
        p.mLifetime = 10;
        p.mSpin = p.mSpinDelta = p.mSize = p.mSizeDelta = 0;
    }
    // Setting the count directly makes Update treat both slots as live.
    system->mParticlesAlive = 2;
    system->Update(0.05f);

    // A particle on the emitter has a zero-length line, and normalizing it gives zero (see the
    // Normalize test), so neither acceleration moves it.
    EXPECT_EQ(system->mParticles[0].mVelocity.x, 0.0f);
    EXPECT_EQ(system->mParticles[0].mVelocity.y, 0.0f);
    // Unit line (0.6, 0.8) within the fast inverse root's 0.2 %: radial 10 along it, tangential 20 across it.
    const Kelv::kelvVector v = system->mParticles[1].mVelocity;
    // Worked example: radial (0.6, 0.8)·10 = (6, 8), tangential (-0.8, 0.6)·20 = (-16, 12). Their
    // sum is (-10, 20), and times 0.05 that is (-0.5, 1.0).
    EXPECT_NEAR(v.x, (0.6f * 10 - 0.8f * 20) * 0.05f, 2e-3f);
    EXPECT_NEAR(v.y, (0.8f * 10 + 0.6f * 20) * 0.05f, 2e-3f);
    // The position advances by the velocity already updated in this step, with no further time
    // factor.
    EXPECT_EQ(system->mParticles[1].mLocation.x, 53.0f + v.x);
}

TEST_F(ParticleSystemTest, RelativeDirectionIsMeasuredFromTheLastMove)
{
    kelvParticleSystemInfo d = StillInfo(20);
    d.mRelative = true;
    // A fixed speed of 1 makes each velocity a unit vector in the emission direction.
    d.mSpeedMin = d.mSpeedMax = 1.0f;
    struct Case
    {
        float toX, toY;
        float vx, vy;
    };
    // Moved right: particles fly back along the move (-x). Not moved: the angle of (0, 0) is 0, so they go
    // toward +x.
    for (const Case& c : {Case{110, 100, -1, 0}, Case{100, 100, 1, 0}, Case{100, 130, 0, -1}})
    {
        auto system = MakeSystem(d);
        system->FireAt(100, 100);
        // The move does not carry particles, so this last move sets the relative direction. The
        // third case moves down 30, and the particle flies up (-y).
        system->MoveTo(c.toX, c.toY, false);
        system->Update(0.05f);
        ASSERT_EQ(system->GetParticlesAlive(), 1);
        EXPECT_NEAR(system->mParticles[0].mVelocity.x, c.vx, 1e-5f);
        EXPECT_NEAR(system->mParticles[0].mVelocity.y, c.vy, 1e-5f);
    }
}

// ---- Path play ----

class ParticlePathTest : public ParticleSystemTest
{
protected:
    // Four corners of a 100-pixel square, visited in order. The duration and mode are set on the
    // system before Play, so Play(3) keeps this mode.
    std::unique_ptr<kelvParticleSystem> PathSystem(float duration, int fileMode)
    {
        auto system = MakeSystem(StillInfo());
        for (auto [x, y] : {std::pair{0, 0}, {100, 0}, {100, 100}, {0, 100}})
            system->mPathPoints.emplace_back(x, y);
        system->mPathDuration = duration;
        system->mPlayMode = fileMode;
        return system;
    }
};

TEST_F(ParticlePathTest, IndexRunsByThePlayMode)
{
    struct Case
    {
        int mode;
        std::vector<int> indices; // after each path step
        int stepsPlaying;         // path steps after which it still plays
    };
    // Mode 0 plays once to the last point and stops there. Mode 1 loops over indices 0 to 2 and
    // never shows 3. Mode 2 runs back and forth and repeats each end once.
    const Case cases[] = {
        {0, {1, 2, 3}, 2},
        {1, {1, 2, 0, 1, 2, 0, 1, 2, 0}, 9},
        {2, {1, 2, 3, 3, 2, 1, 0, 0, 1}, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        auto system = PathSystem(2.0f, c.mode);
        system->Play(3);
        // The step time is the duration over the point count: 2.0 / 4 = 0.5.
        EXPECT_EQ(system->mPathStepTime, 0.5f);
        EXPECT_TRUE(system->mPlaying);
        EXPECT_EQ(system->mPathIndex, 0);
        // A quarter step first, then whole steps: every call crosses one step boundary.
        system->_updatePlay(0.25f);
        std::vector<int> indices;
        int playing = 0;
        for (size_t n = 0; n < c.indices.size(); ++n)
        {
            // The timer then sits at 0.75, 1.25 and so on, halfway between boundaries, so no sum
            // lands exactly on one.
            system->_updatePlay(0.5f);
            indices.push_back(system->mPathIndex);
            playing += system->mPlaying ? 1 : 0;
        }
        EXPECT_EQ(indices, c.indices);
        EXPECT_EQ(playing, c.stepsPlaying);
    }
}

TEST_F(ParticlePathTest, EmitterJumpsFromPointToPointAndNeverToTheLast)
{
    // Mode 1 loops, so six path steps go around the loop twice.
    auto system = PathSystem(2.0f, 1);
    system->Play(3);
    EXPECT_EQ(system->GetAge(), -1.0f); // fired: the description fires without end
    EXPECT_EQ(system->mLocation.x, 0.0f);
    std::vector<std::pair<float, float>> visited;
    system->_updatePlay(0.25f);
    for (int n = 0; n < 6; ++n)
    {
        system->_updatePlay(0.5f);
        visited.emplace_back(system->mLocation.x, system->mLocation.y);
    }
    // Half a step along each segment is half a pixel, truncated toward zero: the emitter sits on the point,
    // or one pixel short of it where the segment runs toward smaller coordinates.
    const std::vector<std::pair<float, float>> expected = {{100, 0}, {99, 100}, {0, 0},
                                                           {100, 0}, {99, 100}, {0, 0}};
    EXPECT_EQ(visited, expected);
}

TEST_F(ParticlePathTest, PlayChoosesModeAndStepTime)
{
    auto system = PathSystem(2.0f, 2);
    // Play(1) replaces the mode set on the system, and a later Play(3) keeps whichever mode is
    // current.
    system->Play(1);
    EXPECT_EQ(system->mPlayMode, 1);
    system->Play(3);
    EXPECT_EQ(system->mPlayMode, 1);

    // A zero or negative duration falls back to a path step time of 0.05 s.
    for (float duration : {0.0f, -4.0f})
    {
        auto quick = PathSystem(duration, 0);
        quick->Play(3);
        EXPECT_EQ(quick->mPathStepTime, 0.05f);
    }

    // A path of one point cannot play: Play leaves the system stopped, with age -2.
    auto single = MakeSystem(StillInfo());
    single->mPathPoints.emplace_back(5, 5);
    single->Play(1);
    EXPECT_FALSE(single->mPlaying);
    EXPECT_EQ(single->GetAge(), -2.0f);

    // Unknown modes end the play at the first path step.
    auto odd = PathSystem(2.0f, 7);
    odd->Play(3);
    // 0.75 s crosses the first boundary at 0.5 s.
    odd->_updatePlay(0.75f);
    EXPECT_FALSE(odd->mPlaying);
}

TEST_F(ParticlePathTest, PathAcrossTheWholeIntRangeIsFollowed)
{
    auto system = MakeSystem(StillInfo());
    // The x distance between the first two points is nearly 2^32, beyond the range of int.
    system->mPathPoints = {{INT32_MIN + 64, 0}, {INT32_MAX - 64, 0}, {0, INT32_MIN}};
    // 0.3 s over three points is 0.1 s per path step. Twelve updates cover six path steps, and
    // mode 2 turns at both ends.
    system->mPathDuration = 0.3f;
    system->mPlayMode = 2;
    system->Play(3);
    for (int step = 0; step < 12; ++step)
        system->Update(0.05f);
    EXPECT_TRUE(system->mPlaying);
    // One particle appears per step throughout, so the play never stopped the system.
    EXPECT_EQ(system->GetParticlesAlive(), 12);
}

TEST_F(ParticlePathTest, TinyStepTimeCannotHangTheUpdate)
{
    // The step time is tiny, so a single 0.05 s update spans an enormous count of path steps. The
    // checks require Update to return, with the timer no larger than one step.
    auto system = PathSystem(1e-30f, 1);
    system->Play(3);
    system->Update(0.05f);
    EXPECT_TRUE(system->mPlaying);
    EXPECT_LE(system->mPathTimer, system->mPathStepTime);
}

// ---- Registrations ----

TEST_F(ParticleSystemTest, FileConstructorRegistersTheFourMatrixVariants)
{
    // This is the 128-entry global table of triangle functions. It is saved here and restored at
    // the end, so later tests find it as it was.
    Vexa::DrawTriFunc saved[128];
    std::memcpy(saved, Vexa::gDrawTriFunc, sizeof saved);
    // Clearing it makes every entry a constructor sets show up as non-null.
    std::fill(std::begin(Vexa::gDrawTriFunc), std::end(Vexa::gDrawTriFunc), nullptr);

    kelvParticleSystemInfo d;
    // Building from a description registers nothing.
    kelvParticleSystem fromInfo(&d, 20.0f);
    for (Vexa::DrawTriFunc f : Vexa::gDrawTriFunc)
        EXPECT_EQ(f, nullptr);

    // Even when the file does not exist, this constructor registers exactly four slots, and every
    // other slot stays null.
    kelvParticleSystem fromFile("no/such/file.psi", nullptr, 20.0f, true);
    for (int slot = 0; slot < 128; ++slot)
    {
        Vexa::DrawTriFunc expected = nullptr;
        switch (slot)
        {
        case 26:
            expected = Vexa::DrawTriangle_8888_TEX1_TALPHA1_MOD0_GLOB1_BLEND0;
            break;
        case 58:
            expected = Vexa::DrawTriangle_0888_TEX1_TALPHA1_MOD0_GLOB1_BLEND0;
            break;
        case 90:
            expected = Vexa::DrawTriangle_0565_TEX1_TALPHA1_MOD0_GLOB1_BLEND0;
            break;
        case 122:
            expected = Vexa::DrawTriangle_0555_TEX1_TALPHA1_MOD0_GLOB1_BLEND0;
            break;
        }
        // This is an EXPECT, not an ASSERT, so a failure still reaches the restore below.
        EXPECT_EQ(Vexa::gDrawTriFunc[slot], expected) << "slot " << slot;
    }
    std::memcpy(Vexa::gDrawTriFunc, saved, sizeof saved);
}

// ---- Helpers ----

TEST_F(ParticleSystemTest, GeneratorFollowsItsRecurrence)
{
    Kelv::Random_Seed(1);
    // 1 * 214013 + 2531011 = 2745024; bits 16.. = 41.
    EXPECT_EQ(Kelv::Random_Float(0, 65535), 41.0f * 1.5259022e-05f * 65535.0f);
    // The state after one draw is the whole product, not just its top bits.
    EXPECT_EQ(Kelv::g_seed, 2745024u);
    Kelv::g_seed = 0xFFFFFFFFu; // wraps modulo 2^32
    // The arithmetic is done in uint32_t, so it wraps the same way the generator does.
    const uint32_t next = 0xFFFFFFFFu * 214013u + 2531011u;
    EXPECT_EQ(Kelv::Random_Float(-2, 2), static_cast<float>(next >> 16) * 1.5259022e-05f * 4.0f + -2.0f);
    // The extremes of the range are reached.
    Kelv::g_seed = (0xFFFFu << 16) - 2531011u;
    Kelv::g_seed *= 0xB9B33155u; // the inverse of 214013 modulo 2^32, so the next state is 0xFFFF0000
    // A state of 0xFFFF0000 has all 16 top bits set, the largest value the shift can give, and the
    // draw reaches exactly the upper bound 5.
    EXPECT_EQ(Kelv::Random_Float(3, 5), 5.0f);

    // Seed 0 takes the application's generator.
    Vexa::SRand(99);
    // This takes the first value after SRand(99). The second SRand(99) rewinds the generator, so
    // Random_Seed(0) draws that same value.
    const uint32_t fromApp = static_cast<uint32_t>(Vexa::Rand());
    Vexa::SRand(99);
    Kelv::Random_Seed(0);
    EXPECT_EQ(Kelv::g_seed, fromApp);
}

TEST_F(ParticleSystemTest, FastInverseRootAndNormalize)
{
    for (float x : {0.25f, 1.0f, 2.0f, 25.0f, 1e6f})
        EXPECT_NEAR(Kelv::InvSqrt(x), 1.0f / std::sqrt(x), 2e-3f / std::sqrt(x));
    Kelv::kelvVector v(3, 4);
    v.Normalize();
    EXPECT_NEAR(v.x, 0.6f, 2e-3f);
    EXPECT_NEAR(v.y, 0.8f, 2e-3f);
    Kelv::kelvVector zero;
    // A zero vector stays exactly zero rather than being divided by its zero length.
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    // The angle of the negative x axis is π.
    EXPECT_FLOAT_EQ(Kelv::kelvVector(-1, 0).Angle(nullptr), static_cast<float>(M_PI));
}

TEST_F(ParticleSystemTest, ColourPackingClampsEveryChannel)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        Kelv::kelvColor color;
        uint32_t packed;
    };
    // Channels times 255, truncated: 0.5 gives 127, 0.25 gives 63; outside 0 .. 1 (or not a number) they
    // take the nearer end instead of spilling into their neighbours.
    const Case cases[] = {
        {{1, 0.5f, 0.25f, 1}, 0xFFFF7F3Fu},
        {{0, 0, 0, 0}, 0x00000000u},
        {{-0.5f, 2, 1.0001f, 0.5f}, 0x7F00FFFFu},
        {{nan, -1e30f, 1e30f, -0.001f}, 0x000000FFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.color.GetHWColor(), c.packed);
}

TEST_F(ParticleSystemTest, ClipPolygonTestHoldsForLargeCoordinates)
{
    kelvParticleSystemInfo d;
    // The default description is enough here, since only the clip polygon matters.
    kelvParticleSystem system(&d, 20.0f);
    const int far = 160000;
    // A closed square whose last point repeats the first. Cross products reach (2·160000)², about
    // 1.02e11, which is beyond 32-bit int.
    for (auto [x, y] : {std::pair{-far, -far}, {far, -far}, {far, far}, {-far, far}, {-far, -far}})
        system.mClipPolygon.emplace_back(x, y);
    EXPECT_TRUE(system.wn_PnPoly(Vexa::TPoint<int>(0, 0)));
    // The first point is a pixel inside a corner. The next check is a pixel outside the right
    // edge.
    EXPECT_TRUE(system.wn_PnPoly(Vexa::TPoint<int>(far - 1, -far + 1)));
    EXPECT_FALSE(system.wn_PnPoly(Vexa::TPoint<int>(far + 1, 0)));
    // Even a polygon reaching the ends of the int range keeps the sign of every cross product.
    system.mClipPolygon.clear();
    for (auto [x, y] : {std::pair{INT32_MIN, INT32_MIN},
                        {INT32_MAX, INT32_MIN},
                        {INT32_MAX, INT32_MAX},
                        {INT32_MIN, INT32_MAX},
                        {INT32_MIN, INT32_MIN}})
        system.mClipPolygon.emplace_back(x, y);
    EXPECT_TRUE(system.wn_PnPoly(Vexa::TPoint<int>(0, 0)));
    EXPECT_TRUE(system.wn_PnPoly(Vexa::TPoint<int>(INT32_MAX - 1, INT32_MIN + 1)));
    // Worked example: (10 - 0)·(5 - 0) - (5 - 0)·(0 - 0) = 50, positive for a point left of the
    // directed line.
    EXPECT_EQ(isLeft(Vexa::TPoint<int>(0, 0), Vexa::TPoint<int>(10, 0), Vexa::TPoint<int>(5, 5)), 50);
    // (2·far)·far - far·0 = 2·far² = 5.12e10, a value only a 64-bit result can hold.
    EXPECT_EQ(isLeft(Vexa::TPoint<int>(-far, -far), Vexa::TPoint<int>(far, -far), Vexa::TPoint<int>(0, 0)),
              2LL * far * far);
}
} // namespace
