// The rasterizer's variant table, registration and dispatch, and the shape drawer.
#include "rasterizer/SWTri.h"

#include "graphics/MemoryImage.h"
#include "rasterizer/SWTriClip.h"
#include "core/VexaAssert.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace Vexa
{
DrawTriFunc gDrawTriFunc[128];

namespace
{
int VariantKey(bool tex, bool talpha, bool mod, bool glob, int pixelFormat, bool blend)
{
    int key = (blend ? 1 : 0) | (glob ? 2 : 0) | (mod ? 4 : 0) | (talpha ? 8 : 0) | (tex ? 16 : 0);
    if (pixelFormat == kSWTriFormat565)
        key += 64;
    else if (pixelFormat == kSWTriFormat555)
        key += 96;
    else if (pixelFormat == kSWTriFormat888)
        key += 32;
    return key;
}

// ---- Variant families ----
// Each family lists its 32 variants in slot order and is stored from its first slot on.
#define SWTRI_VARIANT_ENTRY(F, t, a, m, g, b) &SWTRI_VARIANT_NAME(F, t, a, m, g, b),

const DrawTriFunc kVariants8888[32] = {SWTRI_FOR_EACH_SWITCH(SWTRI_VARIANT_ENTRY, 8888)};
const DrawTriFunc kVariants0888[32] = {SWTRI_FOR_EACH_SWITCH(SWTRI_VARIANT_ENTRY, 0888)};
const DrawTriFunc kVariants0565[32] = {SWTRI_FOR_EACH_SWITCH(SWTRI_VARIANT_ENTRY, 0565)};
const DrawTriFunc kVariants0555[32] = {SWTRI_FOR_EACH_SWITCH(SWTRI_VARIANT_ENTRY, 0555)};

#undef SWTRI_VARIANT_ENTRY

struct VariantFamily
{
    const DrawTriFunc* variants;
    int firstSlot;
};

const VariantFamily kFamilies[] = {
    {kVariants8888, 0}, {kVariants0888, 32}, {kVariants0565, 64}, {kVariants0555, 96}};
} // namespace

void SWTri_AddDrawTriFunc(bool tex, bool talpha, bool mod, bool glob, int pixelFormat, bool blend,
                          DrawTriFunc func)
{
    gDrawTriFunc[VariantKey(tex, talpha, mod, glob, pixelFormat, blend)] = func;
}

void SWTri_AddAllDrawTriFuncs()
{
    for (const VariantFamily& family : kFamilies)
        for (int i = 0; i < 32; ++i)
            gDrawTriFunc[family.firstSlot + i] = family.variants[i];
}

namespace SWHelper
{
void SWDrawTriangle(bool tex, bool talpha, bool mod, bool glob, SWVertex* vertices, unsigned int* pixels,
                    unsigned int pitch, SWTextureInfo const* texture, SWDiffuse& diffuse, int pixelFormat,
                    bool blend)
{
    const DrawTriFunc func = gDrawTriFunc[VariantKey(tex, talpha, mod, glob, pixelFormat, blend)];
    if (func == nullptr)
    {
        // There is nothing to call: the triangle is left out.
        AssertFailed("vexaappframework/SWTri", 650,
                     "\"You need to call SWTri_AddDrawTriFunc or SWTri_AddAllDrawTriFuncs\"==__null");
        return;
    }
    func(vertices, pixels, pitch, texture, diffuse);
}

// ---- Shape drawing ----

namespace
{
// Truncation toward zero of a value that may lie outside the int32 range (NaN gives 0).
int32_t TruncateToInt32(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value < -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A clipped position far outside its clip lines comes from rounding in the crossing of an edge with a
// huge or tiny slope; it is pulled back to half a pixel beyond the line, which leaves the pixels it can
// cover inside the clip rectangle. Positions within that half pixel are kept exactly as clipped.
float PullInside(float value, float low, float high)
{
    if (value < low - 0.5f)
        return low - 0.5f;
    if (value > high + 0.5f)
        return high + 0.5f;
    return value;
}
} // namespace

void SWDrawShape(XYZStruct* vertices, int count, MemoryImage* texture, Color const& color, int drawMode,
                 TRect<int> const& clipRect, void* pixels, int pitch, int pixelFormat, bool blend,
                 bool vertexColors)
{
    if (texture == nullptr)
    {
        SWDrawShapeBits(vertices, count, nullptr, color, clipRect, pixels, pitch, pixelFormat, blend,
                        vertexColors);
        return;
    }
    texture->CommitBits();
    const int width = texture->GetWidth();
    const int height = texture->GetHeight();
    const SWShapeTexture shapeTexture{{count >= 3 ? texture->GetBits() : nullptr, width, width * height},
                                      height,
                                      texture->mHasTransparency || texture->mHasPartialAlpha};
    SWDrawShapeBits(vertices, count, &shapeTexture, color, clipRect, pixels, pitch, pixelFormat, blend,
                    vertexColors);
}

void SWDrawShapeBits(XYZStruct* vertices, int count, const SWShapeTexture* texture, Color const& color,
                     TRect<int> const& clipRect, void* pixels, int pitch, int pixelFormat, bool blend,
                     bool vertexColors)
{
    const float left = static_cast<float>(clipRect.mX);
    const float top = static_cast<float>(clipRect.mY);
    const float right = static_cast<float>(static_cast<int64_t>(clipRect.mX) + clipRect.mWidth - 1);
    const float bottom = static_cast<float>(static_cast<int64_t>(clipRect.mY) + clipRect.mHeight - 1);

    SWDiffuse diffuse{color.mAlpha, color.mRed, color.mGreen, color.mBlue};
    const bool glob = color != Color::White;
    const bool tex = texture != nullptr;
    const bool talpha = tex && (texture->hasAlpha || blend);
    const bool mod = vertexColors;

    for (int i = 0; i + 3 <= count; ++i)
    {
        XYZStruct* in[3] = {&vertices[i], &vertices[i + 1], &vertices[i + 2]};
        if (i % 2 == 1)
            std::swap(in[1], in[2]);
        XYZStruct* clipped[kSWTriClipListSize];
        const unsigned int n = clipShape(clipped, in, left, right, top, bottom);
        // A non-finite position (given, or made by clipping an edge too long for single precision) has no
        // place in the buffer: the polygon is left out.
        bool finite = n > 0;
        for (unsigned int k = 0; k < n; ++k)
            finite = finite && std::isfinite(clipped[k]->x) && std::isfinite(clipped[k]->y);
        if (!finite)
            continue;

        SWVertex corners[kSWTriClipListSize];
        for (unsigned int k = 0; k < n; ++k)
        {
            const XYZStruct& v = *clipped[k];
            SWVertex& c = corners[k];
            c.x = TruncateToInt32(PullInside(v.x, left, right) * 65536.0f);
            c.y = TruncateToInt32(PullInside(v.y, top, bottom) * 65536.0f);
            if (tex)
            {
                c.u = TruncateToInt32(v.u * static_cast<float>(texture->info.width) * 65536.0f);
                c.v = TruncateToInt32(v.v * static_cast<float>(texture->height) * 65536.0f);
            }
            if (mod)
            {
                c.a = static_cast<int32_t>((v.color >> 24) << 16);
                c.r = static_cast<int32_t>(((v.color >> 16) & 0xFFu) << 16);
                c.g = static_cast<int32_t>(((v.color >> 8) & 0xFFu) << 16);
                c.b = static_cast<int32_t>((v.color & 0xFFu) << 16);
            }
        }
        const SWTextureInfo* info = tex ? &texture->info : nullptr;
        auto* target = static_cast<unsigned int*>(pixels);
        const auto rowBytes = static_cast<unsigned int>(pitch);
        SWDrawTriangle(tex, talpha, mod, glob, corners, target, rowBytes, info, diffuse, pixelFormat, blend);
        for (unsigned int k = 2; k + 1 < n; ++k)
        {
            corners[1] = corners[k];
            corners[2] = corners[k + 1];
            SWDrawTriangle(tex, talpha, mod, glob, corners, target, rowBytes, info, diffuse, pixelFormat,
                           blend);
        }
    }
}
} // namespace SWHelper
} // namespace Vexa
