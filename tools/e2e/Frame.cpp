// Frame files and comparisons. The tolerance itself is the display tests' (gmtest::CompareFrames).
#include "e2e/Frame.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "ImageLib.h"
#include "SceneSupport.h"

namespace e2e
{
namespace
{
constexpr int kTile = 8;

bool InBoxes(int x, int y, const std::vector<std::vector<int>>& boxes)
{
    for (const std::vector<int>& box : boxes)
        if (x >= box[0] && y >= box[1] && x < box[0] + box[2] && y < box[1] + box[3])
            return true;
    return false;
}

int ChannelDifference(uint32_t p, uint32_t q)
{
    int largest = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        largest = std::max(
            largest, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
    return largest;
}
} // namespace

bool WriteFramePng(const std::string& path, const Frame& frame)
{
    ImageLib::Image image;
    image.mWidth = frame.mWidth;
    image.mHeight = frame.mHeight;
    image.mBits = new uint32_t[frame.mPixels.size()];
    std::copy(frame.mPixels.begin(), frame.mPixels.end(), image.mBits);
    return ImageLib::WritePNGImage(path, &image);
}

bool ReadFramePng(const std::string& path, Frame* frame)
{
    std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(path, false));
    if (!image)
        return false;
    frame->mWidth = image->mWidth;
    frame->mHeight = image->mHeight;
    frame->mPixels.assign(image->mBits, image->mBits + static_cast<size_t>(image->mWidth) * image->mHeight);
    for (uint32_t& p : frame->mPixels)
        p |= 0xFF000000u;
    return true;
}

double MeanDifference(const Frame& a, const Frame& b, const std::vector<std::vector<int>>& boxes)
{
    if (a.mWidth != b.mWidth || a.mHeight != b.mHeight || a.Empty())
        return 255.0;
    double total = 0;
    long counted = 0;
    for (int y = 0; y < a.mHeight; ++y)
        for (int x = 0; x < a.mWidth; ++x)
        {
            if (!boxes.empty() && InBoxes(x, y, boxes))
                continue;
            const size_t i = static_cast<size_t>(y) * a.mWidth + x;
            for (int shift = 0; shift <= 16; shift += 8)
                total += std::abs(static_cast<int>((a.mPixels[i] >> shift) & 0xFF) -
                                  static_cast<int>((b.mPixels[i] >> shift) & 0xFF));
            ++counted;
        }
    return counted == 0 ? 0.0 : total / (3.0 * counted);
}

std::vector<std::vector<int>> MovingBoxes(const std::vector<Frame>& frames)
{
    if (frames.empty())
        return {};
    const int width = frames[0].mWidth;
    const int height = frames[0].mHeight;
    const int columns = (width + kTile - 1) / kTile;
    const int rows = (height + kTile - 1) / kTile;
    std::vector<uint8_t> moving(static_cast<size_t>(columns) * rows, 0);
    for (size_t f = 1; f < frames.size(); ++f)
    {
        if (frames[f].mWidth != width || frames[f].mHeight != height)
            return {{0, 0, width, height}};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const size_t i = static_cast<size_t>(y) * width + x;
                // A change of a step or two is the noise of a blend, not movement.
                if (ChannelDifference(frames[0].mPixels[i], frames[f].mPixels[i]) > 2)
                    moving[static_cast<size_t>(y / kTile) * columns + x / kTile] = 1;
            }
    }
    // Grown by one tile, so that the soft rims of what moves are inside.
    std::vector<uint8_t> grown(moving.size(), 0);
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < columns; ++tx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int nx = tx + dx;
                    const int ny = ty + dy;
                    if (nx >= 0 && ny >= 0 && nx < columns && ny < rows &&
                        moving[static_cast<size_t>(ny) * columns + nx])
                        grown[static_cast<size_t>(ty) * columns + tx] = 1;
                }
    // Connected groups of tiles, each as its bounding box.
    std::vector<std::vector<int>> boxes;
    std::vector<int> stack;
    for (int start = 0; start < columns * rows; ++start)
    {
        if (!grown[static_cast<size_t>(start)])
            continue;
        int x0 = columns, y0 = rows, x1 = -1, y1 = -1;
        stack.push_back(start);
        grown[static_cast<size_t>(start)] = 0;
        while (!stack.empty())
        {
            const int tile = stack.back();
            stack.pop_back();
            const int tx = tile % columns;
            const int ty = tile / columns;
            x0 = std::min(x0, tx);
            y0 = std::min(y0, ty);
            x1 = std::max(x1, tx);
            y1 = std::max(y1, ty);
            const int next[4][2] = {{tx - 1, ty}, {tx + 1, ty}, {tx, ty - 1}, {tx, ty + 1}};
            for (const auto& n : next)
                if (n[0] >= 0 && n[1] >= 0 && n[0] < columns && n[1] < rows &&
                    grown[static_cast<size_t>(n[1]) * columns + n[0]])
                {
                    grown[static_cast<size_t>(n[1]) * columns + n[0]] = 0;
                    stack.push_back(n[1] * columns + n[0]);
                }
        }
        boxes.push_back({x0 * kTile, y0 * kTile, (x1 - x0 + 1) * kTile, (y1 - y0 + 1) * kTile});
    }
    return boxes;
}

ScreenComparison CompareScreens(const Frame& a, const Frame& b, const std::vector<std::vector<int>>& moving,
                                const std::vector<std::vector<int>>& dealt)
{
    ScreenComparison result;
    if (a.mWidth != b.mWidth || a.mHeight != b.mHeight || a.Empty())
    {
        result.mMean = 255;
        result.mMaxAwayFromEdges = 255;
        return result;
    }
    // The dealt parts of the second frame take the first frame's pixels.
    std::vector<uint32_t> second = b.mPixels;
    for (const std::vector<int>& box : dealt)
        for (int y = std::max(0, box[1]); y < std::min(a.mHeight, box[1] + box[3]); ++y)
            for (int x = std::max(0, box[0]); x < std::min(a.mWidth, box[0] + box[2]); ++x)
                second[static_cast<size_t>(y) * a.mWidth + x] =
                    a.mPixels[static_cast<size_t>(y) * a.mWidth + x];
    const gmtest::FrameDifference difference =
        gmtest::CompareFrames(a.mPixels, second, a.mWidth, a.mHeight, moving);
    result.mMean = difference.mMean;
    result.mMaxAwayFromEdges = difference.mMaxAwayFromEdges;
    result.mWorstX = difference.mWorstX;
    result.mWorstY = difference.mWorstY;
    result.mPassed = result.mMean <= 2.0 && result.mMaxAwayFromEdges <= 8;
    return result;
}
} // namespace e2e
