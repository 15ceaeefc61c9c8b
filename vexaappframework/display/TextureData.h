// TextureData: the 3D path's texture cache of one image, a grid of texture pieces of exact size (none larger
// than the maximum texture size), rebuilt when the image's size, format or texture flags change and
// re-uploaded when its change counter moves; and the drawing of those pieces as device primitives.
//
// Pixel formats of the pieces (PixelFormat values are also the bits of gSupportedPixelFormats):
//   PixelFormat8888     32-bit words 0xAARRGGBB, as the image holds them
//   PixelFormat4444     16-bit words, the top four bits of alpha, red, green, blue (alpha highest)
//   PixelFormat565      16-bit words, the top five bits of red, six of green, five of blue
//   PixelFormatPalette8 one colour index per byte, with a shared palette
//
// Threads: building, uploading, drawing and releasing run on the drawing (main) thread; destruction may come
// from the thread that destroys the image while it holds the display lock (releasing touches no OpenGL
// state off the main thread).
#pragma once

#include <cstdint>
#include <vector>

#include "core/Color.h"
#include "MacDirect3DDevice.h"
#include "core/Rect.h"

namespace Vexa
{
class MemoryImage;
class VexaMatrix3;
struct TriVertex;

enum PixelFormat
{
    PixelFormatNone = 0,
    PixelFormat8888 = 1,
    PixelFormat4444 = 2,
    PixelFormat565 = 4,
    PixelFormatPalette8 = 8,
};

// Texture wishes of an image (MemoryImage::mTextureFlags).
enum
{
    TextureFlagMinSubdivide = 1,
    TextureFlagA4R4G4B4 = 4,
    TextureFlagA8R8G8B8 = 8,
};

// One texture of the grid; its surface is released by the owning TextureData.
struct TextureDataPiece
{
    DIRECTDRAWSURFACE3* mTexture = nullptr;
    int mWidth = 0;
    int mHeight = 0;
};

class TextureData
{
public:
    std::vector<TextureDataPiece> mPieces; // row by row: index = row x mColumns + column
    DIRECTDRAWPALETTE* mTexturePalette;
    int mImageWidth;
    int mImageHeight;
    int mColumns;
    int mRows;
    int mPieceWidth;
    int mPieceHeight;
    int mUploadedChangeCount;
    float mExtentU; // image width / mPieceWidth
    float mExtentV; // image height / mPieceHeight
    PixelFormat mFormat;
    int mImageTextureFlags;

    TextureData();
    ~TextureData();
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;

    // ---- Building ----
    // Rebuilds or re-uploads unless format, size, change counter and flags are as last built.
    void CheckCreateTextures(MemoryImage* image, IDirect3DDevice8* device, DIRECTDRAW2* dd);
    void CreateTextures(MemoryImage* image, IDirect3DDevice8* device, DIRECTDRAW2* dd);
    // Lays out the grid for the image's size (no surfaces).
    void CreateTextureDimensions(MemoryImage* image);
    void ReleaseTextures();
    // The piece holding (x, y); cuts width and height at its right and bottom edges and gives the covered
    // part's texture coordinates, normalised to the piece.
    DIRECTDRAWSURFACE3* GetTexture(int x, int y, int& width, int& height, float& u1, float& v1, float& u2,
                                   float& v2);
    void GetBestTextureDimensions(int& width, int& height, bool isEdge, bool usePow2, unsigned long flags);
    DIRECTDRAWSURFACE3* CreateTextureSurface(IDirect3DDevice8* device, DIRECTDRAW2* dd, int width, int height,
                                             PixelFormat format);
    void CopyImageToTexture(DIRECTDRAWSURFACE3* surface, MemoryImage* image, int x, int y, int width,
                            int height, PixelFormat format);
    static void CopyImageToTexture8888(void* dest, int destPitch, MemoryImage* image, int x, int y, int width,
                                       int height, bool rightEdge);
    static void CopyImageToTexture4444(void* dest, int destPitch, MemoryImage* image, int x, int y, int width,
                                       int height, bool rightEdge);
    static void CopyImageToTexture565(void* dest, int destPitch, MemoryImage* image, int x, int y, int width,
                                      int height, bool rightEdge);
    static void CopyImageToTexturePalette8(void* dest, int destPitch, MemoryImage* image, int x, int y,
                                           int width, int height, bool rightEdge);

    // The picture the 32-bit pieces hold, as width x height words 0xAARRGGBB; false when the pieces are not
    // complete 8888 textures.
    bool ReadPixels(std::vector<uint32_t>& pixels) const;

    // ---- Drawing (TextureDataDraw.cpp) ----
    void Blt(IDirect3DDevice8* device, float x, float y, const TRect<int>& srcRect, const Color& color);
    void BltTransformed(IDirect3DDevice8* device, const VexaMatrix3& matrix, const TRect<int>& srcRect,
                        const Color& color, const TRect<int>* clipRect, float x, float y, bool center);
    void BltTriangles(IDirect3DDevice8* device, const TriVertex (*vertices)[3], int numTriangles,
                      unsigned long color, float tx, float ty);
};
} // namespace Vexa
