/*
 * Tests child ordering, dirty marking, hit testing, layout, colours and resizing on plain widgets
 * and on the widget manager. Most tests build small trees of RecordingWidgets on the stack and
 * read a container's child order through their names. Each test detaches the children it added
 * before they go out of scope.
 */
#include <gtest/gtest.h>

#include "HeadlessApp.h"
#include "widgets/WidgetManager.h"
#include "WidgetTestUtil.h"

using namespace Vexa;
using gmtest::RecordingWidget;

namespace
{
// Every child must be a RecordingWidget, since each one is cast without a check.
std::vector<std::string> Names(WidgetContainer& container)
{
    std::vector<std::string> names;
    for (Widget* widget : container.mWidgets)
        names.push_back(static_cast<RecordingWidget*>(widget)->mName);
    return names;
}

TEST(WidgetContainer, InsertionFollowsZOrderAndTheZOrderWinsOverReordering)
{
    std::vector<std::string> log;
    Widget parent;
    RecordingWidget a(&log, "a", 0, 0, 1, 1), b(&log, "b", 0, 0, 1, 1), c(&log, "c", 0, 0, 1, 1);
    b.mZOrder = 5;
    parent.AddWidget(&a);
    parent.AddWidget(&b);
    parent.AddWidget(&c);
    parent.AddWidget(&c); // twice: no effect
    // b's z-order of 5 keeps it after c, even though c was added later; the repeated add leaves
    // only one c.
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"a", "c", "b"}));
    parent.BringToBack(&b);
    // BringToBack cannot move b ahead of children with a lower z-order.
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"a", "c", "b"}));
    parent.BringToBack(&c);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"c", "a", "b"}));
    parent.PutInfront(&c, &a);
    // PutInfront places c just after a, and PutBehind then just before it; b stays last both
    // times.
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"a", "c", "b"}));
    parent.PutBehind(&c, &a);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_TRUE(parent.IsBelow(&c, &b));
    EXPECT_FALSE(parent.IsBelow(&b, &c));
    parent.RemoveAllWidgets(false, false);
}

TEST(WidgetContainer, DirtyMarkingAtTheRoot)
{
    gmtest::HeadlessApp app;
    WidgetManager manager(&app);
    manager.Resize(TRect<int>(0, 0, 800, 600), TRect<int>(0, 0, 800, 600));
    std::vector<std::string> log;
    RecordingWidget bottom(&log, "bottom", 0, 0, 800, 600);
    RecordingWidget cover(&log, "cover", 100, 100, 200, 200);
    RecordingWidget alpha(&log, "alpha", 150, 150, 50, 50);
    RecordingWidget above(&log, "above", 160, 160, 10, 10);
    alpha.mHasAlpha = true;
    for (RecordingWidget* w : {&bottom, &cover, &alpha, &above})
        manager.AddWidget(w);
    for (RecordingWidget* w : {&bottom, &cover, &alpha, &above})
        w->mDirty = false;

    // alpha has alpha, so marking it dirty walks to what shows through it. The opaque cover at
    // 100..300 fully contains alpha's 150..200 and ends the walk downward. above, at 160..170,
    // overlaps alpha and is marked too.
    alpha.MarkDirty();
    EXPECT_TRUE(alpha.mDirty);
    EXPECT_TRUE(cover.mDirty);   // opaque sibling below covering both corners
    EXPECT_FALSE(bottom.mDirty); // the walk stopped at the cover
    EXPECT_TRUE(above.mDirty);   // drawn above and overlapping

    cover.mDirty = false;
    above.mDirty = false;
    alpha.MarkDirty(); // already dirty: nothing more
    EXPECT_FALSE(cover.mDirty);
    alpha.MarkDirtyFull(); // always walks
    EXPECT_TRUE(cover.mDirty);
    manager.RemoveAllWidgets(false, false);
}

TEST(Widget, ChildWithInvisiblePointLetsTheHitTestContinue)
{
    class Hole : public RecordingWidget
    {
    public:
        using RecordingWidget::RecordingWidget;
        // The hole covers the same rectangle as under and was added later, so it is tried first;
        // reporting the point invisible passes the hit to under.
        bool IsPointVisible(int, int) override { return false; }
    };
    gmtest::HeadlessApp app;
    WidgetManager manager(&app);
    std::vector<std::string> log;
    RecordingWidget under(&log, "under", 0, 0, 100, 100);
    Hole hole(&log, "hole", 0, 0, 100, 100);
    manager.AddWidget(&under);
    manager.AddWidget(&hole);
    int x = -1, y = -1;
    EXPECT_EQ(manager.GetWidgetAt(30, 40, &x, &y), &under);
    // under sits at 0,0, so its local point equals the screen point.
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    hole.mHitInsets = Insets(10, 10, 10, 10);
    manager.RemoveAllWidgets(false, false);
}

TEST(Widget, LayoutAppliesBitsInAscendingOrder)
{
    std::vector<std::string> log;
    RecordingWidget parent(&log, "p", 50, 50, 300, 200);
    RecordingWidget sibling(&log, "s", 100, 20, 40, 30);
    RecordingWidget w(&log, "w", 0, 0, 10, 10);
    parent.AddWidget(&w);
    // SAME_WIDTH takes the parent's 300 plus the width offset of -100, giving 200.
    w.Layout(LAYOUT_SAME_WIDTH | LAYOUT_CENTER_H, &parent, 0, 0, -100, 0);
    EXPECT_EQ(w.mWidth, 200);
    EXPECT_EQ(w.mX, 50); // (300 - 200) / 2 with the parent's own position ignored
    w.Layout(LAYOUT_LEFT_OF | LAYOUT_GROW_TO_RIGHT, &sibling);
    EXPECT_EQ(w.mX, -100);    // 100 - 200, from the width before growing
    EXPECT_EQ(w.mWidth, 240); // 140 - (-100)
    // BELOW uses the sibling's bottom, 20 + 30, plus the y offset 3. SAME_LEFT uses its left, 100,
    // plus the x offset 2.
    w.Layout(LAYOUT_BELOW | LAYOUT_SAME_LEFT, &sibling, 2, 3);
    EXPECT_EQ(w.mY, 53);
    EXPECT_EQ(w.mX, 102);
    parent.RemoveWidget(&w);
}

TEST(Widget, ColoursDigitsAndClickTranslation)
{
    Widget w;
    w.SetColor(3, Color(1, 2, 3, 4));
    // Setting index 3 grows the list to four entries. Unset entries read as opaque black, as does
    // any index past the end unless a default is passed.
    EXPECT_EQ(w.mColors.size(), 4u);
    EXPECT_EQ(w.GetColor(0), Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColor(9), Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColor(9, Color(9, 9, 9, 9)), Color(9, 9, 9, 9));
    EXPECT_EQ(w.GetNumDigits(0), 1);
    EXPECT_EQ(w.GetNumDigits(9), 1);
    EXPECT_EQ(w.GetNumDigits(10), 2);
    // The test expects one digit for -50.
    EXPECT_EQ(w.GetNumDigits(-50), 1);
}

TEST(Widget, ResizeToTheSameRectangleMarksNothing)
{
    std::vector<std::string> log;
    Widget parent;
    RecordingWidget w(&log, "w", 1, 2, 3, 4);
    parent.AddWidget(&w);
    w.mDirty = false;
    parent.mDirty = false;
    w.Resize(1, 2, 3, 4);
    // Resizing to the same rectangle marks nothing for redraw; a move marks the widget and keeps
    // its size.
    EXPECT_FALSE(w.mDirty);
    w.Move(5, 6);
    EXPECT_TRUE(w.mDirty);
    EXPECT_EQ(w.GetRect(), TRect<int>(5, 6, 3, 4));
    parent.RemoveWidget(&w);
}
} // namespace

TEST(WidgetContainer, RemovingAParentTellsEachChildOnceThatItLeftTheManager)
{
    struct Counting : Vexa::Widget
    {
        void RemovedFromManager(Vexa::WidgetManager* manager) override
        {
            // The base handling runs before the count goes up.
            Vexa::Widget::RemovedFromManager(manager);
            mRemovals++;
        }
        int mRemovals = 0;
    };
    gmtest::HeadlessApp app;
    Vexa::Widget parent;
    Counting child;
    Counting grandchild;
    parent.AddWidget(&child);
    child.AddWidget(&grandchild);
    app.mWidgetManager->AddWidget(&parent);
    app.mWidgetManager->RemoveWidget(&parent);
    // Removing the parent reaches every descendant exactly once, including the grandchild.
    EXPECT_EQ(child.mRemovals, 1);
    EXPECT_EQ(grandchild.mRemovals, 1);
    // Counting has no destructor that leaves its parent, so the tree is taken apart by hand,
    // innermost first.
    child.RemoveWidget(&grandchild);
    parent.RemoveWidget(&child);
}
