// IDirect3DDevice8: the Direct3D 8 device of the port layer, drawing in OpenGL immediate mode on a context of
// its own on the game window, with the records, states and results its client uses.
//
// Vertices. The client sends _D3DTLVERTEX records with the vertex format 0x1C4 (position with rhw, diffuse,
// specular, one texture coordinate pair): 32 bytes each, colours as words 0xAARRGGBB, positions in pixels of
// the requested picture (origin top left, y downwards), texture coordinates 0..1 across the bound texture.
//
// Textures are the rectangle textures of DirectDraw surfaces; the device's context shares texture names with
// the DirectDraw object's main context, so surfaces made and released through DirectDraw stay valid here.
//
// Threads. Every operation runs on the main thread. Clear, Present, SetRenderState, SetViewport,
// DrawPrimitiveUP, SetTexture and SetBlendFunction enter the one critical region and make the device's
// context current before any OpenGL call; Reset, SetTextureStageState, SetVertexShader, BeginScene and
// EndScene do not take the region.
//
// After a Reset that failed (no pixel format, no context) the device refuses every drawing operation with
// D3DERR_INVALID_DEVICE until a Reset succeeds.
#pragma once

#include <cstdint>
#include <mutex>

#include "DDrawGLMachSurfaceTex.h"
#include "DeviceCommands.h"
#include "SetupGL.h"

typedef Platform::Window OpaqueWindowPtr;

// ---- Results ----
constexpr int32_t D3D_OK = 0;
constexpr int32_t D3DERR_INVALID_DEVICE = static_cast<int32_t>(0xFA0002C1u);

// ---- Vertex format bits ----
enum : uint32_t
{
    D3DFVF_XYZ = 0x002,
    D3DFVF_XYZRHW = 0x004,
    D3DFVF_NORMAL = 0x010,
    D3DFVF_DIFFUSE = 0x040,
    D3DFVF_SPECULAR = 0x080,
    D3DFVF_TEX1 = 0x100,
};

enum _D3DPRIMITIVETYPE : uint32_t
{
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

enum _D3DRENDERSTATETYPE : uint32_t
{
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_DITHERENABLE = 26,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_STENCILENABLE = 52,
    D3DRS_STENCILPASS = 55,
    D3DRS_STENCILFUNC = 56,
    D3DRS_STENCILREF = 57,
    D3DRS_CLIPPING = 136,
    D3DRS_LIGHTING = 137,
    D3DRS_COLORVERTEX = 141,
    D3DRS_LOCALVIEWER = 142,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_DIFFUSEMATERIALSOURCE = 145,
    D3DRS_POINTSIZE = 154,
    D3DRS_POINTSPRITEENABLE = 156,
    D3DRS_POINTSCALEENABLE = 157,
    D3DRS_COLORWRITEENABLE = 168,
    D3DRS_BLENDOP = 171,
};

enum _D3DTEXTURESTAGESTATETYPE : uint32_t
{
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
};

// Values of the states above.
enum : uint32_t
{
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTCOLOR = 9,
    D3DCULL_NONE = 1,
    D3DCMP_LESS = 2,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_ALWAYS = 8,
    D3DSTENCILOP_KEEP = 1,
    D3DSTENCILOP_REPLACE = 3,
    D3DTA_DIFFUSE = 0,
    D3DTA_CURRENT = 1,
    D3DTA_TEXTURE = 2,
    D3DTA_TFACTOR = 3,
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_BLENDTEXTUREALPHA = 13,
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_CLAMP = 3,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DCLEAR_TARGET = 1,
    D3DCLEAR_ZBUFFER = 2,
    D3DCLEAR_STENCIL = 4,
};

// ---- Records ----
// The caller zero-fills it; only the back-buffer size, the window and the windowed flag are read.
struct D3DPRESENT_PARAMETERS
{
    uint32_t BackBufferWidth;
    uint32_t BackBufferHeight;
    uint32_t BackBufferFormat;
    uint32_t BackBufferCount;
    uint32_t MultiSampleType;
    uint32_t SwapEffect;
    OpaqueWindowPtr* hDeviceWindow;
    int32_t Windowed;
    int32_t EnableAutoDepthStencil;
    uint32_t AutoDepthStencilFormat;
    uint32_t Flags;
    uint32_t FullScreen_RefreshRateInHz;
    uint32_t FullScreen_PresentationInterval;
};

struct _D3DVIEWPORT8
{
    uint32_t X;
    uint32_t Y;
    uint32_t Width;
    uint32_t Height;
    float MinZ;
    float MaxZ;
};

// The transformed and lit vertex: 32 bytes.
struct _D3DTLVERTEX
{
    float sx;
    float sy;
    float sz;
    float rhw;
    uint32_t color;    // 0xAARRGGBB
    uint32_t specular; // 0xAARRGGBB
    float tu;
    float tv;
};
static_assert(sizeof(_D3DTLVERTEX) == 32, "a vertex of format 0x1C4 is 32 bytes");

// Accepted by Clear and ignored.
struct D3DRECT
{
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
};

class IDirect3DDevice8
{
public:
    uint32_t mVertexFormat;
    OpaqueWindowPtr* mWindow;
    uint32_t mStencilFail;
    uint32_t mStencilZFail;
    uint32_t mStencilPass;
    uint32_t mStencilFunc;
    int32_t mStencilRef;
    uint32_t mStencilMask;
    uint32_t mBlendSrc;
    uint32_t mBlendDest;
    uint32_t mAlphaFunc;
    float mAlphaRef;
    uint32_t mColorArg1;
    uint32_t mColorArg2;
    uint32_t mAlphaArg1;
    uint32_t mAlphaArg2;
    bool mBlendEnabled; // GL_BLEND as the render states left it
    bool mLightingEnabled;
    int32_t mTextureWidth;
    int32_t mTextureHeight;
    AGLContext mAGLContext;
    uint32_t mTextureTarget;
    bool mUsable; // the last Reset made a context; drawing is refused otherwise
    // The texture name bound on the device's context, known while mBindingKnown, and the DirectDraw texture
    // epoch of the moment it was bound. Binding again costs a pipeline flush on contexts that share
    // textures, so a texture that is already bound and loaded is not bound again.
    bool mBindingKnown;
    uint32_t mBoundTexture;
    uint32_t mBoundEpoch;
    DIRECTDRAWSURFACE3* mBoundSurface; // the surface of mBoundTexture while the binding is known; else null
    // The viewport shows the projection one to one (a window, not a scaled full screen): a draw whose
    // texture coordinates are its pixel positions moved by whole texels samples every texel at its centre,
    // where nearest sampling gives what linear filtering gives at a fraction of the cost.
    bool mPixelExact;
    // The device's OpenGL work since the last present, drawn when the frame is presented (or earlier, when
    // the DirectDraw emulation is about to do OpenGL work of its own or change a texture).
    DeviceCommands mCommands;
    // The last frame presented whole by the device, and the window's shown epoch right after its swap.
    DeviceCommands::Frame mShownFrame;
    bool mHaveShownFrame;
    uint64_t mShownEpoch;
    // Something other than the device's commands touched OpenGL since the last present.
    bool mFrameTouched;

    // The one region for all OpenGL work of the device; re-enterable by its holder.
    static std::recursive_mutex g_critical_region;

    IDirect3DDevice8();
    // Destroys the device's context; the textures it shares with the main context stay.
    ~IDirect3DDevice8();
    IDirect3DDevice8(const IDirect3DDevice8&) = delete;
    IDirect3DDevice8& operator=(const IDirect3DDevice8&) = delete;

    // Screen mode, window, a new context (sharing textures with the old one, or with the main context),
    // OpenGL defaults and the projection of the requested size. 0; -1 without a pixel format (no window);
    // -2 when no context could be made.
    int32_t Reset(D3DPRESENT_PARAMETERS* params);
    // Clears the whole drawable; the rectangles are ignored.
    int32_t Clear(unsigned long count, const D3DRECT* rects, unsigned long flags, unsigned long color,
                  float z, unsigned long stencil);
    int32_t BeginScene();
    int32_t EndScene();
    // Shows the back buffer; the arguments are ignored.
    int32_t Present(const tagRECT* srcRect, const tagRECT* destRect, OpaqueWindowPtr* window,
                    const void* dirtyRegion);
    int32_t SetRenderState(_D3DRENDERSTATETYPE state, unsigned long value);
    int32_t SetTextureStageState(unsigned long stage, _D3DTEXTURESTAGESTATETYPE state, unsigned long value);
    int32_t SetVertexShader(unsigned long vertexFormat);
    int32_t SetViewport(const _D3DVIEWPORT8* viewport);
    // Reads `count` primitives of vertices in mVertexFormat from data; -1 for a type outside 1..6.
    int32_t DrawPrimitiveUP(_D3DPRIMITIVETYPE type, unsigned long count, const void* data,
                            unsigned long stride);
    // Binds the surface's texture (loading its pixels when they changed), or unbinds with null.
    int32_t SetTexture(unsigned long stage, DIRECTDRAWSURFACE3* surface);

    // OpenGL blend factors set directly on the device's context (the draw modes of the 3D path).
    int32_t SetBlendFunction(uint32_t src, uint32_t dest);
    // The OpenGL maximum texture size of the device's context; 0 without a context.
    int GetMaxTextureSize();
    // True on the thread that may draw: the loading thread must not.
    static bool IsDrawingThread();

    // Test seams: the next `count` DrawPrimitiveUP calls fail with `result`; the next Reset cannot make a
    // context.
    static void FailDrawsForTesting(int count, int32_t result);
    static void FailNextContextForTesting();

    // Draws the commands kept so far, on the device's context, and leaves the current context as it was.
    void DrawKeptCommands();

private:
    bool Enter();
    void Leave();
};
