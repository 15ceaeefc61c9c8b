// Picture file loading: the decoded picture record, the loader's settings, GetImage with its reader order
// and separate alpha pictures, the PNG writer and the JPEG 2000 release hook.
#pragma once

#include <cstdint>
#include <string>

namespace ImageLib
{
// A decoded picture: mWidth x mHeight pixels 0xAARRGGBB (alpha 255 opaque, 0 transparent) in mBits, rows
// from top to bottom, each row left to right, packed one after another. The record owns mBits (allocated
// with new[] by NewPixels, so with one spare word after the last pixel); whoever receives a picture from a
// reader or GetImage owns the record.
class Image
{
public:
    int mWidth;
    int mHeight;
    uint32_t* mBits;

    Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    int GetWidth() { return mWidth; }
    int GetHeight() { return mHeight; }
    uint32_t* GetBits() { return mBits; }
};

// The pixel array of a picture of count pixels: count words and one spare word after them, so that an image
// of the application can take the array over and keep its end marker there. Cleared when clear is set.
uint32_t* NewPixels(int64_t count, bool clear = false);

// Largest picture any reader accepts: a side of at most MAX_IMAGE_SIDE pixels and at most MAX_IMAGE_PIXELS
// pixels in all. Files declaring more are refused before their pixels are allocated.
constexpr int MAX_IMAGE_SIDE = 16384;
constexpr int64_t MAX_IMAGE_PIXELS = 16 * 1024 * 1024;
// True when a picture of that size may be allocated (both sides at least 1 and within the limits above).
bool IsAcceptableSize(int64_t width, int64_t height);

// When false, GetImage never looks for alpha pictures.
extern bool gAutoLoadAlpha;
// Colour (red, green, blue in the low 24 bits) of a picture built from an alpha picture alone.
extern int gAlphaComposeColor;
// JPEG 2000 pictures are made fully opaque.
extern bool gIgnoreJPEG2000Alpha;

// Loads a picture. A name with an extension (".tga", ".jpg", ".png", ".gif", ".j2k", ".jp2", any case)
// goes to that format's reader only; a name without one tries the readers in that order with the
// extension added. With lookForAlpha (and gAutoLoadAlpha), the alpha picture "<dir>_<file>" or else
// "<name>_" is loaded as well and its green channel becomes the picture's alpha when the sizes match.
// Returns a new picture owned by the caller, or null. Callable from any thread; files are read through
// the pak-aware file calls.
Image* GetImage(const std::string& fileName, bool lookForAlpha = true);

// Writes the picture as an 8-bit RGBA PNG file with the plain C library; true when written.
bool WritePNGImage(const std::string& fileName, Image* image);

// Release hook of the JPEG 2000 reader, called once at shutdown; the reader keeps nothing between calls.
void CloseJPEG2000();
} // namespace ImageLib
