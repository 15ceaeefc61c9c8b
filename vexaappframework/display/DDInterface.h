// DDInterface: the application's display. Sets up windowed or full-screen output through the DirectDraw
// emulation (window surface, drawing surface, back buffer, cursor areas), describes the screen's pixel
// format, keeps the screen image, owns the 3D path and the display lock, and presents frames.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "core/CritSect.h"
#include "DDrawGLMachSurfaceTex.h"
#include "graphics/NativeDisplay.h"
#include "core/Ratio.h"
#include "core/Rect.h"

namespace Vexa
{
class D3DInterface;
class D3DTester;
class DDImage;
class Image;
class MemoryImage;
class VexaAppBase;

// Ownership: the interface owns its DirectDraw object, its surfaces, the screen image, the cursor-area
// images, the 3D interface and the add tables; it does not own the application or the cursor image.
//
// Threads: every entry takes the display lock (mCritSect, re-entrant). Init, Cleanup, Redraw and the cursor
// run on the main thread; the loading thread makes images and their surfaces under the same lock.
class DDInterface : public NativeDisplay
{
public:
    // Results of Init.
    enum
    {
        RESULT_OK = 0,
        RESULT_FAIL = 1,
        RESULT_DD_CREATE_FAIL = 2,
        RESULT_SURFACE_FAIL = 3,
        RESULT_EXCLUSIVE_FAIL = 4,
        RESULT_DISPCHANGE_FAIL = 5,
        RESULT_INVALID_COLORDEPTH = 6,
        RESULT_3D_FAIL = 7,
    };

    VexaAppBase* mApp;
    D3DInterface* mD3DInterface;
    D3DTester* mD3DTester; // no capability test is made here: always null
    bool mIs3D;
    CritSect mCritSect;
    DIRECTDRAW2* mDD;
    DIRECTDRAWSURFACE3* mPrimarySurface;
    DIRECTDRAWSURFACE3* mSecondarySurface; // full screen: the back buffer; else the video-only surface
    DIRECTDRAWSURFACE3* mDrawSurface;
    int mWidth;
    int mHeight;
    Ratio mAspect;
    int mDesktopWidth;
    int mDesktopHeight;
    Ratio mDesktopAspect;
    bool mAspectCorrected;
    int mDisplayWidth;
    int mDisplayHeight;
    Ratio mDisplayAspect;
    TRect<int> mPresentationRect;
    int mFullscreenBits;
    uint32_t mRefreshRate;
    uint32_t mMillisecondsPerFrame;
    int mBeamWaitFailCount;
    // Saturating additions per channel: for b bits and t = 2^b - 1, 2t + 1 entries, entry i = min(i, t).
    int* mRedAddTable;
    int* mGreenAddTable;
    int* mBlueAddTable;
    // An 8-bit channel value placed in the channel's field: 256 entries, entry i = (mask * i / 255) & mask.
    int* mRedConvTable;
    int* mGreenConvTable;
    int* mBlueConvTable;
    bool mInitialized;
    WindowRef mWindow;
    bool mIsWindowed;
    DDImage* mScreenImage;
    std::set<DDImage*> mDDImageSet;
    bool mVideoOnlyDraw;
    int mCursorWidth;
    int mCursorHeight;
    int mNextCursorX;
    int mNextCursorY;
    int mCursorX;
    int mCursorY;
    Image* mCursorImage;
    bool mHasOldCursorArea;
    DIRECTDRAWSURFACE3* mOldCursorArea;
    DIRECTDRAWSURFACE3* mNewCursorArea;
    DDImage* mOldCursorAreaImage;
    DDImage* mNewCursorAreaImage;
    std::string mErrorString;

    explicit DDInterface(VexaAppBase* app);
    ~DDInterface() override;

    // Sets up output into the window, windowed or full screen, and the 3D path when mIs3D; a RESULT_ code.
    // Virtual, like Redraw, so that tests of the application can stand a display of their own in.
    virtual int Init(WindowRef window, bool windowed);
    void Cleanup();
    // Makes a surface through the DirectDraw object; fails with DDERR_INVALIDPIXELFORMAT when the screen is
    // neither 16 nor 32 bits per pixel.
    int32_t CreateSurface(_DDSURFACEDESC2* desc, DIRECTDRAWSURFACE3** surfaceOut, void* outer);
    void ClearSurface(DIRECTDRAWSURFACE3* surface);
    // For a negative result stores "<context>: <result name>" in mErrorString and returns true.
    bool GotDXError(long result, const char* context);
    static std::string ResultToString(int code);
    // Takes the depth and the three masks as the screen's format: each channel's shift is the index of its
    // mask's lowest set bit and its bit count the width from there to the highest set bit (an empty mask
    // leaves both as they were); the add tables are rebuilt from the counts.
    void SetPixelFormat(uint32_t bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
    DDImage* GetScreenImage();
    void SetVideoOnlyDraw(bool videoOnly);
    void Remove3DData(MemoryImage* image);
    bool Do3DTest(WindowRef window);
    void AddDDImage(DDImage* image);
    void RemoveDDImage(DDImage* image);

    // ---- Presentation and software cursor (DDInterfaceRedraw.cpp) ----
    bool SetCursorImage(Image* image);
    virtual bool Redraw(TRect<int>* clip);
    void DrawCursorTo(DIRECTDRAWSURFACE3* target, bool flag);
    void RestoreOldCursorAreaFrom(DIRECTDRAWSURFACE3* target, bool windowCoordinates);

private:
    TRect<int> CursorRect() const;
    int32_t BlitToPrimary(DIRECTDRAWSURFACE3* source, const TRect<int>& destRect, const TRect<int>& srcRect);
    void BeamWaitBlit(const TRect<int>& destRect, const TRect<int>& srcRect, int32_t* result);
};
} // namespace Vexa
