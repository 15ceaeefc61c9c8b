// Texture cache of one image: grid layout, texture surfaces, uploads and the pixel converters.
#include "display/TextureData.h"

#include "display/D3DInterface.h"
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <cstring>

namespace Vexa
{
// mFormat starts as none, so the first CheckCreateTextures always builds.
TextureData::TextureData()
    : mTexturePalette(nullptr), mImageWidth(0), mImageHeight(0), mColumns(0), mRows(0), mPieceWidth(64),
      mPieceHeight(64), mUploadedChangeCount(0), mExtentU(0.0f), mExtentV(0.0f), mFormat(PixelFormatNone),
      mImageTextureFlags(0)
{
}

TextureData::~TextureData()
{
    ReleaseTextures();
}

// Releases and deletes every piece's surface and the palette, and empties the grid. CreateTextures
// lays the grid out again when it finds mPieces empty.
void TextureData::ReleaseTextures()
{
    for (TextureDataPiece& piece : mPieces)
        if (piece.mTexture != nullptr)
        {
            piece.mTexture->Release();
            delete piece.mTexture;
            piece.mTexture = nullptr;
        }
    mPieces.clear();
    delete mTexturePalette;
    mTexturePalette = nullptr;
}

// ---- Building ----

void TextureData::CheckCreateTextures(MemoryImage* image, IDirect3DDevice8* device, DIRECTDRAW2* dd)
{
    // Nothing is done only when the format is set and the size, change counter and texture flags
    // all match the last build.
    if (mFormat != PixelFormatNone && image->GetWidth() == mImageWidth &&
        image->GetHeight() == mImageHeight && image->mChangeCount == mUploadedChangeCount &&
        image->mTextureFlags == mImageTextureFlags)
        return;
    CreateTextures(image, device, dd);
}

void TextureData::CreateTextures(MemoryImage* image, IDirect3DDevice8* device, DIRECTDRAW2* dd)
{
    image->DeleteSWBuffers();
    image->CommitBits();

    // The default is 8888. 565 is used for images without transparency or partial alpha when it is
    // supported and 8888 is not asked for. Palette8 is used when the image has indices and a
    // palette and the palette can be created. 4444 is used when asked for, or when 8888 is
    // unsupported.
    PixelFormat format = PixelFormat8888;
    if (!image->mHasTransparency && !image->mHasPartialAlpha &&
        (gSupportedPixelFormats & PixelFormat565) != 0 && (image->mTextureFlags & TextureFlagA8R8G8B8) == 0)
        format = PixelFormat565;
    DIRECTDRAWPALETTE* palette = nullptr;
    if (image->mPaletteIndices != nullptr && image->mPalette != nullptr &&
        (gSupportedPixelFormats & PixelFormatPalette8) != 0)
    {
        PALETTEENTRY entries[256];
        for (int i = 0; i < 256; ++i)
        {
            const uint32_t c = image->mPalette[i];
            // Swaps the bytes at bits 0-7 and 16-23 and keeps alpha and green: 0xAARRGGBB becomes
            // 0xAABBGGRR. In little-endian memory that gives the red, green, blue order of
            // PALETTEENTRY.
            const uint32_t swapped = (c & 0xFF00FF00u) | ((c >> 16) & 0xFF) | ((c << 16) & 0xFF0000);
            std::memcpy(&entries[i], &swapped, sizeof(swapped));
        }
        // A failed palette removes Palette8 from gSupportedPixelFormats, so later images choose a
        // direct-colour format at once.
        if (dd->CreatePalette(0x44, entries, &palette, nullptr) < 0)
        {
            palette = nullptr;
            gSupportedPixelFormats &= ~PixelFormatPalette8;
        }
        else
            format = PixelFormatPalette8;
    }
    if ((image->mTextureFlags & TextureFlagA4R4G4B4) != 0 && format == PixelFormat8888 &&
        (gSupportedPixelFormats & PixelFormat4444) != 0)
        format = PixelFormat4444;
    if (format == PixelFormat8888 && (gSupportedPixelFormats & PixelFormat8888) == 0)
        format = PixelFormat4444;

    bool newSurfaces = false;
    // New surfaces are made only when size, format or flags change, or no grid exists. Otherwise
    // the existing surfaces are refilled in place.
    if (image->GetWidth() != mImageWidth || image->GetHeight() != mImageHeight || format != mFormat ||
        image->mTextureFlags != mImageTextureFlags || mPieces.empty())
    {
        ReleaseTextures();
        mFormat = format;
        mImageTextureFlags = image->mTextureFlags;
        CreateTextureDimensions(image);
        newSurfaces = true;
    }
    // A different palette replaces the kept one, and the kept one is deleted.
    if (mTexturePalette != palette)
        delete mTexturePalette;
    mTexturePalette = palette;

    const int width = image->GetWidth();
    const int height = image->GetHeight();
    size_t index = 0;
    // Walks the image in piece steps, row by row, which is the index order of mPieces.
    for (int y = 0; y < height; y += mPieceHeight)
        for (int x = 0; x < width; x += mPieceWidth)
        {
            TextureDataPiece& piece = mPieces[index++];
            if (newSurfaces)
            {
                piece.mTexture = CreateTextureSurface(device, dd, piece.mWidth, piece.mHeight, format);
                if (piece.mTexture == nullptr)
                {
                    // With the format reset to none, the next CheckCreateTextures builds again.
                    mFormat = PixelFormatNone;
                    return;
                }
                if (palette != nullptr)
                    piece.mTexture->SetPalette(palette);
            }
            CopyImageToTexture(piece.mTexture, image, x, y, piece.mWidth, piece.mHeight, format);
            // The texture of a picture without transparency holds alpha 255 in every texel of the picture.
            piece.mTexture->mOpaque = !image->mHasTransparency && !image->mHasPartialAlpha ? 1 : 0;
        }
    mImageWidth = width;
    mImageHeight = height;
    mUploadedChangeCount = image->mChangeCount;
    mFormat = format;
}

// Example with a 256 maximum: a 300 x 100 image gets 256 x 100 pieces, a right column 44 wide (300
// % 256), a bottom row of full height (100 % 100 is 0), 2 columns and 1 row. mExtentU is 300 / 256
// = 1.171875.
void TextureData::CreateTextureDimensions(MemoryImage* image)
{
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    mPieceWidth = width;
    mPieceHeight = height;
    GetBestTextureDimensions(mPieceWidth, mPieceHeight, false, false,
                             static_cast<unsigned long>(mImageTextureFlags));
    // Keeps both sizes at least 1, because they are used as divisors and moduli below.
    if (mPieceWidth <= 0 || mPieceHeight <= 0)
    {
        mPieceWidth = std::max(mPieceWidth, 1);
        mPieceHeight = std::max(mPieceHeight, 1);
    }
    int rightWidth = width % mPieceWidth == 0 ? mPieceWidth : width % mPieceWidth;
    int bottomHeight = height % mPieceHeight == 0 ? mPieceHeight : height % mPieceHeight;
    // The edge sizes are never larger than the piece size, which is already within the maximum, so
    // this leaves them unchanged.
    GetBestTextureDimensions(rightWidth, bottomHeight, true, false,
                             static_cast<unsigned long>(mImageTextureFlags));
    mColumns = (width + mPieceWidth - 1) / mPieceWidth;
    mRows = (height + mPieceHeight - 1) / mPieceHeight;
    // An image without pixels in one direction has nothing to hold: its grid is empty.
    if (mColumns <= 0 || mRows <= 0)
    {
        mColumns = 0;
        mRows = 0;
    }
    mPieces.assign(static_cast<size_t>(mColumns) * static_cast<size_t>(mRows), TextureDataPiece());
    for (TextureDataPiece& piece : mPieces)
    {
        piece.mWidth = mPieceWidth;
        piece.mHeight = mPieceHeight;
    }
    // The last column gets rightWidth and the last row bottomHeight; the corner piece gets both.
    for (int row = 0; row < mRows; ++row)
        mPieces[static_cast<size_t>(row) * mColumns + mColumns - 1].mWidth = rightWidth;
    for (int column = 0; column < mColumns; ++column)
        mPieces[static_cast<size_t>(mRows - 1) * mColumns + column].mHeight = bottomHeight;
    mExtentU = static_cast<float>(width) / static_cast<float>(mPieceWidth);
    mExtentV = static_cast<float>(height) / static_cast<float>(mPieceHeight);
}

// Clamps each size to gMaxTextureWidth and gMaxTextureHeight. For example, 1000 x 50 with a 512
// maximum becomes 512 x 50.
void TextureData::GetBestTextureDimensions(int& width, int& height, bool, bool, unsigned long)
{
    width = std::min(width, gMaxTextureWidth);
    height = std::min(height, gMaxTextureHeight);
}

DIRECTDRAWSURFACE3* TextureData::CreateTextureSurface(IDirect3DDevice8* device, DIRECTDRAW2* dd, int width,
                                                      int height, PixelFormat format)
{
    // Unbinds stage 0 first. If that fails, no surface is made and nullptr is returned.
    if (D3DInterface::CheckDXError(device->SetTexture(0, nullptr), "SetTexture NULL"))
        return nullptr;
    _DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = 124;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwHeight = static_cast<uint32_t>(height);
    desc.dwWidth = static_cast<uint32_t>(width);
    D3DInterface::MakeDDPixelFormat(format, &desc.ddpfPixelFormat);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    DIRECTDRAWSURFACE3* surface = nullptr;
    // A failed creation releases any surface it handed back and returns nullptr.
    if (dd->CreateSurface(&desc, &surface, nullptr) < 0)
    {
        if (surface != nullptr)
        {
            surface->Release();
            delete surface;
        }
        return nullptr;
    }
    return surface;
}

// ---- Upload ----

void TextureData::CopyImageToTexture(DIRECTDRAWSURFACE3* surface, MemoryImage* image, int x, int y, int width,
                                     int height, PixelFormat format)
{
    if (surface == nullptr)
        return;
    _DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = 108;
    desc.dwFlags = DDLOCK_WAIT | DDLOCK_WRITEONLY;
    if (D3DInterface::CheckDXError(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr),
                                   "Lock Texture"))
        return;
    // w and h are the part of the image inside the piece. For example, a 300-wide image at x 256
    // with a 64-wide piece gives w 44, so rightEdge is set.
    const int w = std::min(image->GetWidth() - x, width);
    const int h = std::min(image->GetHeight() - y, height);
    const bool rightEdge = w < width;
    const bool bottomEdge = h < height;
    if (w > 0 && h > 0)
    {
        switch (format)
        {
        case PixelFormat8888:
            CopyImageToTexture8888(desc.lpSurface, desc.lPitch, image, x, y, w, h, rightEdge);
            break;
        case PixelFormat4444:
            CopyImageToTexture4444(desc.lpSurface, desc.lPitch, image, x, y, w, h, rightEdge);
            break;
        case PixelFormat565:
            CopyImageToTexture565(desc.lpSurface, desc.lPitch, image, x, y, w, h, rightEdge);
            break;
        case PixelFormatPalette8:
            CopyImageToTexturePalette8(desc.lpSurface, desc.lPitch, image, x, y, w, h, rightEdge);
            break;
        default:
            break;
        }
        if (bottomEdge)
        {
            // Repeats the last written row in the row below it, so the row past the image holds
            // the colour of the image's bottom row.
            uint8_t* bytes = static_cast<uint8_t*>(desc.lpSurface);
            std::memcpy(bytes + static_cast<size_t>(h) * desc.lPitch,
                        bytes + static_cast<size_t>(h - 1) * desc.lPitch, static_cast<size_t>(desc.lPitch));
        }
    }
    D3DInterface::CheckDXError(surface->Unlock(nullptr), "Texture Unlock");
}

namespace
{
// Calls put(destination row, column, source word) for every pixel of the area, and once more for the last
// column when the right edge is extended.
template <class Unit, class Convert>
void ConvertArea(void* dest, int destPitch, MemoryImage* image, int x, int y, int width, int height,
                 bool rightEdge, Convert convert)
{
    // An image with no direct bits but with indices and a palette is read through the palette;
    // otherwise GetBits supplies the words. Both are indexed with the image width as stride.
    const bool palettised =
        image->mBits == nullptr && image->mPaletteIndices != nullptr && image->mPalette != nullptr;
    const uint32_t* bits = palettised ? nullptr : image->GetBits();
    const int stride = image->GetWidth();
    for (int row = 0; row < height; ++row)
    {
        Unit* out =
            reinterpret_cast<Unit*>(static_cast<uint8_t*>(dest) + static_cast<size_t>(row) * destPitch);
        const size_t start = static_cast<size_t>(y + row) * stride + x;
        for (int col = 0; col < width; ++col)
        {
            const uint32_t c =
                palettised ? image->mPalette[image->mPaletteIndices[start + col]] : bits[start + col];
            out[col] = convert(c);
        }
        // Repeats the last pixel once past the copied width, filling the column beyond the image.
        if (rightEdge)
            out[width] = out[width - 1];
    }
}
} // namespace

void TextureData::CopyImageToTexture8888(void* dest, int destPitch, MemoryImage* image, int x, int y,
                                         int width, int height, bool rightEdge)
{
    ConvertArea<uint32_t>(dest, destPitch, image, x, y, width, height, rightEdge,
                          [](uint32_t c) { return c; });
}

void TextureData::CopyImageToTexture4444(void* dest, int destPitch, MemoryImage* image, int x, int y,
                                         int width, int height, bool rightEdge)
{
    ConvertArea<uint16_t>(dest, destPitch, image, x, y, width, height, rightEdge,
                          [](uint32_t c)
                          {
                              // For example, 0xFF336699 becomes 0xF369.
                              return static_cast<uint16_t>(((c >> 16) & 0xF000) | ((c >> 12) & 0x0F00) |
                                                           ((c >> 8) & 0x00F0) | ((c >> 4) & 0x000F));
                          });
}

void TextureData::CopyImageToTexture565(void* dest, int destPitch, MemoryImage* image, int x, int y,
                                        int width, int height, bool rightEdge)
{
    ConvertArea<uint16_t>(
        dest, destPitch, image, x, y, width, height, rightEdge,
        [](uint32_t c)
        { return static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F)); });
}

void TextureData::CopyImageToTexturePalette8(void* dest, int destPitch, MemoryImage* image, int x, int y,
                                             int width, int height, bool rightEdge)
{
    // Indices are copied as they are. Without indices nothing is written, and the surface keeps
    // its previous contents.
    if (image->mPaletteIndices == nullptr)
        return;
    const int stride = image->GetWidth();
    for (int row = 0; row < height; ++row)
    {
        uint8_t* out = static_cast<uint8_t*>(dest) + static_cast<size_t>(row) * destPitch;
        std::memcpy(out, image->mPaletteIndices + static_cast<size_t>(y + row) * stride + x,
                    static_cast<size_t>(width));
        if (rightEdge)
            out[width] = out[width - 1];
    }
}

// ---- Look-up ----

DIRECTDRAWSURFACE3* TextureData::GetTexture(int x, int y, int& width, int& height, float& u1, float& v1,
                                            float& u2, float& v2)
{
    // Assumes (x, y) lies inside the image. Coordinates are normalised by the piece's own size.
    // For example, with 256-wide pieces and a 44-wide last column, x 260 and width 50 give left 4,
    // width 40, u1 4/44 and u2 1.
    TextureDataPiece& piece = mPieces[static_cast<size_t>(y / mPieceHeight) * mColumns + x / mPieceWidth];
    const int left = x % mPieceWidth;
    const int top = y % mPieceHeight;
    const int right = std::min(left + width, piece.mWidth);
    const int bottom = std::min(top + height, piece.mHeight);
    width = right - left;
    height = bottom - top;
    u1 = static_cast<float>(left) / static_cast<float>(piece.mWidth);
    v1 = static_cast<float>(top) / static_cast<float>(piece.mHeight);
    u2 = static_cast<float>(right) / static_cast<float>(piece.mWidth);
    v2 = static_cast<float>(bottom) / static_cast<float>(piece.mHeight);
    return piece.mTexture;
}

bool TextureData::ReadPixels(std::vector<uint32_t>& pixels) const
{
    // Only 8888 grids with every piece present can be read back.
    if (mFormat != PixelFormat8888 || mImageWidth <= 0 || mImageHeight <= 0 ||
        mPieces.size() != static_cast<size_t>(mColumns) * mRows)
        return false;
    pixels.assign(static_cast<size_t>(mImageWidth) * mImageHeight, 0);
    for (int row = 0; row < mRows; ++row)
        for (int column = 0; column < mColumns; ++column)
        {
            const TextureDataPiece& piece = mPieces[static_cast<size_t>(row) * mColumns + column];
            // Rows are read with piece.mWidth as the stride, so the surface must be exactly that
            // wide.
            if (piece.mTexture == nullptr || piece.mTexture->mPixels == nullptr ||
                static_cast<int>(piece.mTexture->mDesc.dwWidth) != piece.mWidth)
                return false;
            for (int line = 0; line < piece.mHeight; ++line)
                std::memcpy(&pixels[static_cast<size_t>(row * mPieceHeight + line) * mImageWidth +
                                    column * mPieceWidth],
                            piece.mTexture->mPixels + static_cast<size_t>(line) * piece.mWidth,
                            static_cast<size_t>(piece.mWidth) * sizeof(uint32_t));
        }
    return true;
}
} // namespace Vexa
