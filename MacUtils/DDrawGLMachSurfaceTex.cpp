// DirectDraw over OpenGL: the DirectDraw object, surfaces over rectangle textures, and the surface blits.
#include "DDrawGLMachSurfaceTex.h"

#include "PlatformDisplay.h"
#include "PlatformGL.h"
#include "PlatformWindow.h"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

DIRECTDRAW2* g_DDraw = nullptr;
WindowRef g_ourWindow = nullptr;
void* QTRestoreState = nullptr;
OpaqueGrafPtr* g_CurrentPort = nullptr;

namespace
{
// The full-screen picture size asked for by SetDisplayMode, and the marker QTRestoreState points at.
int gFullScreenWidth = 0;
int gFullScreenHeight = 0;
int gFullScreenMarker = 0;

std::atomic<int> gLiveSurfaces{0};
uint32_t gReportedBitCount = 32;

// Every main context gets a new generation; a texture name from an older one is no longer valid.
uint32_t gContextGeneration = 1;

struct PendingTexture
{
    GLuint mName;
    uint32_t mGeneration;
};
std::mutex gPendingMutex;
std::vector<PendingTexture> gPendingTextures;

// Moves whenever the emulation binds a texture, a texture name goes back to OpenGL or a main context ends
// (see DDGetTextureEpoch).
std::atomic<uint32_t> gTextureEpoch{0};

// The count behind every surface's load stamp.
uint64_t gLoadStamp = 0;

void (*gBeforeOwnGLWork)(void*) = nullptr;
void* gBeforeOwnGLWorkData = nullptr;

void BeforeOwnGLWork()
{
    static bool running = false;
    if (gBeforeOwnGLWork == nullptr || running || !Platform::IsGLThread())
        return;
    running = true;
    gBeforeOwnGLWork(gBeforeOwnGLWorkData);
    running = false;
}

void DeleteTextureName(GLuint name)
{
    BeforeOwnGLWork();
    glDeleteTextures(1, &name);
    ++gTextureEpoch;
}

// to[i] = from[i] | 0xFF000000 for i < n: the copy of an opaque source, its top byte set.
void CopyOpaqueRow(uint32_t* to, const uint32_t* from, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 8 <= n; i += 8)
    {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(a, top));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 4), _mm_or_si128(b, top));
    }
#endif
    for (; i < n; ++i)
        to[i] = from[i] | 0xFF000000u;
}

void BindTexture(GLuint name)
{
    glBindTexture(GL_TEXTURE_RECTANGLE, name);
    ++gTextureEpoch;
}

// The platform's debugger break: a diagnostic, then execution goes on.
void DebuggerBreak(const char* what)
{
    std::fprintf(stderr, "DirectDraw: unsupported request: %s\n", what);
}

AGLContext MainContext()
{
    return g_DDraw != nullptr ? g_DDraw->mContext : nullptr;
}

// True when this thread may draw with the main context.
bool CanUseGL()
{
    return MainContext() != nullptr && Platform::IsGLThread();
}

void DeletePendingTextures()
{
    std::vector<PendingTexture> pending;
    {
        std::lock_guard<std::mutex> lock(gPendingMutex);
        pending.swap(gPendingTextures);
    }
    for (const PendingTexture& texture : pending)
        if (texture.mGeneration == gContextGeneration && glIsTexture(texture.mName))
            DeleteTextureName(texture.mName);
}

// Deletes a texture now when this thread has the main context, else at the next drawing on the main thread.
void DropTexture(GLuint name, uint32_t generation)
{
    if (name == 0 || generation != gContextGeneration)
        return;
    if (CanUseGL() && Platform::GetCurrentGLContext() != nullptr)
    {
        if (glIsTexture(name))
            DeleteTextureName(name);
        return;
    }
    std::lock_guard<std::mutex> lock(gPendingMutex);
    gPendingTextures.push_back({name, generation});
    // The surface that held it is going: nothing may rely on it as the one bound.
    ++gTextureEpoch;
}

void SetTextureParameters()
{
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// The game window's port (its coordinates) and the viewport of its drawable that shows the port.
struct WindowView
{
    int mPortWidth = 0;
    int mPortHeight = 0;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

WindowView ReadWindowView()
{
    WindowView view;
    Platform::GetWindowPortSize(g_ourWindow, &view.mPortWidth, &view.mPortHeight);
    Platform::GetWindowViewport(g_ourWindow, &view.mX, &view.mY, &view.mWidth, &view.mHeight);
    return view;
}

// The last blit drawn into the game window and swapped there at once (the software display's present),
// with what it drew from and how, and the window's shown epoch right after its swap.
struct ShownBlit
{
    const DIRECTDRAWSURFACE3* mSource = nullptr;
    uint64_t mSourceStamp = 0;
    Rect mDest{0, 0, 0, 0};
    float mSourceRect[4] = {0, 0, 0, 0};
    uint32_t mFlags = 0;
    float mOpacity = 0;
    bool mNearest = false;
    bool mReplace = false;
    WindowView mView;
    uint32_t mContextGeneration = 0;
    uint64_t mWindowEpoch = 0;

    bool operator==(const ShownBlit& other) const
    {
        return mSource == other.mSource && mSourceStamp == other.mSourceStamp &&
               std::memcmp(&mDest, &other.mDest, sizeof(mDest)) == 0 &&
               std::memcmp(mSourceRect, other.mSourceRect, sizeof(mSourceRect)) == 0 &&
               mFlags == other.mFlags && mOpacity == other.mOpacity && mNearest == other.mNearest &&
               mReplace == other.mReplace && mView.mPortWidth == other.mView.mPortWidth &&
               mView.mPortHeight == other.mView.mPortHeight && mView.mX == other.mView.mX &&
               mView.mY == other.mView.mY && mView.mWidth == other.mView.mWidth &&
               mView.mHeight == other.mView.mHeight && mContextGeneration == other.mContextGeneration &&
               mWindowEpoch == other.mWindowEpoch;
    }
};
bool gHaveShownBlit = false;
ShownBlit gShownBlit;

// Viewport and projection of the game window: the port's coordinates, origin top-left, y downwards, shown
// in the window's viewport (the letterbox in full screen).
void SetWindowProjection()
{
    const WindowView view = ReadWindowView();
    glViewport(view.mX, view.mY, view.mWidth, view.mHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, view.mPortWidth, view.mPortHeight, 0, -1, 1);
}

// True when drawing into `surface` maps one unit of its coordinates onto one pixel: an off-screen target's
// framebuffer always does, the game window when its viewport is not scaled (a window, not a letterbox).
bool DrawsPixelForPixel(const DIRECTDRAWSURFACE3* surface)
{
    if (surface->mRenderTarget != nullptr && surface->mRenderTarget->mFramebuffer != 0)
        return true;
    const WindowView view = ReadWindowView();
    return view.mWidth == view.mPortWidth && view.mHeight == view.mPortHeight;
}

// Makes the main context current and clears the black bars around a letterboxed picture in its back buffer.
void ClearLetterbox()
{
    if (g_ourWindow == nullptr || Platform::GetFullScreenWindow() != g_ourWindow)
        return;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    Platform::GetWindowViewport(g_ourWindow, &x, &y, &width, &height);
    Platform::GetGLDrawableSize(MainContext(), &drawableWidth, &drawableHeight);
    const int bars[4][4] = {{0, 0, drawableWidth, y},
                            {0, y + height, drawableWidth, drawableHeight - y - height},
                            {0, y, x, height},
                            {x + width, y, drawableWidth - x - width, height}};
    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    for (const auto& bar : bars)
    {
        if (bar[2] <= 0 || bar[3] <= 0)
            continue;
        glScissor(bar[0], bar[1], bar[2], bar[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

void SwapMain()
{
    AGLContext main = MainContext();
    if (main == nullptr)
        return;
    BeforeOwnGLWork();
    Platform::SwapGLBuffers(main);
    ClearLetterbox();
}

// Makes current the context that draws into `surface` and directs drawing at it: an off-screen target's
// framebuffer, else the game window's back buffer.
void UseTarget(DIRECTDRAWSURFACE3* surface)
{
    BeforeOwnGLWork();
    RenderTargetInfo* target = surface != nullptr ? surface->mRenderTarget : nullptr;
    Platform::SetCurrentGLContext(target != nullptr ? target->mContext : MainContext());
    DeletePendingTextures();
    if (target != nullptr && target->mFramebuffer != 0)
    {
        const int width = static_cast<int>(surface->mDesc.dwWidth);
        const int height = static_cast<int>(surface->mDesc.dwHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, target->mFramebuffer);
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Row 0 of the framebuffer is the picture's top row, as in every uploaded texture.
        glOrtho(0, width, 0, height, -1, 1);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SetWindowProjection();
}

void DrawTexturedQuad(float s0, float t0, float s1, float t1, float x0, float y0, float x1, float y1)
{
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(x0, y0);
    glTexCoord2f(s1, t0);
    glVertex2f(x1, y0);
    glTexCoord2f(s1, t1);
    glVertex2f(x1, y1);
    glTexCoord2f(s0, t1);
    glVertex2f(x0, y1);
    glEnd();
}

int16_t To16(int32_t value)
{
    return static_cast<int16_t>(value);
}

Rect ToWorkRect(const tagRECT* rect, const DIRECTDRAWSURFACE3* surface)
{
    if (rect == nullptr)
        return Rect{0, 0, To16(static_cast<int32_t>(surface->mDesc.dwHeight)),
                    To16(static_cast<int32_t>(surface->mDesc.dwWidth))};
    return Rect{To16(rect->top), To16(rect->left), To16(rect->bottom), To16(rect->right)};
}
} // namespace

// ---- DirectDraw object ----

DIRECTDRAW2::DIRECTDRAW2() : mFullScreen(0), mContext(nullptr)
{
    g_DDraw = this;
    // QTRestoreState is kept: a new object made while the window is full screen (a full-screen display
    // rebuilt as full screen) must still be able to return to the windowed placement saved first.
}

int32_t DIRECTDRAW2::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bpp, uint32_t refreshRate,
                                    uint32_t flags)
{
    mFullScreen = 1;
    int desktopWidth = 0;
    int desktopHeight = 0;
    if (!Platform::GetDesktopSize(&desktopWidth, &desktopHeight) || static_cast<int16_t>(width) <= 0 ||
        static_cast<int16_t>(height) <= 0)
        return E_FAIL;
    gFullScreenWidth = static_cast<int16_t>(width);
    gFullScreenHeight = static_cast<int16_t>(height);
    QTRestoreState = &gFullScreenMarker;
    // A window already full screen shows the new picture size at once.
    if (Platform::GetFullScreenWindow() != nullptr)
        Platform::EnterFullScreen(Platform::GetFullScreenWindow(), gFullScreenWidth, gFullScreenHeight);
    return DD_OK;
}

int32_t DIRECTDRAW2::RestoreDisplayMode()
{
    return RestoreDisplayModeGlobal();
}

int32_t DIRECTDRAW2::RestoreDisplayModeGlobal()
{
    if (QTRestoreState == nullptr)
        return DD_OK;
    QTRestoreState = nullptr;
    return Platform::LeaveFullScreen() ? DD_OK : E_FAIL;
}

int32_t DIRECTDRAW2::SetCooperativeLevel(WindowRef window, uint32_t flags)
{
    if ((flags & DDSCL_FULLSCREEN) == 0 || (flags & DDSCL_EXCLUSIVE) == 0 || window == nullptr)
        return DD_OK;
    int width = gFullScreenWidth;
    int height = gFullScreenHeight;
    if (QTRestoreState == nullptr)
        Platform::GetDesktopSize(&width, &height);
    Platform::EnterFullScreen(window, width, height);
    return DD_OK;
}

int32_t DIRECTDRAW2::CreateSurface(_DDSURFACEDESC* desc, DIRECTDRAWSURFACE3** surfaceOut, void* outer)
{
    DIRECTDRAWSURFACE3* surface = new DIRECTDRAWSURFACE3();
    *surfaceOut = surface;
    surface->mDesc = *desc;
    surface->mCaps = desc->ddsCaps.dwCaps;

    if (surface->mDesc.dwWidth == 0 || surface->mDesc.dwHeight == 0)
    {
        WindowRef front = (surface->mCaps & DDSCAPS_PRIMARYSURFACE) != 0
                              ? static_cast<WindowRef>(desc->lpSurface)
                              : g_ourWindow;
        if (front == nullptr && !Platform::Window::All().empty())
            front = Platform::Window::All().back();
        int width = 0;
        int height = 0;
        int desktopWidth = 0;
        int desktopHeight = 0;
        Platform::GetWindowPortSize(front, &width, &height);
        Platform::GetDesktopSize(&desktopWidth, &desktopHeight);
        surface->mDesc.dwWidth = std::min(static_cast<uint32_t>(width), static_cast<uint32_t>(desktopWidth));
        surface->mDesc.dwHeight =
            std::min(static_cast<uint32_t>(height), static_cast<uint32_t>(desktopHeight));
    }
    surface->mDesc.lPitch = static_cast<int32_t>(surface->mDesc.dwWidth * 4);

    Rect frame{0, 0, To16(static_cast<int32_t>(surface->mDesc.dwHeight)),
               To16(static_cast<int32_t>(surface->mDesc.dwWidth))};
    if ((surface->mCaps & DDSCAPS_PRIMARYSURFACE) != 0)
    {
        g_ourWindow = static_cast<WindowRef>(desc->lpSurface);
        if (!PreflightGL(mFullScreen != 0))
            return E_FAIL;
        structGLWindowInfo info;
        info.fAcceleratedMust = true;
        const int32_t attributes[] = {AGL_RGBA,        AGL_ALL_RENDERERS, AGL_DOUBLEBUFFER,
                                      AGL_ACCELERATED, AGL_NO_RECOVERY,   AGL_NONE};
        std::copy(std::begin(attributes), std::end(attributes), info.aglAttributes);
        info.fDraggable = mFullScreen == 0;
        if (BuildGLFromWindow(g_ourWindow, &mContext, &info, nullptr) != 0 || mContext == nullptr)
        {
            DestroyGLFromWindow(&mContext, &info);
            return E_FAIL;
        }
        ++gContextGeneration;
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_COLOR_MATERIAL);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glEnable(GL_BLEND);
        // A virtual display has no refresh to wait for; swapping without the wait is fine there.
        Platform::SetGLSwapInterval(1);
        SetWindowProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Platform::SwapGLBuffers(mContext);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glShadeModel(GL_SMOOTH);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_TEXTURE_RECTANGLE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

        surface->mCaps |= DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER;
    }
    surface->mFrameRect = frame;
    const size_t count = static_cast<size_t>(surface->mDesc.dwWidth) * surface->mDesc.dwHeight;
    surface->mPixels = static_cast<uint32_t*>(std::calloc(count == 0 ? 1 : count, sizeof(uint32_t)));
    if (surface->mPixels == nullptr)
        return DDERR_OUTOFMEMORY_ALLOC;
    surface->CreateFrame(&frame);

    if ((desc->ddsCaps.dwCaps & DDSCAPS_FLIP) != 0)
    {
        DIRECTDRAWSURFACE3* back = new DIRECTDRAWSURFACE3();
        surface->mAttached = back;
        back->mFrameRect = frame;
        back->mDesc = surface->mDesc;
        back->mPixels = static_cast<uint32_t*>(std::calloc(count == 0 ? 1 : count, sizeof(uint32_t)));
        if (back->mPixels == nullptr)
            return DDERR_OUTOFMEMORY_ALLOC;
        back->CreateFrame(&frame);
        back->mCaps = DDSCAPS_BACKBUFFER;
        surface->mCaps |= DDSCAPS_FRONTBUFFER;
    }
    return DD_OK;
}

int32_t DIRECTDRAW2::GetMonitorFrequency(uint32_t* frequencyOut)
{
    int hertz = 0;
    if (!Platform::GetDesktopRefreshRate(&hertz))
        return E_FAIL;
    *frequencyOut = static_cast<uint32_t>(hertz);
    return DD_OK;
}

int32_t DIRECTDRAW2::WaitForVerticalBlank(uint32_t flags, void* event)
{
    return DD_OK;
}

int32_t DIRECTDRAW2::FlipToGDISurface()
{
    return DD_OK;
}

int32_t DIRECTDRAW2::CreatePalette(uint32_t flags, PALETTEENTRY* entries, DIRECTDRAWPALETTE** paletteOut,
                                   void* outer)
{
    DebuggerBreak("CreatePalette");
    return E_FAIL;
}

// ---- Surface ----

DIRECTDRAWSURFACE3::DIRECTDRAWSURFACE3()
    : mRenderTarget(nullptr), mPixels(nullptr), mFrameRect{0, 0, 0, 0}, mTexture(0), mDesc{}, mDirty(0),
      mLoadedPixels(nullptr), mColorKeyEnabled(0), mColorKey(0), mOpaque(0), mAttached(nullptr), mCaps(0),
      mPort(nullptr), mTextureGeneration(0), mNearestFilter(false), mLoadStamp(0)
{
    ++gLiveSurfaces;
}

DIRECTDRAWSURFACE3::~DIRECTDRAWSURFACE3()
{
    Release();
    --gLiveSurfaces;
}

int32_t DIRECTDRAWSURFACE3::GetSurfaceDesc(_DDSURFACEDESC* desc)
{
    desc->dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_LPSURFACE | DDSD_PIXELFORMAT;
    desc->dwHeight = mDesc.dwHeight;
    desc->dwWidth = mDesc.dwWidth;
    desc->lPitch = mDesc.lPitch;
    desc->lpSurface = mPixels;
    desc->ddpfPixelFormat.dwRGBBitCount = gReportedBitCount;
    desc->ddpfPixelFormat.dwRGBAlphaBitMask = 0xFF000000u;
    desc->ddpfPixelFormat.dwRBitMask = 0x00FF0000u;
    desc->ddpfPixelFormat.dwGBitMask = 0x0000FF00u;
    desc->ddpfPixelFormat.dwBBitMask = 0x000000FFu;
    return DD_OK;
}

int32_t DIRECTDRAWSURFACE3::Lock(tagRECT* rect, _DDSURFACEDESC* desc, uint32_t flags, void* event)
{
    GetSurfaceDesc(desc);
    if (rect != nullptr)
        desc->lpSurface = reinterpret_cast<uint8_t*>(desc->lpSurface) +
                          static_cast<ptrdiff_t>(rect->top) * desc->lPitch +
                          static_cast<ptrdiff_t>(rect->left) * (desc->ddpfPixelFormat.dwRGBBitCount / 8);
    if (mRenderTarget != nullptr && mPixels != nullptr)
        std::memset(mPixels, 0, static_cast<size_t>(desc->lPitch) * desc->dwHeight);
    return DD_OK;
}

int32_t DIRECTDRAWSURFACE3::Unlock(void* pointer)
{
    if (mRenderTarget == nullptr)
    {
        mDirty = 1;
        return DD_OK;
    }
    if (!CanUseGL())
        return DD_OK;
    UseTarget(this);
    const int width = static_cast<int>(mDesc.dwWidth);
    const int height = static_cast<int>(mDesc.dwHeight);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glColor4f(1, 1, 1, 1);
    BindTexture(texture);
    SetTextureParameters();
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 mPixels);
    glFlush();
    DrawTexturedQuad(0, 0, static_cast<float>(width), static_cast<float>(height), 0, 0,
                     static_cast<float>(width), static_cast<float>(height));
    DeleteTextureName(texture);
    UseTarget(nullptr);
    return DD_OK;
}

int32_t DIRECTDRAWSURFACE3::GetAttachedSurface(_DDSCAPS* caps, DIRECTDRAWSURFACE3** surfaceOut)
{
    if (mAttached == nullptr)
        return DDERR_SURFACENOTATTACHED;
    *surfaceOut = mAttached;
    return DD_OK;
}

int32_t DIRECTDRAWSURFACE3::Flip(DIRECTDRAWSURFACE3* target, uint32_t flags)
{
    if ((mCaps & DDSCAPS_PRIMARYSURFACE) != 0 && CanUseGL())
        SwapMain();
    return DD_OK;
}

int32_t DIRECTDRAWSURFACE3::SetColorKey(uint32_t flags, _DDCOLORKEY* key)
{
    if (key->dwColorSpaceLowValue != key->dwColorSpaceHighValue || (flags & DDCKEY_DESTBLT) != 0)
        DebuggerBreak("SetColorKey with a colour range or a destination key");
    mColorKey = key->dwColorSpaceLowValue;
    mColorKeyEnabled = 1;
    return DD_OK;
}

int32_t DIRECTDRAWSURFACE3::SetPalette(DIRECTDRAWPALETTE* palette)
{
    return DD_OK;
}

int32_t DIRECTDRAWSURFACE3::GetDC(OpaqueGrafPtr** portOut)
{
    // The port reads the store's 0xAARRGGBB words as they are: nothing is rotated, so the surface keeps
    // its layout for every later reader.
    if (mPort == nullptr)
        mPort = new OpaqueGrafPtr{};
    mPort->baseAddr = mPixels;
    mPort->rowBytes = mDesc.lPitch;
    mPort->width = static_cast<int32_t>(mDesc.dwWidth);
    mPort->height = static_cast<int32_t>(mDesc.dwHeight);
    *portOut = mPort;
    g_CurrentPort = mPort;
    return DD_OK;
}

void DIRECTDRAWSURFACE3::CreateFrame(Rect* frame)
{
    const int width = frame->right - frame->left;
    const int height = frame->bottom - frame->top;
    // The texture is made by the first draw from the surface (LoadTexture), with the pixels the surface
    // holds then: a store filled after it was made (every picture) is loaded once, not once blank and again.
    mTexture = 0;
    mRenderTarget = nullptr;
    if ((mCaps & (DDSCAPS_RESERVED1 | DDSCAPS_PRIMARYSURFACE)) == 0)
        return;
    mRenderTarget = new RenderTargetInfo{};
    if ((mCaps & (DDSCAPS_PRIMARYSURFACE | DDSCAPS_BACKBUFFER)) != 0)
    {
        mRenderTarget->mContext = MainContext();
        mRenderTarget->mWindow = g_ourWindow;
        return;
    }
    // An off-screen target: a framebuffer of the main context whose colour is a rectangle texture, which
    // then shows the target in the main context as a blit source.
    GLuint framebuffer = 0;
    GLuint colour = 0;
    if (CanUseGL() && width > 0 && height > 0)
    {
        Platform::SetCurrentGLContext(MainContext());
        glGenTextures(1, &colour);
        BindTexture(colour);
        SetTextureParameters();
        glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, width, height, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_RECTANGLE, colour, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &framebuffer);
            DeleteTextureName(colour);
            framebuffer = 0;
        }
    }
    if (framebuffer == 0)
    {
        // Without a framebuffer the surface stays an ordinary one.
        delete mRenderTarget;
        mRenderTarget = nullptr;
        return;
    }
    mRenderTarget->mContext = MainContext();
    mRenderTarget->mFramebuffer = framebuffer;
    mRenderTarget->mTexture = colour;
    mRenderTarget->mTextureContext = MainContext();
    UseTarget(this);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    UseTarget(nullptr);
}

void DIRECTDRAWSURFACE3::LoadTexture()
{
    if (mTexture != 0 && mTextureGeneration != gContextGeneration)
        mTexture = 0;
    const int width = static_cast<int>(mDesc.dwWidth);
    const int height = static_cast<int>(mDesc.dwHeight);
    if (mTexture == 0 || mDirty != 0)
        BeforeOwnGLWork();
    if (mTexture == 0)
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        mTexture = texture;
        mTextureGeneration = gContextGeneration;
        BindTexture(mTexture);
        SetTextureParameters();
        mNearestFilter = false;
        glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     mPixels);
        mLoadStamp = ++gLoadStamp;
        delete[] mLoadedPixels;
        mLoadedPixels = nullptr;
        mDirty = 0;
        return;
    }
    BindTexture(mTexture);
    if (mDirty == 0)
        return;
    SetTextureParameters();
    mNearestFilter = false;
    LoadChangedRows(width, height);
    mDirty = 0;
}

// A frame of a screen left alone is mostly, often wholly, the frame before: the rows from the first to the
// last that differ from the texture's are loaded (none when no row does), the rest stay as they are.
void DIRECTDRAWSURFACE3::LoadChangedRows(int width, int height)
{
    const size_t rowWords = static_cast<size_t>(width);
    const size_t words = rowWords * static_cast<size_t>(height);
    if (mLoadedPixels == nullptr)
    {
        glTexSubImage2D(GL_TEXTURE_RECTANGLE, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        mPixels);
        mLoadStamp = ++gLoadStamp;
        mLoadedPixels = new (std::nothrow) uint32_t[words == 0 ? 1 : words];
        if (mLoadedPixels != nullptr)
            std::memcpy(mLoadedPixels, mPixels, words * sizeof(uint32_t));
        return;
    }
    auto same = [&](int row)
    {
        const size_t at = static_cast<size_t>(row) * rowWords;
        return std::memcmp(mPixels + at, mLoadedPixels + at, rowWords * sizeof(uint32_t)) == 0;
    };
    int first = 0;
    while (first < height && same(first))
        ++first;
    if (first == height)
        return;
    int last = height - 1;
    while (same(last)) // stops at first at the latest, which differs
        --last;
    const size_t at = static_cast<size_t>(first) * rowWords;
    const int rows = last - first + 1;
    std::memcpy(mLoadedPixels + at, mPixels + at, static_cast<size_t>(rows) * rowWords * sizeof(uint32_t));
    glTexSubImage2D(GL_TEXTURE_RECTANGLE, 0, 0, first, width, rows, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    mPixels + at);
    mLoadStamp = ++gLoadStamp;
}

void DDForgetShownFrame()
{
    // As if the window system had reported a change: the software display's present and the 3D device's
    // both draw and swap their next frame.
    gHaveShownBlit = false;
    if (g_ourWindow != nullptr)
        g_ourWindow->NoteShownChanged();
}

void DDSetBeforeOwnGLWork(void (*callback)(void* data), void* data)
{
    gBeforeOwnGLWork = callback;
    gBeforeOwnGLWorkData = data;
}

void DDClearBeforeOwnGLWork(void* data)
{
    if (gBeforeOwnGLWorkData != data)
        return;
    gBeforeOwnGLWork = nullptr;
    gBeforeOwnGLWorkData = nullptr;
}

bool DIRECTDRAWSURFACE3::ChooseTextureFilter(bool nearest)
{
    if (mTexture == 0 || nearest == mNearestFilter)
        return false;
    mNearestFilter = nearest;
    return true;
}

void DIRECTDRAWSURFACE3::SetTextureFilter(bool nearest)
{
    if (mTexture == 0 || nearest == mNearestFilter)
        return;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, filter);
    mNearestFilter = nearest;
}

bool DIRECTDRAWSURFACE3::IsTextureLoaded() const
{
    return mTexture != 0 && mTextureGeneration == gContextGeneration && mDirty == 0;
}

void DIRECTDRAWSURFACE3::Release()
{
    if (mRenderTarget != nullptr)
    {
        RenderTargetInfo* target = mRenderTarget;
        mRenderTarget = nullptr;
        if (target->mFramebuffer != 0)
        {
            if (CanUseGL())
            {
                Platform::SetCurrentGLContext(MainContext());
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glDeleteFramebuffers(1, &target->mFramebuffer);
            }
            DropTexture(target->mTexture, gContextGeneration);
        }
        else if (target->mContext != nullptr && (mCaps & DDSCAPS_PRIMARYSURFACE) != 0)
        {
            // The window surface's record names the main context: releasing the surface ends it and keeps
            // the game window.
            if (target->mTexture != 0 && Platform::GetCurrentGLContext() != nullptr)
                DeleteTextureName(target->mTexture);
            if (g_DDraw != nullptr && g_DDraw->mContext == target->mContext)
            {
                DropTexture(mTexture, mTextureGeneration);
                mTexture = 0;
                DeletePendingTextures();
                g_DDraw->mContext = nullptr;
            }
            Platform::DestroyGLContext(target->mContext);
            ++gContextGeneration;
            ++gTextureEpoch;
        }
        delete target;
    }
    DropTexture(mTexture, mTextureGeneration);
    mTexture = 0;
    delete[] mLoadedPixels;
    mLoadedPixels = nullptr;
    std::free(mPixels);
    mPixels = nullptr;
    if (g_CurrentPort == mPort)
        g_CurrentPort = nullptr;
    delete mPort;
    mPort = nullptr;
}

int32_t DIRECTDRAWSURFACE3::Blt(tagRECT* destRect, DIRECTDRAWSURFACE3* src, tagRECT* srcRect, uint32_t flags,
                                _DDBLTFX* fx)
{
    return NewBlt(destRect, src, srcRect, flags, fx);
}

// ---- Blits ----

int32_t DIRECTDRAWSURFACE3::NewBlt(tagRECT* destRect, DIRECTDRAWSURFACE3* src, tagRECT* srcRect,
                                   uint32_t flags, _DDBLTFX* fx)
{
    Rect d = ToWorkRect(destRect, this);
    Rect s = src != nullptr ? ToWorkRect(srcRect, src) : Rect{0, 0, 0, 0};
    if (d.bottom > mFrameRect.bottom && src != nullptr && d.bottom - d.top == s.bottom - s.top)
    {
        const int excess = d.bottom - mFrameRect.bottom;
        d.bottom = static_cast<int16_t>(d.bottom - excess);
        s.bottom = static_cast<int16_t>(s.bottom - excess);
    }
    const bool drawWithGL = (mCaps & DDSCAPS_BACKBUFFER) != 0 || mRenderTarget != nullptr;
    const int width = static_cast<int>(mDesc.dwWidth);

    if ((flags & (DDBLT_COLORFILL | DDBLT_ROP)) != 0)
    {
        uint32_t colour = 0;
        if ((flags & DDBLT_COLORFILL) != 0)
            colour = fx->dwFillColor;
        else if (fx->dwROP == WHITENESS)
            colour = 0xFFFFFFFFu;
        if ((flags & DDBLT_ALPHADEST) != 0)
            colour = (colour & 0x00FFFFFFu) | (fx->dwAlphaDestConst << 24);
        if (drawWithGL)
        {
            if (!CanUseGL())
                return DD_OK;
            UseTarget(this);
            const uint32_t alpha = colour >> 24;
            glColor4f(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                      (colour & 0xFF) / 255.0f, alpha == 0 ? 1.0f : alpha / 255.0f);
            // A fill draws without a texture.
            BindTexture(0);
            glDisable(GL_TEXTURE_RECTANGLE);
            glBegin(GL_QUADS);
            glVertex2f(d.left, d.top);
            glVertex2f(d.left, d.bottom);
            glVertex2f(d.right, d.bottom);
            glVertex2f(d.right, d.top);
            glEnd();
            glEnable(GL_TEXTURE_RECTANGLE);
            if ((mCaps & DDSCAPS_PRIMARYSURFACE) != 0)
                SwapMain();
            return DD_OK;
        }
        if (destRect == nullptr)
            std::fill(mPixels, mPixels + static_cast<size_t>(width) * mDesc.dwHeight, colour);
        else
            for (int32_t row = destRect->top; row < destRect->bottom; ++row)
                for (int32_t col = destRect->left; col < destRect->right; ++col)
                    mPixels[static_cast<size_t>(row) * width + col] = colour;
        mDirty = 1;
        return DD_OK;
    }
    if (src == nullptr)
        return DD_OK;

    if (drawWithGL)
    {
        if (!CanUseGL())
            return DD_OK;
        UseTarget(this);
        bool fromWindow = false;
        if (src->mRenderTarget != nullptr)
        {
            RenderTargetInfo* source = src->mRenderTarget;
            if (src->mDirty != 0)
                DebuggerBreak("blit from a render target with unflushed writes");
            if (source->mFramebuffer == 0)
            {
                // The window as a source: its back buffer, as the port shows it, copied into the record's
                // texture (bottom row first).
                fromWindow = true;
                if (source->mTexture == 0)
                {
                    glGenTextures(1, &source->mTexture);
                    source->mTextureContext = nullptr;
                }
                int x = 0;
                int y = 0;
                int viewWidth = 0;
                int viewHeight = 0;
                Platform::GetWindowViewport(g_ourWindow, &x, &y, &viewWidth, &viewHeight);
                BindTexture(source->mTexture);
                SetTextureParameters();
                glReadBuffer(GL_BACK);
                glCopyTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, x, y, viewWidth, viewHeight, 0);
            }
            BindTexture(source->mTexture);
        }
        else
        {
            // A rectangle copied at its own size onto unscaled pixels puts every pixel's centre on a texel's
            // centre, where linear filtering gives the texel itself: the nearest sample gives the same pixels
            // at a fraction of the cost (the software display path's whole-frame present is such a copy).
            src->LoadTexture();
            src->SetTextureFilter(d.right - d.left == s.right - s.left &&
                                  d.bottom - d.top == s.bottom - s.top && DrawsPixelForPixel(this));
        }
        const float opacity = (flags & DDBLT_ALPHADEST) != 0 ? fx->dwAlphaDestConst / 255.0f : 1.0f;
        glColor4f(1, 1, 1, opacity);
        if ((flags & DDBLT_VMIRROR) != 0)
            std::swap(d.top, d.bottom);
        float s0 = s.left;
        float s1 = s.right;
        float t0 = s.top;
        float t1 = s.bottom;
        if (fromWindow)
        {
            const WindowView view = ReadWindowView();
            const float scaleX = view.mPortWidth > 0
                                     ? static_cast<float>(view.mWidth) / static_cast<float>(view.mPortWidth)
                                     : 1.0f;
            const float scaleY = view.mPortHeight > 0
                                     ? static_cast<float>(view.mHeight) / static_cast<float>(view.mPortHeight)
                                     : 1.0f;
            s0 *= scaleX;
            s1 *= scaleX;
            t0 = (static_cast<float>(view.mPortHeight) - t0) * scaleY;
            t1 = (static_cast<float>(view.mPortHeight) - t1) * scaleY;
        }
        // A source without alpha replaces what it covers, unless a fade or a colour key asks for blending.
        const bool replace = src->mOpaque != 0 && (flags & (DDBLT_ALPHADEST | DDBLT_KEYSRC)) == 0;
        const bool showsAtOnce = mRenderTarget != nullptr && mRenderTarget->mFramebuffer == 0 &&
                                 (mCaps & DDSCAPS_PRIMARYSURFACE) != 0;
        // A blit into the window is swapped there at once. When it would show the very frame the window
        // shows (the software display presenting a screen on which nothing moved), the window keeps it.
        Platform::Window* window = showsAtOnce && !fromWindow && src->mRenderTarget == nullptr
                                       ? Platform::GetGLContextWindow(MainContext())
                                       : nullptr;
        ShownBlit blit;
        if (window != nullptr)
        {
            blit.mSource = src;
            blit.mSourceStamp = src->mLoadStamp;
            blit.mDest = d;
            blit.mSourceRect[0] = s0;
            blit.mSourceRect[1] = t0;
            blit.mSourceRect[2] = s1;
            blit.mSourceRect[3] = t1;
            blit.mFlags = flags;
            blit.mOpacity = opacity;
            blit.mNearest = src->mNearestFilter;
            blit.mReplace = replace;
            blit.mView = ReadWindowView();
            blit.mContextGeneration = gContextGeneration;
            blit.mWindowEpoch = window->GetShownEpoch();
            if (gHaveShownBlit && blit == gShownBlit)
            {
                Platform::KeepShownFrame(MainContext());
                return DD_OK;
            }
        }
        if (replace)
            glDisable(GL_BLEND);
        DrawTexturedQuad(s0, t0, s1, t1, d.left, d.top, d.right, d.bottom);
        if (replace)
            glEnable(GL_BLEND);
        if (showsAtOnce)
        {
            SwapMain();
            gHaveShownBlit = window != nullptr;
            if (window != nullptr)
            {
                blit.mWindowEpoch = window->GetShownEpoch();
                gShownBlit = blit;
            }
        }
        return DD_OK;
    }

    // Software copy into an ordinary surface: an opaque source is copied with its top byte set, any other is
    // blended byte by byte on its alpha byte. Rectangles of one size copy pixel for pixel; a destination of
    // another size takes the nearest source sample of each of its pixels (the stretched surface blit of a
    // display image), kept inside the destination surface.
    const int srcWidth = static_cast<int>(src->mDesc.dwWidth);
    const bool keyed = (flags & DDBLT_KEYSRC) != 0 && src->mColorKeyEnabled != 0;
    const bool mirror = (flags & DDBLT_VMIRROR) != 0;
    auto put = [&](uint32_t* to, uint32_t word)
    {
        if (keyed && word == src->mColorKey)
            return;
        if (src->mOpaque != 0)
        {
            *to = word | 0xFF000000u;
            return;
        }
        const uint32_t alpha = word >> 24;
        if (alpha == 0)
            return;
        const uint32_t inverse = (256 - alpha) & 0xFF;
        uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8)
        {
            const uint32_t sourceByte = (word >> shift) & 0xFF;
            const uint32_t destByte = (*to >> shift) & 0xFF;
            result |= (((destByte * inverse + sourceByte * alpha) >> 8) & 0xFF) << shift;
        }
        *to = result;
    };
    const int sourceWidth = s.right - s.left;
    const int sourceHeight = s.bottom - s.top;
    const int destWidth = d.right - d.left;
    const int destHeight = d.bottom - d.top;
    if (destWidth > 0 && destHeight > 0 && (destWidth != sourceWidth || destHeight != sourceHeight))
    {
        const int height = static_cast<int>(mDesc.dwHeight);
        for (int r = std::max(0, -d.top); r < destHeight && d.top + r < height; ++r)
        {
            const int step = static_cast<int>(static_cast<int64_t>(r) * sourceHeight / destHeight);
            const int sourceRow = mirror ? s.bottom - 1 - step : s.top + step;
            const uint32_t* from = src->mPixels + static_cast<ptrdiff_t>(sourceRow) * srcWidth;
            uint32_t* to = mPixels + static_cast<ptrdiff_t>(d.top + r) * width;
            for (int c = std::max(0, -d.left); c < destWidth && d.left + c < width; ++c)
                put(to + d.left + c,
                    from[s.left + static_cast<int>(static_cast<int64_t>(c) * sourceWidth / destWidth)]);
        }
        mDirty = 1;
        return DD_OK;
    }
    // An opaque source without a colour key is copied row by row at the speed of a memory copy (a surface
    // onto itself keeps the pixel-by-pixel order).
    const bool opaqueRows = src->mOpaque != 0 && !keyed && src != this;
    if (opaqueRows && !mirror && sourceWidth == width && sourceWidth == srcWidth && s.left == 0 &&
        d.left == 0)
    {
        // Whole rows on both sides: one run over all of them.
        CopyOpaqueRow(mPixels + static_cast<ptrdiff_t>(d.top) * width,
                      src->mPixels + static_cast<ptrdiff_t>(s.top) * srcWidth,
                      sourceWidth * (s.bottom - s.top));
        mDirty = 1;
        return DD_OK;
    }
    int destRow = d.top;
    for (int row = s.top; row < s.bottom; ++row, ++destRow)
    {
        const int sourceRow = mirror ? s.bottom - 1 - (row - s.top) : row;
        const uint32_t* from = src->mPixels + static_cast<ptrdiff_t>(sourceRow) * srcWidth + s.left;
        uint32_t* to = mPixels + static_cast<ptrdiff_t>(destRow) * width + d.left;
        if (opaqueRows)
            CopyOpaqueRow(to, from, sourceWidth);
        else
            for (int col = 0; col < sourceWidth; ++col)
                put(to + col, from[col]);
    }
    mDirty = 1;
    return DD_OK;
}

// ---- Reading what is shown ----

void DDSetReportedBitCountForTesting(uint32_t bitCount)
{
    gReportedBitCount = bitCount;
}

uint32_t DDGetTextureEpoch()
{
    return gTextureEpoch;
}

int DDGetLiveSurfaceCount()
{
    return gLiveSurfaces;
}

void DDGetShownSize(int* width, int* height)
{
    Platform::GetGLDrawableSize(MainContext(), width, height);
}

bool DDReadShownPixels(int x, int y, int width, int height, uint32_t* pixels)
{
    if (!CanUseGL())
        return false;
    return Platform::ReadShownPixels(MainContext(), x, y, width, height, pixels);
}

bool DDReadShownFrame(int width, int height, uint32_t* pixels)
{
    if (!CanUseGL() || width <= 0 || height <= 0)
        return false;
    int viewX = 0;
    int viewY = 0;
    int viewWidth = 0;
    int viewHeight = 0;
    Platform::GetWindowViewport(g_ourWindow, &viewX, &viewY, &viewWidth, &viewHeight);
    int drawableWidth = 0;
    int drawableHeight = 0;
    Platform::GetGLDrawableSize(MainContext(), &drawableWidth, &drawableHeight);
    if (viewWidth <= 0 || viewHeight <= 0)
        return false;
    const int top = drawableHeight - viewY - viewHeight;
    if (viewWidth == width && viewHeight == height)
        return Platform::ReadShownPixels(MainContext(), viewX, top, width, height, pixels);
    std::vector<uint32_t> shown(static_cast<size_t>(viewWidth) * static_cast<size_t>(viewHeight));
    if (!Platform::ReadShownPixels(MainContext(), viewX, top, viewWidth, viewHeight, shown.data()))
        return false;
    // Nearest sample at each target pixel's centre.
    for (int row = 0; row < height; ++row)
    {
        const long sourceRow = (2L * row + 1) * viewHeight / (2L * height);
        for (int col = 0; col < width; ++col)
        {
            const long sourceCol = (2L * col + 1) * viewWidth / (2L * width);
            pixels[static_cast<size_t>(row) * width + col] = shown[sourceRow * viewWidth + sourceCol];
        }
    }
    return true;
}
