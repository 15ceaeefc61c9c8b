// EditWidget: the one-line text field: caret and selection, horizontal scrolling, password display,
// character and pixel limits, copy, paste and a one-step undo, word selection on a double click.
#pragma once

#include <list>
#include <string>

#include "widgets/Widget.h"

namespace Vexa
{
class EditListener;
class Font;

extern int gEditWidgetColors[][3];

enum
{
    EDIT_COLOR_BKG,
    EDIT_COLOR_OUTLINE,
    EDIT_COLOR_TEXT,
    EDIT_COLOR_HILITE,
    EDIT_COLOR_HILITE_TEXT,
    NUM_EDIT_COLORS
};

// The listener is not owned and must be set; fonts are the widget's own duplicates. Modifier keys are read
// from the manager's key table (18, the menu key, stands for Alt and the Super key). Main thread only.
class EditWidget : public Widget
{
public:
    class WidthCheck
    {
    public:
        Font* mFont = nullptr; // owned duplicate
        int mMaxWidth = -1;    // below 1: mMaxPixels applies
    };

    int mId;
    std::string mText;
    std::string mPasswordDisplay;
    Font* mFont = nullptr;
    std::list<WidthCheck> mWidthChecks;
    EditListener* mEditListener;
    bool mCaretVisible = true;
    bool mAlwaysShowSelection = false;
    bool mDoubleClicked = false;
    int mCaretPos = 0;
    int mAnchorPos = -1;
    int mBlinkCounter = 0;
    int mBlinkDelay = 40;
    int mScrollPos = 0;
    int mMaxChars = -1;
    int mMaxPixels = -1;
    char mPasswordChar = 0;
    std::string mUndoText;
    int mUndoCaretPos = 0;
    int mUndoAnchorPos = 0;
    int mLastEditPos = 0;

    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    using WidgetContainer::MarkDirty;
    void MarkDirty() override;
    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    bool WantsFocus() override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(char c) override;
    void KeyDown(KeyCode key) override;
    void MouseEnter() override;
    void MouseLeave() override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int btnNum, int clickCount) override;
    void MouseUp(int x, int y, int btnNum, int clickCount) override;
    void MouseDrag(int x, int y) override;

    virtual void ProcessKey(KeyCode key, char c);
    virtual void HiliteWord();
    virtual void SetFont(Font* font, Font* widthCheckFont = nullptr);
    virtual void SetText(const std::string& text, bool leftPosToZero = true);
    virtual bool IsPartOfWord(char c);
    virtual int GetCharAt(int x, int y);
    virtual void FocusCursor(bool bigJump);

    void AddWidthCheckFont(Font* font, int maxPixels = -1);
    void ClearWidthCheckFonts();
    std::string& GetDisplayString();
    void EnforceMaxPixels();

private:
    // Makes the default system font when none was given, so measuring works before the first draw.
    void EnsureFont();
    bool HasSelection() const { return mAnchorPos != -1 && mAnchorPos != mCaretPos; }
    int DisplayWidth(int from, int to);
};
} // namespace Vexa
