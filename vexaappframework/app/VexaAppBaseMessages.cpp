// Window messages of the application object: the window procedure with its queueing rules, the
// deferred dispatch to the widget manager, focus and key state, and the frame timer's callback.
#include "app/VexaAppBase.h"

#include "core/VexaAssert.h"
#include "app/DemoCommands.h"
#include "MacWindow.h"
#include "widgets/WidgetManager.h"

#include <cctype>

namespace Vexa
{
namespace
{
// Takes window messages from the platform, handles the urgent ones at once and queues the rest in
// mDeferredMessages. The main loop later drains that queue through ProcessDeferredMessages, which
// records each message into the demo buffer when recording and dispatches it to the widget manager
// unless a demo is playing. Key and activation state touched by both paths lives on the
// application object: mCtrlDown, mAltDown, mActive and mMouseIn. Focus changes go through
// RehupFocus, which both activation and size messages call.
const uint32_t kWindowPropertyCreator = FourCharCode("HPSF");
const uint32_t kWindowPropertyTag = FourCharCode("USRD");

// The application object stored on the window, or gVexaAppBase.
VexaAppBase* AppForWindow(WindowRef window)
{
    // Falls back to gVexaAppBase when the window is null, has no property, or the property holds
    // null.
    VexaAppBase* app = nullptr;
    if (window != nullptr &&
        GetWindowProperty(window, kWindowPropertyCreator, kWindowPropertyTag, sizeof(app), &app) &&
        app != nullptr)
        return app;
    return gVexaAppBase;
}

bool IsMouseMessage(uint32_t message)
{
    // Relies on the mouse message identifiers forming one contiguous range.
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP;
}

bool IsKeyMessage(uint32_t message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

bool IsQueuedMessage(uint32_t message)
{
    // Messages listed here are queued for the main loop; every other one is answered directly in
    // WindowProc.
    switch (message)
    {
    case WM_MOVE:
    case WM_SIZE:
    case WM_CLOSE:
    case WM_ACTIVATEAPP:
    case WM_CHAR:
    case WM_TIMER:
    case WM_MOUSEWHEEL:
        return true;
    default:
        return IsKeyMessage(message) || IsMouseMessage(message);
    }
}

// ---- Demo playback keys ----

void HandleDemoPlaybackKey(VexaAppBase& app, uint32_t message, uint32_t wParam)
{
    // Playback controls act at once in WindowProc, whatever the deferred queue holds.
    if (message == WM_KEYDOWN)
    {
        app.DebugKeyDown(static_cast<int>(wParam));
        return;
    }
    if (message != WM_CHAR)
        return;
    static const int kSecondsBeforeEnd[6] = {120, 90, 60, 30, 10, 5};
    const char c = static_cast<char>(wParam & 0xFF);
    switch (c)
    {
    case '+':
        app.mUpdateMultiplier *= 1.5;
        break;
    case '-':
        app.mUpdateMultiplier /= 1.5;
        break;
    case '=':
        app.mUpdateMultiplier = 1.0;
        break;
    case 'P':
    case 'p':
        app.mPaused = !app.mPaused;
        // Time is reset on pause toggle so the paused time does not become a backlog of updates.
        app.mLastTimeCheck = timeGetTime();
        app.mUpdateTimeAcc = 0.0;
        break;
    case 'N':
    case 'n':
        app.mFastForwardToUpdateNum = app.mUpdateCount + 1;
        app.mFastForwardStep = true;
        break;
    case 'M':
    case 'm':
        app.mFastForwardToMarker = true;
        break;
    case 'S':
    case 's':
        ToggleDemoSoundVolume();
        break;
    case '0':
        app.mFastForwardToUpdateNum = app.mDemoLength;
        break;
    default:
        // Jumps to 120, 90, 60, 30, 10 or 5 seconds before the end; example: '6' with mFrameTime
        // 10 targets mDemoLength - 60 * 1000 / 10 = mDemoLength - 6000 updates.
        if (c >= '4' && c <= '9')
            app.mFastForwardToUpdateNum =
                app.mDemoLength - kSecondsBeforeEnd[c - '4'] * 1000 / app.mFrameTime;
        break;
    }
}

// ---- Demo recording ----

bool IsRecording(const VexaAppBase& app)
{
    return app.mRecordingDemoBuffer && !app.mShutdown;
}

// Starts a command at the current update: timing block, short flag and code.
void StartDemoCommand(VexaAppBase& app, bool isShort, int code)
{
    app.WriteDemoTimingBlock();
    app.mDemoBuffer.WriteNumBits(isShort ? 1 : 0, 1);
    // Short commands use a 1-bit code and long ones a 5-bit code, after the 1-bit flag.
    app.mDemoBuffer.WriteNumBits(code, isShort ? 1 : 5);
}

// The mouse position as playback will replay it: a short move when the step fits in 6 signed bits.
void RecordMousePosition(VexaAppBase& app, int x, int y)
{
    const int dx = x - app.mLastDemoMouseX;
    const int dy = y - app.mLastDemoMouseY;
    // Example: from (100, 100) to (120, 90) gives dx 20 and dy -10, which fit the -32 to 31 range;
    // otherwise absolute 12-bit coordinates are written.
    if (dx >= -32 && dx < 32 && dy >= -32 && dy < 32)
    {
        StartDemoCommand(app, true, DEMO_SHORT_MOUSE_MOVE);
        app.mDemoBuffer.WriteNumBits(dx, 6);
        app.mDemoBuffer.WriteNumBits(dy, 6);
    }
    else
    {
        StartDemoCommand(app, false, DEMO_MOUSE_POSITION);
        app.mDemoBuffer.WriteNumBits(x, 12);
        app.mDemoBuffer.WriteNumBits(y, 12);
    }
    app.mLastDemoMouseX = x;
    app.mLastDemoMouseY = y;
}

void RecordMouseButton(VexaAppBase& app, bool down, int clickCount)
{
    StartDemoCommand(app, true, DEMO_SHORT_MOUSE_BUTTON);
    app.mDemoBuffer.WriteNumBits(down ? 1 : 0, 1);
    // clickCount comes from DispatchMouse's table and ranges from -2 to 3.
    app.mDemoBuffer.WriteNumBits(clickCount, 3);
}

// Key, character, activation, size, close and wheel messages; mouse messages are recorded by their
// dispatch, with the position mapped into the game area.
void RecordMessage(VexaAppBase& app, const MSG& msg)
{
    Buffer& buffer = app.mDemoBuffer;
    switch (msg.message)
    {
    case WM_ACTIVATEAPP:
        // A null window is taken as application-wide activation.
        if (msg.hwnd == app.mWindow || msg.hwnd == nullptr)
        {
            StartDemoCommand(app, false, DEMO_ACTIVATE_APP);
            buffer.WriteNumBits(msg.wParam != 0 ? 1 : 0, 1);
        }
        break;
    case WM_SIZE:
        if (msg.hwnd == app.mWindow)
        {
            StartDemoCommand(app, false, DEMO_SIZE);
            buffer.WriteBoolean(msg.wParam == SIZE_MINIMIZED);
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    {
        const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        StartDemoCommand(app, false, down ? DEMO_KEY_DOWN : DEMO_KEY_UP);
        buffer.WriteNumBits(static_cast<int>(msg.wParam & 0xFF), 8);
        break;
    }
    case WM_CHAR:
        StartDemoCommand(app, false, DEMO_KEY_CHAR);
        // A 0 bit precedes the 8-bit character code.
        buffer.WriteNumBits(0, 1);
        buffer.WriteNumBits(static_cast<int>(msg.wParam & 0xFF), 8);
        break;
    case WM_CLOSE:
        if (msg.hwnd == app.mWindow || msg.hwnd == app.mInvisWindow)
            StartDemoCommand(app, false, DEMO_CLOSE);
        break;
    case WM_MOUSEWHEEL:
        StartDemoCommand(app, false, DEMO_MOUSE_WHEEL);
        // The signed high word of wParam in wheel notches; example: -240 / 120 gives -2.
        buffer.WriteNumBits(static_cast<int16_t>(msg.wParam >> 16) / static_cast<int>(WHEEL_DELTA), 8);
        break;
    default:
        break;
    }
}

// ---- Dispatch ----

void DispatchMouse(VexaAppBase& app, const MSG& msg)
{
    if (gInAssert || app.mExceptionOccurred)
        return;
    // Both halves of lParam are read as signed 16-bit values, so positions left of or above the
    // window stay negative.
    int x = static_cast<int16_t>(static_cast<uint32_t>(msg.lParam) & 0xFFFF);
    int y = static_cast<int16_t>(static_cast<uint32_t>(msg.lParam) >> 16);
    WidgetManager* manager = app.mWidgetManager;
    // Coordinates are mapped before recording, so playback replays game-area positions.
    manager->RemapMouse(x, y);
    if (IsRecording(app))
        RecordMousePosition(app, x, y);
    manager->MouseMove(x, y);
    if (!app.mMouseIn)
    {
        if (IsRecording(app))
            StartDemoCommand(app, false, DEMO_MOUSE_ENTER);
        app.mMouseIn = true;
        app.EnforceCursor();
    }
    if (IsRecording(app) && msg.message != WM_MOUSEMOVE)
    {
        // Indexed by the message's offset from WM_LBUTTONDOWN; the values match the counts passed
        // to MouseDown and MouseUp below.
        static const int kClickCounts[8] = {1, 1, 2, -1, -1, -2, 3, 3};
        const bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK ||
                          msg.message == WM_RBUTTONDOWN || msg.message == WM_RBUTTONDBLCLK ||
                          msg.message == WM_MBUTTONDOWN;
        RecordMouseButton(app, down, kClickCounts[msg.message - WM_LBUTTONDOWN]);
    }
    switch (msg.message)
    {
    case WM_LBUTTONDOWN:
        manager->MouseDown(x, y, 1);
        break;
    case WM_LBUTTONUP:
        manager->MouseUp(x, y, 1);
        break;
    case WM_LBUTTONDBLCLK:
        manager->MouseDown(x, y, 2);
        break;
    case WM_RBUTTONDOWN:
        manager->MouseDown(x, y, -1);
        break;
    case WM_RBUTTONUP:
        manager->MouseUp(x, y, -1);
        break;
    case WM_RBUTTONDBLCLK:
        manager->MouseDown(x, y, -2);
        break;
    case WM_MBUTTONDOWN:
        manager->MouseDown(x, y, 3);
        break;
    case WM_MBUTTONUP:
        manager->MouseUp(x, y, 3);
        break;
    default:
        break;
    }
}

void DispatchKeyDown(VexaAppBase& app, const MSG& msg)
{
    WidgetManager* manager = app.mWidgetManager;
    // System key 13 toggles windowed mode unless a mode is forced; held keys are cleared and the
    // key is not forwarded.
    if (msg.wParam == 13 && msg.message == WM_SYSKEYDOWN && !app.mForceFullscreen && !app.mForceWindowed)
    {
        app.SwitchScreenMode(!app.mIsWindowed);
        app.ClearKeysDown();
        return;
    }
    // Toggles debug keys for key 0x44 while the key slots that WindowProc tracks as Ctrl and Alt
    // are both down.
    if (msg.wParam == 0x44 && manager != nullptr && manager->mKeyDown[0x11] && manager->mKeyDown[0x12])
        app.mDebugKeysEnabled = !app.mDebugKeysEnabled;
    if (app.mDebugKeysEnabled && app.DebugKeyDown(static_cast<int>(msg.wParam)))
        return;
    manager->KeyDown(static_cast<KeyCode>(msg.wParam));
}

void DispatchTimer(VexaAppBase& app, const MSG& msg)
{
    if (gInAssert || app.mExceptionOccurred || !app.mRunning)
        return;
    const uint32_t now = GetTickCount();
    // A gap of over 500 ms between timer messages restarts the steady-timer period used below.
    if (now - app.mLastTimerTime > 500)
        app.mLastTimerGapTime = now;
    app.mLastTimerTime = now;

    // URL outcomes are judged only after 5 s of steady timers: inactive after 8 s counts as
    // success, still active after 12 s as failure.
    if (app.mURLOpening && now - app.mLastTimerGapTime > 5000)
    {
        if (now - app.mURLOpenTime > 8000 && !app.mActive)
            app.URLOpenSucceeded(app.mURLBeingOpened);
        else if (now - app.mURLOpenTime > 12000 && app.mActive)
            app.URLOpenFailed(app.mURLBeingOpened);
    }

    int x = 0;
    int y = 0;
    GetGlobalMouse(&x, &y);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    GetWindowContentBounds(msg.hwnd, &left, &top, &right, &bottom);
    // The mouse counts as inside only when this window is topmost under it and the point is within
    // the content bounds.
    const bool isMouseIn =
        FindWindowUnderMouse() == msg.hwnd && x >= left && x < right && y >= top && y < bottom;
    if (isMouseIn != app.mMouseIn)
    {
        if (IsRecording(app))
            StartDemoCommand(app, false, isMouseIn ? DEMO_MOUSE_ENTER : DEMO_MOUSE_EXIT);
        if (!isMouseIn)
            app.mWidgetManager->MouseExit(x - left, y - top);
        app.mMouseIn = isMouseIn;
        app.EnforceCursor();
    }
}

void DispatchSize(VexaAppBase& app, const MSG& msg)
{
    const bool isMinimized = msg.wParam == SIZE_MINIMIZED;
    // Only a change of the main window's minimized state is acted on.
    if (msg.hwnd == app.mWindow && !app.mShutdown && app.mMinimized != isMinimized)
    {
        app.mMinimized = isMinimized;
        if (isMinimized)
        {
            if (app.mMuteOnLostFocus)
                app.Mute(true);
        }
        else
        {
            if (app.mMuteOnLostFocus)
                app.Unmute(true);
            app.mWidgetManager->MarkAllDirty();
        }
    }
    // Runs for every size message, so focus follows minimizing and restoring.
    app.RehupFocus();
    if (msg.wParam == SIZE_MAXIMIZED)
        app.SwitchScreenMode(false);
}

void DispatchMessage(VexaAppBase& app, const MSG& msg)
{
    if (IsMouseMessage(msg.message))
    {
        DispatchMouse(app, msg);
        return;
    }
    switch (msg.message)
    {
    case WM_ACTIVATEAPP:
        // mActive was already set in WindowProc; here focus follows it.
        if ((msg.hwnd == app.mWindow || msg.hwnd == nullptr) && !gInAssert && !app.mExceptionOccurred &&
            !app.mShutdown)
        {
            app.RehupFocus();
            // Regaining activation at full screen repaints every widget.
            if (app.mActive && !app.mIsWindowed)
                app.mWidgetManager->MarkAllDirty();
            if (app.mURLOpening && !app.mActive)
                app.URLOpenSucceeded(app.mURLBeingOpened);
        }
        break;
    case WM_MOUSEWHEEL:
    {
        const int delta = static_cast<int16_t>(msg.wParam >> 16) / static_cast<int>(WHEEL_DELTA);
        app.mWidgetManager->MouseWheel(static_cast<int8_t>(delta));
        break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        DispatchKeyDown(app, msg);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        app.mWidgetManager->KeyUp(static_cast<KeyCode>(msg.wParam));
        break;
    case WM_CHAR:
        app.mWidgetManager->KeyChar(static_cast<char>(msg.wParam & 0xFF));
        break;
    case WM_MOVE:
        // Only a visible, uncollapsed main window in windowed mode updates the saved window
        // position.
        if (msg.hwnd == app.mWindow && app.mIsWindowed && IsWindowVisible(msg.hwnd) &&
            !IsWindowCollapsed(msg.hwnd))
        {
            int left = 0;
            int top = 0;
            int right = 0;
            int bottom = 0;
            GetWindowContentBounds(msg.hwnd, &left, &top, &right, &bottom);
            app.mPreferredX = left;
            app.mPreferredY = top;
        }
        break;
    case WM_SIZE:
        DispatchSize(app, msg);
        break;
    case WM_TIMER:
        DispatchTimer(app, msg);
        break;
    default:
        break;
    }
}
} // namespace

// ---- Window procedure ----

LRESULT VexaAppBase::WindowProc(WindowRef window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // A screen-saver window procedure that handles the message ends it here.
    if (gVexaAppBase != nullptr && gVexaAppBase->IsScreenSaver())
    {
        long result = 0;
        if (ScreenSaverWindowProc(window, message, wParam, lParam, result))
            return result;
    }

    VexaAppBase* app = AppForWindow(window);

    switch (message)
    {
    case WM_ACTIVATEAPP:
        // Activation is tracked at once, except during demo playback.
        if (app != nullptr && !app->mPlayingDemoBuffer && (window == app->mWindow || window == nullptr))
            app->mActive = wParam != 0;
        break;
    case WM_ENABLE:
        if (app != nullptr)
            app->mWindowDisabled = wParam == 0;
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_MONITORPOWER)
            gPowerSaveTick = GetTickCount();
        return 0;
    case WM_PAINT:
        if (app != nullptr && app->mInitialized && !gInAssert && !app->mExceptionOccurred)
        {
            // Paint messages are answered even when not running, though only a running app
            // redraws.
            if (app->mRunning)
                app->Redraw(nullptr);
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (app == nullptr)
            break;
        if (!app->mExceptionOccurred)
            app->EnforceCursor();
        return 1;
    case WM_SYSCHAR:
        if (app != nullptr && app->IsAltKeyUsed(wParam))
            return 0;
        break;
    default:
        break;
    }

    // While a popup is open, messages are not queued.
    if (app != nullptr && !app->mPopupOpen && IsQueuedMessage(message))
    {
        const bool keyDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        if (IsKeyMessage(message))
        {
            // Ctrl and Alt state is tracked here as keys arrive, ahead of the queue, for
            // DebugKeyDownAsync.
            if (wParam == 0x11)
                app->mCtrlDown = keyDown;
            else if (wParam == 0x12)
                app->mAltDown = keyDown;
        }
        if (keyDown && app->DebugKeyDownAsync(static_cast<int>(wParam), app->mCtrlDown, app->mAltDown))
            return 0;
        if (app->mPlayingDemoBuffer)
            HandleDemoPlaybackKey(*app, message, static_cast<uint32_t>(wParam));

        const uint32_t last = app->mDeferredMessages.empty() ? 0 : app->mDeferredMessages.back().message;
        // Nothing is queued after a pending WM_CLOSE, and a timer right after a queued timer is
        // dropped.
        if (last != WM_CLOSE && !(message == WM_TIMER && last == WM_TIMER))
        {
            MSG msg;
            msg.hwnd = window;
            msg.message = message;
            msg.wParam = static_cast<uint32_t>(wParam);
            msg.lParam = static_cast<int32_t>(lParam);
            app->mDeferredMessages.push_back(msg);
        }
        if (message == WM_SIZE)
            app->mWindowMinimized = wParam == SIZE_MINIMIZED;
        if (message == WM_CLOSE)
        {
            // The close request is made even when the message itself was not queued.
            app->CloseRequestAsync();
            return 0;
        }
    }

    // mNotifyMessage is a message identifier compared here only for the main window.
    if (app != nullptr && app->mNotifyMessage == message && window == app->mWindow)
        app->HandleNotifyGameMessage(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

// ---- Deferred dispatch ----

bool VexaAppBase::ProcessDeferredMessages(bool singleMessage)
{
    while (!mDeferredMessages.empty())
    {
        // The message is copied and removed before dispatch, so handlers that queue more messages
        // do not affect it.
        const MSG msg = mDeferredMessages.front();
        mDeferredMessages.pop_front();
        if (IsRecording(*this))
            RecordMessage(*this, msg);
        // During playback queued messages are not dispatched; WM_CLOSE below still shuts down.
        if (!mPlayingDemoBuffer)
            DispatchMessage(*this, msg);
        if (msg.message == WM_CLOSE && (msg.hwnd == mWindow || msg.hwnd == mInvisWindow))
        {
            mManualShutdown = true;
            Shutdown();
        }
        if (singleMessage)
            break;
    }
    // True while messages remain, which keeps UpdateAppStep in its message state.
    return !mDeferredMessages.empty();
}

// ---- Focus and keys ----

void VexaAppBase::RehupFocus()
{
    // Focus means active and not minimized; nothing happens unless this changes.
    const bool wantFocus = mActive && !mMinimized;
    if (wantFocus == mHasFocus)
        return;
    mHasFocus = wantFocus;
    if (wantFocus)
    {
        if (mMuteOnLostFocus)
            Unmute(true);
        mWidgetManager->GotFocus();
        GotFocus();
    }
    else
    {
        if (mMuteOnLostFocus)
            Mute(true);
        mWidgetManager->LostFocus();
        LostFocus();
        // Buttons still held are released after focus is lost.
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

// ---- Hooks ----

void VexaAppBase::GotFocus() {}

void VexaAppBase::LostFocus() {}

bool VexaAppBase::IsAltKeyUsed(unsigned long wParam)
{
    // The low byte is lowered so 'R' and 'r' both match; 13 is compared against the whole wParam.
    const int c = std::tolower(static_cast<unsigned char>(wParam & 0xFF));
    return wParam == 13 || c == 'r';
}

bool VexaAppBase::DebugKeyDownAsync(int, bool, bool)
{
    return false;
}

void VexaAppBase::HandleNotifyGameMessage(int type, int)
{
    // Only type 0 is handled: it uncollapses the main window and brings it to the front.
    if (type != 0 || mWindow == nullptr)
        return;
    if (IsWindowCollapsed(mWindow))
        CollapseWindow(mWindow, false);
    SelectWindow(mWindow);
}

bool VexaAppBase::AppCanRestore()
{
    return !mWindowDisabled;
}

// ---- Frame timer ----

void MacTimerProc(WindowRef window)
{
    // Sends WM_COMMAND with the creator code as wParam and WM_TIMER as lParam.
    SendMessage(window, WM_COMMAND, static_cast<int>(FourCharCode("HPSF")), static_cast<int>(WM_TIMER));
}
} // namespace Vexa
