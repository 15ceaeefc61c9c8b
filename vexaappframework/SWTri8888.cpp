// The 32 triangle variants for 32-bit pixels with alpha (0xAARRGGBB), one instance of the scan converter
// per switch set with the 8888 pixel policy.
#include "SWTri.h"
#include "SWTriPixel8888.h"

namespace Vexa
{
#define SWTRI_DEFINE_VARIANT(F, t, a, m, g, b)                                                               \
    void SWTRI_VARIANT_NAME(F, t, a, m, g, b)(SWHelper::SWVertex * vertices, void* pixels,                   \
                                              unsigned int pitch, SWHelper::SWTextureInfo const* texture,    \
                                              SWHelper::SWDiffuse& diffuse)                                  \
    {                                                                                                        \
        SWTri_DrawTriangle<SWTri_Pixel##F, t != 0, a != 0, m != 0, g != 0, b != 0>(vertices, pixels, pitch,  \
                                                                                   texture, diffuse);        \
    }

SWTRI_FOR_EACH_SWITCH(SWTRI_DEFINE_VARIANT, 8888)

#undef SWTRI_DEFINE_VARIANT
} // namespace Vexa
