// Fixtures of the image font tests: glyph pictures written as PNG files and font data that records its
// errors instead of showing them.
#pragma once

#include <string>
#include <vector>

#include "ImageLib.h"
#include "resources/FontData.h"

namespace fontfixtures
{
// A character as an index into the 256-entry tables of the font data.
constexpr int Code(char c)
{
    return static_cast<unsigned char>(c);
}

// A picture of width x height pixels of one colour, written as a PNG file.
inline bool WritePicture(const std::string& path, int width, int height, uint32_t color)
{
    ImageLib::Image picture;
    picture.mWidth = width;
    picture.mHeight = height;
    picture.mBits = new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)];
    for (int i = 0; i < width * height; i++)
        picture.mBits[i] = color;
    return ImageLib::WritePNGImage(path, &picture);
}

class RecordingFontData : public Vexa::FontData
{
public:
    bool Error(const std::string& text) override
    {
        mErrors.push_back(text);
        return false;
    }
    // Runs the commands one after the other; the results in order.
    std::vector<bool> Run(const std::vector<std::string>& commands)
    {
        std::vector<bool> results;
        for (const std::string& command : commands)
            results.push_back(ParseDescriptorLine(command));
        return results;
    }
    Vexa::FontLayer& Layer(const std::string& name) { return *mLayerMap.at(name); }

    std::vector<std::string> mErrors;
};
} // namespace fontfixtures
