// Graphics: state and state stack, image drawing with its clipping and placement, rectangles and lines,
// text with colour codes and word wrapping.
#include "graphics/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "display/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/Transform.h"
#include "core/VexaAssert.h"
#include "graphics/VexaMatrix3.h"

namespace Vexa
{
// The shared fallback destination: every Graphics made without an image draws into this one static
// image.
Image GraphicsState::mStaticImage;

// A fresh state clips to an empty rectangle and draws in opaque black; alpha is the fourth Color
// argument, as the colour change in WriteString shows.
GraphicsState::GraphicsState() : mClipRect(0, 0, 0, 0), mColor(0, 0, 0, 255) {}

// Copies the whole state by assignment; PushState and PopState use it in both directions.
void GraphicsState::CopyStateFrom(const GraphicsState* other)
{
    *this = *other;
}

// ---- State ----
Graphics::Graphics(Image* destImage)
{
    // A null destination falls back to the shared static image, and the clip starts as that
    // image's whole area.
    mDestImage = destImage != nullptr ? destImage : &mStaticImage;
    mTransX = mTransY = 0.0f;
    mScaleX = mScaleY = 1.0f;
    mScaleOrigX = mScaleOrigY = 0.0f;
    mClipRect = TRect<int>(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight());
    mColor = Color(0, 0, 0, 255);
    mFont = nullptr;
    mDrawMode = 0;
    mColorizeImages = false;
    mFastStretch = false;
    mWriteColoredString = true;
    mLinearBlend = false;
    // Only a real destination image is tested for 3D; the fallback image gives false.
    mIs3D = destImage != nullptr && DDImage::Check3D(destImage);
}

// Copies only the base state: the copy has the same translation, clip, colour and font and can
// narrow its own clip without affecting this object, as DrawImageBox does.
Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics::~Graphics() = default;

Graphics* Graphics::Create()
{
    // The new context is allocated with new and belongs to the caller.
    return new Graphics(*this);
}

void Graphics::PushState()
{
    // Pushes a fresh entry and fills it from the current state; each PopState restores the most
    // recent entry.
    mStateStack.emplace_back();
    mStateStack.back().CopyStateFrom(this);
}

void Graphics::PopState()
{
    // Popping an empty stack asserts and, where the assert does not stop execution, leaves the
    // state unchanged.
    VEXA_ASSERT(mStateStack.size() > 0);
    if (mStateStack.empty())
        return;
    CopyStateFrom(&mStateStack.back());
    mStateStack.pop_back();
}

void Graphics::Translate(int x, int y)
{
    // Offsets accumulate: Translate(5, 0) twice moves later drawing 10 pixels right; they are kept
    // as floats so the F and rotated draws add them without rounding.
    mTransX += static_cast<float>(x);
    mTransY += static_cast<float>(y);
}

void Graphics::ClipRect(int x, int y, int width, int height)
{
    // Narrows the clip: the rectangle is moved by the translation and intersected with the current
    // clip, so it cannot widen it.
    mClipRect = mClipRect.Intersection(TRect<int>(DeviceX(x), DeviceY(y), width, height));
}

void Graphics::SetClipRect(int x, int y, int width, int height)
{
    // Replaces the clip, bounded by the destination image rather than the previous clip, so it can
    // widen back up to the image's edges.
    mClipRect = TRect<int>(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight())
                    .Intersection(TRect<int>(DeviceX(x), DeviceY(y), width, height));
}

void Graphics::SetClipRect(const TRect<int>& rect)
{
    SetClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::ClearClipRect()
{
    mClipRect = TRect<int>(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight());
}

void Graphics::SetColor(const Color& color)
{
    mColor = color;
}

const Color& Graphics::GetColor()
{
    return mColor;
}

void Graphics::SetFont(Font* font)
{
    mFont = font;
}

Font* Graphics::GetFont()
{
    return mFont;
}

void Graphics::SetDrawMode(int drawMode)
{
    mDrawMode = drawMode;
}

int Graphics::GetDrawMode()
{
    return mDrawMode;
}

void Graphics::SetColorizeImages(bool colorize)
{
    mColorizeImages = colorize;
}

bool Graphics::GetColorizeImages()
{
    return mColorizeImages;
}

void Graphics::SetFastStretch(bool fastStretch)
{
    mFastStretch = fastStretch;
}

void Graphics::SetLinearBlend(bool linear)
{
    mLinearBlend = linear;
}

bool Graphics::Is3D()
{
    return mIs3D;
}

// ---- Images ----
const Color& Graphics::ImageColor() const
{
    // Images receive the current colour only while colorizing is on; otherwise they get white.
    return mColorizeImages ? mColor : Color::White;
}

bool Graphics::SourceInside(Image* theImage, const TRect<int>& theSrcRect)
{
    // Only the right and bottom edges are checked against the image size; besides asserting, it
    // returns false so callers skip the draw in any build.
    const bool insideX = theSrcRect.mX + theSrcRect.mWidth <= theImage->GetWidth();
    const bool insideY = theSrcRect.mY + theSrcRect.mHeight <= theImage->GetHeight();
    VEXA_ASSERT(theSrcRect.mX + theSrcRect.mWidth <= theImage->GetWidth());
    VEXA_ASSERT(theSrcRect.mY + theSrcRect.mHeight <= theImage->GetHeight());
    return insideX && insideY;
}

void Graphics::DrawImage(Image* image, int x, int y)
{
    if (image == nullptr)
        return;
    DrawImage(image, x, y, TRect<int>(0, 0, image->GetWidth(), image->GetHeight()));
}

// ---- Image observer ----
Graphics::ImageObserver Graphics::sImageObserver = nullptr;

namespace
{
// Above 0 while a nine-part box draws its parts: the box was reported whole.
int gImageObserverMuted = 0;
} // namespace

void Graphics::ObserveImage(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect, bool mirror)
{
    // Draws are reported in the caller's coordinates, before translation and scaling; nothing is
    // reported while gImageObserverMuted is above 0.
    if (sImageObserver != nullptr && gImageObserverMuted == 0)
        sImageObserver(this, image, destRect, srcRect, mirror);
}

void Graphics::DrawImage(Image* image, int x, int y, const TRect<int>& srcRect)
{
    if (image == nullptr || !SourceInside(image, srcRect))
        return;
    // Reported before clipping, so a draw that ends up fully clipped is still reported.
    ObserveImage(image, TRect<int>(x, y, srcRect.mWidth, srcRect.mHeight), srcRect, false);
    const int dx = DeviceX(x);
    const int dy = DeviceY(y);
    if (mScaleX == 1.0f && mScaleY == 1.0f)
    {
        // Clipped in 64 bits: a position near the ends of the int range (a glyph of a font with absurd
        // metrics) lies outside the clip rectangle and draws nothing, without overflowing.
        const int64_t left = std::max<int64_t>(dx, mClipRect.mX);
        const int64_t top = std::max<int64_t>(dy, mClipRect.mY);
        const int64_t right = std::min<int64_t>(static_cast<int64_t>(dx) + srcRect.mWidth,
                                                static_cast<int64_t>(mClipRect.mX) + mClipRect.mWidth);
        const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(dy) + srcRect.mHeight,
                                                 static_cast<int64_t>(mClipRect.mY) + mClipRect.mHeight);
        if (right - left < 1 || bottom - top < 1)
            return;
        // Whatever the clip takes off the top-left comes off the source too: with device x -10, a
        // width of 30 and a clip from 0 to 100, the source starts 10 pixels in and 20 pixels are
        // drawn at x 0.
        const TRect<int> src(srcRect.mX + static_cast<int>(left - dx),
                             srcRect.mY + static_cast<int>(top - dy), static_cast<int>(right - left),
                             static_cast<int>(bottom - top));
        mDestImage->Blt(image, static_cast<int>(left), static_cast<int>(top), src, ImageColor(), mDrawMode);
        return;
    }
    // Scaled path: the position is scaled about the scale origin and floored, the size scaled and
    // rounded up; with scale 2 and origin 0, a 5-pixel-wide image at device x 3 lands at x 6, 10
    // pixels wide. StretchBlt does the clipping.
    const float sx = (static_cast<float>(dx) - mScaleOrigX) * mScaleX;
    const float sy = (static_cast<float>(dy) - mScaleOrigY) * mScaleY;
    const int scaledX =
        static_cast<int>(static_cast<double>(mScaleOrigX) + std::floor(static_cast<double>(sx)));
    const int scaledY =
        static_cast<int>(static_cast<double>(mScaleOrigY) + std::floor(static_cast<double>(sy)));
    const int w =
        static_cast<int>(std::ceil(static_cast<double>(static_cast<float>(srcRect.mWidth) * mScaleX)));
    const int h =
        static_cast<int>(std::ceil(static_cast<double>(static_cast<float>(srcRect.mHeight) * mScaleY)));
    mDestImage->StretchBlt(image, TRect<int>(scaledX, scaledY, w, h), srcRect, mClipRect, ImageColor(),
                           mDrawMode, mFastStretch);
}

void Graphics::DrawImage(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect)
{
    if (image == nullptr)
        return;
    ObserveImage(image, destRect, srcRect, false);
    // Only the destination's position is translated; its size is used as given, without the scale
    // factors.
    mDestImage->StretchBlt(
        image, TRect<int>(DeviceX(destRect.mX), DeviceY(destRect.mY), destRect.mWidth, destRect.mHeight),
        srcRect, mClipRect, ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawImage(Image* image, int x, int y, int width, int height)
{
    if (image == nullptr)
        return;
    ObserveImage(image, TRect<int>(x, y, width, height),
                 TRect<int>(0, 0, image->GetWidth(), image->GetHeight()), false);
    mDestImage->StretchBlt(image, TRect<int>(DeviceX(x), DeviceY(y), width, height),
                           TRect<int>(0, 0, image->GetWidth(), image->GetHeight()), mClipRect, ImageColor(),
                           mDrawMode, mFastStretch);
}

void Graphics::DrawImageF(Image* image, float x, float y)
{
    if (image == nullptr)
        return;
    // The observer gets the position truncated to whole pixels.
    ObserveImage(image,
                 TRect<int>(static_cast<int>(x), static_cast<int>(y), image->GetWidth(), image->GetHeight()),
                 TRect<int>(0, 0, image->GetWidth(), image->GetHeight()), false);
    // The translation is added in float, so a fractional position reaches BltF unrounded.
    mDestImage->BltF(image, x + mTransX, y + mTransY, TRect<int>(0, 0, image->GetWidth(), image->GetHeight()),
                     mClipRect, ImageColor(), mDrawMode);
}

void Graphics::DrawImageF(Image* image, float x, float y, const TRect<int>& srcRect)
{
    if (image == nullptr || !SourceInside(image, srcRect))
        return;
    ObserveImage(image, TRect<int>(static_cast<int>(x), static_cast<int>(y), srcRect.mWidth, srcRect.mHeight),
                 srcRect, false);
    mDestImage->BltF(image, x + mTransX, y + mTransY, srcRect, mClipRect, ImageColor(), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                               bool mirror)
{
    // Without mirroring this is a plain stretched draw.
    if (!mirror)
    {
        DrawImage(image, destRect, srcRect);
        return;
    }
    if (image == nullptr)
        return;
    ObserveImage(image, destRect, srcRect, true);
    mDestImage->StretchBltMirror(
        image, TRect<int>(DeviceX(destRect.mX), DeviceY(destRect.mY), destRect.mWidth, destRect.mHeight),
        srcRect, mClipRect, ImageColor(), mDrawMode, mFastStretch);
}

// The picture is flipped left to right, so what the clip takes from the destination's right edge comes off
// the source's left edge and the other way round.
void Graphics::DrawImageMirror(Image* image, int x, int y, const TRect<int>& srcRect, bool mirror)
{
    if (!mirror)
    {
        DrawImage(image, x, y, srcRect);
        return;
    }
    if (image == nullptr)
        return;
    const int dx = DeviceX(x);
    const int dy = DeviceY(y);
    if (!SourceInside(image, srcRect))
        return;
    ObserveImage(image, TRect<int>(x, y, srcRect.mWidth, srcRect.mHeight), srcRect, true);
    // Example: a 100-wide source at device x 0, clip from 0 to 80: dest is 80 wide, leftCut 0,
    // totalCut 20, so the source starts 20 pixels in; a clip taking 20 from the left instead gives
    // leftCut 20 and the source starts at 0. Rows are not flipped and take the top cut directly.
    const TRect<int> dest = TRect<int>(dx, dy, srcRect.mWidth, srcRect.mHeight).Intersection(mClipRect);
    const int leftCut = dest.mX - dx;
    const int totalCut = srcRect.mWidth - dest.mWidth;
    const TRect<int> src(srcRect.mX + totalCut - leftCut, srcRect.mY + dest.mY - dy, dest.mWidth,
                         dest.mHeight);
    // Nothing is left after clipping.
    if (src.mWidth < 1 || src.mHeight < 1)
        return;
    mDestImage->BltMirror(image, dest.mX, dest.mY, src, ImageColor(), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, bool mirror)
{
    if (image == nullptr)
        return;
    DrawImageMirror(image, x, y, TRect<int>(0, 0, image->GetWidth(), image->GetHeight()), mirror);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double rot, const TRect<int>* srcRect)
{
    if (image == nullptr)
        return;
    const int w = srcRect != nullptr ? srcRect->mWidth : image->GetWidth();
    const int h = srcRect != nullptr ? srcRect->mHeight : image->GetHeight();
    // Halved in integers: a width of 7 pivots at 3, where the float overload's default uses 3.5.
    DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), rot, static_cast<float>(w / 2),
                      static_cast<float>(h / 2), srcRect);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double rot, int rotCenterX, int rotCenterY,
                                const TRect<int>* srcRect)
{
    DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), rot,
                      static_cast<float>(rotCenterX), static_cast<float>(rotCenterY), srcRect);
}

void Graphics::DrawImageRotatedF(Image* image, float x, float y, double rot, const TRect<int>* srcRect)
{
    if (image == nullptr)
        return;
    const int w = srcRect != nullptr ? srcRect->mWidth : image->GetWidth();
    const int h = srcRect != nullptr ? srcRect->mHeight : image->GetHeight();
    DrawImageRotatedF(image, x, y, rot, static_cast<float>(w / 2.0), static_cast<float>(h / 2.0), srcRect);
}

void Graphics::DrawImageRotatedF(Image* image, float x, float y, double rot, float rotCenterX,
                                 float rotCenterY, const TRect<int>* srcRect)
{
    if (image == nullptr)
        return;
    // Without a source rectangle the whole image is used.
    const TRect<int> src =
        srcRect != nullptr ? *srcRect : TRect<int>(0, 0, image->GetWidth(), image->GetHeight());
    mDestImage->BltRotated(image, x + mTransX, y + mTransY, src, mClipRect, ImageColor(), mDrawMode, rot,
                           rotCenterX, rotCenterY);
}

void Graphics::DrawImageMatrix(Image* image, const VexaMatrix3& matrix, const TRect<int>& srcRect, float x,
                               float y)
{
    if (image == nullptr)
        return;
    // The matrix goes through unchanged; only the translation is added to the placement, and
    // mLinearBlend is forwarded.
    mDestImage->BltMatrix(image, x + mTransX, y + mTransY, matrix, mClipRect, ImageColor(), mDrawMode,
                          srcRect, mLinearBlend);
}

void Graphics::DrawImageTransform(Image* image, const Transform& transform, float x, float y)
{
    if (image == nullptr)
        return;
    DrawImageTransformHelper(image, transform, TRect<int>(0, 0, image->GetWidth(), image->GetHeight()), x, y,
                             false);
}

void Graphics::DrawImageTransform(Image* image, const Transform& transform, const TRect<int>& srcRect,
                                  float x, float y)
{
    DrawImageTransformHelper(image, transform, srcRect, x, y, false);
}

void Graphics::DrawImageTransformF(Image* image, const Transform& transform, float x, float y)
{
    if (image == nullptr)
        return;
    DrawImageTransformHelper(image, transform, TRect<int>(0, 0, image->GetWidth(), image->GetHeight()), x, y,
                             true);
}

// Puts the source rectangle's centre at (x, y) plus the transform's translations, through the cheapest call
// the transform allows; the 0.5 added before truncating rounds non-negative positions to the nearest pixel.
void Graphics::DrawImageTransformHelper(Image* image, const Transform& transform, const TRect<int>& srcRect,
                                        float x, float y, bool subPixel)
{
    if (image == nullptr)
        return;
    const float hw = static_cast<float>(srcRect.mWidth) / 2.0f;
    const float hh = static_cast<float>(srcRect.mHeight) / 2.0f;
    // Complex transforms, and sub-pixel placement on a 3D destination, take the full matrix path;
    // the cheaper branches below cover rotation, scale and plain translation.
    if (transform.mComplex || (DDImage::Check3D(mDestImage) && subPixel))
    {
        DrawImageMatrix(image, transform.GetMatrix(), srcRect, x, y);
        return;
    }
    if (transform.mHasRotation)
    {
        // The pivot is measured from the source's top-left corner: a 100-wide source with a
        // pre-translation of 10 pivots 40 pixels in, and its left edge goes to x plus the
        // post-translation minus 40, plus the rounding 0.5.
        const float rx = hw - transform.mPreTransX;
        const float ry = hh - transform.mPreTransY;
        const float px = transform.mPostTransX + x - rx + 0.5f;
        const float py = transform.mPostTransY + y - ry + 0.5f;
        if (subPixel)
            DrawImageRotatedF(image, px, py, transform.mRotation, rx, ry, &srcRect);
        else
            DrawImageRotated(image, static_cast<int>(px), static_cast<int>(py), transform.mRotation,
                             static_cast<int>(rx), static_cast<int>(ry), &srcRect);
        return;
    }
    if (transform.mHasScale)
    {
        // A pure horizontal flip is drawn at natural size through the mirrored, unstretched path.
        if (transform.mScaleX == -1.0f && transform.mScaleY == 1.0f)
        {
            const float px = transform.mPreTransX + x + transform.mPostTransX - hw + 0.5f;
            const float py = transform.mPreTransY + y + transform.mPostTransY - hh + 0.5f;
            DrawImageMirror(image, static_cast<int>(px), static_cast<int>(py), srcRect, true);
            return;
        }
        // Other scales stretch into a rectangle twice the scaled half size, centred on x and y
        // plus the post-translation: a 40-wide source at scale 1.5 gets 60 pixels starting 30 left
        // of the centre; a horizontal scale of -1 mirrors as well.
        const bool mirror = transform.mScaleX == -1.0f;
        const float sw = std::fabs(transform.mScaleX) * hw;
        const float sh = transform.mScaleY * hh;
        const float px = transform.mPostTransX + x - sw;
        const float py = transform.mPostTransY + y - sh;
        DrawImageMirror(image,
                        TRect<int>(static_cast<int>(px), static_cast<int>(py), static_cast<int>(sw + sw),
                                   static_cast<int>(sh + sh)),
                        srcRect, mirror);
        return;
    }
    // Translation only: the source's centre goes to the summed offsets.
    const float px = transform.mPreTransX + x + transform.mPostTransX - hw + 0.5f;
    const float py = transform.mPreTransY + y + transform.mPostTransY - hh + 0.5f;
    if (subPixel)
        DrawImageF(image, px, py, srcRect);
    else
        DrawImage(image, static_cast<int>(px), static_cast<int>(py), srcRect);
}

void Graphics::DrawImageCel(Image* image, int x, int y, int cel)
{
    if (image == nullptr)
        return;
    // Cels are numbered row by row: cel 7 of an image with 3 columns is column 1, row 2.
    DrawImageCel(image, x, y, cel % image->mNumCols, cel / image->mNumCols);
}

void Graphics::DrawImageCel(Image* image, int x, int y, int column, int row)
{
    if (image == nullptr || column < 0 || column >= image->mNumCols || row < 0 || row >= image->mNumRows)
        return;
    // Cell size comes from integer division, so leftover pixels are never drawn: 100 pixels in 3
    // columns give 33-pixel cells and column 99 is unused.
    const int cw = image->GetWidth() / image->mNumCols;
    const int ch = image->GetHeight() / image->mNumRows;
    DrawImage(image, x, y, TRect<int>(column * cw, row * ch, cw, ch));
}

void Graphics::DrawImageAnim(Image* image, int x, int y, int time)
{
    if (image == nullptr)
        return;
    // The image itself picks the cel for the time; the cel is then drawn like any other.
    DrawImageCel(image, x, y, image->GetAnimCel(time));
}

void Graphics::DrawImageBox(const TRect<int>& destRect, Image* image)
{
    if (image == nullptr)
        return;
    // The whole image is the box's source.
    DrawImageBox(TRect<int>(0, 0, image->GetWidth(), image->GetHeight()), destRect, image);
}

void Graphics::DrawImageBox(const TRect<int>& src, const TRect<int>& dest, Image* image)
{
    if (image == nullptr || src.mWidth < 1 || src.mHeight < 1)
        return;
    // The source is cut into thirds with the middle taking the remainder: a width of 10 gives
    // corners of 3 and a middle of 4. A source at least 1 wide and tall keeps the middle at least
    // 1, so the tile counts never divide by zero.
    const int cw = src.mWidth / 3;
    const int ch = src.mHeight / 3;
    const int mw = src.mWidth - cw * 2;
    const int mh = src.mHeight - ch * 2;
    // The box is reported once as a whole; its parts are muted until the matching decrement at the
    // end.
    ObserveImage(image, dest, src, false);
    ++gImageObserverMuted;

    // Corners are drawn at natural size with this object's own clip, pinned to the four corners of
    // dest.
    DrawImage(image, dest.mX, dest.mY, TRect<int>(src.mX, src.mY, cw, ch));
    DrawImage(image, dest.mX + dest.mWidth - cw, dest.mY, TRect<int>(src.mX + cw + mw, src.mY, cw, ch));
    DrawImage(image, dest.mX, dest.mY + dest.mHeight - ch, TRect<int>(src.mX, src.mY + ch + mh, cw, ch));
    DrawImage(image, dest.mX + dest.mWidth - cw, dest.mY + dest.mHeight - ch,
              TRect<int>(src.mX + cw + mw, src.mY + ch + mh, cw, ch));

    // Middle tiles needed, rounded up: dest 30 wide with corners of 3 and a middle of 4 needs (24
    // + 3) / 4 = 6, the last cut by the clip; a dest no wider than two corners gives 0 or less and
    // the loops do not run.
    const int columns = (dest.mWidth - cw * 2 + mw - 1) / mw;
    const int rows = (dest.mHeight - ch * 2 + mh - 1) / mh;

    // Copies with clips narrowed to the band between the corners cut the last tile instead of
    // letting it cover a corner.
    Graphics edges(*this);
    edges.ClipRect(dest.mX + cw, dest.mY, dest.mWidth - cw * 2, dest.mHeight);
    for (int i = 0; i < columns; ++i)
    {
        edges.DrawImage(image, dest.mX + cw + i * mw, dest.mY, TRect<int>(src.mX + cw, src.mY, mw, ch));
        edges.DrawImage(image, dest.mX + cw + i * mw, dest.mY + dest.mHeight - ch,
                        TRect<int>(src.mX + cw, src.mY + ch + mh, mw, ch));
    }

    Graphics sides(*this);
    sides.ClipRect(dest.mX, dest.mY + ch, dest.mWidth, dest.mHeight - ch * 2);
    for (int j = 0; j < rows; ++j)
    {
        sides.DrawImage(image, dest.mX, dest.mY + ch + j * mh, TRect<int>(src.mX, src.mY + ch, cw, mh));
        sides.DrawImage(image, dest.mX + dest.mWidth - cw, dest.mY + ch + j * mh,
                        TRect<int>(src.mX + cw + mw, src.mY + ch, cw, mh));
    }

    Graphics centre(*this);
    centre.ClipRect(dest.mX + cw, dest.mY + ch, dest.mWidth - cw * 2, dest.mHeight - ch * 2);
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            centre.DrawImage(image, dest.mX + cw + i * mw, dest.mY + ch + j * mh,
                             TRect<int>(src.mX + cw, src.mY + ch, mw, mh));
    --gImageObserverMuted;
}

// ---- Rectangles and lines ----
void Graphics::FillRect(int x, int y, int width, int height)
{
    // A fully transparent colour draws nothing.
    if (mColor.mAlpha == 0)
        return;
    // Moved to device coordinates and clipped before reaching the destination.
    mDestImage->FillRect(TRect<int>(DeviceX(x), DeviceY(y), width, height).Intersection(mClipRect), mColor,
                         mDrawMode);
}

void Graphics::FillRect(const TRect<int>& rect)
{
    FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

// Corner pixels belong to the top and bottom pieces, so no pixel is drawn twice for sizes of 1 and more.
void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0)
        return;
    // The outline covers width + 1 by height + 1 pixels: width 10 and height 5 give 11-pixel top
    // and bottom rows and sides on rows y + 1 to y + 4.
    const TRect<int> rect(DeviceX(x), DeviceY(y), width, height);
    const TRect<int> full(rect.mX, rect.mY, width + 1, height + 1);
    // Fully inside the clip, the destination draws the outline in one call; otherwise four fills,
    // each clipped on its own.
    if (full.Intersection(mClipRect) == full)
    {
        mDestImage->DrawRect(rect, mColor, mDrawMode);
        return;
    }
    FillRect(x, y, width + 1, 1);
    FillRect(x, y + height, width + 1, 1);
    FillRect(x, y + 1, 1, height - 1);
    FillRect(x + width, y + 1, 1, height - 1);
}

void Graphics::DrawRect(const TRect<int>& rect)
{
    DrawRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Graphics::DrawLine(int startX, int startY, int endX, int endY)
{
    // Endpoints are translated and clipped; the helper may swap and shorten them, and nothing is
    // drawn when the line misses the clip.
    double x0 = static_cast<double>(static_cast<float>(startX) + mTransX);
    double y0 = static_cast<double>(static_cast<float>(startY) + mTransY);
    double x1 = static_cast<double>(static_cast<float>(endX) + mTransX);
    double y1 = static_cast<double>(static_cast<float>(endY) + mTransY);
    if (DrawLineClipHelper(&x0, &y0, &x1, &y1))
        mDestImage->DrawLine(x0, y0, x1, y1, mColor, mDrawMode);
}

void Graphics::DrawLineAA(int startX, int startY, int endX, int endY)
{
    double x0 = static_cast<double>(static_cast<float>(startX) + mTransX);
    double y0 = static_cast<double>(static_cast<float>(startY) + mTransY);
    double x1 = static_cast<double>(static_cast<float>(endX) + mTransX);
    double y1 = static_cast<double>(static_cast<float>(endY) + mTransY);
    if (DrawLineClipHelper(&x0, &y0, &x1, &y1))
        mDestImage->DrawLineAA(x0, y0, x1, y1, mColor, mDrawMode);
}

// The right and bottom limits are tested against the first pixel outside the clip but clamp to the last
// one inside it.
bool Graphics::DrawLineClipHelper(double* startX, double* startY, double* endX, double* endY)
{
    double x0 = *startX, y0 = *startY, x1 = *endX, y1 = *endY;
    const double left = mClipRect.mX;
    const double right = mClipRect.mX + mClipRect.mWidth - 1;
    const double top = mClipRect.mY;
    const double bottom = mClipRect.mY + mClipRect.mHeight - 1;
    const double pastRight = mClipRect.mX + mClipRect.mWidth;
    const double pastBottom = mClipRect.mY + mClipRect.mHeight;

    // Sorting by x first means only x0 can lie left of the clip and only x1 right of it; the
    // re-sort by y does the same for top and bottom, so the endpoints can come back swapped.
    if (x0 > x1)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (x0 < left)
    {
        if (x1 < left)
            return false;
        // Each division is reached only when the endpoints straddle a limit, so the difference is
        // never zero.
        y0 += (left - x0) * (y1 - y0) / (x1 - x0);
        x0 = left;
    }
    if (x1 >= pastRight)
    {
        if (x0 >= pastRight)
            return false;
        // Example with a clip from x 0, 100 wide: the line (50, 0) to (150, 100) gets y1 += (99 -
        // 150) * 100 / 100, ending at (99, 49).
        y1 += (right - x1) * (y1 - y0) / (x1 - x0);
        x1 = right;
    }
    if (y0 > y1)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (y0 < top)
    {
        if (y1 < top)
            return false;
        x0 += (top - y0) * (x1 - x0) / (y1 - y0);
        y0 = top;
    }
    if (y1 >= pastBottom)
    {
        if (y0 >= pastBottom)
            return false;
        x1 += (bottom - y1) * (x1 - x0) / (y1 - y0);
        y1 = bottom;
    }
    *startX = x0;
    *startY = y0;
    *endX = x1;
    *endY = y1;
    return true;
}

// ---- Text ----
Graphics::TextObserver Graphics::sTextObserver = nullptr;

void Graphics::DrawString(const std::string& text, int x, int y)
{
    // No font, or a text observer returning false, means nothing is drawn; y is the baseline.
    if (mFont == nullptr || (sTextObserver != nullptr && !sTextObserver(this, text, x, y)))
        return;
    // A font's glyphs are pictures too, but they belong to the text.
    ++gImageObserverMuted;
    mFont->DrawString(this, x, y, text, mColor, mClipRect);
    --gImageObserverMuted;
}

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Any character that is not a hex digit counts as 0.
    return 0;
}
} // namespace

int Graphics::WriteString(const std::string& text, int x, int y, int width, int justification, bool draw,
                          int offset, int length, int oldColor)
{
    if (mFont == nullptr)
        return 0;
    // -1 means the current colour, which a "^oldclr" code switches back to.
    if (oldColor == -1)
        oldColor = mColor.ToInt();
    // Centre (0) and right (1) justification measure first with a pass that draws nothing: in a
    // width of 100, 40 pixels of text move 30 to centre or 60 to the right; other values draw from
    // x.
    if (draw && (justification == 0 || justification == 1))
    {
        const int measured = WriteString(text, x, y, width, -1, false, offset, length, oldColor);
        x += justification == 0 ? (width - measured) / 2 : width - measured;
    }

    const int size = static_cast<int>(text.size());
    // A negative length, or one running past the end, takes the text to its end.
    const int end = (length < 0 || offset + length > size) ? size : offset + length;
    std::string segment;
    int pen = 0;
    for (int i = offset; i < end; ++i)
    {
        const char c = text[i];
        // Carets are parsed only with mWriteColoredString set; otherwise every character is
        // literal.
        if (c != '^' || !mWriteColoredString)
        {
            segment += c;
            continue;
        }
        // "^^" yields one literal caret.
        if (i + 1 < end && text[i + 1] == '^')
        {
            segment += '^';
            ++i;
            continue;
        }
        // A code takes eight characters: the caret, six more, and one skipped unread. With fewer
        // left, parsing stops; the collected segment is still drawn and the rest is dropped.
        if (i > end - 8)
            break;
        // Six hex digits give red, green and blue; "oldclr" gives oldColor, and any other code
        // starting with 'o' gives 0.
        int value = 0;
        if (text[i + 1] != 'o')
        {
            for (int k = 1; k <= 6; ++k)
                value = value * 16 + HexDigit(text[i + k]);
        }
        else if (text.compare(i + 1, 6, "oldclr") == 0)
            value = oldColor;
        // The text so far is drawn in the old colour before the change, which keeps the current
        // alpha and remains in effect after the call returns.
        if (draw)
        {
            DrawString(segment, x + pen, y);
            SetColor(Color((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, mColor.mAlpha));
        }
        // Widths are added whether or not anything is drawn, so the measuring pass and the drawing
        // pass agree.
        pen += mFont->StringWidth(segment);
        segment.clear();
        // Seven here plus the loop's increment skip all eight characters of the code.
        i += 7;
    }
    if (draw)
        DrawString(segment, x + pen, y);
    pen += mFont->StringWidth(segment);
    // Returns the pixel width of the written text, colour codes excluded.
    return pen;
}

bool Graphics::WriteWordWrappedHelper(const std::string& text, int x, int y, int width, int justification,
                                      int offset, int length, int oldColor, int maxChars, int* lineWidth)
{
    // A line crossing the maxChars cap is shortened; one starting at or past it returns false,
    // which ends the wrapping.
    if (offset + length > maxChars)
    {
        length = maxChars - offset;
        if (length < 1)
            return false;
    }
    *lineWidth = WriteString(text, x, y, width, justification, true, offset, length, oldColor);
    return true;
}

int Graphics::WriteWordWrapped(const TRect<int>& rect, const std::string& text, int lineSpacing,
                               int justification, int* maxWidth, int maxChars, int* lastWidth)
{
    if (mFont == nullptr)
    {
        if (maxWidth != nullptr)
            *maxWidth = 0;
        return 0;
    }
    // The starting colour is restored at the end, undoing any colour codes in the text.
    const Color startColor = mColor;
    int oldColor = startColor.ToInt();
    // A fully set top byte of the packed colour is cleared; a "^oldclr" change reads only the low
    // 24 bits.
    if ((static_cast<uint32_t>(oldColor) & 0xFF000000u) == 0xFF000000u)
        oldColor &= 0x00FFFFFF;

    const int size = static_cast<int>(text.size());
    if (maxChars < 0)
        maxChars = size;
    if (lineSpacing == -1)
        lineSpacing = mFont->GetLineSpacing();
    // The first baseline sits one ascent down less the padding, letting the first line rise by the
    // padding above rect.mY.
    int baseline = mFont->GetAscent() - mFont->GetAscentPadding();
    // Text continuing a previous call starts after that call's last line width; the indent applies
    // to the first line only.
    int indent = lastWidth != nullptr ? *lastWidth : 0;

    int lineStart = 0;
    int breakPos = -1;
    int curWidth = indent;
    char prev = 0;
    char lastExamined = 0;
    int widest = 0;
    int pos = 0;
    bool stopped = false;

    // Writes one line at the current baseline, records its width as the last line width and tracks
    // the widest; false once the maxChars cap is reached.
    auto writeLine = [&](int offset, int length)
    {
        int lineWidth = 0;
        if (!WriteWordWrappedHelper(text, rect.mX + indent, rect.mY + baseline, rect.mWidth, justification,
                                    offset, length, oldColor, maxChars, &lineWidth))
            return false;
        if (lastWidth != nullptr)
            *lastWidth = lineWidth;
        if (lineWidth > widest)
            widest = lineWidth;
        return true;
    };

    while (pos < size)
    {
        char c = text[pos];
        lastExamined = c;
        // A colour code takes no width and skips its eight characters; "^^" steps onto the second
        // caret, which is measured once, and a caret at the very end is measured as a plain
        // character.
        if (c == '^' && mWriteColoredString && pos + 1 < size)
        {
            if (text[pos + 1] != '^')
            {
                pos += 8;
                continue;
            }
            ++pos;
        }
        else if (c == ' ')
            breakPos = pos;
        else if (c == '\n')
        {
            // A newline forces a break: the width is set past the limit so the line ends at the
            // newline itself.
            breakPos = pos;
            curWidth = rect.mWidth + 1;
            ++pos;
        }
        // Widths are measured with kerning against the previous character.
        curWidth += mFont->CharWidthKern(c, prev);
        prev = c;
        if (curWidth <= rect.mWidth)
        {
            ++pos;
            continue;
        }
        // Breaking at the last space or newline: that character is not written, and spaces after a
        // space break are skipped so the next line does not start with them; spaces after a
        // newline are kept.
        if (breakPos != -1)
        {
            if (!writeLine(lineStart, breakPos - lineStart))
            {
                stopped = true;
                break;
            }
            pos = breakPos + 1;
            if (text[breakPos] != '\n')
                while (pos < size && text[pos] == ' ')
                    ++pos;
        }
        else
        {
            // With no break point the line ends before the overflowing character; if a line's
            // first character alone is too wide, it is taken on its own so the loop still moves
            // forward.
            if (pos == lineStart)
                ++pos;
            if (!writeLine(lineStart, pos - lineStart))
            {
                stopped = true;
                break;
            }
        }
        // The next line starts unindented, with no kerning partner.
        lineStart = pos;
        breakPos = -1;
        curWidth = 0;
        prev = 0;
        indent = 0;
        baseline += lineSpacing;
    }

    if (!stopped)
    {
        // Whatever remains after the last break is the final line.
        if (lineStart < size)
        {
            if (writeLine(lineStart, size - lineStart))
                baseline += lineSpacing;
        }
        else if (lastExamined == '\n')
        {
            baseline += lineSpacing;
            if (lastWidth != nullptr)
                *lastWidth = 0;
        }
    }

    SetColor(startColor);
    if (maxWidth != nullptr)
        *maxWidth = widest;
    // Returns the height used: with ascent 10, padding 2, descent 4 and spacing 14, two lines have
    // baselines 8 and 22, and the result is 4 + 36 - 14 = 26.
    return mFont->GetDescent() + baseline - lineSpacing;
}

int Graphics::GetWordWrappedHeight(int width, const std::string& text, int lineSpacing, int* maxWidth)
{
    // Measures with a throwaway context on the fallback image: left justification, no character
    // limit and no indent, so only the returned height and widest line matter.
    Graphics measure;
    measure.SetFont(mFont);
    return measure.WriteWordWrapped(TRect<int>(0, 0, width, 0), text, lineSpacing, -1, maxWidth, -1, nullptr);
}
} // namespace Vexa
