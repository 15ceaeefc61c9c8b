// Text and path utilities of the framework, the per-user data folder, and the program-wide random numbers.
#pragma once

#include <cstdint>

namespace Vexa
{

// ---- Random numbers ----
// Next number of the program-wide generator gMTRand (0 .. 2^31 - 1); reports a failed assertion when
// called inside an MTAutoDisallowRand scope.
int Rand();
// Reseeds gMTRand; 0 is taken as 4357.
void SRand(uint32_t theSeed);

} // namespace Vexa
