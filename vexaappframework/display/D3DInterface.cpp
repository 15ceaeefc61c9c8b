// The 3D drawing interface: device set-up, scenes, draw modes, error recording, the texture set and the
// textured and untextured drawing entries.
#include "display/D3DInterface.h"

#include "display/DDInterface.h"
#include "display/DirectXErrorString.h"
#include "MacWindow.h"
#include "graphics/MemoryImage.h"
#include "display/PointClipper.h"
#include "app/VexaAppBase.h"
#include "graphics/VexaTransform2D.h"

#include <cstring>
#include <optional>
#include <vector>

namespace Vexa
{
bool gD3DInterfacePreDrawError = false;
// Holds the last failure recorded by CheckDXError. It is cleared by InitFromDDInterface and at the
// end of every scene by Flush, so it reports the newest error of the current device or scene.
std::string D3DInterface::mErrorString;
// Starts at 64 and is reset to 64 by the constructor. InitD3D then sets it to half the device's
// maximum texture size.
int gMaxTextureWidth = 64;
int gMaxTextureHeight = 64;
// InitD3D sets it to PixelFormat8888 alone.
int gSupportedPixelFormats = 0;
// Mirrors the filter last set on texture stage 0, so that SetLinearFilter can skip calls that
// would change nothing. PreDraw resets it to false because it sets point filtering itself.
bool gLinearFilter = false;

namespace
{
// OpenGL blend factors of the draw modes.
constexpr uint32_t kBlendSrcAlpha = 0x0302;
constexpr uint32_t kBlendOneMinusSrcAlpha = 0x0303;
// The destination factor of every draw mode other than 0, which makes drawing additive.
constexpr uint32_t kBlendOne = 1;
// Passed to SetVertexShader before each untextured draw of the _D3DTLVERTEX arrays that MakeVertex
// builds.
constexpr unsigned long kVertexFormat = 0x1C4;

// Packs the colour as alpha, red, green, blue from the high byte down. For example, alpha 255, red
// 16, green 32 and blue 48 give 0xFF102030.
uint32_t PackColor(const Color& color)
{
    return static_cast<uint32_t>(color.mAlpha) << 24 | static_cast<uint32_t>(color.mRed) << 16 |
           static_cast<uint32_t>(color.mGreen) << 8 | static_cast<uint32_t>(color.mBlue);
}

// Builds a vertex at screen position (x, y) with depth 0 and reciprocal w 1. The specular colour
// and the texture coordinates are 0, since untextured drawing does not use them.
_D3DTLVERTEX MakeVertex(float x, float y, uint32_t color)
{
    return _D3DTLVERTEX{x, y, 0.0f, 1.0f, color, 0, 0.0f, 0.0f};
}

// Returns null while there is no application or no display interface, so code run before set-up or
// after teardown goes unlocked.
CritSect* DisplayLock()
{
    return gVexaAppBase != nullptr && gVexaAppBase->mDDInterface != nullptr
               ? &gVexaAppBase->mDDInterface->mCritSect
               : nullptr;
}

// Holds the display lock when there is a display.
class DisplayLockHolder
{
public:
    // Takes the lock only when one exists. The AutoCrit held in the optional releases it when the
    // holder goes out of scope.
    DisplayLockHolder()
    {
        if (CritSect* lock = DisplayLock())
            mLock.emplace(*lock);
    }

private:
    std::optional<AutoCrit> mLock;
};
} // namespace

// Sets the min, mag and mip filters of stage 0 together, and records any failure with a context
// that names the mode. gLinearFilter is updated even when one of the calls fails.
void SetLinearFilter(IDirect3DDevice8* device, bool linear)
{
    if (linear == gLinearFilter)
        return;
    const unsigned long value = linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    const char* context = linear ? "SetTextureStageState LINEAR" : "SetTextureStageState Point";
    D3DInterface::CheckDXError(device->SetTextureStageState(0, D3DTSS_MINFILTER, value), context);
    D3DInterface::CheckDXError(device->SetTextureStageState(0, D3DTSS_MAGFILTER, value), context);
    D3DInterface::CheckDXError(device->SetTextureStageState(0, D3DTSS_MIPFILTER, value), context);
    gLinearFilter = linear;
}

// Uses 640x480 windowed defaults until InitFromDDInterface copies the real size and mode from the
// display.
D3DInterface::D3DInterface()
    : mWindow(nullptr), mWidth(640), mHeight(480), mDirectDraw(nullptr), mDevice(nullptr), mViewport(),
      mInScene(false), mWindowed(true)
{
    gMaxTextureWidth = 64;
    gMaxTextureHeight = 64;
}

D3DInterface::~D3DInterface()
{
    Cleanup();
}

// ---- Set-up ----

bool D3DInterface::InitFromDDInterface(DDInterface* display)
{
    // Cleared so that an error left from an earlier device is not reported against this one.
    mErrorString.clear();
    mDirectDraw = display->mDD;
    mWindow = display->mWindow;
    mWidth = display->mWidth;
    mHeight = display->mHeight;
    mWindowed = display->mIsWindowed;
    return InitD3D();
}

bool D3DInterface::InitD3D()
{
    // Creates the device and resets it with the display's size, window and windowed flag. The
    // result of Reset is not checked, so this function always returns true.
    mDevice = new IDirect3DDevice8();
    D3DPRESENT_PARAMETERS params;
    std::memset(&params, 0, sizeof(params));
    params.BackBufferWidth = static_cast<uint32_t>(mWidth);
    params.BackBufferHeight = static_cast<uint32_t>(mHeight);
    params.hDeviceWindow = mWindow;
    params.Windowed = mWindowed ? 1 : 0;
    mDevice->Reset(&params);
    // The texture limit is half the device maximum and is square; a maximum of 4096 gives 2048 for
    // both width and height.
    gMaxTextureWidth = mDevice->GetMaxTextureSize() / 2;
    gMaxTextureHeight = gMaxTextureWidth;
    gSupportedPixelFormats = PixelFormat8888;
    // Must come after Reset, because it sets the viewport on the device just created.
    UpdateViewport();
    // Starts from an opaque black back buffer.
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    return true;
}

// Makes the viewport cover the window's content area, with its origin at 0,0. For example, content
// bounds from left 10 to right 650 give a width of 640.
void D3DInterface::UpdateViewport()
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    GetWindowContentBounds(mWindow, &left, &top, &right, &bottom);
    mViewport.X = 0;
    mViewport.Y = 0;
    mViewport.Width = static_cast<uint32_t>(right - left);
    mViewport.Height = static_cast<uint32_t>(bottom - top);
    mViewport.MinZ = 0.0f;
    mViewport.MaxZ = 1.0f;
    mDevice->SetViewport(&mViewport);
}

void D3DInterface::Cleanup()
{
    // Ends any open scene before the textures and the device are destroyed.
    Flush();
    // The lock guards both image sets, which CreateImageTexture fills from other threads under the
    // same lock.
    DisplayLockHolder lock;
    for (MemoryImage* image : mTexturedImages)
    {
        // An image whose only copy of its picture is in its textures gets the picture back first, so that
        // it survives the loss of the textures (a re-initialisation of the display).
        if (image->mBits == nullptr && image->mPaletteIndices == nullptr && image->mTextureData != nullptr)
        {
            std::vector<uint32_t> pixels;
            if (image->mTextureData->ReadPixels(pixels))
                image->SetBits(pixels.data(), image->GetWidth(), image->GetHeight(), false);
        }
        delete image->mTextureData;
        image->mTextureData = nullptr;
    }
    // Queued images are dropped as well; they get textures when they are next drawn on the drawing
    // thread.
    mTexturedImages.clear();
    mDeferredImages.clear();
    // The device goes last, after every texture made with it has been deleted.
    delete mDevice;
    mDevice = nullptr;
}

// ---- Frame ----

bool D3DInterface::PreDraw()
{
    // Only the first draw of a scene sets the render state; later calls return at once. The
    // function always reports success.
    if (mInScene)
        return true;
    mDevice->BeginScene();
    // Standard alpha blending is the starting state; SetupDrawMode then sets the blend function
    // for each draw.
    mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    mDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    mDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    mDevice->SetRenderState(D3DRS_LIGHTING, 0);
    mDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    mDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    mDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    mDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    mDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    mDevice->SetRenderState(D3DRS_DITHERENABLE, 0);
    mDevice->SetRenderState(D3DRS_SPECULARENABLE, 0);
    mDevice->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    mDevice->SetRenderState(D3DRS_ZENABLE, 0);
    mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    mInScene = true;
    // Matches the point filtering set just above, so that a following SetLinearFilter(true) is not
    // skipped.
    gLinearFilter = false;
    // Textures queued from other threads are built here, on the drawing thread, once a scene is
    // open.
    BuildDeferredTextures();
    return true;
}

// After this, the next draw opens a new scene and sets the full render state again.
void D3DInterface::Flush()
{
    if (!mInScene)
        return;
    mDevice->EndScene();
    mInScene = false;
    mErrorString.clear();
}

// Only drawMode is used; the colour and image are ignored. Mode 0 blends by source alpha against
// one minus source alpha, and any other value adds the source weighted by its alpha.
void D3DInterface::SetupDrawMode(int drawMode, const Color&, Image*)
{
    mDevice->SetBlendFunction(kBlendSrcAlpha, drawMode == 0 ? kBlendOneMinusSrcAlpha : kBlendOne);
}

// A negative result is a failure. The message goes to mErrorString and to the registry, and true
// is returned; non-negative results leave everything untouched.
bool D3DInterface::CheckDXError(long result, const char* context)
{
    if (result >= 0)
        return false;
    mErrorString = std::string(context) + ": " + GetDirectXErrorString(result);
    if (gVexaAppBase != nullptr)
        gVexaAppBase->RegistryWriteString("Test3D\\RuntimeError", mErrorString);
    return true;
}

void D3DInterface::MakeDDPixelFormat(PixelFormat format, _DDPIXELFORMAT* pf)
{
    // Unknown formats, PixelFormatNone among them, leave every field zero except dwSize.
    std::memset(pf, 0, sizeof(*pf));
    pf->dwSize = 32;
    switch (format)
    {
    case PixelFormat8888:
        pf->dwFlags = 0x41;
        pf->dwRGBBitCount = 32;
        pf->dwRBitMask = 0xFF0000;
        pf->dwGBitMask = 0xFF00;
        pf->dwBBitMask = 0xFF;
        pf->dwRGBAlphaBitMask = 0xFF000000u;
        break;
    // For example, alpha takes the top 4 bits, then red, then green, and blue takes the lowest 4.
    case PixelFormat4444:
        pf->dwFlags = 0x41;
        pf->dwRGBBitCount = 16;
        pf->dwRBitMask = 0xF00;
        pf->dwGBitMask = 0xF0;
        pf->dwBBitMask = 0xF;
        pf->dwRGBAlphaBitMask = 0xF000;
        break;
    case PixelFormat565:
        pf->dwFlags = 0x40;
        pf->dwRGBBitCount = 16;
        pf->dwRBitMask = 0xF800;
        pf->dwGBitMask = 0x7E0;
        pf->dwBBitMask = 0x1F;
        break;
    case PixelFormatPalette8:
        pf->dwFlags = 0x60;
        pf->dwRGBBitCount = 8;
        break;
    default:
        break;
    }
}

// ---- Textures ----

bool D3DInterface::CreateImageTexture(MemoryImage* image)
{
    // Off the drawing thread the image is only queued and false is returned, so the caller draws
    // nothing this time.
    if (!IDirect3DDevice8::IsDrawingThread())
    {
        // No OpenGL off the main thread: the main thread makes the textures at its next frame.
        DisplayLockHolder lock;
        mDeferredImages.insert(image);
        return false;
    }
    bool made = false;
    bool wantPurge = false;
    // On the first call the TextureData is created and the image is recorded in mTexturedImages,
    // so that Cleanup and RemoveMemoryImage can free it. It is also taken off the queue, since it
    // is being built now.
    if (image->mTextureData == nullptr)
    {
        image->mTextureData = new TextureData();
        // The purge wish is read only on the call that creates the TextureData.
        wantPurge = image->mPurgeBitsWanted;
        made = true;
        DisplayLockHolder lock;
        mTexturedImages.insert(image);
        mDeferredImages.erase(image);
    }
    image->mTextureData->CheckCreateTextures(image, mDevice, mDirectDraw);
    // The pixels go only once the textures hold the picture: a failed build keeps them for the next try.
    if (made && wantPurge && image->mTextureData->mFormat != PixelFormatNone)
        image->PurgeBits();
    // True once the textures have a format, that is, once they were built.
    return image->mTextureData->mFormat != PixelFormatNone;
}

void D3DInterface::BuildDeferredTextures()
{
    // The queue is swapped out under the lock, and the textures are built without holding it.
    // Images queued during the build wait for the next PreDraw.
    std::set<MemoryImage*> deferred;
    {
        DisplayLockHolder lock;
        deferred.swap(mDeferredImages);
    }
    for (MemoryImage* image : deferred)
        CreateImageTexture(image);
}

// Takes the image off both sets and frees its textures. An image without textures only leaves the
// queue.
void D3DInterface::RemoveMemoryImage(MemoryImage* image)
{
    DisplayLockHolder lock;
    mDeferredImages.erase(image);
    if (image->mTextureData == nullptr)
        return;
    delete image->mTextureData;
    image->mTextureData = nullptr;
    mTexturedImages.erase(image);
}

// ---- Textured drawing ----

bool D3DInterface::PrepareTextured(Image* image, const Color& color, int drawMode, bool linearFilter)
{
    // The steps run in order: device and thread check, scene, texture, blend, filter. Returning
    // false at any step means nothing is drawn.
    if (mDevice == nullptr || !IDirect3DDevice8::IsDrawingThread())
        return false;
    PreDraw();
    if (!CreateImageTexture(static_cast<MemoryImage*>(image)))
        return false;
    SetupDrawMode(drawMode, color, image);
    SetLinearFilter(mDevice, linearFilter);
    return true;
}

void D3DInterface::Blt(Image* image, float x, float y, const TRect<int>& srcRect, const Color& color,
                       int drawMode, bool linearFilter)
{
    if (!PrepareTextured(image, color, drawMode, linearFilter))
        return;
    static_cast<MemoryImage*>(image)->mTextureData->Blt(mDevice, x, y, srcRect, color);
}

void D3DInterface::BltTransformed(Image* image, const TRect<int>* clipRect, const Color& color, int drawMode,
                                  const TRect<int>& srcRect, const VexaMatrix3& matrix, bool linearFilter,
                                  float x, float y, bool center)
{
    if (!PrepareTextured(image, color, drawMode, linearFilter))
        return;
    static_cast<MemoryImage*>(image)->mTextureData->BltTransformed(mDevice, matrix, srcRect, color, clipRect,
                                                                   x, y, center);
}

void D3DInterface::BltClipF(Image* image, float x, float y, const TRect<int>& srcRect,
                            const TRect<int>* clipRect, const Color& color, int drawMode)
{
    // A plain translation, always drawn with linear filtering.
    VexaTransform2D transform;
    transform.Translate(x, y);
    BltTransformed(image, clipRect, color, drawMode, srcRect, transform, true, 0.0f, 0.0f, false);
}

void D3DInterface::BltMirror(Image* image, float x, float y, const TRect<int>& srcRect, const Color& color,
                             int drawMode, bool linearFilter)
{
    // Taken in call order, a 32-wide source drawn at x 100 maps u 0 to 132 and u 32 to 100. The
    // image is flipped within the same span an unmirrored Blt would cover.
    VexaTransform2D transform;
    transform.Translate(-static_cast<float>(srcRect.mWidth), 0.0f);
    transform.Scale(-1.0f, 1.0f);
    transform.Translate(x, y);
    BltTransformed(image, nullptr, color, drawMode, srcRect, transform, linearFilter, 0.0f, 0.0f, false);
}

void D3DInterface::StretchBlt(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                              const TRect<int>* clipRect, const Color& color, int drawMode, bool fastStretch,
                              bool mirror)
{
    // For example, a 64-wide destination from a 32-wide source gives sx 2.
    const float sx = static_cast<float>(destRect.mWidth) / static_cast<float>(srcRect.mWidth);
    const float sy = static_cast<float>(destRect.mHeight) / static_cast<float>(srcRect.mHeight);
    VexaTransform2D transform;
    if (mirror)
    {
        transform.Translate(-static_cast<float>(srcRect.mWidth), 0.0f);
        transform.Scale(-sx, sy);
    }
    else
        transform.Scale(sx, sy);
    transform.Translate(static_cast<float>(destRect.mX), static_cast<float>(destRect.mY));
    // fastStretch turns linear filtering off.
    BltTransformed(image, clipRect, color, drawMode, srcRect, transform, !fastStretch, 0.0f, 0.0f, false);
}

void D3DInterface::BltRotated(Image* image, float x, float y, const TRect<int>* clipRect, const Color& color,
                              int drawMode, double rot, float rotCenterX, float rotCenterY,
                              const TRect<int>& srcRect)
{
    // Rotates by rot radians about (rotCenterX, rotCenterY) in source coordinates. That point is
    // then placed at x+rotCenterX, y+rotCenterY, where it would lie in an unrotated Blt at (x, y).
    VexaTransform2D transform;
    transform.Translate(-rotCenterX, -rotCenterY);
    transform.RotateRad(static_cast<float>(rot));
    transform.Translate(x + rotCenterX, y + rotCenterY);
    BltTransformed(image, clipRect, color, drawMode, srcRect, transform, true, 0.0f, 0.0f, false);
}

void D3DInterface::DrawTrianglesTex(const TriVertex (*vertices)[3], int numTriangles, const Color& color,
                                    int drawMode, Image* texture, float tx, float ty, bool blend)
{
    // The blend argument selects the texture filter, linear when true.
    if (!PrepareTextured(texture, color, drawMode, blend))
        return;
    static_cast<MemoryImage*>(texture)->mTextureData->BltTriangles(mDevice, vertices, numTriangles,
                                                                   PackColor(color), tx, ty);
}

// ---- Untextured drawing ----

void D3DInterface::FillRect(const TRect<int>& rect, const Color& color, int drawMode)
{
    if (mDevice == nullptr || !IDirect3DDevice8::IsDrawingThread())
        return;
    PreDraw();
    SetupDrawMode(drawMode, color, nullptr);
    const uint32_t packed = PackColor(color);
    const float x = static_cast<float>(rect.mX);
    const float y = static_cast<float>(rect.mY);
    const float r = static_cast<float>(rect.mX + rect.mWidth);
    const float b = static_cast<float>(rect.mY + rect.mHeight);
    // A strip in the order top-left, bottom-left, top-right, bottom-right makes two triangles. A
    // rect at (10, 20) of size 30x40 spans x 10..40 and y 20..60.
    _D3DTLVERTEX vertices[4] = {MakeVertex(x, y, packed), MakeVertex(x, b, packed), MakeVertex(r, y, packed),
                                MakeVertex(r, b, packed)};
    // Unbinds any texture, so that the vertex colour alone is drawn.
    mDevice->SetTexture(0, nullptr);
    mDevice->SetVertexShader(kVertexFormat);
    CheckDXError(mDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, 0), "DrawPrimitive (Rect)");
}

void D3DInterface::FillPoly(const TPoint<int>* points, int count, const TRect<int>* clipRect,
                            const Color& color, int drawMode, int tx, int ty)
{
    // At least three points are needed.
    if (count <= 2 || mDevice == nullptr || !IDirect3DDevice8::IsDrawingThread())
        return;
    PreDraw();
    SetupDrawMode(drawMode, color, nullptr);
    const uint32_t packed = PackColor(color);
    // The offset tx, ty is added to every point.
    VertexList poly;
    for (int i = 0; i < count; ++i)
        poly.push_back(
            MakeVertex(static_cast<float>(points[i].mX + tx), static_cast<float>(points[i].mY + ty), packed));
    mDevice->SetTexture(0, nullptr);
    if (clipRect != nullptr)
    {
        DrawPolyClipped(mDevice, clipRect, poly);
        return;
    }
    mDevice->SetVertexShader(kVertexFormat);
    // A fan of count-2 triangles; 5 points give 3.
    CheckDXError(
        mDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<unsigned long>(count - 2), poly.mVertices, 0),
        "DrawPrimitive (FillPoly)");
}

void D3DInterface::DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                            int drawMode)
{
    if (mDevice == nullptr || !IDirect3DDevice8::IsDrawingThread())
        return;
    PreDraw();
    SetupDrawMode(drawMode, color, nullptr);
    const uint32_t packed = PackColor(color);
    const float x1 = static_cast<float>(startX);
    const float y1 = static_cast<float>(startY);
    const float x2 = static_cast<float>(endX);
    const float y2 = static_cast<float>(endY);
    // The third vertex, half a pixel right of and below the end, adds a short second segment that
    // carries the line over the end pixel.
    _D3DTLVERTEX vertices[3] = {MakeVertex(x1, y1, packed), MakeVertex(x2, y2, packed),
                                MakeVertex(x2 + 0.5f, y2 + 0.5f, packed)};
    mDevice->SetTexture(0, nullptr);
    mDevice->SetVertexShader(kVertexFormat);
    CheckDXError(mDevice->DrawPrimitiveUP(D3DPT_LINESTRIP, 2, vertices, 0), "DrawPrimitive (Line)");
}
} // namespace Vexa
