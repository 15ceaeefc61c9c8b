// The display: set-up, surfaces, pixel format, screen image and the live display images.
#include "display/DDInterface.h"

#include "display/D3DInterface.h"
#include "display/D3DTester.h"
#include "display/DDImage.h"
#include "display/DirectXErrorString.h"
#include "MacDisplay.h"
#include "MacWindow.h"
#include "app/VexaAppBase.h"

#include "core/Common.h"

#include <cstring>

namespace Vexa
{
namespace
{
// Every field starts at zero, so any flag, cap or mask the caller does not set stays empty.
_DDSURFACEDESC2 NewDesc()
{
    _DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = 124;
    return desc;
}

// Lowest set bit of the mask, and the number of bit positions from there to its highest set bit.
void DeriveChannel(uint32_t mask, int& shift, int& bits)
{
    if (mask == 0)
        return;
    shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    int top = 31;
    while (((mask >> top) & 1) == 0)
        --top;
    bits = top - shift + 1;
}

// Example for 5 bits: top is 31, so 63 entries; entries 0 to 30 hold their own index and 31 to 62
// hold 31. The sum of two 5-bit channels (at most 62) can index it directly and comes back
// clamped.
int* NewAddTable(int bits)
{
    const int top = (1 << bits) - 1;
    int* table = new int[2 * top + 1];
    for (int i = 0; i < 2 * top + 1; ++i)
        table[i] = i < top ? i : top;
    return table;
}

// An 8-bit channel value moved into the channel's field: entry i = (mask * i / 255) & mask, in unsigned
// 32-bit arithmetic.
int* NewConvTable(uint32_t mask)
{
    // Example: for mask 0x00FF0000, i = 1 gives 0xFF0000 / 255 = 0x10000, so the channel lands at
    // bit 16; i = 255 gives the whole mask. For 0xF800, i = 128 gives 0x7C7C, masked to 0x7800.
    int* table = new int[256];
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = static_cast<int>((mask * i / 255) & mask);
    return table;
}
} // namespace

// The refresh rate starts at 60 and the frame time at 1000 / 60 = 16 ms in integer division until
// Init reads the monitor; the cursor areas are 64 by 64.
DDInterface::DDInterface(VexaAppBase* app)
    : mApp(app), mD3DInterface(new D3DInterface()), mD3DTester(nullptr), mIs3D(false), mDD(nullptr),
      mPrimarySurface(nullptr), mSecondarySurface(nullptr), mDrawSurface(nullptr), mWidth(0), mHeight(0),
      mDesktopWidth(0), mDesktopHeight(0), mAspectCorrected(false), mDisplayWidth(0), mDisplayHeight(0),
      mFullscreenBits(0), mRefreshRate(60), mMillisecondsPerFrame(1000 / 60), mBeamWaitFailCount(0),
      mRedAddTable(nullptr), mGreenAddTable(nullptr), mBlueAddTable(nullptr), mRedConvTable(nullptr),
      mGreenConvTable(nullptr), mBlueConvTable(nullptr), mInitialized(false), mWindow(nullptr),
      mIsWindowed(false), mScreenImage(nullptr), mVideoOnlyDraw(false), mCursorWidth(64), mCursorHeight(64),
      mNextCursorX(0), mNextCursorY(0), mCursorX(0), mCursorY(0), mCursorImage(nullptr),
      mHasOldCursorArea(false), mOldCursorArea(nullptr), mNewCursorArea(nullptr),
      mOldCursorAreaImage(nullptr), mNewCursorAreaImage(nullptr)
{
}

// The display's own tables go first. Cleanup still calls into mD3DInterface, so the 3D interface
// is deleted only after it.
DDInterface::~DDInterface()
{
    delete[] mRedAddTable;
    delete[] mGreenAddTable;
    delete[] mBlueAddTable;
    delete[] mRedConvTable;
    delete[] mGreenConvTable;
    delete[] mBlueConvTable;
    Cleanup();
    delete mD3DInterface;
    delete mD3DTester;
}

// ---- Set-up ----

int DDInterface::Init(WindowRef window, bool windowed)
{
    // mInitialized stays false on every early return and is set only once all set-up steps have
    // succeeded.
    AutoCrit lock(mCritSect);
    mInitialized = false;
    // Leaves a full-screen mode entered earlier. On the first start there is no DirectDraw object yet; the
    // full-screen state is program-wide, so it is asked directly.
    if (windowed)
    {
        if (mDD != nullptr)
            mDD->RestoreDisplayMode();
        else
            DIRECTDRAW2::RestoreDisplayModeGlobal();
    }
    // Releases the screen image, the cursor images, every surface and the old DirectDraw object
    // before a new one is made, so a second Init starts from nothing.
    Cleanup();
    mDD = new DIRECTDRAW2();
    Do3DTest(window);

    mWindow = window;
    mWidth = mApp->mWidth;
    mHeight = mApp->mHeight;
    mAspect.Set(mWidth, mHeight);
    // The desktop size is read from the main display through CoreGraphics, whatever the window's
    // size.
    mDesktopWidth = static_cast<int>(CGDisplayPixelsWide(CGMainDisplayID()));
    mDesktopHeight = static_cast<int>(CGDisplayPixelsHigh(CGMainDisplayID()));
    mDesktopAspect.Set(mDesktopWidth, mDesktopHeight);
    mDisplayWidth = mWidth;
    mDisplayHeight = mHeight;
    mDisplayAspect = mAspect;
    mPresentationRect = TRect<int>(0, 0, mWidth, mHeight);
    mApp->mScreenBounds = mPresentationRect;
    mFullscreenBits = mApp->mFullScreenBits;
    mIsWindowed = windowed;
    mHasOldCursorArea = false;

    // Only the window surface gets the 3D cap; the drawing surface picks its caps separately
    // below.
    const uint32_t caps3D = mIs3D ? static_cast<uint32_t>(DDSCAPS_3DDEVICE) : 0u;
    int32_t result = DD_OK;
    if (windowed)
    {
        // The window is widened to the application's window aspect. For example, if the widened
        // width comes to 1066 for an 800 by 600 draw area, the area is centred at x = (1066 - 800)
        // / 2 = 133.
        if (mApp->mEnableWindowAspect && mAspect < mApp->mWindowAspect)
        {
            mAspectCorrected = true;
            mDisplayWidth = mHeight * mApp->mWindowAspect;
            mDisplayHeight = mHeight;
            mDisplayAspect = mApp->mWindowAspect;
            SizeWindow(window, mDisplayWidth, mDisplayHeight);
            RepositionWindowOnMainScreen(window);
            // mWidth and mHeight change before the drawing surface is made below, so that surface
            // takes the widened size.
            if (mApp->mWidescreenDrawBuffer)
            {
                mWidth = mDisplayWidth;
                mHeight = mDisplayHeight;
                mAspect = mDisplayAspect;
                mPresentationRect = TRect<int>(0, 0, mDisplayWidth, mDisplayHeight);
            }
            else
                mPresentationRect = TRect<int>((mDisplayWidth - mWidth) / 2, 0, mWidth, mHeight);
        }
        // Without the correction the window stays where the application placed it (its stored preferred
        // position, or its own centring): moving it here would undo that placement.

        mDD->SetCooperativeLevel(window, DDSCL_NORMAL);

        // The window surface: the window itself travels in lpSurface.
        _DDSURFACEDESC2 primary = NewDesc();
        primary.dwFlags = DDSD_CAPS;
        primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | caps3D;
        primary.dwBackBufferCount = 1;
        primary.lpSurface = window;
        result = CreateSurface(&primary, &mPrimarySurface, nullptr);
        // This is checked before GotDXError, so for this result mErrorString is left unchanged.
        if (result == DDERR_INVALIDPIXELFORMAT)
            return RESULT_INVALID_COLORDEPTH;
        if (GotDXError(result, "CreateSurface Windowed Primary"))
            return RESULT_SURFACE_FAIL;

        // The drawing surface has the draw-area size. It goes in video memory for the 3D path and
        // in system memory for software drawing.
        _DDSURFACEDESC2 draw = NewDesc();
        draw.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        draw.ddsCaps.dwCaps = mIs3D ? DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY
                                    : DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        draw.dwWidth = static_cast<uint32_t>(mWidth);
        draw.dwHeight = static_cast<uint32_t>(mHeight);
        result = CreateSurface(&draw, &mDrawSurface, nullptr);
        if (GotDXError(result, "CreateSurface Windowed DrawSurface"))
            return RESULT_SURFACE_FAIL;
    }
    else
    {
        // Both calls are made before either result is checked; a cooperative-level failure is
        // reported ahead of a failed mode change.
        const int32_t modeResult =
            mDD->SetDisplayMode(static_cast<uint32_t>(mWidth), static_cast<uint32_t>(mHeight),
                                static_cast<uint32_t>(mFullscreenBits), 0, 0);
        const int32_t levelResult = mDD->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
        if (GotDXError(levelResult, "SetCooperativeLevel FullScreen"))
            return RESULT_EXCLUSIVE_FAIL;
        if (GotDXError(modeResult, "SetDisplayMode FullScreen"))
            return RESULT_DISPCHANGE_FAIL;

        _DDSURFACEDESC2 primary = NewDesc();
        primary.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        // A flipping window surface with one attached back buffer, which is fetched just below
        // into mSecondarySurface.
        primary.ddsCaps.dwCaps = DDSCAPS_COMPLEX | DDSCAPS_FLIP | DDSCAPS_PRIMARYSURFACE | caps3D;
        primary.dwBackBufferCount = 1;
        primary.lpSurface = window;
        result = CreateSurface(&primary, &mPrimarySurface, nullptr);
        if (GotDXError(result, "CreateSurface FullScreen Primary"))
            return RESULT_SURFACE_FAIL;

        _DDSCAPS backCaps{DDSCAPS_BACKBUFFER};
        result = mPrimarySurface->GetAttachedSurface(&backCaps, &mSecondarySurface);
        if (GotDXError(result, "GetAttachedSurface"))
            return RESULT_SURFACE_FAIL;
        // With the aspect correction, both buffers are zeroed first, so whatever lies outside the
        // presentation rectangle starts zeroed.
        if (mAspectCorrected)
        {
            ClearSurface(mPrimarySurface);
            ClearSurface(mSecondarySurface);
        }

        _DDSURFACEDESC2 draw = NewDesc();
        draw.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        draw.ddsCaps.dwCaps = mIs3D ? DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY
                                    : DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        draw.dwWidth = static_cast<uint32_t>(mWidth);
        draw.dwHeight = static_cast<uint32_t>(mHeight);
        result = CreateSurface(&draw, &mDrawSurface, nullptr);
        if (GotDXError(result, "CreateSurface FullScreen DrawSurface"))
            return RESULT_SURFACE_FAIL;
        // Without page flipping, the emulation is asked to show the GDI surface.
        if (!mApp->mFullScreenPageFlip)
            mDD->FlipToGDISurface();
    }

    // ---- Refresh rate ----
    uint32_t rate = 0;
    // A failed query or a rate of 59 or below falls back to 60, and a rate above 100 is capped at
    // 100; both flag the sync as broken. A rate of 75 is kept and gives 1000 / 75 = 13 ms per
    // frame.
    if (mDD->GetMonitorFrequency(&rate) < 0 || rate <= 59)
    {
        mRefreshRate = 60;
        mApp->mRefreshSyncBroken = true;
    }
    else if (rate > 100)
    {
        mRefreshRate = 100;
        mApp->mRefreshSyncBroken = true;
    }
    else
        mRefreshRate = rate;
    mMillisecondsPerFrame = 1000 / mRefreshRate;

    // ---- Cursor areas ----
    _DDSURFACEDESC2 cursor = NewDesc();
    cursor.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    cursor.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    cursor.dwWidth = static_cast<uint32_t>(mCursorWidth);
    cursor.dwHeight = static_cast<uint32_t>(mCursorHeight);
    result = CreateSurface(&cursor, &mOldCursorArea, nullptr);
    if (GotDXError(result, "CreateSurface OldCursorArea"))
        return RESULT_SURFACE_FAIL;
    result = CreateSurface(&cursor, &mNewCursorArea, nullptr);
    if (GotDXError(result, "CreateSurface NewCursorArea"))
        return RESULT_SURFACE_FAIL;
    // The images wrap the surfaces through SetSurface and do not take them over; Cleanup deletes
    // the images before the surfaces.
    mOldCursorAreaImage = new DDImage(this);
    mOldCursorAreaImage->SetSurface(mOldCursorArea);
    mOldCursorAreaImage->SetImageMode(false, false);
    mNewCursorAreaImage = new DDImage(this);
    mNewCursorAreaImage->SetSurface(mNewCursorArea);
    mNewCursorAreaImage->SetImageMode(false, false);

    // ---- Pixel format ----
    if (mPrimarySurface != nullptr)
    {
        // This runs after the cursor surfaces, so a depth other than 16 or 32 returns here with
        // those surfaces already made; the next Cleanup releases them.
        _DDSURFACEDESC2 desc = NewDesc();
        desc.dwFlags = DDSD_PIXELFORMAT | DDSD_HEIGHT | DDSD_WIDTH;
        mPrimarySurface->GetSurfaceDesc(&desc);
        const uint32_t bits = desc.ddpfPixelFormat.dwRGBBitCount;
        if (bits != 16 && bits != 32)
            return RESULT_INVALID_COLORDEPTH;
        SetPixelFormat(bits, desc.ddpfPixelFormat.dwRBitMask, desc.ddpfPixelFormat.dwGBitMask,
                       desc.ddpfPixelFormat.dwBBitMask);
    }

    // This builds the screen image over the surfaces made above, keeping the video-only choice
    // from earlier calls.
    SetVideoOnlyDraw(mVideoOnlyDraw);

    // The 3D path is set up last, from the finished display. Its message is prefixed and stored in
    // mErrorString.
    if (mIs3D && !mD3DInterface->InitFromDDInterface(this))
    {
        mErrorString = "3D init error: " + D3DInterface::mErrorString;
        return RESULT_3D_FAIL;
    }
    mInitialized = true;
    return RESULT_OK;
}

void DDInterface::SetPixelFormat(uint32_t bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
{
    // Masks are stored as int; a mask with bit 31 set becomes negative there.
    mBitDepth = static_cast<int>(bitCount);
    mRedMask = static_cast<int>(redMask);
    mGreenMask = static_cast<int>(greenMask);
    mBlueMask = static_cast<int>(blueMask);
    DeriveChannel(redMask, mRedShift, mRedBitCount);
    DeriveChannel(greenMask, mGreenShift, mGreenBitCount);
    DeriveChannel(blueMask, mBlueShift, mBlueBitCount);
    // The old tables are freed before new ones are built, so a repeated Init replaces them rather
    // than leaking them. An empty mask yields a conversion table of all zeros.
    delete[] mRedAddTable;
    delete[] mGreenAddTable;
    delete[] mBlueAddTable;
    mRedAddTable = NewAddTable(mRedBitCount);
    mGreenAddTable = NewAddTable(mGreenBitCount);
    mBlueAddTable = NewAddTable(mBlueBitCount);
    delete[] mRedConvTable;
    delete[] mGreenConvTable;
    delete[] mBlueConvTable;
    mRedConvTable = NewConvTable(redMask);
    mGreenConvTable = NewConvTable(greenMask);
    mBlueConvTable = NewConvTable(blueMask);
}

void DDInterface::Cleanup()
{
    // The order matters: the 3D data go first, then the cursor images and the screen image, which
    // only wrap surfaces, and then the surfaces, with the window surface last.
    AutoCrit lock(mCritSect);
    mInitialized = false;
    mD3DInterface->Cleanup();
    delete mOldCursorAreaImage;
    mOldCursorAreaImage = nullptr;
    delete mNewCursorAreaImage;
    mNewCursorAreaImage = nullptr;
    // mSecondarySurface holds either the full-screen back buffer or the windowed video-only
    // surface; both are deleted here.
    DIRECTDRAWSURFACE3** surfaces[] = {&mOldCursorArea, &mNewCursorArea, &mDrawSurface, &mSecondarySurface,
                                       &mPrimarySurface};
    delete mScreenImage;
    mScreenImage = nullptr;
    for (DIRECTDRAWSURFACE3** surface : surfaces)
    {
        delete *surface;
        *surface = nullptr;
    }
    delete mDD;
    mDD = nullptr;
}

int32_t DDInterface::CreateSurface(_DDSURFACEDESC2* desc, DIRECTDRAWSURFACE3** surfaceOut, void* outer)
{
    // The lock is taken because the loading thread also makes surfaces through here.
    AutoCrit lock(mCritSect);
    const int32_t result = mDD->CreateSurface(desc, surfaceOut, nullptr);
    if (result < 0)
        return result;
    // The display's format has no alpha: several software formulas leave the top byte of the words they
    // write 0 or partial, so the surface is shown and copied from as opaque.
    (*surfaceOut)->mOpaque = 1;
    // The format checked is always the window surface's, which is made first.
    if (mPrimarySurface == nullptr)
        return result;
    _DDSURFACEDESC2 primary = NewDesc();
    primary.dwFlags = DDSD_PIXELFORMAT;
    mPrimarySurface->GetSurfaceDesc(&primary);
    const _DDPIXELFORMAT& format = primary.ddpfPixelFormat;
    // True when the masks run red high to blue low, as 0x00FF0000/0x0000FF00/0x000000FF or
    // 0xF800/0x07E0/0x001F. It is recomputed on every successful creation.
    gOptimizeSoftwareDrawing = format.dwBBitMask < format.dwGBitMask && format.dwGBitMask < format.dwRBitMask;
    // The check reads the window surface, so once the screen format is rejected every later
    // surface is refused too.
    if (format.dwRGBBitCount != 16 && format.dwRGBBitCount != 32)
    {
        // A back buffer made with the surface goes with it: nobody else holds it yet.
        delete (*surfaceOut)->mAttached;
        delete *surfaceOut;
        *surfaceOut = nullptr;
        return DDERR_INVALIDPIXELFORMAT;
    }
    return result;
}

void DDInterface::ClearSurface(DIRECTDRAWSURFACE3* surface)
{
    // A null surface, or one that fails to lock, is left untouched without reporting an error.
    if (surface == nullptr)
        return;
    _DDSURFACEDESC2 desc = NewDesc();
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr) != DD_OK)
        return;
    // Rows are stepped by the pitch, which can exceed the visible row. Only width times bytes per
    // pixel is zeroed, for example 2560 bytes per row for a 640-wide 32-bit surface.
    auto* row = static_cast<uint8_t*>(desc.lpSurface);
    for (uint32_t y = 0; y < desc.dwHeight; ++y, row += desc.lPitch)
        std::memset(row, 0, desc.dwWidth * (desc.ddpfPixelFormat.dwRGBBitCount / 8));
    surface->Unlock(nullptr);
}

bool DDInterface::GotDXError(long result, const char* context)
{
    // Any non-negative result counts as success and leaves mErrorString alone.
    if (result >= 0)
        return false;
    mErrorString = StrFormat("%s: %s", context, GetDirectXErrorString(result).c_str());
    return true;
}

std::string DDInterface::ResultToString(int code)
{
    static const char* const kNames[] = {"RESULT_OK",
                                         "RESULT_FAIL",
                                         "RESULT_DD_CREATE_FAIL",
                                         "RESULT_SURFACE_FAIL",
                                         "RESULT_EXCLUSIVE_FAIL",
                                         "RESULT_DISPCHANGE_FAIL",
                                         "RESULT_INVALID_COLORDEPTH"};
    // The name table is indexed directly by the code; a code outside it, negative ones included,
    // gives "RESULT_UNKNOWN".
    if (code >= 0 && code < static_cast<int>(sizeof(kNames) / sizeof(kNames[0])))
        return kNames[code];
    return "RESULT_UNKNOWN";
}

DDImage* DDInterface::GetScreenImage()
{
    return mScreenImage;
}

void DDInterface::SetVideoOnlyDraw(bool videoOnly)
{
    AutoCrit lock(mCritSect);
    mVideoOnlyDraw = videoOnly;
    // In a window there is no back buffer, so a video-memory surface of draw size is made for
    // video-only drawing. If that fails, the flag drops back to false and the drawing surface is
    // used instead.
    if (mSecondarySurface == nullptr)
    {
        _DDSURFACEDESC2 desc = NewDesc();
        desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        desc.ddsCaps.dwCaps = DDSCAPS_VIDEOMEMORY;
        desc.dwWidth = static_cast<uint32_t>(mWidth);
        desc.dwHeight = static_cast<uint32_t>(mHeight);
        if (CreateSurface(&desc, &mSecondarySurface, nullptr) < 0)
        {
            delete mSecondarySurface;
            mSecondarySurface = nullptr;
            mVideoOnlyDraw = false;
        }
    }
    // The screen image is rebuilt on every call. It only wraps the chosen surface, so deleting it
    // leaves the surface in place.
    delete mScreenImage;
    mScreenImage = new DDImage(this);
    mScreenImage->SetSurface(mVideoOnlyDraw ? mSecondarySurface : mDrawSurface);
    mScreenImage->mVideoOnly = mVideoOnlyDraw;
    mScreenImage->mVideoMemory = mVideoOnlyDraw;
    mScreenImage->SetImageMode(false, false);
}

// This only forwards the image to the 3D interface, which drops whatever it holds for it.
void DDInterface::Remove3DData(MemoryImage* image)
{
    mD3DInterface->RemoveMemoryImage(image);
}

bool DDInterface::Do3DTest(WindowRef window)
{
    // No test is run and mIs3D is left as it was; Init does not look at the result.
    return false;
}

void DDInterface::AddDDImage(DDImage* image)
{
    // The set is guarded by the lock because images are made and destroyed on the loading thread
    // as well. Inserting an image twice keeps one entry.
    AutoCrit lock(mCritSect);
    mDDImageSet.insert(image);
}

void DDInterface::RemoveDDImage(DDImage* image)
{
    // Erasing an image that is not in the set does nothing.
    AutoCrit lock(mCritSect);
    mDDImageSet.erase(image);
}
} // namespace Vexa
