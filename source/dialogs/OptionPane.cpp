// Dialogs::OptionPane: the message, question and prompt dialogs and their modal wait.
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
void AreaOf(Vexa::Widget* parent, int* width, int* height)
{
    *width = parent != nullptr ? parent->mWidth : 800;
    *height = parent != nullptr ? parent->mHeight : 600;
}

// Shows the dialog modally under its id and returns the button that closed it (0x7FFFFFFF for none).
int RunModal(Vexa::Dialog* dialog, int id)
{
    Vexa::gVexaAppBase->AddDialog(id, dialog);
    return dialog->WaitForResult(true);
}

Vexa::Dialog* SentenceDialog(const std::string& headerKey, const std::string& text, int buttonMode,
                             Vexa::Widget* parent)
{
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    auto* dialog =
        new Vexa::Dialog(Vexa::IMAGE_DIALOG_BOX, Vexa::IMAGE_DIALOG_BUTTON, OptionPane::MESSAGE_DIALOG_ID,
                         true, app->GetString(headerKey), text,
                         buttonMode == Vexa::BUTTONS_FOOTER ? app->GetString("IDS_OK") : "", buttonMode);
    if (Vexa::FONT_DEFAULT != nullptr)
    {
        dialog->SetHeaderFont(Vexa::FONT_DEFAULT);
        dialog->SetLinesFont(Vexa::FONT_DEFAULT);
        dialog->SetButtonFont(Vexa::FONT_DEFAULT);
    }
    dialog->mContentInsets = Vexa::Insets(23, 20, 23, 20);
    int width = 0;
    int height = 0;
    AreaOf(parent, &width, &height);
    Vexa::Font* font = Vexa::FONT_DEFAULT;
    const int extra = font != nullptr ? font->StringWidth(text) / 254 * font->GetHeight() : 0;
    dialog->Resize(width / 2 - 150, height / 2 - extra / 2 - 75, 300, 150 + extra);
    return dialog;
}
} // namespace

void OptionPane::showMessageDialog(std::string text, Vexa::Widget* parent)
{
    if (Vexa::gVexaAppBase == nullptr)
        return;
    RunModal(SentenceDialog("IDS_MESSAGE_BOX_HEADER", text, Vexa::BUTTONS_FOOTER, parent), MESSAGE_DIALOG_ID);
}

bool OptionPane::showConfirmDialog(std::string text, Vexa::Widget* parent)
{
    if (Vexa::gVexaAppBase == nullptr)
        return false;
    return RunModal(SentenceDialog("IDS_CONFIRM_BOX_HEADER", text, Vexa::BUTTONS_YES_NO, parent),
                    MESSAGE_DIALOG_ID) == Vexa::Dialog::ID_YES;
}

std::string OptionPane::showInputDialog(std::string prompt, Vexa::Widget* parent)
{
    if (Vexa::gVexaAppBase == nullptr)
        return "OPTION PANE ERROR! PASS in a valid VexaApp!";
    return (new InputDialog(parent, prompt))->DoModal();
}

// ---- Prompt ----

OptionPane::InputDialog::InputDialog(Vexa::Widget* parent, std::string prompt)
    : Vexa::Dialog(Vexa::IMAGE_DIALOG_BOX, Vexa::IMAGE_DIALOG_BUTTON, INPUT_DIALOG_ID, true, prompt, "", "",
                   Vexa::BUTTONS_OK_CANCEL),
      mEditWidget(new Vexa::EditWidget(988, this))
{
    if (Vexa::FONT_DEFAULT != nullptr)
    {
        SetHeaderFont(Vexa::FONT_DEFAULT);
        SetButtonFont(Vexa::FONT_DEFAULT);
        mEditWidget->SetFont(Vexa::FONT_DEFAULT);
    }
    mContentInsets = Vexa::Insets(23, 20, 23, 20);
    int width = 0;
    int height = 0;
    AreaOf(parent, &width, &height);
    Resize(width / 2 - 150, height / 2 - 75, 300, 150);
}

OptionPane::InputDialog::~InputDialog()
{
    delete mEditWidget;
}

void OptionPane::InputDialog::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Dialog::AddedToManager(manager);
    manager->AddWidget(mEditWidget);
    manager->SetFocus(mEditWidget);
}

void OptionPane::InputDialog::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Dialog::RemovedFromManager(manager);
    manager->RemoveWidget(mEditWidget);
}

void OptionPane::InputDialog::Resize(int x, int y, int width, int height)
{
    Vexa::Dialog::Resize(x, y, width, height);
    if (mEditWidget == nullptr || mYesButton == nullptr)
        return;
    mEditWidget->Resize(mYesButton->mX, mYesButton->mY - 25 - 18, width - 46, 25);
}

std::string OptionPane::InputDialog::DoModal()
{
    const int result = RunModal(this, INPUT_DIALOG_ID);
    // The dialog has been closed and waits for its deferred deletion: its field can still be read.
    return result == ID_OK ? mEditWidget->mText : std::string();
}
} // namespace Dialogs
