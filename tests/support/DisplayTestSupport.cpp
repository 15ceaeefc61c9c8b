// Helpers of the display tests.
#include "DisplayTestSupport.h"

#include "MacEventHandling.h"
#include "MacWindow.h"
#include "PlatformVideo.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

namespace gmtest
{
namespace
{
// Answers every message with 0, so the test window handles nothing by itself.
LRESULT QuietWindowProc(WindowRef, uint32_t, WPARAM, LPARAM)
{
    return 0;
}
} // namespace

WindowRef MakeGameWindow(int width, int height)
{
    // Returns nullptr when there is no display or creation fails, so callers can skip their
    // drawing tests.
    if (!Platform::HaveDisplay())
        return nullptr;
    WindowRef window = nullptr;
    if (!MacCreateWindow(40, 40, width, height, "display test", QuietWindowProc, nullptr, &window))
        return nullptr;
    // The window is shown and pending events are handled before it is returned.
    ShowWindow(window);
    MacPumpEvents();
    return window;
}

void DestroyGameWindow(WindowRef window)
{
    DisposeWindow(window);
}

void GetWindowSize(WindowRef window, int* width, int* height)
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The content size is right minus left and bottom minus top.
    GetWindowContentBounds(window, &left, &top, &right, &bottom);
    *width = right - left;
    *height = bottom - top;
}

// The low 24 bits of each pixel are red, green and blue from high to low, and the top byte is
// dropped: 0x00FF8000 gives 255, 128, 0. A libpng error jumps back to the setjmp branch, which
// frees the structures and closes the file.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            row[x * 3] = static_cast<png_byte>(p >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A failing close counts as a failed write.
    return std::fclose(file) == 0;
}

std::string ArtefactFolder()
{
    const std::string folder = std::string(GM_BINARY_DIR) + "/artefacts/";
    // The folder is created if it is missing, so callers can write into it at once.
    std::filesystem::create_directories(folder);
    return folder;
}
} // namespace gmtest
