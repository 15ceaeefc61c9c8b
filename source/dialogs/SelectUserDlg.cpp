// Dialogs::SelectUserDlg: the name prompt and the reports to the listener.
#include "dialogs/SelectUserDlg.h"

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "dialogs/OptionPane.h"

namespace Dialogs
{
SelectUserDlg::SelectUserDlg(SelectUserDlgListener* listener) : mListener(listener) {}

std::string SelectUserDlg::DoModal()
{
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    const std::string name = OptionPane::showInputDialog(app->GetString("IDS_PROFILE_NEW_NAME"), nullptr);
    if (!name.empty() && mListener != nullptr)
    {
        const std::string path =
            Vexa::StrFormat("%susers/%s.xml", Vexa::GetAppDataFolder().c_str(), name.c_str());
        if (!Vexa::FileExists(path))
            mListener->OnNewUser(name);
        mListener->OnSelectUser(name);
        mSelectedName = name;
    }
    app->SafeDeleteWidget(this);
    return name;
}
} // namespace Dialogs
