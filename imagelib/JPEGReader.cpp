// JPEG pictures over libjpeg: a source manager reading 4096-byte blocks through the pak-aware file calls,
// an error exit that jumps back to the reader, and the conversion of scan lines to 0xAARRGGBB pixels.
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "ImageReaders.h"
#include "PakInterface.h"
#include "SFOperator.h"

namespace ImageLib
{
namespace
{
constexpr size_t INPUT_BUFFER_SIZE = 4096;

// libjpeg sees only mPub through cinfo->src; because mPub comes first, the callbacks can cast that
// pointer back to the whole record to reach the file, the buffer and the start flag.
struct PakSourceManager
{
    jpeg_source_mgr mPub;
    PFILE* mFile;
    JOCTET* mBuffer;
    boolean mStartOfFile;
};

// mPub must stay first so that my_error_exit can cast cinfo->err back to this record and reach
// mJump, which DecodeJPEG fills with setjmp.
struct ErrorManager
{
    jpeg_error_mgr mPub;
    jmp_buf mJump;
};

// Never returns to libjpeg: after printing the message it jumps back into DecodeJPEG's setjmp
// branch, which destroys the decompressor and frees any pixels.
void my_error_exit(j_common_ptr cinfo)
{
    ErrorManager* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->output_message)(cinfo);
    longjmp(err->mJump, 1);
}

void init_source(j_decompress_ptr cinfo)
{
    reinterpret_cast<PakSourceManager*>(cinfo->src)->mStartOfFile = TRUE;
}

// A read of nothing on the very first fill is fatal. A later one (a truncated file) gives a
// warning and a made-up end-of-image marker, so decoding stops without an error; each further call
// at the end hands out the same two bytes again.
boolean fill_input_buffer(j_decompress_ptr cinfo)
{
    PakSourceManager* src = reinterpret_cast<PakSourceManager*>(cinfo->src);
    int count = p_fread(src->mBuffer, 1, static_cast<int>(INPUT_BUFFER_SIZE), src->mFile);
    if (count <= 0)
    {
        if (src->mStartOfFile)
        {
            cinfo->err->msg_code = JERR_INPUT_EMPTY;
            (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
        }
        cinfo->err->msg_code = JWRN_JPEG_EOF;
        (*cinfo->err->emit_message)(reinterpret_cast<j_common_ptr>(cinfo), -1);
        src->mBuffer[0] = 0xFF;
        src->mBuffer[1] = JPEG_EOI;
        count = 2;
    }
    src->mPub.next_input_byte = src->mBuffer;
    src->mPub.bytes_in_buffer = static_cast<size_t>(count);
    src->mStartOfFile = FALSE;
    return TRUE;
}

// Skips past the buffer by refilling it. For example, with 100 bytes buffered and a skip of 5000,
// one refill of 4096 leaves 4900 to skip, the next leaves 804, and the third buffer is advanced by
// 804. At the end of the file each refill gives two bytes, so the loop still ends.
void skip_input_data(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    while (count > static_cast<long>(src->bytes_in_buffer))
    {
        count -= static_cast<long>(src->bytes_in_buffer);
        fill_input_buffer(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void term_source(j_decompress_ptr) {}

// The record and its 4096-byte buffer come from the permanent pool the first time only; a later
// call on the same cinfo reuses them. bytes_in_buffer 0 makes the first read call
// fill_input_buffer.
void jpeg_pak_src(j_decompress_ptr cinfo, PFILE* file)
{
    if (cinfo->src == nullptr)
    {
        cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(PakSourceManager)));
        PakSourceManager* src = reinterpret_cast<PakSourceManager*>(cinfo->src);
        src->mBuffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo),
                                                                       JPOOL_PERMANENT, INPUT_BUFFER_SIZE));
    }
    PakSourceManager* src = reinterpret_cast<PakSourceManager*>(cinfo->src);
    src->mPub.init_source = init_source;
    src->mPub.fill_input_buffer = fill_input_buffer;
    src->mPub.skip_input_data = skip_input_data;
    src->mPub.resync_to_restart = jpeg_resync_to_restart;
    src->mPub.term_source = term_source;
    src->mFile = file;
    src->mPub.bytes_in_buffer = 0;
    src->mPub.next_input_byte = nullptr;
}

// Decodes from the file, or from memory when file is null. Greyscale and three-component output only:
// four-component (CMYK or YCCK) files are refused.
Image* DecodeJPEG(PFILE* file, const uint8_t* data, size_t size)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.mPub);
    err.mPub.error_exit = my_error_exit;
    // volatile so that the pointer stored after setjmp is still valid in the longjmp branch, which
    // deletes it.
    uint32_t* volatile bits = nullptr;
    if (setjmp(err.mJump))
    {
        jpeg_destroy_decompress(&cinfo);
        delete[] bits;
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    if (file != nullptr)
        jpeg_pak_src(&cinfo, file);
    else
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    // With TRUE, a stream holding no image is an error, and like any other libjpeg error it lands
    // in the setjmp branch.
    jpeg_read_header(&cinfo, TRUE);
    // Checked before jpeg_start_decompress, so oversized or four-component files are refused
    // before libjpeg allocates its decoding buffers.
    if (!IsAcceptableSize(cinfo.image_width, cinfo.image_height) || cinfo.num_components == 4)
    {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    jpeg_start_decompress(&cinfo);
    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    const int components = cinfo.output_components;
    if ((components != 1 && components != 3) || !IsAcceptableSize(width, height))
    {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    // The one-row sample buffer lives in the image pool and is freed by jpeg_destroy_decompress.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(width * components), 1);
    bits = NewPixels(static_cast<int64_t>(width) * height);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        // output_scanline is read before jpeg_read_scanlines advances it, so it names the row now
        // being decoded.
        uint32_t* out = bits + static_cast<size_t>(cinfo.output_scanline) * width;
        jpeg_read_scanlines(&cinfo, row, 1);
        const JSAMPLE* s = row[0];
        // A grey sample is copied into red, green and blue, all fully opaque.
        if (components == 1)
            for (int x = 0; x < width; ++x)
                out[x] = 0xFF000000u | (uint32_t(s[x]) << 16) | (uint32_t(s[x]) << 8) | s[x];
        else
            for (int x = 0; x < width; ++x, s += 3)
                out[x] = 0xFF000000u | (uint32_t(s[0]) << 16) | (uint32_t(s[1]) << 8) | s[2];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    Image* image = new Image();
    image->mWidth = width;
    image->mHeight = height;
    image->mBits = bits;
    return image;
}
} // namespace

Image* GetJPEGImage(const std::string& fileName)
{
    // A record found in the archive is decoded from memory; otherwise the file is opened through
    // the pak-aware calls.
    if (archBase != nullptr)
    {
        std::vector<uint8_t> record;
        if (archBase->GetBinaryByName(record, fileName.c_str()))
            return DecodeJPEG(nullptr, record.data(), record.size());
    }

    PFILE* file = p_fopen(fileName.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    // DecodeJPEG never closes the file, so it is closed here whether decoding succeeded or failed.
    Image* image = DecodeJPEG(file, nullptr, 0);
    p_fclose(file);
    return image;
}
} // namespace ImageLib
