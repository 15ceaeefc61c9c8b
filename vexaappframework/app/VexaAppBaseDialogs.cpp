// Dialogs by id, message boxes and popups of the application object, and the hand-over of calls
// (message boxes) from other threads to the main thread.
#include "app/VexaAppBase.h"

#include "display/DDInterface.h"
#include "widgets/Dialog.h"
#include "widgets/WidgetManager.h"

namespace Vexa
{
// ---- Dialogs by id ----

Dialog* VexaAppBase::NewDialog(int dialogId, bool isModal, const std::string& header,
                               const std::string& lines, const std::string& footer, int buttonMode)
{
    auto* dialog = new Dialog(nullptr, nullptr, dialogId, isModal, header, lines, footer, buttonMode);
    dialog->mDialogListener = this;
    return dialog;
}

// Any dialog already under this id is removed and deleted first, so at most one dialog exists per
// id.
Dialog* VexaAppBase::DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                              const std::string& footer, int buttonMode)
{
    KillDialog(dialogId);
    Dialog* dialog = NewDialog(dialogId, isModal, header, lines, footer, buttonMode);
    AddDialog(dialogId, dialog);
    return dialog;
}

Dialog* VexaAppBase::GetDialog(int dialogId)
{
    auto it = mDialogMap.find(dialogId);
    return it != mDialogMap.end() ? it->second : nullptr;
}

// A dialog already registered under this id is killed first, so a null dialog only clears the id.
void VexaAppBase::AddDialog(int dialogId, Dialog* dialog)
{
    KillDialog(dialogId);
    if (dialog == nullptr)
        return;
    // A width of zero marks an unsized dialog: it gets half the window's width, centred across,
    // its top a fifth of the way down and its preferred height at that width. An 800 by 600 window
    // gives width 400 at x 200, y 120.
    if (dialog->mWidth == 0)
    {
        const int width = mWidth / 2;
        dialog->Resize((mWidth - width) / 2, mHeight / 5, width, dialog->GetPreferredHeight(width));
    }
    // The dialog is kept in the id map, the list and the widget manager, and KillDialog undoes all
    // three.
    mDialogMap[dialogId] = dialog;
    mDialogList.push_back(dialog);
    mWidgetManager->AddWidget(dialog);
    // Each modal dialog gets one ModalOpen here, matched by one ModalClose in KillDialog.
    if (dialog->IsModal())
    {
        mWidgetManager->AddBaseModal(dialog);
        ModalOpen();
    }
}

void VexaAppBase::AddDialog(Dialog* dialog)
{
    AddDialog(dialog->mId, dialog);
}

// Returns false when no dialog has the id. The widget leaves the widget manager when either flag
// is set, and is deleted only when deleteWidget is set.
bool VexaAppBase::KillDialog(int dialogId, bool removeWidget, bool deleteWidget)
{
    auto it = mDialogMap.find(dialogId);
    if (it == mDialogMap.end())
        return false;
    Dialog* dialog = it->second;
    // A result of -1 means no button has answered yet, and a dialog closed that way reports 0.
    if (dialog->mResult == -1)
        dialog->mResult = 0;
    mDialogList.remove(dialog);
    mDialogMap.erase(it);
    if (removeWidget || deleteWidget)
        mWidgetManager->RemoveWidget(dialog);
    if (dialog->IsModal())
    {
        ModalClose();
        mWidgetManager->RemoveBaseModal(dialog);
    }
    if (deleteWidget)
        SafeDeleteWidget(dialog);
    return true;
}

bool VexaAppBase::KillDialog(int dialogId)
{
    return KillDialog(dialogId, true, true);
}

bool VexaAppBase::KillDialog(Dialog* dialog)
{
    // Kills whatever dialog is registered under this dialog's id.
    return KillDialog(dialog->mId);
}

int VexaAppBase::GetDialogCount()
{
    return static_cast<int>(mDialogMap.size());
}

// Empty hooks, called as a modal dialog is added and removed.
void VexaAppBase::ModalOpen() {}
void VexaAppBase::ModalClose() {}

// Only the yes and no buttons are passed on, as ids offset from the dialog id: 2000 for yes and
// 3000 for no. Dialog 5's yes arrives as ButtonPress(2005), and other buttons are dropped.
void VexaAppBase::DialogButtonPress(int dialogId, int buttonId)
{
    if (buttonId == Dialog::ID_YES)
        ButtonPress(dialogId + 2000);
    else if (buttonId == Dialog::ID_NO)
        ButtonPress(dialogId + 3000);
}

void VexaAppBase::DialogButtonDepress(int dialogId, int buttonId)
{
    if (buttonId == Dialog::ID_YES)
        ButtonDepress(dialogId + 2000);
    else if (buttonId == Dialog::ID_NO)
        ButtonDepress(dialogId + 3000);
}

// ---- Message boxes and popups ----

void VexaAppBase::BeginPopup()
{
    // In full screen with a live display, the display flips to the GDI surface so the system box
    // can be seen.
    if (!mDisplayWindowed && mDDInterface != nullptr && mDDInterface->mDD != nullptr)
    {
        mDDInterface->mDD->FlipToGDISurface();
        mPopupOpen = true;
    }
}

void VexaAppBase::EndPopup()
{
    if (!mDisplayWindowed)
        mPopupOpen = false;
    // Keys and mouse buttons still marked as down are released, since their releases went to the
    // box.
    ClearUpdateBacklog(false);
    ClearKeysDown();
    if (mWidgetManager != nullptr && mWidgetManager->mHeldButtons != 0)
        mWidgetManager->DoMouseUps();
}

int VexaAppBase::MsgBox(const std::string& text, const std::string& title, int flags)
{
    // In screen-saver mode no box is shown: the text is logged and IDOK returned.
    if (IsScreenSaver())
    {
        LogScreenSaverError(text);
        return IDOK;
    }
    // From another thread this blocks until the main thread has run the box. The lambda's
    // references stay valid because the caller waits.
    return RunOnMainThread(
        [&]()
        {
            BeginPopup();
            const int result = MessageBox(mWindow, text.c_str(), title.c_str(), flags);
            EndPopup();
            return result;
        });
}

// Narrows a wide text to one byte per character (its low byte), at most 511 bytes.
static std::string NarrowForBox(const std::wstring& text)
{
    std::string narrow;
    for (size_t i = 0; i < text.size() && i < 511; i++)
        narrow += static_cast<char>(text[i] & 0xFF);
    return narrow;
}

// Each character keeps only its low byte, and each text stops at 511 characters.
int VexaAppBase::MsgBox(const std::wstring& text, const std::wstring& title, int flags)
{
    return MsgBox(NarrowForBox(text), NarrowForBox(title), flags);
}

void VexaAppBase::Popup(const std::string& text)
{
    if (IsScreenSaver())
    {
        LogScreenSaverError(text);
        return;
    }
    RunOnMainThread(
        [&]()
        {
            BeginPopup();
            // Once shutdown has begun no box is shown, though the popup state is still set and
            // reset.
            if (!mShutdown)
            {
                const std::string title = GetString("FATAL_ERROR", "FATAL ERROR");
                MessageBox(mWindow, text.c_str(), title.c_str(), MB_ICONERROR);
            }
            EndPopup();
            return 0;
        });
}

void VexaAppBase::Popup(const std::wstring& text)
{
    const std::string narrow = NarrowForBox(text);
    if (IsScreenSaver())
    {
        LogScreenSaverError(narrow);
        return;
    }
    RunOnMainThread(
        [&]()
        {
            BeginPopup();
            if (!mShutdown)
                MessageBox(mWindow, narrow.c_str(), "FATAL ERROR", MB_ICONERROR);
            EndPopup();
            return 0;
        });
}

// ---- Calls handed to the main thread ----

bool VexaAppBase::IsMainThread()
{
    // While mPrimaryThreadId is 0, every thread counts as the main thread and calls run in place.
    return mPrimaryThreadId == 0 || GetCurrentThreadId() == mPrimaryThreadId;
}

// The request lives on the caller's stack, and the caller waits until the main thread has run it
// and set mDone, so the queued pointer stays valid. If ProcessMainThreadCalls never runs, the
// caller waits for ever.
int VexaAppBase::RunOnMainThread(const std::function<int()>& call)
{
    if (IsMainThread())
        return call();
    MainThreadCall request;
    request.mCall = &call;
    std::unique_lock<std::mutex> lock(mMainThreadCallsLock);
    mMainThreadCalls.push_back(&request);
    mMainThreadCallsDone.wait(lock, [&request] { return request.mDone; });
    return request.mResult;
}

// Runs queued calls in arrival order until the queue is empty, including calls queued meanwhile.
void VexaAppBase::ProcessMainThreadCalls()
{
    for (;;)
    {
        MainThreadCall* request = nullptr;
        {
            std::lock_guard<std::mutex> lock(mMainThreadCallsLock);
            if (mMainThreadCalls.empty())
                return;
            request = mMainThreadCalls.front();
            mMainThreadCalls.pop_front();
        }
        // The call runs without the lock, so a blocking call such as a message box does not stop
        // other threads queueing.
        const int result = (*request->mCall)();
        {
            std::lock_guard<std::mutex> lock(mMainThreadCallsLock);
            request->mResult = result;
            request->mDone = true;
        }
        // All waiters wake, and each checks its own mDone.
        mMainThreadCallsDone.notify_all();
    }
}
} // namespace Vexa
