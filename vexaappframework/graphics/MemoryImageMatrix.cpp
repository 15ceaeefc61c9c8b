// Matrix and textured-triangle blits of memory images through the software triangle rasterizer.
#include "graphics/MemoryImage.h"

#include "rasterizer/SWTri.h"
#include "graphics/VexaMatrix3.h"
#include "core/VexaVector.h"

namespace Vexa
{
namespace
{
// An image forced to opaque mode is written opaque; every other one is blended with its alpha.
int PixelFormatOf(const MemoryImage* image)
{
    // Both alpha flags must be clear as well as mModeForced being set, so a forced image that
    // holds any transparent or partly transparent pixel still gets 0x8888.
    return image->mModeForced && !image->mHasTransparency && !image->mHasPartialAlpha ? 0x888 : 0x8888;
}
} // namespace

void MemoryImage::BltMatrix(Image* image, float x, float y, const VexaMatrix3& matrix,
                            const TRect<int>& clipRect, const Color& color, int drawMode,
                            const TRect<int>& srcRect, bool blend)
{
    image->mDrawn = true;
    // The pitch is mWidth * 4 because the bits are 32-bit words, and the pixel format comes from
    // this image, the destination, rather than from the source.
    BltMatrixHelper(image, x, y, matrix, clipRect, color, drawMode, srcRect, GetBits(), mWidth * 4,
                    PixelFormatOf(this), blend);
    BitsChanged();
}

void MemoryImage::BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int numTriangles,
                                  const TRect<int>& clipRect, const Color& color, int drawMode, float tx,
                                  float ty, bool blend)
{
    texture->mDrawn = true;
    BltTrianglesTexHelper(texture, vertices, numTriangles, clipRect, color, drawMode, GetBits(), mWidth * 4,
                          PixelFormatOf(this), tx, ty, blend);
    BitsChanged();
}

void MemoryImage::BltMatrixHelper(Image* image, float x, float y, const VexaMatrix3& matrix,
                                  const TRect<int>& clipRect, const Color& color, int drawMode,
                                  const TRect<int>& srcRect, void* pixels, int pitch, int pixelFormat,
                                  bool blend)
{
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;
    // The quad is built from half the source rectangle's size so that it is centred on the origin,
    // and the matrix turns and scales it about the middle of srcRect; a 64 x 32 rectangle gives
    // corners at plus or minus 32 and 16.
    const float hw = static_cast<float>(srcRect.mWidth) / 2;
    const float hh = static_cast<float>(srcRect.mHeight) / 2;
    const float width = static_cast<float>(source->GetWidth());
    const float height = static_cast<float>(source->GetHeight());
    // Texture coordinates are normalised to the whole source, so srcRect x 16 with width 32 in a
    // 64-wide image gives u0 0.25 and u1 0.75.
    const float u0 = static_cast<float>(srcRect.mX) / width;
    const float u1 = static_cast<float>(srcRect.mX + srcRect.mWidth) / width;
    const float v0 = static_cast<float>(srcRect.mY) / height;
    const float v1 = static_cast<float>(srcRect.mY + srcRect.mHeight) / height;

    SWHelper::XYZStruct corners[4] = {
        {-hw, -hh, u0, v0, 0xFFFFFFFF},
        {hw, -hh, u1, v0, 0xFFFFFFFF},
        {-hw, hh, u0, v1, 0xFFFFFFFF},
        {hw, hh, u1, v1, 0xFFFFFFFF},
    };
    for (SWHelper::XYZStruct& corner : corners)
    {
        // The corner is taken as a point with third coordinate 1 so that the matrix's translation
        // applies; x and y are then added and half a pixel is taken off.
        const VexaVector3 p = matrix * VexaVector3(corner.x, corner.y, 1);
        corner.x = p.x + x - 0.5f;
        corner.y = p.y + y - 0.5f;
    }
    SWHelper::SWDrawShape(corners, 4, source, color, drawMode, clipRect, pixels, pitch, pixelFormat, blend,
                          false);
}

void MemoryImage::BltTrianglesTexHelper(Image* texture, const TriVertex (*vertices)[3], int numTriangles,
                                        const TRect<int>& clipRect, const Color& color, int drawMode,
                                        void* pixels, int pitch, int pixelFormat, float tx, float ty,
                                        bool blend)
{
    MemoryImage* source = dynamic_cast<MemoryImage*>(texture);
    for (int i = 0; i < numTriangles; ++i)
    {
        SWHelper::XYZStruct corners[3];
        bool vertexColors = false;
        for (int k = 0; k < 3; ++k)
        {
            const TriVertex& v = vertices[i][k];
            // Only the positions are moved by tx and ty; u and v are passed as given, not
            // normalised as they are in BltMatrixHelper.
            corners[k] = {v.x + tx, v.y + ty, v.u, v.v, v.color};
            // One non-zero colour among the three vertices, for example 0, 0 and 0xFF0000FF, is
            // enough to send true to SWDrawShape for that triangle.
            vertexColors = vertexColors || v.color != 0;
        }
        SWHelper::SWDrawShape(corners, 3, source, color, drawMode, clipRect, pixels, pitch, pixelFormat,
                              blend, vertexColors);
    }
}
} // namespace Vexa
