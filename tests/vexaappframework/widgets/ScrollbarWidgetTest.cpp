/*
 * Tests the scroll bar's value clamping, its reports to a scroll listener, its thumb size and
 * position on a 100-pixel track, and the repeat of a held arrow or track press driven by frame
 * updates. RecordingScrollListener keeps every reported position in order, so a test can compare
 * the whole sequence at once. The repeat test needs a headless app whose widget manager routes
 * mouse events and ticks to the bar; the other tests call the bar directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HeadlessApp.h"
#include "widgets/ListWidget.h"
#include "widgets/ScrollListener.h"
#include "widgets/ScrollbarWidget.h"
#include "widgets/ScrollbuttonWidget.h"
#include "widgets/WidgetManager.h"

using namespace Vexa;

namespace
{
class RecordingScrollListener : public ScrollListener
{
public:
    // Keeps only the positions; the scroll bar's id is ignored.
    void ScrollPosition(int, double position) override { mPositions.push_back(position); }
    std::vector<double> mPositions;
};

TEST(ScrollbarWidget, ClampingAndReports)
{
    RecordingScrollListener listener;
    ScrollbarWidget bar(1, &listener);
    // A new bar has no range, so it starts disabled; once the range exceeds a page, the bar and
    // its arrows are enabled.
    EXPECT_TRUE(bar.mDisabled);
    bar.SetMaxValue(10);
    bar.SetPageSize(4);
    EXPECT_FALSE(bar.mDisabled);
    EXPECT_FALSE(bar.mUpButton->mDisabled);
    listener.mPositions.clear();
    bar.SetValue(9);
    // 9 is past the top value, max minus page = 10 - 4 = 6, so the value clamps to 6; the test
    // expects that position to be reported twice.
    EXPECT_EQ(listener.mPositions, (std::vector<double>{6, 6}));
    bar.SetValue(-3);
    EXPECT_EQ(bar.mValue, 0);
    // With max 10 and page 4, AtBottom is expected from 5 up, even though the clamped top is 6,
    // and 4.9 does not count.
    struct Case
    {
        double value;
        bool atBottom;
    } cases[] = {{4, false}, {4.9, false}, {5, true}, {6, true}};
    for (const Case& c : cases)
    {
        bar.SetValue(c.value);
        EXPECT_EQ(bar.AtBottom(), c.atBottom) << c.value;
    }
}

TEST(ScrollbarWidget, ThumbSizesAndPositions)
{
    RecordingScrollListener listener;
    ScrollbarWidget bar(1, &listener);
    bar.ResizeScrollbar(0, 0, 16, 132); // 100-pixel track between two 16-pixel arrows
    // The down arrow fills the last 16 pixels, y 116 to 132.
    EXPECT_EQ(bar.mDownButton->GetRect(), TRect<int>(0, 116, 16, 16));
    struct Case
    {
        double max, page;
        int thumbSize;
        int thumbPos;
        bool disabled;
    } cases[] = {
        {4, 4, 100, 16, true}, // no range: the thumb fills the track from its start
        {3, 4, 0, 16, true},   // page larger than the range: no thumb
        {1000, 10, 8, 16, false}, {200, 100, 50, 16, false}, {0, 0, 100, 16, true},
    };
    // For 1000/10, a proportional thumb would be 100 * 10 / 1000 = 1 pixel, but 8 is expected, so
    // a minimum size applies. For 200/100 it is 100 * 100 / 200 = 50.
    for (const Case& c : cases)
    {
        bar.SetMaxValue(c.max);
        bar.SetPageSize(c.page);
        EXPECT_EQ(bar.GetThumbSize(), c.thumbSize) << c.max << "/" << c.page;
        EXPECT_EQ(bar.GetThumbPosition(), c.thumbPos) << c.max << "/" << c.page;
        EXPECT_EQ(bar.mDisabled, c.disabled) << c.max << "/" << c.page;
    }
    bar.SetMaxValue(200);
    bar.SetPageSize(100);
    bar.SetValue(100);
    // Value 100 is the top of the 0..100 range (200 - 100), so the thumb uses all 50 spare pixels
    // (100 - 50) past the 16-pixel arrow.
    EXPECT_EQ(bar.GetThumbPosition(), 16 + 50);
    bar.SetThumbPosition(16 + 25);
    // 25 of the 50 spare pixels is half the travel, so the value is 0.5 * 100 = 50.
    EXPECT_DOUBLE_EQ(bar.mValue, 50);
}

TEST(ScrollbarWidget, FullThumbKeepsTheValueAndTheListGetsNoNaN)
{
    // The list is the scroll listener here, so any value that comes from a zero-length range would
    // reach its mPosition.
    ListWidget list(2, nullptr, nullptr);
    ScrollbarWidget bar(1, &list);
    list.mScrollbar = &bar;
    list.mItemHeight = 10;
    bar.ResizeScrollbar(0, 0, 16, 132);
    bar.SetMaxValue(4);
    bar.SetPageSize(4);
    bar.SetThumbPosition(40);
    // With max equal to page, the thumb fills the track and has no travel, so moving it leaves the
    // value at 0.
    EXPECT_EQ(bar.mValue, 0);
    EXPECT_FALSE(std::isnan(list.mPosition));
}

TEST(ScrollbarWidget, HeldArrowAndTrackRepeat)
{
    gmtest::HeadlessApp app;
    WidgetManager* manager = app.mWidgetManager;
    RecordingScrollListener listener;
    ScrollbarWidget bar(1, &listener);
    manager->AddWidget(&bar);
    bar.ResizeScrollbar(0, 0, 16, 132);
    bar.SetMaxValue(1000);
    bar.SetPageSize(10);

    // y 124 lies inside the down arrow.
    manager->MouseMove(8, 124);
    manager->MouseDown(8, 124, 1); // down arrow
    EXPECT_EQ(bar.mValue, 1);
    for (int tick = 1; tick <= 24; tick++)
        manager->UpdateFrame();
    // A held arrow waits before repeating: 24 ticks give no step, the 25th steps, and each later
    // tick steps again.
    EXPECT_EQ(bar.mValue, 1);
    manager->UpdateFrame(); // 25th tick
    EXPECT_EQ(bar.mValue, 2);
    manager->UpdateFrame();
    EXPECT_EQ(bar.mValue, 3);
    manager->MouseUp(8, 124, 1);

    bar.SetValue(0);
    // With max 1000 and page 10, the 8-pixel thumb sits at y 16..24, so y 100 is track below it,
    // and a track press moves one page of 10.
    manager->MouseDown(8, 100, 1); // the track below the thumb
    EXPECT_EQ(bar.mValue, 10);
    for (int tick = 1; tick <= 24; tick++)
        manager->UpdateFrame();
    EXPECT_EQ(bar.mValue, 10);
    manager->UpdateFrame();
    EXPECT_EQ(bar.mValue, 20);
    for (int tick = 1; tick <= 5; tick++)
        manager->UpdateFrame();
    // After the first track repeat, five more ticks give exactly one more page.
    EXPECT_EQ(bar.mValue, 30);
    manager->MouseUp(8, 100, 1);
    // Releasing the button clears the pressed-track state.
    EXPECT_EQ(bar.mPressedTrack, 0);
    manager->RemoveWidget(&bar);
}
} // namespace
