// Picture loading: ImageLib::GetImage on 800 x 600 PNG and JPEG files beside libpng and libjpeg-turbo
// decoding the same files directly into the same pixel layout. Each GetImage run times the reference and
// ours alternately and reports "overhead" = our time / reference time - 1 (goal: at most 0.2 for the plain
// load; the WithAlphaLookup runs add the search for separate alpha pictures that the application asks for).
#include <benchmark/benchmark.h>

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "ImageLib.h"

namespace
{
// Both generated files have this size, and the reference readers assume it rather than taking it
// from the file header.
constexpr int W = 800;
constexpr int H = 600;

// A picture with smooth gradients and some texture, like game art.
uint8_t Sample(int x, int y, int c)
{
    // Channel c sets the gradients' slopes, (x ^ y) & 15 adds texture of 0 to 15, and & 0xFF wraps
    // the sum: for x = 8, y = 4, c = 0 it gives 2 + 2 + 12 = 16. In the PNG, channel 3 is alpha,
    // so that picture is not opaque.
    return static_cast<uint8_t>((x * (c + 1) / 4 + y / (c + 2) + ((x ^ y) & 15)) & 0xFF);
}

const std::string& Folder()
{
    // The function-local static is built once, on the first call from any benchmark, so both files
    // exist before the first timed run and later calls only return the folder.
    static const std::string dir = []
    {
        char tmpl[] = "/tmp/picturebenchXXXXXX";
        std::string d = mkdtemp(tmpl);
        FILE* f = std::fopen((d + "/p.png").c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<uint8_t> row(W * 4);
        for (int y = 0; y < H; ++y)
        {
            for (int x = 0; x < W * 4; ++x)
                row[x] = Sample(x / 4, y, x % 4);
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);

        f = std::fopen((d + "/p.jpg").c_str(), "wb");
        jpeg_compress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, f);
        cinfo.image_width = W;
        cinfo.image_height = H;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        // Quality 90 with the same Sample channels 0 to 2 makes the JPEG a lossy copy of the PNG's
        // colours without its alpha.
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        std::vector<uint8_t> rgb(W * 3);
        // jpeg_write_scanlines advances next_scanline, which ends the loop after H rows.
        while (cinfo.next_scanline < H)
        {
            for (int x = 0; x < W * 3; ++x)
                rgb[x] = Sample(x / 3, static_cast<int>(cinfo.next_scanline), x % 3);
            JSAMPROW r = rgb.data();
            jpeg_write_scanlines(&cinfo, &r, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        std::fclose(f);
        return d;
    }();
    return dir;
}

// libpng straight from a stdio file into 0xAARRGGBB words, the same transformations as ours.
void ReferencePNG(std::vector<uint32_t>& out)
{
    FILE* f = std::fopen((Folder() + "/p.png").c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_strip_16(png);
    // png_set_bgr gives each pixel the bytes B, G, R, A, which on a little-endian machine read as
    // one 0xAARRGGBB word; the filler adds opaque alpha only to files that lack an alpha channel.
    png_set_bgr(png);
    // The transformations take effect only through png_read_update_info, so it must follow them
    // and precede the row reads.
    png_read_update_info(png, info);
    out.resize(W * H);
    for (int y = 0; y < H; ++y)
    {
        // Rows are decoded straight into out, the 4 × W bytes of one transformed row filling W
        // words.
        png_bytep row = reinterpret_cast<png_bytep>(&out[static_cast<size_t>(y) * W]);
        png_read_rows(png, &row, nullptr, 1);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
}

// libjpeg-turbo straight from a stdio file into 0xAARRGGBB words.
void ReferenceJPEG(std::vector<uint32_t>& out)
{
    FILE* f = std::fopen((Folder() + "/p.jpg").c_str(), "rb");
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    std::vector<uint8_t> row(W * 3);
    out.resize(W * H);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        // The row's start is taken before the read because jpeg_read_scanlines advances
        // output_scanline.
        uint32_t* o = &out[static_cast<size_t>(cinfo.output_scanline) * W];
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        // Packs R, G, B into an opaque word: bytes 0x12, 0x34, 0x56 become 0xFF123456.
        for (int x = 0; x < W; ++x)
            o[x] =
                0xFF000000u | (uint32_t(row[x * 3]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
}

template <int Format> void BM_Reference(benchmark::State& state)
{
    std::vector<uint32_t> out;
    for (auto _ : state)
    {
        // Format is a template constant, so each instance only ever calls one reader.
        if (Format == 0)
            ReferencePNG(out);
        else
            ReferenceJPEG(out);
        benchmark::DoNotOptimize(out.data());
    }
}

// Times the reference and ours alternately within one run, so both see the same machine load.
template <int Format, bool Alpha> void BM_GetImageVsReference(benchmark::State& state)
{
    const std::string name = Folder() + (Format == 0 ? "/p.png" : "/p.jpg");
    std::vector<uint32_t> out;
    double ours = 0, reference = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        if (Format == 0)
            ReferencePNG(out);
        else
            ReferenceJPEG(out);
        auto t1 = std::chrono::steady_clock::now();
        ImageLib::Image* image = ImageLib::GetImage(name, Alpha);
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(image->mBits);
        // The image is deleted after t2, so freeing it is outside our time though inside the
        // iteration Google Benchmark times.
        delete image;
        reference += std::chrono::duration<double, std::nano>(t1 - t0).count();
        ours += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    // Both sides are averaged per iteration in nanoseconds; overhead compares the totals, so ours
    // at 12 ms against a reference at 10 ms gives 12 / 10 − 1 = 0.2, the goal's limit.
    state.counters["ours_ns"] = ours / static_cast<double>(state.iterations());
    state.counters["reference_ns"] = reference / static_cast<double>(state.iterations());
    state.counters["overhead"] = ours / reference - 1.0;
}
} // namespace

// Format 0 is PNG and 1 is JPEG; the names are what the console report shows.
BENCHMARK_TEMPLATE(BM_Reference, 0)->Name("ReferencePNG")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Reference, 1)->Name("ReferenceJPEG")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_GetImageVsReference, 0, false)->Name("GetImagePNG")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_GetImageVsReference, 1, false)->Name("GetImageJPEG")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_GetImageVsReference, 0, true)
    ->Name("GetImagePNGWithAlphaLookup")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_GetImageVsReference, 1, true)
    ->Name("GetImageJPEGWithAlphaLookup")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
