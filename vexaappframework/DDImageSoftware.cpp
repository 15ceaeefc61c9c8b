// Interim software drawing of display images onto their surfaces (fills, blits, lines, mirrored, rotated and
// stretched blits), until the display's own software blitters replace it: the locked surface is read into a
// memory image, drawn there by MemoryImage's software drawing, and written back in the surface's format.
#include "DDImage.h"

#include "D3DInterface.h"
#include "DDInterface.h"
#include "VexaAppBase.h"

#include <functional>

namespace Vexa
{
namespace
{
// Runs `draw` on a memory copy of the image's locked 32-bit surface and writes the result back opaque.
// Nothing happens for a video-only image, without a surface, or for another pixel format.
void DrawThroughMemory(DDImage* image, const std::function<void(MemoryImage&)>& draw)
{
    if (image->mVideoOnly)
        return;
    // GetSurface comes first so that a surface exists to lock; if locking fails the function
    // returns without calling UnlockSurface.
    image->GetSurface();
    if (!image->LockSurface())
        return;
    const _DDSURFACEDESC& desc = image->mLockedSurfaceDesc;
    // Only 32-bit surfaces are drawn; a surface of any other depth is unlocked with its pixels
    // untouched.
    if (desc.ddpfPixelFormat.dwRGBBitCount == 32)
    {
        const int width = static_cast<int>(desc.dwWidth);
        const int height = static_cast<int>(desc.dwHeight);
        auto* pixels = static_cast<uint8_t*>(desc.lpSurface);
        // The copy is packed at width words per row, while surface rows lie lPitch bytes apart;
        // for example width 100 with lPitch 512 uses 400 bytes of each row, so every row is
        // addressed through the pitch.
        std::vector<uint32_t> words(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
        {
            const auto* row =
                reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * desc.lPitch);
            for (int x = 0; x < width; ++x)
                words[static_cast<size_t>(y) * width + x] = row[x] | 0xFF000000u;
        }
        MemoryImage canvas(image->mApp);
        canvas.SetBits(words.data(), width, height);
        draw(canvas);
        // Results are read from the canvas after drawing and stored with alpha forced to 255
        // again, so a draw that leaves partial alpha still writes opaque surface pixels.
        const uint32_t* result = canvas.GetBits();
        for (int y = 0; y < height; ++y)
        {
            auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * desc.lPitch);
            for (int x = 0; x < width; ++x)
                row[x] = result[static_cast<size_t>(y) * width + x] | 0xFF000000u;
        }
    }
    // Reached for both the 32-bit and the skipped formats, so every successful lock is paired with
    // an unlock.
    image->UnlockSurface();
}

// A copy of the source rectangle flipped left to right.
void MirroredCopy(Image* image, const TRect<int>& srcRect, MemoryImage& out)
{
    // Only memory images are flipped; for anything else, or an image without bits, out is left as
    // the caller made it.
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (source == nullptr)
        return;
    const uint32_t* bits = source->GetBits();
    if (bits == nullptr)
        return;
    // srcRect is not clipped against the source, so it must lie inside it. Example: mX 2, mWidth 4
    // makes output column 0 read source column 2 + 4 - 1 - 0 = 5, and column 3 read column 2.
    std::vector<uint32_t> words(static_cast<size_t>(srcRect.mWidth) * srcRect.mHeight);
    for (int y = 0; y < srcRect.mHeight; ++y)
        for (int x = 0; x < srcRect.mWidth; ++x)
            words[static_cast<size_t>(y) * srcRect.mWidth + x] =
                bits[static_cast<size_t>(srcRect.mY + y) * source->mWidth + srcRect.mX + srcRect.mWidth - 1 -
                     x];
    out.SetBits(words.data(), srcRect.mWidth, srcRect.mHeight);
}
} // namespace

void DDImage::NormalFillRect(const TRect<int>& rect, const Color& color)
{
    DrawThroughMemory(this, [&](MemoryImage& canvas) { canvas.FillRect(rect, color, 0); });
}

void DDImage::AdditiveFillRect(const TRect<int>& rect, const Color& color)
{
    DrawThroughMemory(this, [&](MemoryImage& canvas) { canvas.FillRect(rect, color, 1); });
}

void DDImage::NormalBlt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color)
{
    // The canvas's Blt sends mode 0 to NormalBlt; the lambda captures by reference, which holds
    // because draw runs before this call returns.
    DrawThroughMemory(this, [&](MemoryImage& canvas) { canvas.Blt(image, x, y, srcRect, color, 0); });
}

void DDImage::AdditiveBlt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color)
{
    DrawThroughMemory(this, [&](MemoryImage& canvas) { canvas.Blt(image, x, y, srcRect, color, 1); });
}

void DDImage::NormalDrawLine(double startX, double startY, double endX, double endY, const Color& color)
{
    DrawThroughMemory(this,
                      [&](MemoryImage& canvas) { canvas.DrawLine(startX, startY, endX, endY, color, 0); });
}

void DDImage::AdditiveDrawLine(double startX, double startY, double endX, double endY, const Color& color)
{
    DrawThroughMemory(this,
                      [&](MemoryImage& canvas) { canvas.DrawLine(startX, startY, endX, endY, color, 1); });
}

void DDImage::NormalDrawLineAA(double startX, double startY, double endX, double endY, const Color& color)
{
    DrawThroughMemory(this,
                      [&](MemoryImage& canvas) { canvas.DrawLineAA(startX, startY, endX, endY, color, 0); });
}

void DDImage::AdditiveDrawLineAA(double, double, double, double, const Color&) {}

void DDImage::NormalBltMirror(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color)
{
    // The flipped copy is made before the surface is locked, and the canvas then blits all of it
    // from 0,0, so the original srcRect is used only by MirroredCopy.
    MemoryImage mirrored(mApp);
    MirroredCopy(image, srcRect, mirrored);
    DrawThroughMemory(
        this, [&](MemoryImage& canvas)
        { canvas.Blt(&mirrored, x, y, TRect<int>(0, 0, mirrored.mWidth, mirrored.mHeight), color, 0); });
}

void DDImage::AdditiveBltMirror(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color)
{
    MemoryImage mirrored(mApp);
    MirroredCopy(image, srcRect, mirrored);
    DrawThroughMemory(
        this, [&](MemoryImage& canvas)
        { canvas.Blt(&mirrored, x, y, TRect<int>(0, 0, mirrored.mWidth, mirrored.mHeight), color, 1); });
}

void DDImage::BltRotated(Image* image, float x, float y, const TRect<int>& srcRect,
                         const TRect<int>& clipRect, const Color& color, int drawMode, double rot,
                         float rotCenterX, float rotCenterY)
{
    // The source is marked drawn before a path is chosen, so every path marks it.
    image->mDrawn = true;
    if (Check3D(this))
    {
        mDDInterface->mD3DInterface->BltRotated(image, x, y, &clipRect, color, drawMode, rot, rotCenterX,
                                                rotCenterY, srcRect);
        return;
    }
    CommitBits();
    // Only opaque images take the surface round trip, which forces alpha to 255; other images are
    // drawn by the inherited MemoryImage code on their own bits, keeping their transparency.
    if (!Opaque2D())
    {
        MemoryImage::BltRotated(image, x, y, srcRect, clipRect, color, drawMode, rot, rotCenterX, rotCenterY);
        return;
    }
    DrawThroughMemory(
        this, [&](MemoryImage& canvas)
        { canvas.BltRotated(image, x, y, srcRect, clipRect, color, drawMode, rot, rotCenterX, rotCenterY); });
    // The surface now holds the newest pixels, so the image's other stored data is deleted and
    // mChangeCount raised to record the change.
    DeleteAllNonSurfaceData();
    ++mChangeCount;
}

void DDImage::StretchBlt(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                         const TRect<int>& clipRect, const Color& color, int drawMode, bool fastStretch)
{
    image->mDrawn = true;
    if (Check3D(this))
    {
        mDDInterface->mD3DInterface->StretchBlt(image, destRect, srcRect, &clipRect, color, drawMode,
                                                fastStretch, false);
        return;
    }
    CommitBits();
    if (!Opaque2D())
    {
        MemoryImage::StretchBlt(image, destRect, srcRect, clipRect, color, drawMode, fastStretch);
        return;
    }
    // Same round trip as BltRotated: only opaque images reach it, and the clip rectangle is passed
    // on to the canvas's StretchBlt.
    DrawThroughMemory(this,
                      [&](MemoryImage& canvas) {
                          canvas.StretchBlt(image, destRect, srcRect, clipRect, color, drawMode, fastStretch);
                      });
    DeleteAllNonSurfaceData();
    ++mChangeCount;
}

void DDImage::StretchBltMirror(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                               const TRect<int>& clipRect, const Color& color, int drawMode, bool fastStretch)
{
    image->mDrawn = true;
    if (Check3D(this))
    {
        mDDInterface->mD3DInterface->StretchBlt(image, destRect, srcRect, &clipRect, color, drawMode,
                                                fastStretch, true);
        return;
    }
    // The 2D path flips the source into a temporary and reuses StretchBlt with the whole copy as
    // source, so the CommitBits and opaque checks there apply to mirrored stretches too.
    MemoryImage mirrored(mApp);
    MirroredCopy(image, srcRect, mirrored);
    StretchBlt(&mirrored, destRect, TRect<int>(0, 0, mirrored.mWidth, mirrored.mHeight), clipRect, color,
               drawMode, fastStretch);
}
} // namespace Vexa
