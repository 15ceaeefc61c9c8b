// Stand-ins for the pictures a screen loads for its looks when the fuzz target tests something else: each
// a one-pixel PNG written once, so that an input costs no search of the disk for missing pictures; alpha
// pictures are not looked for. The data folder is the target's own folder, so that a picture the input
// names and that does not exist is looked for in small folders only.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "ImageLib.h"

namespace fuzzfile
{
inline void WriteStandInPictures(const std::string& folder, std::initializer_list<const char*> names)
{
    setenv("GRAVEMONT_DATA", folder.c_str(), 1);
    ImageLib::gAutoLoadAlpha = false;
    for (const char* name : names)
    {
        const std::filesystem::path path = std::filesystem::path(folder) / (std::string(name) + ".png");
        std::filesystem::create_directories(path.parent_path());
        ImageLib::Image pixel;
        pixel.mWidth = 1;
        pixel.mHeight = 1;
        pixel.mBits = new uint32_t[1]{0xFF808080u};
        if (!ImageLib::WritePNGImage(path.string(), &pixel))
            std::abort();
    }
}
} // namespace fuzzfile
