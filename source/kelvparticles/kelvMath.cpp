// The particle engine's random generator and fast inverse square root.
#include "kelvparticles/kelvMath.h"

#include <bit>

#include "core/Common.h"

namespace Kelv
{
uint32_t g_seed = 0;

void Random_Seed(int seed)
{
    // A seed of 0 never becomes the state: Vexa::Rand() is used in its place, so Random_Seed(0)
    // gives a different sequence on each run.
    g_seed = seed != 0 ? static_cast<uint32_t>(seed) : static_cast<uint32_t>(Vexa::Rand());
}

float Random_Float(float low, float high)
{
    g_seed = g_seed * 214013u + 2531011u;
    // The top 16 bits (0 .. 65535) times about 1/65535 give 0 .. 1, so bits of 65535 yield high
    // and 0 yields low.
    return static_cast<float>(g_seed >> 16) * 1.5259022e-05f * (high - low) + low;
}

float InvSqrt(float x)
{
    const int32_t bits = std::bit_cast<int32_t>(x);
    const float y = std::bit_cast<float>(static_cast<int32_t>(0x5F3759DF - (bits >> 1)));
    return y * (x * -0.4999f * y * y + 1.5f);
}

int TruncateWithin(float value, int bound)
{
    const float limit = static_cast<float>(bound);
    // NaN is the only value unequal to itself.
    if (!(value == value))
        return 0;
    if (value >= limit)
        return bound;
    if (value <= -limit)
        return -bound;
    // Inside the bound, so the conversion cannot overflow.
    return static_cast<int>(value);
}
} // namespace Kelv
