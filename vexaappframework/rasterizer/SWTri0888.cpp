// The 32 triangle variants for 32-bit pixels whose alpha byte is written as 0xFF, one instance of the scan
// converter per switch set with the 888 pixel policy.
#include "rasterizer/SWTri.h"
#include "rasterizer/SWTriPixel888.h"

namespace Vexa
{
#define SWTRI_DEFINE_VARIANT_0888(F, t, a, m, g, b) SWTRI_DEFINE_VARIANT_OF(SWTri_Pixel888, F, t, a, m, g, b)
SWTRI_FOR_EACH_SWITCH(SWTRI_DEFINE_VARIANT_0888, 0888)
#undef SWTRI_DEFINE_VARIANT_0888
} // namespace Vexa
