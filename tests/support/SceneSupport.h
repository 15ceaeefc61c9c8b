// The comparison scene of the display paths: an 800x600 background, 30 translucent sprites (some rotated,
// stretched, mirrored or tinted), additive quads, filled and clipped polygons and lines, drawn onto the
// screen image through Graphics; and the comparison of two frames read back from the window.
#pragma once

#include <cstdint>
#include <vector>

namespace Vexa
{
class DDImage;
class VexaAppBase;
} // namespace Vexa

namespace gmtest
{
// The scene's pictures; owned, made on the application's display.
struct SceneImages
{
    explicit SceneImages(Vexa::VexaAppBase* app);
    ~SceneImages();
    SceneImages(const SceneImages&) = delete;
    SceneImages& operator=(const SceneImages&) = delete;

    Vexa::DDImage* mBackground; // 800 x 600, opaque, smooth colours
    Vexa::DDImage* mSprite;     // 64 x 64, smooth colours under a round translucent falloff
};

// Draws the scene onto the screen image. Polygons have no Graphics call: in 3D they go to the image's
// PolyFill3D, in software they are filled row by row (pixel centres inside, as the 3D path rasterises).
// Returns the boxes that hold the rotated sprites, as x, y, width, height.
std::vector<std::vector<int>> DrawScene(Vexa::DDImage* screen, SceneImages& images, bool is3D);

struct FrameDifference
{
    double mMean = 0;          // mean absolute difference over every channel of every pixel
    int mMaxAwayFromEdges = 0; // largest channel difference at pixels 3 or more away from a hard edge,
                               // outside the given boxes
    int mMaxInBoxes = 0;       // the same inside the boxes
    int mWorstX = 0;
    int mWorstY = 0;
    int mDistinctColours = 0; // in the first frame
};

// Frames of width x height words 0xFFRRGGBB. A hard edge is a step of more than 40 in a channel between
// neighbouring pixels of either frame.
FrameDifference CompareFrames(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width,
                              int height, const std::vector<std::vector<int>>& boxes = {});
// The same with the boxes given as a mask of width x height bytes (non-zero: in a box).
FrameDifference CompareFramesMasked(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width,
                                    int height, const std::vector<uint8_t>& inBoxes);
} // namespace gmtest
