// Dialogs::ChooseRoomDlg: its header and folder.
#include "editors/ChooseRoomDlg.h"

#include "app/VexaAppBase.h"

namespace Dialogs
{
void ChooseRoomDlg::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Dialog::AddedToManager(manager);
    mHeaderText = Vexa::gVexaAppBase->GetString("IDS_CHOOSE_ROOM");
    FillList("data/rooms", "xml");
}

std::string ChooseRoomDlg::GetRoomName()
{
    // A new dialog for each call; "" on cancel.
    return (new ChooseRoomDlg())->DoModal();
}
} // namespace Dialogs
