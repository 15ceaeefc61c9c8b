// The picture readers behind ImageLib::GetImage, one per file format. Each takes the file name with its
// extension, reads it through the pak-aware file calls, and returns a new picture or null when the file
// cannot be opened or its contents are refused (damaged, unsupported, or beyond the size limits).
#pragma once

#include <cstdint>
#include <string>

#include "ImageLib.h"

struct PFILE;

namespace ImageLib
{
// Uncompressed 32-bit TGA stored top to bottom (descriptor 0x28) only.
Image* GetTGAImage(const std::string& fileName);
// Baseline and progressive JPEG; greyscale and colour. Four-component (CMYK) files are refused.
Image* GetJPEGImage(const std::string& fileName);
// Every PNG colour type and bit depth (16-bit channels reduced to 8), interlaced or not.
Image* GetPNGImage(const std::string& fileName);
// The first picture of a GIF 87a or 89a file.
Image* GetGIFImage(const std::string& fileName);
// One GIF data sub-block: a count byte (an unreadable one counts as 0), then that many bytes into the
// 256-byte buffer. Returns the number of bytes read; 0 ends a sequence of sub-blocks.
int ReadBlobBlock(PFILE* file, uint8_t* buffer);
// JPEG 2000 code stream (".j2k") or JP2 file (".jp2"); always opaque while gIgnoreJPEG2000Alpha is set.
Image* GetJPEG2000Image(const std::string& fileName);
} // namespace ImageLib
