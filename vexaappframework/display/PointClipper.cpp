// Polygon clipping of the 3D path: coordinates, interpolation, and the rectangle and texture-square clips.
#include "display/PointClipper.h"

#include "display/D3DInterface.h"

#include <utility>

namespace Vexa
{
// Lets one clipping pass serve any axis. ClipFourPasses uses 0 and 1 for the screen rectangle, and
// 3 and 4 for the texture square.
float GetCoord(const _D3DTLVERTEX& vertex, int coord)
{
    switch (coord)
    {
    case 0:
        return vertex.sx;
    case 1:
        return vertex.sy;
    case 2:
        return vertex.sz;
    case 3:
        return vertex.tu;
    case 4:
        return vertex.tv;
    default:
        return 0.0f;
    }
}

// Channels are interpolated one byte at a time, so no carry crosses into the next channel. For
// example, red from 0x00 to 0xFF at t = 0.5 gives 0 + int(127.5) = 127 (0x7F).
_D3DTLVERTEX Interpolate(const _D3DTLVERTEX& a, const _D3DTLVERTEX& b, float t)
{
    _D3DTLVERTEX r = a;
    r.sx = a.sx + (b.sx - a.sx) * t;
    r.sy = a.sy + (b.sy - a.sy) * t;
    r.tu = a.tu + (b.tu - a.tu) * t;
    r.tv = a.tv + (b.tv - a.tv) * t;
    if (a.color != b.color)
    {
        uint32_t packed = 0;
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            const int ca = static_cast<int>((a.color >> shift) & 0xFF);
            const int cb = static_cast<int>((b.color >> shift) & 0xFF);
            const int c = ca + static_cast<int>(static_cast<float>(cb - ca) * t);
            packed |= (static_cast<uint32_t>(c) & 0xFF) << shift;
        }
        r.color = packed;
    }
    return r;
}

namespace
{
typedef PointClipper<std::less<float>> LessClipper;
typedef PointClipper<std::greater_equal<float>> GreaterEqualClipper;

// Four passes, alternating between the two lists; the result ends where *current points.
void ClipFourPasses(VertexList*& current, VertexList*& other, int coordX, int coordY, float left, float top,
                    float right, float bottom)
{
    // ClipPoints appends, so the target list is cleared before each pass. The edges go left, top,
    // right, bottom, and each pass reads the output of the one before.
    LessClipper less;
    GreaterEqualClipper greaterEqual;
    other->clear();
    less.ClipPoints(coordX, left, *current, *other);
    std::swap(current, other);
    other->clear();
    less.ClipPoints(coordY, top, *current, *other);
    std::swap(current, other);
    other->clear();
    greaterEqual.ClipPoints(coordX, right, *current, *other);
    std::swap(current, other);
    other->clear();
    greaterEqual.ClipPoints(coordY, bottom, *current, *other);
    std::swap(current, other);
}
} // namespace

// Works on a copy because clipping writes into both lists. A fan of n vertices draws n - 2
// triangles; for example, a square cut to a pentagon draws 3.
void DrawPolyClipped(IDirect3DDevice8* device, const TRect<int>* clipRect, const VertexList& poly)
{
    VertexList first(poly);
    VertexList second;
    VertexList* current = &first;
    VertexList* other = &second;
    const float left = static_cast<float>(clipRect->mX);
    const float top = static_cast<float>(clipRect->mY);
    const float right = static_cast<float>(clipRect->mX + clipRect->mWidth);
    const float bottom = static_cast<float>(clipRect->mY + clipRect->mHeight);
    ClipFourPasses(current, other, 0, 1, left, top, right, bottom);
    // A polygon clipped away entirely, or down to a line, draws nothing.
    if (current->size() < 3)
        return;
    device->SetVertexShader(0x1C4);
    D3DInterface::CheckDXError(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN,
                                                       static_cast<unsigned long>(current->size() - 2),
                                                       current->mVertices, 0),
                               "DrawPrimitive (Tri) 2");
}

// Clips the texture coordinates tu and tv instead of the screen position.
void DoPolyTextureClip(VertexList& poly)
{
    VertexList temporary;
    VertexList* current = &poly;
    VertexList* other = &temporary;
    // An even number of passes ends in the given list.
    ClipFourPasses(current, other, 3, 4, 0.0f, 0.0f, 1.0f, 1.0f);
}
} // namespace Vexa
