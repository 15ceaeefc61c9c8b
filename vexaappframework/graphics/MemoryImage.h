// MemoryImage: the Image whose picture lives in memory (32-bit pixels or an 8-bit palettised form), with the
// lazily built derived data the software drawing paths read, and the software drawing itself.
#pragma once

#include <cstdint>

#include "graphics/Image.h"
#include "graphics/NativeDisplay.h"

namespace Vexa
{
class VexaAppBase;
class TextureData;
class StretchCopies;

// Set when the display surface made last has blue mask < green mask < red mask; read by the display's
// software blitters. False at start.
extern bool gOptimizeSoftwareDrawing;

// The word written after the last pixel of mBits; BitsChanged reports it when it was overwritten.
constexpr uint32_t MEMORYCHECK_ID = 0x4BEEFADE;

// Exact palette of a picture: true when it has at most 256 distinct pixel words (alpha included). Writes one
// index per pixel (width x height bytes) and the palette entries in order of first appearance; entries past
// the last colour found are not written.
bool Quantize8Bit(const uint32_t* bits, int width, int height, uint8_t* indices, uint32_t* palette);

// Pixel words are 0xAARRGGBB, not premultiplied, row after row without padding.
//
// Forms of the picture: the 32-bit array mBits (followed by one MEMORYCHECK_ID word); the palettised form
// (mPalette, 256 entries, and mPaletteIndices, one byte per pixel); the native form only (mNativeAlphaData
// left by PurgeBits in software mode); or none, which reads as all zero. GetBits turns every form into mBits.
//
// Derived data, built on request and freed by every BitsChanged, in these exact formats (the display's
// software blitters read them too):
// - mNativeAlphaData: per pixel (or per palette entry for a palettised picture) alpha << 24 ORed with each
//   colour channel premultiplied, c' = (c * (a + 1)) >> 8, then placed by the NativeDisplay's count, shift
//   and mask: ((c' >> (8 - count)) << shift) & mask. On the 32-bit display it is the premultiplied pixel.
// - mRLAlphaData, mRLAdditiveData: one byte per pixel, row by row. Each pixel has a class; every maximal run
//   of n neighbouring pixels of one class within a row is written n, n - 1, ..., 1, each capped at 255.
//   Alpha classes: 0 for alpha 0, 1 for alpha 255, 2 otherwise. Additive classes: 0 when the colour bits
//   (low 24) of the native word are zero, 1 otherwise.
// mHasTransparency (some alpha 0) and mHasPartialAlpha (some alpha 1 to 254) describe the picture while
// mCommitPending is false or mModeForced is true.
//
// Every MemoryImage registers with its application for its whole life (AddMemoryImage in the constructor,
// RemoveMemoryImage in the destructor). The class takes no lock: an image must not be drawn from or into on
// one thread while another thread changes it. The drawing operations do not clip: Graphics clips first.
class MemoryImage : public Image
{
public:
    uint32_t* mBits;
    int mChangeCount;
    TextureData* mTextureData; // owned by the display back end's 3D interface
    int mTextureFlags;
    uint32_t* mPalette;
    uint8_t* mPaletteIndices;
    bool mModeForced;
    bool mHasTransparency;
    bool mHasPartialAlpha;
    bool mVolatile;
    bool mPurgeBitsWanted;
    bool mPaletteWanted;
    uint32_t* mNativeAlphaData;
    uint8_t* mRLAlphaData;
    uint8_t* mRLAdditiveData;
    bool mCommitPending;
    VexaAppBase* mApp;
    // Area-averaged stretched copies of this picture drawn lately (owned; null until one is made).
    StretchCopies* mStretchCopies;

    MemoryImage();
    explicit MemoryImage(VexaAppBase* app);
    ~MemoryImage() override;

    // ---- Image drawing slots ----
    void FillRect(const TRect<int>& rect, const Color& color, int drawMode) override;
    void ClearRect(const TRect<int>& rect) override;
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

    // ---- Matrix and triangle blits (MemoryImageMatrix.cpp) ----
    // Both hand textured polygons to the software triangle rasterizer with the buffer described by pixels,
    // byte pitch and format code (0x8888 blended with alpha, 0x888 written opaque); the display's images
    // call them with their own surfaces. The draw mode is not used. The matrix helper draws only a
    // MemoryImage source: the source rectangle centred on the origin, through the matrix, moved to (x, y).
    static void BltMatrixHelper(Image* image, float x, float y, const VexaMatrix3& matrix,
                                const TRect<int>& clipRect, const Color& color, int drawMode,
                                const TRect<int>& srcRect, void* pixels, int pitch, int pixelFormat,
                                bool blend);
    // Vertex colours take part when any corner of a triangle has a non-zero colour.
    static void BltTrianglesTexHelper(Image* texture, const TriVertex (*vertices)[3], int numTriangles,
                                      const TRect<int>& clipRect, const Color& color, int drawMode,
                                      void* pixels, int pitch, int pixelFormat, float tx, float ty,
                                      bool blend);

    // ---- Pixel store and derived data ----
    virtual uint32_t* GetNativeAlphaData(NativeDisplay* display);
    virtual uint8_t* GetRLAlphaData();
    virtual uint8_t* GetRLAdditiveData(NativeDisplay* display);
    virtual void PurgeBits();
    virtual void DeleteSWBuffers();
    virtual void Delete3DBuffers();
    virtual void DeleteExtraBuffers();
    virtual void ReInit();
    virtual void BitsChanged();
    virtual void CommitBits();
    virtual void DeleteNativeData();
    virtual void Clear();
    // Copies width x height words; the caller keeps the pixels.
    virtual void SetBits(const uint32_t* bits, int width, int height, bool commitBits = true);
    // SetBits without the copy: the image takes over an array of width x height + 1 words allocated with
    // new[] (the pictures of the picture readers), whose last word becomes the end marker.
    void TakeBits(uint32_t* bits, int width, int height, bool commitBits);
    // Frees the palette and the indices (the palettised form).
    void DeletePaletteForm();
    virtual void Create(int width, int height);
    virtual uint32_t* GetBits();
    // Fixes the two alpha flags for good.
    virtual void SetImageMode(bool hasTrans, bool hasAlpha);
    virtual void SetVolatile(bool isVolatile);
    virtual bool Palletize();

    // ---- Software blits (MemoryImageBlt.cpp) ----
    void NormalBlt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color);
    void AdditiveBlt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color);

    // ---- Software lines (MemoryImageLines.cpp) ----
    void NormalDrawLine(double startX, double startY, double endX, double endY, const Color& color);
    void AdditiveDrawLine(double startX, double startY, double endX, double endY, const Color& color);
    void NormalDrawLineAA(double startX, double startY, double endX, double endY, const Color& color);
    void AdditiveDrawLineAA(double startX, double startY, double endX, double endY, const Color& color);

    // ---- Stretch blits (MemoryImageStretch.cpp) ----
    // Destination out = destRect cut to clipRect; source out = the matching fractional source rectangle.
    // Both are always written; true when the source out has positive width and height.
    static bool StretchBltClipHelper(const TRect<int>& srcRect, const TRect<int>& clipRect,
                                     const TRect<int>& destRect, TRect<double>& srcRectOut,
                                     TRect<int>& destRectOut);
    // As StretchBltClipHelper for a source drawn flipped left to right.
    static bool StretchBltMirrorClipHelper(const TRect<int>& srcRect, const TRect<int>& clipRect,
                                           const TRect<int>& destRect, TRect<double>& srcRectOut,
                                           TRect<int>& destRectOut);
    // Both samplers take a destination rectangle inside this image and a source rectangle inside the source.
    void FastStretchBlt(Image* image, const TRect<int>& destRect, const TRect<double>& srcRect,
                        const Color& color, int drawMode);
    void SlowStretchBlt(Image* image, const TRect<int>& destRect, const TRect<double>& srcRect,
                        const Color& color, int drawMode);

    // ---- Rotated blits (MemoryImageRotate.cpp) ----
    // Bounds of the turned source rectangle cut to the clip; false (out untouched) when nothing is left.
    static bool BltRotatedClipHelper(float& x, float& y, const TRect<int>& srcRect,
                                     const TRect<int>& clipRect, double rot, TRect<double>& destRect,
                                     float rotCenterX, float rotCenterY);

private:
    void Init();
};
} // namespace Vexa
