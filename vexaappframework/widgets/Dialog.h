// Dialog: a movable box with a header, word-wrapped lines, an optional footer and one or two buttons
// (ids 1000 and 1001) that records which button was clicked and can be waited on.
#pragma once

#include <string>

#include "widgets/ButtonListener.h"
#include "core/Insets.h"
#include "widgets/Widget.h"

namespace Vexa
{
class DialogButton;
class DialogListener;
class Font;
class Image;

extern std::string DIALOG_YES_STRING;
extern std::string DIALOG_NO_STRING;
extern std::string DIALOG_OK_STRING;
extern std::string DIALOG_CANCEL_STRING;

extern int gDialogColors[][3];

enum
{
    DIALOG_COLOR_HEADER,
    DIALOG_COLOR_LINES,
    DIALOG_COLOR_FOOTER,
    DIALOG_COLOR_BUTTON_TEXT,
    DIALOG_COLOR_BUTTON_TEXT_HOVER,
    DIALOG_COLOR_BKG,
    DIALOG_COLOR_OUTLINE,
    NUM_DIALOG_COLORS
};

enum
{
    BUTTONS_NONE,
    BUTTONS_YES_NO,
    BUTTONS_OK_CANCEL,
    BUTTONS_FOOTER
};

// The buttons are top-level widgets of the manager placed directly above the dialog; the dialog owns them
// and its font copies. Remove the dialog from the manager before deleting it. Main thread only.
class Dialog : public Widget, public ButtonListener
{
public:
    enum
    {
        ID_YES = 1000,
        ID_NO = 1001,
        ID_OK = 1000,
        ID_CANCEL = 1001,
        ID_FOOTER = 1000,
        NO_RESULT = 0x7fffffff,
    };

    DialogListener* mDialogListener;
    Image* mBoxImage;
    DialogButton* mYesButton = nullptr;
    DialogButton* mNoButton = nullptr;
    std::string mHeaderText;
    std::string mFooterText;
    std::string mLinesText;
    int mButtonMode;
    Font* mHeaderFont = nullptr;
    Font* mLinesFont = nullptr;
    int mLinesJustification = 0;
    int mLineSpacingOffset = 0;
    int mButtonHeight;
    Insets mBackgroundInsets;
    Insets mContentInsets = Insets(24, 24, 24, 24);
    int mHeaderGap = 10;
    bool mDragging = false;
    int mGrabX = 0;
    int mGrabY = 0;
    int mId;
    bool mIsModal;
    int mResult = 0x7fffffff;
    int mButtonGap = 8;
    int mButtonSideInset = 0;
    // Modal waits running on this dialog; while one runs, the deferred deletion keeps the dialog even
    // when it was closed meanwhile (a nested dialog of the same id closes it from inside the wait).
    int mWaitDepth = 0;

    Dialog(Image* boxImage, Image* buttonImage, int id, bool isModal, const std::string& header,
           const std::string& lines, const std::string& footer, int buttonMode);
    ~Dialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override;
    void SetColor(int index, const Color& color) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int btnNum, int clickCount) override;
    void MouseUp(int x, int y, int btnNum, int clickCount) override;
    void MouseDrag(int x, int y) override;

    virtual void SetButtonFont(Font* font);
    virtual void SetHeaderFont(Font* font);
    virtual void SetLinesFont(Font* font);
    virtual int GetPreferredHeight(int width);
    virtual bool IsModal();
    // Runs the main loop one step at a time until a button is clicked, the application stops or the
    // dialog leaves the manager; returns the clicked button's id or 0x7fffffff. With autoKill the dialog
    // is then closed, unless another dialog has taken its id meanwhile.
    virtual int WaitForResult(bool autoKill = true);
    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void ButtonDownTick(int id) override;

    void EnsureFonts();
};
} // namespace Vexa
