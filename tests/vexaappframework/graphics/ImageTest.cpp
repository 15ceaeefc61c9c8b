// Tests of the Image base: cel geometry, animation cels, attribute copies and the base drawing operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/Image.h"

using namespace Vexa;
using ::testing::_;
using ::testing::InSequence;

namespace
{
// Records the fills that the base DrawRect and FillScanLines make.
class FillRecorder : public Image
{
public:
    // The base DrawRect and FillScanLines reach FillRect through the virtual call, so mock
    // expectations capture every fill they make, in order.
    MOCK_METHOD(void, FillRect, (const TRect<int>&, const Color&, int), (override));
};
} // namespace

TEST(ImageTest, NewImageIsEmpty)
{
    Image image;
    EXPECT_FALSE(image.mDrawn);
    EXPECT_TRUE(image.mFilePath.empty());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.mNumRows, 1);
    EXPECT_EQ(image.mNumCols, 1);
    EXPECT_EQ(image.mAnimInfo, nullptr);
    // With no animation info every time value maps to cel 0.
    EXPECT_EQ(image.GetAnimCel(1234), 0);
}

TEST(ImageTest, CelRectangles)
{
    Image strip;
    strip.mWidth = 100;
    strip.mHeight = 40;
    strip.mNumCols = 4;
    // The cel width is the width split over the columns: 100 / 4 = 25. Cel 3 then starts at 3 * 25
    // = 75 and spans the full height of 40.
    EXPECT_EQ(strip.GetCelWidth(), 25);
    EXPECT_EQ(strip.GetCelRect(3), TRect<int>(75, 0, 25, 40));
    // The two-argument form takes the column first: column 1, row 0 gives x = 25, y = 0.
    EXPECT_EQ(strip.GetCelRect(1, 0), TRect<int>(25, 0, 25, 40));

    Image grid;
    grid.mWidth = 60;
    grid.mHeight = 90;
    grid.mNumCols = 2;
    grid.mNumRows = 3;
    // The cels are 60 / 2 = 30 wide and 90 / 3 = 30 high. Cel 3 falls in row 3 / 2 = 1 and column
    // 3 % 2 = 1, so it starts at (30, 30).
    EXPECT_EQ(grid.GetCelRect(3), TRect<int>(30, 30, 30, 30));
}

TEST(ImageTest, AnimCelRectFollowsStripDirection)
{
    Image horizontal;
    horizontal.mWidth = 40;
    horizontal.mHeight = 10;
    horizontal.mNumCols = 4;
    horizontal.mAnimInfo = new AnimInfo();
    horizontal.mAnimInfo->mAnimType = AnimType_Loop;
    horizontal.mAnimInfo->mFrameDelay = 10;
    horizontal.mAnimInfo->Compute(4);
    // At time 25 with a frame delay of 10 the loop is on cel 2, which sits at x = 2 * 10 in a
    // horizontal strip.
    EXPECT_EQ(horizontal.GetAnimCelRect(25), TRect<int>(20, 0, 10, 10));

    Image vertical;
    vertical.mWidth = 10;
    vertical.mHeight = 30;
    vertical.mNumRows = 3;
    vertical.mAnimInfo = new AnimInfo();
    vertical.mAnimInfo->Compute(3);
    // With one column the cels run down the rows, so cel 2 is placed at y = 2 * 10 rather than
    // along x.
    EXPECT_EQ(vertical.GetAnimCelRect(2), TRect<int>(0, 20, 10, 10));
}

TEST(ImageTest, CopyAttributesDeepCopiesAnimation)
{
    Image from;
    from.mNumRows = 2;
    from.mNumCols = 5;
    from.mAnimInfo = new AnimInfo();
    from.mAnimInfo->mFrameDelay = 9;

    Image to;
    to.mWidth = 7;
    // Rows, columns and animation are copied from the source, while the width stays that of the
    // target (7).
    to.CopyAttributes(&from);
    EXPECT_EQ(to.mNumRows, 2);
    EXPECT_EQ(to.mNumCols, 5);
    EXPECT_EQ(to.mWidth, 7);
    ASSERT_NE(to.mAnimInfo, nullptr);
    // The copy gets its own AnimInfo, not a shared pointer, so each image holds a separate one.
    EXPECT_NE(to.mAnimInfo, from.mAnimInfo);
    EXPECT_EQ(to.mAnimInfo->mFrameDelay, 9);

    Image plain;
    // Copying from an image without animation clears the target's AnimInfo.
    to.CopyAttributes(&plain);
    EXPECT_EQ(to.mAnimInfo, nullptr);
}

TEST(ImageTest, DrawRectIsFourFills)
{
    FillRecorder image;
    Color red(255, 0, 0);
    {
        InSequence order;
        // For (10, 10, 5, 3) the top and bottom edges are w + 1 = 6 wide, at y and at y + h = 13.
        // The sides run from y + 1 for h - 1 = 2 rows, at x and at x + w = 15. The last argument
        // is passed unchanged to each fill.
        EXPECT_CALL(image, FillRect(TRect<int>(10, 10, 6, 1), red, 1));
        EXPECT_CALL(image, FillRect(TRect<int>(10, 13, 6, 1), red, 1));
        EXPECT_CALL(image, FillRect(TRect<int>(10, 11, 1, 2), red, 1));
        EXPECT_CALL(image, FillRect(TRect<int>(15, 11, 1, 2), red, 1));
    }
    image.DrawRect(TRect<int>(10, 10, 5, 3), red, 1);
}

TEST(ImageTest, DrawRectOfHeightZero)
{
    FillRecorder image;
    {
        InSequence order;
        // With height 0 the top and bottom edges coincide, so that fill is made twice. The side
        // fills are still requested, with height -1.
        EXPECT_CALL(image, FillRect(TRect<int>(0, 0, 4, 1), _, 0)).Times(2);
        EXPECT_CALL(image, FillRect(TRect<int>(0, 1, 1, -1), _, 0));
        EXPECT_CALL(image, FillRect(TRect<int>(3, 1, 1, -1), _, 0));
    }
    image.DrawRect(TRect<int>(0, 0, 3, 0), Color::White, 0);
}

TEST(ImageTest, FillScanLinesFillsEachSpan)
{
    FillRecorder image;
    Span spans[] = {{4, 2, 7}, {5, 1, 3}};
    {
        InSequence order;
        // A span is {row, start x, width}: {4, 2, 7} becomes the one-row rectangle (2, 4, 7, 1).
        EXPECT_CALL(image, FillRect(TRect<int>(2, 4, 7, 1), Color::Black, 0));
        EXPECT_CALL(image, FillRect(TRect<int>(1, 5, 3, 1), Color::Black, 0));
    }
    image.FillScanLines(spans, 2, Color::Black, 0);
}

TEST(ImageTest, BaseDrawingDrawsNothing)
{
    Image image;
    Image source;
    TRect<int> r(0, 0, 1, 1);
    TPoint<int> points[3];
    // The base PolyFill3D reports false. The base blits leave the source's mDrawn flag unset,
    // unlike MemoryImage blits, which set it.
    EXPECT_FALSE(image.PolyFill3D(points, 3, &r, Color::White, 0, 0, 0, true));
    image.Blt(&source, 0, 0, r, Color::White, 0);
    image.StretchBlt(&source, r, r, r, Color::White, 0, false);
    image.BltRotated(&source, 0, 0, r, r, Color::White, 0, 1.0, 0, 0);
    EXPECT_FALSE(source.mDrawn);
}
