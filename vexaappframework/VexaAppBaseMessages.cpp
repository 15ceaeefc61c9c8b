// Window messages and focus of the application object (interim: messages are queued and dispatched
// one per step; only the close message has an effect).
#include "VexaAppBase.h"

#include "MacWindow.h"
#include "WidgetManager.h"

namespace Vexa
{
LRESULT VexaAppBase::WindowProc(WindowRef window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    VexaAppBase* app = gVexaAppBase;
    if (app == nullptr || app->mPopupOpen)
        return 0;
    if (!app->mDeferredMessages.empty() && app->mDeferredMessages.back().message == WM_CLOSE)
        return 0;
    if (message == WM_TIMER && !app->mDeferredMessages.empty() &&
        app->mDeferredMessages.back().message == WM_TIMER)
        return 0;
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = static_cast<uint32_t>(wParam);
    msg.lParam = static_cast<int32_t>(lParam);
    app->mDeferredMessages.push_back(msg);
    if (message == WM_CLOSE)
        app->CloseRequestAsync();
    return 0;
}

bool VexaAppBase::ProcessDeferredMessages(bool singleMessage)
{
    while (!mDeferredMessages.empty())
    {
        const MSG msg = mDeferredMessages.front();
        mDeferredMessages.pop_front();
        if (msg.message == WM_CLOSE && msg.hwnd == mWindow)
        {
            mManualShutdown = true;
            Shutdown();
        }
        if (singleMessage)
            break;
    }
    return !mDeferredMessages.empty();
}

void VexaAppBase::RehupFocus()
{
    const bool wantFocus = mActive && !mMinimized;
    if (wantFocus == mHasFocus)
        return;
    mHasFocus = wantFocus;
    if (wantFocus)
    {
        if (mMuteOnLostFocus)
            Unmute(true);
        GotFocus();
    }
    else
    {
        if (mMuteOnLostFocus)
            Mute(true);
        LostFocus();
        mWidgetManager->DoMouseUps();
    }
}

void VexaAppBase::ClearKeysDown()
{
    if (mWidgetManager != nullptr)
        for (bool& down : mWidgetManager->mKeyDown)
            down = false;
    mCtrlDown = false;
    mAltDown = false;
}

void MacTimerProc(WindowRef window)
{
    VexaAppBase::WindowProc(window, WM_TIMER, 0, 0);
}

void VexaAppBase::GotFocus() {}
void VexaAppBase::LostFocus() {}
bool VexaAppBase::IsAltKeyUsed(unsigned long)
{
    return false;
}
bool VexaAppBase::DebugKeyDownAsync(int, bool, bool)
{
    return false;
}
void VexaAppBase::HandleNotifyGameMessage(int, int) {}
bool VexaAppBase::AppCanRestore()
{
    return !mWindowDisabled;
}
} // namespace Vexa
