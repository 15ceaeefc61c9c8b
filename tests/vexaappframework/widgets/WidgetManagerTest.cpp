/*
 * Tests the widget manager's routing of input, focus, modality, the per-tick update walk and
 * screen drawing. Each fixture test starts with A at (10,10) and B at (200,10), both 100x50, added
 * to an 800x600 manager, and an empty log. Each RecordingWidget appends one line per hook call, so
 * an expected log fixes both the order of the calls and their widget-local coordinates. Drawing
 * tests point mImage at a MemoryImage and clear it again before the image goes out of scope.
 */
#include <gtest/gtest.h>

#include <memory>

#include "HeadlessApp.h"
#include "graphics/MemoryImage.h"
#include "widgets/WidgetManager.h"
#include "WidgetTestUtil.h"

using namespace Vexa;
using gmtest::RecordingWidget;

namespace
{
using Log = std::vector<std::string>;

class WidgetManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mManager = std::make_unique<WidgetManager>(&mApp);
        mManager->Resize(TRect<int>(0, 0, 800, 600), TRect<int>(0, 0, 800, 600));
        mA = std::make_unique<RecordingWidget>(&mLog, "A", 10, 10, 100, 50);
        mB = std::make_unique<RecordingWidget>(&mLog, "B", 200, 10, 100, 50);
        mManager->AddWidget(mA.get());
        mManager->AddWidget(mB.get());
        // Adding widgets may log, so the log is cleared before each test.
        mLog.clear();
    }
    void TearDown() override
    {
        // RecordingWidget's destructor removes the widget from its parent, so A and B leave the
        // manager before the final sweep.
        mA.reset();
        mB.reset();
        mManager->RemoveAllWidgets(false, false);
    }

    gmtest::HeadlessApp mApp;
    std::unique_ptr<WidgetManager> mManager;
    Log mLog;
    std::unique_ptr<RecordingWidget> mA;
    std::unique_ptr<RecordingWidget> mB;
};

TEST_F(WidgetManagerTest, PressDragOffAndReleaseKeepsCaptureAndMovesHover)
{
    mManager->MouseMove(20, 20);
    mManager->MouseDown(20, 20, 1);
    mManager->MouseMove(60, 30);  // a drag inside A
    mManager->MouseMove(250, 30); // a drag over B
    mManager->MouseUp(250, 30, 1);
    // The press captures A: drags go to A even over B, with coordinates local to A (250 - 10 =
    // 240). Only on release does A get Leave, then Up, and B get Enter and Move.
    Log expected = {"A.Enter", "A.Move(10,10)",    "A.Down(10,10)b0c1", "A.Drag(50,20)", "A.Drag(240,20)",
                    "A.Leave", "A.Up(240,20)b0c1", "B.Enter",           "B.Move(50,20)"};
    EXPECT_EQ(mLog, expected);
    EXPECT_FALSE(mA->mIsDown);
    EXPECT_EQ(mManager->mHoverWidget, mB.get());
    EXPECT_EQ(mManager->mPressedWidget, nullptr);
}

TEST_F(WidgetManagerTest, SecondButtonGoesToCapturedWidgetAndCaptureLastsUntilBothAreUp)
{
    mManager->MouseDown(20, 20, 1);
    mManager->MouseMove(250, 30);
    mLog.clear();
    mManager->MouseDown(250, 30, -1);
    // A second button goes to the captured widget, and clickCount -1 arrives as button 1.
    EXPECT_EQ(mLog.back(), "A.Down(240,20)b1c1");
    mManager->MouseUp(250, 30, 1);
    EXPECT_EQ(mManager->mPressedWidget, mA.get());
    // After the left button is released, A keeps the capture. mCaptureButtons reads 2, which fits
    // one bit per button, with button 1 still held.
    EXPECT_EQ(mManager->mCaptureButtons, 2);
    mManager->MouseUp(250, 30, -1);
    EXPECT_EQ(mManager->mPressedWidget, nullptr);
}

TEST_F(WidgetManagerTest, ClickCountsBecomeButtonNumbers)
{
    struct Case
    {
        int clickCount;
        const char* down;
    } cases[] = {{1, "A.Down(10,10)b0c1"},
                 {2, "A.Down(10,10)b0c2"},
                 {-1, "A.Down(10,10)b1c1"},
                 {-2, "A.Down(10,10)b1c2"},
                 {3, "A.Down(10,10)b2c1"}};
    for (const Case& c : cases)
    {
        mLog.clear();
        mManager->MouseDown(20, 20, c.clickCount);
        // Double clicks are released with a count of 1 or -1, so the release goes to the same
        // button.
        mManager->MouseUp(20, 20, c.clickCount == 2 ? 1 : (c.clickCount == -2 ? -1 : c.clickCount));
        ASSERT_GE(mLog.size(), 1u);
        EXPECT_NE(std::find(mLog.begin(), mLog.end(), c.down), mLog.end()) << c.clickCount;
    }
}

TEST_F(WidgetManagerTest, UnchangedPositionSendsNoMove)
{
    mManager->MouseMove(20, 20);
    mLog.clear();
    // The pointer is already at 20,20, so MousePosition sends no Move.
    mManager->MousePosition(20, 20);
    EXPECT_TRUE(mLog.empty());
}

TEST_F(WidgetManagerTest, LeaveAndWheelAndPressOnEmptySpace)
{
    mManager->MouseMove(20, 20);
    mManager->MouseExit(-1, -1);
    EXPECT_EQ(mLog.back(), "A.Leave");
    EXPECT_FALSE(mManager->mMouseInWindow);
    // Wheel input goes only to the focus widget, so with none it is dropped.
    mManager->MouseWheel(3); // no focus widget: dropped
    mManager->SetFocus(mB.get());
    mManager->MouseWheel(-2);
    EXPECT_EQ(mLog.back(), "B.Wheel-2");
    mLog.clear();
    mManager->MouseDown(500, 500, 1);
    // A press over no widget logs nothing and captures nothing.
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(mManager->mPressedWidget, nullptr);
}

TEST_F(WidgetManagerTest, ControlTabDeliversOnlyTheKeyDown)
{
    mManager->SetFocus(mA.get());
    mLog.clear();
    mManager->KeyDown(KEYCODE_CONTROL);
    mManager->KeyDown(KEYCODE_TAB);
    mManager->KeyChar(9);
    mManager->KeyUp(KEYCODE_TAB);
    mManager->KeyUp(KEYCODE_CONTROL);
    // While Control is held, Tab gives only its KeyDown: the KeyChar and the KeyUp for Tab are
    // dropped, but the Control release still arrives.
    Log controlTab = {"A.KeyDown17", "A.KeyDown9", "A.KeyUp17"};
    EXPECT_EQ(mLog, controlTab);
    mLog.clear();
    mManager->KeyDown(KEYCODE_TAB);
    mManager->KeyChar(9);
    mManager->KeyUp(KEYCODE_TAB);
    Log plainTab = {"A.KeyDown9", "A.KeyChar9", "A.KeyUp9"};
    EXPECT_EQ(mLog, plainTab);
}

TEST_F(WidgetManagerTest, TabMovesFocusToNeighboursAndShiftTabBack)
{
    mA->mTabNext = mB.get();
    mB->mTabPrev = mA.get();
    mManager->SetFocus(mA.get());
    // Tab moves focus along mTabNext, and with Shift held along mTabPrev.
    mManager->KeyDown(KEYCODE_TAB);
    EXPECT_EQ(mManager->mFocusWidget, mB.get());
    mManager->KeyDown(KEYCODE_SHIFT);
    mManager->KeyDown(KEYCODE_TAB);
    EXPECT_EQ(mManager->mFocusWidget, mA.get());
    mManager->KeyDown(KEYCODE_TAB); // A has no previous neighbour: focus stays
    EXPECT_EQ(mManager->mFocusWidget, mA.get());
}

TEST_F(WidgetManagerTest, FocusLossReleasesHeldKeysBeforeLostFocus)
{
    mManager->SetFocus(mA.get());
    mManager->KeyDown(static_cast<KeyCode>(65));
    mManager->KeyDown(KEYCODE_SHIFT);
    mManager->MouseDown(500, 500, 1);
    mLog.clear();
    mManager->LostFocus();
    // Losing focus sends KeyUp for every held key (16, then 65) before LostFocus. It also clears
    // the held mouse button from the press on empty space and the key flags.
    Log expected = {"A.KeyUp16", "A.KeyUp65", "A.LostFocus"};
    EXPECT_EQ(mLog, expected);
    EXPECT_EQ(mManager->mHeldButtons, 0);
    EXPECT_FALSE(mManager->mKeyDown[65]);
    mLog.clear();
    mManager->LostFocus(); // already without focus
    // A second LostFocus sends nothing, and GotFocus goes back to the widget that still holds
    // focus.
    mManager->GotFocus();
    Log regained = {"A.GotFocus"};
    EXPECT_EQ(mLog, regained);
}

TEST_F(WidgetManagerTest, KeysBeyondTheNamedOnesAreHeldAndDelivered)
{
    mManager->SetFocus(mA.get());
    mLog.clear();
    // ';' (186), '`' (192) and left Shift (160) come from the key table for ordinary keys; 254 is the last
    // entry of the held-key table.
    for (int key : {186, 192, 160, 254})
    {
        mManager->KeyDown(static_cast<KeyCode>(key));
        EXPECT_TRUE(mManager->mKeyDown[key]) << key;
        mManager->KeyUp(static_cast<KeyCode>(key));
        EXPECT_FALSE(mManager->mKeyDown[key]) << key;
    }
    // Outside the table: delivered, but nothing is written beside it.
    for (int key : {255, 300, -1})
    {
        // These codes are outside the held-key table.
        mManager->KeyDown(static_cast<KeyCode>(key));
        mManager->KeyUp(static_cast<KeyCode>(key));
    }
    Log expected = {"A.KeyDown186", "A.KeyUp186",   "A.KeyDown192", "A.KeyUp192",   "A.KeyDown160",
                    "A.KeyUp160",   "A.KeyDown254", "A.KeyUp254",   "A.KeyDown255", "A.KeyUp255",
                    "A.KeyDown300", "A.KeyUp300",   "A.KeyDown-1",  "A.KeyUp-1"};
    EXPECT_EQ(mLog, expected);
}

TEST_F(WidgetManagerTest, FocusForWidgetOfAnotherTreeBecomesNull)
{
    RecordingWidget stranger(&mLog, "S", 0, 0, 1, 1);
    mManager->SetFocus(mA.get());
    mManager->SetFocus(&stranger);
    // S was never added to this manager, so focus becomes null instead of staying on A.
    EXPECT_EQ(mManager->mFocusWidget, nullptr);
}

TEST_F(WidgetManagerTest, DisablingTheCapturedWidgetReleasesEveryHeldButtonInOrder)
{
    mManager->MouseDown(20, 20, 3);
    mManager->MouseDown(20, 20, -1);
    mManager->MouseDown(20, 20, 1);
    mLog.clear();
    mA->SetDisabled(true);
    // Disabling A ends its capture: Leave first, then one Up per held button in ascending button
    // number (0, 1, 2), whatever the press order was.
    Log expected = {"A.Leave", "A.Up(10,10)b0c1", "A.Up(10,10)b1c1", "A.Up(10,10)b2c1"};
    EXPECT_EQ(mLog, expected);
    EXPECT_EQ(mManager->mPressedWidget, nullptr);
    EXPECT_EQ(mManager->mCaptureButtons, 0);
    EXPECT_EQ(mManager->GetWidgetAt(20, 20), nullptr);
    // GetWidgetAt skips disabled widgets, and GetAnyWidgetAt does not.
    EXPECT_EQ(mManager->GetAnyWidgetAt(20, 20), mA.get());
}

TEST_F(WidgetManagerTest, RemapMouse)
{
    mManager->Resize(TRect<int>(80, 0, 640, 480), TRect<int>(0, 0, 800, 600));
    int x = 400, y = 300;
    mManager->RemapMouse(x, y);
    EXPECT_EQ(x, 400);
    // The numbers fit a mapping of the 800x600 rectangle onto the 640x480 one at x 80: 80 + 400 *
    // 640 / 800 = 400 and 300 * 480 / 600 = 240.
    EXPECT_EQ(y, 240);
    EXPECT_EQ(mManager->mWidth, 800);
    EXPECT_EQ(mManager->mHeight, 480);
}

TEST(WidgetManager, RemapMouseBeforeResizeIsTheIdentity)
{
    gmtest::HeadlessApp app;
    WidgetManager manager(&app);
    int x = 123, y = -7;
    manager.RemapMouse(x, y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, -7);
}

// ---- Modality ----
TEST_F(WidgetManagerTest, ModalWidgetBlocksMouseAndFocusBelowItAndGivesFocusBack)
{
    mManager->SetFocus(mA.get());
    mManager->MouseMove(20, 20);
    mLog.clear();
    mManager->AddBaseModal(mB.get());
    // Widgets below the modal one lose both hover and focus as soon as it is added.
    Log onAdd = {"A.Leave", "A.LostFocus"};
    EXPECT_EQ(mLog, onAdd);
    mLog.clear();
    mManager->MouseDown(20, 20, 1);
    mManager->MouseUp(20, 20, 1);
    // Presses on A, which is below the modal widget, reach nothing.
    EXPECT_TRUE(mLog.empty());
    mManager->RemoveBaseModal(mB.get());
    // Removing the last modal restores the focus held before it, with a GotFocus.
    EXPECT_EQ(mManager->mFocusWidget, mA.get());
    EXPECT_EQ(mLog.back(), "A.GotFocus");
    EXPECT_EQ(mManager->mModalWidget, nullptr);
}

TEST_F(WidgetManagerTest, FocusTakenDuringModalityIsNotReplaced)
{
    mManager->SetFocus(mA.get());
    mManager->AddBaseModal(mB.get());
    mManager->SetFocus(mB.get());
    mManager->RemoveBaseModal(mB.get());
    // Focus given while the modal was active is kept when it is removed.
    EXPECT_EQ(mManager->mFocusWidget, mB.get());
}

TEST_F(WidgetManagerTest, NestedModalsUnwindOnlyFromTheTop)
{
    RecordingWidget inner(&mLog, "C", 400, 10, 50, 50);
    mManager->AddWidget(&inner);
    mManager->AddBaseModal(mB.get());
    mManager->AddBaseModal(&inner);
    // Only the newest modal entry can be removed; an older one is ignored.
    mManager->RemoveBaseModal(mB.get()); // not the newest: nothing
    EXPECT_EQ(mManager->mModalWidget, &inner);
    mManager->RemoveBaseModal(&inner);
    EXPECT_EQ(mManager->mModalWidget, mB.get());
    mManager->RemoveBaseModal(mB.get());
    EXPECT_EQ(mManager->mModalWidget, nullptr);
    EXPECT_TRUE(mManager->mPreModalInfoList.empty());
    mManager->RemoveWidget(&inner);
}

TEST_F(WidgetManagerTest, RemovedPreviousModalWidgetUnwindsBothEntries)
{
    RecordingWidget inner(&mLog, "C", 400, 10, 50, 50);
    mManager->AddWidget(&inner);
    mManager->AddBaseModal(mB.get());
    mManager->AddBaseModal(&inner);
    mManager->RemoveWidget(mB.get());
    mManager->RemoveBaseModal(&inner);
    // B left the manager while it was an older modal entry, so removing the inner one also drops
    // B's entry, leaving no modal.
    EXPECT_EQ(mManager->mModalWidget, nullptr);
    EXPECT_TRUE(mManager->mPreModalInfoList.empty());
    mManager->RemoveWidget(&inner);
}

TEST_F(WidgetManagerTest, RemoveBaseModalOnEmptyStackChangesNothing)
{
    mManager->RemoveBaseModal(mA.get());
    EXPECT_EQ(mManager->mModalWidget, nullptr);
}

TEST_F(WidgetManagerTest, WidgetsBelowTheModalWidgetKeepUpdating)
{
    mManager->AddBaseModal(mB.get());
    mManager->UpdateFrame();
    // By default, widgets below the modal one keep updating.
    Log expected = {"A.Update", "B.Update"};
    EXPECT_EQ(mLog, expected);
    mLog.clear();
    FlagsMod freeze;
    freeze.mRemoveFlags = WF_UPDATE | WF_ALLOW_MOUSE | WF_ALLOW_FOCUS;
    mManager->RemoveBaseModal(mB.get());
    // With these flags removed from the widgets below, only B updates, in both the tick and the
    // float update.
    mManager->AddBaseModal(mB.get(), freeze);
    mManager->UpdateFrame();
    mManager->UpdateFrameF(0.5f);
    Log frozen = {"B.Update", "B.UpdateF"};
    EXPECT_EQ(mLog, frozen);
}

// ---- Update walk ----
class SelfRemovingWidget : public RecordingWidget
{
public:
    using RecordingWidget::RecordingWidget;
    void Update() override
    {
        RecordingWidget::Update();
        // Removing itself during its own Update tests that the walk stays correct.
        mParent->RemoveWidget(this);
    }
};

TEST_F(WidgetManagerTest, RemovingTheUpdatingWidgetNeitherSkipsNorRepeats)
{
    SelfRemovingWidget middle(&mLog, "M", 0, 0, 1, 1);
    mManager->RemoveWidget(mB.get());
    mManager->AddWidget(&middle);
    mManager->AddWidget(mB.get());
    mLog.clear();
    mManager->UpdateFrame();
    // The walk goes on to B after M removes itself: B is neither skipped nor updated twice.
    Log expected = {"A.Update", "M.Update", "B.Update"};
    EXPECT_EQ(mLog, expected);
    EXPECT_FALSE(mManager->HasWidget(&middle));
}

TEST_F(WidgetManagerTest, UpdateRunsOncePerTickUpdateFEveryCall)
{
    mManager->UpdateFrame();
    ModalFlags again{61, 61, true};
    // A second walk to A in the same tick must not run Update again.
    mA->UpdateAll(&again); // reached a second time in the same tick
    mManager->UpdateFrameF(0.25f);
    mManager->UpdateFrameF(0.5f);
    int updates = 0, updatesF = 0;
    for (const std::string& line : mLog)
    {
        updates += line == "A.Update";
        updatesF += line == "A.UpdateF";
    }
    EXPECT_EQ(updates, 1);
    // Update runs once per tick, while UpdateF runs on each of the two calls.
    EXPECT_EQ(updatesF, 2);
}

// ---- Screen drawing ----
TEST_F(WidgetManagerTest, DrawScreenRedrawsOnlyDirtyTopLevelWidgets)
{
    MemoryImage screen(&mApp);
    screen.Create(800, 600);
    mManager->mImage = &screen;
    // Each widget starts dirty after being added, so the first draw paints both red and returns
    // true; the next draw has nothing to do and returns false.
    EXPECT_TRUE(mManager->DrawScreen()); // both were dirty after being added
    EXPECT_EQ(screen.GetBits()[20 * 800 + 20], 0xFFFF0000u);
    EXPECT_EQ(screen.GetBits()[20 * 800 + 220], 0xFFFF0000u);
    EXPECT_FALSE(mManager->DrawScreen());

    mA->mFill = Color(0, 255, 0, 255);
    mB->mFill = Color(0, 0, 255, 255);
    mB->MarkDirty();
    mLog.clear();
    EXPECT_TRUE(mManager->DrawScreen());
    Log expected = {"B.Draw"};
    EXPECT_EQ(mLog, expected);
    EXPECT_EQ(screen.GetBits()[20 * 800 + 20], 0xFFFF0000u);  // A untouched
    EXPECT_EQ(screen.GetBits()[20 * 800 + 220], 0xFF0000FFu); // B redrawn
    // Pixels outside every widget keep the image's initial 0.
    EXPECT_EQ(screen.GetBits()[5 * 800 + 5], 0u);             // outside every widget
    mManager->mImage = nullptr;
}

TEST_F(WidgetManagerTest, DirtyTopLevelWidgetIsDrawnWholeWithItsChildren)
{
    MemoryImage screen(&mApp);
    screen.Create(800, 600);
    mManager->mImage = &screen;
    RecordingWidget child(&mLog, "AC", 10, 10, 20, 20);
    child.mFill = Color(255, 255, 0, 255);
    mA->AddWidget(&child);
    mManager->DrawScreen();
    mLog.clear();
    child.MarkDirty();
    mManager->DrawScreen();
    // Dirtying a child redraws its top-level ancestor whole: A first, then the child.
    Log expected = {"A.Draw", "AC.Draw"};
    EXPECT_EQ(mLog, expected);
    // The child's 10,10 offset inside A at 10,10 places it at 20..40, so 25,25 is yellow and 15,15
    // is still A's red.
    EXPECT_EQ(screen.GetBits()[25 * 800 + 25], 0xFFFFFF00u); // child at A's (10, 10) + (10, 10)
    EXPECT_EQ(screen.GetBits()[15 * 800 + 15], 0xFFFF0000u);
    mA->RemoveWidget(&child);
    mManager->mImage = nullptr;
}

TEST_F(WidgetManagerTest, OverlaysAreDrawnAfterTheTreeLowestPriorityFirst)
{
    MemoryImage screen(&mApp);
    screen.Create(800, 600);
    mManager->mImage = &screen;
    RecordingWidget c(&mLog, "C", 400, 10, 10, 10);
    mManager->AddWidget(&c);
    mA->mOverlayPriority = 5;
    mB->mOverlayPriority = 1;
    c.mOverlayPriority = 5;
    mLog.clear();
    mManager->DrawScreen();
    // Overlays are drawn after the whole tree, lowest priority first; A and C share priority 5 and
    // keep the order they were deferred in.
    Log expected = {"A.Draw", "B.Draw", "C.Draw", "B.Overlay1", "A.Overlay5", "C.Overlay5"};
    EXPECT_EQ(mLog, expected);
    mManager->RemoveWidget(&c);
    mManager->mImage = nullptr;
}

TEST_F(WidgetManagerTest, OverlayIsDrawnBeforeTheFirstLaterContainerOfHigherPriority)
{
    MemoryImage screen(&mApp);
    screen.Create(800, 600);
    mManager->mImage = &screen;
    RecordingWidget c(&mLog, "C", 400, 10, 10, 10);
    mManager->AddWidget(&c);
    mA->mOverlayPriority = 1;
    mB->mPriority = 1;
    c.mPriority = 2;
    mLog.clear();
    mManager->DrawScreen();
    // A's priority-1 overlay is flushed just before C, the first later container with a higher
    // priority (2). B has equal priority and draws before it.
    Log expected = {"A.Draw", "B.Draw", "A.Overlay1", "C.Draw"};
    EXPECT_EQ(mLog, expected);
    mManager->RemoveWidget(&c);
    mManager->mImage = nullptr;
}
} // namespace
