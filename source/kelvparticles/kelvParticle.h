// kelvParticle: one particle of a particle system.
#pragma once

#include "kelvparticles/kelvColor.h"
#include "kelvparticles/kelvVector.h"

namespace Kelv
{
// Speeds are pixels per update step of the owning system; the changes are per second. Only the vectors
// and the colours are set by the constructor: the system fills every field when the particle is born.
class kelvParticle
{
public:
    kelvVector mLocation;
    kelvVector mVelocity;
    float mGravity;
    float mRadialAccel;
    float mTangentialAccel;
    float mSpin;
    float mSpinDelta;
    float mSize;
    float mSizeDelta;
    kelvColor mColor;
    kelvColor mColorDelta;
    float mAge;      // seconds since birth
    float mLifetime; // seconds; the particle dies in the first step that its age reaches this
};
} // namespace Kelv
