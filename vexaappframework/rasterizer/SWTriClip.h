// Clipping of one rasterizer triangle to a rectangle (Sutherland-Hodgman: left, right, top, bottom).
// Internal to the rasterizer; new vertices come from a static pool, so clipping is main-thread only and
// not re-entrant.
#pragma once

#include "rasterizer/SWTri.h"

namespace Vexa
{
namespace SWHelper
{
// Room for the vertex lists of clipShape, terminator included.
constexpr int kSWTriClipListSize = 64;

// Clips the triangle in[0..2] to left <= x <= right, top <= y <= bottom and writes the remaining convex
// polygon to `out` (kSWTriClipListSize entries) as vertex pointers followed by a null. Returns the number of
// vertices: 0 when nothing remains, else at least 3. Inside vertices are passed through; new vertices, with
// position, u, v and colour interpolated from the outside end, stay valid until the next clipShape.
unsigned int clipShape(XYZStruct** out, XYZStruct** in, float left, float right, float top, float bottom);
} // namespace SWHelper
} // namespace Vexa
