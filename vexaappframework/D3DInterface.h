// Interim 3D drawing interface: the calls the display and its images make, with no device behind them.
// Starting it always fails, so the display runs on its 2D paths; the drawing calls are never reached.
#pragma once

#include <set>
#include <string>

#include "Color.h"
#include "Point.h"
#include "Rect.h"

class IDirect3DDevice8;

namespace Vexa
{
class DDInterface;
class Image;
class MemoryImage;
class VexaMatrix3;
struct TriVertex;

// Set when a 3D frame could not be started; starts false and is only ever cleared.
extern bool gD3DInterfacePreDrawError;

class D3DInterface
{
public:
    // The last recorded 3D failure; empty when nothing failed since it was last cleared.
    static std::string mErrorString;

    IDirect3DDevice8* mDevice = nullptr;
    std::set<MemoryImage*> mTexturedImages;

    D3DInterface() = default;
    virtual ~D3DInterface();

    // Fails with an error text: no 3D device exists yet.
    bool InitFromDDInterface(DDInterface* display);
    void Cleanup();
    void Flush();
    void RemoveMemoryImage(MemoryImage* image);

    void Blt(Image* image, float x, float y, const TRect<int>& srcRect, const Color& color, int drawMode,
             bool linearFilter);
    void BltClipF(Image* image, float x, float y, const TRect<int>& srcRect, const TRect<int>* clipRect,
                  const Color& color, int drawMode);
    void BltMirror(Image* image, float x, float y, const TRect<int>& srcRect, const Color& color,
                   int drawMode, bool linearFilter);
    void StretchBlt(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                    const TRect<int>* clipRect, const Color& color, int drawMode, bool fastStretch,
                    bool mirror);
    void BltRotated(Image* image, float x, float y, const TRect<int>* clipRect, const Color& color,
                    int drawMode, double rot, float rotCenterX, float rotCenterY, const TRect<int>& srcRect);
    void BltTransformed(Image* image, const TRect<int>* clipRect, const Color& color, int drawMode,
                        const TRect<int>& srcRect, const VexaMatrix3& matrix, bool linearFilter, float x,
                        float y, bool center);
    void DrawTrianglesTex(const TriVertex (*vertices)[3], int numTriangles, const Color& color, int drawMode,
                          Image* texture, float tx, float ty, bool blend);
    void FillRect(const TRect<int>& rect, const Color& color, int drawMode);
    void FillPoly(const TPoint<int>* points, int count, const TRect<int>* clipRect, const Color& color,
                  int drawMode, int tx, int ty);
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode);
};
} // namespace Vexa
