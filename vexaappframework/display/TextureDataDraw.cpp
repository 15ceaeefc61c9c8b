// Drawing an image's texture pieces: axis-aligned quads, quads through a matrix (clipped to a rectangle),
// and textured triangles over one or several pieces.
#include "display/D3DInterface.h"
#include "graphics/Image.h"
#include "display/PointClipper.h"
#include "display/TextureData.h"
#include "graphics/VexaMatrix3.h"

#include <algorithm>
#include <cmath>

namespace Vexa
{
namespace
{
// Builds a pre-transformed screen-space vertex at depth 0 with 1 in the reciprocal-w slot, the
// given diffuse colour and texture coordinates; the specular slot stays 0.
_D3DTLVERTEX MakeVertex(float x, float y, uint32_t color, float u, float v)
{
    return _D3DTLVERTEX{x, y, 0.0f, 1.0f, color, 0, u, v};
}

// Packs alpha into the top byte, then red, green and blue: (alpha 255, red 16, green 32, blue 48)
// gives 0xFF102030, the diffuse value every vertex here carries.
uint32_t PackColor(const Color& color)
{
    return static_cast<uint32_t>(color.mAlpha) << 24 | static_cast<uint32_t>(color.mRed) << 16 |
           static_cast<uint32_t>(color.mGreen) << 8 | static_cast<uint32_t>(color.mBlue);
}

// Binds the piece to texture stage 0; a failing call is passed to CheckDXError with this label
// rather than stopping the draw.
void BindPiece(IDirect3DDevice8* device, DIRECTDRAWSURFACE3* texture)
{
    D3DInterface::CheckDXError(device->SetTexture(0, texture), "SetTexture gTexture");
}

// Walks the pieces covering the source rectangle; quad(texture, corners) receives each piece part's four
// corners in the order top-left, bottom-left, top-right, bottom-right, placed from (originX, originY).
template <class QuadFunction>
void WalkPieces(TextureData& data, const TRect<int>& srcRect, float originX, float originY, uint32_t color,
                QuadFunction quad)
{
    // The source rectangle is turned into half-open edges; an empty or inverted rectangle, or an
    // image with no pieces, draws nothing.
    const int left = srcRect.mX;
    const int top = srcRect.mY;
    const int right = srcRect.mX + srcRect.mWidth;
    const int bottom = srcRect.mY + srcRect.mHeight;
    if (left >= right || top >= bottom || data.mPieces.empty())
        return;
    // Rows advance by the height of the last part placed in the row, columns by each part's width,
    // so destination and source stay in step pixel for pixel.
    float dy = originY;
    for (int sy = top; sy < bottom;)
    {
        float dx = originX;
        int height = 0;
        for (int sx = left; sx < right;)
        {
            int width = right - sx;
            height = bottom - sy;
            float u1 = 0;
            float v1 = 0;
            float u2 = 0;
            float v2 = 0;
            // GetTexture takes width and height by reference and may shrink them to what one piece
            // holds; the walk advances by what comes back and reads the piece's texture
            // coordinates from u1..v2.
            DIRECTDRAWSURFACE3* texture = data.GetTexture(sx, sy, width, height, u1, v1, u2, v2);
            const float w = static_cast<float>(width);
            const float h = static_cast<float>(height);
            // This corner order is a valid two-triangle strip; BltTransformed reorders it when it
            // needs the outline instead.
            _D3DTLVERTEX corners[4] = {
                MakeVertex(dx, dy, color, u1, v1), MakeVertex(dx, dy + h, color, u1, v2),
                MakeVertex(dx + w, dy, color, u2, v1), MakeVertex(dx + w, dy + h, color, u2, v2)};
            quad(texture, corners);
            sx += width;
            dx += w;
        }
        sy += height;
        dy += static_cast<float>(height);
    }
}
} // namespace

// Each piece part is drawn unscaled as a two-triangle strip at its place from (x, y), with the
// packed colour on every vertex.
void TextureData::Blt(IDirect3DDevice8* device, float x, float y, const TRect<int>& srcRect,
                      const Color& color)
{
    WalkPieces(*this, srcRect, x, y, PackColor(color),
               [device](DIRECTDRAWSURFACE3* texture, _D3DTLVERTEX* corners)
               {
                   BindPiece(device, texture);
                   device->SetVertexShader(0x1C4);
                   D3DInterface::CheckDXError(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, corners, 0),
                                              "DrawPrimitive (Tri) 1");
               });
}

void TextureData::BltTransformed(IDirect3DDevice8* device, const VexaMatrix3& matrix,
                                 const TRect<int>& srcRect, const Color& color, const TRect<int>* clipRect,
                                 float x, float y, bool center)
{
    float originX = 0.0f;
    float originY = 0.0f;
    // Centring puts the origin at minus half the source size, so the matrix turns and scales about
    // the rectangle's middle: a 64 by 32 source starts at (-32, -16).
    if (center)
    {
        originX = -static_cast<float>(srcRect.mWidth) / 2.0f;
        originY = -static_cast<float>(srcRect.mHeight) / 2.0f;
    }
    WalkPieces(*this, srcRect, originX, originY, PackColor(color),
               [&](DIRECTDRAWSURFACE3* texture, _D3DTLVERTEX* corners)
               {
                   bool clipped = false;
                   for (int i = 0; i < 4; ++i)
                   {
                       const float px = corners[i].sx;
                       const float py = corners[i].sy;
                       // An affine map per corner, with (x, y) added after the matrix's own
                       // translation.
                       corners[i].sx = matrix.m00 * px + matrix.m01 * py + matrix.m02 + x;
                       corners[i].sy = matrix.m10 * px + matrix.m11 * py + matrix.m12 + y;
                       // A corner on the right or bottom edge counts as outside, because those
                       // edges are tested with >=.
                       if (clipRect != nullptr &&
                           (corners[i].sx < static_cast<float>(clipRect->mX) ||
                            corners[i].sx >= static_cast<float>(clipRect->mX + clipRect->mWidth) ||
                            corners[i].sy < static_cast<float>(clipRect->mY) ||
                            corners[i].sy >= static_cast<float>(clipRect->mY + clipRect->mHeight)))
                           clipped = true;
                   }
                   BindPiece(device, texture);
                   device->SetVertexShader(0x1C4);
                   // With all four corners inside, or with no clip rectangle, the strip is drawn
                   // as it is.
                   if (!clipped)
                   {
                       D3DInterface::CheckDXError(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, corners, 0),
                                                  "DrawPrimitive (Tri) 3");
                       return;
                   }
                   // Strip order crosses the quad, so the corners are taken as top-left,
                   // bottom-left, bottom-right, top-right to give DrawPolyClipped the quad's
                   // outline.
                   VertexList poly;
                   poly.push_back(corners[0]);
                   poly.push_back(corners[1]);
                   poly.push_back(corners[3]);
                   poly.push_back(corners[2]);
                   DrawPolyClipped(device, clipRect, poly);
               });
}

void TextureData::BltTriangles(IDirect3DDevice8* device, const TriVertex (*vertices)[3], int numTriangles,
                               unsigned long color, float tx, float ty)
{
    // A vertex colour of 0 takes the call's colour; u and v are scaled by the extents, which turns
    // image-relative coordinates into piece units.
    auto corner = [&](const TriVertex& v)
    {
        return MakeVertex(v.x + tx, v.y + ty, v.color != 0 ? v.color : static_cast<uint32_t>(color),
                          v.u * mExtentU, v.v * mExtentV);
    };
    if (mPieces.empty())
        return;
    // With both extents at most 1 the first piece holds the whole image, so one texture is bound
    // for every triangle.
    if (mExtentU <= 1.0f && mExtentV <= 1.0f)
    {
        BindPiece(device, mPieces[0].mTexture);
        _D3DTLVERTEX batch[300];
        int held = 0;
        // Up to 100 triangles (300 vertices) go in each DrawPrimitiveUP; the last, partial batch
        // is flushed at the final triangle, and a count of zero or less draws nothing.
        for (int i = 0; i < numTriangles; ++i)
        {
            for (int k = 0; k < 3; ++k)
                batch[held * 3 + k] = corner(vertices[i][k]);
            ++held;
            if (held == 100 || i == numTriangles - 1)
            {
                device->SetVertexShader(0x1C4);
                D3DInterface::CheckDXError(
                    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<unsigned long>(held), batch, 0),
                    "DrawPrimitive (TriList)");
                held = 0;
            }
        }
        return;
    }
    // Several pieces: each triangle is drawn once into every piece its texture-coordinate bounding
    // box touches.
    const TextureDataPiece& full = mPieces[0];
    for (int i = 0; i < numTriangles; ++i)
    {
        _D3DTLVERTEX tri[3] = {corner(vertices[i][0]), corner(vertices[i][1]), corner(vertices[i][2])};
        float minU = mExtentU;
        float minV = mExtentV;
        float maxU = 0.0f;
        float maxV = 0.0f;
        for (const _D3DTLVERTEX& v : tri)
        {
            minU = std::min(minU, v.tu);
            minV = std::min(minV, v.tv);
            maxU = std::max(maxU, v.tu);
            maxV = std::max(maxV, v.tv);
        }
        // The bounding box is widened to whole pieces and clamped to the grid: u from 0.5 to 2.3
        // visits columns 0, 1 and 2.
        const int firstColumn = std::max(static_cast<int>(std::floor(minU)), 0);
        const int lastColumn = std::min(static_cast<int>(std::ceil(maxU)), mColumns);
        const int firstRow = std::max(static_cast<int>(std::floor(minV)), 0);
        const int lastRow = std::min(static_cast<int>(std::ceil(maxV)), mRows);
        for (int row = firstRow; row < lastRow; ++row)
            for (int column = firstColumn; column < lastColumn; ++column)
            {
                // Pieces are stored row by row, mColumns to a row.
                const TextureDataPiece& piece = mPieces[static_cast<size_t>(row) * mColumns + column];
                VertexList poly;
                for (const _D3DTLVERTEX& v : tri)
                {
                    // Coordinates are shifted to the piece's own origin; in the last row and
                    // column, which can be smaller, they are stretched by full size over piece
                    // size: with 256 and 64, a local v of 0.25 becomes 1.0.
                    _D3DTLVERTEX local = v;
                    local.tu -= static_cast<float>(column);
                    local.tv -= static_cast<float>(row);
                    if (row == mRows - 1)
                        local.tv *= static_cast<float>(full.mHeight) / static_cast<float>(piece.mHeight);
                    if (column == mColumns - 1)
                        local.tu *= static_cast<float>(full.mWidth) / static_cast<float>(piece.mWidth);
                    poly.push_back(local);
                }
                // The polygon is trimmed to the piece; with fewer than three vertices left there
                // is no area to draw, and a fan of n vertices draws n - 2 triangles.
                DoPolyTextureClip(poly);
                if (poly.size() < 3)
                    continue;
                BindPiece(device, piece.mTexture);
                device->SetVertexShader(0x1C4);
                D3DInterface::CheckDXError(
                    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<unsigned long>(poly.size() - 2),
                                            poly.mVertices, 0),
                    "DrawPrimitive (Tri) 4");
            }
    }
}
} // namespace Vexa
