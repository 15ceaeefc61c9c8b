// EditWidget: key processing, clipboard, undo, limits, caret placement, scrolling and drawing.
#include "widgets/EditWidget.h"

#include <algorithm>
#include <cstdlib>

#include "widgets/EditListener.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "resources/SysFont.h"
#include "app/VexaAppBase.h"
#include "widgets/WidgetManager.h"

namespace Vexa
{
// Implements the single-line text field. KeyDown and KeyChar feed ProcessKey, which edits mText
// around the caret and a selection anchor (-1 for none), enforces the character and pixel limits,
// asks the listener to accept the new text and keeps one undo snapshot. FocusCursor moves
// mScrollPos so the caret stays visible, and the mouse handlers map pixel positions to character
// indices through GetCharAt. Draw renders the text twice, plainly and then clipped to the caret or
// selection span. Password mode draws and copies a mask of equal length.
int gEditWidgetColors[][3] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mEditListener(listener)
{
    SetColors(gEditWidgetColors, NUM_EDIT_COLORS);
}

EditWidget::~EditWidget()
{
    delete mFont;
    ClearWidthCheckFonts();
}

// Key handling and drawing call this first, so a field with no font set gets a default one that it
// owns.
void EditWidget::EnsureFont()
{
    if (mFont == nullptr)
        mFont = new SysFont(GetApp(), "Arial Unicode MS", 10, 0, false, false, false);
}

// ---- Text and fonts ----
void EditWidget::SetText(const std::string& text, bool leftPosToZero)
{
    mText = text;
    // The caret moves to the end. A true argument scrolls to the start; otherwise the view scrolls
    // in big steps to show the caret.
    mCaretPos = static_cast<int>(mText.size());
    mAnchorPos = 0;
    if (leftPosToZero)
        mScrollPos = 0;
    else
        FocusCursor(true);
    MarkDirty();
}

void EditWidget::SetFont(Font* font, Font* widthCheckFont)
{
    delete mFont;
    mFont = font->Duplicate();
    ClearWidthCheckFonts();
    if (widthCheckFont != nullptr)
        AddWidthCheckFont(widthCheckFont, -1);
}

void EditWidget::AddWidthCheckFont(Font* font, int maxPixels)
{
    WidthCheck check;
    // Each check holds its own duplicate, freed by ClearWidthCheckFonts. A width of -1, as used by
    // SetFont, means fall back to mMaxPixels.
    check.mFont = font->Duplicate();
    check.mMaxWidth = maxPixels;
    mWidthChecks.push_back(check);
}

void EditWidget::ClearWidthCheckFonts()
{
    for (WidthCheck& check : mWidthChecks)
        delete check.mFont;
    mWidthChecks.clear();
}

std::string& EditWidget::GetDisplayString()
{
    if (mPasswordChar == 0)
        return mText;
    // The mask is rebuilt only when its length differs from the text. For example, five characters
    // give five copies of mPasswordChar.
    if (mPasswordDisplay.size() != mText.size())
        mPasswordDisplay.assign(mText.size(), mPasswordChar);
    return mPasswordDisplay;
}

int EditWidget::DisplayWidth(int from, int to)
{
    if (mFont == nullptr || to <= from)
        return 0;
    const std::string& display = GetDisplayString();
    // Both ends are clamped into the display string, so stale caret or scroll positions cannot
    // index past its end.
    from = std::clamp(from, 0, static_cast<int>(display.size()));
    to = std::clamp(to, 0, static_cast<int>(display.size()));
    return mFont->StringWidth(display.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

void EditWidget::EnforceMaxPixels()
{
    // With neither width checks nor a positive mMaxPixels, there is no pixel limit.
    if (mWidthChecks.empty() && mMaxPixels < 1)
        return;
    if (mWidthChecks.empty())
    {
        if (mFont == nullptr)
            return;
        while (!mText.empty() && mFont->StringWidth(mText) > mMaxPixels)
            mText.pop_back();
        return;
    }
    for (WidthCheck& check : mWidthChecks)
    {
        // Each check trims characters from the end until the text fits its own limit, or
        // mMaxPixels when it has none. The text must therefore satisfy every font in turn.
        int limit = check.mMaxWidth;
        if (limit < 1)
            limit = mMaxPixels;
        if (limit < 1)
            continue;
        while (!mText.empty() && check.mFont->StringWidth(mText) > limit)
            mText.pop_back();
    }
}

bool EditWidget::IsPartOfWord(char c)
{
    // Only ASCII letters, digits and the underscore count; these bound word jumps and double-click
    // selection.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// ---- Focus and state ----
void EditWidget::MarkDirty()
{
    // With a background that is not fully opaque, the full repaint path is used instead of the
    // widget's own.
    if (GetColor(EDIT_COLOR_BKG).mAlpha != 255)
        MarkDirtyFull();
    else
        Widget::MarkDirty();
}

void EditWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    // A resize changes the visible width, so the scroll position is adjusted in single-character
    // steps.
    FocusCursor(false);
}

bool EditWidget::WantsFocus()
{
    return true;
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    mCaretVisible = true;
    mBlinkCounter = 0;
    MarkDirty();
}

void EditWidget::LostFocus()
{
    Widget::LostFocus();
    mCaretVisible = false;
    MarkDirty();
}

void EditWidget::MouseEnter()
{
    Widget::MouseEnter();
    SetAppCursor(CURSOR_TEXT);
}

void EditWidget::MouseLeave()
{
    Widget::MouseLeave();
    SetAppCursor(CURSOR_POINTER);
}

void EditWidget::Update()
{
    Widget::Update();
    if (!mHasFocus)
        return;
    // The caret toggles once every mBlinkDelay + 1 updates while focused; with a delay of 40 that
    // is every 41st update.
    if (++mBlinkCounter > mBlinkDelay)
    {
        MarkDirty();
        mBlinkCounter = 0;
        mCaretVisible = !mCaretVisible;
    }
}

// ---- Keys ----
void EditWidget::KeyDown(KeyCode key)
{
    // Letter key codes are not processed here; characters reach ProcessKey through KeyChar with
    // KEYCODE_UNKNOWN instead.
    if ((key < KEYCODE_A || key > KEYCODE_Z) && mEditListener->AllowKey(mId, key))
        ProcessKey(key, 0);
    Widget::KeyDown(key);
}

void EditWidget::KeyChar(char c)
{
    // KEYCODE_UNKNOWN matches none of the key branches, so the character reaches the menu-shortcut
    // checks or the insertion branch.
    ProcessKey(KEYCODE_UNKNOWN, c);
    Widget::KeyChar(c);
}

void EditWidget::ProcessKey(KeyCode key, char c)
{
    // Modifier presses alone change nothing, so they do not clear the selection.
    if (key == KEYCODE_SHIFT || key == KEYCODE_CONTROL)
        return;
    EnsureFont();
    WidgetManager* manager = mWidgetManager;
    const bool shift = manager != nullptr && manager->mKeyDown[KEYCODE_SHIFT];
    const bool control = manager != nullptr && manager->mKeyDown[KEYCODE_CONTROL];
    const bool menu = manager != nullptr && manager->mKeyDown[KEYCODE_MENU];
    VexaAppBase* app = GetApp();

    bool clearSelection = !shift;
    bool snapshot = false;
    // Shift with no selection starts one at the caret before it moves, so the movement extends the
    // selection from there.
    if (shift && mAnchorPos == -1)
        mAnchorPos = mCaretPos;
    // The state is captured after any anchor is set. It serves both for restoring after AllowText
    // refuses and as the undo snapshot.
    const std::string oldText = mText;
    const int oldCaretPos = mCaretPos;
    const int oldAnchorPos = mAnchorPos;
    const int length = static_cast<int>(mText.size());

    // Copy, paste and undo need the menu key with lowercase c, v or z. Any other character with
    // the menu key goes to the insertion branch.
    const bool lower = c == 'c' || c == 'v' || c == 'z';
    if (menu && lower && c == 'c')
    {
        if (HasSelection())
        {
            const int from = std::min(mAnchorPos, mCaretPos);
            const int to = std::max(mAnchorPos, mCaretPos);
            if (app != nullptr)
                app->CopyToClipboard(
                    GetDisplayString().substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
        }
        clearSelection = false;
    }
    else if (menu && lower && c == 'v')
    {
        // With no application, or an empty clipboard, a paste changes nothing.
        const std::string clipboard = app != nullptr ? app->GetClipboard() : std::string();
        if (!clipboard.empty())
        {
            std::string kept;
            // Pasting keeps the first line only and skips characters the font gives no width or
            // the listener refuses. For example, "ab\ncd" pastes "ab".
            for (char ch : clipboard)
            {
                if (ch == '\r' || ch == '\n')
                    break;
                if (mFont->CharWidth(ch) != 0 && mEditListener->AllowChar(mId, ch))
                    kept += ch;
            }
            if (HasSelection())
            {
                const int from = std::min(mAnchorPos, mCaretPos);
                const int to = std::max(mAnchorPos, mCaretPos);
                mText.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
                mCaretPos = from;
                mAnchorPos = -1;
            }
            // The caret is clamped before insertion because it may have been left past the end.
            mText.insert(static_cast<size_t>(std::clamp(mCaretPos, 0, static_cast<int>(mText.size()))), kept);
            mCaretPos += static_cast<int>(kept.size());
            snapshot = true;
        }
    }
    else if (menu && lower && c == 'z')
    {
        // Undo swaps the current and saved states, so pressing it again restores the undone edit.
        // Clearing mLastEditPos makes the next typing start a fresh snapshot.
        mLastEditPos = -1;
        std::swap(mText, mUndoText);
        std::swap(mCaretPos, mUndoCaretPos);
        std::swap(mAnchorPos, mUndoAnchorPos);
        clearSelection = false;
    }
    else if (key == KEYCODE_LEFT)
    {
        if (control)
        {
            // Control-left first skips non-word characters, then word characters. In "foo bar"
            // with the caret at 7, the caret lands at 4, the start of "bar".
            while (mCaretPos > 0 && !IsPartOfWord(mText[static_cast<size_t>(mCaretPos) - 1]))
                mCaretPos--;
            while (mCaretPos > 0 && IsPartOfWord(mText[static_cast<size_t>(mCaretPos) - 1]))
                mCaretPos--;
        }
        else if (!shift && HasSelection())
            mCaretPos = std::min(mAnchorPos, mCaretPos);
        else
            mCaretPos--;
    }
    else if (key == KEYCODE_RIGHT)
    {
        if (control)
        {
            while (mCaretPos < length - 1 && IsPartOfWord(mText[static_cast<size_t>(mCaretPos) + 1]))
                mCaretPos++;
            while (mCaretPos < length - 1 && !IsPartOfWord(mText[static_cast<size_t>(mCaretPos) + 1]))
                mCaretPos++;
        }
        if (!shift && HasSelection())
            mCaretPos = std::max(mAnchorPos, mCaretPos);
        else
            mCaretPos++;
    }
    else if (key == KEYCODE_BACK)
    {
        // Deleting a selection always takes a snapshot; a single deletion may join a run instead.
        if (length > 0)
        {
            if (HasSelection())
            {
                const int from = std::min(mAnchorPos, mCaretPos);
                const int to = std::max(mAnchorPos, mCaretPos);
                mText.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
                mCaretPos = from;
                snapshot = true;
            }
            else
            {
                if (mCaretPos > 0)
                {
                    mText.erase(static_cast<size_t>(mCaretPos) - 1, 1);
                    mCaretPos--;
                }
                mAnchorPos = -1;
                // Consecutive backspaces form one undo step. From caret 5, the first erase leaves
                // the caret at 4 and sets mLastEditPos to 3; the next leaves the caret at 3, which
                // equals mLastEditPos, so no new snapshot is taken.
                if (mCaretPos != mLastEditPos)
                    snapshot = true;
                mLastEditPos = mCaretPos - 1;
            }
        }
    }
    else if (key == KEYCODE_DELETE)
    {
        if (length > 0)
        {
            if (HasSelection())
            {
                const int from = std::min(mAnchorPos, mCaretPos);
                const int to = std::max(mAnchorPos, mCaretPos);
                mText.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
                mCaretPos = from;
                snapshot = true;
            }
            else
            {
                if (mCaretPos < length)
                    mText.erase(static_cast<size_t>(mCaretPos), 1);
                // Repeated Delete at the same caret position leaves mLastEditPos equal to the
                // caret, so a run of deletes is undone as one step.
                if (mCaretPos != mLastEditPos)
                    snapshot = true;
                mLastEditPos = mCaretPos;
            }
        }
    }
    else if (key == KEYCODE_HOME)
        mCaretPos = 0;
    else if (key == KEYCODE_END)
        mCaretPos = length;
    else if (key == KEYCODE_RETURN)
        mEditListener->EditWidgetText(mId, mText);
    else
    {
        // Printable characters start above 31. The upper bound is 127 unless the application
        // allows extended characters, or there is no application, in which case it is 255. The
        // font must also give the character a width.
        const unsigned int uc = static_cast<unsigned char>(c);
        const unsigned int limit = app == nullptr || app->mAllowExtendedChars ? 255 : 127;
        if (uc > 31 && uc <= limit && mFont->StringWidth(std::string(1, c)) > 0 &&
            mEditListener->AllowChar(mId, c))
        {
            if (HasSelection())
            {
                const int from = std::min(mAnchorPos, mCaretPos);
                const int to = std::max(mAnchorPos, mCaretPos);
                mText.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), 1, c);
                mCaretPos = from;
                mAnchorPos = -1;
                snapshot = true;
            }
            else
            {
                mText.insert(static_cast<size_t>(std::clamp(mCaretPos, 0, static_cast<int>(mText.size()))), 1,
                             c);
                // Typing at the position just after the previous insert continues the same undo
                // step. For example, after inserting at 3, mLastEditPos is 3, so the next
                // character at 4 takes no snapshot.
                if (mCaretPos != mLastEditPos + 1)
                    snapshot = true;
                mLastEditPos = mCaretPos;
                mAnchorPos = -1;
            }
            mCaretPos++;
            FocusCursor(false);
        }
        else
            clearSelection = false;
    }

    // Common end of every key.
    if (mMaxChars != -1 && static_cast<int>(mText.size()) > mMaxChars)
        mText.resize(static_cast<size_t>(mMaxChars));
    // Length and pixel limits apply after every key, so a paste or insertion that overflows is cut
    // from the end.
    EnforceMaxPixels();
    // Clamping here keeps the caret valid after arrows, trimming or undo.
    mCaretPos = std::clamp(mCaretPos, 0, static_cast<int>(mText.size()));
    // Moving the caret restarts the blink with the caret shown, so it stays visible while it
    // moves.
    if (mCaretPos != oldCaretPos)
    {
        mBlinkCounter = 0;
        mCaretVisible = true;
    }
    // The scroll catches up in big steps after the edit, so that text moved by trimming or pasting
    // is shown.
    FocusCursor(true);
    // Without shift the selection ends. An empty selection is dropped in any case, so an anchor at
    // the caret never counts.
    if (clearSelection || mAnchorPos == mCaretPos)
        mAnchorPos = -1;
    // A refused text restores the earlier text, caret and anchor, and records no undo snapshot.
    if (!mEditListener->AllowText(mId, mText))
    {
        mText = oldText;
        mCaretPos = oldCaretPos;
        mAnchorPos = oldAnchorPos;
    }
    else if (snapshot)
    {
        mUndoText = oldText;
        mUndoCaretPos = oldCaretPos;
        mUndoAnchorPos = oldAnchorPos;
    }
    MarkDirty();
}

// ---- Caret placement and scrolling ----
// Scrolling right stops once the scroll position no longer moves: a character as wide as the field would
// otherwise keep the loop going for ever.
void EditWidget::FocusCursor(bool bigJump)
{
    // Big jumps move the view 10 characters at a time, small ones 1.
    const int step = bigJump ? 10 : 1;
    while (mCaretPos < mScrollPos)
    {
        mScrollPos = std::max(0, mScrollPos - step);
        MarkDirty();
    }
    if (mFont == nullptr)
        return;
    const int length = static_cast<int>(GetDisplayString().size());
    // Scrolling right continues while the caret's pixel offset from the scroll start reaches the
    // inner width, which excludes 4 pixels of padding on each side.
    while (mWidth - 8 > 0 && DisplayWidth(0, mCaretPos) - DisplayWidth(0, mScrollPos) >= mWidth - 8)
    {
        // The scroll position is capped at length - 1, and the loop stops when it can no longer
        // move.
        const int next = std::min(mScrollPos + step, length - 1);
        if (next == mScrollPos)
            break;
        mScrollPos = next;
        MarkDirty();
    }
}

int EditWidget::GetCharAt(int x, int)
{
    int result = 0;
    if (mFont == nullptr)
        return result;
    const int length = static_cast<int>(GetDisplayString().size());
    for (int i = mScrollPos; i < length; i++)
    {
        // a and b are the left and right edges of character i, measured from the scroll start.
        const int a = DisplayWidth(mScrollPos, i);
        const int b = DisplayWidth(mScrollPos, i + 1);
        // The caret goes after a character once x passes that character's midpoint plus 5 pixels.
        // With 6-pixel characters and no scroll, x = 15 passes 8 and 14 but not 20, so the result
        // is 2.
        if ((a + b) / 2 + 5 <= x)
            result = i + 1;
    }
    return result;
}

void EditWidget::HiliteWord()
{
    // A caret at or past the end selects nothing.
    const int length = static_cast<int>(mText.size());
    if (mCaretPos >= length)
        return;
    // The anchor walks back to the word's start and the caret forward to just past its end. In "ab
    // cd" with the caret at 3, the selection becomes 3 to 5, covering "cd".
    mAnchorPos = mCaretPos;
    while (mAnchorPos > 0 && IsPartOfWord(mText[static_cast<size_t>(mAnchorPos) - 1]))
        mAnchorPos--;
    // The loop looks one character ahead and stops on the word's last character; the following
    // step moves the caret past it.
    while (mCaretPos < length - 1 && IsPartOfWord(mText[static_cast<size_t>(mCaretPos) + 1]))
        mCaretPos++;
    if (mCaretPos < length)
        mCaretPos++;
}

// ---- Mouse ----
void EditWidget::MouseDown(int x, int y, int btnNum, int clickCount)
{
    Widget::MouseDown(x, y, btnNum, clickCount);
    mAnchorPos = -1;
    // A click always clears the selection and places the caret at the clicked character.
    mCaretPos = GetCharAt(x, y);
    // A double click selects the word at once and flags MouseUp to select it again at the release
    // position.
    if (clickCount > 1)
    {
        mDoubleClicked = true;
        HiliteWord();
    }
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseDrag(int x, int y)
{
    Widget::MouseDrag(x, y);
    // The first drag step anchors the selection at the caret placed by the mouse-down.
    if (mAnchorPos == -1)
        mAnchorPos = mCaretPos;
    mCaretPos = GetCharAt(x, y);
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseUp(int x, int y, int btnNum, int clickCount)
{
    Widget::MouseUp(x, y, btnNum, clickCount);
    // A click without a drag leaves anchor and caret equal, which is dropped as no selection.
    if (mAnchorPos == mCaretPos)
        mAnchorPos = -1;
    // The word is chosen again at the release point, so a double click that moves between press
    // and release selects the word under the release.
    if (mDoubleClicked)
    {
        mCaretPos = GetCharAt(x, y);
        mDoubleClicked = false;
        HiliteWord();
    }
    MarkDirty();
}

// ---- Drawing ----
void EditWidget::Draw(Graphics* g)
{
    EnsureFont();
    g->SetColor(GetColor(EDIT_COLOR_BKG));
    g->FillRect(0, 0, mWidth, mHeight);
    const bool showSelection = mHasFocus || mAlwaysShowSelection;
    const std::string& display = GetDisplayString();
    const std::string visible =
        display.substr(static_cast<size_t>(std::clamp(mScrollPos, 0, static_cast<int>(display.size()))));
    const int fontHeight = mFont->GetHeight();
    const int baseline = (mHeight - fontHeight) / 2 + mFont->GetAscent();

    // The first pass draws the visible text in the normal colour, clipped to the area inside 4
    // pixels of padding on each side.
    Graphics* pass1 = g->Create();
    pass1->SetFont(mFont);
    // The clip keeps long text from drawing over the outline drawn at the end.
    pass1->ClipRect(4, 0, mWidth - 8, mHeight);
    pass1->SetColor(GetColor(EDIT_COLOR_TEXT));
    pass1->DrawString(visible, 4, baseline);
    delete pass1;

    Graphics* pass2 = g->Create();
    pass2->SetFont(mFont);
    const int scrollWidth = DisplayWidth(0, mScrollPos);
    // Caret and anchor x positions are measured from the scroll start. The caret adds 6 to allow
    // for the 4-pixel text inset plus 2.
    int caretX = DisplayWidth(0, mCaretPos) - scrollWidth + 6;
    // With no selection, the second pass covers a 2-pixel strip that draws the caret in the
    // highlight colours.
    int otherX = caretX + 2;
    if (HasSelection())
        otherX = DisplayWidth(0, mAnchorPos) - scrollWidth;
    // A hidden caret moves caretX onto otherX, which leaves the strip empty.
    if (!mCaretVisible)
        caretX += 2;
    // Both edges are kept within the inner width, so the highlight never spills past the field.
    caretX = std::clamp(caretX, 0, std::max(0, mWidth - 8));
    otherX = std::clamp(otherX, 0, std::max(0, mWidth - 8));
    // Only the clipped span of the second pass is repainted in highlight colours over the first
    // pass. Without focus or mAlwaysShowSelection, the span is drawn in the normal text colour.
    pass2->ClipRect(std::min(caretX, otherX) + 4, (mHeight - fontHeight) / 2, std::abs(otherX - caretX),
                    fontHeight);
    if (showSelection)
    {
        pass2->SetColor(GetColor(EDIT_COLOR_HILITE));
        pass2->FillRect(0, 0, mWidth, mHeight);
        pass2->SetColor(GetColor(EDIT_COLOR_HILITE_TEXT));
    }
    else
        pass2->SetColor(GetColor(EDIT_COLOR_TEXT));
    pass2->DrawString(visible, 4, baseline);
    delete pass2;

    g->SetColor(GetColor(EDIT_COLOR_OUTLINE));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}
} // namespace Vexa
