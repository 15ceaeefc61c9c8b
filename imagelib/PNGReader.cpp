// PNG pictures: the reader over the pak-aware file calls and the 8-bit RGBA writer, both on libpng.
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

#include "ImageReaders.h"
#include "PakInterface.h"
#include "SFOperator.h"

namespace ImageLib
{
namespace
{
void png_pak_read_data(png_structp png, png_bytep data, png_size_t length)
{
    PFILE* file = static_cast<PFILE*>(png_get_io_ptr(png));
    // The length is capped at the largest int because p_fread takes and returns an int count; a
    // short read or an oversized request goes through png_error, which jumps back to DecodePNG's
    // setjmp.
    if (length > 0x7FFFFFFF || p_fread(data, 1, static_cast<int>(length), file) != static_cast<int>(length))
        png_error(png, "Read Error");
}

// Asks libpng for four bytes per pixel that read as one 0xAARRGGBB word on this host.
void RequestPixelWords(png_structp png)
{
    // Little-endian hosts get bytes B,G,R,A and big-endian hosts get A,R,G,B, so in both cases a
    // uint32_t reads as 0xAARRGGBB; for example, opaque red is 0xFFFF0000.
    if constexpr (std::endian::native == std::endian::little)
        png_set_bgr(png);
    else
        png_set_swap_alpha(png);
}
} // namespace

namespace
{
// Read cursor over a PNG held in memory; mPos never passes mSize, because every read moves it by
// at most the bytes left.
struct MemoryData
{
    const uint8_t* mData;
    size_t mSize;
    size_t mPos;
};

void png_memory_read_data(png_structp png, png_bytep data, png_size_t length)
{
    MemoryData* source = static_cast<MemoryData*>(png_get_io_ptr(png));
    // Since mPos <= mSize always holds, this subtraction cannot wrap; a request past the end
    // raises png_error, and nothing is copied.
    if (length > source->mSize - source->mPos)
        png_error(png, "Read Error");
    std::memcpy(data, source->mData + source->mPos, length);
    source->mPos += length;
}

// Every colour type comes out as four bytes per pixel: palettes and low-bit grey are expanded,
// transparency chunks become alpha, an opaque alpha byte is added where there is none, 16-bit channels
// are reduced to 8 bits, and interlaced files are read pass by pass into the final rows.
Image* DecodePNG(png_rw_ptr readFn, void* source)
{
    // No custom error handlers are given, so libpng reports failures by longjmp to the jump buffer
    // set below.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return nullptr;
    png_set_read_fn(png, source, readFn);
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }

    // Declared volatile because it changes after setjmp and is read on the longjmp path; without
    // volatile, its value there would be indeterminate and the pixels could leak or be freed
    // twice.
    uint32_t* volatile bits = nullptr;
    if (setjmp(png_jmpbuf(png)))
    {
        // Every libpng error after this point comes back here, so each failure path frees the
        // structs and any pixel buffer in a single place.
        png_destroy_read_struct(&png, &info, nullptr);
        delete[] bits;
        return nullptr;
    }

    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlaceType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlaceType, nullptr, nullptr);
    // The size check runs before any pixel memory exists; png_error sends the rejection through
    // the cleanup path above.
    if (!IsAcceptableSize(width, height))
        png_error(png, "Picture too large");

    png_set_expand(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_palette_to_rgb(png);
    png_set_gray_to_rgb(png);
    png_set_strip_16(png);
    RequestPixelWords(png);
    // Adam7 interlaced files report 7 passes and others report 1; each pass reads every row again
    // and fills in only that pass's pixels.
    const int passes = png_set_interlace_handling(png);
    // Applies the transforms above to info, so the row size checked next is the size after
    // conversion.
    png_read_update_info(png, info);
    // Guards the buffer layout: width 100 must give exactly 400 bytes per row, otherwise rows
    // would run over one another or past the end.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "Unexpected row size");

    // Allocated only after every check, so the error path frees either nothing or this one buffer.
    bits = NewPixels(static_cast<int64_t>(width) * height);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
        {
            // Each row is written straight into its final place in the pixel buffer, so interlaced
            // passes combine in place.
            png_bytep row = reinterpret_cast<png_bytep>(bits + static_cast<size_t>(y) * width);
            png_read_rows(png, &row, nullptr, 1);
        }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    // The Image takes over the pixel buffer; the caller owns both.
    Image* image = new Image();
    image->mWidth = static_cast<int>(width);
    image->mHeight = static_cast<int>(height);
    image->mBits = bits;
    return image;
}
} // namespace

Image* GetPNGImage(const std::string& fileName)
{
    if (ImageLib::archBase != nullptr)
    {
        std::vector<uint8_t> record;
        if (archBase->GetBinaryByName(record, fileName.c_str()))
        {
            // record stays alive until DecodePNG returns, because source only points into it.
            MemoryData source{record.data(), record.size(), 0};
            return DecodePNG(png_memory_read_data, &source);
        }
    }

    PFILE* file = p_fopen(fileName.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    // The file stays open for the whole decode because the read callback pulls from it; it is
    // closed whether the decode succeeds or fails.
    Image* image = DecodePNG(png_pak_read_data, file);
    p_fclose(file);
    return image;
}

bool WritePNGImage(const std::string& fileName, Image* image)
{
    FILE* file = std::fopen(fileName.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
    {
        std::fclose(file);
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        std::fclose(file);
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Any libpng error while writing ends up here; the structs are destroyed before the file is
    // closed.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }

    png_init_io(png, file);
    png_color_8 sigBit;
    // Declares 8 significant bits in each of R, G, B and A; the grey field is unused for an RGBA
    // picture.
    sigBit.red = sigBit.green = sigBit.blue = sigBit.alpha = 8;
    sigBit.gray = 0;
    png_set_sBIT(png, info, &sigBit);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->mWidth), static_cast<png_uint_32>(image->mHeight),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Set after the header is written and before the rows, so the 0xAARRGGBB words are stored in
    // the file as R,G,B,A bytes.
    RequestPixelWords(png);
    for (int y = 0; y < image->mHeight; ++y)
    {
        // Rows are taken straight from the image, with no copy; png_write_rows reads them in
        // place.
        png_bytep row = reinterpret_cast<png_bytep>(image->mBits + static_cast<size_t>(y) * image->mWidth);
        png_write_rows(png, &row, 1);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}
} // namespace ImageLib
