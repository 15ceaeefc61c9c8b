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
// Side in pixels of the square tiles that MovingBoxes marks. An 800 x 600 frame gives 100 columns
// and 75 rows of tiles.
constexpr int kTile = 8;

// Each box is (x, y, width, height) and needs at least four entries. The right and bottom edges
// are exclusive, so {10, 20, 5, 5} covers x 10 to 14 and y 20 to 24.
bool InBoxes(int x, int y, const std::vector<std::vector<int>>& boxes)
{
    for (const std::vector<int>& box : boxes)
        if (x >= box[0] && y >= box[1] && x < box[0] + box[2] && y < box[1] + box[3])
            return true;
    return false;
}

// Takes the largest of the blue, green and red differences (shifts 0, 8 and 16) and ignores the
// top byte. For example, 0xFF102030 against 0xFF102533 gives max(3, 5, 0) = 5.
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
    // Copies the frame's words into the image's buffer unchanged, with no reordering of channels
    // here.
    image.mBits = new uint32_t[frame.mPixels.size()];
    std::copy(frame.mPixels.begin(), frame.mPixels.end(), image.mBits);
    return ImageLib::WritePNGImage(path, &image);
}

bool ReadFramePng(const std::string& path, Frame* frame)
{
    // The unique_ptr owns the image, so it is released on each return below.
    std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(path, false));
    if (!image)
        return false;
    frame->mWidth = image->mWidth;
    frame->mHeight = image->mHeight;
    // Takes exactly width x height words, row by row as the image holds them.
    frame->mPixels.assign(image->mBits, image->mBits + static_cast<size_t>(image->mWidth) * image->mHeight);
    // Forces the top byte to 0xFF so that each pixel read has the frame layout, whatever that byte
    // was in the file.
    for (uint32_t& p : frame->mPixels)
        p |= 0xFF000000u;
    return true;
}

double MeanDifference(const Frame& a, const Frame& b, const std::vector<std::vector<int>>& boxes)
{
    // Frames of different sizes, or an empty first frame, get the worst mean of 255 instead of
    // being compared.
    if (a.mWidth != b.mWidth || a.mHeight != b.mHeight || a.Empty())
        return 255.0;
    double total = 0;
    long counted = 0;
    for (int y = 0; y < a.mHeight; ++y)
        for (int x = 0; x < a.mWidth; ++x)
        {
            // InBoxes is only consulted when boxes were given, so with no boxes every pixel
            // counts.
            if (!boxes.empty() && InBoxes(x, y, boxes))
                continue;
            const size_t i = static_cast<size_t>(y) * a.mWidth + x;
            for (int shift = 0; shift <= 16; shift += 8)
                total += std::abs(static_cast<int>((a.mPixels[i] >> shift) & 0xFF) -
                                  static_cast<int>((b.mPixels[i] >> shift) & 0xFF));
            ++counted;
        }
    // Divides by 3 because each counted pixel adds three channel differences: one pixel off by 6
    // in red alone gives 6 / 3 = 2. When the boxes cover every pixel, the result is 0.
    return counted == 0 ? 0.0 : total / (3.0 * counted);
}

std::vector<std::vector<int>> MovingBoxes(const std::vector<Frame>& frames)
{
    if (frames.empty())
        return {};
    const int width = frames[0].mWidth;
    const int height = frames[0].mHeight;
    // Rounds up so that a partial tile at the edge still gets a cell: a width of 801 gives 101
    // columns.
    const int columns = (width + kTile - 1) / kTile;
    const int rows = (height + kTile - 1) / kTile;
    std::vector<uint8_t> moving(static_cast<size_t>(columns) * rows, 0);
    // Compares each later frame with frames[0], not with the frame before it. Something that moves
    // away and comes back still marks its tiles if any one frame differs.
    for (size_t f = 1; f < frames.size(); ++f)
    {
        // A frame of another size makes the whole first frame one moving box, which leaves nothing
        // of the screen to compare.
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
    // Dilates the marked tiles: a tile is set in grown when it or any of its eight neighbours
    // inside the grid is set in moving.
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
    // Each run of moving tiles along a row of tiles as one box: only what moved is left out, also where
    // moving things are strewn over the whole screen.
    std::vector<std::vector<int>> boxes;
    // Scans each tile row left to right and merges consecutive grown tiles into one run.
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < columns; ++tx)
        {
            if (!grown[static_cast<size_t>(ty) * columns + tx])
                continue;
            int end = tx;
            while (end + 1 < columns && grown[static_cast<size_t>(ty) * columns + end + 1])
                ++end;
            // Turns a run into pixels. Tiles 3 to 5 on tile row 2 give {24, 16, 24, 8}. Boxes at
            // the right or bottom can reach past the frame when its size is not a multiple of 8.
            boxes.push_back({tx * kTile, ty * kTile, (end - tx + 1) * kTile, kTile});
            // Jumps to the run's last tile, so that the loop's ++tx resumes after the run.
            tx = end;
        }
    return boxes;
}

namespace
{
std::vector<uint8_t> Mask(int width, int height,
                          std::initializer_list<const std::vector<std::vector<int>>*> lists)
{
    // Holds one byte per pixel, set to 1 inside any box of any of the lists.
    std::vector<uint8_t> mask(static_cast<size_t>(width) * height, 0);
    // Clips each box to the frame, so boxes that reach past the edges or start at negative
    // coordinates set only real pixels.
    for (const std::vector<std::vector<int>>* boxes : lists)
        for (const std::vector<int>& box : *boxes)
            for (int y = std::max(0, box[1]); y < std::min(height, box[1] + box[3]); ++y)
                for (int x = std::max(0, box[0]); x < std::min(width, box[0] + box[2]); ++x)
                    mask[static_cast<size_t>(y) * width + x] = 1;
    return mask;
}
} // namespace

ScreenComparison CompareScreens(const Frame& a, const Frame& b, const std::vector<std::vector<int>>& moving,
                                const std::vector<std::vector<int>>& dealt,
                                const std::vector<std::vector<int>>& scaled)
{
    ScreenComparison result;
    // On a size mismatch or an empty frame, both figures are the worst value and mPassed stays
    // false.
    if (a.mWidth != b.mWidth || a.mHeight != b.mHeight || a.Empty())
    {
        result.mMean = 255;
        result.mMaxAwayFromEdges = 255;
        return result;
    }
    // The mean skips moving and dealt pixels, but scaled pixels still count toward it.
    const std::vector<uint8_t> left = Mask(a.mWidth, a.mHeight, {&moving, &dealt});
    double total = 0;
    long compared = 0;
    for (size_t i = 0; i < left.size(); ++i)
    {
        if (left[i] != 0)
            continue;
        for (int shift = 0; shift <= 16; shift += 8)
            total += std::abs(static_cast<int>((a.mPixels[i] >> shift) & 0xFF) -
                              static_cast<int>((b.mPixels[i] >> shift) & 0xFF));
        ++compared;
    }
    // Averages over the three channels of each compared pixel, and gives 0 when nothing is left to
    // compare.
    result.mMean = compared == 0 ? 0.0 : total / (3.0 * compared);
    // Share of pixels in the mean: 480000 pixels with 120000 masked gives 0.75.
    result.mCompared = static_cast<double>(compared) / static_cast<double>(left.size());
    // The dealt parts of the second frame take the first frame's pixels, so that only the edge rule and the
    // moving and scaled parts decide the largest difference.
    std::vector<uint32_t> second = b.mPixels;
    const std::vector<uint8_t> dealtMask = Mask(a.mWidth, a.mHeight, {&dealt});
    for (size_t i = 0; i < second.size(); ++i)
        if (dealtMask[i] != 0)
            second[i] = a.mPixels[i];
    // The largest difference comes from the display tests' comparison of a against the patched
    // copy. It receives the union of the moving and scaled boxes as its mask.
    const gmtest::FrameDifference difference = gmtest::CompareFramesMasked(
        a.mPixels, second, a.mWidth, a.mHeight, Mask(a.mWidth, a.mHeight, {&moving, &scaled}));
    result.mMaxAwayFromEdges = difference.mMaxAwayFromEdges;
    result.mWorstX = difference.mWorstX;
    result.mWorstY = difference.mWorstY;
    // Passing needs both the mean at most 2 and the largest difference at most 8.
    result.mPassed = result.mMean <= 2.0 && result.mMaxAwayFromEdges <= 8;
    return result;
}
} // namespace e2e
