// Seed pictures for the picture readers' fuzz targets, written by fuzz_seeds: a few valid files of
// different kinds per format into OUTDIR/picturetga, picturegif, picturepng, picturejpeg and
// picturejpeg2000 (the JPEG 2000 seeds made with opj_compress).
#pragma once

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "GIFEncoder.h"

namespace pictureseeds
{
// A path that cannot be opened writes nothing and reports nothing.
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Gives each channel of each pixel its own byte: x=1, y=2, c=0 gives 37+22=59, and c=1 gives 149.
inline uint8_t Pattern(int x, int y, int c)
{
    return static_cast<uint8_t>((x * 37 + y * 11 + c * 90) & 0xFF);
}

inline void WritePNG(const std::string& path, int w, int h, int colorType, int depth, bool interlaced)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // On a libpng error control returns here, the write structs are freed and the partial file is
    // closed.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, depth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The tRNS entries make index 0 fully transparent and index 1 half transparent (128); under
    // PNG rules the indices past the tRNS list stay opaque.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
    {
        png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
        png_set_PLTE(png, info, palette, 4);
        png_byte trans[2] = {0, 128};
        png_set_tRNS(png, info, trans, 2, nullptr);
    }
    png_write_info(png, info);
    // rowBytes counts packed samples: 9 pixels of 2-bit gray are 18 bits, so 3 bytes; 7 pixels of
    // 16-bit RGB are 42 bytes.
    const int channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<uint8_t> row(rowBytes);
    // With Adam7, png_set_interlace_handling returns 7 passes, and every pass writes all rows
    // again while libpng takes the pixels that pass needs.
    for (int pass = 0; pass < (interlaced ? png_set_interlace_handling(png) : 1); ++pass)
        for (int y = 0; y < h; ++y)
        {
            // Below depth 8, multiplying by 0x55 repeats a 2-bit index in every field of the byte:
            // 3 becomes 0xFF.
            for (size_t i = 0; i < rowBytes; ++i)
                row[i] = colorType == PNG_COLOR_TYPE_PALETTE
                             ? static_cast<uint8_t>((i + y) % 4 * (depth == 8 ? 1 : 0x55))
                             : Pattern(static_cast<int>(i / channels), y, static_cast<int>(i));
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

inline void WriteJPEG(const std::string& path, int w, int h, int components, bool progressive)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults chooses its defaults from in_color_space, so the colour space must be set
    // before it.
    jpeg_set_defaults(&cinfo);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * components);
    // next_scanline goes up by one for each written row, and it doubles as the pattern's y.
    while (cinfo.next_scanline < cinfo.image_height)
    {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = Pattern(static_cast<int>(i / components), static_cast<int>(cinfo.next_scanline),
                             static_cast<int>(i));
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

// Makes an uncompressed true-colour TGA (type 2): an 18-byte header with little-endian width and
// height, 32 bits per pixel, then the descriptor. 0x28 means 8 alpha bits and a top-left origin. A
// 5 by 3 picture adds 60 pixel bytes, 78 bytes in all.
inline std::vector<uint8_t> TGA(int w, int h, uint8_t descriptor)
{
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out.push_back(static_cast<uint8_t>(w));
    out.push_back(static_cast<uint8_t>(w >> 8));
    out.push_back(static_cast<uint8_t>(h));
    out.push_back(static_cast<uint8_t>(h >> 8));
    out.push_back(32);
    out.push_back(descriptor);
    for (int i = 0; i < w * h * 4; ++i)
        out.push_back(static_cast<uint8_t>(i * 7));
    return out;
}

// False when a folder or a JPEG 2000 seed cannot be made.
inline bool WritePictureSeeds(const std::string& dir)
{
    for (const char* sub : {"/picturetga", "/picturegif", "/picturepng", "/picturejpeg", "/picturejpeg2000"})
        mkdir((dir + sub).c_str(), 0755);

    WriteBytes(dir + "/picturetga/a.tga", TGA(5, 3, 0x28));
    WriteBytes(dir + "/picturetga/b.tga", TGA(1, 1, 0x28));

    // A 13 by 9 picture with runs of three pixels per index; the second file is the same picture,
    // interlaced, with transparent index 2 and a local colour table.
    giftest::GIFPicture gif;
    gif.mWidth = 13;
    gif.mHeight = 9;
    gif.mColors = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    for (int i = 0; i < gif.mWidth * gif.mHeight; ++i)
        gif.mIndices.push_back(static_cast<uint8_t>((i / 3) % 4));
    WriteBytes(dir + "/picturegif/plain.gif", giftest::EncodeGIF(gif));
    gif.mInterlaced = true;
    gif.mTransparent = 2;
    gif.mLocalTable = true;
    WriteBytes(dir + "/picturegif/interlaced.gif", giftest::EncodeGIF(gif));

    WritePNG(dir + "/picturepng/rgba.png", 7, 5, PNG_COLOR_TYPE_RGB_ALPHA, 8, false);
    WritePNG(dir + "/picturepng/rgb16.png", 7, 5, PNG_COLOR_TYPE_RGB, 16, false);
    WritePNG(dir + "/picturepng/gray2.png", 9, 4, PNG_COLOR_TYPE_GRAY, 2, false);
    WritePNG(dir + "/picturepng/palette.png", 6, 6, PNG_COLOR_TYPE_PALETTE, 8, true);
    WritePNG(dir + "/picturepng/grayalpha.png", 10, 10, PNG_COLOR_TYPE_GRAY_ALPHA, 8, true);

    // 17 by 9 is not a multiple of the 8-pixel block, the gray seed is exactly one block, and the
    // third seed is progressive.
    WriteJPEG(dir + "/picturejpeg/rgb.jpg", 17, 9, 3, false);
    WriteJPEG(dir + "/picturejpeg/gray.jpg", 8, 8, 1, false);
    WriteJPEG(dir + "/picturejpeg/progressive.jpg", 20, 12, 3, true);

    // The source is a binary 24 by 16 PPM; each row has 72 bytes, so i/72 is y and i/3%24 is x.
    const std::string ppmPath = dir + "/picturejpeg2000-source.ppm";
    std::string ppm = "P6\n24 16\n255\n";
    for (int i = 0; i < 24 * 16 * 3; ++i)
        ppm.push_back(static_cast<char>(Pattern(i / 3 % 24, i / 72, i % 3)));
    WriteBytes(ppmPath, std::vector<uint8_t>(ppm.begin(), ppm.end()));
    bool ok = true;
    // Each argument string first closes the quote opened before the output path, then adds
    // options; opj_compress chooses codestream or JP2 from the extension, and -r 20 makes the
    // third seed lossy.
    for (const char* args : {"a.j2k' -n 2", "a.jp2' -n 2", "lossy.j2k' -n 2 -r 20"})
    {
        const std::string cmd =
            "opj_compress -i '" + ppmPath + "' -o '" + dir + "/picturejpeg2000/" + args + " >/dev/null 2>&1";
        // The command runs before ok is tested, so one failure does not skip the later seeds.
        ok = std::system(cmd.c_str()) == 0 && ok;
    }
    std::remove(ppmPath.c_str());
    return ok;
}
} // namespace pictureseeds
