// Data files for the mini-game tests: a folder of the test's own that is the working folder and the data
// folder while it lives, and writers for the text files and pictures the games read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "ImageLib.h"
#include "TestEnvironment.h"

namespace minigametest
{
class DataFolder
{
public:
    explicit DataFolder(const std::string& name)
    {
        if (getcwd(mPrevious, sizeof(mPrevious)) == nullptr)
            std::abort();
        mPath = gmtest::MakeTempDir(name);
        if (chdir(mPath.c_str()) != 0)
            std::abort();
        setenv("GRAVEMONT_DATA", mPath.c_str(), 1);
    }
    ~DataFolder()
    {
        if (chdir(mPrevious) != 0)
            std::abort();
        unsetenv("GRAVEMONT_DATA");
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& Path() const { return mPath; }

private:
    char mPrevious[4096];
    std::string mPath;
};

inline void WriteText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(gmtest::WriteFile(path, text)) << path;
}

// A PNG picture whose pixel (x, y) is pixel(x, y), a 0xAARRGGBB word.
inline void WritePicture(const std::string& path, int width, int height,
                         const std::function<uint32_t(int, int)>& pixel)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ImageLib::Image picture;
    picture.mWidth = width;
    picture.mHeight = height;
    picture.mBits = new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)];
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            picture.mBits[y * width + x] = pixel(x, y);
    ASSERT_TRUE(ImageLib::WritePNGImage(path, &picture)) << path;
}

inline void WriteSolidPicture(const std::string& path, int width, int height, uint32_t colour)
{
    WritePicture(path, width, height, [colour](int, int) { return colour; });
}
} // namespace minigametest
