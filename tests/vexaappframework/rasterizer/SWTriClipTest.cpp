// Clipping of a rasterizer triangle to the clip lines.
#include "rasterizer/SWTriClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using Vexa::SWHelper::clipShape;
using Vexa::SWHelper::kSWTriClipListSize;
using Vexa::SWHelper::XYZStruct;

namespace
{
// Holds the count that clipShape returned and that many of its output pointers.
struct Clipped
{
    unsigned int count;
    std::vector<XYZStruct*> vertices;
};

// The default clip rectangle is [0, 10] in both x and y. When the result is non-empty, out[n] must
// be nullptr to end the list. An empty result is not checked for this.
Clipped Clip(XYZStruct (&tri)[3], float left = 0, float right = 10, float top = 0, float bottom = 10)
{
    XYZStruct* in[3] = {&tri[0], &tri[1], &tri[2]};
    XYZStruct* out[kSWTriClipListSize];
    const unsigned int n = clipShape(out, in, left, right, top, bottom);
    Clipped result{n, {}};
    for (unsigned int i = 0; i < n; ++i)
        result.vertices.push_back(out[i]);
    if (n > 0)
    {
        EXPECT_EQ(nullptr, out[n]);
    }
    return result;
}

// Tells vertices passed through unchanged, which are the same pointers as the input, from vertices
// the clipper made.
bool IsInput(const XYZStruct* p, XYZStruct (&tri)[3])
{
    return p == &tri[0] || p == &tri[1] || p == &tri[2];
}

TEST(SWTriClipTest, InsideTriangleComesBackUnchanged)
{
    // The corner (10, 10) lies on two clip lines and still counts as inside, so the same three
    // pointers come back in the same order.
    XYZStruct tri[3] = {{1, 1, 0, 0, 0}, {9, 2, 0, 0, 0}, {10, 10, 0, 0, 0}};
    const Clipped c = Clip(tri);
    ASSERT_EQ(3u, c.count);
    EXPECT_EQ(&tri[0], c.vertices[0]);
    EXPECT_EQ(&tri[1], c.vertices[1]);
    EXPECT_EQ(&tri[2], c.vertices[2]);
}

TEST(SWTriClipTest, TriangleBeyondOneLineIsDropped)
{
    // Each row holds three x values and then three y values. The four rows lie wholly left, right,
    // above and below the rectangle.
    const float shapes[4][6] = {
        {-5, -1, -3, 0, 5, 10}, {11, 12, 20, 0, 5, 10}, {0, 5, 10, -5, -1, -3}, {0, 5, 10, 10.5f, 11, 12}};
    for (const auto& s : shapes)
    {
        XYZStruct tri[3] = {{s[0], s[3], 0, 0, 0}, {s[1], s[4], 0, 0, 0}, {s[2], s[5], 0, 0, 0}};
        EXPECT_EQ(0u, Clip(tri).count);
    }
}

TEST(SWTriClipTest, VertexOnALineCountsAsInside)
{
    // Left of the left line except for one vertex on it: a degenerate polygon at that point.
    XYZStruct tri[3] = {{0, 5, 0, 0, 0}, {-4, 2, 0, 0, 0}, {-4, 8, 0, 0, 0}};
    const Clipped c = Clip(tri);
    // The triangle still comes back as three vertices, all at (0, 5).
    ASSERT_EQ(3u, c.count);
    for (const XYZStruct* v : c.vertices)
    {
        EXPECT_NEAR(0.0f, v->x, 1e-5f);
        EXPECT_NEAR(5.0f, v->y, 1e-5f);
    }
}

TEST(SWTriClipTest, CoveringTriangleBecomesTheRectangle)
{
    // u and v follow x and y, alpha follows x: (x + 100) / 2.
    XYZStruct tri[3] = {
        {-100, -100, -1, -1, 0x00000000u}, {300, -100, 3, -1, 0xC8000000u}, {-100, 300, -1, 3, 0}};
    const Clipped c = Clip(tri);
    // The rectangle's four corners are all made by the clipper. Alpha runs from 0 at x = -100 to
    // 200 at x = 300, so at x = 10 it is (10 + 100) / 2 = 55. The tolerance of 1 allows for
    // truncation.
    ASSERT_EQ(4u, c.count);
    std::vector<std::pair<float, float>> corners;
    for (const XYZStruct* v : c.vertices)
    {
        EXPECT_FALSE(IsInput(v, tri));
        EXPECT_NEAR(v->x / 100, v->u, 1e-5f);
        EXPECT_NEAR(v->y / 100, v->v, 1e-5f);
        EXPECT_NEAR((v->x + 100) / 2, static_cast<float>(v->color >> 24), 1.0f);
        corners.emplace_back(std::round(v->x), std::round(v->y));
        EXPECT_NEAR(corners.back().first, v->x, 1e-4f);
        EXPECT_NEAR(corners.back().second, v->y, 1e-4f);
    }
    // The order of the corners is not checked, only their set.
    std::sort(corners.begin(), corners.end());
    const std::vector<std::pair<float, float>> expected = {{0, 0}, {0, 10}, {10, 0}, {10, 10}};
    EXPECT_EQ(expected, corners);
}

TEST(SWTriClipTest, NewColourChannelsAreTruncated)
{
    for (const auto& [outside, inside] :
         {std::pair{0x00000000u, 0xFFFFFFFFu}, std::pair{0xFFFFFFFFu, 0x00000000u}})
    {
        // The left line cuts both edges from the outside vertex at t = 0.5.
        XYZStruct tri[3] = {{-10, 5, 0, 0, outside}, {10, 0, 0, 0, inside}, {10, 10, 0, 0, inside}};
        // Each new channel is the midpoint of 0 and 255, which is 127.5. Truncation gives 0x7F
        // whichever end is outside, so both orders must yield 0x7F7F7F7F.
        const Clipped c = Clip(tri);
        ASSERT_EQ(4u, c.count);
        int made = 0;
        for (const XYZStruct* v : c.vertices)
            if (!IsInput(v, tri))
            {
                ++made;
                EXPECT_EQ(0x7F7F7F7Fu, v->color);
                EXPECT_FLOAT_EQ(0.0f, v->x);
            }
        EXPECT_EQ(2, made);
    }
}

TEST(SWTriClipTest, EdgeCrossingDoesNotDependOnWalkingDirection)
{
    // Edge a-b is shared, and c and d lie inside the x range of the clip rectangle. Both triangles
    // cross the left line on a second edge as well, but with y below 1.1 or above 9.7.
    XYZStruct a{-7.3f, 1.1f, 0.2f, 0.9f, 0x11223344u}, b{8.9f, 9.7f, 0.8f, 0.1f, 0xFFEEDDCCu};
    XYZStruct c{8.9f, 0.3f, 0, 0, 0}, d{-7.3f, 9.9f, 0, 0, 0};
    XYZStruct first[3] = {a, b, c};  // walks a -> b
    XYZStruct second[3] = {b, a, d}; // walks b -> a
    // Returns the first made vertex with y strictly inside (lo, hi), which rules out the crossing
    // on the other edge. A default XYZStruct comes back if none is found.
    auto crossing = [](const Clipped& clipped, XYZStruct(&tri)[3], float lo, float hi)
    {
        for (const XYZStruct* v : clipped.vertices)
            if (!IsInput(v, tri) && v->y > lo && v->y < hi)
                return *v;
        return XYZStruct{};
    };
    const XYZStruct p = crossing(Clip(first, 0, 20, 0, 20), first, 1.1f, 9.7f);
    const XYZStruct q = crossing(Clip(second, 0, 20, 0, 20), second, 1.1f, 9.7f);
    // Exact equality means the crossing must have the same bits whichever way the edge is walked.
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
    EXPECT_EQ(p.u, q.u);
    EXPECT_EQ(p.v, q.v);
    EXPECT_EQ(p.color, q.color);
}
} // namespace
