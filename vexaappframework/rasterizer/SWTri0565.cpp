// The 32 triangle variants for 16-bit 5-6-5 pixels, one instance of the scan converter per switch set
// with the 565 pixel policy.
#include "rasterizer/SWTri.h"
#include "rasterizer/SWTriPixel565.h"

namespace Vexa
{
#define SWTRI_DEFINE_VARIANT_0565(F, t, a, m, g, b) SWTRI_DEFINE_VARIANT_OF(SWTri_Pixel565, F, t, a, m, g, b)
SWTRI_FOR_EACH_SWITCH(SWTRI_DEFINE_VARIANT_0565, 0565)
#undef SWTRI_DEFINE_VARIANT_0565
} // namespace Vexa
