// The reference model of one emitter.
#include "ParticleReference.h"

#include <cmath>
#include <cstring>

namespace psitest
{
namespace
{
// Approximates 1/sqrt(v) by reading the float's bits as an integer, forming a first guess from
// them and refining it with one Newton step. A zero input still gives a finite factor, so a
// particle lying on the emitter gets a zero direction rather than NaN.
float FastInverseRoot(float v)
{
    int32_t i;
    std::memcpy(&i, &v, 4);
    i = 0x5F3759DF - (i >> 1);
    float e;
    std::memcpy(&e, &i, 4);
    return e * (v * -0.4999f * e * e + 1.5f);
}
} // namespace

// Advances a 32-bit linear congruential state, which wraps modulo 2^32, and keeps its upper 16
// bits scaled to 0..1 inclusive before mapping onto low..high. For example, low 2, high 4 and a
// unit of 0.5 give 3. Each call uses one state step, so the order of calls decides what each field
// receives.
float RefEmitter::Random(float low, float high)
{
    seed = seed * 214013u + 2531011u;
    const float unit = static_cast<float>(seed >> 16) * 1.5259022e-05f;
    return unit * (high - low) + low;
}

void RefEmitter::FireAt(float atX, float atY)
{
    prevX = x = atX;
    prevY = y = atY;
    // Lifetime -1 marks an endless emitter that Step never ages. Any other lifetime counts up from
    // 0, and -2 means stopped.
    age = info.mSystemLifetime == -1.0f ? -1.0f : 0.0f;
}

void RefEmitter::MoveTo(float toX, float toY)
{
    prevX = x;
    prevY = y;
    x = toX;
    y = toY;
}

void RefEmitter::Step(float dt)
{
    if (age >= 0.0f)
    {
        age += dt;
        if (age >= info.mSystemLifetime)
            age = -2.0f;
    }
    size_t i = 0;
    while (i < particles.size())
    {
        RefParticle& p = particles[i];
        p.age += dt;
        // The last particle overwrites the dead one and the vector shrinks. Because i is not
        // advanced, the moved particle is still aged and moved in this step.
        if (p.age >= p.lifetime)
        {
            p = particles.back();
            particles.pop_back();
            continue;
        }
        float ax = p.x - x;
        float ay = p.y - y;
        const float k = FastInverseRoot(ax * ax + ay * ay);
        ax *= k;
        ay *= k;
        const float sumX = ax * p.radial + -ay * p.tangential;
        const float sumY = ay * p.radial + ax * p.tangential;
        p.vx += sumX * dt;
        p.vy += sumY * dt;
        p.vy += p.gravity * dt;
        p.x += p.vx;
        p.y += p.vy;
        p.spin += p.spinDelta * dt;
        p.size += p.sizeDelta * dt;
        p.r += p.dr * dt;
        p.g += p.dg * dt;
        p.b += p.db * dt;
        p.a += p.da * dt;
        ++i;
    }
    if (age != -2.0f)
    {
        // Whole particles are emitted and the fraction is carried over. Rate 30 at dt 0.05 gives
        // 1.5, so one particle now with 0.5 kept, then 2.0 and two particles next step. Past the
        // cap of 500 the rest of count is lost, since the remainder was already reduced.
        const float needed = static_cast<float>(info.mEmissionRate) * dt + emissionRemainder;
        const int count = static_cast<int>(needed);
        emissionRemainder = needed - static_cast<float>(count);
        for (int n = 0; n < count && particles.size() < 500; ++n)
            Emit();
    }
    prevX = x;
    prevY = y;
}

void RefEmitter::Emit()
{
    const Kelv::kelvParticleSystemInfo& d = info;
    RefParticle p{};
    p.lifetime = Random(d.mParticleLifeMin, d.mParticleLifeMax);
    const float t = Random(0.0f, 1.0f);
    p.x = prevX + (x - prevX) * t;
    p.y = prevY + (y - prevY) * t;
    p.x += Random(-2.0f, 2.0f);
    p.y += Random(-2.0f, 2.0f);
    double angle = static_cast<double>(d.mDirection) - 1.5707963267948966;
    angle += static_cast<double>(Random(0.0f, d.mSpread));
    angle -= static_cast<double>(d.mSpread / 2.0f);
    float heading = static_cast<float>(angle);
    // Adds the angle of the backward movement plus a quarter turn. Without movement, atan2(0, 0)
    // is 0 and only the quarter turn is added.
    if (d.mRelative)
        heading = static_cast<float>(heading + (std::atan2(prevY - y, prevX - x) + 1.5707963267948966));
    const float speed = Random(d.mSpeedMin, d.mSpeedMax);
    p.vx = std::cos(heading) * speed;
    p.vy = std::sin(heading) * speed;
    p.gravity = Random(d.mGravityMin, d.mGravityMax);
    p.radial = Random(d.mRadialAccelMin, d.mRadialAccelMax);
    p.tangential = Random(d.mTangentialAccelMin, d.mTangentialAccelMax);
    p.size = Random(d.mSizeStart, d.mSizeStart + (d.mSizeEnd - d.mSizeStart) * d.mSizeVariation);
    p.sizeDelta = (d.mSizeEnd - p.size) / p.lifetime;
    p.spin = Random(d.mSpinStart, d.mSpinStart + (d.mSpinEnd - d.mSpinStart) * d.mSpinVariation);
    p.spinDelta = (d.mSpinEnd - p.spin) / p.lifetime;
    const Kelv::kelvColor& s = d.mColorStart;
    const Kelv::kelvColor& e = d.mColorEnd;
    p.r = Random(s.r, s.r + (e.r - s.r) * d.mColorVariation);
    p.g = Random(s.g, s.g + (e.g - s.g) * d.mColorVariation);
    p.b = Random(s.b, s.b + (e.b - s.b) * d.mColorVariation);
    p.a = Random(s.a, s.a + (e.a - s.a) * d.mAlphaVariation);
    p.dr = (e.r - p.r) / p.lifetime;
    p.dg = (e.g - p.g) / p.lifetime;
    p.db = (e.b - p.b) / p.lifetime;
    p.da = (e.a - p.a) / p.lifetime;
    particles.push_back(p);
}
} // namespace psitest
