// TRect and TPoint: containment, intersection, offsets and conversion to the Win32-style rectangle.
#include "core/Rect.h"

#include <gtest/gtest.h>

using Vexa::TPoint;
using Vexa::TRect;

namespace
{
// Checks all four fields of a rectangle stored as an origin plus a width and a height.
void ExpectRect(const TRect<int>& theRect, int x, int y, int w, int h)
{
    EXPECT_EQ(theRect.mX, x);
    EXPECT_EQ(theRect.mY, y);
    EXPECT_EQ(theRect.mWidth, w);
    EXPECT_EQ(theRect.mHeight, h);
}

// Stands in for the port layer's rectangle: same field names.
struct TestRECT
{
    // The fields are in left, top, right, bottom order; ToRECT<TestRECT> below is expected to fill
    // them from the rectangle's edges.
    int32_t left, top, right, bottom;
};
} // namespace

TEST(RectTest, ContainsIsHalfOpen)
{
    // A 10 by 10 rectangle at the origin covers x and y from 0 to 9; the points on the edges at 10
    // are outside.
    TRect<int> aRect(0, 0, 10, 10);
    EXPECT_TRUE(aRect.Contains(0, 0));
    EXPECT_TRUE(aRect.Contains(9, 9));
    EXPECT_FALSE(aRect.Contains(10, 5));
    EXPECT_FALSE(aRect.Contains(5, 10));
    EXPECT_FALSE(aRect.Contains(-1, 5));
    EXPECT_TRUE(aRect.Contains(TPoint<int>(9, 0)));
    EXPECT_FALSE(aRect.Contains(TPoint<int>(0, 10)));
    // A rectangle with zero or negative size contains no point, not even its own origin.
    EXPECT_FALSE(TRect<int>(0, 0, 0, 10).Contains(0, 0));
    EXPECT_FALSE(TRect<int>(5, 5, -3, -3).Contains(4, 4));
}

TEST(RectTest, IntersectsNeedsPositiveOverlap)
{
    TRect<int> aRect(0, 0, 10, 10);
    // (5,5,10,10) shares the square 5..9 by 5..9 with the first rectangle, a positive overlap.
    EXPECT_TRUE(aRect.Intersects(TRect<int>(5, 5, 10, 10)));
    // Rectangles that only meet along the line x = 10, or y = 10 below, do not intersect.
    EXPECT_FALSE(aRect.Intersects(TRect<int>(10, 0, 5, 5)));
    EXPECT_FALSE(aRect.Intersects(TRect<int>(0, 10, 5, 5)));
    EXPECT_FALSE(aRect.Intersects(TRect<int>(20, 20, 5, 5)));
    // A zero-width rectangle strictly inside still passes all four tests.
    EXPECT_TRUE(aRect.Intersects(TRect<int>(5, 2, 0, 3)));
}

TEST(RectTest, IntersectionOfOverlappingTouchingAndApartRectangles)
{
    TRect<int> aRect(0, 0, 10, 10);
    // The result runs from the larger left edge to the smaller right edge. x goes from max(0,5)=5
    // to min(10,15)=10, a width of 5. y goes from 3 to 7, a height of 4.
    ExpectRect(aRect.Intersection(TRect<int>(5, 3, 10, 4)), 5, 3, 5, 4);
    // Touching rectangles give a zero-width strip at x = 10, not the all-zero rectangle that
    // disjoint ones give.
    ExpectRect(aRect.Intersection(TRect<int>(10, 0, 5, 5)), 10, 0, 0, 5);
    ExpectRect(aRect.Intersection(TRect<int>(20, 20, 5, 5)), 0, 0, 0, 0);
    ExpectRect(aRect.Intersection(TRect<int>(-5, -5, 30, 30)), 0, 0, 10, 10);
}

TEST(RectTest, DoubleIntersectionKeepsFractions)
{
    // x runs from max(0.5,1.0)=1.0 to min(2.5,6.0)=2.5, giving 1.5. y runs from max(0.25,1.0)=1.0
    // to min(2.25,6.0)=2.25, giving 1.25.
    TRect<double> aRect(0.5, 0.25, 2.0, 2.0);
    TRect<double> aResult = aRect.Intersection(TRect<double>(1.0, 1.0, 5.0, 5.0));
    EXPECT_DOUBLE_EQ(aResult.mX, 1.0);
    EXPECT_DOUBLE_EQ(aResult.mY, 1.0);
    EXPECT_DOUBLE_EQ(aResult.mWidth, 1.5);
    EXPECT_DOUBLE_EQ(aResult.mHeight, 1.25);
    // The default rectangle is all zeros; intersecting it with a rectangle that lies apart gives
    // the all-zero rectangle again.
    EXPECT_TRUE(TRect<double>().Intersection(TRect<double>(1.0, 1.0, 1.0, 1.0)) == TRect<double>());
}

TEST(RectTest, OffsetEqualityAndWin32Form)
{
    TRect<int> aRect(1, 2, 3, 4);
    // Offset moves only the origin: (1,2) moved by (10,-20) gives (11,-18), and the size stays 3
    // by 4.
    aRect.Offset(10, -20);
    ExpectRect(aRect, 11, -18, 3, 4);
    EXPECT_TRUE(aRect == TRect<int>(11, -18, 3, 4));
    EXPECT_FALSE(aRect == TRect<int>(11, -18, 3, 5));

    TestRECT aWin = aRect.ToRECT<TestRECT>();
    EXPECT_EQ(aWin.left, 11);
    EXPECT_EQ(aWin.top, -18);
    // right = x + width = 11 + 3 = 14, and bottom = y + height = -18 + 4 = -14.
    EXPECT_EQ(aWin.right, 14);
    EXPECT_EQ(aWin.bottom, -14);
}

TEST(PointTest, ArithmeticAndInequality)
{
    TPoint<int> aPoint = TPoint<int>(3, 4) + TPoint<int>(10, 20);
    EXPECT_EQ(aPoint.mX, 13);
    EXPECT_EQ(aPoint.mY, 24);
    aPoint = TPoint<int>(3, 4) - TPoint<int>(10, 20);
    EXPECT_EQ(aPoint.mX, -7);
    EXPECT_EQ(aPoint.mY, -16);
    // != is false only when both coordinates match; a difference in x or in y alone makes it true.
    EXPECT_FALSE(TPoint<int>(1, 2) != TPoint<int>(1, 2));
    EXPECT_TRUE(TPoint<int>(1, 2) != TPoint<int>(1, 3));
    EXPECT_TRUE(TPoint<int>(1, 2) != TPoint<int>(0, 2));
    EXPECT_EQ(TPoint<double>().mX, 0.0);
    EXPECT_EQ(TPoint<double>().mY, 0.0);
}
