// The Direct3D 8 device over OpenGL immediate mode: reset, states, clearing, drawing and presenting.
#include "MacDirect3DDevice.h"

#include "MacWindow.h"
#include "PlatformDisplay.h"
#include "PlatformGL.h"
#include "PlatformVideo.h"
#include "PlatformWindow.h"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <cmath>
#include <cstring>

std::recursive_mutex IDirect3DDevice8::g_critical_region;

namespace
{
int gFailDrawCount = 0;
int32_t gFailDrawResult = 0;
bool gFailNextContext = false;
// What QTRestoreState points at while the device holds the window in full screen.
int gDeviceFullScreenMarker = 0;

uint32_t BlendFactor(unsigned long value, uint32_t previous)
{
    switch (value)
    {
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    default:
        return previous;
    }
}

bool TranslateArgument(unsigned long value, uint32_t* field)
{
    switch (value)
    {
    case D3DTA_DIFFUSE:
        *field = GL_PRIMARY_COLOR;
        return true;
    case D3DTA_CURRENT:
        *field = GL_PREVIOUS;
        return true;
    case D3DTA_TEXTURE:
        *field = GL_TEXTURE;
        return true;
    case D3DTA_TFACTOR:
        *field = GL_CONSTANT;
        return true;
    default:
        return false;
    }
}

// Configures the colour (alpha false) or alpha side of the texture combiner.
void SetCombiner(DeviceCommands& commands, unsigned long op, bool alpha, uint32_t arg1, uint32_t arg2)
{
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    const GLenum source0 = alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB;
    const GLenum source1 = alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB;
    const GLenum source2 = alpha ? GL_SOURCE2_ALPHA : GL_SOURCE2_RGB;
    const GLenum operand0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
    const GLenum operand1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
    const GLenum operand2 = alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB;
    GLenum function = 0;
    GLenum s0 = 0;
    GLenum s1 = 0;
    GLenum s2 = 0;
    switch (op)
    {
    case D3DTOP_DISABLE:
        function = GL_REPLACE;
        s0 = GL_PREVIOUS;
        break;
    case D3DTOP_SELECTARG2:
        function = GL_REPLACE;
        s0 = arg2;
        break;
    case D3DTOP_MODULATE:
        function = GL_MODULATE;
        s0 = arg1;
        s1 = arg2;
        break;
    case D3DTOP_BLENDTEXTUREALPHA:
        function = GL_INTERPOLATE;
        s0 = arg1;
        s1 = arg2;
        s2 = GL_TEXTURE;
        break;
    default:
        return;
    }
    commands.TexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
    commands.TexEnv(combine, static_cast<GLint>(function));
    commands.TexEnv(source0, static_cast<GLint>(s0));
    commands.TexEnv(operand0, static_cast<GLint>(operand));
    if (s1 != 0)
    {
        commands.TexEnv(source1, static_cast<GLint>(s1));
        commands.TexEnv(operand1, static_cast<GLint>(operand));
    }
    if (s2 != 0)
    {
        commands.TexEnv(source2, static_cast<GLint>(s2));
        commands.TexEnv(operand2, GL_SRC_ALPHA);
    }
    if (alpha)
        commands.TexEnvFloat(GL_ALPHA_SCALE, 1.0f);
    else
        commands.TexEnvFloat(GL_RGB_SCALE, 1.0f);
}
// True when every vertex has a diffuse colour whose alpha is 255.
bool VerticesOpaque(const unsigned char* data, unsigned long vertices, uint32_t format)
{
    if ((format & D3DFVF_DIFFUSE) == 0 || vertices == 0)
        return false;
    const size_t offset = DeviceCommands::VertexOffset(format, D3DFVF_DIFFUSE);
    const size_t stride = DeviceCommands::VertexSize(format);
    for (unsigned long i = 0; i < vertices; ++i)
    {
        uint32_t word = 0;
        std::memcpy(&word, data + i * stride + offset, sizeof(word));
        if ((word >> 24) != 0xFF)
            return false;
    }
    return true;
}

// True for a combiner input whose alpha is 1 wherever the texture's and the vertices' alphas are.
bool AlphaFollowsInputs(uint32_t argument)
{
    return argument == GL_TEXTURE || argument == GL_PRIMARY_COLOR || argument == GL_PREVIOUS;
}

// True when every vertex's texture coordinate, in texels, is its position moved by the same whole number
// of texels in each direction (within a small fraction of a texel) and no vertex has perspective.
bool TexelsFollowPixels(const unsigned char* data, unsigned long vertices, uint32_t format,
                        float textureWidth, float textureHeight)
{
    constexpr float kTolerance = 1.0f / 1024.0f;
    if ((format & D3DFVF_XYZRHW) == 0 || (format & D3DFVF_TEX1) == 0 || vertices == 0)
        return false;
    const size_t uvOffset = DeviceCommands::VertexOffset(format, D3DFVF_TEX1);
    const size_t stride = DeviceCommands::VertexSize(format);
    float shiftX = 0.0f;
    float shiftY = 0.0f;
    for (unsigned long i = 0; i < vertices; ++i)
    {
        const unsigned char* vertex = data + i * stride;
        float position[4];
        float uv[2];
        std::memcpy(position, vertex, sizeof(position));
        std::memcpy(uv, vertex + uvOffset, sizeof(uv));
        if (position[3] != 1.0f)
            return false;
        const float x = uv[0] * textureWidth - position[0];
        const float y = uv[1] * textureHeight - position[1];
        if (i == 0)
        {
            shiftX = x;
            shiftY = y;
            if (std::fabs(x - std::round(x)) > kTolerance || std::fabs(y - std::round(y)) > kTolerance)
                return false;
        }
        else if (std::fabs(x - shiftX) > kTolerance || std::fabs(y - shiftY) > kTolerance)
            return false;
    }
    return true;
}
} // namespace

IDirect3DDevice8::IDirect3DDevice8()
    : mVertexFormat(0), mWindow(nullptr), mStencilFail(GL_KEEP), mStencilZFail(GL_KEEP),
      mStencilPass(GL_KEEP), mStencilFunc(GL_ALWAYS), mStencilRef(0), mStencilMask(0xFFFFFFFFu),
      mBlendSrc(GL_SRC_ALPHA), mBlendDest(GL_ONE_MINUS_SRC_ALPHA), mAlphaFunc(GL_ALWAYS), mAlphaRef(0.0f),
      mColorArg1(GL_TEXTURE), mColorArg2(GL_PREVIOUS), mAlphaArg1(GL_TEXTURE), mAlphaArg2(GL_PREVIOUS),
      mBlendEnabled(false), mLightingEnabled(false), mTextureWidth(0), mTextureHeight(0),
      mAGLContext(nullptr), mTextureTarget(GL_TEXTURE_RECTANGLE), mUsable(false), mBindingKnown(false),
      mBoundTexture(0), mBoundEpoch(0), mBoundSurface(nullptr), mPixelExact(false), mHaveShownFrame(false),
      mShownEpoch(0), mFrameTouched(false)
{
}

IDirect3DDevice8::~IDirect3DDevice8()
{
    std::lock_guard<std::recursive_mutex> lock(g_critical_region);
    DDClearBeforeOwnGLWork(this);
    if (mAGLContext != nullptr)
        Platform::DestroyGLContext(mAGLContext);
    mAGLContext = nullptr;
    // Later OpenGL work of the DirectDraw emulation makes its own context current.
    if (g_DDraw != nullptr && g_DDraw->mContext != nullptr)
        Platform::SetCurrentGLContext(g_DDraw->mContext);
}

bool IDirect3DDevice8::IsDrawingThread()
{
    return Platform::IsGLThread();
}

void IDirect3DDevice8::FailDrawsForTesting(int count, int32_t result)
{
    gFailDrawCount = count;
    gFailDrawResult = result;
}

void IDirect3DDevice8::FailNextContextForTesting()
{
    gFailNextContext = true;
}

bool IDirect3DDevice8::Enter()
{
    g_critical_region.lock();
    if (!mUsable || mAGLContext == nullptr || !Platform::IsGLThread())
    {
        g_critical_region.unlock();
        return false;
    }
    Platform::SetCurrentGLContext(mAGLContext);
    return true;
}

void IDirect3DDevice8::Leave()
{
    g_critical_region.unlock();
}

void IDirect3DDevice8::DrawKeptCommands()
{
    if (!Platform::IsGLThread())
        return;
    std::lock_guard<std::recursive_mutex> lock(g_critical_region);
    mFrameTouched = true;
    if (mCommands.Empty() || !mUsable || mAGLContext == nullptr)
        return;
    const AGLContext previous = Platform::GetCurrentGLContext();
    Platform::SetCurrentGLContext(mAGLContext);
    DeviceCommands::Replay(mCommands.Take());
    if (previous != nullptr)
        Platform::SetCurrentGLContext(previous);
}

// ---- Reset ----

int32_t IDirect3DDevice8::Reset(D3DPRESENT_PARAMETERS* params)
{
    const int requestedWidth = static_cast<int>(params->BackBufferWidth);
    const int requestedHeight = static_cast<int>(params->BackBufferHeight);
    OpaqueWindowPtr* window = params->hDeviceWindow;

    if (params->Windowed != 0 && QTRestoreState != nullptr)
        DIRECTDRAW2::RestoreDisplayModeGlobal();
    else if (params->Windowed == 0 && QTRestoreState == nullptr)
    {
        OpaqueWindowPtr* target = window != nullptr ? window : mWindow;
        if (target != nullptr && Platform::EnterFullScreen(target, static_cast<int16_t>(requestedWidth),
                                                           static_cast<int16_t>(requestedHeight)))
            QTRestoreState = &gDeviceFullScreenMarker;
    }

    if (window == nullptr)
        window = mWindow;
    if (window != nullptr)
    {
        SetWRefCon(window, params->Windowed != 0 ? 0 : 1);
        SelectWindow(window);
    }

    // No window: no pixel format can be chosen for it.
    if (window == nullptr || !Platform::IsGLThread())
    {
        mUsable = false;
        return -1;
    }
    mWindow = window;

    AGLContext share = mAGLContext;
    if (share == nullptr && g_DDraw != nullptr)
        share = g_DDraw->mContext;
    AGLContext context = nullptr;
    if (gFailNextContext)
        gFailNextContext = false;
    else
        context = Platform::CreateGLContext(window, share);
    if (context == nullptr)
    {
        if (mAGLContext != nullptr)
            Platform::DestroyGLContext(mAGLContext);
        mAGLContext = nullptr;
        mUsable = false;
        return -2;
    }
    if (mAGLContext != nullptr)
        Platform::DestroyGLContext(mAGLContext);
    mAGLContext = context;
    mUsable = true;
    // A new context starts from its defaults and shows nothing of the device's yet.
    mCommands.Reset();
    mHaveShownFrame = false;
    mFrameTouched = false;
    DDSetBeforeOwnGLWork([](void* device) { static_cast<IDirect3DDevice8*>(device)->DrawKeptCommands(); },
                         this);
    mBindingKnown = false;
    mBoundSurface = nullptr;
    Platform::SetCurrentGLContext(mAGLContext);
    Platform::SetGLSwapInterval(1);

    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    mLightingEnabled = false;
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    mBlendEnabled = true;
    int portWidth = 0;
    int portHeight = 0;
    Platform::GetWindowPortSize(window, &portWidth, &portHeight);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The window's viewport: the whole drawable for a window, the letterbox in full screen.
    Platform::GetWindowViewport(window, &x, &y, &width, &height);
    glViewport(x, y, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Platform::SwapGLBuffers(mAGLContext);

    const int projWidth = requestedWidth != 0 && requestedHeight != 0 ? requestedWidth : portWidth;
    const int projHeight = requestedWidth != 0 && requestedHeight != 0 ? requestedHeight : portHeight;
    mPixelExact = width == projWidth && height == projHeight;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, projWidth, projHeight, 0, -5000, 5000);

    glShadeModel(GL_SMOOTH);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_RECTANGLE);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    mBlendSrc = GL_SRC_ALPHA;
    mBlendDest = GL_ONE_MINUS_SRC_ALPHA;
    mAlphaFunc = GL_ALWAYS;
    mAlphaRef = 0.0f;
    return D3D_OK;
}

// ---- Frame ----

int32_t IDirect3DDevice8::Clear(unsigned long, const D3DRECT*, unsigned long flags, unsigned long color,
                                float z, unsigned long stencil)
{
    if (!Enter())
        return D3DERR_INVALID_DEVICE;
    GLbitfield mask = 0;
    // The values of buffers the mask leaves out go unused.
    float colour[4] = {0, 0, 0, 0};
    float depth = 1.0f;
    GLint stencilValue = 0;
    if ((flags & D3DCLEAR_TARGET) != 0)
    {
        mask |= GL_COLOR_BUFFER_BIT;
        colour[0] = static_cast<float>(((color >> 16) & 0xFF) / 255.0);
        colour[1] = static_cast<float>(((color >> 8) & 0xFF) / 255.0);
        colour[2] = static_cast<float>((color & 0xFF) / 255.0);
        colour[3] = static_cast<float>(((color >> 24) & 0xFF) / 255.0);
    }
    if ((flags & D3DCLEAR_ZBUFFER) != 0)
    {
        mask |= GL_DEPTH_BUFFER_BIT;
        depth = z;
    }
    if ((flags & D3DCLEAR_STENCIL) != 0)
    {
        mask |= GL_STENCIL_BUFFER_BIT;
        stencilValue = static_cast<GLint>(stencil);
    }
    mCommands.Clear(mask, colour, depth, stencilValue);
    Leave();
    return D3D_OK;
}

int32_t IDirect3DDevice8::BeginScene()
{
    return D3D_OK;
}

int32_t IDirect3DDevice8::EndScene()
{
    return D3D_OK;
}

int32_t IDirect3DDevice8::Present(const tagRECT*, const tagRECT*, OpaqueWindowPtr*, const void*)
{
    if (!Enter())
        return D3DERR_INVALID_DEVICE;
    // A frame drawn by the device alone (nothing else drew or loaded a texture meanwhile) that equals the
    // frame the window shows, in its commands and the state they start from, would show the same pixels:
    // the window keeps its frame instead.
    Platform::Window* window = Platform::GetGLContextWindow(mAGLContext);
    DeviceCommands::Frame frame = mCommands.Take();
    const bool whole = !mFrameTouched;
    mFrameTouched = false;
    if (whole && mHaveShownFrame && window != nullptr && window->GetShownEpoch() == mShownEpoch &&
        frame == mShownFrame)
    {
        Platform::KeepShownFrame(mAGLContext);
        Leave();
        return D3D_OK;
    }
    DeviceCommands::Replay(frame);
    Platform::SwapGLBuffers(mAGLContext);
    mHaveShownFrame = whole && window != nullptr;
    if (mHaveShownFrame)
    {
        mShownFrame = std::move(frame);
        mShownEpoch = window->GetShownEpoch();
    }
    Leave();
    return D3D_OK;
}

int32_t IDirect3DDevice8::SetViewport(const _D3DVIEWPORT8*)
{
    if (!Enter())
        return D3DERR_INVALID_DEVICE;
    Leave();
    return D3D_OK;
}

// ---- States ----

int32_t IDirect3DDevice8::SetRenderState(_D3DRENDERSTATETYPE state, unsigned long value)
{
    if (!Enter())
        return D3DERR_INVALID_DEVICE;
    switch (state)
    {
    case D3DRS_ZENABLE:
        mCommands.Enable(GL_DEPTH_TEST, value != 0);
        break;
    case D3DRS_ZWRITEENABLE:
        mCommands.DepthMask((value & 0xFF) != 0);
        break;
    case D3DRS_ALPHATESTENABLE:
        mCommands.Enable(GL_ALPHA_TEST, value != 0);
        break;
    case D3DRS_SRCBLEND:
        mBlendSrc = BlendFactor(value, mBlendSrc);
        mCommands.BlendFunc(mBlendSrc, mBlendDest);
        break;
    case D3DRS_DESTBLEND:
        mBlendDest = BlendFactor(value, mBlendDest);
        mCommands.BlendFunc(mBlendSrc, mBlendDest);
        break;
    case D3DRS_CULLMODE:
        if (value == D3DCULL_NONE)
            mCommands.Enable(GL_CULL_FACE, false);
        break;
    case D3DRS_ALPHAREF:
        mAlphaRef = static_cast<float>(value) / 255.0f;
        mCommands.AlphaFunc(mAlphaFunc, mAlphaRef);
        break;
    case D3DRS_ALPHAFUNC:
        if (value == D3DCMP_GREATER)
            mAlphaFunc = GL_GREATER;
        mCommands.AlphaFunc(mAlphaFunc, mAlphaRef);
        break;
    case D3DRS_DITHERENABLE:
        mCommands.Enable(GL_DITHER, value != 0);
        break;
    case D3DRS_ALPHABLENDENABLE:
        mCommands.Enable(GL_BLEND, value != 0);
        mBlendEnabled = value != 0;
        break;
    case D3DRS_STENCILENABLE:
        mCommands.Enable(GL_STENCIL_TEST, value != 0);
        break;
    case D3DRS_STENCILPASS:
        if (value == D3DSTENCILOP_REPLACE)
            mStencilPass = GL_REPLACE;
        else if (value == D3DSTENCILOP_KEEP)
            mStencilPass = GL_KEEP;
        else
            Debugger("SetRenderState D3DRS_STENCILPASS");
        mCommands.StencilOp(mStencilFail, mStencilZFail, mStencilPass);
        break;
    case D3DRS_STENCILFUNC:
        if (value == D3DCMP_ALWAYS)
            mStencilFunc = GL_ALWAYS;
        else if (value == D3DCMP_LESS)
            mStencilFunc = GL_LESS;
        else
            Debugger("SetRenderState D3DRS_STENCILFUNC");
        mCommands.StencilFunc(mStencilFunc, mStencilRef, mStencilMask);
        break;
    case D3DRS_STENCILREF:
        mStencilRef = static_cast<int32_t>(value);
        mCommands.StencilFunc(mStencilFunc, mStencilRef, mStencilMask);
        break;
    case D3DRS_LIGHTING:
        mCommands.Enable(GL_LIGHTING, value != 0);
        mLightingEnabled = value != 0;
        break;
    case D3DRS_LOCALVIEWER:
        mCommands.LightModel(GL_LIGHT_MODEL_LOCAL_VIEWER, value != 0 ? 1 : 0);
        break;
    case D3DRS_NORMALIZENORMALS:
        mCommands.Enable(GL_NORMALIZE, value != 0);
        mCommands.Enable(GL_RESCALE_NORMAL, value != 0);
        break;
    case D3DRS_COLORWRITEENABLE:
        mCommands.ColorMask((value & 1) != 0, (value & 2) != 0, (value & 4) != 0, (value & 8) != 0);
        break;
    case D3DRS_ZFUNC:
    case D3DRS_SPECULARENABLE:
    case D3DRS_CLIPPING:
    case D3DRS_COLORVERTEX:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_POINTSIZE:
    case D3DRS_POINTSPRITEENABLE:
    case D3DRS_POINTSCALEENABLE:
    case D3DRS_BLENDOP:
        break;
    default:
        Debugger("SetRenderState");
        break;
    }
    Leave();
    return D3D_OK;
}

int32_t IDirect3DDevice8::SetTextureStageState(unsigned long, _D3DTEXTURESTAGESTATETYPE state,
                                               unsigned long value)
{
    // Goes to the current context, which is the device's while the client draws; never off the main thread.
    if (!mUsable || !Platform::IsGLThread() || Platform::GetCurrentGLContext() != mAGLContext)
        return D3D_OK;
    switch (state)
    {
    case D3DTSS_COLORARG1:
        TranslateArgument(value, &mColorArg1);
        break;
    case D3DTSS_COLORARG2:
        TranslateArgument(value, &mColorArg2);
        break;
    case D3DTSS_ALPHAARG1:
        TranslateArgument(value, &mAlphaArg1);
        break;
    case D3DTSS_ALPHAARG2:
        TranslateArgument(value, &mAlphaArg2);
        break;
    case D3DTSS_COLOROP:
        SetCombiner(mCommands, value, false, mColorArg1, mColorArg2);
        break;
    case D3DTSS_ALPHAOP:
        SetCombiner(mCommands, value, true, mAlphaArg1, mAlphaArg2);
        break;
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV:
    {
        const GLenum wrap = state == D3DTSS_ADDRESSU ? GL_TEXTURE_WRAP_S : GL_TEXTURE_WRAP_T;
        // Clamping to the edge: plain clamping would blend in the border colour.
        if (value == D3DTADDRESS_WRAP)
            mCommands.TexParameter(mTextureTarget, wrap, GL_REPEAT);
        else if (value == D3DTADDRESS_CLAMP)
            mCommands.TexParameter(mTextureTarget, wrap, GL_CLAMP_TO_EDGE);
        break;
    }
    default:
        break;
    }
    return D3D_OK;
}

int32_t IDirect3DDevice8::SetVertexShader(unsigned long vertexFormat)
{
    mVertexFormat = static_cast<uint32_t>(vertexFormat);
    return D3D_OK;
}

int32_t IDirect3DDevice8::SetBlendFunction(uint32_t src, uint32_t dest)
{
    if (!Enter())
        return D3DERR_INVALID_DEVICE;
    mBlendSrc = src;
    mBlendDest = dest;
    mCommands.BlendFunc(src, dest);
    Leave();
    return D3D_OK;
}

int IDirect3DDevice8::GetMaxTextureSize()
{
    if (!Enter())
        return 0;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    GLint rectangleSize = 0;
    glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE, &rectangleSize);
    Leave();
    return rectangleSize > 0 && rectangleSize < size ? rectangleSize : size;
}

// ---- Drawing ----

int32_t IDirect3DDevice8::DrawPrimitiveUP(_D3DPRIMITIVETYPE type, unsigned long count, const void* data,
                                          unsigned long)
{
    GLenum mode = 0;
    unsigned long first = 0;
    unsigned long further = 0;
    switch (type)
    {
    case D3DPT_POINTLIST:
        mode = GL_POINTS;
        first = further = 1;
        break;
    case D3DPT_LINELIST:
        mode = GL_LINES;
        first = further = 2;
        break;
    case D3DPT_LINESTRIP:
        mode = GL_LINE_STRIP;
        first = 2;
        further = 1;
        break;
    case D3DPT_TRIANGLELIST:
        mode = GL_TRIANGLES;
        first = further = 3;
        break;
    case D3DPT_TRIANGLESTRIP:
        mode = GL_TRIANGLE_STRIP;
        first = 3;
        further = 1;
        break;
    case D3DPT_TRIANGLEFAN:
        mode = GL_TRIANGLE_FAN;
        first = 3;
        further = 1;
        break;
    default:
        return -1;
    }
    if (gFailDrawCount > 0)
    {
        --gFailDrawCount;
        return gFailDrawResult;
    }
    if (!Enter())
        return D3DERR_INVALID_DEVICE;
    const unsigned long vertices = count == 0 ? 0 : first + (count - 1) * further;
    const uint32_t format = mVertexFormat;
    const unsigned char* cursor = static_cast<const unsigned char*>(data);
    bool texelExact = false;
    if (mBoundSurface != nullptr && mBindingKnown && mBoundEpoch == DDGetTextureEpoch() &&
        mode != GL_POINTS && mode != GL_LINES && mode != GL_LINE_STRIP)
    {
        texelExact =
            mPixelExact && TexelsFollowPixels(cursor, vertices, format, static_cast<float>(mTextureWidth),
                                              static_cast<float>(mTextureHeight));
        if (mBoundSurface->ChooseTextureFilter(texelExact))
            mCommands.TextureFilter(mTextureTarget, texelExact);
    }
    // A texture without transparency drawn texel for texel under opaque vertex colours comes out with alpha 1
    // in every pixel: the source-over blend then gives the source itself, so the draw leaves the blend out
    // (a cheaper pass that writes the same pixels).
    const bool opaqueDraw = texelExact && mBlendEnabled && !mLightingEnabled && mBlendSrc == GL_SRC_ALPHA &&
                            mBlendDest == GL_ONE_MINUS_SRC_ALPHA && mBoundSurface->mOpaque != 0 &&
                            AlphaFollowsInputs(mAlphaArg1) && AlphaFollowsInputs(mAlphaArg2) &&
                            VerticesOpaque(cursor, vertices, format);
    mCommands.Draw(mode, format, cursor, vertices, mTextureWidth, mTextureHeight, opaqueDraw);
    Leave();
    return D3D_OK;
}

int32_t IDirect3DDevice8::SetTexture(unsigned long stage, DIRECTDRAWSURFACE3* surface)
{
    if (stage != 0)
        Debugger("SetTexture stage other than 0");
    if (!Enter())
        return D3DERR_INVALID_DEVICE;
    const uint32_t epoch = DDGetTextureEpoch();
    const bool bindingValid = mBindingKnown && mBoundEpoch == epoch;
    if (surface == nullptr)
    {
        if (!bindingValid || mBoundTexture != 0)
            mCommands.BindTexture(mTextureTarget, 0);
        mBindingKnown = true;
        mBoundTexture = 0;
        mBoundEpoch = epoch;
        mBoundSurface = nullptr;
        Leave();
        return D3D_OK;
    }
    if (surface->mPixels == nullptr)
    {
        Leave();
        return D3D_OK;
    }
    if (!bindingValid || mBoundTexture != surface->mTexture || !surface->IsTextureLoaded())
    {
        // Makes the texture when missing and loads the pixel store when it changed (the commands kept so
        // far are drawn first, from the textures as they were).
        surface->LoadTexture();
        mCommands.BindTexture(mTextureTarget, surface->mTexture);
        mBindingKnown = true;
        mBoundTexture = surface->mTexture;
        mBoundEpoch = DDGetTextureEpoch();
    }
    mBoundSurface = surface;
    mTextureWidth = static_cast<int32_t>(surface->mDesc.dwWidth);
    mTextureHeight = static_cast<int32_t>(surface->mDesc.dwHeight);
    Leave();
    return D3D_OK;
}
