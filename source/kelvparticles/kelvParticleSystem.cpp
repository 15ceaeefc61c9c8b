// Particle systems: construction, firing and stopping, the fixed-step update, emission and path play.
#include "kelvparticles/kelvParticleSystem.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

#include "kelvparticles/kelvMath.h"
#include "kelvparticles/kelvSharedImages.h"
#include "rasterizer/SWTri.h"

namespace Kelv
{
namespace
{
// pi / 2 as the emission angle takes it, in double precision.
constexpr double kHalfPi = 1.5707963267948966;

// Path steps one internal step may take; real paths take one or two.
constexpr int kMaxPathTurns = 4096;

// Whole update steps dropped one by one before the rest is dropped at once.
constexpr float kMaxDroppedSteps = 4096.0f;
} // namespace

bool kelvParticleSystem::m_bInitRandom = false;

// Callers hand a system wherever a description is expected: the description must sit at its very start.
static_assert(std::is_standard_layout_v<kelvParticleSystem> && offsetof(kelvParticleSystem, mInfo) == 0);

// ---- Construction ----

kelvParticleSystem::kelvParticleSystem(const char* fileName, Vexa::DDImage* image, float fps,
                                       bool readMetaData)
{
    // Particles drawn through a matrix without the 3D path go through these variants.
    Vexa::SWTri_AddDrawTriFunc(true, true, false, true, Vexa::kSWTriFormat8888, false,
                               Vexa::DrawTriangle_8888_TEX1_TALPHA1_MOD0_GLOB1_BLEND0);
    Vexa::SWTri_AddDrawTriFunc(true, true, false, true, Vexa::kSWTriFormat888, false,
                               Vexa::DrawTriangle_0888_TEX1_TALPHA1_MOD0_GLOB1_BLEND0);
    Vexa::SWTri_AddDrawTriFunc(true, true, false, true, Vexa::kSWTriFormat565, false,
                               Vexa::DrawTriangle_0565_TEX1_TALPHA1_MOD0_GLOB1_BLEND0);
    Vexa::SWTri_AddDrawTriFunc(true, true, false, true, Vexa::kSWTriFormat555, false,
                               Vexa::DrawTriangle_0555_TEX1_TALPHA1_MOD0_GLOB1_BLEND0);
    InitMembers(fps);
    mPlayMode = 0;
    InitRandom();
    ReadFile(fileName, image, readMetaData);
}

kelvParticleSystem::kelvParticleSystem(kelvParticleSystemInfo* info, float fps)
{
    mInfo = *info;
    InitMembers(fps);
    mPlayMode = -1;
    InitRandom();
    if (kelvSharedImages::Retain(mInfo.mImage))
        mHeldImage = mInfo.mImage;
}

kelvParticleSystem::~kelvParticleSystem()
{
    kelvSharedImages::Release(mHeldImage);
}

void kelvParticleSystem::InitMembers(float fps)
{
    mAdditive = 0;
    mPathDuration = 0.0f;
    mPathTimer = 0.0f;
    mPathStepTime = 0.0f;
    mPlaying = false;
    mPathIndex = 0;
    mPathDirection = 0;
    mUpdateStep = fps != 0.0f ? 1.0f / fps : 0.0f;
    mUpdateRemainder = 0.0f;
    mAge = -2.0f;
    mEmissionRemainder = 0.0f;
    mTransX = 0.0f;
    mTransY = 0.0f;
    mParticlesAlive = 0;
    mBoundingRect.Clear();
    mTrackBoundingRect = false;
    mHeldImage = nullptr;
}

void kelvParticleSystem::InitRandom()
{
    if (m_bInitRandom)
        return;
    Random_Seed(0);
    m_bInitRandom = true;
}

// ---- Firing, stopping and moving ----

void kelvParticleSystem::Fire()
{
    mAge = mInfo.mSystemLifetime == -1.0f ? -1.0f : 0.0f;
    mUpdateRemainder = 0.0f;
}

void kelvParticleSystem::FireAt(float x, float y)
{
    Stop(false);
    MoveTo(x, y, false);
    Fire();
}

void kelvParticleSystem::Stop(bool killParticles)
{
    mAge = -2.0f;
    if (killParticles)
    {
        mParticlesAlive = 0;
        mBoundingRect.Clear();
    }
}

void kelvParticleSystem::MoveTo(float x, float y, bool moveParticles)
{
    if (moveParticles)
    {
        const float dx = x - mLocation.x;
        const float dy = y - mLocation.y;
        for (int i = 0; i < mParticlesAlive; ++i)
        {
            mParticles[i].mLocation.x += dx;
            mParticles[i].mLocation.y += dy;
        }
        mPrevLocation.x += dx;
        mPrevLocation.y += dy;
    }
    else if (mAge == -2.0f)
        mPrevLocation = kelvVector(x, y);
    else
        mPrevLocation = mLocation;
    mLocation = kelvVector(x, y);
}

void kelvParticleSystem::Transpose(float x, float y)
{
    mTransX = x;
    mTransY = y;
}

// ---- Updating ----

void kelvParticleSystem::Update(float dt)
{
    // A step of 0 (an update rate of 0) runs one step of whatever length each call; so does a negative
    // step, which could never be spent.
    if (!(mUpdateStep > 0.0f))
    {
        _update(dt);
        return;
    }
    mUpdateRemainder += dt;
    if (mUpdateRemainder >= mUpdateStep)
    {
        _update(mUpdateStep);
        // A pause of many steps (or a time too large for subtracting a step to change it) is cut down
        // at once; the usual remainder of a step or two is spent step by step.
        if (mUpdateRemainder >= mUpdateStep * kMaxDroppedSteps)
            mUpdateRemainder = std::fmod(mUpdateRemainder, mUpdateStep);
        while (mUpdateRemainder >= mUpdateStep)
            mUpdateRemainder -= mUpdateStep;
    }
}

void kelvParticleSystem::_update(float dt)
{
    if (mAge >= 0.0f)
    {
        mAge += dt;
        if (mAge >= mInfo.mSystemLifetime)
            mAge = -2.0f;
    }
    if (mPlaying)
        _updatePlay(dt);
    if (mTrackBoundingRect)
        mBoundingRect.Clear();

    for (int i = 0; i < mParticlesAlive;)
    {
        kelvParticle& p = mParticles[i];
        p.mAge += dt;
        if (p.mAge >= p.mLifetime)
        {
            --mParticlesAlive;
            p = mParticles[mParticlesAlive];
            continue;
        }
        kelvVector toParticle = p.mLocation - mLocation;
        toParticle.Normalize();
        const kelvVector radial = toParticle * p.mRadialAccel;
        const kelvVector tangential = kelvVector(-toParticle.y, toParticle.x) * p.mTangentialAccel;
        p.mVelocity += (radial + tangential) * dt;
        p.mVelocity.y += p.mGravity * dt;
        p.mLocation += p.mVelocity;
        p.mSpin += p.mSpinDelta * dt;
        p.mSize += p.mSizeDelta * dt;
        p.mColor += p.mColorDelta * dt;
        if (mTrackBoundingRect)
            mBoundingRect.Encapsulate(p.mLocation.x, p.mLocation.y);
        ++i;
    }

    if (mAge != -2.0f)
    {
        const float needed = static_cast<float>(mInfo.mEmissionRate) * dt + mEmissionRemainder;
        const float whole = std::trunc(needed);
        mEmissionRemainder = needed - whole;
        // More than the table holds would be lost anyway; the cap keeps a damaged rate from overflowing
        // the conversion.
        const int count =
            whole >= kMaxParticles ? kMaxParticles : (whole > 0.0f ? static_cast<int>(whole) : 0);
        for (int n = 0; n < count && mParticlesAlive < kMaxParticles; ++n)
            EmitParticle();
    }
    mPrevLocation = mLocation;
}

// Builds a particle in the slot after the last live one. The random numbers are drawn in a fixed order, so
// that a seeded system always gives the same particles.
void kelvParticleSystem::EmitParticle()
{
    const kelvParticleSystemInfo& info = mInfo;
    kelvParticle& p = mParticles[mParticlesAlive];

    p.mAge = 0.0f;
    p.mLifetime = Random_Float(info.mParticleLifeMin, info.mParticleLifeMax);

    p.mLocation = mPrevLocation + (mLocation - mPrevLocation) * Random_Float(0.0f, 1.0f);
    p.mLocation.x += Random_Float(-2.0f, 2.0f);
    p.mLocation.y += Random_Float(-2.0f, 2.0f);

    float angle = static_cast<float>(static_cast<double>(info.mDirection) - kHalfPi +
                                     static_cast<double>(Random_Float(0.0f, info.mSpread)) -
                                     static_cast<double>(info.mSpread / 2.0f));
    if (info.mRelative)
    {
        const kelvVector back = mPrevLocation - mLocation;
        angle = static_cast<float>(static_cast<double>(angle) +
                                   (static_cast<double>(back.Angle(nullptr)) + kHalfPi));
    }
    p.mVelocity = kelvVector(std::cos(angle), std::sin(angle));
    p.mVelocity *= Random_Float(info.mSpeedMin, info.mSpeedMax);

    p.mGravity = Random_Float(info.mGravityMin, info.mGravityMax);
    p.mRadialAccel = Random_Float(info.mRadialAccelMin, info.mRadialAccelMax);
    p.mTangentialAccel = Random_Float(info.mTangentialAccelMin, info.mTangentialAccelMax);

    p.mSize = Random_Float(info.mSizeStart,
                           info.mSizeStart + (info.mSizeEnd - info.mSizeStart) * info.mSizeVariation);
    p.mSizeDelta = (info.mSizeEnd - p.mSize) / p.mLifetime;

    p.mSpin = Random_Float(info.mSpinStart,
                           info.mSpinStart + (info.mSpinEnd - info.mSpinStart) * info.mSpinVariation);
    p.mSpinDelta = (info.mSpinEnd - p.mSpin) / p.mLifetime;

    const kelvColor& start = info.mColorStart;
    const kelvColor& end = info.mColorEnd;
    p.mColor.r = Random_Float(start.r, start.r + (end.r - start.r) * info.mColorVariation);
    p.mColor.g = Random_Float(start.g, start.g + (end.g - start.g) * info.mColorVariation);
    p.mColor.b = Random_Float(start.b, start.b + (end.b - start.b) * info.mColorVariation);
    p.mColor.a = Random_Float(start.a, start.a + (end.a - start.a) * info.mAlphaVariation);
    p.mColorDelta.r = (end.r - p.mColor.r) / p.mLifetime;
    p.mColorDelta.g = (end.g - p.mColor.g) / p.mLifetime;
    p.mColorDelta.b = (end.b - p.mColor.b) / p.mLifetime;
    p.mColorDelta.a = (end.a - p.mColor.a) / p.mLifetime;

    if (mTrackBoundingRect)
        mBoundingRect.Encapsulate(p.mLocation.x, p.mLocation.y);
    ++mParticlesAlive;
}

// ---- Path play ----

void kelvParticleSystem::Play(int mode)
{
    if (mode != 3)
        mPlayMode = mode;
    const int points = static_cast<int>(mPathPoints.size());
    if (points < 2)
    {
        mPlaying = false;
        return;
    }
    FireAt(static_cast<float>(mPathPoints[0].mX), static_cast<float>(mPathPoints[0].mY));
    mPlaying = true;
    mPathIndex = 0;
    const float stepTime = mPathDuration / static_cast<float>(points);
    mPathStepTime = stepTime > 0.0f ? stepTime : 0.05f;
    mPathTimer = 0.0f;
}

void kelvParticleSystem::_updatePlay(float dt)
{
    const int points = static_cast<int>(mPathPoints.size());
    mPathTimer += dt;
    for (int turns = 0; mPathTimer > mPathStepTime; ++turns)
    {
        // A step time far below the time to spend (from a damaged file) would keep this loop going for
        // ages, or for ever once subtracting it no longer changes the timer: the rest is dropped.
        if (turns == kMaxPathTurns)
        {
            mPathTimer = std::fmod(mPathTimer, mPathStepTime);
            break;
        }
        mPathTimer -= mPathStepTime;
        switch (mPlayMode)
        {
        case 0:
            ++mPathIndex;
            if (mPathIndex >= points - 1)
                mPlaying = false;
            break;
        case 1:
            mPathIndex = points < 2 ? 0 : (mPathIndex + 1) % (points - 1);
            break;
        case 2:
            if (mPathDirection == 0)
            {
                ++mPathIndex;
                if (mPathIndex >= points)
                {
                    mPathIndex = points - 1;
                    mPathDirection = 1;
                }
            }
            else if (mPathDirection == 1)
            {
                --mPathIndex;
                if (mPathIndex < 0)
                {
                    mPathIndex = 0;
                    mPathDirection = 0;
                }
            }
            else
                mPathDirection = 0;
            break;
        default:
            mPlaying = false;
            break;
        }
    }
    if (!mPlaying || mPathIndex < 0 || mPathIndex >= points - 1)
        return;
    const Vexa::TPoint<int>& from = mPathPoints[mPathIndex];
    const Vexa::TPoint<int>& to = mPathPoints[mPathIndex + 1];
    // Points from a file may lie at the ends of the int range: their difference is taken in 64 bits.
    kelvVector d(static_cast<float>(static_cast<int64_t>(to.mX) - from.mX),
                 static_cast<float>(static_cast<int64_t>(to.mY) - from.mY));
    d.Normalize();
    if (mPathStepTime != 0.0f)
        d *= mPathTimer / mPathStepTime;
    MoveTo(static_cast<float>(TruncateWithin(static_cast<float>(from.mX) + d.x, INT32_MAX)),
           static_cast<float>(TruncateWithin(static_cast<float>(from.mY) + d.y, INT32_MAX)), false);
}
} // namespace Kelv
