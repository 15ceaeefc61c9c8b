// The software triangle rasterizer: its records, the 128-slot variant table, registration, dispatch and
// the shape drawer that clips a triangle strip and draws it through the registered variants.
#pragma once

#include "core/Color.h"
#include "core/Rect.h"

#include <cstdint>

namespace Vexa
{
class MemoryImage;

namespace SWHelper
{
// One input vertex of a shape. u and v are fractions of the texture's width and height (0 is the left or
// top edge, 1 the right or bottom edge); color is 0xAARRGGBB and read only when vertex colours are on.
struct XYZStruct
{
    float x;
    float y;
    float u;
    float v;
    uint32_t color;
};

// One triangle corner as the variants take it; every field is a signed 16.16 fixed-point value.
// x, y: destination pixels; a, r, g, b: colour channels 0..255 shifted left by 16; u, v: texels.
struct SWVertex
{
    int32_t x;
    int32_t y;
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;
    int32_t u;
    int32_t v;
};

// A texture as the textured variants sample it: 0xAARRGGBB words (straight, not premultiplied), row after
// row, `width` words per row; `pixelCount` is width x height and bounds every texel read.
struct SWTextureInfo
{
    const uint32_t* pixels;
    int width;
    int pixelCount;
};

// The global colour, each channel 0..255.
struct SWDiffuse
{
    int a;
    int r;
    int g;
    int b;
};
} // namespace SWHelper

// A triangle variant: draws the triangle of three consecutive, already clipped vertex records (any order,
// either winding, left unchanged) into the buffer whose pixel (0, 0) is `pixels`, rows `pitch` bytes apart.
using DrawTriFunc = void (*)(SWHelper::SWVertex* vertices, void* pixels, unsigned int pitch,
                             SWHelper::SWTextureInfo const* texture, SWHelper::SWDiffuse& diffuse);

// Destination pixel-format codes. Any code other than the last three selects the 8888 variants.
constexpr int kSWTriFormat8888 = 0x8888; // 0xAARRGGBB, destination alpha takes part in the blend
constexpr int kSWTriFormat888 = 0x888;   // 32-bit, destination alpha ignored and written as 0xFF
constexpr int kSWTriFormat565 = 0x565;   // 16-bit red 5, green 6, blue 5
constexpr int kSWTriFormat555 = 0x555;   // 16-bit x-5-5-5

// The variant table, indexed by the key BLEND | GLOB << 1 | MOD << 2 | TALPHA << 3 | TEX << 4, plus 32 for
// 0x888, 64 for 0x565 and 96 for 0x555. BLEND is bilinear texture filtering, GLOB the global colour, MOD
// vertex colours, TALPHA the texture's alpha, TEX a texture. Empty (null) at start-up; main thread only.
extern DrawTriFunc gDrawTriFunc[128];

// Stores `func` in the slot of the given switches and format (note the order: format before blend).
// A null function empties the slot.
void SWTri_AddDrawTriFunc(bool tex, bool talpha, bool mod, bool glob, int pixelFormat, bool blend,
                          DrawTriFunc func);

// Stores every variant that is built into its slot (slot k receives the variant whose name spells k).
void SWTri_AddAllDrawTriFuncs();

// The variants, named DrawTriangle_<format>_TEXt_TALPHAa_MODm_GLOBg_BLENDb. SWTRI_FOR_EACH_SWITCH(X, F)
// expands X(F, t, a, m, g, b) for the 32 switch combinations in slot order (16t + 8a + 4m + 2g + b).
// clang-format off
#define SWTRI_FOR_EACH_SWITCH(X, F) \
    X(F, 0, 0, 0, 0, 0) X(F, 0, 0, 0, 0, 1) X(F, 0, 0, 0, 1, 0) X(F, 0, 0, 0, 1, 1) \
    X(F, 0, 0, 1, 0, 0) X(F, 0, 0, 1, 0, 1) X(F, 0, 0, 1, 1, 0) X(F, 0, 0, 1, 1, 1) \
    X(F, 0, 1, 0, 0, 0) X(F, 0, 1, 0, 0, 1) X(F, 0, 1, 0, 1, 0) X(F, 0, 1, 0, 1, 1) \
    X(F, 0, 1, 1, 0, 0) X(F, 0, 1, 1, 0, 1) X(F, 0, 1, 1, 1, 0) X(F, 0, 1, 1, 1, 1) \
    X(F, 1, 0, 0, 0, 0) X(F, 1, 0, 0, 0, 1) X(F, 1, 0, 0, 1, 0) X(F, 1, 0, 0, 1, 1) \
    X(F, 1, 0, 1, 0, 0) X(F, 1, 0, 1, 0, 1) X(F, 1, 0, 1, 1, 0) X(F, 1, 0, 1, 1, 1) \
    X(F, 1, 1, 0, 0, 0) X(F, 1, 1, 0, 0, 1) X(F, 1, 1, 0, 1, 0) X(F, 1, 1, 0, 1, 1) \
    X(F, 1, 1, 1, 0, 0) X(F, 1, 1, 1, 0, 1) X(F, 1, 1, 1, 1, 0) X(F, 1, 1, 1, 1, 1)
// clang-format on

#define SWTRI_VARIANT_NAME(F, t, a, m, g, b)                                                                 \
    DrawTriangle_##F##_TEX##t##_TALPHA##a##_MOD##m##_GLOB##g##_BLEND##b
#define SWTRI_DECLARE_VARIANT(F, t, a, m, g, b)                                                              \
    void SWTRI_VARIANT_NAME(F, t, a, m, g, b)(SWHelper::SWVertex*, void*, unsigned int,                      \
                                              SWHelper::SWTextureInfo const*, SWHelper::SWDiffuse&);

// 32-bit pixels with alpha (0xAARRGGBB), slots 0 to 31.
SWTRI_FOR_EACH_SWITCH(SWTRI_DECLARE_VARIANT, 8888)
// 32-bit pixels whose alpha byte is written as 0xFF and never read, slots 32 to 63.
SWTRI_FOR_EACH_SWITCH(SWTRI_DECLARE_VARIANT, 0888)
// 16-bit 5-6-5 pixels, slots 64 to 95; rows are (pitch >> 1) x 2 bytes apart.
SWTRI_FOR_EACH_SWITCH(SWTRI_DECLARE_VARIANT, 0565)
// 16-bit x-5-5-5 pixels, slots 96 to 127; rows are (pitch >> 1) x 2 bytes apart.
SWTRI_FOR_EACH_SWITCH(SWTRI_DECLARE_VARIANT, 0555)

namespace SWHelper
{
// Draws one triangle through the variant registered for its switches and format. An empty slot is
// reported as a failed assertion on stderr and the triangle is not drawn.
void SWDrawTriangle(bool tex, bool talpha, bool mod, bool glob, SWVertex* vertices, unsigned int* pixels,
                    unsigned int pitch, SWTextureInfo const* texture, SWDiffuse& diffuse, int pixelFormat,
                    bool blend);

// A texture as the shape drawer takes it: the pixels the variants sample (`info`), the height that v is
// scaled by, and whether its alpha takes part (some pixel has an alpha below 255).
struct SWShapeTexture
{
    SWTextureInfo info;
    int height;
    bool hasAlpha;
};

// Draws the triangle strip vertices[0 .. count-1] textured with `texture` (may be null), whose CommitBits
// is called first; its alpha takes part when it has transparency or partial alpha, or with `blend`. The
// draw mode is not used: every draw blends normally. The rest is as SWDrawShapeBits.
void SWDrawShape(XYZStruct* vertices, int count, MemoryImage* texture, Color const& color, int drawMode,
                 TRect<int> const& clipRect, void* pixels, int pitch, int pixelFormat, bool blend,
                 bool vertexColors);

// Draws the triangle strip vertices[0 .. count-1] (triangles i, i+1, i+2; every odd one with its last two
// swapped) into the buffer whose pixel (0, 0) is `pixels`, rows `pitch` bytes apart, in the given pixel
// format. Each triangle is clipped to the columns clipRect.mX .. mX + mWidth - 1 and the rows
// mY .. mY + mHeight - 1, which must lie inside the buffer. `texture` may be null; a colour other than
// Color::White tints; `blend` selects bilinear filtering; `vertexColors` uses the vertices' colours.
// Triangles with a non-finite position are left out. Main thread only (clipping uses a static pool).
void SWDrawShapeBits(XYZStruct* vertices, int count, const SWShapeTexture* texture, Color const& color,
                     TRect<int> const& clipRect, void* pixels, int pitch, int pixelFormat, bool blend,
                     bool vertexColors);
} // namespace SWHelper
} // namespace Vexa
