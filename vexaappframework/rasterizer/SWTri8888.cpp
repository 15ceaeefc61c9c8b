// The 32 triangle variants for 32-bit pixels with alpha (0xAARRGGBB), one instance of the scan converter
// per switch set with the 8888 pixel policy.
#include "rasterizer/SWTri.h"
#include "rasterizer/SWTriPixel8888.h"

namespace Vexa
{
SWTRI_FOR_EACH_SWITCH(SWTRI_DEFINE_VARIANT, 8888)
} // namespace Vexa
