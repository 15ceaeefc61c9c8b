/*
 * Tests ListWidget sorting, line colours, and chained lists that share lines and highlight. It
 * also covers page size from the row height, wheel and scroll-bar handling, and drawing of the
 * selected row. A recording listener turns click, close and highlight-change callbacks into
 * strings, so a whole sequence is compared at once. Both the mouse and the drawing expectations
 * take rows to start 4 pixels below the list's top, each one font-height tall.
 */
#include <gtest/gtest.h>

#include "HeadlessApp.h"
#include "widgets/ListListener.h"
#include "widgets/ListWidget.h"
#include "graphics/MemoryImage.h"
#include "widgets/ScrollbarWidget.h"
#include "StockWidgetTestUtil.h"
#include "widgets/WidgetManager.h"

using namespace Vexa;

namespace
{
class RecordingListListener : public ListListener
{
public:
    void ListClicked(int id, int index, int count) override
    {
        mCalls.push_back("click " + std::to_string(id) + " " + std::to_string(index) + " " +
                         std::to_string(count));
    }
    void ListClosed(int id) override { mCalls.push_back("closed " + std::to_string(id)); }
    void ListHiliteChanged(int id, int oldIndex, int newIndex) override
    {
        mCalls.push_back("hilite " + std::to_string(id) + " " + std::to_string(oldIndex) + " " +
                         std::to_string(newIndex));
    }
    std::vector<std::string> mCalls;
};

// With a key width of 3 the expected order is by numeric size, 7, 10, 100, reversed when
// descending. With 0 it is plain character order, where "10" comes before "100" and "7".
TEST(ListWidget, SortingByKeyWidthAndDirection)
{
    struct Case
    {
        int keyWidth;
        bool ascending;
        std::vector<std::string> order;
    } cases[] = {
        {3, true, {"7", "10", "100"}},
        {0, true, {"10", "100", "7"}},
        {3, false, {"100", "10", "7"}},
    };
    for (const Case& c : cases)
    {
        ListWidget list(1, nullptr, nullptr);
        for (const char* line : {"100", "7", "10"})
            list.AddLine(line, false);
        list.mSortKeyWidth = c.keyWidth;
        list.Sort(c.ascending);
        EXPECT_EQ(list.mLines, c.order) << c.keyWidth << c.ascending;
    }
}

TEST(ListWidget, EqualKeysKeepTheirOrderAndColoursFollowTheirLines)
{
    ListWidget list(1, nullptr, nullptr);
    list.AddLine("b", false);
    list.AddLine("a", false);
    list.AddLine("b", false);
    list.SetLineColor(0, Color(1, 1, 1, 255));
    list.SetLineColor(2, Color(2, 2, 2, 255));
    // Sorting keeps equal lines in their old order and moves each colour with its line. The first
    // "b" (colour 1) ends at index 1 and the second (colour 2) at index 2.
    list.Sort(true);
    EXPECT_EQ(list.mLines, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(list.mLineColors[1], Color(1, 1, 1, 255));
    EXPECT_EQ(list.mLineColors[2], Color(2, 2, 2, 255));
    // AddLine with true inserts the line in sorted place and returns its index: 1 for "ab",
    // between "a" and "b".
    EXPECT_EQ(list.AddLine("ab", true), 1);
}

TEST(ListWidget, ChainsShareLinesAndHilite)
{
    gmtest::HeadlessApp app;
    gmtest::FixedFont font;
    RecordingListListener listener;
    ListWidget first(1, &font, &listener), second(2, &font, &listener);
    // The lists are linked both ways. Lines added to the first list appear as "-" placeholders in
    // the second, and a highlight in either list is mirrored in both.
    first.mChildList = &second;
    second.mParentList = &first;
    app.mWidgetManager->AddWidget(&first);
    app.mWidgetManager->AddWidget(&second);
    first.Resize(0, 0, 100, 108);
    second.Resize(100, 0, 100, 108);
    EXPECT_EQ(first.mPageSize, 10.0); // (108 - 8) / 10-pixel rows
    first.AddLine("x", false);
    first.AddLine("y", false);
    EXPECT_EQ(second.mLines, (std::vector<std::string>{"-", "-"}));
    // (16 - 4) / 10 = 1.2, which gives row 1. Each change is reported first by list 1 and then by
    // list 2.
    app.mWidgetManager->MouseMove(150, 16); // row 1 of the second list
    EXPECT_EQ(first.mHiliteIdx, 1);
    EXPECT_EQ(second.mHiliteIdx, 1);
    app.mWidgetManager->MouseMove(150, 2); // above the first row's top, truncated to row 0
    EXPECT_EQ(second.mHiliteIdx, 0);
    // A press with count 2 on the second list is reported as a click on list 2, row 0, count 2.
    app.mWidgetManager->MouseDown(150, 2, 2);
    app.mWidgetManager->MouseUp(150, 2, 1);
    // y 90 is row 8, past the two lines, so the highlight clears to -1.
    app.mWidgetManager->MouseMove(150, 90); // below the last line
    EXPECT_EQ(first.mHiliteIdx, -1);
    EXPECT_EQ(listener.mCalls,
              (std::vector<std::string>{"hilite 1 -1 1", "hilite 2 -1 1", "hilite 1 1 0", "hilite 2 1 0",
                                        "click 2 0 2", "hilite 1 0 -1", "hilite 2 0 -1"}));
    listener.mCalls.clear();
    // Removing a list from the manager reports it as closed.
    app.mWidgetManager->RemoveWidget(&second);
    EXPECT_EQ(listener.mCalls, (std::vector<std::string>{"closed 2"}));
    app.mWidgetManager->RemoveWidget(&first);
}

TEST(ListWidget, PageSizeWheelAndScrollBar)
{
    gmtest::HeadlessApp app;
    ListWidget list(1, nullptr, nullptr);
    ScrollbarWidget bar(3, &list);
    list.mScrollbar = &bar;
    list.mItemHeight = 20;
    // The page size is (height - 8) / mItemHeight: (28 - 8) / 20 = 1, and (108 - 8) / 20 = 5.
    list.Resize(0, 0, 100, 28);
    EXPECT_EQ(list.mPageSize, 1.0);
    list.Resize(0, 0, 100, 108);
    EXPECT_EQ(list.mPageSize, 5.0);
    for (int i = 0; i < 30; i++)
        list.AddLine("line" + std::to_string(i), false);
    // The scroll bar's maximum follows the line count.
    EXPECT_EQ(bar.mMaxValue, 30);
    // Each wheel event moves one page of 5, whatever its amount. A negative amount moves down the
    // list and a positive one moves back up.
    list.MouseWheel(-1);
    EXPECT_EQ(list.mPosition, 5);
    list.MouseWheel(-120);
    EXPECT_EQ(list.mPosition, 10);
    list.MouseWheel(3);
    EXPECT_EQ(list.mPosition, 5);
    list.RemoveAll();
    EXPECT_EQ(bar.mMaxValue, 0);
    EXPECT_EQ(list.mPosition, 0);
}
} // namespace

namespace
{
TEST(ListWidget, DrawsTheSelectedRowOnItsBackground)
{
    gmtest::HeadlessApp app;
    gmtest::FixedFont font;
    Vexa::ListWidget list(1, &font, nullptr);
    app.mWidgetManager->AddWidget(&list);
    list.Resize(0, 0, 100, 108);
    for (int i = 0; i < 4; i++)
        list.AddLine("l", false);
    // Row 2 starts at y 4 + 2 * 10 = 24. Its middle, y 29, shows the selection colour, while the
    // middle of row 1 stays white.
    list.SetSelect(2);
    Vexa::MemoryImage screen(&app);
    screen.Create(800, 600);
    app.mWidgetManager->mImage = &screen;
    app.mWidgetManager->DrawScreen();
    EXPECT_EQ(screen.GetBits()[(4 + 2 * 10 + 5) * 800 + 50], 0xFF000080u); // row 2 at y 24..33
    EXPECT_EQ(screen.GetBits()[(4 + 1 * 10 + 5) * 800 + 50], 0xFFFFFFFFu);
    app.mWidgetManager->mImage = nullptr;
    app.mWidgetManager->RemoveWidget(&list);
}
} // namespace
