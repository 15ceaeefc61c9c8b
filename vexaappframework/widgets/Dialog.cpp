// Dialog: construction of the buttons, layout of the button row, preferred height, drawing, dragging and
// the modal wait.
#include "widgets/Dialog.h"

#include "widgets/DialogButton.h"
#include "widgets/DialogListener.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/SysFont.h"
#include "app/VexaAppBase.h"
#include "widgets/WidgetManager.h"

namespace Vexa
{
// Implements the dialog. The constructor makes zero, one or two DialogButtons according to the
// button mode, and adds and removes them as the manager's top-level widgets together with the
// dialog. Resize lays them out in a bottom row, and GetPreferredHeight measures the same vertical
// layout that Draw paints. Mouse handlers drag the box within the manager's bounds, and button
// releases store mResult, which ends WaitForResult's main-loop stepping. These strings are the
// button labels used by the YES/NO and OK/CANCEL modes.
std::string DIALOG_YES_STRING = "YES";
std::string DIALOG_NO_STRING = "NO";
std::string DIALOG_OK_STRING = "OK";
std::string DIALOG_CANCEL_STRING = "CANCEL";

// Default colours, one RGB row per DIALOG_COLOR_ entry in enum order.
int gDialogColors[][3] = {{255, 255, 255}, {255, 255, 0}, {255, 255, 255}, {255, 255, 255},
                          {255, 255, 255}, {80, 80, 80},  {255, 255, 255}};

// The listener starts as the global application object, which may be null; every call checks for
// that.
Dialog::Dialog(Image* boxImage, Image* buttonImage, int id, bool isModal, const std::string& header,
               const std::string& lines, const std::string& footer, int buttonMode)
    : mDialogListener(gVexaAppBase), mBoxImage(boxImage), mHeaderText(header), mFooterText(footer),
      mButtonMode(buttonMode), mId(id), mIsModal(isModal)
{
    // Both two-button modes use ids 1000 and 1001 and differ only in their labels.
    if (buttonMode == BUTTONS_YES_NO || buttonMode == BUTTONS_OK_CANCEL)
    {
        mYesButton = new DialogButton(buttonImage, ID_YES, this);
        mNoButton = new DialogButton(buttonImage, ID_NO, this);
        mYesButton->mLabel = buttonMode == BUTTONS_YES_NO ? DIALOG_YES_STRING : DIALOG_OK_STRING;
        mNoButton->mLabel = buttonMode == BUTTONS_YES_NO ? DIALOG_NO_STRING : DIALOG_CANCEL_STRING;
    }
    else if (buttonMode == BUTTONS_FOOTER)
    {
        // The footer button shares id 1000 with ID_YES, so clicking it is reported and returned as
        // a yes.
        mYesButton = new DialogButton(buttonImage, ID_FOOTER, this);
        mYesButton->mLabel = footer;
    }
    mLinesText = lines;
    // Rows are as tall as the button image, or 24 pixels when there is none.
    mButtonHeight = buttonImage != nullptr ? buttonImage->GetHeight() : 24;
    mHasTransparentParts = true;
    mHasAlpha = true;
    mPriority = 1;
    SetColors(gDialogColors, NUM_DIALOG_COLORS);
    // Without a button image, the buttons take the plain bevel look, so black text replaces the
    // table's white for both states.
    if (buttonImage == nullptr)
    {
        SetColor(DIALOG_COLOR_BUTTON_TEXT, Color(0, 0, 0, 255));
        SetColor(DIALOG_COLOR_BUTTON_TEXT_HOVER, Color(0, 0, 0, 255));
    }
}

Dialog::~Dialog()
{
    delete mYesButton;
    delete mNoButton;
    delete mHeaderFont;
    delete mLinesFont;
}

void Dialog::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
    // Button text colours set on the dialog are passed on to each existing button under the
    // matching BUTTON_COLOR_ index; other indices stay on the dialog.
    for (DialogButton* button : {mYesButton, mNoButton})
    {
        if (button == nullptr)
            continue;
        if (index == DIALOG_COLOR_BUTTON_TEXT)
            button->SetColor(BUTTON_COLOR_TEXT, color);
        else if (index == DIALOG_COLOR_BUTTON_TEXT_HOVER)
            button->SetColor(BUTTON_COLOR_TEXT_HOVER, color);
    }
}

// Each button stores its own duplicate, so the caller keeps ownership of the font.
void Dialog::SetButtonFont(Font* font)
{
    if (mYesButton != nullptr)
        mYesButton->SetFont(font);
    if (mNoButton != nullptr)
        mNoButton->SetFont(font);
}

void Dialog::SetHeaderFont(Font* font)
{
    delete mHeaderFont;
    mHeaderFont = font->Duplicate();
}

void Dialog::SetLinesFont(Font* font)
{
    delete mLinesFont;
    mLinesFont = font->Duplicate();
}

void Dialog::EnsureFonts()
{
    // Fonts are created lazily, 14 points for the header and 12 for the lines. Both
    // GetPreferredHeight and Draw call this before using them.
    if (mHeaderFont == nullptr)
        mHeaderFont = new SysFont(gVexaAppBase, "Arial Unicode MS", 14, 0, false, false, false);
    if (mLinesFont == nullptr)
        mLinesFont = new SysFont(gVexaAppBase, "Arial Unicode MS", 12, 0, false, false, false);
}

bool Dialog::IsModal()
{
    return mIsModal;
}

void Dialog::Update()
{
    Widget::Update();
}

// ---- Tree membership: the buttons are the manager's own children ----
void Dialog::AddedToManager(WidgetManager* manager)
{
    // The buttons join the manager as siblings rather than children, which is why Resize positions
    // them in manager coordinates from mX and mY.
    Widget::AddedToManager(manager);
    if (mYesButton != nullptr)
        manager->AddWidget(mYesButton);
    if (mNoButton != nullptr)
        manager->AddWidget(mNoButton);
}

void Dialog::RemovedFromManager(WidgetManager* manager)
{
    // Removing the dialog removes its buttons as well, so they never stay on screen after the
    // dialog has gone.
    Widget::RemovedFromManager(manager);
    if (mYesButton != nullptr)
        manager->RemoveWidget(mYesButton);
    if (mNoButton != nullptr)
        manager->RemoveWidget(mNoButton);
}

void Dialog::OrderInManagerChanged()
{
    // After any reordering, the buttons are put back directly in front of the dialog so the box
    // never covers them.
    Widget::OrderInManagerChanged();
    if (mWidgetManager == nullptr)
        return;
    if (mYesButton != nullptr)
        mWidgetManager->PutInfront(mYesButton, this);
    if (mNoButton != nullptr)
        mWidgetManager->PutInfront(mNoButton, this);
}

// ---- Layout ----
void Dialog::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    const Insets& c = mContentInsets;
    const Insets& b = mBackgroundInsets;
    // Both layouts share one row, bottom-aligned inside the content and background insets.
    const int top = mY + mHeight - c.mBottom - b.mBottom - mButtonHeight;
    if (mYesButton != nullptr && mNoButton != nullptr)
    {
        // With a width of 300, 24-pixel content insets, zero background insets, a side inset of 0
        // and a gap of 8, each button is (300 - 48 - 8) / 2 = 122 wide, at mX + 24 and mX + 154.
        const int width2 =
            (mWidth - c.mLeft - c.mRight - b.mLeft - b.mRight - 2 * mButtonSideInset - mButtonGap) / 2;
        const int left = mX + b.mLeft + c.mLeft + mButtonSideInset;
        mYesButton->Resize(left, top, width2, mButtonHeight);
        mNoButton->Resize(left + width2 + mButtonGap, top, width2, mButtonHeight);
    }
    else if (mYesButton != nullptr)
        mYesButton->Resize(mX + c.mLeft + b.mLeft, top, mWidth - c.mLeft - c.mRight - b.mLeft - b.mRight,
                           mButtonHeight);
}

int Dialog::GetPreferredHeight(int width)
{
    // This must follow the same sequence as Draw (header, gap, wrapped lines, footer), plus the
    // button row that Draw leaves to the buttons. Changing one without the other makes the box the
    // wrong height.
    EnsureFonts();
    const Insets& c = mContentInsets;
    const Insets& b = mBackgroundInsets;
    int height = c.mTop + c.mBottom + b.mTop + b.mBottom;
    bool needGap = false;
    if (!mHeaderText.empty())
    {
        // The header's ascent padding is not counted, matching how Draw advances past the header.
        height += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
        needGap = true;
    }
    if (!mLinesText.empty())
    {
        if (needGap)
            height += mHeaderGap;
        // A throwaway Graphics is used only to measure the wrapped text with the lines font.
        Graphics g;
        g.SetFont(mLinesFont);
        // The wrap width subtracts the same insets and 4 pixels as the text rectangle in Draw, so
        // the measured and drawn line breaks agree.
        height += GetWordWrappedHeight(&g, width - c.mLeft - c.mRight - b.mLeft - b.mRight - 4, mLinesText,
                                       mLinesFont->GetLineSpacing() + mLineSpacingOffset);
        needGap = true;
    }
    // In footer mode the footer text is the button label, so it takes no separate line.
    if (!mFooterText.empty() && mButtonMode != BUTTONS_FOOTER)
    {
        if (needGap)
            height += 8;
        height += mHeaderFont->GetLineSpacing();
        needGap = true;
    }
    if (mYesButton != nullptr)
    {
        if (needGap)
            height += 8;
        // The button row adds its own height plus 8 pixels below it.
        height += mButtonHeight + 8;
    }
    return height;
}

// ---- Drawing ----
void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    const Insets& c = mContentInsets;
    const Insets& b = mBackgroundInsets;
    // The box image is stretched over the area inside the background insets.
    if (mBoxImage != nullptr)
        g->DrawImageBox(
            TRect<int>(b.mLeft, b.mTop, mWidth - b.mLeft - b.mRight, mHeight - b.mTop - b.mBottom),
            mBoxImage);
    else
    {
        // GetColor falls back to the table entry with full alpha when no colour is set for that
        // index.
        g->SetColor(GetColor(DIALOG_COLOR_OUTLINE, Color(gDialogColors[DIALOG_COLOR_OUTLINE][0],
                                                         gDialogColors[DIALOG_COLOR_OUTLINE][1],
                                                         gDialogColors[DIALOG_COLOR_OUTLINE][2], 255)));
        // The drawn box sits 12 pixels inside the widget. Two half-transparent black strips along
        // its right and bottom, offset by 12 pixels, form a drop shadow.
        g->DrawRect(12, 12, mWidth - 25, mHeight - 25);
        g->SetColor(GetColor(DIALOG_COLOR_BKG,
                             Color(gDialogColors[DIALOG_COLOR_BKG][0], gDialogColors[DIALOG_COLOR_BKG][1],
                                   gDialogColors[DIALOG_COLOR_BKG][2], 255)));
        g->FillRect(13, 13, mWidth - 26, mHeight - 26);
        // The shadow strips are drawn after the box fill, inside the 12-pixel margin that the box
        // leaves free.
        g->SetColor(Color(0, 0, 0, 128));
        g->FillRect(mWidth - 12, 24, 12, mHeight - 36);
        g->FillRect(24, mHeight - 12, mWidth - 24, 12);
    }
    // y tracks the baseline of the next text as the sections are drawn from the top down.
    int y = c.mTop + b.mTop;
    if (!mHeaderText.empty())
    {
        // The header's baseline sits one ascent, minus its padding, below the content top. y then
        // moves to the bottom of the header's line and past mHeaderGap.
        y += mHeaderFont->GetAscent() - mHeaderFont->GetAscentPadding();
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(DIALOG_COLOR_HEADER));
        WriteCenteredLine(g, y, mHeaderText);
        y += mHeaderFont->GetHeight() - mHeaderFont->GetAscent();
        y += mHeaderGap;
    }
    g->SetFont(mLinesFont);
    g->SetColor(GetColor(DIALOG_COLOR_LINES));
    // The rectangle's height is 0, and WriteWordWrapped's result advances y by the height the
    // lines used.
    const TRect<int> rect(b.mLeft + c.mLeft + 2, y, mWidth - c.mLeft - c.mRight - b.mLeft - b.mRight - 4, 0);
    y += WriteWordWrapped(g, rect, mLinesText, mLinesFont->GetLineSpacing() + mLineSpacingOffset,
                          mLinesJustification);
    // The footer is drawn one header line spacing plus 8 pixels below the lines, the same amount
    // GetPreferredHeight reserves.
    if (!mFooterText.empty() && mButtonMode != BUTTONS_FOOTER)
    {
        y += 8;
        y += mHeaderFont->GetLineSpacing();
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(DIALOG_COLOR_FOOTER));
        WriteCenteredLine(g, y, mFooterText);
    }
}

// ---- Dragging ----
void Dialog::MouseDown(int x, int y, int btnNum, int clickCount)
{
    // Only a single click starts a drag, so a double click does not grab the box again.
    if (clickCount == 1)
    {
        SetAppCursor(CURSOR_DRAGGING);
        mDragging = true;
        mGrabX = x;
        mGrabY = y;
    }
    Widget::MouseDown(x, y, btnNum, clickCount);
}

void Dialog::MouseDrag(int x, int y)
{
    if (!mDragging)
        return;
    // With no manager, both bounds are 0, which keeps the dialog near the top-left corner.
    const int managerWidth = mWidgetManager != nullptr ? mWidgetManager->mWidth : 0;
    const int managerHeight = mWidgetManager != nullptr ? mWidgetManager->mHeight : 0;
    int newX = mX + x - mGrabX;
    int newY = mY + y - mGrabY;
    // The box may overhang each edge by at most 8 pixels. For example, with a manager 800 wide and
    // a dialog 300 wide, a newX of 520 exceeds 808 and becomes 508.
    if (newX < -8)
        newX = -8;
    else if (newX + mWidth > managerWidth + 8)
        newX = managerWidth - mWidth + 8;
    if (newY < -8)
        newY = -8;
    else if (newY + mHeight > managerHeight + 8)
        newY = managerHeight - mHeight + 8;
    // The grab point is re-derived from the clamped position, so it does not change unless
    // clamping moved the box. This keeps the pointer at a consistent spot on the dialog.
    mGrabX = mX + x - newX;
    mGrabY = mY + y - newY;
    // Keeping the grab point at least 8 pixels inside the dialog's edges bounds how far the
    // pointer can run ahead of a clamped box.
    if (mGrabX < 8)
        mGrabX = 8;
    else if (mGrabX > mWidth - 9)
        mGrabX = mWidth - 9;
    if (mGrabY < 8)
        mGrabY = 8;
    else if (mGrabY > mHeight - 9)
        mGrabY = mHeight - 9;
    Move(newX, newY);
}

void Dialog::MouseUp(int x, int y, int btnNum, int clickCount)
{
    if (mDragging)
    {
        SetAppCursor(CURSOR_POINTER);
        mDragging = false;
    }
    Widget::MouseUp(x, y, btnNum, clickCount);
}

// ---- Buttons and result ----
void Dialog::ButtonPress(int id)
{
    // Only ids 1000 and 1001 are reported, tagged with the dialog's id so one listener can serve
    // many dialogs.
    if ((id == ID_YES || id == ID_NO) && mDialogListener != nullptr)
        mDialogListener->DialogButtonPress(mId, id);
}

void Dialog::ButtonDepress(int id)
{
    if (id != ID_YES && id != ID_NO)
        return;
    // Storing the result on release is what ends WaitForResult's loop.
    mResult = id;
    if (mDialogListener != nullptr)
        mDialogListener->DialogButtonDepress(mId, id);
}

void Dialog::ButtonDownTick(int) {}

// Each step runs one pass of the application loop, so input, updates and drawing continue while
// the caller waits.
int Dialog::WaitForResult(bool autoKill)
{
    VexaAppBase* app = gVexaAppBase;
    mWaitDepth++;
    if (app != nullptr)
    {
        // 0x7fffffff is NO_RESULT. The loop also ends when UpdateAppStep returns false or when the
        // dialog leaves its manager.
        while (app->UpdateAppStep(nullptr) && mWidgetManager != nullptr && mResult == 0x7fffffff)
        {
        }
    }
    mWaitDepth--;
    // The dialog is closed only if the application still maps this id to this object, so a newer
    // dialog that reused the id is left alone.
    if (autoKill && app != nullptr && app->GetDialog(mId) == this)
        app->KillDialog(mId);
    return mResult;
}
} // namespace Vexa
