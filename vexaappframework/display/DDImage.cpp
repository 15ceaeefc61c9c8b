// Display images: choice of drawing path, surfaces made from pixels with colour keys, read-back, purging.
#include "display/DDImage.h"

#include "display/D3DInterface.h"
#include "display/DDInterface.h"
#include "app/VexaAppBase.h"
#include "core/VexaAssert.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vexa
{
// ---- Life ----

DDImage::DDImage() : MemoryImage()
{
    // Binds to the display interface the application holds; whichever constructor runs, Bind
    // resets the surface state.
    Bind(gVexaAppBase->mDDInterface);
}

// Without a display (a program that never made its window) the image stays a memory image of the
// application.
DDImage::DDImage(DDInterface* display) : MemoryImage(display != nullptr ? display->mApp : gVexaAppBase)
{
    Bind(display);
}

// Starts the image with no surface, no lock and no wish for a surface, and registers it with the
// display; the destructor later unregisters it, so Bind runs once for each construction.
void DDImage::Bind(DDInterface* display)
{
    mDDInterface = display;
    mSurface = nullptr;
    mSurfaceSet = false;
    mVideoOnly = false;
    mVideoMemory = false;
    mWantDDSurface = false;
    mLockCount = 0;
    std::memset(&mLockedSurfaceDesc, 0, sizeof(mLockedSurfaceDesc));
    if (mDDInterface != nullptr)
        mDDInterface->AddDDImage(this);
}

DDImage::~DDImage()
{
    // A surface adopted through SetSurface is not deleted here; only a surface this image
    // generated is.
    if (mSurface != nullptr && !mSurfaceSet)
        delete mSurface;
    mSurface = nullptr;
    if (mDDInterface != nullptr)
        mDDInterface->RemoveDDImage(this);
    // Every LockSurface must have been matched by an UnlockSurface before the image goes away.
    VEXA_ASSERT(mLockCount == 0);
}

bool DDImage::Check3D(DDImage* image)
{
    // The 3D path is used only for the display's own drawing surface while the display is in 3D
    // mode. Every other image, even in 3D mode, is drawn with the surface routines or in memory.
    return image != nullptr && image->mDDInterface != nullptr && image->mDDInterface->mIs3D &&
           image->mSurface != nullptr && image->mSurface == image->mDDInterface->mDrawSurface;
}

bool DDImage::Check3D(Image* image)
{
    // The cast yields null for an image that is not a DDImage, and the null check above then gives
    // false.
    return Check3D(dynamic_cast<DDImage*>(image));
}

bool DDImage::Opaque2D() const
{
    // The surface routines are used only for images with no colour-key transparency and no partial
    // alpha, on a display that is not in 3D mode; any other image blends into its pixel array
    // through MemoryImage.
    return !mHasTransparency && !mHasPartialAlpha && mDDInterface != nullptr && !mDDInterface->mIs3D;
}

void DDImage::CheckColor(const Color& color)
{
    // Each channel must lie in 0..255 before it is packed into a surface pixel.
    VEXA_ASSERT((color.mRed >= 0) && (color.mRed <= 255));
    VEXA_ASSERT((color.mGreen >= 0) && (color.mGreen <= 255));
    VEXA_ASSERT((color.mBlue >= 0) && (color.mBlue <= 255));
    VEXA_ASSERT((color.mAlpha >= 0) && (color.mAlpha <= 255));
}

// ---- Surfaces ----

DIRECTDRAWSURFACE3* DDImage::GetSurface()
{
    // Creates the surface on first use; the result can still be null when GenerateDDSurface
    // declines, for example for an image with partial alpha.
    if (mSurface == nullptr)
        GenerateDDSurface();
    return mSurface;
}

bool DDImage::GenerateDDSurface()
{
    if (mSurface != nullptr)
        return true;
    CommitBits();
    // A colour key can only express fully transparent pixels, so an image with partial alpha never
    // gets a surface. Without a DirectDraw object there is none either.
    if (mHasPartialAlpha || mDDInterface == nullptr || mDDInterface->mDD == nullptr)
        return false;
    // Records that a surface was asked for, so that PurgeBits and ReInit make it again later.
    mWantDDSurface = true;
    // A palettized image first gets its 32-bit pixel array through GetBits, because the copy below
    // reads mBits.
    if (mPalette != nullptr)
        GetBits();

    _DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = 124;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    // SetVideoMemory chooses between video and system memory; its change takes effect the next
    // time the surface is made.
    desc.ddsCaps.dwCaps = mVideoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = static_cast<uint32_t>(mWidth);
    desc.dwHeight = static_cast<uint32_t>(mHeight);

    // The surface is created, locked and filled under the display's critical section; AutoCrit
    // releases it on every return.
    AutoCrit lock(mDDInterface->mCritSect);
    if (mDDInterface->CreateSurface(&desc, &mSurface, nullptr) != 0)
    {
        // A failed creation leaves the image without a surface, and the image stays a memory
        // image.
        delete mSurface;
        mSurface = nullptr;
        return false;
    }
    // The lock fills mLockedSurfaceDesc with the surface's pixel format and pitch, which the
    // conversion and stores below read.
    if (!LockSurface())
        return false;

    const DDInterface& format = *mDDInterface;
    const _DDPIXELFORMAT& pf = mLockedSurfaceDesc.ddpfPixelFormat;
    const bool is32 = pf.dwRGBBitCount == 32;
    // Keeps the top bits of each ARGB channel and moves them to the surface's channel position.
    // For example, with 5 red bits at shift 11 and mask 0xF800, the pixel 0xFF804020 gives
    // (p>>19)<<11 & 0xF800 = 0x8000. A 32-bit result gets alpha 0xFF; a 16-bit result is cut to
    // its low 16 bits.
    auto convert = [&](uint32_t p) -> uint32_t
    {
        const uint32_t red = ((p >> (24 - format.mRedBitCount)) << format.mRedShift) & pf.dwRBitMask;
        const uint32_t green = ((p >> (16 - format.mGreenBitCount)) << format.mGreenShift) & pf.dwGBitMask;
        const uint32_t blue = ((p >> (8 - format.mBlueBitCount)) << format.mBlueShift) & pf.dwBBitMask;
        const uint32_t value = red | green | blue;
        return is32 ? value | 0xFF000000u : value & 0xFFFFu;
    };
    auto* surfaceBits = static_cast<uint8_t*>(mLockedSurfaceDesc.lpSurface);
    // Without a pixel pointer or without pixels, the new surface stays unfilled but still counts
    // as made.
    if (surfaceBits != nullptr && mBits != nullptr)
    {
        const size_t count = static_cast<size_t>(mWidth) * mHeight;
        auto store = [&](int x, int y, uint32_t value)
        {
            // Rows are lPitch bytes apart on the locked surface.
            uint8_t* row = surfaceBits + static_cast<ptrdiff_t>(y) * mLockedSurfaceDesc.lPitch;
            if (is32)
                reinterpret_cast<uint32_t*>(row)[x] = value;
            else
                reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(value);
        };
        if (!mHasTransparency)
        {
            for (int y = 0; y < mHeight; ++y)
                for (int x = 0; x < mWidth; ++x)
                    store(x, y, convert(mBits[static_cast<size_t>(y) * mWidth + x]));
        }
        else
        {
            // The colour key starts as the first pixel with alpha below 255. In 32-bit this is its
            // raw word, alpha included; in 16-bit it is its converted value. If no such pixel
            // exists, the key stays 0.
            uint32_t key = 0;
            for (size_t i = 0; i < count; ++i)
                if ((mBits[i] >> 24) <= 254)
                {
                    key = is32 ? mBits[i] : convert(mBits[i]);
                    break;
                }
            const uint32_t keyColour = is32 ? key & 0x00FFFFFFu : key;
            // A clash is an opaque pixel whose surface colour equals the key; keyed blits would
            // wrongly skip it.
            bool clash = false;
            for (size_t i = 0; i < count && !clash; ++i)
                if ((mBits[i] >> 24) == 255)
                    clash = is32 ? (mBits[i] & 0x00FFFFFFu) == keyColour : convert(mBits[i]) == keyColour;
            if (clash)
            {
                // On a clash, a bit set marks every colour used by a pixel with nonzero alpha:
                // 2^24 bits (2 MB) for 32-bit, 2^16 bits for 16-bit. The lowest unused value
                // becomes the key. If colours 0 and 1 are used and 2 is not, the key is 2. If
                // every value is used, the first key stays.
                const size_t values = is32 ? (1u << 24) : (1u << 16);
                std::vector<uint8_t> used(values / 8, 0);
                for (size_t i = 0; i < count; ++i)
                    if ((mBits[i] >> 24) > 0)
                    {
                        const uint32_t value = is32 ? mBits[i] & 0x00FFFFFFu : convert(mBits[i]);
                        used[value >> 3] |= static_cast<uint8_t>(1u << (value & 7));
                    }
                for (uint32_t value = 0; value < values; ++value)
                    if ((used[value >> 3] & (1u << (value & 7))) == 0)
                    {
                        key = value;
                        break;
                    }
            }
            for (int y = 0; y < mHeight; ++y)
                for (int x = 0; x < mWidth; ++x)
                {
                    const uint32_t p = mBits[static_cast<size_t>(y) * mWidth + x];
                    // Partial alpha was excluded above, so the pixels stored as the key here are
                    // those with alpha 0.
                    store(x, y, (p >> 24) <= 254 ? key : convert(p));
                }
            // The same value is both ends of the key range, so exactly one surface value is
            // transparent to source-keyed blits.
            _DDCOLORKEY colourKey{key, key};
            mSurface->SetColorKey(DDCKEY_SRCBLT, &colourKey);
        }
    }
    // Matches the LockSurface above and releases the surface.
    UnlockSurface();
    return true;
}

bool DDImage::SetSurface(DIRECTDRAWSURFACE3* surface)
{
    // Marks the surface as borrowed. The destructor, BitsChanged and DeleteDDSurface then never
    // delete it, and PurgeBits, DeleteNativeData and DeleteExtraBuffers leave the image alone. The
    // image takes its size from the surface.
    mSurfaceSet = true;
    mSurface = surface;
    if (surface != nullptr)
    {
        _DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = 108;
        desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
        surface->GetSurfaceDesc(&desc);
        mWidth = static_cast<int>(desc.dwWidth);
        mHeight = static_cast<int>(desc.dwHeight);
    }
    mVideoOnly = false;
    return true;
}

void DDImage::DeleteDDSurface()
{
    if (mSurface == nullptr)
        return;
    // When no pixel array, palette or texture holds the picture, it is read back into mBits first,
    // so deleting the surface does not lose it.
    if (mBits == nullptr && mPalette == nullptr && mTextureData == nullptr)
        GetBits();
    if (!mSurfaceSet)
        delete mSurface;
    mSurface = nullptr;
}

bool DDImage::LockSurface()
{
    // The 3D drawing surface is never locked, because its content is drawn through D3DInterface.
    if (Check3D(this))
        return false;
    // Locks nest. Only the first call locks the surface and fills mLockedSurfaceDesc; later calls
    // only count, and the assert keeps the depth below 8.
    if (mLockCount == 0)
    {
        std::memset(&mLockedSurfaceDesc, 0, sizeof(mLockedSurfaceDesc));
        mLockedSurfaceDesc.dwSize = 108;
        // GetSurface may create the surface here; creation locks and fully unlocks it again before
        // this lock is taken.
        DIRECTDRAWSURFACE3* surface = GetSurface();
        if (surface == nullptr || surface->Lock(nullptr, &mLockedSurfaceDesc, DDLOCK_WAIT, nullptr) != DD_OK)
            return false;
    }
    ++mLockCount;
    VEXA_ASSERT(mLockCount < 8);
    return true;
}

bool DDImage::UnlockSurface()
{
    if (Check3D(this))
        return false;
    // The surface is unlocked only when the count reaches 0. An unlock without a matching lock is
    // clamped back to 0.
    --mLockCount;
    if (mLockCount == 0 && mSurface != nullptr)
        mSurface->Unlock(nullptr);
    VEXA_ASSERT(mLockCount >= 0);
    if (mLockCount < 0)
        mLockCount = 0;
    return true;
}

// ---- Pixel store ----

uint32_t* DDImage::GetBits()
{
    // A pixel array already present is returned as is, and the surface is not read again.
    if (mBits != nullptr)
        return mBits;
    if (mSurface == nullptr)
        return MemoryImage::GetBits();
    // A video-only image cannot be read back, and the result is null.
    if (mVideoOnly || !LockSurface())
        return nullptr;

    const size_t count = static_cast<size_t>(mWidth) * mHeight;
    // One extra word past the pixels holds MEMORYCHECK_ID.
    mBits = new uint32_t[count + 1];
    mBits[count] = MEMORYCHECK_ID;
    const _DDPIXELFORMAT& pf = mLockedSurfaceDesc.ddpfPixelFormat;
    const auto* surfaceBits = static_cast<const uint8_t*>(mLockedSurfaceDesc.lpSurface);
    // Pixels that hold a source colour key are the image's transparent pixels: they come back with alpha 0.
    const bool keyed = mSurface->mColorKeyEnabled != 0;
    const uint32_t key = mSurface->mColorKey;
    for (int y = 0; y < mHeight; ++y)
    {
        const uint8_t* row = surfaceBits + static_cast<ptrdiff_t>(y) * mLockedSurfaceDesc.lPitch;
        uint32_t* out = mBits + static_cast<size_t>(y) * mWidth;
        for (int x = 0; x < mWidth; ++x)
        {
            // In a 32-bit surface, a keyed pixel keeps its colour with alpha 0, and every other
            // pixel gets alpha 0xFF.
            if (pf.dwRGBBitCount == 32)
            {
                const uint32_t word = reinterpret_cast<const uint32_t*>(row)[x];
                out[x] = keyed && word == key ? word & 0x00FFFFFFu : word | 0xFF000000u;
            }
            else
            {
                const uint32_t p = reinterpret_cast<const uint16_t*>(row)[x];
                // Each 16-bit channel is moved to the top of its byte, and its low bits stay zero.
                // With 5-6-5 bits, white 0xFFFF reads back as 0xFFF8FCF8.
                const uint32_t r =
                    ((p >> mDDInterface->mRedShift) << (8 - mDDInterface->mRedBitCount)) & 0xFF;
                const uint32_t g =
                    ((p >> mDDInterface->mGreenShift) << (8 - mDDInterface->mGreenBitCount)) & 0xFF;
                const uint32_t b =
                    ((p >> mDDInterface->mBlueShift) << (8 - mDDInterface->mBlueBitCount)) & 0xFF;
                const uint32_t alpha = keyed && p == key ? 0u : 0xFF000000u;
                out[x] = alpha | r << 16 | g << 8 | b;
            }
        }
    }
    UnlockSurface();
    return mBits;
}

void DDImage::CommitBits()
{
    // While a surface exists it holds the picture, so there is nothing for the memory image to
    // commit.
    if (mSurface == nullptr)
        MemoryImage::CommitBits();
}

void DDImage::BitsChanged()
{
    // After the pixels change, the surface copy is stale. A generated surface is deleted, a
    // borrowed one is only let go, and GetSurface makes a new one on demand.
    MemoryImage::BitsChanged();
    if (mSurface == nullptr)
        return;
    if (!mSurfaceSet)
        delete mSurface;
    mSurface = nullptr;
}

void DDImage::Create(int width, int height)
{
    // The old pixels are freed for the new size, and BitsChanged then drops any surface.
    delete[] mBits;
    mBits = nullptr;
    mWidth = width;
    mHeight = height;
    BitsChanged();
}

void DDImage::DeleteAllNonSurfaceData()
{
    // Frees every store except the surface. The surface drawing routines call this after drawing,
    // because these stores no longer match the picture.
    delete[] mBits;
    mBits = nullptr;
    delete[] mNativeAlphaData;
    mNativeAlphaData = nullptr;
    delete[] mRLAlphaData;
    mRLAlphaData = nullptr;
    delete[] mRLAdditiveData;
    mRLAdditiveData = nullptr;
    delete[] mPalette;
    mPalette = nullptr;
    delete[] mPaletteIndices;
    mPaletteIndices = nullptr;
}

void DDImage::PurgeBits()
{
    // A borrowed surface belongs to someone else, so its image is never purged.
    if (mSurfaceSet)
        return;
    mPurgeBitsWanted = true;
    CommitBits();
    // Without 3D acceleration, a wanted surface is kept as the only store of the picture: once it
    // exists, the pixel array and palette are freed.
    if (!mApp->Is3DAccelerated())
    {
        if (mWantDDSurface && GenerateDDSurface())
        {
            delete[] mBits;
            mBits = nullptr;
            delete[] mPaletteIndices;
            mPaletteIndices = nullptr;
            delete[] mPalette;
            mPalette = nullptr;
            return;
        }
        MemoryImage::PurgeBits();
        return;
    }
    // With 3D acceleration, the surface is read back into mBits and deleted before the memory
    // image purges.
    if (mSurface != nullptr)
    {
        GetBits();
        DeleteDDSurface();
    }
    MemoryImage::PurgeBits();
}

void DDImage::ReInit()
{
    MemoryImage::ReInit();
    // Makes the surface again if one was asked for before.
    if (mWantDDSurface)
        GenerateDDSurface();
}

void DDImage::DeleteNativeData()
{
    // A borrowed surface is left alone. Otherwise the surface is dropped too; DeleteDDSurface
    // reads it back first when nothing else holds the picture.
    if (mSurfaceSet)
        return;
    MemoryImage::DeleteNativeData();
    DeleteDDSurface();
}

void DDImage::DeleteExtraBuffers()
{
    // Follows the same rule as DeleteNativeData, with the buffers MemoryImage counts as extra.
    if (mSurfaceSet)
        return;
    MemoryImage::DeleteExtraBuffers();
    DeleteDDSurface();
}

bool DDImage::Palletize()
{
    if (!MemoryImage::Palletize())
        return false;
    // The old surface no longer matches the palettized picture, so it is dropped;
    // GenerateDDSurface later rebuilds it through GetBits.
    DeleteDDSurface();
    return true;
}

void DDImage::SetVideoMemory(bool videoMemory)
{
    if (videoMemory == mVideoMemory)
        return;
    // The pixels are read back before the surface is dropped, so the next surface is made in the
    // new memory from them.
    mVideoMemory = videoMemory;
    GetBits();
    DeleteDDSurface();
}

void DDImage::RehupFirstPixelTrans()
{
    // Takes the raw value of the surface's top-left pixel as its source colour key, so every pixel
    // of that value becomes transparent.
    if (!GenerateDDSurface() || mVideoOnly || !mHasTransparency)
        return;
    DIRECTDRAWSURFACE3* primary = mDDInterface->mPrimarySurface;
    if (primary == nullptr)
        return;
    _DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = 108;
    desc.dwFlags = DDSD_PIXELFORMAT | DDSD_HEIGHT | DDSD_WIDTH;
    if (primary->GetSurfaceDesc(&desc) != DD_OK)
        return;
    const uint32_t bits = desc.ddpfPixelFormat.dwRGBBitCount;
    // Only the primary surface's bit depth is checked here: 16-bit reads one 16-bit value, while
    // 24- and 32-bit read a 32-bit word from this image's surface.
    if (bits != 16 && bits != 24 && bits != 32)
        return;
    if (!LockSurface())
        return;
    const uint32_t key = bits == 16 ? *static_cast<const uint16_t*>(mLockedSurfaceDesc.lpSurface)
                                    : *static_cast<const uint32_t*>(mLockedSurfaceDesc.lpSurface);
    _DDCOLORKEY colourKey{key, key};
    mSurface->SetColorKey(DDCKEY_SRCBLT, &colourKey);
    UnlockSurface();
}

// ---- Drawing: choice of path ----

// After drawing on the surface path the surface alone holds the picture. The drawing is a change of the
// picture, so the change count moves (the 3D path then uploads the image again before drawing it).
#define VEXA_SURFACE_DRAWN()                                                                                 \
    do                                                                                                       \
    {                                                                                                        \
        DeleteAllNonSurfaceData();                                                                           \
        ++mChangeCount;                                                                                      \
    } while (false)

bool DDImage::PolyFill3D(const TPoint<int>* points, int count, const TRect<int>* clip, const Color& color,
                         int drawMode, int tx, int ty, bool convex)
{
    // Returns false outside the 3D path so that the caller fills some other way; the convex flag
    // is not used.
    if (!Check3D(this))
        return false;
    mDDInterface->mD3DInterface->FillPoly(points, count, clip, color, drawMode, tx, ty);
    return true;
}

void DDImage::FillRect(const TRect<int>& rect, const Color& color, int drawMode)
{
    if (Check3D(this))
    {
        mDDInterface->mD3DInterface->FillRect(rect, color, drawMode);
        return;
    }
    // Outside 3D, images with transparency, partial alpha or a 3D display are filled in memory.
    CommitBits();
    if (!Opaque2D())
    {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    // Only mode 0 (normal) and mode 1 (additive) have surface routines.
    if (drawMode == 0)
        NormalFillRect(rect, color);
    else if (drawMode == 1)
        AdditiveFillRect(rect, color);
    VEXA_SURFACE_DRAWN();
}

namespace
{
// The rectangle an axis-aligned line covers; false for a slanted line.
bool AxisLineRect(double x1, double y1, double x2, double y2, TRect<int>& rect)
{
    // A horizontal line becomes a one-row rectangle from the smaller to the larger x. For example,
    // (10,5) to (3,5) gives x 3, y 5, width 8, height 1. A single point takes this branch and
    // gives 1x1.
    if (y1 == y2)
    {
        const double left = x1 < x2 ? x1 : x2;
        const double right = x1 < x2 ? x2 : x1;
        rect =
            TRect<int>(static_cast<int>(left), static_cast<int>(y1),
                       static_cast<int>(right) - static_cast<int>(left) + 1, static_cast<int>(y2 - y1 + 1.0));
        return true;
    }
    if (x1 == x2)
    {
        // A vertical line becomes a one-column rectangle; its ends are truncated to ints before
        // the height is taken.
        const double top = y1 < y2 ? y1 : y2;
        const double bottom = y1 < y2 ? y2 : y1;
        rect = TRect<int>(static_cast<int>(x1), static_cast<int>(top), static_cast<int>(x2 - x1 + 1.0),
                          static_cast<int>(bottom) - static_cast<int>(top) + 1);
        return true;
    }
    return false;
}
} // namespace

void DDImage::DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                       int drawMode)
{
    // Both line routines share DrawLineWith and differ only in antialiasing.
    DrawLineWith(startX, startY, endX, endY, color, drawMode, false);
}

void DDImage::DrawLineAA(double startX, double startY, double endX, double endY, const Color& color,
                         int drawMode)
{
    DrawLineWith(startX, startY, endX, endY, color, drawMode, true);
}

void DDImage::DrawLineWith(double startX, double startY, double endX, double endY, const Color& color,
                           int drawMode, bool antialiased)
{
    if (Check3D(this))
    {
        mDDInterface->mD3DInterface->DrawLine(startX, startY, endX, endY, color, drawMode);
        return;
    }
    // Images that the surface routines cannot draw get the MemoryImage line into their pixel
    // array.
    if (!Opaque2D())
    {
        if (antialiased)
            MemoryImage::DrawLineAA(startX, startY, endX, endY, color, drawMode);
        else
            MemoryImage::DrawLine(startX, startY, endX, endY, color, drawMode);
        return;
    }
    TRect<int> rect;
    // Axis-aligned lines, antialiased ones included, are filled as one-pixel-wide rectangles.
    if (AxisLineRect(startX, startY, endX, endY, rect))
    {
        FillRect(rect, color, drawMode);
        return;
    }
    CommitBits();
    if (drawMode == 0)
    {
        if (antialiased)
            NormalDrawLineAA(startX, startY, endX, endY, color);
        else
            NormalDrawLine(startX, startY, endX, endY, color);
    }
    else if (drawMode == 1)
    {
        if (antialiased)
            AdditiveDrawLineAA(startX, startY, endX, endY, color);
        else
            AdditiveDrawLine(startX, startY, endX, endY, color);
    }
    VEXA_SURFACE_DRAWN();
}

void DDImage::Blt(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color, int drawMode)
{
    // Marks the source image as used.
    image->mDrawn = true;
    CheckColor(color);
    CommitBits();
    // In 3D the drawing surface's store is never presented: everything drawn onto it goes through the 3D
    // path, images that also live on surfaces included.
    if (Check3D(this))
    {
        mDDInterface->mD3DInterface->Blt(image, static_cast<float>(x), static_cast<float>(y), srcRect, color,
                                         drawMode, false);
        return;
    }
    // The display's cursor-area images use the surface routines even in 3D mode, because they are
    // not the drawing surface.
    const bool cursorArea = mDDInterface != nullptr && (this == mDDInterface->mOldCursorAreaImage ||
                                                        this == mDDInterface->mNewCursorAreaImage);
    if (!mHasTransparency && !mHasPartialAlpha && mDDInterface != nullptr &&
        (!mDDInterface->mIs3D || cursorArea))
    {
        if (drawMode == 0)
            NormalBlt(image, x, y, srcRect, color);
        else if (drawMode == 1)
            AdditiveBlt(image, x, y, srcRect, color);
        VEXA_SURFACE_DRAWN();
        return;
    }
    // Transparent or partially alpha targets, and targets without a display, blend in memory.
    MemoryImage::Blt(image, x, y, srcRect, color, drawMode);
}

void DDImage::BltF(Image* image, float x, float y, const TRect<int>& srcRect, const TRect<int>& clipRect,
                   const Color& color, int drawMode)
{
    image->mDrawn = true;
    if (!Check3D(this))
    {
        // Outside 3D, a sub-pixel position is drawn through BltRotated at angle 0.
        BltRotated(image, x, y, srcRect, clipRect, color, drawMode, 0.0, 0, 0);
        return;
    }
    // The float destination is tested against the clip. Fully inside, it gets a plain filtered
    // Blt; partly inside, it goes through BltClipF; fully outside, nothing is drawn. A 20x10
    // source at x 95 with clip (0,0,100,100) is left 5 pixels wide and goes through BltClipF.
    const TRect<double> dest(x, y, srcRect.mWidth, srcRect.mHeight);
    const TRect<double> clip(clipRect.mX, clipRect.mY, clipRect.mWidth, clipRect.mHeight);
    const TRect<double> visible = dest.Intersection(clip);
    if (visible.mWidth == dest.mWidth && visible.mHeight == dest.mHeight)
        mDDInterface->mD3DInterface->Blt(image, x, y, srcRect, color, drawMode, true);
    else if (visible.mWidth != 0 && visible.mHeight != 0)
        mDDInterface->mD3DInterface->BltClipF(image, x, y, srcRect, &clipRect, color, drawMode);
}

void DDImage::BltMirror(Image* image, int x, int y, const TRect<int>& srcRect, const Color& color,
                        int drawMode)
{
    CheckColor(color);
    CommitBits();
    if (Check3D(this))
    {
        mDDInterface->mD3DInterface->BltMirror(image, static_cast<float>(x), static_cast<float>(y), srcRect,
                                               color, drawMode, false);
        return;
    }
    // Unlike Blt, the surface routines are used here whatever the target's transparency.
    if (drawMode == 0)
        NormalBltMirror(image, x, y, srcRect, color);
    else if (drawMode == 1)
        AdditiveBltMirror(image, x, y, srcRect, color);
    VEXA_SURFACE_DRAWN();
}

void DDImage::BltMatrix(Image* image, float x, float y, const VexaMatrix3& matrix, const TRect<int>& clipRect,
                        const Color& color, int drawMode, const TRect<int>& srcRect, bool blend)
{
    image->mDrawn = true;
    if (Check3D(this))
    {
        // The final true asks D3DInterface to centre the transform, and blend is passed as its
        // linear filter.
        mDDInterface->mD3DInterface->BltTransformed(image, &clipRect, color, drawMode, srcRect, matrix, blend,
                                                    x, y, true);
        return;
    }
    // The surface path locks the target and hands its raw pixels, pitch and format code to
    // BltMatrixHelper.
    if (!LockSurface())
        return;
    const int format = LockedFormat();
    // On a pixel format with no code, the method asserts and draws nothing.
    if (format == 0)
    {
        AssertFailed(__FILE__, __LINE__, "0");
        UnlockSurface();
        return;
    }
    BltMatrixHelper(image, x, y, matrix, clipRect, color, drawMode, srcRect, mLockedSurfaceDesc.lpSurface,
                    mLockedSurfaceDesc.lPitch, format, blend);
    UnlockSurface();
    VEXA_SURFACE_DRAWN();
}

void DDImage::BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int numTriangles,
                              const TRect<int>& clipRect, const Color& color, int drawMode, float tx,
                              float ty, bool blend)
{
    texture->mDrawn = true;
    if (Check3D(this))
    {
        // The tx and ty offsets go to the 3D path unchanged; clipRect is used only by the surface
        // helper.
        mDDInterface->mD3DInterface->DrawTrianglesTex(vertices, numTriangles, color, drawMode, texture, tx,
                                                      ty, blend);
        return;
    }
    if (!LockSurface())
        return;
    const int format = LockedFormat();
    if (format == 0)
    {
        AssertFailed(__FILE__, __LINE__, "0");
        UnlockSurface();
        return;
    }
    BltTrianglesTexHelper(texture, vertices, numTriangles, clipRect, color, drawMode,
                          mLockedSurfaceDesc.lpSurface, mLockedSurfaceDesc.lPitch, format, tx, ty, blend);
    UnlockSurface();
    VEXA_SURFACE_DRAWN();
}

// The code is named after the channel bit counts: any 32-bit surface is 0x888, and the two 16-bit
// layouts are 0x565 and 0x555. Anything else is 0. It is meaningful only while the surface is
// locked.
int DDImage::LockedFormat()
{
    const _DDPIXELFORMAT& pf = mLockedSurfaceDesc.ddpfPixelFormat;
    if (pf.dwRGBBitCount == 32)
        return 0x888;
    if (pf.dwRGBBitCount == 16 && pf.dwRBitMask == 0xF800 && pf.dwGBitMask == 0x07E0 &&
        pf.dwBBitMask == 0x001F)
        return 0x565;
    if (pf.dwRGBBitCount == 16 && pf.dwRBitMask == 0x7C00 && pf.dwGBitMask == 0x03E0 &&
        pf.dwBBitMask == 0x001F)
        return 0x555;
    return 0;
}

void DDImage::FillScanLinesWithCoverage(Span* spans, int count, const Color& color, int drawMode,
                                        const unsigned char* coverage, int coverX, int coverY, int coverWidth,
                                        int coverHeight)
{
    if (count == 0)
        return;
    if (Check3D(this))
    {
        // The bounding box of the spans, each a horizontal run of mWidth pixels from mX on row mY.
        // For spans (x 10, y 5, width 4) and (x 8, y 6, width 3), it is x 8..13, y 5..6.
        int left = spans[0].mX;
        int right = spans[0].mX + spans[0].mWidth - 1;
        int top = spans[0].mY;
        int bottom = spans[0].mY;
        for (int i = 1; i < count; ++i)
        {
            left = std::min(left, spans[i].mX);
            right = std::max(right, spans[i].mX + spans[i].mWidth - 1);
            top = std::min(top, spans[i].mY);
            bottom = std::max(bottom, spans[i].mY);
        }
        for (int i = 0; i < count; ++i)
        {
            // The caller's spans are moved in place to the box's origin, and the coverage origin
            // is moved with them below.
            spans[i].mX -= left;
            spans[i].mY -= top;
        }
        // In 3D mode the spans are filled into a temporary memory image the size of the box, 6x2
        // in the example, and blitted at the box's corner through the 3D path.
        MemoryImage temporary(gVexaAppBase);
        temporary.Create(right - left + 1, bottom - top + 1);
        temporary.FillScanLinesWithCoverage(spans, count, color, drawMode, coverage, coverX - left,
                                            coverY - top, coverWidth, coverHeight);
        Blt(&temporary, left, top, TRect<int>(0, 0, temporary.mWidth, temporary.mHeight), Color::White,
            drawMode);
        return;
    }
    GetSurface();
    if (!LockSurface())
        return;
    const _DDPIXELFORMAT& pf = mLockedSurfaceDesc.ddpfPixelFormat;
    const uint32_t masks[3] = {pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask};
    const int channels[3] = {color.mRed, color.mGreen, color.mBlue};
    uint32_t colourWord = 0;
    // Each channel is scaled into its surface mask: channel times mask, shifted right by 8, then
    // masked.
    for (int c = 0; c < 3; ++c)
        colourWord |= ((static_cast<uint32_t>(channels[c]) * masks[c]) >> 8) & masks[c];
    if (pf.dwRGBBitCount == 16)
        colourWord &= 0xFFFF;
    auto* pixels = static_cast<uint8_t*>(mLockedSurfaceDesc.lpSurface);
    const int bytes = static_cast<int>(pf.dwRGBBitCount / 8);
    for (int s = 0; s < count; ++s)
    {
        const Span& span = spans[s];
        for (int i = 0; i < span.mWidth; ++i)
        {
            // Coverage is a row-major coverWidth-wide grid whose origin is coverX, coverY.
            const uint32_t cover = coverage[(span.mY - coverY) * coverWidth + (span.mX - coverX) + i];
            // Mixes coverage and alpha into a weight of 0..255. Coverage 255 with alpha 255 gives
            // 256*255>>8 = 255; coverage 127 gives 127; coverage 0 gives 0.
            const uint32_t a = ((cover + 1) * static_cast<uint32_t>(color.mAlpha)) >> 8;
            // Rows are mWidth pixels apart: the surface emulation packs rows without gaps.
            uint8_t* at = pixels + (static_cast<size_t>(span.mY) * mWidth + span.mX + i) * bytes;
            uint32_t pixel = bytes == 4 ? *reinterpret_cast<uint32_t*>(at) : *reinterpret_cast<uint16_t*>(at);
            // Bits outside the colour masks (the alpha byte of a 32-bit pixel) are kept, so the blended pixel
            // stays as opaque as it was.
            uint32_t result = pixel & ~(masks[0] | masks[1] | masks[2]);
            for (uint32_t mask : masks)
                result |= (((pixel & mask) * (256 - a) + (colourWord & mask) * a) >> 8) & mask;
            if (bytes == 4)
                *reinterpret_cast<uint32_t*>(at) = result;
            else
                *reinterpret_cast<uint16_t*>(at) = static_cast<uint16_t>(result);
        }
    }
    UnlockSurface();
    // The surface now alone holds the picture, so the other stores are freed and the change count
    // moves.
    VEXA_SURFACE_DRAWN();
}
} // namespace Vexa
