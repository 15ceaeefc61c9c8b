// Picture loading front: the picture record, settings, name handling, reader order, alpha pictures, and
// the TGA and JPEG 2000 readers.
#include "ImageLib.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "ImageReaders.h"
#include "JPEG2000Decoder.h"
#include "PakInterface.h"

namespace ImageLib
{
bool gAutoLoadAlpha = true;
int gAlphaComposeColor = 0xFFFFFF;
bool gIgnoreJPEG2000Alpha = true;

Image::Image() : mWidth(0), mHeight(0), mBits(nullptr) {}

Image::~Image()
{
    delete[] mBits;
}

uint32_t* NewPixels(int64_t count, bool clear)
{
    const size_t words = static_cast<size_t>(count) + 1;
    return clear ? new uint32_t[words]() : new uint32_t[words];
}

bool IsAcceptableSize(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE &&
           width * height <= MAX_IMAGE_PIXELS;
}

// ---- Name handling and reader order ----
namespace
{
bool EqualsNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

struct Reader
{
    const char* mExtension;
    Image* (*mRead)(const std::string&);
};

const Reader READERS[] = {
    {".tga", GetTGAImage}, {".jpg", GetJPEGImage},     {".png", GetPNGImage},
    {".gif", GetGIFImage}, {".j2k", GetJPEG2000Image}, {".jp2", GetJPEG2000Image},
};

// Position of the separator that splits the folder from the file name: the smaller of the last '\' and
// the last '/', a missing one counting as larger than any position; -1 with neither.
long SeparatorPos(const std::string& name)
{
    const size_t back = name.rfind('\\');
    const size_t slash = name.rfind('/');
    const size_t pos = back < slash ? back : slash;
    return pos == std::string::npos ? -1 : static_cast<long>(pos);
}
} // namespace

Image* GetImage(const std::string& fileName, bool lookForAlpha)
{
    if (!gAutoLoadAlpha)
        lookForAlpha = false;

    const size_t dot = fileName.rfind('.');
    const long sep = SeparatorPos(fileName);
    std::string ext;
    std::string base = fileName;
    if (dot != std::string::npos && static_cast<long>(dot) > sep)
    {
        ext = fileName.substr(dot);
        base = fileName.substr(0, dot);
    }

    Image* picture = nullptr;
    for (const Reader& reader : READERS)
    {
        if (picture != nullptr)
            break;
        if (ext.empty() || EqualsNoCase(ext, reader.mExtension))
            picture = reader.mRead(base + reader.mExtension);
    }

    Image* alpha = nullptr;
    if (lookForAlpha)
    {
        const size_t split = static_cast<size_t>(sep + 1);
        alpha = GetImage(fileName.substr(0, split) + "_" + fileName.substr(split), false);
        if (alpha == nullptr)
            alpha = GetImage(fileName + "_", false);
    }

    if (picture != nullptr && alpha != nullptr)
    {
        if (picture->mWidth == alpha->mWidth && picture->mHeight == alpha->mHeight)
        {
            const int64_t count = static_cast<int64_t>(picture->mWidth) * picture->mHeight;
            for (int64_t i = 0; i < count; ++i)
                picture->mBits[i] = (picture->mBits[i] & 0x00FFFFFF) | ((alpha->mBits[i] & 0xFF00) << 16);
        }
        delete alpha;
        return picture;
    }
    if (alpha != nullptr)
    {
        const uint32_t color = static_cast<uint32_t>(gAlphaComposeColor) & 0xFFFFFF;
        const int64_t count = static_cast<int64_t>(alpha->mWidth) * alpha->mHeight;
        for (int64_t i = 0; i < count; ++i)
            alpha->mBits[i] = color | ((alpha->mBits[i] & 0xFF00) << 16);
        return alpha;
    }
    return picture;
}

// ---- TGA ----
namespace
{
bool ReadBytes(PFILE* file, void* data, int count)
{
    return p_fread(data, 1, count, file) == count;
}

bool ReadU8(PFILE* file, uint8_t& value)
{
    return ReadBytes(file, &value, 1);
}

bool ReadU16(PFILE* file, uint16_t& value)
{
    uint8_t b[2];
    if (!ReadBytes(file, b, 2))
        return false;
    value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

// Bytes from the current position to the end of the file, or -1 when the file cannot be measured.
long BytesLeft(PFILE* file)
{
    const long here = p_ftell(file);
    if (here < 0 || p_fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long end = p_ftell(file);
    if (p_fseek(file, here, SEEK_SET) != 0 || end < here)
        return -1;
    return end - here;
}
} // namespace

// Header fields in file order; 2-byte fields little-endian. Only 32 bits per pixel with descriptor 0x28
// (8 alpha bits, origin top left) is read; the image type, identifier and colour map are not examined.
// A file shorter than its header or its pixel data is refused.
Image* GetTGAImage(const std::string& fileName)
{
    PFILE* file = p_fopen(fileName.c_str(), "rb");
    if (file == nullptr)
        return nullptr;

    uint8_t idLength, colorMapType, imageType, colorMapEntrySize, bitsPerPixel, descriptor;
    uint16_t colorMapOrigin, colorMapLength, xOrigin, yOrigin, width, height;
    const bool headerRead = ReadU8(file, idLength) && ReadU8(file, colorMapType) && ReadU8(file, imageType) &&
                            ReadU16(file, colorMapOrigin) && ReadU16(file, colorMapLength) &&
                            ReadU8(file, colorMapEntrySize) && ReadU16(file, xOrigin) &&
                            ReadU16(file, yOrigin) && ReadU16(file, width) && ReadU16(file, height) &&
                            ReadU8(file, bitsPerPixel) && ReadU8(file, descriptor);
    if (!headerRead || bitsPerPixel != 32 || descriptor != 0x28 || !IsAcceptableSize(width, height))
    {
        p_fclose(file);
        return nullptr;
    }

    const int64_t count = static_cast<int64_t>(width) * height;
    const long left = BytesLeft(file);
    if (left < 0 || left < count * 4)
    {
        p_fclose(file);
        return nullptr;
    }

    std::vector<uint8_t> data(static_cast<size_t>(count * 4));
    const bool pixelsRead = ReadBytes(file, data.data(), static_cast<int>(data.size()));
    p_fclose(file);
    if (!pixelsRead)
        return nullptr;

    Image* image = new Image();
    image->mWidth = width;
    image->mHeight = height;
    image->mBits = NewPixels(count);
    for (int64_t i = 0; i < count; ++i)
    {
        const uint8_t* p = &data[static_cast<size_t>(i * 4)];
        image->mBits[i] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                          (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    return image;
}

// ---- JPEG 2000 ----
// The whole file is read into memory and handed to the platform's decoder, which picks the code-stream
// or JP2 reading by the data's signature.
Image* GetJPEG2000Image(const std::string& fileName)
{
    PFILE* file = p_fopen(fileName.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    long size = -1;
    if (p_fseek(file, 0, SEEK_END) == 0)
        size = p_ftell(file);
    if (size <= 0 || size > 0x7FFFFFFF || p_fseek(file, 0, SEEK_SET) != 0)
    {
        p_fclose(file);
        return nullptr;
    }
    std::vector<uint8_t> data(static_cast<size_t>(size));
    const int got = p_fread(data.data(), 1, static_cast<int>(size), file);
    p_fclose(file);
    if (got <= 0)
        return nullptr;

    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    if (!Platform::DecodeJPEG2000(data.data(), static_cast<size_t>(got), MAX_IMAGE_SIDE, MAX_IMAGE_PIXELS,
                                  width, height, pixels))
        return nullptr;

    Image* image = new Image();
    image->mWidth = width;
    image->mHeight = height;
    image->mBits = NewPixels(static_cast<int64_t>(pixels.size()));
    for (size_t i = 0; i < pixels.size(); ++i)
        image->mBits[i] = gIgnoreJPEG2000Alpha ? (pixels[i] | 0xFF000000) : pixels[i];
    return image;
}

void CloseJPEG2000() {}
} // namespace ImageLib
