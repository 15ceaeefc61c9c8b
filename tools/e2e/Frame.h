// A frame read back from the game's window, its PNG files and the comparison of two frames of one screen
// drawn on the two display paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e
{
// width x height words 0xFFRRGGBB, rows top to bottom.
struct Frame
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;

    bool Empty() const { return mPixels.empty(); }
};

bool WriteFramePng(const std::string& path, const Frame& frame);
bool ReadFramePng(const std::string& path, Frame* frame);

// Mean of the channel differences of two frames of one size, over the pixels outside the boxes.
double MeanDifference(const Frame& a, const Frame& b, const std::vector<std::vector<int>>& boxes = {});

// The parts of a screen that move on their own (particles, blinking, the clock): the 8 x 8 tiles in which
// any of the frames taken of one screen differ from the first one, grown by one tile, as boxes (x, y, width,
// height) of the runs of such tiles along each row of tiles.
std::vector<std::vector<int>> MovingBoxes(const std::vector<Frame>& frames);

struct ScreenComparison
{
    double mMean = 0;          // mean channel difference outside the moving and dealt parts
    double mCompared = 0;      // the share of the frame that the mean covers
    int mMaxAwayFromEdges = 0; // largest channel difference 3 or more pixels away from hard edges, outside
                               // the moving, dealt and scaled parts
    int mWorstX = 0;
    int mWorstY = 0;
    bool mPassed = false; // mean at most 2 and largest at most 8
};

// The display tests' tolerance (the frame comparison of tests/support) applied to two frames of a screen
// from two plays: what moves on its own (moving) and what the plays dealt differently (dealt) cannot be
// compared and are left out; pictures drawn scaled (filtered by the 3D path, sampled by the software path)
// count in the mean but not in the largest difference, like the edges of rotated sprites.
ScreenComparison CompareScreens(const Frame& a, const Frame& b, const std::vector<std::vector<int>>& moving,
                                const std::vector<std::vector<int>>& dealt = {},
                                const std::vector<std::vector<int>>& scaled = {});
} // namespace e2e
