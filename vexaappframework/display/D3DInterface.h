// D3DInterface: the display's 3D path. Draws images as textured quads (through each image's texture cache)
// and rectangles, polygons and lines as untextured triangles on the Direct3D 8 device emulation, begins and
// ends the frame's scene, and records every failing device call as an error text (also stored as the setting
// "Test3D\RuntimeError") that makes the display leave 3D mode at the next presentation.
//
// Vertex conventions of every drawing routine: _D3DTLVERTEX with sx, sy in window pixels, sz 0, rhw 1,
// specular 0 and the colour packed as A<<24 | R<<16 | G<<8 | B; vertex format 0x1C4; stride 0.
//
// Ownership: owns the device and every TextureData in the texture set; borrows the DirectDraw object.
// Threads: drawing, texture creation, Flush and Cleanup run on the main thread. The texture set is changed
// only under the display lock. A textured draw that reaches here off the main thread (which has no OpenGL
// context) draws nothing; its image's textures are made on the main thread's next frame instead.
#pragma once

#include <set>
#include <string>

#include "core/Color.h"
#include "MacDirect3DDevice.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "display/TextureData.h"

namespace Vexa
{
class DDInterface;
class Image;
class MemoryImage;
class VexaMatrix3;
struct TriVertex;

// Set when a 3D frame could not be started; starts false and is only ever cleared.
extern bool gD3DInterfacePreDrawError;

// The largest texture piece the cache may create (always equal): 64 after each construction of the
// interface, half the OpenGL maximum after InitD3D.
extern int gMaxTextureWidth;
extern int gMaxTextureHeight;
// PixelFormat bits the cache may use: 0 before initialisation, PixelFormat8888 alone after it.
extern int gSupportedPixelFormats;
// The texture filter last sent to the device (true linear).
extern bool gLinearFilter;

// Sets the three filter states of stage 0 when the filter differs from gLinearFilter.
void SetLinearFilter(IDirect3DDevice8* device, bool linear);

class D3DInterface
{
public:
    // The last recorded 3D failure; empty when nothing failed since it was last cleared.
    static std::string mErrorString;

    WindowRef mWindow;
    int mWidth;
    int mHeight;
    DIRECTDRAW2* mDirectDraw;
    IDirect3DDevice8* mDevice;
    _D3DVIEWPORT8 mViewport;
    bool mInScene;
    bool mWindowed;
    std::set<MemoryImage*> mTexturedImages;
    // Images whose first textures were asked for off the main thread; built by the next PreDraw.
    std::set<MemoryImage*> mDeferredImages;

    D3DInterface();
    virtual ~D3DInterface();

    // ---- Set-up ----
    bool InitFromDDInterface(DDInterface* display);
    // Creates and prepares the device; false when none could be made.
    bool InitD3D();
    void UpdateViewport();
    // Drops all textures (keeping the pictures of images that hold them nowhere else) and the device.
    void Cleanup();

    // ---- Frame ----
    // Begins the frame's scene once and sends the fixed states; true.
    bool PreDraw();
    void Flush();
    // Blend function of the draw mode (0 normal, any other additive) on the device's context.
    void SetupDrawMode(int drawMode, const Color& color, Image* image);
    // For a negative result records "<context>: <result name>" and returns true.
    static bool CheckDXError(long result, const char* context);
    static void MakeDDPixelFormat(PixelFormat format, _DDPIXELFORMAT* pixelFormat);

    // ---- Textures ----
    bool CreateImageTexture(MemoryImage* image);
    void RemoveMemoryImage(MemoryImage* image);

    // ---- Drawing ----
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

private:
    // PreDraw, textures, draw mode and filter of a textured entry; false when nothing is to be drawn.
    bool PrepareTextured(Image* image, const Color& color, int drawMode, bool linearFilter);
    void BuildDeferredTextures();
};
} // namespace Vexa
