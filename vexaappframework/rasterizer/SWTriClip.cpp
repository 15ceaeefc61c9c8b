// Clipping of one rasterizer triangle to the clip rectangle, one pass per clip line.
#include "rasterizer/SWTriClip.h"

#include <cstdint>

namespace Vexa
{
namespace SWHelper
{
namespace
{
// A pass takes at most one pool vertex per input edge; a triangle takes at most eight in all.
XYZStruct vertexReservoir[64];
int vertexReservoirUsed = 0;

// Truncates a channel that lies in 0..255 for every finite crossing; anything else (a crossing made from
// non-finite positions) becomes 0 instead of an undefined conversion.
uint32_t ClipChannel(float value)
{
    return value >= 0.0f && value < 256.0f ? static_cast<uint32_t>(value) : 0u;
}

// The new vertex where the edge from `outside` to `inside` crosses the line; t is the crossing parameter
// measured from the outside end, so an edge gives the same vertex in either walking direction.
void Interpolate(XYZStruct& result, const XYZStruct& inside, const XYZStruct& outside, float t)
{
    result.x = outside.x + (inside.x - outside.x) * t;
    result.y = outside.y + (inside.y - outside.y) * t;
    result.u = outside.u + (inside.u - outside.u) * t;
    result.v = outside.v + (inside.v - outside.v) * t;
    uint32_t color = 0;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const int co = static_cast<int>((outside.color >> shift) & 0xFFu);
        const int ci = static_cast<int>((inside.color >> shift) & 0xFFu);
        const float channel = static_cast<float>(co) + static_cast<float>(ci - co) * t;
        color |= ClipChannel(channel) << shift;
    }
    result.color = color;
}

void lClip(XYZStruct& result, const XYZStruct& inside, const XYZStruct& outside, float line)
{
    Interpolate(result, inside, outside, (line - outside.x) / (inside.x - outside.x));
}

void rClip(XYZStruct& result, const XYZStruct& inside, const XYZStruct& outside, float line)
{
    Interpolate(result, inside, outside, (line - outside.x) / (inside.x - outside.x));
}

void tClip(XYZStruct& result, const XYZStruct& inside, const XYZStruct& outside, float line)
{
    Interpolate(result, inside, outside, (line - outside.y) / (inside.y - outside.y));
}

void bClip(XYZStruct& result, const XYZStruct& inside, const XYZStruct& outside, float line)
{
    Interpolate(result, inside, outside, (line - outside.y) / (inside.y - outside.y));
}

// One Sutherland-Hodgman pass over the null-terminated list `in`.
template <class Outside, class Cross>
int ClipPass(XYZStruct** in, XYZStruct** out, float line, Outside isOutside, Cross cross)
{
    int written = 0;
    for (int i = 0; in[i] != nullptr; ++i)
    {
        XYZStruct* cur = in[i];
        XYZStruct* next = in[i + 1] != nullptr ? in[i + 1] : in[0];
        const bool curOut = isOutside(*cur, line);
        const bool nextOut = isOutside(*next, line);
        if (!curOut)
            out[written++] = cur;
        if (curOut != nextOut)
        {
            XYZStruct* made = &vertexReservoir[vertexReservoirUsed++];
            if (curOut)
                cross(*made, *next, *cur, line);
            else
                cross(*made, *cur, *next, line);
            out[written++] = made;
        }
    }
    out[written] = nullptr;
    return written;
}

int leClip(XYZStruct** in, XYZStruct** out, float left)
{
    return ClipPass(
        in, out, left, [](const XYZStruct& p, float l) { return p.x < l; }, lClip);
}

int reClip(XYZStruct** in, XYZStruct** out, float right)
{
    return ClipPass(
        in, out, right, [](const XYZStruct& p, float l) { return p.x > l; }, rClip);
}

int teClip(XYZStruct** in, XYZStruct** out, float top)
{
    return ClipPass(
        in, out, top, [](const XYZStruct& p, float l) { return p.y < l; }, tClip);
}

int beClip(XYZStruct** in, XYZStruct** out, float bottom)
{
    return ClipPass(
        in, out, bottom, [](const XYZStruct& p, float l) { return p.y > l; }, bClip);
}
} // namespace

unsigned int clipShape(XYZStruct** out, XYZStruct** in, float left, float right, float top, float bottom)
{
    vertexReservoirUsed = 0;
    XYZStruct* triangle[4] = {in[0], in[1], in[2], nullptr};
    XYZStruct* local[kSWTriClipListSize];
    if (leClip(triangle, local, left) < 3)
        return 0;
    if (reClip(local, out, right) < 3)
        return 0;
    if (teClip(out, local, top) < 3)
        return 0;
    return static_cast<unsigned int>(beClip(local, out, bottom));
}
} // namespace SWHelper
} // namespace Vexa
