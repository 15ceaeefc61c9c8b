// Dialogs::ChooseLevelDlg: its header and folder.
#include "editors/ChooseLevelDlg.h"

#include "app/VexaAppBase.h"

namespace Dialogs
{
void ChooseLevelDlg::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Dialog::AddedToManager(manager);
    mHeaderText = Vexa::gVexaAppBase->GetString("IDS_CHOOSE_LEVEL");
    FillList("data/levels", "xml");
}

std::string ChooseLevelDlg::GetLevelName()
{
    // A new dialog for each call; "" on cancel.
    return (new ChooseLevelDlg())->DoModal();
}
} // namespace Dialogs
