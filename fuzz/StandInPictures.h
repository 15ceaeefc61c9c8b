// Stand-ins for the pictures a screen loads for its looks when the fuzz target tests something else: each
// a one-pixel TGA written once, so that an input costs no search of the disk for missing pictures; alpha
// pictures are not looked for. The data folder is the target's own folder, so that a picture the input
// names and that does not exist is looked for in small folders only.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "ImageLib.h"

namespace fuzzfile
{
inline void WriteStandInPictures(const std::string& folder, std::initializer_list<const char*> names)
{
    setenv("GRAVEMONT_DATA", folder.c_str(), 1);
    ImageLib::gAutoLoadAlpha = false;
    // A TGA file, the format the picture loader tries first: no header extras, 1 x 1, 32 bits, top-left
    // origin with 8 alpha bits; one grey opaque pixel.
    static const char kPixel[] = {0, 0, 2, 0, 0, 0,  0,    0,      0,      0,      0,
                                  0, 1, 0, 1, 0, 32, 0x28, '\x80', '\x80', '\x80', '\xFF'};
    for (const char* name : names)
    {
        const std::filesystem::path path = std::filesystem::path(folder) / (std::string(name) + ".tga");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary);
        file.write(kPixel, sizeof(kPixel));
        if (!file)
            std::abort();
    }
}
} // namespace fuzzfile
