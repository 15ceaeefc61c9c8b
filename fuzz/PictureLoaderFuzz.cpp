// Fuzz target of the picture loader where the game enters it: ImageLib::GetImage, which picks the readers
// by the name's extension (all of them in turn for a name without one) and merges a separate alpha
// picture found beside the file. Input: a selector byte, the main file's length (16 bits, little-endian),
// then the bytes of the main file and, after them, of the alpha picture. The selector picks the
// main file's extension (bits 0-2), the alpha picture's extension (bits 3-5), whether the alpha picture is
// named "_name" or "name.ext_" (bit 6), and whether the name asked for leaves the extension out (bit 7).
#include "ImageLib.h"

#include <algorithm>
#include "FuzzFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
const char* const kExtensions[] = {".tga", ".jpg", ".png", ".gif", ".j2k", ".jp2", ".TGA", ".Png"};

std::string gFolder;

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

void RemoveAll()
{
    for (const char* ext : kExtensions)
    {
        std::remove((gFolder + "/p" + ext).c_str());
        std::remove((gFolder + "/_p" + ext).c_str());
        std::remove((gFolder + "/p" + ext + "_").c_str());
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = fuzzfile::MakeFolder("pictureloader");
    gFolder = folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t selector = data[0];
    const size_t rest = size - 3;
    const size_t mainSize = std::min<size_t>(rest, data[1] | data[2] << 8);
    const std::string ext = kExtensions[selector & 7];
    const std::string alphaExt = kExtensions[(selector >> 3) & 7];
    RemoveAll();
    WriteFile(gFolder + "/p" + ext, data + 3, mainSize);
    const std::string alphaPath =
        (selector & 0x40) != 0 ? gFolder + "/p" + ext + "_" : gFolder + "/_p" + alphaExt;
    if (rest > mainSize)
        WriteFile(alphaPath, data + 3 + mainSize, rest - mainSize);

    const std::string name = gFolder + "/p" + ((selector & 0x80) != 0 ? std::string() : ext);
    ImageLib::Image* picture = ImageLib::GetImage(name, true);
    if (picture != nullptr)
    {
        // A loaded picture always has pixels of its stated size.
        if (picture->GetWidth() < 1 || picture->GetHeight() < 1 || picture->GetBits() == nullptr)
            std::abort();
        volatile uint32_t last =
            picture->GetBits()[static_cast<size_t>(picture->GetWidth()) * picture->GetHeight() - 1];
        (void)last;
    }
    delete picture;
    return 0;
}
