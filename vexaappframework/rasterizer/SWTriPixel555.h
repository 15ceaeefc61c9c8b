// The pixel-format policy of the 0555 triangle variants: 16-bit words with red in bits 14..10, green in
// 9..5 and blue in 4..0; bit 15 is written 0 by every write and blend.
#pragma once

#include "rasterizer/SWTriPixel16.h"

namespace Vexa
{
struct SWTri_Pixel555 : SWTri_Pixel16<9, 0x7C00u, 6, 0x03E0u>
{
};
} // namespace Vexa
