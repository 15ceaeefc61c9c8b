// The tile board's quad tree: cell layout, the half-open hit rule, strict overlap on insertion, and
// leaves stored twice or nowhere.
#include "match3/quadnode.h"

#include <gtest/gtest.h>

#include <vector>

using namespace GameMechanics;
using Vexa::TPoint;
using Vexa::TRect;

namespace
{
class Leaf final : public CQuadNodeLeaf
{
public:
    explicit Leaf(TRect<int> rect) : mRect(rect) {}
    bool Intersects(TRect<int>& rect) override { return mRect.Intersects(rect); }
    bool Contains(TPoint<int>& point) override { return mRect.Contains(point); }
    void OnMouseEvent(int kind, TPoint<int>& point) override { mEvents.push_back(kind); }

    TRect<int> mRect;
    std::vector<int> mEvents;
};
} // namespace

TEST(QuadNode, DepthTwoMakesSixteenCellsInReadingOrder)
{
    CQuadNode root(nullptr, 2, TRect<int>(10, 20, 101, 81));
    ASSERT_EQ(root.mChildren.size(), 4u);
    EXPECT_FALSE(root.mTerminal);
    // Halves truncate: 50 x 40, then 25 x 20; the last column and row of the root belong to no child.
    EXPECT_EQ(root.mChildren[1]->mRect, TRect<int>(60, 20, 50, 40));
    EXPECT_EQ(root.mChildren[2]->mRect, TRect<int>(10, 60, 50, 40));
    CQuadNode* bottomRight = root.mChildren[3]->mChildren[3];
    EXPECT_EQ(bottomRight->mRect, TRect<int>(85, 80, 25, 20));
    EXPECT_TRUE(bottomRight->mTerminal);
    EXPECT_TRUE(bottomRight->mChildren.empty());
    EXPECT_EQ(bottomRight->mParent, root.mChildren[3]);
}

TEST(QuadNode, HitsFollowTheHalfOpenRule)
{
    // Root 100 x 100 at the origin: cells of 25 x 25. One leaf per cell, exactly covering it.
    CQuadNode root(nullptr, 2, TRect<int>(0, 0, 101, 100));
    std::vector<Leaf*> leaves;
    for (int row = 0; row < 4; row++)
    {
        for (int column = 0; column < 4; column++)
        {
            leaves.push_back(new Leaf(TRect<int>(column * 25, row * 25, 25, 25)));
            root.InsertLeaf(leaves.back());
        }
    }
    struct Case
    {
        TPoint<int> point;
        int leaf; // index into leaves, -1 for no hit
    };
    const Case cases[] = {
        {{0, 0}, 0},    {{24, 24}, 0},  {{25, 0}, 1},    // a shared vertical edge belongs to the right cell
        {{24, 25}, 4},                                   // a shared horizontal edge to the lower cell
        {{50, 50}, 10}, {{99, 99}, 15}, {{100, 50}, -1}, // the uncovered strip of the odd width
        {{-1, 0}, -1},  {{0, 100}, -1},
    };
    for (const Case& c : cases)
    {
        TPoint<int> point = c.point;
        CQuadNodeLeaf* hit = root.MouseEvent(5, point);
        SCOPED_TRACE(testing::Message() << point.mX << "," << point.mY);
        if (c.leaf < 0)
            EXPECT_EQ(hit, nullptr);
        else
            EXPECT_EQ(hit, leaves[c.leaf]);
    }
    // Only the leaves that were hit received the event, with its kind.
    EXPECT_EQ(leaves[0]->mEvents, (std::vector<int>{5, 5}));
    EXPECT_EQ(leaves[1]->mEvents, (std::vector<int>{5}));
    EXPECT_TRUE(leaves[2]->mEvents.empty());

    root.RemoveAllLeaves();
    TPoint<int> point(10, 10);
    EXPECT_EQ(root.MouseEvent(1, point), nullptr);
    ASSERT_EQ(root.mChildren.size(), 4u); // the structure stays
    for (Leaf* leaf : leaves)
        delete leaf;
}

TEST(QuadNode, LeavesAreStoredInEveryCellTheyStrictlyOverlap)
{
    CQuadNode root(nullptr, 2, TRect<int>(0, 0, 100, 100));
    Leaf spanning(TRect<int>(20, 20, 10, 10)); // overlaps four cells around (25, 25)
    Leaf touching(TRect<int>(25, 0, 25, 25));  // touches cell 0 along its right edge only
    Leaf outside(TRect<int>(200, 200, 5, 5));
    root.InsertLeaf(&spanning);
    root.InsertLeaf(&touching);
    root.InsertLeaf(&outside);

    auto cell = [&](int index) { return root.mChildren[index / 4]->mChildren[index % 4]; };
    EXPECT_EQ(cell(0)->mLeaves, (std::vector<CQuadNodeLeaf*>{&spanning}));
    EXPECT_EQ(cell(1)->mLeaves, (std::vector<CQuadNodeLeaf*>{&spanning, &touching}));
    EXPECT_EQ(cell(2)->mLeaves, (std::vector<CQuadNodeLeaf*>{&spanning}));
    EXPECT_EQ(cell(4)->mLeaves, (std::vector<CQuadNodeLeaf*>{}));
    TPoint<int> far(202, 202);
    EXPECT_EQ(root.MouseEvent(5, far), nullptr);

    // A leaf inserted twice is listed twice; only the first copy is ever asked.
    Leaf twice(TRect<int>(60, 60, 5, 5));
    root.InsertLeaf(&twice);
    root.InsertLeaf(&twice);
    Leaf shadowed(TRect<int>(60, 60, 5, 5));
    root.InsertLeaf(&shadowed);
    TPoint<int> point(62, 62);
    EXPECT_EQ(root.MouseEvent(4, point), &twice);
    EXPECT_EQ(twice.mEvents, (std::vector<int>{4}));
    EXPECT_TRUE(shadowed.mEvents.empty());
}
