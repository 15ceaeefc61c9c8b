// PointClipper: clips a convex polygon of device vertices against one axis-aligned plane (one pass of
// Sutherland-Hodgman clipping), with the polygon clips of the 3D path built on it: to a clip rectangle in
// window pixels, and to the unit texture square of a texture piece.
#pragma once

#include <functional>

#include "core/Rect.h"
#include "display/VertexList.h"

namespace Vexa
{
// Coordinate of a vertex by index: 0 sx, 1 sy, 2 sz, 3 tu, 4 tv; any other index reads as 0.
float GetCoord(const _D3DTLVERTEX& vertex, int coord);

// The vertex between a (t = 0) and b (t = 1): positions and texture coordinates interpolated, sz, rhw and
// specular those of a; differing colours interpolated per 8-bit channel, truncated toward zero.
_D3DTLVERTEX Interpolate(const _D3DTLVERTEX& a, const _D3DTLVERTEX& b, float t);

// Outside test on floats: std::less<float> keeps coordinate >= bound (left and top edges),
// std::greater_equal<float> keeps coordinate < bound (right and bottom edges).
template <class OutsideTest> class PointClipper
{
public:
    // Appends what the edge p -> q leaves inside: q; the crossing; the crossing and q; or nothing.
    void ClipPoint(int coord, float bound, const _D3DTLVERTEX& p, const _D3DTLVERTEX& q, VertexList& out)
    {
        OutsideTest outside;
        const float cp = GetCoord(p, coord);
        const float cq = GetCoord(q, coord);
        const bool pIn = !outside(cp, bound);
        const bool qIn = !outside(cq, bound);
        if (pIn && qIn)
            out.push_back(q);
        else if (pIn)
            out.push_back(Interpolate(p, q, (bound - cp) / (cq - cp)));
        else if (qIn)
        {
            out.push_back(Interpolate(p, q, (bound - cp) / (cq - cp)));
            out.push_back(q);
        }
    }

    // Appends the clipped polygon to out: the closing edge first, then the edges in order.
    void ClipPoints(int coord, float bound, VertexList& in, VertexList& out)
    {
        const int n = in.size();
        if (n < 2)
            return;
        ClipPoint(coord, bound, in[n - 1], in[0], out);
        for (int i = 0; i + 1 < n; ++i)
            ClipPoint(coord, bound, in[i], in[i + 1], out);
    }
};

// Draws the part of the polygon inside left <= sx < right, top <= sy < bottom of the clip rectangle as a
// triangle fan (vertex format set first); nothing when fewer than 3 vertices remain. A failed draw is
// recorded with "DrawPrimitive (Tri) 2".
void DrawPolyClipped(IDirect3DDevice8* device, const TRect<int>* clipRect, const VertexList& poly);

// Replaces the polygon by its part inside 0 <= tu < 1, 0 <= tv < 1.
void DoPolyTextureClip(VertexList& poly);
} // namespace Vexa
