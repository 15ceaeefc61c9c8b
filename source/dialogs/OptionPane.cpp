// Message, question and text-prompt dialogs: their looks, their places and the modal wait.
#include "dialogs/OptionPane.h"

#include "app/VexaAppBase.h"
#include "graphics/Font.h"
#include "resids/Res.h"
#include "widgets/DialogButton.h"
#include "widgets/EditWidget.h"
#include "widgets/WidgetManager.h"

namespace Dialogs
{
namespace
{
// Returned by both prompt calls, in place of typed text, when no application exists.
const char kNoAppText[] = "OPTION PANE ERROR! PASS in a valid VexaApp!";
const Vexa::Color kCream(246, 220, 171);
const Vexa::Color kPale(251, 226, 209);
constexpr int kWidth = 300;
constexpr int kHeight = 150;

// The size of the area a dialog is centred in.
void AreaOf(Vexa::Widget* parent, int* width, int* height)
{
    *width = parent != nullptr ? parent->mWidth : 800;
    *height = parent != nullptr ? parent->mHeight : 600;
}

void SetInsets(Vexa::Dialog* dialog)
{
    // The 23-pixel side insets also set the edit field's width: dialog width less 46.
    dialog->mContentInsets = Vexa::Insets(23, 20, 23, 20);
}

// Message or question: the box grows by one font height for every whole 254 pixels of the text's
// single-line width, and moves up by half of that.
void PlaceTextDialog(Vexa::Dialog* dialog, const std::string& text, Vexa::Widget* parent)
{
    int areaWidth = 0;
    int areaHeight = 0;
    AreaOf(parent, &areaWidth, &areaHeight);
    int extra = 0;
    if (Vexa::FONT_DEFAULT != nullptr)
        extra = Vexa::FONT_DEFAULT->StringWidth(text) / 254 * Vexa::FONT_DEFAULT->GetHeight();
    dialog->Resize(areaWidth / 2 - kWidth / 2, areaHeight / 2 - extra / 2 - kHeight / 2, kWidth,
                   kHeight + extra);
}

void SetTextFonts(Vexa::Dialog* dialog)
{
    // Without the default font, the dialog keeps the framework's fonts.
    if (Vexa::FONT_DEFAULT == nullptr)
        return;
    dialog->SetHeaderFont(Vexa::FONT_DEFAULT);
    dialog->SetLinesFont(Vexa::FONT_DEFAULT);
    dialog->SetButtonFont(Vexa::FONT_DEFAULT);
}

// Registers the dialog under its id and waits for it; the result, or 0x7FFFFFFF when no button closed it.
int RunModal(Vexa::Dialog* dialog)
{
    // The message and the question both register under MESSAGE_DIALOG_ID.
    Vexa::gVexaAppBase->AddDialog(dialog->mId, dialog);
    return dialog->WaitForResult(true);
}
} // namespace

// ---- The text prompt ----

OptionPane::InputDialog::InputDialog(Vexa::Widget* parent, std::string prompt)
    : Vexa::Dialog(Vexa::IMAGE_DIALOG_BOX, Vexa::IMAGE_DIALOG_BUTTON, INPUT_DIALOG_ID, true, prompt, "", "",
                   Vexa::BUTTONS_OK_CANCEL),
      mEditWidget(new Vexa::EditWidget(EDIT_FIELD_ID, this))
{
    if (Vexa::FONT_DEFAULT != nullptr)
    {
        mEditWidget->SetFont(Vexa::FONT_DEFAULT);
        SetHeaderFont(Vexa::FONT_DEFAULT);
        SetButtonFont(Vexa::FONT_DEFAULT);
    }
    SetColor(Vexa::DIALOG_COLOR_HEADER, kCream);
    SetColor(Vexa::DIALOG_COLOR_BUTTON_TEXT, Vexa::Color(255, 255, 255));
    SetColor(Vexa::DIALOG_COLOR_BUTTON_TEXT_HOVER, kCream);
    SetInsets(this);
    int areaWidth = 0;
    int areaHeight = 0;
    AreaOf(parent, &areaWidth, &areaHeight);
    // This Resize call goes through the override, so the edit field is sized and placed as well.
    Resize(areaWidth / 2 - kWidth / 2, areaHeight / 2 - kHeight / 2, kWidth, kHeight);
}

OptionPane::InputDialog::~InputDialog()
{
    delete mEditWidget;
}

void OptionPane::InputDialog::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Dialog::AddedToManager(manager);
    // The field is added to the manager as a separate top-level widget, not as a child of the
    // dialog. GotFocus followed by SetFocus gives it the keyboard.
    manager->AddWidget(mEditWidget);
    manager->GotFocus();
    manager->SetFocus(mEditWidget);
}

void OptionPane::InputDialog::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Dialog::RemovedFromManager(manager);
    // The field leaves the manager together with the dialog, so the manager keeps no pointer to
    // it.
    manager->RemoveWidget(mEditWidget);
}

void OptionPane::InputDialog::Resize(int x, int y, int width, int height)
{
    Vexa::Dialog::Resize(x, y, width, height);
    // The field keeps its position but is resized first, so that the layout against the OK button
    // works with its new height.
    mEditWidget->Resize(mEditWidget->mX, mEditWidget->mY, mWidth - 46, 25);
    if (mYesButton != nullptr)
        mEditWidget->Layout(Vexa::LAYOUT_SAME_LEFT | Vexa::LAYOUT_ABOVE, mYesButton, 0, -18, 0, 0);
}

bool OptionPane::InputDialog::AllowChar(int, char c)
{
    // The dialog is the field's listener, since it passes this to the field's constructor, so
    // every character is checked here. With mRefuseCheck off, every character is allowed.
    return !mRefuseCheck || mRefusedChars.find(c) == std::string::npos;
}

void OptionPane::InputDialog::SetEditMaxChars(int maxChars)
{
    mEditWidget->mMaxChars = maxChars;
}

std::string OptionPane::InputDialog::DoModal(Vexa::VexaAppBase* app)
{
    // Registers the dialog under the fixed prompt id.
    app->AddDialog(INPUT_DIALOG_ID, this);
    // Any result other than ID_OK, including the value used when no button closed the dialog,
    // gives an empty string.
    const int result = WaitForResult(true);
    // The dialog has been closed but waits for its deferred deletion: the field can still be read.
    return result == ID_OK ? mEditWidget->mText : std::string();
}

// ---- The four calls ----

void OptionPane::showMessageDialog(std::string text, Vexa::Widget* parent)
{
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    if (app == nullptr)
        return;
    auto* dialog = new Vexa::Dialog(Vexa::IMAGE_DIALOG_BOX, Vexa::IMAGE_DIALOG_BUTTON, MESSAGE_DIALOG_ID,
                                    true, app->GetString("IDS_MESSAGE_BOX_HEADER"), text,
                                    app->GetString("IDS_OK"), Vexa::BUTTONS_FOOTER);
    // Header, lines, footer and button text are all cream, and only the hover colour is white.
    for (int index : {Vexa::DIALOG_COLOR_HEADER, Vexa::DIALOG_COLOR_LINES, Vexa::DIALOG_COLOR_FOOTER,
                      Vexa::DIALOG_COLOR_BUTTON_TEXT})
        dialog->SetColor(index, kCream);
    dialog->SetColor(Vexa::DIALOG_COLOR_BUTTON_TEXT_HOVER, Vexa::Color(255, 255, 255));
    SetTextFonts(dialog);
    SetInsets(dialog);
    PlaceTextDialog(dialog, text, parent);
    // The result is ignored; the call only waits.
    RunModal(dialog);
}

bool OptionPane::showConfirmDialog(std::string text, Vexa::Widget* parent)
{
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    if (app == nullptr)
        return false;
    auto* dialog =
        new Vexa::Dialog(Vexa::IMAGE_DIALOG_BOX, Vexa::IMAGE_DIALOG_BUTTON, MESSAGE_DIALOG_ID, true,
                         app->GetString("IDS_CONFIRM_BOX_HEADER"), text, "", Vexa::BUTTONS_YES_NO);
    dialog->SetColor(Vexa::DIALOG_COLOR_HEADER, kCream);
    dialog->SetColor(Vexa::DIALOG_COLOR_LINES, kPale);
    dialog->SetColor(Vexa::DIALOG_COLOR_BUTTON_TEXT, kPale);
    dialog->SetColor(Vexa::DIALOG_COLOR_BUTTON_TEXT_HOVER, Vexa::Color(246, 220, 141));
    SetTextFonts(dialog);
    SetInsets(dialog);
    PlaceTextDialog(dialog, text, parent);
    // NO, and a dialog closed without a button, both give false.
    return RunModal(dialog) == Vexa::Dialog::ID_YES;
}

std::string OptionPane::showInputDialog(std::string prompt, Vexa::Widget* parent)
{
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    if (app == nullptr)
        return kNoAppText;
    auto* dialog = new InputDialog(parent, prompt);
    // No character is refused. The field's character limit is left at its default.
    dialog->mRefuseCheck = false;
    return dialog->DoModal(app);
}

std::string OptionPane::showInputDialogMCF(std::string prompt, int maxChars, std::string refusedChars,
                                           Vexa::Widget* parent)
{
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    if (app == nullptr)
        return kNoAppText;
    auto* dialog = new InputDialog(parent, prompt);
    // The limit is set before the dialog is shown.
    dialog->SetEditMaxChars(maxChars);
    dialog->mRefusedChars = refusedChars;
    dialog->mRefuseCheck = true;
    return dialog->DoModal(app);
}
} // namespace Dialogs
