// DDImage: the image class of the display. A MemoryImage that can also keep its picture on a DirectDraw
// surface in the screen's format, bound to one display interface; each drawing call takes the 3D path, the
// surface path (software drawing into the locked surface) or MemoryImage's memory path.
#pragma once

#include "DDrawGLMachSurfaceTex.h"
#include "graphics/MemoryImage.h"

namespace Vexa
{
class DDInterface;

// Pixels in memory are 0xAARRGGBB words; the surface holds them in the display's format (masks from the
// locked description; on this system 32-bit 0xAARRGGBB too). A surface the image made itself is owned and
// released by the image; one handed in by SetSurface stays its giver's (the display's own surfaces).
//
// Threads: construction and destruction enter the display lock for the interface's image set, and
// GenerateDDSurface holds it while it makes and fills a surface. An image is drawn by one thread at a time
// (the main thread, or the loading thread while it prepares the images it loads).
class DDImage : public MemoryImage
{
public:
    DDInterface* mDDInterface;
    DIRECTDRAWSURFACE3* mSurface;
    bool mSurfaceSet;    // the surface was handed in by SetSurface
    bool mVideoOnly;     // the display's video-only drawing surface: never read back, no software drawing
    bool mVideoMemory;   // surfaces are asked for in video memory
    bool mWantDDSurface; // the image lives on a surface; ReInit and PurgeBits make it again
    int mLockCount;      // nesting depth of LockSurface
    _DDSURFACEDESC mLockedSurfaceDesc; // filled by the outermost LockSurface

    DDImage();
    explicit DDImage(DDInterface* display);
    ~DDImage() override;

    // True when the image's display is in 3D mode and the image wraps the display's drawing surface.
    static bool Check3D(DDImage* image);
    // False for null and for images that are not display images.
    static bool Check3D(Image* image);

    DIRECTDRAWSURFACE3* GetSurface();
    bool GenerateDDSurface();
    void DeleteDDSurface();
    // Frees pixels, native and run-length data, palette and indices; texture data stay.
    void DeleteAllNonSurfaceData();

    // ---- Image drawing slots ----
    bool PolyFill3D(const TPoint<int>* points, int count, const TRect<int>* clip, const Color& color,
                    int drawMode, int tx, int ty, bool convex) override;
    void FillRect(const TRect<int>& rect, const Color& color, int drawMode) override;
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                  int drawMode) override;
    void DrawLineAA(double startX, double startY, double endX, double endY, const Color& color,
                    int drawMode) override;
    void FillScanLinesWithCoverage(Span* spans, int count, const Color& color, int drawMode,
                                   const unsigned char* coverage, int coverX, int coverY, int coverWidth,
                                   int coverHeight) override;
    void Blt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color,
             int drawMode) override;
    void BltF(Image* image, float x, float y, const TRect<int>& srcRect, const TRect<int>& clipRect,
              const Color& color, int drawMode) override;
    void BltRotated(Image* image, float x, float y, const TRect<int>& srcRect, const TRect<int>& clipRect,
                    const Color& color, int drawMode, double rot, float rotCenterX,
                    float rotCenterY) override;
    void StretchBlt(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                    const TRect<int>& clipRect, const Color& color, int drawMode, bool fastStretch) override;
    void BltMatrix(Image* image, float x, float y, const VexaMatrix3& matrix, const TRect<int>& clipRect,
                   const Color& color, int drawMode, const TRect<int>& srcRect, bool blend) override;
    void BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int numTriangles,
                         const TRect<int>& clipRect, const Color& color, int drawMode, float tx, float ty,
                         bool blend) override;
    void BltMirror(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color,
                   int drawMode) override;
    void StretchBltMirror(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                          const TRect<int>& clipRect, const Color& color, int drawMode,
                          bool fastStretch) override;

    // ---- MemoryImage slots ----
    void PurgeBits() override;
    void DeleteExtraBuffers() override;
    void ReInit() override;
    void BitsChanged() override;
    void CommitBits() override;
    void DeleteNativeData() override;
    void Create(int width, int height) override;
    // The pixels, read back from the surface when there are none in memory. Pixels of a colour-keyed surface
    // that hold the key come back transparent (alpha 0).
    uint32_t* GetBits() override;
    bool Palletize() override;

    // ---- Display image operations ----
    virtual void SetVideoMemory(bool videoMemory);
    virtual void RehupFirstPixelTrans();
    // Software drawing into the locked surface, 32-bit or 16-bit (DDImageBlt.cpp, DDImageBltFill.cpp,
    // DDImageBltStretch.cpp). The routines do not clip: Graphics hands them rectangles and lines inside the
    // image. mVideoOnly stops them before they lock (the antialiased line excepted); a bit count other
    // than 16 or 32 locks and unlocks and draws nothing.
    virtual void NormalFillRect(const TRect<int>& rect, const Color& color);
    virtual void AdditiveFillRect(const TRect<int>& rect, const Color& color);
    virtual void NormalBlt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color);
    virtual void AdditiveBlt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color);
    virtual void NormalDrawLine(double startX, double startY, double endX, double endY, const Color& color);
    virtual void AdditiveDrawLine(double startX, double startY, double endX, double endY, const Color& color);
    virtual void NormalDrawLineAA(double startX, double startY, double endX, double endY, const Color& color);
    virtual void AdditiveDrawLineAA(double startX, double startY, double endX, double endY,
                                    const Color& color);
    virtual void NormalBltMirror(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color);
    virtual void AdditiveBltMirror(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color);
    // Nested locking: only the outermost call locks the surface. False in the 3D path and without a surface.
    virtual bool LockSurface();
    virtual bool UnlockSurface();
    // Wraps a surface without taking it over.
    virtual bool SetSurface(DIRECTDRAWSURFACE3* surface);

private:
    void Bind(DDInterface* display);
    // Whether the surface path draws this opaque image on a 2D display.
    bool Opaque2D() const;
    // DrawLine and DrawLineAA: the same paths, with or without antialiasing.
    void DrawLineWith(double startX, double startY, double endX, double endY, const Color& color, int drawMode,
                      bool antialiased);
    void CheckColor(const Color& color);
    // Format code of the locked surface for the matrix and triangle routines: 0x888, 0x565, 0x555 or 0.
    int LockedFormat();
};
} // namespace Vexa
