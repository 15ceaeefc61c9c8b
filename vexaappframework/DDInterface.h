// Interim display interface: the fields the application object reads, its lock, and set-up and
// presentation over a screen image kept in memory (no platform display yet).
#pragma once

#include <string>

#include "CritSect.h"
#include "NativeDisplay.h"
#include "Rect.h"
#include "Win32Compat.h"

namespace Vexa
{
class D3DTester;
class DDImage;
class Image;
class MemoryImage;
class VexaAppBase;

// The DirectDraw object of the display: leaving full screen and flipping to the system surface.
class DIRECTDRAW2
{
public:
    long RestoreDisplayMode() { return 0; }
    long FlipToGDISurface() { return 0; }
};

class DDInterface : public NativeDisplay
{
public:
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

    explicit DDInterface(VexaAppBase* app) : mApp(app) {}
    ~DDInterface() override;

    // Sets up output for the window at the application's size; the refresh rate is 60 Hz.
    virtual int Init(WindowRef window, bool isWindowed);
    static std::string ResultToString(int result);
    // The display image wrapping the drawing surface; owned by the interface; null before Init.
    DDImage* GetScreenImage() { return mScreenImage; }
    // Presents the current frame; false when presenting failed.
    virtual bool Redraw(TRect<int>* clip);
    // Image drawn as the software cursor (null: none); true when it changed.
    bool SetCursorImage(Image* image);
    // Frees the 3D texture data made from the image, if any.
    void Remove3DData(MemoryImage* image);

    VexaAppBase* mApp;
    D3DTester* mD3DTester = nullptr;
    bool mIs3D = false;
    CritSect mCritSect;
    std::string mErrorString;
    int mWidth = 0;
    int mHeight = 0;
    TRect<int> mPresentationRect;
    int mRefreshRate = 60;
    int mMillisecondsPerFrame = 16;
    DDImage* mScreenImage = nullptr;
    // The drawing surface: the screen image's pixels while the display is set up.
    DDImage* mDrawSurface = nullptr;
    DIRECTDRAW2* mDD = nullptr;
    Image* mCursorImage = nullptr;
    int mPresentCount = 0;
};
} // namespace Vexa
