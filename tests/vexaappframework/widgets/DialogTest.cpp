/*
 * Tests the Dialog widget: where its button row lands in each button mode, its default labels and
 * colours, and its preferred height. It also covers how a button click sets the result and reaches
 * the listener, how dragging is clamped to the screen, when WaitForResult returns, and what the
 * dialog draws. Each test makes its own HeadlessApp before any dialog, and tests that add a dialog
 * to the manager remove it before returning.
 */
#include <gtest/gtest.h>

#include "display/DDImage.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"
#include "widgets/DialogListener.h"
#include "HeadlessApp.h"
#include "StockWidgetTestUtil.h"
#include "widgets/WidgetManager.h"

using namespace Vexa;

namespace
{
// Records each notification as "press <dialog> <button>" or "depress <dialog> <button>".
class RecordingDialogListener : public DialogListener
{
public:
    void DialogButtonPress(int dialogId, int buttonId) override
    {
        mCalls.push_back("press " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    void DialogButtonDepress(int dialogId, int buttonId) override
    {
        mCalls.push_back("depress " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    std::vector<std::string> mCalls;
};

TEST(Dialog, ButtonRowLayout)
{
    gmtest::HeadlessApp app;
    // Rects are x, y, width, height, in the same order as the Resize arguments.
    struct Case
    {
        int mode;
        int sideInset;
        TRect<int> yes;
        TRect<int> no;
    } cases[] = {
        {BUTTONS_OK_CANCEL, 0, TRect<int>(124, 202, 122, 24), TRect<int>(254, 202, 122, 24)},
        {BUTTONS_YES_NO, 10, TRect<int>(134, 202, 112, 24), TRect<int>(254, 202, 112, 24)},
        {BUTTONS_FOOTER, 10, TRect<int>(124, 202, 252, 24), TRect<int>()},
    };
    for (const Case& c : cases)
    {
        Dialog dialog(nullptr, nullptr, 5, true, "Header", "Lines", "Footer", c.mode);
        dialog.mButtonSideInset = c.sideInset;
        // With the dialog at (100, 50) and 300 by 200, the row sits 24 pixels in from the left,
        // right and bottom. So y = 50 + 200 - 24 - 24 = 202, OK starts at 124, Cancel ends at 254
        // + 122 = 376, and 8 pixels separate them. A side inset of 10 moves only the outer edges,
        // so each button loses 10 of width and Cancel still starts at 254.
        dialog.Resize(100, 50, 300, 200);
        ASSERT_NE(dialog.mYesButton, nullptr);
        EXPECT_EQ(dialog.mYesButton->GetRect(), c.yes) << c.mode;
        // The footer mode makes a single button spanning the whole 252-pixel row and no second
        // button.
        if (c.mode != BUTTONS_FOOTER)
            EXPECT_EQ(dialog.mNoButton->GetRect(), c.no) << c.mode;
        else
            EXPECT_EQ(dialog.mNoButton, nullptr);
    }
    // Mode 0 makes no buttons at all.
    Dialog none(nullptr, nullptr, 5, true, "H", "L", "F", 0);
    EXPECT_EQ(none.mYesButton, nullptr);
    EXPECT_EQ(none.mNoButton, nullptr);
}

TEST(Dialog, LabelsColoursAndPreferredHeight)
{
    gmtest::HeadlessApp app;
    Dialog yesNo(nullptr, nullptr, 1, false, "", "", "", BUTTONS_YES_NO);
    EXPECT_EQ(yesNo.mYesButton->mLabel, "YES");
    EXPECT_EQ(yesNo.mNoButton->mLabel, "NO");
    EXPECT_EQ(yesNo.GetColor(DIALOG_COLOR_BUTTON_TEXT), Color(0, 0, 0, 255)); // no button image
    // Setting the colour on the dialog is expected to reach the text colour of both buttons.
    yesNo.SetColor(DIALOG_COLOR_BUTTON_TEXT, Color(1, 2, 3, 255));
    EXPECT_EQ(yesNo.mYesButton->GetColor(BUTTON_COLOR_TEXT), Color(1, 2, 3, 255));
    EXPECT_EQ(yesNo.mNoButton->GetColor(BUTTON_COLOR_TEXT), Color(1, 2, 3, 255));

    gmtest::FixedFont font;
    // Buttons only: insets 48, gap-less button row 24 + 8.
    EXPECT_EQ(yesNo.GetPreferredHeight(300), 48 + 24 + 8);
    Dialog footer(nullptr, nullptr, 1, false, "Head", "", "Foot", BUTTONS_FOOTER);
    footer.SetHeaderFont(&font);
    // Header 10, footer not counted in mode 3, button row 8 + 24 + 8.
    EXPECT_EQ(footer.GetPreferredHeight(300), 48 + 10 + 8 + 24 + 8);
    Dialog text(nullptr, nullptr, 1, false, "", "one", "", 0);
    text.SetHeaderFont(&font);
    text.SetLinesFont(&font);
    // No header: no header gap before the lines; one line of height 10.
    EXPECT_EQ(text.GetPreferredHeight(300), 48 + 10);
}

TEST(Dialog, ClickingNoRecordsTheResultAndTellsTheListener)
{
    gmtest::HeadlessApp app;
    WidgetManager* manager = app.mWidgetManager;
    manager->Resize(TRect<int>(0, 0, 800, 600), TRect<int>(0, 0, 800, 600));
    RecordingDialogListener listener;
    // The dialog id 9 and the Cancel button id 1001 both appear in the recorded calls.
    Dialog dialog(nullptr, nullptr, 9, true, "H", "L", "", BUTTONS_OK_CANCEL);
    dialog.mDialogListener = &listener;
    manager->AddWidget(&dialog);
    dialog.Resize(100, 100, 300, 200);
    EXPECT_TRUE(manager->HasWidget(dialog.mNoButton)); // the buttons are top-level widgets
    const TRect<int> no = dialog.mNoButton->GetRect();
    // The move first puts the pointer over the No button, as a real click would, before the press.
    manager->MouseMove(no.mX + 5, no.mY + 5);
    manager->MouseDown(no.mX + 5, no.mY + 5, 1);
    // 0x7fffffff is what mResult holds while no button has been released; the press alone leaves
    // it unchanged.
    EXPECT_EQ(dialog.mResult, 0x7fffffff);
    manager->MouseUp(no.mX + 5, no.mY + 5, 1);
    EXPECT_EQ(dialog.mResult, Dialog::ID_CANCEL);
    EXPECT_EQ(listener.mCalls, (std::vector<std::string>{"press 9 1001", "depress 9 1001"}));
    manager->RemoveWidget(&dialog);
    // Removing the dialog also takes its buttons out of the manager.
    EXPECT_FALSE(manager->HasWidget(dialog.mNoButton));
}

TEST(Dialog, DraggingIsClampedToTheScreen)
{
    gmtest::HeadlessApp app;
    WidgetManager* manager = app.mWidgetManager;
    manager->Resize(TRect<int>(0, 0, 800, 600), TRect<int>(0, 0, 800, 600));
    Dialog dialog(nullptr, nullptr, 9, false, "H", "L", "", 0);
    manager->AddWidget(&dialog);
    dialog.Resize(100, 100, 300, 200);
    // The press at (150, 150) grabs the dialog 50 pixels from its left edge.
    manager->MouseDown(150, 150, 1);
    manager->MouseMove(-500, 150);
    // Dragging far left stops the dialog at x = -8, and the grab offset is pulled in to 8, so the
    // pointer sits at x 0. Dragging far right stops at 800 - 300 + 8 = 508 with the offset at 291,
    // so the pointer sits at x 799, the last screen column.
    EXPECT_EQ(dialog.mX, -8);
    EXPECT_EQ(dialog.mGrabX, 8);
    manager->MouseMove(5000, 150);
    EXPECT_EQ(dialog.mX, 800 - 300 + 8);
    EXPECT_EQ(dialog.mGrabX, 300 - 9);
    manager->MouseUp(5000, 150, 1);
    EXPECT_FALSE(dialog.mDragging);
    manager->MouseDown(600, 150, 2); // a double click starts no drag
    EXPECT_FALSE(dialog.mDragging);
    manager->MouseUp(600, 150, 1);
    manager->RemoveWidget(&dialog);
}

TEST(Dialog, WaitForResultStopsWhenTheDialogLeavesTheManager)
{
    gmtest::HeadlessApp app;
    Dialog dialog(nullptr, nullptr, 9, false, "H", "L", "", 0);
    // 0x7fffffff again means no result yet.
    EXPECT_EQ(dialog.WaitForResult(false), 0x7fffffff); // never in a manager: one step only
    dialog.mResult = Dialog::ID_OK;
    app.mWidgetManager->AddWidget(&dialog);
    // Once the dialog is in the manager with mResult already set, the wait returns that result.
    EXPECT_EQ(dialog.WaitForResult(false), Dialog::ID_OK);
    app.mWidgetManager->RemoveWidget(&dialog);
}

TEST(Dialog, DrawsItsFrameAndTextIntoADisplayImage)
{
    gmtest::HeadlessApp app;
    WidgetManager* manager = app.mWidgetManager;
    manager->Resize(TRect<int>(0, 0, 800, 600), TRect<int>(0, 0, 800, 600));
    DDImage screen(app.mDDInterface);
    screen.Create(800, 600);
    manager->mImage = &screen;
    Dialog dialog(nullptr, nullptr, 9, true, "Header", "Some lines of text", "", BUTTONS_OK_CANCEL);
    manager->AddWidget(&dialog);
    dialog.Resize(100, 100, 300, 200);
    EXPECT_TRUE(manager->DrawScreen());
    const uint32_t* bits = screen.GetBits();
    // Pixels are read as bits[y * 800 + x] in screen coordinates, offset from the dialog's corner
    // at (100, 100).
    EXPECT_EQ(bits[112 * 800 + 150], 0xFFFFFFFFu); // outline at (12, 12)
    EXPECT_EQ(bits[150 * 800 + 120], 0xFF505050u); // frame fill
    int yellow = 0;                                // the body lines are drawn in colour 1
    for (int y = 140; y < 200; y++)
        for (int x = 120; x < 380; x++)
        {
            const uint32_t p = bits[y * 800 + x];
            // A pixel counts as yellow when red and green are above 0xF0 and blue is below 0x30.
            // Red is read from bits 16 to 23, green from 8 to 15 and blue from 0 to 7.
            yellow += ((p >> 16) & 0xFF) > 0xF0 && ((p >> 8) & 0xFF) > 0xF0 && (p & 0xFF) < 0x30;
        }
    // More than 10 such pixels in the body area shows that text was drawn there, without depending
    // on exact glyph shapes.
    EXPECT_GT(yellow, 10);
    manager->mImage = nullptr;
    manager->RemoveWidget(&dialog);
}
} // namespace
