// Image: the root of every drawable picture (size, source file, cel grid, animation) and the drawing
// vocabulary that Graphics calls on a destination; Span and TriVertex, the records those calls take.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/AnimInfo.h"
#include "core/Color.h"
#include "core/Point.h"
#include "core/Rect.h"

namespace Vexa
{
class VexaMatrix3;

// One horizontal run of pixels: row, first column, number of pixels.
struct Span
{
    int mY;
    int mX;
    int mWidth;
};

// One corner of a textured triangle: destination position, texture coordinates (0 to 1 across the whole
// texture) and a colour 0xAARRGGBB, where 0 means the corner has no colour of its own.
struct TriVertex
{
    float x, y;
    float u, v;
    uint32_t color;
};

// Pixels of every image kind are 32-bit values 0xAARRGGBB (alpha in the top byte, then red, green, blue) on
// every host. The base class is instantiable and its drawing operations draw nothing; MemoryImage and the
// display image implement them. Every drawing call arrives with coordinates already in destination pixels,
// and with rectangles already cut to the clip by Graphics (or with the clip rectangle to respect). Draw
// mode 0 is normal, 1 additive. The image owns mAnimInfo.
class Image
{
public:
    bool mDrawn; // set when the image has been drawn as a blit source
    std::string mFilePath;
    int mWidth;
    int mHeight;
    int mNumRows; // cel grid
    int mNumCols;
    AnimInfo* mAnimInfo; // owned; null when not animated

    Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetCelWidth() const { return mWidth / mNumCols; }
    int GetCelHeight() const { return mHeight / mNumRows; }
    TRect<int> GetCelRect(int col, int row) const;
    // Cels are numbered row by row.
    TRect<int> GetCelRect(int cel) const;
    int GetAnimCel(int time) const;
    // An animated image is a single row or a single column of cels.
    TRect<int> GetAnimCelRect(int time) const;
    // Copies the cel grid and a deep copy of the animation description; size, path and pixels stay.
    void CopyAttributes(Image* from);

    // ---- Drawing operations (the base draws nothing) ----
    virtual bool PolyFill3D(const TPoint<int>* points, int count, const TRect<int>* clip, const Color& color,
                            int drawMode, int tx, int ty, bool convex);
    virtual void FillRect(const TRect<int>& rect, const Color& color, int drawMode);
    // An outline covering (width + 1) x (height + 1) pixels, drawn as four FillRect calls.
    virtual void DrawRect(const TRect<int>& rect, const Color& color, int drawMode);
    virtual void ClearRect(const TRect<int>& rect);
    virtual void DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                          int drawMode);
    virtual void DrawLineAA(double startX, double startY, double endX, double endY, const Color& color,
                            int drawMode);
    // One FillRect per span, in array order.
    virtual void FillScanLines(Span* spans, int count, const Color& color, int drawMode);
    // The coverage bitmap is coverWidth x coverHeight bytes with its top-left at (coverX, coverY) in
    // destination pixels; each byte (0 to 255) scales the colour's alpha.
    virtual void FillScanLinesWithCoverage(Span* spans, int count, const Color& color, int drawMode,
                                           const unsigned char* coverage, int coverX, int coverY,
                                           int coverWidth, int coverHeight);
    virtual void Blt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color, int drawMode);
    virtual void BltF(Image* image, float x, float y, const TRect<int>& srcRect, const TRect<int>& clipRect,
                      const Color& color, int drawMode);
    // The rotation centre is measured from the top-left of the source rectangle; the angle is in radians.
    virtual void BltRotated(Image* image, float x, float y, const TRect<int>& srcRect,
                            const TRect<int>& clipRect, const Color& color, int drawMode, double rot,
                            float rotCenterX, float rotCenterY);
    virtual void StretchBlt(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                            const TRect<int>& clipRect, const Color& color, int drawMode, bool fastStretch);
    virtual void BltMatrix(Image* image, float x, float y, const VexaMatrix3& matrix,
                           const TRect<int>& clipRect, const Color& color, int drawMode,
                           const TRect<int>& srcRect, bool blend);
    virtual void BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int numTriangles,
                                 const TRect<int>& clipRect, const Color& color, int drawMode, float tx,
                                 float ty, bool blend);
    virtual void BltMirror(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color,
                           int drawMode);
    virtual void StretchBltMirror(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                                  const TRect<int>& clipRect, const Color& color, int drawMode,
                                  bool fastStretch);
};
} // namespace Vexa
