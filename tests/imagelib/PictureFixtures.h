// Fixture writers for the picture tests: PNG and JPEG files through libpng and libjpeg, TGA bytes, and
// JPEG 2000 files through opj_compress.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace picturetest
{
struct PNGPicture
{
    int mWidth = 0;
    int mHeight = 0;
    int mColorType = PNG_COLOR_TYPE_RGB;
    int mDepth = 8;
    bool mInterlaced = false;
    std::vector<std::vector<uint8_t>> mRows; // packed rows as the file stores them
    std::vector<png_color> mPalette;
    std::vector<png_byte> mTrans;
};

inline bool WritePNG(const std::string& path, const PNGPicture& picture)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, picture.mWidth, picture.mHeight, picture.mDepth, picture.mColorType,
                 picture.mInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!picture.mPalette.empty())
        png_set_PLTE(png, info, picture.mPalette.data(), static_cast<int>(picture.mPalette.size()));
    if (!picture.mTrans.empty())
        png_set_tRNS(png, info, picture.mTrans.data(), static_cast<int>(picture.mTrans.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const auto& r : picture.mRows)
        rows.push_back(const_cast<png_bytep>(r.data()));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

// components 1 (grey), 3 (RGB) or 4 (CMYK); samples row by row.
inline void WriteJPEG(const std::string& path, int w, int h, int components,
                      const std::vector<uint8_t>& samples, int quality = 100)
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
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : (components == 3 ? JCS_RGB : JCS_CMYK);
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (components == 3)
    {
        // No chroma subsampling, so flat colour blocks come back within rounding.
        for (int c = 0; c < 3; ++c)
            cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        JSAMPROW row =
            const_cast<JSAMPROW>(&samples[static_cast<size_t>(cinfo.next_scanline) * w * components]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

// TGA header and pixel words (stored as blue, green, red, alpha bytes).
inline std::string TGABytes(int w, int h, int bitsPerPixel, int descriptor,
                            const std::vector<uint32_t>& pixels)
{
    std::string out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out += static_cast<char>(w & 0xFF);
    out += static_cast<char>(w >> 8);
    out += static_cast<char>(h & 0xFF);
    out += static_cast<char>(h >> 8);
    out += static_cast<char>(bitsPerPixel);
    out += static_cast<char>(descriptor);
    for (uint32_t p : pixels)
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((p >> (8 * i)) & 0xFF);
    return out;
}

// Runs opj_compress on an input file (PPM, PGM or PNG) with extra arguments; true on success.
inline bool OpjCompress(const std::string& in, const std::string& out, const std::string& args = "-n 2")
{
    const std::string cmd = "opj_compress -i '" + in + "' -o '" + out + "' " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}
} // namespace picturetest
