// JPEG 2000 decoding from memory: an OpenJPEG stream over the caller's bytes, size checks on the header,
// and the conversion of the decoded components to 0xAARRGGBB pixels.
#include "JPEG2000Decoder.h"

#include <cstring>

#include <openjpeg.h>

namespace Platform
{
namespace
{
struct MemoryStream
{
    const uint8_t* mData;
    size_t mSize;
    size_t mPos;
};

// At the end of the data, it returns (OPJ_SIZE_T)-1, OpenJPEG's end-of-stream value; otherwise it
// copies up to count bytes and advances.
OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    const size_t left = s->mSize - s->mPos;
    if (left == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    const size_t n = count < left ? count : left;
    std::memcpy(buffer, s->mData + s->mPos, n);
    s->mPos += n;
    return n;
}

// Skips are clamped to the data in both directions, and the distance actually moved is returned,
// negative when moving backwards.
OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    if (count < 0)
    {
        const size_t back = static_cast<size_t>(-count) < s->mPos ? static_cast<size_t>(-count) : s->mPos;
        s->mPos -= back;
        return -static_cast<OPJ_OFF_T>(back);
    }
    const size_t left = s->mSize - s->mPos;
    const size_t n = static_cast<size_t>(count) < left ? static_cast<size_t>(count) : left;
    s->mPos += n;
    return static_cast<OPJ_OFF_T>(n);
}

OPJ_BOOL StreamSeek(OPJ_OFF_T pos, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    // Seeking to exactly mSize is accepted and leaves the stream at its end; anything beyond that
    // is refused.
    if (pos < 0 || static_cast<uint64_t>(pos) > s->mSize)
        return OPJ_FALSE;
    s->mPos = static_cast<size_t>(pos);
    return OPJ_TRUE;
}

// Used for OpenJPEG's info, warning and error messages, so decoding prints nothing.
void Quiet(const char*, void*) {}

// The start of data is compared against these two signatures to choose between the raw code stream
// codec and the JP2 codec.
const uint8_t J2K_SIGNATURE[] = {0xFF, 0x4F, 0xFF, 0x51};
const uint8_t JP2_SIGNATURE[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};

// Sample of a component at full-grid pixel (x, y), scaled to 0..255.
uint32_t Sample(const opj_image_comp_t& comp, int x, int y, int width, int height)
{
    // Maps a full-grid position onto the component's possibly smaller grid; for example, width
    // 100, comp.w 50, x 99 gives 49.
    int cx = comp.w == 0 ? 0 : static_cast<int>(static_cast<int64_t>(x) * comp.w / width);
    int cy = comp.h == 0 ? 0 : static_cast<int>(static_cast<int64_t>(y) * comp.h / height);
    if (cx >= static_cast<int>(comp.w))
        cx = static_cast<int>(comp.w) - 1;
    if (cy >= static_cast<int>(comp.h))
        cy = static_cast<int>(comp.h) - 1;
    int64_t v = comp.data[static_cast<size_t>(cy) * comp.w + cx];
    // Clamping the precision to 1..31 keeps the shifts below defined.
    const int prec = comp.prec < 1 ? 1 : (comp.prec > 31 ? 31 : static_cast<int>(comp.prec));
    // Signed samples are shifted to an unsigned range; for example, with 8-bit precision, -128
    // becomes 0.
    if (comp.sgnd)
        v += int64_t(1) << (prec - 1);
    const int64_t max = (int64_t(1) << prec) - 1;
    if (v < 0)
        v = 0;
    if (v > max)
        v = max;
    // 8-bit samples pass through unchanged, while others are rescaled with rounding; for example,
    // at 12 bits, 4095 gives 255 and 2048 gives (522240+2047)/4095 = 128.
    return static_cast<uint32_t>(prec == 8 ? v : (v * 255 + max / 2) / max);
}
// Reads a big-endian number of up to four bytes.
uint32_t BigEndian(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// The code stream inside a JP2 file: the contents of its first "jp2c" box; null when there is none.
const uint8_t* FindCodeStream(const uint8_t* data, size_t size, size_t& length)
{
    size_t pos = 0;
    // A box header needs 8 bytes; when fewer are left, the walk stops with no code stream.
    while (size - pos >= 8)
    {
        uint64_t boxLength = BigEndian(data + pos, 4);
        size_t header = 8;
        // A length of 1 means a 64-bit length follows the type, which makes the header 16 bytes.
        if (boxLength == 1)
        {
            if (size - pos < 16)
                return nullptr;
            boxLength = (uint64_t(BigEndian(data + pos + 8, 4)) << 32) | BigEndian(data + pos + 12, 4);
            header = 16;
        }
        else if (boxLength == 0)
            boxLength = size - pos;
        // Lengths that are impossible or too long are clamped to the rest of the data, so pos
        // always moves forward and never passes size.
        if (boxLength < header || boxLength > size - pos)
            boxLength = size - pos;
        if (std::memcmp(data + pos + 4, "jp2c", 4) == 0)
        {
            length = static_cast<size_t>(boxLength) - header;
            return data + pos + header;
        }
        pos += static_cast<size_t>(boxLength);
    }
    return nullptr;
}

// Checks the code stream's image and tile sizes (the SIZ segment right after the start marker) before the
// decoder sees them, since the decoder sets up every tile while it reads the header: the picture must be
// within the limits, have one to four components and at most MAX_TILES tiles.
constexpr uint64_t MAX_TILES = 4096;

bool CodeStreamSizeAcceptable(const uint8_t* cs, size_t length, int maxSide, int64_t maxPixels)
{
    // 42 bytes reach the end of the component count; the segment must start with the start marker
    // followed by the SIZ marker.
    if (length < 42 || BigEndian(cs, 2) != 0xFF4F || BigEndian(cs + 2, 2) != 0xFF51)
        return false;
    // siz points just past the SIZ marker and its length field, so x1 is read at offset 8 of the
    // code stream and the component count at offset 40.
    const uint8_t* siz = cs + 6;
    const uint64_t x1 = BigEndian(siz + 2, 4), y1 = BigEndian(siz + 6, 4);
    const uint64_t x0 = BigEndian(siz + 10, 4), y0 = BigEndian(siz + 14, 4);
    const uint64_t tw = BigEndian(siz + 18, 4), th = BigEndian(siz + 22, 4);
    const uint64_t tx0 = BigEndian(siz + 26, 4), ty0 = BigEndian(siz + 30, 4);
    const uint32_t comps = BigEndian(siz + 34, 2);
    // Because tx0 <= x0 < x1 and ty0 <= y0 < y1, the tile arithmetic below cannot underflow.
    if (x1 <= x0 || y1 <= y0 || tw == 0 || th == 0 || tx0 > x0 || ty0 > y0 || comps < 1 || comps > 4)
        return false;
    const uint64_t w = x1 - x0, h = y1 - y0;
    if (w > static_cast<uint64_t>(maxSide) || h > static_cast<uint64_t>(maxSide) ||
        w * h > static_cast<uint64_t>(maxPixels))
        return false;
    // Tiles are counted by ceiling division from the tile origin; for example, x1 1000, tx0 0 and
    // tw 256 give 4 tiles across.
    const uint64_t tilesX = (x1 - tx0 + tw - 1) / tw, tilesY = (y1 - ty0 + th - 1) / th;
    return tilesX * tilesY <= MAX_TILES;
}
} // namespace

bool DecodeJPEG2000(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels, int& width, int& height,
                    std::vector<uint32_t>& pixels)
{
    OPJ_CODEC_FORMAT format;
    if (size >= sizeof(JP2_SIGNATURE) && std::memcmp(data, JP2_SIGNATURE, sizeof(JP2_SIGNATURE)) == 0)
        format = OPJ_CODEC_JP2;
    else if (size >= sizeof(J2K_SIGNATURE) && std::memcmp(data, J2K_SIGNATURE, sizeof(J2K_SIGNATURE)) == 0)
        format = OPJ_CODEC_J2K;
    else
        return false;
    size_t csLength = size;
    // For JP2, the checks apply to the code stream found inside the file, while the decoder still
    // gets the whole file, because the JP2 codec reads the boxes itself.
    const uint8_t* cs = format == OPJ_CODEC_JP2 ? FindCodeStream(data, size, csLength) : data;
    if (cs == nullptr || !CodeStreamSizeAcceptable(cs, csLength, maxSide, maxPixels))
        return false;

    // source must outlive the stream; no free function is given, since it lives on this stack
    // frame.
    MemoryStream source{data, size, 0};
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    if (stream == nullptr)
        return false;
    opj_stream_set_user_data(stream, &source, nullptr);
    opj_stream_set_user_data_length(stream, size);
    opj_stream_set_read_function(stream, StreamRead);
    opj_stream_set_skip_function(stream, StreamSkip);
    opj_stream_set_seek_function(stream, StreamSeek);

    opj_codec_t* codec = opj_create_decompress(format);
    opj_set_info_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    opj_set_error_handler(codec, Quiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);

    opj_image_t* image = nullptr;
    // Each step runs only if the previous one succeeded; image stays null when the header cannot
    // be read.
    bool ok =
        opj_setup_decoder(codec, &parameters) && opj_read_header(stream, codec, &image) && image != nullptr;
    if (ok)
    {
        // The pre-checks are repeated on the header as the decoder read it, before opj_decode
        // allocates any sample memory.
        const int64_t w = static_cast<int64_t>(image->x1) - image->x0;
        const int64_t h = static_cast<int64_t>(image->y1) - image->y0;
        ok = image->numcomps >= 1 && image->numcomps <= 4 && w >= 1 && h >= 1 && w <= maxSide &&
             h <= maxSide && w * h <= maxPixels;
    }
    ok = ok && opj_decode(codec, stream, image) && opj_end_decompress(codec, stream);
    if (ok)
    {
        width = static_cast<int>(image->x1 - image->x0);
        height = static_cast<int>(image->y1 - image->y0);
        // Every component must have data and a non-zero grid before Sample indexes into it.
        for (OPJ_UINT32 c = 0; c < image->numcomps; ++c)
            ok = ok && image->comps[c].data != nullptr && image->comps[c].w >= 1 && image->comps[c].h >= 1;
    }
    if (ok)
    {
        const opj_image_comp_t* comps = image->comps;
        const int n = static_cast<int>(image->numcomps);
        pixels.assign(static_cast<size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Alpha defaults to opaque, and only two- or four-component pictures supply their
                // own.
                uint32_t r, g, b, a = 255;
                r = Sample(comps[0], x, y, width, height);
                if (n >= 3)
                {
                    g = Sample(comps[1], x, y, width, height);
                    b = Sample(comps[2], x, y, width, height);
                    if (n == 4)
                        a = Sample(comps[3], x, y, width, height);
                }
                else
                {
                    g = b = r;
                    if (n == 2)
                        a = Sample(comps[1], x, y, width, height);
                }
                // Packed as 0xAARRGGBB, with rows top to bottom.
                pixels[static_cast<size_t>(y) * width + x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
    }
    // Cleanup runs on every path; image is null only when the header read failed.
    if (image != nullptr)
        opj_image_destroy(image);
    opj_destroy_codec(codec);
    opj_stream_destroy(stream);
    return ok;
}
} // namespace Platform
