// Text and path utilities, the per-user data folder and the program-wide random numbers.
#include "Common.h"

#include "MTRand.h"

namespace Vexa
{

// ---- Random numbers ----

int Rand()
{
    return static_cast<int>(gMTRand.Next());
}

void SRand(uint32_t theSeed)
{
    gMTRand.SRand(theSeed);
}

} // namespace Vexa
