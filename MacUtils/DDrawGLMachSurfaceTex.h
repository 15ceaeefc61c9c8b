// The port layer's DirectDraw: the DirectDraw object DIRECTDRAW2 and the surface DIRECTDRAWSURFACE3 over
// OpenGL rectangle textures, with the DirectDraw records, flags and results the framework uses.
//
// Pixel words. Every surface holds 32-bit words 0xAARRGGBB (alpha in the top byte, then red, green, blue),
// rows top to bottom, each row exactly width words. GetSurfaceDesc reports 32 bits with the masks alpha
// 0xFF000000, red 0x00FF0000, green 0x0000FF00, blue 0x000000FF, and every texture load reads the words in
// that order (GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV), so colours agree between software writers, blits
// and the screen.
//
// Threads. The callers hold the display's lock around every call. OpenGL calls are made only on the thread
// that made the main context (the main thread): a surface made on another thread (the loading thread) gets
// its texture when it is first drawn from on the main thread, and a texture released elsewhere is deleted
// at the next OpenGL operation of the main thread.
#pragma once

#include <cstdint>

#include "SetupGL.h"
#include "Win32Compat.h"

// ---- Results ----
enum : int32_t
{
    DD_OK = 0,
    DDERR_OUTOFMEMORY_ALLOC = -375, // a pixel store could not be allocated
};
constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr int32_t DDERR_INVALIDPIXELFORMAT = static_cast<int32_t>(0xFA000091u);
constexpr int32_t DDERR_SURFACENOTATTACHED = static_cast<int32_t>(0xFA0001CCu);

// ---- Flags ----
enum : uint32_t
{
    DDSD_CAPS = 0x00000001,
    DDSD_HEIGHT = 0x00000002,
    DDSD_WIDTH = 0x00000004,
    DDSD_PITCH = 0x00000008,
    DDSD_BACKBUFFERCOUNT = 0x00000020,
    DDSD_LPSURFACE = 0x00000800,
    DDSD_PIXELFORMAT = 0x00001000,

    DDSCAPS_RESERVED1 = 0x00000001,
    DDSCAPS_BACKBUFFER = 0x00000004,
    DDSCAPS_COMPLEX = 0x00000008,
    DDSCAPS_FLIP = 0x00000010,
    DDSCAPS_FRONTBUFFER = 0x00000020,
    DDSCAPS_OFFSCREENPLAIN = 0x00000040,
    DDSCAPS_PRIMARYSURFACE = 0x00000200,
    DDSCAPS_SYSTEMMEMORY = 0x00000800,
    DDSCAPS_TEXTURE = 0x00001000,
    DDSCAPS_3DDEVICE = 0x00002000,
    DDSCAPS_VIDEOMEMORY = 0x00004000,

    DDSCL_FULLSCREEN = 0x00000001,
    DDSCL_NORMAL = 0x00000008,
    DDSCL_EXCLUSIVE = 0x00000010,

    DDLOCK_WAIT = 0x00000001,
    DDLOCK_READONLY = 0x00000010,
    DDLOCK_WRITEONLY = 0x00000020,

    DDFLIP_WAIT = 0x00000001,
    DDWAITVB_BLOCKBEGIN = 0x00000001,

    DDCKEY_DESTBLT = 0x00000002,
    DDCKEY_SRCBLT = 0x00000008,

    DDBLT_ALPHADEST = 0x00000001,
    DDBLT_VMIRROR = 0x00000004, // copies are mirrored top to bottom
    DDBLT_COLORFILL = 0x00000400,
    DDBLT_KEYSRC = 0x00008000,
    DDBLT_ROP = 0x00020000,
    DDBLT_WAIT = 0x01000000,

    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
};

// ---- Records (the DirectDraw layouts; only the fields listed in the header comment above are used) ----
struct tagRECT
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
typedef tagRECT RECT;

// A QuickDraw rectangle: 16-bit edges in this order.
struct Rect
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

struct _DDCOLORKEY
{
    uint32_t dwColorSpaceLowValue;
    uint32_t dwColorSpaceHighValue;
};

struct _DDPIXELFORMAT
{
    uint32_t dwSize;
    uint32_t dwFlags;
    uint32_t dwFourCC;
    uint32_t dwRGBBitCount;
    uint32_t dwRBitMask;
    uint32_t dwGBitMask;
    uint32_t dwBBitMask;
    uint32_t dwRGBAlphaBitMask;
};

struct _DDSCAPS
{
    uint32_t dwCaps;
};

struct _DDSURFACEDESC
{
    uint32_t dwSize;
    uint32_t dwFlags;
    uint32_t dwHeight;
    uint32_t dwWidth;
    int32_t lPitch;
    uint32_t dwBackBufferCount;
    uint32_t dwRefreshRate;
    uint32_t dwAlphaBitDepth;
    uint32_t dwReserved;
    void* lpSurface; // a primary surface's description carries the game window (a WindowRef) here
    _DDCOLORKEY ddckCKDestOverlay;
    _DDCOLORKEY ddckCKDestBlt;
    _DDCOLORKEY ddckCKSrcOverlay;
    _DDCOLORKEY ddckCKSrcBlt;
    _DDPIXELFORMAT ddpfPixelFormat;
    _DDSCAPS ddsCaps;
};

// The larger description: the same leading fields, then more capability words.
struct _DDSURFACEDESC2 : _DDSURFACEDESC
{
    uint32_t dwCaps2;
    uint32_t dwCaps3;
    uint32_t dwCaps4;
    uint32_t dwTextureStage;
};

struct _DDBLTFX
{
    uint32_t dwSize;
    uint32_t dwDDFX;
    uint32_t dwROP;
    uint32_t dwDDROP;
    uint32_t dwRotationAngle;
    uint32_t dwZBufferOpCode;
    uint32_t dwZBufferLow;
    uint32_t dwZBufferHigh;
    uint32_t dwZBufferBaseDest;
    uint32_t dwZDestConstBitDepth;
    uint32_t dwZDestConst;
    uint32_t dwZSrcConstBitDepth;
    uint32_t dwZSrcConst;
    uint32_t dwAlphaEdgeBlendBitDepth;
    uint32_t dwAlphaEdgeBlend;
    uint32_t dwReserved;
    uint32_t dwAlphaDestConstBitDepth;
    uint32_t dwAlphaDestConst;
    uint32_t dwAlphaSrcConstBitDepth;
    uint32_t dwAlphaSrcConst;
    uint32_t dwFillColor;
    _DDCOLORKEY ddckDestColorkey;
    _DDCOLORKEY ddckSrcColorkey;
};

struct PALETTEENTRY
{
    uint8_t peRed;
    uint8_t peGreen;
    uint8_t peBlue;
    uint8_t peFlags;
};

// Palettes are not supported: CreatePalette always fails, so the emulation never makes one. An owner that
// holds one (the texture cache) destroys it with delete.
class DIRECTDRAWPALETTE
{
public:
    PALETTEENTRY mEntries[256] = {};
};

// A 32-bit drawing port over a surface's pixel store, handed out by GetDC for text drawing. Owned by the
// surface; valid until the surface is released.
struct OpaqueGrafPtr
{
    uint32_t* baseAddr; // first pixel, words 0xAARRGGBB
    int32_t rowBytes;
    int32_t width;
    int32_t height;
};

// The drawing port made current by the last GetDC, or null.
extern OpaqueGrafPtr* g_CurrentPort;

// The record of a surface that is drawn into with OpenGL: the window surface (the main context and the game
// window) or an off-screen target (a framebuffer of the main context whose colour is a rectangle texture).
struct RenderTargetInfo
{
    AGLContext mContext;
    AGLContext mTextureContext; // context in which mTexture shows the target; null when not attached
    WindowRef mWindow;          // the game window for the window surface; null for an off-screen target
    uint32_t mTexture;          // texture showing the target inside the main context; 0 until made
    uint32_t mFramebuffer;      // framebuffer of an off-screen target; 0 for the window surface
};

class DIRECTDRAWSURFACE3;

// ---- DirectDraw object ----
class DIRECTDRAW2
{
public:
    uint32_t mFullScreen;
    AGLContext mContext; // the main context, made with the primary surface

    DIRECTDRAW2();

    // Full screen: the game window becomes a borderless desktop-size window showing a picture of
    // width x height, letterboxed. Depth, rate and flags are ignored. DD_OK or E_FAIL.
    int32_t SetDisplayMode(uint32_t width, uint32_t height, uint32_t bpp, uint32_t refreshRate,
                           uint32_t flags);
    // Leaves full screen when it is active; DD_OK, or E_FAIL when leaving fails.
    int32_t RestoreDisplayMode();
    // The same on the program-wide full-screen state, for callers that have no DirectDraw object yet.
    static int32_t RestoreDisplayModeGlobal();
    // Full-screen exclusive flags give the window's content the whole screen; other flags nothing. DD_OK.
    int32_t SetCooperativeLevel(WindowRef window, uint32_t flags);
    // Makes a surface; the new record is stored through surfaceOut before anything can fail. DD_OK, E_FAIL
    // or -375.
    int32_t CreateSurface(_DDSURFACEDESC* desc, DIRECTDRAWSURFACE3** surfaceOut, void* outer);
    // The main display's refresh rate (0 when it reports none). DD_OK, or E_FAIL when it cannot be read.
    int32_t GetMonitorFrequency(uint32_t* frequencyOut);
    int32_t WaitForVerticalBlank(uint32_t flags, void* event);
    int32_t FlipToGDISurface();
    // Unsupported: reports and returns E_FAIL without touching paletteOut.
    int32_t CreatePalette(uint32_t flags, PALETTEENTRY* entries, DIRECTDRAWPALETTE** paletteOut, void* outer);
};

// ---- Surface ----
class DIRECTDRAWSURFACE3
{
public:
    RenderTargetInfo* mRenderTarget; // owned; null for ordinary surfaces
    // Owned, from std::calloc (a large store starts as the system's zeroed pages, not written over), freed
    // by Release; width x height words.
    uint32_t* mPixels;
    Rect mFrameRect;
    uint32_t mTexture; // rectangle texture; 0 until first made on the main thread
    _DDSURFACEDESC mDesc;
    uint32_t mDirty; // the pixel store changed since the texture was last loaded
    // Owned: the pixels as the texture holds them, kept from the second load of the texture on (a surface
    // loaded again after a change is redrawn, often every frame), so that a load moves only the rows that
    // differ; null before that.
    uint32_t* mLoadedPixels;
    uint32_t mColorKeyEnabled;
    uint32_t mColorKey;
    // The words' top byte carries no alpha (a surface in the display's format, which has none): the surface
    // is presented and copied from as opaque, whatever that byte holds.
    uint32_t mOpaque;
    DIRECTDRAWSURFACE3* mAttached; // back buffer, not owned
    uint32_t mCaps;
    OpaqueGrafPtr* mPort;        // owned; made by the first GetDC
    uint32_t mTextureGeneration; // the main context mTexture was made in; an older one's names are void
    bool mNearestFilter;         // the texture samples its nearest texel (else it filters linearly)
    // Given anew, from one count over all surfaces, each time the texture takes in pixels (made, or rows
    // loaded): two blits from a surface with the same stamp draw the same texels.
    uint64_t mLoadStamp;

    DIRECTDRAWSURFACE3();
    ~DIRECTDRAWSURFACE3();
    DIRECTDRAWSURFACE3(const DIRECTDRAWSURFACE3&) = delete;
    DIRECTDRAWSURFACE3& operator=(const DIRECTDRAWSURFACE3&) = delete;

    // Fills desc as GetSurfaceDesc does; with a rectangle lpSurface points at its top-left pixel. A
    // render-target surface's whole store is zeroed first (a staging area laid over the target at Unlock).
    int32_t Lock(tagRECT* rect, _DDSURFACEDESC* desc, uint32_t flags, void* event);
    // Ordinary surface: marks the texture for reloading. Render target: draws the store over the target.
    int32_t Unlock(void* pointer);
    int32_t GetSurfaceDesc(_DDSURFACEDESC* desc);
    int32_t GetAttachedSurface(_DDSCAPS* caps, DIRECTDRAWSURFACE3** surfaceOut);
    // Window surface: shows the back buffer. Others: nothing.
    int32_t Flip(DIRECTDRAWSURFACE3* target, uint32_t flags);
    // Single-colour source keys, compared with whole pixel words.
    int32_t SetColorKey(uint32_t flags, _DDCOLORKEY* key);
    int32_t SetPalette(DIRECTDRAWPALETTE* palette);
    // A 32-bit drawing port over the pixel store, made current; the words keep their 0xAARRGGBB layout.
    int32_t GetDC(OpaqueGrafPtr** portOut);
    // Called by CreateSurface: the texture (made lazily) and, when the caps ask, the render-target record.
    void CreateFrame(Rect* frame);
    // Frees the render-target record (destroying its context, so releasing the window surface ends the
    // main context), the texture and the pixel store. The record itself stays until deleted.
    void Release();
    int32_t Blt(tagRECT* destRect, DIRECTDRAWSURFACE3* src, tagRECT* srcRect, uint32_t flags, _DDBLTFX* fx);
    int32_t NewBlt(tagRECT* destRect, DIRECTDRAWSURFACE3* src, tagRECT* srcRect, uint32_t flags,
                   _DDBLTFX* fx);

    // Main thread, a context current: makes the texture when missing and loads the store when dirty, then
    // leaves it bound to GL_TEXTURE_RECTANGLE. For users that draw from surfaces (the 3D device).
    void LoadTexture();
    // True when the texture exists in the current main context and holds the store as it is now, so that
    // LoadTexture would only bind it.
    bool IsTextureLoaded() const;
    // With the texture bound on the current context: nearest-texel sampling, or linear filtering (what every
    // texture has after LoadTexture made or reloaded it).
    void SetTextureFilter(bool nearest);
    // The same choice for a caller that sets the filter itself, later, on the bound texture: true when the
    // texture must change to it (and from now on counts as changed); false when it samples that way already.
    bool ChooseTextureFilter(bool nearest);

private:
    // With the texture bound: loads the rows of the store that differ from what the texture holds.
    void LoadChangedRows(int width, int height);
};

// ---- Program-wide state ----
extern DIRECTDRAW2* g_DDraw;
extern WindowRef g_ourWindow;
// Non-null while the emulation holds the game window in full screen.
extern void* QTRestoreState;

// Test seam at the platform boundary: the bits per pixel GetSurfaceDesc reports (32 unless changed), so
// that the display's handling of screens in other formats can be exercised. The pixel store stays 32-bit.
void DDSetReportedBitCountForTesting(uint32_t bitCount);

// Moves each time the emulation binds a texture (in whichever context is current), gives a texture name back
// to OpenGL or ends the main context. A context that remembers which name it has bound compares this count:
// once it moved, another texture may be bound, or the name may stand for another texture.
uint32_t DDGetTextureEpoch();

// Number of surface records alive (made and not yet deleted), for checks of the display's bookkeeping.
int DDGetLiveSurfaceCount();

// What the game window shows, for screenshots and checks: the size of its drawable in pixels (0 x 0
// without a main context), and a copy of a rectangle of it as words 0xFFRRGGBB, rows top to bottom
// (false without a main context).
void DDGetShownSize(int* width, int* height);
bool DDReadShownPixels(int x, int y, int width, int height, uint32_t* pixels);
// The picture the game window shows, taken from its viewport (the letterbox in full screen) and sampled
// to width x height words 0xFFRRGGBB, rows top to bottom; false without a main context or a viewport.
bool DDReadShownFrame(int width, int height, uint32_t* pixels);

// A callback run before the emulation's own OpenGL work (drawing, presenting, reading what is shown) and
// before a texture takes in pixels or goes: the 3D device, which keeps its drawing until it presents, draws
// what it kept first, so that all OpenGL work happens in the order it was asked for. One callback at a time;
// clearing with another `data` than the one set leaves it.
void DDSetBeforeOwnGLWork(void (*callback)(void* data), void* data);
void DDClearBeforeOwnGLWork(void* data);

// A blit into the game window that would draw and show exactly the frame the window shows already (the
// same source pixels, rectangles and options, nothing else swapped into the window since and the window
// system reporting no change) leaves the window as it is instead, as does the 3D device with such a frame.
// This makes the next frame drawn and shown all the same, for timing what a whole present costs.
void DDForgetShownFrame();
