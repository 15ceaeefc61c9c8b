// The pixel-format policy of the 0565 triangle variants: 16-bit words with red in bits 15..11, green in
// 10..5 and blue in 4..0, no alpha.
#pragma once

#include "rasterizer/SWTriPixel16.h"

namespace Vexa
{
struct SWTri_Pixel565 : SWTri_Pixel16<8, 0xF800u, 5, 0x07E0u>
{
};
} // namespace Vexa
