// The DirectDraw emulation's surfaces in software: locking, fills, copies with keys and alpha, clipping,
// attached back buffers, colour keys and drawing ports. No window is needed for these.
#include "DDrawGLMachSurfaceTex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
class SurfaceTest : public ::testing::Test
{
protected:
    // Built per test; the last test shows it becomes g_DDraw.
    DIRECTDRAW2 mDD;

    // Creates a surface of the given size and caps, kept in mOwned so it is freed when the fixture
    // ends.
    DIRECTDRAWSURFACE3* Make(uint32_t width, uint32_t height, uint32_t caps = DDSCAPS_OFFSCREENPLAIN)
    {
        _DDSURFACEDESC2 desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = 124;
        desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        desc.ddsCaps.dwCaps = caps;
        desc.dwWidth = width;
        desc.dwHeight = height;
        DIRECTDRAWSURFACE3* surface = nullptr;
        EXPECT_EQ(mDD.CreateSurface(&desc, &surface, nullptr), DD_OK);
        mOwned.emplace_back(surface);
        return surface;
    }

    _DDBLTFX Fx()
    {
        _DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = 100;
        return fx;
    }

    // Owns surfaces from Make and any attached buffer a test adds.
    std::vector<std::unique_ptr<DIRECTDRAWSURFACE3>> mOwned;
};

TEST_F(SurfaceTest, LockDescribesA32BitStoreAndOffsetsToTheRectangle)
{
    DIRECTDRAWSURFACE3* surface = Make(640, 480);
    _DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    tagRECT rect{10, 20, 30, 40};
    ASSERT_EQ(surface->Lock(&rect, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // Pixels are 4 bytes, so the pitch is 640 * 4 = 2560 and the corner at left 10, top 20 lies 20
    // rows plus 40 bytes into the store.
    EXPECT_EQ(desc.lpSurface, reinterpret_cast<uint8_t*>(surface->mPixels) + 20 * 2560 + 40);
    EXPECT_EQ(desc.lPitch, 2560);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u);
    EXPECT_EQ(desc.dwFlags, 0x180Eu);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0x00FF0000u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, 0x0000FF00u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwBBitMask, 0x000000FFu);
    // Locking alone does not mark the surface dirty; unlocking does.
    EXPECT_EQ(surface->mDirty, 0u);
    surface->Unlock(nullptr);
    EXPECT_EQ(surface->mDirty, 1u);
}

TEST_F(SurfaceTest, SoftwareFillSetsOnlyTheCallersRectangle)
{
    DIRECTDRAWSURFACE3* surface = Make(8, 6);
    // Columns 2 to 4 and rows 3 to 4, right and bottom excluded.
    tagRECT rect{2, 3, 5, 5};
    _DDBLTFX fx = Fx();
    fx.dwFillColor = 0x00FF0000u;
    surface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    for (int i = 0; i < 48; ++i)
    {
        // On an 8-wide surface those are indices 3 * 8 + 2 = 26 to 28 and 4 * 8 + 2 = 34 to 36.
        const bool inside = i == 26 || i == 27 || i == 28 || i == 34 || i == 35 || i == 36;
        EXPECT_EQ(surface->mPixels[i], inside ? 0x00FF0000u : 0u) << i;
    }
    EXPECT_EQ(surface->mDirty, 1u);

    // These ROPs fill the whole surface with every bit set or cleared.
    fx.dwROP = WHITENESS;
    surface->Blt(nullptr, nullptr, nullptr, DDBLT_ROP, &fx);
    EXPECT_EQ(surface->mPixels[0], 0xFFFFFFFFu);
    fx.dwROP = BLACKNESS;
    surface->Blt(nullptr, nullptr, nullptr, DDBLT_ROP, &fx);
    EXPECT_EQ(surface->mPixels[47], 0u);
    fx.dwFillColor = 0x123456u;
    // DDBLT_ALPHADEST puts the low byte of dwAlphaDestConst (0xAB of 0x1AB) into the fill colour's
    // top byte.
    fx.dwAlphaDestConst = 0x1AB;
    surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_ALPHADEST, &fx);
    EXPECT_EQ(surface->mPixels[5], 0xAB123456u);
}

TEST_F(SurfaceTest, SoftwareCopyBlendsEveryByteByTheSourceAlpha)
{
    DIRECTDRAWSURFACE3* source = Make(4, 1);
    DIRECTDRAWSURFACE3* dest = Make(4, 1);
    source->mPixels[0] = 0xFFFF8040u; // alpha 255: each byte s becomes (s * 255) >> 8
    source->mPixels[1] = 0x80FF0000u; // alpha 128: the average
    source->mPixels[2] = 0x00FFFFFFu; // alpha 0: skipped
    source->mPixels[3] = 0xFF00FF00u; // the key: skipped with DDBLT_KEYSRC
    dest->mPixels[1] = 0x80000080u;
    dest->mPixels[2] = 0x11223344u;
    dest->mPixels[3] = 0x55667788u;
    _DDCOLORKEY key{0xFF00FF00u, 0xFF00FF00u};
    source->SetColorKey(DDCKEY_SRCBLT, &key);
    _DDBLTFX fx = Fx();
    dest->Blt(nullptr, source, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, &fx);
    // Bytes FF, FF, 80, 40 become FE, FE, 7F, 3F; pixel 1 averages 0x80FF0000 with 0x80000080 byte
    // by byte into 80, 7F, 00, 40.
    EXPECT_EQ(dest->mPixels[0], 0xFEFE7F3Fu);
    EXPECT_EQ(dest->mPixels[1], 0x807F0040u);
    EXPECT_EQ(dest->mPixels[2], 0x11223344u);
    EXPECT_EQ(dest->mPixels[3], 0x55667788u);
    EXPECT_EQ(dest->mDirty, 1u);

    // Without the flag the key is ignored.
    dest->Blt(nullptr, source, nullptr, DDBLT_WAIT, &fx);
    // At alpha 255 the destination adds nothing, so 0xFF00FF00 lands as 0xFE00FE00.
    EXPECT_EQ(dest->mPixels[3], 0xFE00FE00u);
}

TEST_F(SurfaceTest, CopiesClipAtTheBottomOnlyAndMirrorRows)
{
    DIRECTDRAWSURFACE3* source = Make(1, 10);
    DIRECTDRAWSURFACE3* dest = Make(1, 10);
    for (uint32_t row = 0; row < 10; ++row)
        source->mPixels[row] = 0xFF000000u | row;
    // Rows 5 to 14 on a 10-row surface: rows 5 to 9 take source rows 0 to 4, the rest are dropped,
    // and rows 0 to 4 stay 0.
    tagRECT destRect{0, 5, 1, 15};
    _DDBLTFX fx = Fx();
    dest->Blt(&destRect, source, nullptr, DDBLT_WAIT, &fx);
    for (uint32_t row = 0; row < 10; ++row)
        EXPECT_EQ(dest->mPixels[row], row < 5 ? 0u : 0xFE000000u | ((row - 5) * 255 >> 8)) << row;

    DIRECTDRAWSURFACE3* mirrored = Make(1, 10);
    // With DDBLT_VMIRROR the last source row goes to the first destination row.
    mirrored->Blt(nullptr, source, nullptr, DDBLT_WAIT | DDBLT_VMIRROR, &fx);
    EXPECT_EQ(mirrored->mPixels[0], 0xFE000008u); // source row 9 arrives in the first row: 9 * 255 >> 8
    EXPECT_EQ(mirrored->mPixels[9], 0xFE000000u);
}

// A display image's stretched surface blit hands rectangles of different sizes: each destination pixel takes
// the nearest source sample at or before it, and nothing is written outside the destination surface.
TEST_F(SurfaceTest, SoftwareCopyOfAnotherSizeTakesTheNearestSamples)
{
    DIRECTDRAWSURFACE3* source = Make(4, 1);
    for (uint32_t col = 0; col < 4; ++col)
        source->mPixels[col] = 0xFF000000u | (0x10u * (col + 1)); // blended onto black: (s * 255) >> 8
    const uint32_t blended[4] = {0xFE00000Fu, 0xFE00001Fu, 0xFE00002Fu, 0xFE00003Fu};
    _DDBLTFX fx = Fx();

    DIRECTDRAWSURFACE3* shrunk = Make(4, 1);
    // Four source columns into two step by 2: column 1 takes source 0, column 2 takes source 2,
    // and columns 0 and 3 stay untouched.
    tagRECT half{1, 0, 3, 1};
    shrunk->Blt(&half, source, nullptr, DDBLT_WAIT, &fx);
    EXPECT_EQ(shrunk->mPixels[0], 0u);
    EXPECT_EQ(shrunk->mPixels[1], blended[0]);
    EXPECT_EQ(shrunk->mPixels[2], blended[2]);
    EXPECT_EQ(shrunk->mPixels[3], 0u);

    // Two source pixels doubled into a rectangle that runs two pixels past the surface's right edge.
    DIRECTDRAWSURFACE3* grown = Make(4, 1);
    tagRECT overhang{2, 0, 6, 1};
    tagRECT firstTwo{0, 0, 2, 1};
    // Each source column covers two destination columns, so 2 and 3 both take source 0; columns 4
    // and 5 lie outside and are not written.
    grown->Blt(&overhang, source, &firstTwo, DDBLT_WAIT, &fx);
    EXPECT_EQ(grown->mPixels[1], 0u);
    EXPECT_EQ(grown->mPixels[2], blended[0]);
    EXPECT_EQ(grown->mPixels[3], blended[0]);
    EXPECT_EQ(grown->mDirty, 1u);
}

TEST_F(SurfaceTest, FlipCapabilityAttachesABackBuffer)
{
    DIRECTDRAWSURFACE3* plain = Make(16, 8);
    DIRECTDRAWSURFACE3* attached = nullptr;
    _DDSCAPS caps{DDSCAPS_BACKBUFFER};
    // A plain surface has no back buffer and leaves the output null; flipping it still succeeds.
    EXPECT_EQ(plain->GetAttachedSurface(&caps, &attached), DDERR_SURFACENOTATTACHED);
    EXPECT_EQ(attached, nullptr);
    EXPECT_EQ(plain->Flip(nullptr, DDFLIP_WAIT), DD_OK);

    DIRECTDRAWSURFACE3* front = Make(16, 8, DDSCAPS_FLIP | DDSCAPS_COMPLEX);
    ASSERT_EQ(front->GetAttachedSurface(&caps, &attached), DD_OK);
    // The test takes the attached buffer into mOwned so it is freed with the rest.
    mOwned.emplace_back(attached);
    EXPECT_EQ(attached->mCaps, static_cast<uint32_t>(DDSCAPS_BACKBUFFER));
    EXPECT_EQ(attached->mDesc.dwWidth, 16u);
    EXPECT_EQ(attached->mDesc.dwHeight, 8u);
    // The back buffer matches the front's size; its pitch is 16 * 4 = 64.
    EXPECT_EQ(attached->mDesc.lPitch, 64);
    EXPECT_NE(front->mCaps & DDSCAPS_FRONTBUFFER, 0u);
}

TEST_F(SurfaceTest, ColourKeyRangeKeysOnTheLowValue)
{
    DIRECTDRAWSURFACE3* surface = Make(2, 2);
    _DDCOLORKEY key{5, 9};
    EXPECT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    // Only the low end of the range becomes the key, and setting it enables keying.
    EXPECT_EQ(surface->mColorKey, 5u);
    EXPECT_EQ(surface->mColorKeyEnabled, 1u);
}

TEST_F(SurfaceTest, DrawingPortLeavesThePixelLayoutAlone)
{
    DIRECTDRAWSURFACE3* surface = Make(3, 2);
    surface->mPixels[0] = 0xFF112233u;
    surface->mPixels[5] = 0x80445566u;
    OpaqueGrafPtr* port = nullptr;
    ASSERT_EQ(surface->GetDC(&port), DD_OK);
    ASSERT_NE(port, nullptr);
    // GetDC makes the new port current.
    EXPECT_EQ(g_CurrentPort, port);
    EXPECT_EQ(port->baseAddr, surface->mPixels);
    // The port points straight at the pixel store, with rowBytes 3 * 4 = 12.
    EXPECT_EQ(port->rowBytes, 12);
    EXPECT_EQ(port->width, 3);
    EXPECT_EQ(port->height, 2);
    // Asking again leaves the pixels as written, so no layout conversion happens.
    surface->GetDC(&port);
    EXPECT_EQ(surface->mPixels[0], 0xFF112233u);
    EXPECT_EQ(surface->mPixels[5], 0x80445566u);
}

TEST_F(SurfaceTest, FixedAnswersOfTheDirectDrawObject)
{
    EXPECT_EQ(g_DDraw, &mDD);
    EXPECT_EQ(mDD.WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr), DD_OK);
    EXPECT_EQ(mDD.FlipToGDISurface(), DD_OK);
    DIRECTDRAWPALETTE* palette = reinterpret_cast<DIRECTDRAWPALETTE*>(0x10);
    // Fails and leaves the output pointer unchanged.
    EXPECT_EQ(mDD.CreatePalette(0, nullptr, &palette, nullptr), E_FAIL);
    EXPECT_EQ(palette, reinterpret_cast<DIRECTDRAWPALETTE*>(0x10));
    EXPECT_EQ(mDD.RestoreDisplayMode(), DD_OK);
    // A repeated restore succeeds as well.
    EXPECT_EQ(mDD.RestoreDisplayMode(), DD_OK);
}
} // namespace
