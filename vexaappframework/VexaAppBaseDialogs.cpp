// Dialogs by id, message boxes and popups of the application object.
#include "VexaAppBase.h"

#include "Dialog.h"

namespace Vexa
{
Dialog* VexaAppBase::NewDialog(int, bool, const std::string&, const std::string&, const std::string&, int)
{
    // The base version makes no dialog, so DoDialog returns null too.
    return nullptr;
}
Dialog* VexaAppBase::DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                              const std::string& footer, int buttonMode)
{
    return NewDialog(dialogId, isModal, header, lines, footer, buttonMode);
}
Dialog* VexaAppBase::GetDialog(int dialogId)
{
    // Unknown ids give null.
    auto it = mDialogMap.find(dialogId);
    return it != mDialogMap.end() ? it->second : nullptr;
}
void VexaAppBase::AddDialog(int dialogId, Dialog* dialog)
{
    // The dialog's id is overwritten, so a dialog added again under a new id keeps only the newer
    // id.
    dialog->mId = dialogId;
    mDialogMap[dialogId] = dialog;
    // A reused id replaces the map entry but still appends to the list, so the list can hold a
    // dialog that the map no longer reaches.
    mDialogList.push_back(dialog);
}
void VexaAppBase::AddDialog(Dialog* dialog)
{
    AddDialog(dialog->mId, dialog);
}
bool VexaAppBase::KillDialog(int dialogId, bool, bool)
{
    auto it = mDialogMap.find(dialogId);
    if (it == mDialogMap.end())
        return false;
    // The dialog leaves the list and the map but is not deleted here.
    mDialogList.remove(it->second);
    mDialogMap.erase(it);
    return true;
}
bool VexaAppBase::KillDialog(int dialogId)
{
    return KillDialog(dialogId, true, true);
}
bool VexaAppBase::KillDialog(Dialog* dialog)
{
    // The lookup goes through the dialog's stored id, so the dialog that was added last under that
    // id is the one removed.
    return KillDialog(dialog->mId);
}
int VexaAppBase::GetDialogCount()
{
    // The count comes from the map, so dialogs whose ids were reused are not counted.
    return static_cast<int>(mDialogMap.size());
}
void VexaAppBase::ModalOpen() {}
void VexaAppBase::ModalClose() {}
void VexaAppBase::DialogButtonPress(int, int) {}
void VexaAppBase::DialogButtonDepress(int, int) {}

void VexaAppBase::BeginPopup()
{
    mPopupOpen = true;
}
void VexaAppBase::EndPopup()
{
    mPopupOpen = false;
}
int VexaAppBase::MsgBox(const std::string& text, const std::string& title, int flags)
{
    BeginPopup();
    // mPopupOpen stays true while the blocking message box is open, and the box's result is
    // returned unchanged.
    const int result = MessageBox(mWindow, text.c_str(), title.c_str(), flags);
    EndPopup();
    return result;
}
int VexaAppBase::MsgBox(const std::wstring& text, const std::wstring& title, int flags)
{
    // Wide text is converted and shown through the narrow version.
    return MsgBox(WStringToString(text), WStringToString(title), flags);
}
void VexaAppBase::Popup(const std::string& text)
{
    // Errors are shown with the title "Error" and the error icon.
    MsgBox(text, "Error", MB_ICONERROR);
}
void VexaAppBase::Popup(const std::wstring& text)
{
    Popup(WStringToString(text));
}
} // namespace Vexa
