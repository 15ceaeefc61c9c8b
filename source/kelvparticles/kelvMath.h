// The particle engine's arithmetic helpers: its shared random generator and the fast inverse square root.
// The generator is one state for every particle system, used on the main thread only, without a lock.
#pragma once

#include <cstdint>

namespace Kelv
{
// State of the engine's linear congruential generator.
extern uint32_t g_seed;

// Seeds the generator with `seed`, or with the application's Vexa::Rand() when seed is 0.
void Random_Seed(int seed);

// Advances the generator (g_seed * 214013 + 2531011, modulo 2^32) and maps its bits 16..31 onto
// low .. high inclusive, in single precision.
float Random_Float(float low, float high);

// Approximates 1 / sqrt(x): the 0x5F3759DF estimate refined once (with 0.4999 in place of 0.5).
float InvSqrt(float x);

// The value truncated toward zero, held within -bound .. bound (NaN gives 0). Particles and paths of a
// damaged file can lie arbitrarily far away; held at a far bound they stay off every screen while the
// arithmetic done on their positions cannot overflow.
int TruncateWithin(float value, int bound);

// Positions as far off as drawing and paths need: past any screen, with room to add sizes and offsets.
constexpr int kFarCoordinate = 1 << 29;
} // namespace Kelv
