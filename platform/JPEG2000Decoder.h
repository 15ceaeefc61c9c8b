// JPEG 2000 decoding from bytes in memory, over OpenJPEG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform
{
// Decodes a JPEG 2000 code stream (starting FF 4F FF 51) or JP2 file (starting with the JP2 signature box)
// held in data. Pixels come back as 0xAARRGGBB, rows top to bottom: one component is grey, two grey and
// alpha, three RGB, four RGBA; components of other precisions are scaled to 8 bits, components with
// subsampling are stretched over the full grid. Opaque unless the file has an alpha component.
// Refuses (false) unknown signatures, damaged data, more than four components, pictures with a side
// above maxSide or more than maxPixels pixels, and code streams cut into more than 4096 tiles (all
// checked before anything is decoded). Thread-safe.
bool DecodeJPEG2000(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels, int& width, int& height,
                    std::vector<uint32_t>& pixels);
} // namespace Platform
