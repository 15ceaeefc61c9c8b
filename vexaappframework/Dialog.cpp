// Interim dialog.
#include "Dialog.h"

#include "DialogListener.h"
#include "VexaAppBase.h"
#include "WidgetManager.h"

namespace Vexa
{
Dialog::Dialog(Image*, Image*, int id, bool isModal, const std::string& header, const std::string& lines,
               const std::string& footer, int buttonMode)
    : mId(id), mIsModal(isModal), mButtonMode(buttonMode), mHeader(header), mLines(lines), mFooter(footer)
{
}

int Dialog::GetPreferredHeight(int)
{
    // The width is ignored: buttonMode 0 gives 20 * 3 = 60 pixels, any other mode 20 * 4 = 80.
    return 20 * (3 + (mButtonMode != 0 ? 1 : 0));
}

int Dialog::WaitForResult(bool autoKill)
{
    // One application step per pass; the loop also stops when a step returns false or the dialog
    // leaves its widget manager, and then the returned result may still be NO_RESULT.
    while (mWidgetManager != nullptr && mResult == NO_RESULT)
    {
        VexaAppBase* app = mWidgetManager->mApp;
        if (!app->UpdateAppStep(nullptr))
            break;
    }
    if (autoKill && gVexaAppBase != nullptr)
        gVexaAppBase->KillDialog(mId);
    return mResult;
}

void Dialog::ButtonDepress(int id)
{
    // ID_OK and ID_CANCEL share the values 1000 and 1001, so they are accepted as well; any other
    // id leaves the result unchanged.
    if (id != ID_YES && id != ID_NO)
        return;
    mResult = id;
    if (mDialogListener != nullptr)
        mDialogListener->DialogButtonDepress(mId, id);
}
} // namespace Vexa
