/*
 * Drives EditWidget through the widget manager's key and character events. It covers typing and
 * undo, caret and selection movement, length and pixel limits, refused text and Return. It also
 * covers password display, caret placement by mouse, double-click word selection, scrolling, and
 * clipboard copy and paste. The fixture gives the widget a fixed-width font, a 200 by 20 rect and
 * keyboard focus, and its helpers turn a string or key code into the events the manager would get.
 * Two tests build their own widget outside the fixture, for the font-less case and the
 * very-wide-font case.
 */
#include <gtest/gtest.h>

#include "widgets/EditListener.h"
#include "widgets/EditWidget.h"
#include "HeadlessApp.h"
#include "PlatformVideo.h"
#include "StockWidgetTestUtil.h"
#include "widgets/WidgetManager.h"

using namespace Vexa;

namespace
{
// Records the text reported on Return and refuses any text containing '!', which
// LimitsAndRefusedText relies on.
class RecordingEditListener : public EditListener
{
public:
    void EditWidgetText(int id, const std::string& text) override { mEntered.push_back(text); }
    bool AllowText(int, const std::string& text) override { return text.find('!') == std::string::npos; }
    std::vector<std::string> mEntered;
};

class EditWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mEdit.SetFont(&mFont);
        mEdit.Resize(0, 0, 200, 20);
        mApp.mWidgetManager->AddWidget(&mEdit);
        // Focus sends the manager's key events to this widget.
        mApp.mWidgetManager->SetFocus(&mEdit);
    }
    void TearDown() override { mApp.mWidgetManager->RemoveWidget(&mEdit); }

    // Sends one KeyChar per character, with no key down or key up around it.
    void Type(const std::string& text)
    {
        for (char c : text)
            mApp.mWidgetManager->KeyChar(c);
    }
    void Key(KeyCode key)
    {
        mApp.mWidgetManager->KeyDown(key);
        mApp.mWidgetManager->KeyUp(key);
    }
    void WithHeld(KeyCode modifier, KeyCode key)
    {
        mApp.mWidgetManager->KeyDown(modifier);
        Key(key);
        mApp.mWidgetManager->KeyUp(modifier);
    }
    // The menu shortcuts used in these tests are 'z' for undo, 'c' for copy and 'v' for paste.
    void Menu(char c)
    {
        mApp.mWidgetManager->KeyDown(KEYCODE_MENU);
        mApp.mWidgetManager->KeyChar(c);
        mApp.mWidgetManager->KeyUp(KEYCODE_MENU);
    }

    gmtest::HeadlessApp mApp;
    gmtest::FixedFont mFont;
    RecordingEditListener mListener;
    EditWidget mEdit{7, &mListener};
};

TEST_F(EditWidgetTest, TypingIsOneUndoStepAndUndoRedoes)
{
    Type("abc");
    EXPECT_EQ(mEdit.mText, "abc");
    EXPECT_EQ(mEdit.mCaretPos, 3);
    // The three typed characters undo as one step, back to empty, and a second undo brings them
    // back.
    Menu('z');
    EXPECT_EQ(mEdit.mText, "");
    Menu('z');
    EXPECT_EQ(mEdit.mText, "abc");
}

TEST_F(EditWidgetTest, KeyScripts)
{
    // An anchor of -1 means no selection. KEYCODE_UNKNOWN in the modifier slot means a plain key
    // press.
    struct Case
    {
        const char* name;
        std::string start;
        std::vector<std::pair<KeyCode, KeyCode>> keys; // modifier (0 none), key
        std::string text;
        int caret;
        int anchor;
    } cases[] = {
        {"backspace at 0",
         "abc",
         {{KEYCODE_UNKNOWN, KEYCODE_HOME}, {KEYCODE_UNKNOWN, KEYCODE_BACK}},
         "abc",
         0,
         -1},
        {"backspace", "abc", {{KEYCODE_UNKNOWN, KEYCODE_END}, {KEYCODE_UNKNOWN, KEYCODE_BACK}}, "ab", 2, -1},
        {"delete", "abc", {{KEYCODE_UNKNOWN, KEYCODE_HOME}, {KEYCODE_UNKNOWN, KEYCODE_DELETE}}, "bc", 0, -1},
        {"whole text selected by SetText, backspace", "abc", {{KEYCODE_UNKNOWN, KEYCODE_BACK}}, "", 0, -1},
        {"shift home selects",
         "abc",
         {{KEYCODE_UNKNOWN, KEYCODE_END}, {KEYCODE_SHIFT, KEYCODE_HOME}},
         "abc",
         0,
         3},
        {"left collapses to the smaller end",
         "abc",
         {{KEYCODE_UNKNOWN, KEYCODE_END}, {KEYCODE_SHIFT, KEYCODE_HOME}, {KEYCODE_UNKNOWN, KEYCODE_LEFT}},
         "abc",
         0,
         -1},
        {"control left to word start",
         "foo bar_1 baz",
         {{KEYCODE_UNKNOWN, KEYCODE_END}, {KEYCODE_CONTROL, KEYCODE_LEFT}, {KEYCODE_CONTROL, KEYCODE_LEFT}},
         "foo bar_1 baz",
         4,
         -1},
        {"control right to next word",
         "foo bar baz",
         {{KEYCODE_UNKNOWN, KEYCODE_HOME}, {KEYCODE_CONTROL, KEYCODE_RIGHT}},
         "foo bar baz",
         4,
         -1},
        {"shift right extends",
         "abcd",
         {{KEYCODE_UNKNOWN, KEYCODE_HOME}, {KEYCODE_SHIFT, KEYCODE_RIGHT}, {KEYCODE_SHIFT, KEYCODE_RIGHT}},
         "abcd",
         2,
         0},
    };
    // In "foo bar_1 baz", control left from 13 stops at 10 and then at 4, so the underscore and
    // digit count as part of the word. Shift right twice from 0 leaves the caret at 2 with the
    // anchor at 0.
    for (const Case& c : cases)
    {
        // SetText with only the text selects all of it, as the backspace case that empties the
        // field shows. So each case first moves the caret with Home or End, unless that selection
        // is what it tests.
        mEdit.SetText(c.start);
        for (auto [modifier, key] : c.keys)
        {
            if (modifier != KEYCODE_UNKNOWN)
                WithHeld(modifier, key);
            else
                Key(key);
        }
        EXPECT_EQ(mEdit.mText, c.text) << c.name;
        EXPECT_EQ(mEdit.mCaretPos, c.caret) << c.name;
        EXPECT_EQ(mEdit.mAnchorPos, c.anchor) << c.name;
    }
}

TEST_F(EditWidgetTest, LimitsAndRefusedText)
{
    // Five characters are allowed, so "fgh" is dropped.
    mEdit.mMaxChars = 5;
    Type("abcdefgh");
    EXPECT_EQ(mEdit.mText, "abcde");
    mEdit.mMaxChars = -1;
    // With 10-pixel characters, 60 pixels hold six, so only "x" fits after "abcde".
    mEdit.mMaxPixels = 60;
    Type("xyz");
    EXPECT_EQ(mEdit.mText, "abcdex");
    mEdit.mMaxPixels = -1;
    mEdit.SetText("keep", false);
    const int caret = mEdit.mCaretPos, anchor = mEdit.mAnchorPos;
    // AllowText refuses '!', and text, caret and anchor are all expected to stay as they were.
    Type("!");
    EXPECT_EQ(mEdit.mText, "keep");
    EXPECT_EQ(mEdit.mCaretPos, caret);
    EXPECT_EQ(mEdit.mAnchorPos, anchor);
    Type(std::string(1, '\x07')); // control character: refused, selection kept
    EXPECT_EQ(mEdit.mAnchorPos, anchor);
}

TEST_F(EditWidgetTest, ReturnReportsTheTextAndLettersComeOnlyAsCharacters)
{
    Type("hi");
    Key(KEYCODE_RETURN);
    // A key down with a letter's code inserts nothing; letters are expected only through KeyChar.
    Key(static_cast<KeyCode>('Q'));
    EXPECT_EQ(mListener.mEntered, std::vector<std::string>{"hi"});
    EXPECT_EQ(mEdit.mText, "hi");
}

TEST_F(EditWidgetTest, PasswordDisplayAndCaretPlacementByMouse)
{
    mEdit.mPasswordChar = '*';
    mEdit.SetText("secret");
    // Each character is shown as the password character, six of them for "secret".
    EXPECT_EQ(mEdit.GetDisplayString(), "******");
    // Characters are 10 wide: a click lands before character i + 1 once x >= (10i + 10i + 10) / 2 + 5.
    EXPECT_EQ(mEdit.GetCharAt(0, 0), 0);
    EXPECT_EQ(mEdit.GetCharAt(10, 0), 1);
    EXPECT_EQ(mEdit.GetCharAt(19, 0), 1);
    EXPECT_EQ(mEdit.GetCharAt(20, 0), 2);
    // Any x past the end of the text gives the text length, 6.
    EXPECT_EQ(mEdit.GetCharAt(500, 0), 6);
}

TEST_F(EditWidgetTest, DoubleClickSelectsTheWord)
{
    mEdit.SetText("one two three");
    // x 45 falls inside "two", characters 4 to 6. The second press, with count 2, selects that
    // word, with the anchor at its start and the caret just past its end.
    mApp.mWidgetManager->MouseDown(45, 5, 1);
    mApp.mWidgetManager->MouseUp(45, 5, 1);
    mApp.mWidgetManager->MouseDown(45, 5, 2);
    mApp.mWidgetManager->MouseUp(45, 5, 1);
    EXPECT_EQ(mEdit.mAnchorPos, 4);
    EXPECT_EQ(mEdit.mCaretPos, 7);
}

TEST_F(EditWidgetTest, ScrollingKeepsTheCaretInView)
{
    mEdit.Resize(0, 0, 58, 20); // 50 pixels of text room
    Type("abcdefghij");
    // Ten 10-pixel characters need 100 pixels, more than the 50 available, so the view scrolls to
    // keep the caret at the end visible.
    EXPECT_GT(mEdit.mScrollPos, 0);
    Key(KEYCODE_HOME);
    EXPECT_EQ(mEdit.mScrollPos, 0);
}

TEST(EditWidget, CharacterAsWideAsTheFieldStopsScrolling)
{
    gmtest::HeadlessApp app;
    gmtest::FixedFont wide(40);
    EditListener listener;
    EditWidget edit(1, &listener);
    edit.SetFont(&wide);
    edit.Resize(0, 0, 40, 20);
    edit.SetText("W", false); // would loop for ever when the scroll position cannot move on
    // ProcessKey is called directly, with 0 for the modifier state, because this widget is not in
    // a manager.
    edit.ProcessKey(KEYCODE_END, 0);
    EXPECT_EQ(edit.mScrollPos, 0);
}

TEST(EditWidget, TypingBeforeTheFirstDrawMakesTheDefaultFont)
{
    gmtest::HeadlessApp app;
    EditListener listener;
    EditWidget edit(1, &listener);
    edit.Resize(0, 0, 100, 20);
    // No font was set and nothing was drawn, so handling the character has to make the default
    // font itself.
    edit.KeyChar('a');
    ASSERT_NE(edit.mFont, nullptr);
    EXPECT_EQ(edit.mText, "a");
}

TEST_F(EditWidgetTest, CopyAndPasteThroughTheClipboard)
{
    // Skipped when the video subsystem cannot start, because the clipboard calls depend on it.
    if (!Platform::InitVideo())
        GTEST_SKIP() << "no video subsystem";
    mEdit.SetText("abcdefg");
    mEdit.mCaretPos = 5;
    // Anchor 2 and caret 5 select characters 2 to 4, "cde"; copying leaves the text unchanged.
    mEdit.mAnchorPos = 2;
    Menu('c');
    EXPECT_EQ(mApp.GetClipboard(), "cde");
    EXPECT_EQ(mEdit.mText, "abcdefg");
    mApp.CopyToClipboard("XY\nsecond line");
    Key(KEYCODE_END);
    // Only the clipboard text before the newline is pasted.
    Menu('v');
    EXPECT_EQ(mEdit.mText, "abcdefgXY");
    mEdit.mMaxChars = 5;
    mEdit.SetText("");
    mApp.CopyToClipboard("0123456789");
    // The paste is cut to mMaxChars, which keeps "01234".
    Menu('v');
    EXPECT_EQ(mEdit.mText, "01234");
}
} // namespace
