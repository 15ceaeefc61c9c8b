// Frame presentation of the display (3D, windowed, full screen) and its software cursor.
#include "display/DDInterface.h"

#include "display/D3DInterface.h"
#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "MacDirect3DDevice.h"
#include "MacDisplay.h"
#include "MacWindow.h"
#include "app/VexaAppBase.h"
#include "Win32Compat.h"

#include <cstring>

namespace Vexa
{
namespace
{
// Every blit in this file passes an effects block like this one: all fields zero except the size
// field.
_DDBLTFX NewBltFX()
{
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = 100;
    return fx;
}

// Converts both rectangles to RECTs and blits srcRect of src into destRect of dest. DDBLT_WAIT
// makes it wait while the surface is busy. Returns the Blt result, which callers treat as failed
// when negative.
int32_t BlitRect(DIRECTDRAWSURFACE3* dest, const TRect<int>& destRect, DIRECTDRAWSURFACE3* src,
                 const TRect<int>& srcRect)
{
    tagRECT destRECT = destRect.ToRECT();
    tagRECT srcRECT = srcRect.ToRECT();
    _DDBLTFX fx = NewBltFX();
    return dest->Blt(&destRECT, src, &srcRECT, DDBLT_WAIT, &fx);
}

// Draws the whole cursor image with its top-left corner at (x, y) of the destination.
void DrawCursorImage(Image* destination, Image* cursor, int x, int y)
{
    Graphics g(destination);
    g.DrawImage(cursor, x, y);
}
} // namespace

// ---- Software cursor ----

bool DDInterface::SetCursorImage(Image* image)
{
    // Swaps the image under the same critical section that Redraw holds while it reads
    // mCursorImage.
    AutoCrit lock(mCritSect);
    // Setting the image that is already set reports false; true means the cursor image changed.
    if (image == mCursorImage)
        return false;
    mCursorImage = image;
    return true;
}

// The cursor box is centred on (mCursorX, mCursorY). For example, a 32 x 32 box at (100, 50) spans
// x 84..115 and y 34..65.
TRect<int> DDInterface::CursorRect() const
{
    return TRect<int>(mCursorX - mCursorWidth / 2, mCursorY - mCursorHeight / 2, mCursorWidth, mCursorHeight);
}

// Saves the pixels under the cursor from target into mOldCursorArea, then draws the cursor over
// them. mHasOldCursorArea records whether the save worked, so RestoreOldCursorAreaFrom knows
// whether there is anything to put back.
void DDInterface::DrawCursorTo(DIRECTDRAWSURFACE3* target, bool)
{
    // Without a cursor image or a primary surface nothing is saved, so a later restore does
    // nothing.
    if (mCursorImage == nullptr || mPrimarySurface == nullptr)
    {
        mHasOldCursorArea = false;
        return;
    }
    _DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = 108;
    desc.dwFlags = DDSD_PIXELFORMAT | DDSD_HEIGHT | DDSD_WIDTH;
    // Only the primary's width and height are read; they bound the retry below.
    mPrimarySurface->GetSurfaceDesc(&desc);
    const TRect<int> screen(0, 0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight));
    const TRect<int> cursor = CursorRect();
    // visible is the cursor box cut to the presentation rectangle, in target coordinates; area is
    // the same part in cursor-box coordinates. For example, with the box at x -10, width 32 and
    // the presentation rectangle starting at 0, visible gets x 0 and width 22, and area gets x 10.
    TRect<int> visible = cursor.Intersection(mPresentationRect);
    TRect<int> area(visible.mX - cursor.mX, visible.mY - cursor.mY, visible.mWidth, visible.mHeight);

    int32_t result = BlitRect(mOldCursorArea, area, target, visible);
    // If the first save fails, both rectangles are also cut to the primary's size and the save is
    // tried once more. area moves by as much as the visible part's corner moved.
    if (result < 0)
    {
        const TRect<int> cut = visible.Intersection(screen);
        area.Offset(cut.mX - visible.mX, cut.mY - visible.mY);
        area.mWidth = cut.mWidth;
        area.mHeight = cut.mHeight;
        visible = cut;
        result = BlitRect(mOldCursorArea, area, target, visible);
    }
    mHasOldCursorArea = result >= 0;

    const int width = mCursorImage->GetWidth();
    const int height = mCursorImage->GetHeight();
    // In 2D on the drawing surface the cursor goes straight into mScreenImage. The offset keeps an
    // image of another size centred in the box: a 16-pixel image in a 32-pixel box is drawn 8
    // pixels in.
    if (target == mDrawSurface && !mIs3D)
    {
        DrawCursorImage(mScreenImage, mCursorImage, cursor.mX + (mCursorWidth - width) / 2,
                        cursor.mY + (mCursorHeight - height) / 2);
        return;
    }
    // Otherwise the saved background is copied to mNewCursorArea, the cursor is drawn into
    // mNewCursorAreaImage at box coordinates, and mNewCursorArea is blitted back over the visible
    // part of target.
    BlitRect(mNewCursorArea, area, mOldCursorArea, area);
    DrawCursorImage(mNewCursorAreaImage, mCursorImage, (mCursorWidth - width) / 2,
                    (mCursorHeight - height) / 2);
    BlitRect(target, visible, mNewCursorArea, area);
}

// Puts the pixels saved by DrawCursorTo back into target and clears the flag, so one save is
// restored at most once. The visible part is recomputed against mWidth x mHeight rather than the
// presentation rectangle. With windowCoordinates it is shifted by the window content's top-left
// corner.
void DDInterface::RestoreOldCursorAreaFrom(DIRECTDRAWSURFACE3* target, bool windowCoordinates)
{
    if (!mHasOldCursorArea || mPrimarySurface == nullptr)
        return;
    const TRect<int> cursor = CursorRect();
    TRect<int> visible = cursor.Intersection(TRect<int>(0, 0, mWidth, mHeight));
    const TRect<int> area(visible.mX - cursor.mX, visible.mY - cursor.mY, visible.mWidth, visible.mHeight);
    if (windowCoordinates)
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        GetWindowContentBounds(mWindow, &left, &top, &right, &bottom);
        visible.Offset(left, top);
    }
    BlitRect(target, visible, mOldCursorArea, area);
    mHasOldCursorArea = false;
}

// ---- Presentation ----

int32_t DDInterface::BlitToPrimary(DIRECTDRAWSURFACE3* source, const TRect<int>& destRect,
                                   const TRect<int>& srcRect)
{
    return BlitRect(mPrimarySurface, destRect, source, srcRect);
}

// Waits until the display beam moves from above the split line (the destination top plus half the
// app height) to below it. It then blits the top part, waits for the beam to wrap or reach the
// bottom, and blits the rest. On failure it waits for vertical blank and does one whole blit
// instead.
void DDInterface::BeamWaitBlit(const TRect<int>& destRect, const TRect<int>& srcRect, int32_t* result)
{
    bool waited = false;
    // After three failed beam waits in a row the count only grows, so from then on every call
    // takes the vertical-blank path.
    if (mBeamWaitFailCount <= 2)
    {
        const int screenHeight = static_cast<int>(CGDisplayPixelsHigh(CGMainDisplayID()));
        const int half = mApp->mHeight / 2;
        const int split = destRect.mY + half;
        const int bottom = destRect.mY + mHeight;
        const uint32_t start = GetTickCount();
        bool seenAbove = false;
        for (;;)
        {
            const int position = static_cast<int>(CGDisplayBeamPosition(CGMainDisplayID()));
            // A beam position of 0 ends the wait as a failure.
            if (position == 0)
                break;
            if (position < split && position < screenHeight)
                seenAbove = true;
            else if (seenAbove)
            {
                waited = true;
                break;
            }
            // If no crossing is seen within about 200 ms of ticks, the wait counts as a failure.
            if (GetTickCount() - start > 199)
                break;
        }
        if (waited)
        {
            mBeamWaitFailCount = 0;
            *result = BlitToPrimary(mDrawSurface, TRect<int>(destRect.mX, destRect.mY, destRect.mWidth, half),
                                    TRect<int>(srcRect.mX, srcRect.mY, srcRect.mWidth, half - srcRect.mY));
            int last = static_cast<int>(CGDisplayBeamPosition(CGMainDisplayID()));
            // Zero readings are skipped here. The loop ends when the position drops (the beam
            // wrapped) or reaches the destination's bottom.
            for (;;)
            {
                const int position = static_cast<int>(CGDisplayBeamPosition(CGMainDisplayID()));
                if (position == 0)
                    continue;
                if (position < last || position >= bottom)
                    break;
                last = position;
            }
            *result = BlitToPrimary(
                mDrawSurface,
                TRect<int>(destRect.mX, split, destRect.mWidth, destRect.mY + destRect.mHeight - split),
                TRect<int>(srcRect.mX, half, srcRect.mWidth, srcRect.mY + srcRect.mHeight - half));
            return;
        }
    }
    // Reached on every failed or skipped beam wait.
    ++mBeamWaitFailCount;
    mDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
    *result = BlitToPrimary(mDrawSurface, destRect, srcRect);
}

// Presents the current frame under the display lock and returns false when nothing was presented
// or the presentation failed.
bool DDInterface::Redraw(TRect<int>* clip)
{
    AutoCrit lock(mCritSect);
    if (!mInitialized)
        return false;

    if (mIs3D)
    {
        // A recorded Direct3D error switches this display out of the 3D path for later frames, and
        // this frame reports false.
        if (!D3DInterface::mErrorString.empty())
        {
            mIs3D = false;
            return false;
        }
        mD3DInterface->Flush();
        if (mCursorImage != nullptr)
        {
            // The pending cursor position is taken only here, so the cursor is drawn at one
            // position per frame.
            mCursorX = mNextCursorX;
            mCursorY = mNextCursorY;
            const TRect<int> cursor = CursorRect();
            DrawCursorImage(mScreenImage, mCursorImage,
                            cursor.mX + (mCursorWidth - mCursorImage->GetWidth()) / 2,
                            cursor.mY + (mCursorHeight - mCursorImage->GetHeight()) / 2);
        }
        if (mD3DInterface->mDevice != nullptr)
            mD3DInterface->mDevice->Present(nullptr, nullptr, nullptr, nullptr);
        return true;
    }

    TRect<int> destRect;
    TRect<int> srcRect;
    // The whole frame goes to mPresentationRect when there is no clip or the aspect is corrected.
    // A clip is used for both source and destination only when the two coordinate systems
    // coincide.
    if (clip == nullptr || mAspectCorrected)
    {
        destRect = mPresentationRect;
        srcRect = TRect<int>(0, 0, mWidth, mHeight);
    }
    else
    {
        destRect = *clip;
        srcRect = *clip;
    }

    // Locking and unlocking marks the drawing surface's pixels as changed, so the blits show this frame.
    _DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = 108;
    if (mDrawSurface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) == DD_OK)
        mDrawSurface->Unlock(nullptr);

    // The beam wait runs only when the app wants vsync and does not pace refresh itself.
    const bool waitForBeam = mApp->mWaitForVSync && !mApp->mSoftRefreshWait;
    int32_t result = DD_OK;
    if (mIsWindowed)
    {
        // Draws the cursor into the drawing surface, presents it, then restores the saved pixels,
        // so the drawing surface holds no cursor afterwards.
        if (!mVideoOnlyDraw)
        {
            mCursorX = mNextCursorX;
            mCursorY = mNextCursorY;
            DrawCursorTo(mDrawSurface, false);
            if (waitForBeam)
                BeamWaitBlit(destRect, srcRect, &result);
            else
                result = BlitToPrimary(mDrawSurface, destRect, srcRect);
            if (mHasOldCursorArea)
                RestoreOldCursorAreaFrom(mDrawSurface, false);
        }
        else
        {
            // Video-only frames come from mSecondarySurface. The cursor drawn there is not removed
            // afterwards.
            if (waitForBeam)
                mDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
            mCursorX = mNextCursorX;
            mCursorY = mNextCursorY;
            DrawCursorTo(mSecondarySurface, false);
            result = BlitToPrimary(mSecondarySurface, destRect, srcRect);
        }
        return !GotDXError(result, "Redraw Windowed");
    }

    // With page flipping and no popup open, the frame (unless video-only) is copied to the back
    // buffer, the cursor is drawn there, and the surfaces flip. Otherwise the drawing surface is
    // blitted directly.
    if (!mApp->mPopupOpen && mApp->mFullScreenPageFlip)
    {
        if (!mVideoOnlyDraw)
            BlitRect(mSecondarySurface, destRect, mDrawSurface, srcRect);
        mCursorX = mNextCursorX;
        mCursorY = mNextCursorY;
        DrawCursorTo(mSecondarySurface, false);
        result = mPrimarySurface->Flip(nullptr, DDFLIP_WAIT);
        return !GotDXError(result, "Redraw FullScreen Flip");
    }
    result = BlitToPrimary(mDrawSurface, destRect, srcRect);
    return !GotDXError(result, "Redraw FullScreen Blt");
}
} // namespace Vexa
