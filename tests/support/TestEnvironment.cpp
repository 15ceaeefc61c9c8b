// Temporary home folder and small file helpers for the tests.
#include "TestEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ImageLib.h"

namespace gmtest
{
namespace
{
// Empty until UseTemporaryHome sets it; MakeTempDir builds its folders under this path, so
// UseTemporaryHome must run first.
std::string gHome;

void RemoveHome()
{
    // The error_code overload keeps a failed removal at exit from throwing; an empty path (no home
    // ever made) is skipped.
    std::error_code ec;
    if (!gHome.empty())
        std::filesystem::remove_all(gHome, ec);
}
} // namespace

void UseTemporaryHome()
{
    std::string templ = (std::filesystem::temp_directory_path() / "gmtest-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the string's own buffer, so templ then holds the
    // created folder's name; the tests cannot run without a home, hence abort.
    if (mkdtemp(templ.data()) == nullptr)
        std::abort();
    gHome = templ;
    setenv("HOME", gHome.c_str(), 1);
    setenv("XDG_DATA_HOME", (gHome + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (gHome + "/config").c_str(), 1);
    // Runs at normal process exit, removing the folder and everything the tests left in it.
    std::atexit(RemoveHome);
}

const std::string& TemporaryHome()
{
    return gHome;
}

std::string MakeTempDir(const std::string& prefix)
{
    std::string templ = gHome + "/" + prefix + "-XXXXXX";
    // A failed mkdtemp gives the empty text, which callers must check.
    if (mkdtemp(templ.data()) == nullptr)
        return std::string();
    return templ;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(out);
}

bool WritePicture(const std::string& path, int width, int height, uint32_t colour)
{
    ImageLib::Image picture;
    picture.mWidth = width;
    picture.mHeight = height;
    // The pixel count is computed in size_t so width * height does not overflow int first.
    picture.mBits = new uint32_t[static_cast<size_t>(width) * height];
    std::fill(picture.mBits, picture.mBits + static_cast<size_t>(width) * height, colour);
    return ImageLib::WritePNGImage(path, &picture);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace gmtest
