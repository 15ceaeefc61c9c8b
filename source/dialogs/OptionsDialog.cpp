// Dialogs::OptionsDialog: its look and its two answers.
#include "dialogs/OptionsDialog.h"

#include "app/VexaAppBase.h"
#include "model/CurrentGameState.h"
#include "resids/Res.h"
#include "widgets/DialogButton.h"

namespace Dialogs
{
OptionsDialog::OptionsDialog(GamePlay::CurrentGameState* gameState)
    : Vexa::Dialog(Vexa::IMAGE_DIALOG_BOX, Vexa::IMAGE_DIALOG_BUTTON, DIALOG_ID, true,
                   Vexa::gVexaAppBase->GetString("IDS_MENU", "Menu"), "", "", Vexa::BUTTONS_OK_CANCEL),
      mGameState(gameState)
{
    if (Vexa::FONT_DEFAULT != nullptr)
    {
        SetHeaderFont(Vexa::FONT_DEFAULT);
        SetButtonFont(Vexa::FONT_DEFAULT);
    }
    if (mYesButton != nullptr)
        mYesButton->mLabel = Vexa::gVexaAppBase->GetString("IDS_MAIN_MENU", "Main Menu");
    if (mNoButton != nullptr)
        mNoButton->mLabel = Vexa::gVexaAppBase->GetString("IDS_RESUME", "Resume");
    Resize(250, 225, 300, 150);
}

void OptionsDialog::ButtonDepress(int id)
{
    Vexa::Dialog::ButtonDepress(id);
    if (id != ID_OK && id != ID_CANCEL)
        return;
    GamePlay::CurrentGameState* model = mGameState;
    Vexa::gVexaAppBase->KillDialog(DIALOG_ID);
    if (model != nullptr)
        model->OptionsDialogDone(id == ID_OK ? 0 : -1);
}
} // namespace Dialogs
