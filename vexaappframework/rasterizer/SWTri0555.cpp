// The 32 triangle variants for 16-bit x-5-5-5 pixels, one instance of the scan converter per switch set
// with the 555 pixel policy.
#include "rasterizer/SWTri.h"
#include "rasterizer/SWTriPixel555.h"

namespace Vexa
{
#define SWTRI_DEFINE_VARIANT_0555(F, t, a, m, g, b) SWTRI_DEFINE_VARIANT_OF(SWTri_Pixel555, F, t, a, m, g, b)
SWTRI_FOR_EACH_SWITCH(SWTRI_DEFINE_VARIANT_0555, 0555)
#undef SWTRI_DEFINE_VARIANT_0555
} // namespace Vexa
