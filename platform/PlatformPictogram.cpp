// The colour pictogram face over FreeType, its file found through fontconfig: the face's colour bitmap
// strike, one glyph loaded in colour (premultiplied BGRA), scaled to the requested size.
#include "PlatformPictogram.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "PlatformFontFile.h"

namespace Platform
{
namespace
{
constexpr const char* kFamily = "Noto Color Emoji";

std::mutex gPictogramMutex;
FT_Library gLibrary = nullptr;
FT_Face gFace = nullptr;
bool gLookedUp = false;

// Caller holds gPictogramMutex. Opens the face once; a best match that is not a colour bitmap face (the
// pictogram font missing, fontconfig falling back to a text face) counts as no face.
FT_Face Face()
{
    if (gLookedUp)
        return gFace;
    gLookedUp = true;
    const std::string path = FindFontFile(kFamily, false, false, true);
    if (path.empty() || FT_Init_FreeType(&gLibrary) != 0)
        return nullptr;
    if (FT_New_Face(gLibrary, path.c_str(), 0, &gFace) != 0)
    {
        gFace = nullptr;
        return nullptr;
    }
    if (!FT_HAS_COLOR(gFace) || !FT_HAS_FIXED_SIZES(gFace) || gFace->num_fixed_sizes < 1)
    {
        FT_Done_Face(gFace);
        gFace = nullptr;
    }
    return gFace;
}

// The strike to scale from: the smallest one at least as large as the wanted size, else the largest.
int ChooseStrike(FT_Face face, int pixelSize)
{
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
    {
        const FT_Pos size = face->available_sizes[i].y_ppem;
        const FT_Pos bestSize = face->available_sizes[best].y_ppem;
        const FT_Pos wanted = static_cast<FT_Pos>(pixelSize) << 6;
        const bool fits = size >= wanted;
        const bool bestFits = bestSize >= wanted;
        if ((fits && (!bestFits || size < bestSize)) || (!fits && !bestFits && size > bestSize))
            best = i;
    }
    return best;
}

// One axis of a resampling: for every target pixel, the source pixels that make it and their weights.
struct Tap
{
    int mSource;
    float mWeight;
};
using Taps = std::vector<std::vector<Tap>>;

// Shrinking: each target pixel covers 1/scale source pixels and takes their mean, weighted by how much of
// each lies under it. Growing: linear interpolation between the two nearest source pixel centres.
Taps MakeTaps(int sourceSize, int targetSize, float scale)
{
    Taps taps(static_cast<size_t>(targetSize));
    for (int t = 0; t < targetSize; ++t)
    {
        std::vector<Tap>& list = taps[static_cast<size_t>(t)];
        if (scale < 1.0f)
        {
            const float from = static_cast<float>(t) / scale;
            const float to = std::min(static_cast<float>(t + 1) / scale, static_cast<float>(sourceSize));
            float total = 0;
            for (int s = static_cast<int>(std::floor(from)); s < to && s < sourceSize; ++s)
            {
                const float weight =
                    std::min(to, static_cast<float>(s + 1)) - std::max(from, static_cast<float>(s));
                if (weight > 0)
                {
                    list.push_back({s, weight});
                    total += weight;
                }
            }
            for (Tap& tap : list)
                tap.mWeight /= total;
        }
        else
        {
            const float centre = (static_cast<float>(t) + 0.5f) / scale - 0.5f;
            const int left = static_cast<int>(std::floor(centre));
            const float f = centre - static_cast<float>(left);
            list.push_back({std::clamp(left, 0, sourceSize - 1), 1.0f - f});
            list.push_back({std::clamp(left + 1, 0, sourceSize - 1), f});
        }
    }
    return taps;
}

uint32_t Channel(float v)
{
    return static_cast<uint32_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255));
}
} // namespace

bool HasPictogramFace()
{
    std::lock_guard<std::mutex> lock(gPictogramMutex);
    return Face() != nullptr;
}

bool RenderPictogram(uint32_t codePoint, int pixelSize, Pictogram& out)
{
    out = Pictogram();
    if (pixelSize < 1)
        return false;
    std::lock_guard<std::mutex> lock(gPictogramMutex);
    FT_Face face = Face();
    if (face == nullptr)
        return false;
    const int strike = ChooseStrike(face, pixelSize);
    const FT_UInt glyph = FT_Get_Char_Index(face, codePoint);
    if (glyph == 0 || FT_Select_Size(face, strike) != 0 || FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) != 0)
        return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0 || bitmap.rows == 0)
        return false;
    const int sourceWidth = static_cast<int>(bitmap.width);
    const int sourceHeight = static_cast<int>(bitmap.rows);
    const float scale =
        static_cast<float>(pixelSize) / (static_cast<float>(face->available_sizes[strike].y_ppem) / 64.0f);
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(sourceWidth) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(sourceHeight) * scale)));

    // Horizontal pass into premultiplied floats (B, G, R, A per pixel), then the vertical pass.
    const Taps across = MakeTaps(sourceWidth, width, scale);
    const Taps down = MakeTaps(sourceHeight, height, scale);
    std::vector<float> rows(static_cast<size_t>(width) * static_cast<size_t>(sourceHeight) * 4, 0.0f);
    for (int y = 0; y < sourceHeight; ++y)
    {
        const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < width; ++x)
        {
            float* sum =
                &rows[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            for (const Tap& tap : across[static_cast<size_t>(x)])
                for (int c = 0; c < 4; ++c)
                    sum[c] += tap.mWeight * static_cast<float>(line[tap.mSource * 4 + c]);
        }
    }
    out.mWidth = width;
    out.mHeight = height;
    out.mPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float sum[4] = {0, 0, 0, 0};
            for (const Tap& tap : down[static_cast<size_t>(y)])
            {
                const float* from = &rows[(static_cast<size_t>(tap.mSource) * static_cast<size_t>(width) +
                                           static_cast<size_t>(x)) *
                                          4];
                for (int c = 0; c < 4; ++c)
                    sum[c] += tap.mWeight * from[c];
            }
            const uint32_t alpha = Channel(sum[3]);
            if (alpha == 0)
                continue;
            const float unpremultiply = 255.0f / sum[3];
            out.mPixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                (alpha << 24) | (Channel(sum[2] * unpremultiply) << 16) |
                (Channel(sum[1] * unpremultiply) << 8) | Channel(sum[0] * unpremultiply);
        }
    return true;
}
} // namespace Platform
