// Window messages of the application object, fed straight into the window procedure with no window:
// which messages are queued and how, what happens at arrival, and what the deferred dispatch does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessApp.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

using Vexa::VexaAppBase;

namespace
{
// A widget covering the game area that records the input calls it gets.
class RecordingWidget : public Vexa::Widget
{
public:
    // Each input call is appended as readable text, so tests compare whole call sequences against
    // expected strings.
    std::vector<std::string> mCalls;

    // Calls the base first so the widget's own focus state still changes before the call is
    // recorded.
    void GotFocus() override
    {
        Widget::GotFocus();
        mCalls.push_back("GotFocus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        mCalls.push_back("LostFocus");
    }
    void KeyChar(char c) override { mCalls.push_back("KeyChar " + std::to_string(static_cast<int>(c))); }
    void KeyDown(Vexa::KeyCode key) override { mCalls.push_back("KeyDown " + std::to_string(key)); }
    void KeyUp(Vexa::KeyCode key) override { mCalls.push_back("KeyUp " + std::to_string(key)); }
    void MouseLeave() override { mCalls.push_back("MouseLeave"); }
    void MouseDown(int x, int y, int count) override { mCalls.push_back(Mouse("MouseDown", x, y, count)); }
    void MouseUp(int x, int y, int count) override { mCalls.push_back(Mouse("MouseUp", x, y, count)); }
    void MouseWheel(int delta) override { mCalls.push_back("MouseWheel " + std::to_string(delta)); }

private:
    // Formats "name x,y count", for example "MouseDown 50,60 1".
    static std::string Mouse(const char* name, int x, int y, int count)
    {
        return std::string(name) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
               std::to_string(count);
    }
};

// The headless application with the hooks this area calls recorded.
class TestApp : public gmtest::HeadlessApp
{
public:
    // mHooks lists each overridden hook with its arguments in call order; mSwallowAsyncKeys is
    // what DebugKeyDownAsync returns; mCursorEnforced counts EnforceCursor calls.
    std::vector<std::string> mHooks;
    bool mSwallowAsyncKeys = false;
    int mCursorEnforced = 0;

    // Returning true swallows the key: AsyncDebugKeyHookCanSwallowAKeyPress shows the key-down
    // then stays out of the queue.
    bool DebugKeyDownAsync(int key, bool ctrlDown, bool altDown) override
    {
        mHooks.push_back("DebugKeyDownAsync " + std::to_string(key) + (ctrlDown ? " ctrl" : "") +
                         (altDown ? " alt" : ""));
        return mSwallowAsyncKeys;
    }
    void CloseRequestAsync() override { mHooks.push_back("CloseRequestAsync"); }
    void GotFocus() override { mHooks.push_back("GotFocus"); }
    void LostFocus() override { mHooks.push_back("LostFocus"); }
    void EnforceCursor() override { ++mCursorEnforced; }
    // Records the call instead of calling the base, so a dispatched close never ends the test
    // process.
    void Shutdown() override { mHooks.push_back("Shutdown"); }
    void SwitchScreenMode(bool wantWindowed) override
    {
        mHooks.push_back(std::string("SwitchScreenMode ") + (wantWindowed ? "windowed" : "full screen"));
    }
    bool DebugKeyDown(int key) override
    {
        mHooks.push_back("DebugKeyDown " + std::to_string(key));
        return false;
    }
};

// Packs x into the low 16 bits and y into the high 16 bits, then sign-extends the 32-bit result:
// (-3, 700) gives 0x02BCFFFD, since -3 masks to 0xFFFD and 700 is 0x2BC.
LPARAM Point(int x, int y)
{
    return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF));
}

// Puts notches x 120 as a 16-bit value into the high word of wParam: -2 gives -240, 0xFF10, so
// wParam 0xFF100000.
WPARAM Wheel(int notches)
{
    return static_cast<WPARAM>(static_cast<uint16_t>(notches * 120)) << 16;
}

class Messages : public testing::Test
{
protected:
    TestApp mApp;
    RecordingWidget mWidget;

    void SetUp() override
    {
        mWidget.Resize(0, 0, 800, 600);
        mApp.mWidgetManager->AddWidget(&mWidget);
        mApp.mWidgetManager->SetFocus(&mWidget);
        mWidget.mCalls.clear();
    }

    void TearDown() override { mApp.mWidgetManager->RemoveWidget(&mWidget); }

    // Calls the static window procedure with no window; with Vexa::gVexaAppBase cleared it does
    // nothing, as NoApplicationObjectMeansNothingHappens checks.
    static LRESULT Send(uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return VexaAppBase::WindowProc(nullptr, message, wParam, lParam);
    }

    // Message numbers in queue order, front first.
    std::vector<uint32_t> Queued() const
    {
        std::vector<uint32_t> numbers;
        for (const MSG& msg : mApp.mDeferredMessages)
            numbers.push_back(msg.message);
        return numbers;
    }

    // ProcessDeferredMessages(true) returns false on the call that dispatches the last queued
    // message, as EachStepDispatchesOneMessage shows, so this loop stops with the queue drained.
    void DispatchAll()
    {
        while (mApp.ProcessDeferredMessages(true))
        {
        }
    }
};
} // namespace

// ---- Queueing ----

TEST_F(Messages, QueueingRules)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> sent;
        std::vector<uint32_t> queued;
    };
    // Consecutive timers merge, but any message between two timers keeps both; after WM_CLOSE
    // nothing more is queued, a second close included; the numbered messages 0x0209 and 0x0400 sit
    // in the never-queued list.
    const std::vector<Case> cases = {
        {"two timers leave one", {WM_TIMER, WM_TIMER}, {WM_TIMER}},
        {"timer, move, timer leave three",
         {WM_TIMER, WM_MOUSEMOVE, WM_TIMER},
         {WM_TIMER, WM_MOUSEMOVE, WM_TIMER}},
        {"nothing after a close", {WM_CLOSE, WM_KEYDOWN, WM_TIMER, WM_CHAR, WM_CLOSE}, {WM_CLOSE}},
        {"input and window messages",
         {WM_MOVE, WM_SIZE, WM_ACTIVATEAPP, WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP,
          WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
          WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MOUSEWHEEL},
         {WM_MOVE, WM_SIZE, WM_ACTIVATEAPP, WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP,
          WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
          WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MOUSEWHEEL}},
        {"never queued",
         {WM_CREATE, WM_DESTROY, WM_ACTIVATE, WM_ENABLE, WM_PAINT, WM_QUIT, WM_SHOWWINDOW, WM_SETCURSOR,
          WM_SYSCHAR, WM_COMMAND, WM_SYSCOMMAND, 0x0209, 0x0400},
         {}},
    };
    for (const Case& c : cases)
    {
        mApp.mDeferredMessages.clear();
        for (uint32_t message : c.sent)
            Send(message, message == WM_ENABLE ? 1 : 0);
        EXPECT_EQ(Queued(), c.queued) << c.name;
    }
}

TEST_F(Messages, RecordKeepsWindowAndParametersAsThirtyTwoBitValues)
{
    // The hwnd stays null and the parameters come back as 32-bit values: the move's lParam
    // 0x02BCFFFD, and the wheel's wParam 0xFF100008, the -240 delta in the high word with
    // MK_CONTROL (8) in the low.
    Send(WM_MOUSEMOVE, MK_SHIFT, Point(-3, 700));
    Send(WM_MOUSEWHEEL, Wheel(-2) | MK_CONTROL, Point(5, 6));
    ASSERT_EQ(mApp.mDeferredMessages.size(), 2u);
    const MSG& move = mApp.mDeferredMessages.front();
    EXPECT_EQ(move.hwnd, nullptr);
    EXPECT_EQ(move.wParam, MK_SHIFT);
    EXPECT_EQ(move.lParam, static_cast<int32_t>(0x02BCFFFD));
    EXPECT_EQ(mApp.mDeferredMessages.back().wParam, 0xFF100008u);
}

TEST_F(Messages, NothingIsQueuedWhileAPopupIsOpen)
{
    // While mPopupOpen is set, a message is neither queued nor passed to any arrival hook, a close
    // included.
    mApp.mPopupOpen = true;
    Send(WM_KEYDOWN, 0x41);
    Send(WM_CLOSE);
    EXPECT_TRUE(mApp.mDeferredMessages.empty());
    EXPECT_TRUE(mApp.mHooks.empty());
}

TEST_F(Messages, NoApplicationObjectMeansNothingHappens)
{
    // With no global application object, WM_SETCURSOR returns 0 and nothing is queued; the saved
    // pointer goes back before the queue is checked.
    Vexa::VexaAppBase* saved = Vexa::gVexaAppBase;
    Vexa::gVexaAppBase = nullptr;
    EXPECT_EQ(Send(WM_SETCURSOR), 0);
    Send(WM_KEYDOWN, 0x41);
    Vexa::gVexaAppBase = saved;
    EXPECT_TRUE(mApp.mDeferredMessages.empty());
}

// ---- At arrival ----

TEST_F(Messages, ArrivalEffects)
{
    // Each of these takes effect as the message arrives, with no dispatch; a disabled window also
    // makes AppCanRestore false.
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(mApp.mActive);
    Send(WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(mApp.mActive);

    Send(WM_SIZE, SIZE_MINIMIZED);
    EXPECT_TRUE(mApp.mWindowMinimized);
    Send(WM_SIZE, SIZE_RESTORED);
    EXPECT_FALSE(mApp.mWindowMinimized);

    Send(WM_ENABLE, 0);
    EXPECT_TRUE(mApp.mWindowDisabled);
    EXPECT_FALSE(mApp.AppCanRestore());
    Send(WM_ENABLE, 1);
    EXPECT_FALSE(mApp.mWindowDisabled);

    // gPowerSaveTick is cleared first, so a nonzero value shows the message set it; its unsigned
    // distance from the tick read before sending must be at most 1000 ms.
    Vexa::gPowerSaveTick = 0;
    const uint32_t before = GetTickCount();
    Send(WM_SYSCOMMAND, SC_MONITORPOWER);
    EXPECT_GE(Vexa::gPowerSaveTick - before, 0u);
    EXPECT_LE(Vexa::gPowerSaveTick - before, 1000u);
    EXPECT_NE(Vexa::gPowerSaveTick, 0u);

    // WM_SETCURSOR returns 1 on arrival and calls EnforceCursor exactly once.
    EXPECT_EQ(Send(WM_SETCURSOR), 1);
    EXPECT_EQ(mApp.mCursorEnforced, 1);
}

TEST_F(Messages, ModifierFlagsFollowControlAndAlt)
{
    // Key 0x11 sets mCtrlDown and 0x12 as a system key sets mAltDown; the async hook then reports
    // key 0x44 (68) with both flags, and the key-ups of the same keys clear them.
    Send(WM_KEYDOWN, 0x11);
    EXPECT_TRUE(mApp.mCtrlDown);
    Send(WM_SYSKEYDOWN, 0x12);
    EXPECT_TRUE(mApp.mAltDown);
    Send(WM_KEYDOWN, 0x44);
    EXPECT_EQ(mApp.mHooks.back(), "DebugKeyDownAsync 68 ctrl alt");
    Send(WM_KEYUP, 0x11);
    Send(WM_KEYUP, 0x12);
    EXPECT_FALSE(mApp.mCtrlDown);
    EXPECT_FALSE(mApp.mAltDown);

    mApp.mCtrlDown = mApp.mAltDown = true;
    // ClearKeysDown clears both flags in one call.
    mApp.ClearKeysDown();
    EXPECT_FALSE(mApp.mCtrlDown);
    EXPECT_FALSE(mApp.mAltDown);
}

TEST_F(Messages, AsyncDebugKeyHookCanSwallowAKeyPress)
{
    // The swallowed key-down stays out of the queue while its key-up is still queued.
    mApp.mSwallowAsyncKeys = true;
    Send(WM_KEYDOWN, 0x77);
    Send(WM_KEYUP, 0x77);
    EXPECT_EQ(Queued(), std::vector<uint32_t>{WM_KEYUP});
}

TEST_F(Messages, CloseIsTheLastMessageButKeysStillReachTheAsyncHook)
{
    // After the close, keys still reach the async hook though nothing more is queued; dispatching
    // the close sets mManualShutdown and calls Shutdown.
    Send(WM_CLOSE);
    EXPECT_EQ(mApp.mHooks, std::vector<std::string>{"CloseRequestAsync"});
    Send(WM_KEYDOWN, 0x41);
    EXPECT_EQ(mApp.mHooks.back(), "DebugKeyDownAsync 65");
    EXPECT_EQ(Queued(), std::vector<uint32_t>{WM_CLOSE});

    DispatchAll();
    EXPECT_TRUE(mApp.mManualShutdown);
    EXPECT_EQ(mApp.mHooks.back(), "Shutdown");
}

TEST_F(Messages, SysCharIsConsumedForAltKeysTheAppUses)
{
    // IsAltKeyUsed accepts 13 and 'r' in either case but not 'a'; a WM_SYSCHAR for a used key
    // returns 0 and is not queued.
    EXPECT_TRUE(mApp.IsAltKeyUsed(13));
    EXPECT_TRUE(mApp.IsAltKeyUsed('r'));
    EXPECT_TRUE(mApp.IsAltKeyUsed('R'));
    EXPECT_FALSE(mApp.IsAltKeyUsed('a'));
    EXPECT_EQ(Send(WM_SYSCHAR, 'r'), 0);
    EXPECT_TRUE(mApp.mDeferredMessages.empty());
}

// ---- Dispatch ----

TEST_F(Messages, EachStepDispatchesOneMessage)
{
    // With true each call dispatches one message and returns true while more remain; the key-down
    // sets the widget manager's key state for 0x41, and the key-up clears it.
    Send(WM_KEYDOWN, 0x41);
    Send(WM_CHAR, 'a');
    Send(WM_KEYUP, 0x41);
    EXPECT_TRUE(mApp.ProcessDeferredMessages(true));
    EXPECT_EQ(mWidget.mCalls, std::vector<std::string>{"KeyDown 65"});
    EXPECT_TRUE(mApp.mWidgetManager->mKeyDown[0x41]);
    EXPECT_TRUE(mApp.ProcessDeferredMessages(true));
    EXPECT_FALSE(mApp.ProcessDeferredMessages(true));
    EXPECT_EQ(mWidget.mCalls, (std::vector<std::string>{"KeyDown 65", "KeyChar 97", "KeyUp 65"}));
    EXPECT_FALSE(mApp.mWidgetManager->mKeyDown[0x41]);

    // With false one call dispatches both; each character is narrowed to a signed char, so 0xE9
    // (233) gives 233 - 256 = -23 and 0x141 gives 0x41, 65.
    Send(WM_CHAR, 0xE9);
    Send(WM_CHAR, 0x141);
    EXPECT_FALSE(mApp.ProcessDeferredMessages(false));
    EXPECT_EQ(mWidget.mCalls[3], "KeyChar -23");
    EXPECT_EQ(mWidget.mCalls[4], "KeyChar 65");
}

TEST_F(Messages, MouseButtonsReachTheWidgetsWithTheirClickCounts)
{
    // Left clicks report counts 1 and 2, right clicks -1 and -2, the middle button 3; a button-up
    // after a double click reports the single count.
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {WM_LBUTTONDOWN, "MouseDown 50,60 1"},    {WM_LBUTTONUP, "MouseUp 50,60 1"},
        {WM_LBUTTONDBLCLK, "MouseDown 50,60 2"},  {WM_LBUTTONUP, "MouseUp 50,60 1"},
        {WM_RBUTTONDOWN, "MouseDown 50,60 -1"},   {WM_RBUTTONUP, "MouseUp 50,60 -1"},
        {WM_RBUTTONDBLCLK, "MouseDown 50,60 -2"}, {WM_RBUTTONUP, "MouseUp 50,60 -1"},
        {WM_MBUTTONDOWN, "MouseDown 50,60 3"},    {WM_MBUTTONUP, "MouseUp 50,60 3"},
    };
    for (const auto& [message, expected] : cases)
    {
        mWidget.mCalls.clear();
        Send(message, 0, Point(50, 60));
        DispatchAll();
        EXPECT_EQ(mWidget.mCalls, std::vector<std::string>{expected}) << std::hex << message;
    }
}

TEST_F(Messages, MousePositionIsSignExtendedAndTheFirstMouseMessageEntersTheWindow)
{
    EXPECT_FALSE(mApp.mMouseIn);
    // Coordinates are sign-extended from 16 bits, so (-10, -5) reaches the widget manager
    // negative; only the first mouse message marks the mouse as in and enforces the cursor.
    Send(WM_MOUSEMOVE, 0, Point(-10, -5));
    Send(WM_MOUSEMOVE, 0, Point(799, 599));
    EXPECT_TRUE(mApp.ProcessDeferredMessages(true));
    EXPECT_EQ(mApp.mWidgetManager->mLastMouseX, -10);
    EXPECT_EQ(mApp.mWidgetManager->mLastMouseY, -5);
    EXPECT_TRUE(mApp.mMouseIn);
    EXPECT_EQ(mApp.mCursorEnforced, 1);
    DispatchAll();
    EXPECT_EQ(mApp.mWidgetManager->mLastMouseX, 799);
    EXPECT_EQ(mApp.mWidgetManager->mLastMouseY, 599);
    EXPECT_EQ(mApp.mCursorEnforced, 1);
}

TEST_F(Messages, MouseIsRemappedIntoTheGameArea)
{
    // The window shows the 800x600 game scaled to 1600x1200 at (100, 0).
    mApp.mWidgetManager->Resize(Vexa::TRect<int>(0, 0, 800, 600), Vexa::TRect<int>(100, 0, 1600, 1200));
    // Worked: (900 - 100) / 2 = 400 and 600 / 2 = 300, the window being twice the game's size.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(900, 600));
    DispatchAll();
    EXPECT_EQ(mWidget.mCalls, std::vector<std::string>{"MouseDown 400,300 1"});
}

TEST_F(Messages, WheelNotchesReachTheFocusWidget)
{
    // The count is in notches of 120 from wParam's high word: modifier bits in the low word change
    // nothing, 60 is under a notch and gives 0, and 273 notches (32760) wrap to 273 - 256 = 17.
    const std::vector<std::pair<WPARAM, std::string>> cases = {
        {Wheel(1), "MouseWheel 1"},
        {Wheel(-3), "MouseWheel -3"},
        {Wheel(1) | MK_SHIFT | MK_CONTROL, "MouseWheel 1"},
        {static_cast<WPARAM>(60) << 16, "MouseWheel 0"},
        {Wheel(273), "MouseWheel 17"}, // the count is narrowed to 8 bits
    };
    for (const auto& [wParam, expected] : cases)
    {
        mWidget.mCalls.clear();
        Send(WM_MOUSEWHEEL, wParam, Point(1, 1));
        DispatchAll();
        EXPECT_EQ(mWidget.mCalls, std::vector<std::string>{expected});
    }
}

TEST_F(Messages, ControlAltDTogglesTheDebugKeys)
{
    // Ctrl, Alt, then D turns the debug keys on and also reaches DebugKeyDown; releasing and
    // pressing D again with the modifiers still held turns them off.
    for (uint32_t key : {0x11u, 0x12u, 0x44u})
        Send(WM_KEYDOWN, key);
    DispatchAll();
    EXPECT_TRUE(mApp.mDebugKeysEnabled);
    EXPECT_EQ(mApp.mHooks.back(), "DebugKeyDown 68");

    Send(WM_KEYUP, 0x44);
    Send(WM_KEYDOWN, 0x44);
    DispatchAll();
    EXPECT_FALSE(mApp.mDebugKeysEnabled);

    for (uint32_t key : {0x11u, 0x12u})
        Send(WM_KEYUP, key);
    Send(WM_KEYDOWN, 0x44); // D without the modifiers held
    DispatchAll();
    EXPECT_FALSE(mApp.mDebugKeysEnabled);
}

TEST_F(Messages, AltReturnSwitchesTheScreenModeUnlessForced)
{
    // In windowed mode a plain key-down of 13 reaches the widget; as a system key it switches to
    // full screen instead and the widget manager does not mark the key down; with mForceWindowed
    // it is handled as an ordinary key.
    mApp.mIsWindowed = true;
    Send(WM_KEYDOWN, 13);
    DispatchAll();
    EXPECT_EQ(mWidget.mCalls, std::vector<std::string>{"KeyDown 13"});

    Send(WM_SYSKEYDOWN, 13);
    DispatchAll();
    EXPECT_EQ(mApp.mHooks.back(), "SwitchScreenMode full screen");
    EXPECT_FALSE(mApp.mWidgetManager->mKeyDown[13]);

    mApp.mForceWindowed = true;
    Send(WM_SYSKEYDOWN, 13);
    DispatchAll();
    EXPECT_TRUE(mApp.mWidgetManager->mKeyDown[13]);
}

TEST_F(Messages, DeactivatingMutesReleasesButtonsAndReactivatingInFullScreenRedrawsAll)
{
    // A left button is held first so losing activation has a button to release: the widget gets
    // LostFocus, then MouseUp at the last position with count 1, and mAutoMuteCount goes to 1.
    mApp.mIsWindowed = false;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 20));
    DispatchAll();
    mWidget.mCalls.clear();
    mApp.mHooks.clear();

    Send(WM_ACTIVATEAPP, 0);
    DispatchAll();
    EXPECT_FALSE(mApp.mHasFocus);
    EXPECT_EQ(mApp.mAutoMuteCount, 1);
    EXPECT_EQ(mApp.mHooks, std::vector<std::string>{"LostFocus"});
    EXPECT_EQ(mWidget.mCalls, (std::vector<std::string>{"LostFocus", "MouseUp 10,20 1"}));

    mWidget.mCalls.clear();
    mApp.mHooks.clear();
    // mDirty is cleared so the test can see the reactivation in full screen mark the widget
    // manager dirty again.
    mApp.mWidgetManager->mDirty = false;
    Send(WM_ACTIVATEAPP, 1);
    DispatchAll();
    EXPECT_TRUE(mApp.mHasFocus);
    EXPECT_EQ(mApp.mAutoMuteCount, 0);
    EXPECT_EQ(mApp.mHooks, std::vector<std::string>{"GotFocus"});
    EXPECT_EQ(mWidget.mCalls, std::vector<std::string>{"GotFocus"});
    EXPECT_TRUE(mApp.mWidgetManager->mDirty);
}

TEST_F(Messages, MinimizingMutesAndTheZoomSwitchesToFullScreen)
{
    // Minimizing counts two mutes; restoring brings the count back to 0 and the focus back; a
    // maximize calls SwitchScreenMode toward full screen.
    Send(WM_SIZE, SIZE_MINIMIZED);
    DispatchAll();
    EXPECT_TRUE(mApp.mMinimized);
    EXPECT_FALSE(mApp.mHasFocus);
    // Once for being minimized, once for losing the focus.
    EXPECT_EQ(mApp.mAutoMuteCount, 2);

    Send(WM_SIZE, SIZE_RESTORED);
    DispatchAll();
    EXPECT_FALSE(mApp.mMinimized);
    EXPECT_TRUE(mApp.mHasFocus);
    EXPECT_EQ(mApp.mAutoMuteCount, 0);

    mApp.mHooks.clear();
    Send(WM_SIZE, SIZE_MAXIMIZED);
    DispatchAll();
    EXPECT_EQ(mApp.mHooks, std::vector<std::string>{"SwitchScreenMode full screen"});
}

TEST_F(Messages, TimerNoticesTheMouseLeavingWithoutAMouseMessage)
{
    Send(WM_MOUSEMOVE, 0, Point(30, 40));
    DispatchAll();
    ASSERT_TRUE(mApp.mMouseIn);
    const int enforced = mApp.mCursorEnforced;

    Send(WM_TIMER);
    DispatchAll(); // not running yet: ignored
    EXPECT_TRUE(mApp.mMouseIn);

    // With mRunning set and the last timer 1000 ms back, the timer treats the mouse as gone:
    // MouseLeave, one more cursor enforcement, mLastTimerTime refreshed to within the last second
    // and mLastTimerGapTime set equal to it.
    mApp.mRunning = true;
    mApp.mLastTimerTime = GetTickCount() - 1000;
    Send(WM_TIMER);
    DispatchAll();
    EXPECT_FALSE(mApp.mMouseIn);
    EXPECT_EQ(mApp.mCursorEnforced, enforced + 1);
    EXPECT_EQ(mWidget.mCalls.back(), "MouseLeave");
    EXPECT_LE(GetTickCount() - mApp.mLastTimerTime, 1000u);
    EXPECT_EQ(mApp.mLastTimerGapTime, mApp.mLastTimerTime);
}

TEST_F(Messages, DemoPlaybackDropsMessagesAtDispatch)
{
    // Playback still queues all three live messages, but dispatch hands none of the input to the
    // widget.
    mApp.mPlayingDemoBuffer = true;
    Send(WM_CHAR, 'a');
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(1, 1));
    Send(WM_CLOSE);
    EXPECT_EQ(mApp.mDeferredMessages.size(), 3u);
    DispatchAll();
    EXPECT_TRUE(mWidget.mCalls.empty());
    // The close still ends the program.
    EXPECT_EQ(mApp.mHooks.back(), "Shutdown");
}

TEST_F(Messages, DemoPlaybackKeys)
{
    // These keys act on arrival, with no dispatch: '+' scales mUpdateMultiplier to 1.5 and '='
    // resets it; '7' targets 3000 updates before mDemoLength, 97000; 'n' targets mUpdateCount + 1
    // and sets mFastForwardStep; 'P' pauses; key-down 0x7A goes straight to DebugKeyDown.
    mApp.mPlayingDemoBuffer = true;
    mApp.mDemoLength = 100000;
    mApp.mUpdateCount = 500;
    Send(WM_CHAR, '+');
    EXPECT_DOUBLE_EQ(mApp.mUpdateMultiplier, 1.5);
    Send(WM_CHAR, '=');
    EXPECT_DOUBLE_EQ(mApp.mUpdateMultiplier, 1.0);
    Send(WM_CHAR, '7');
    EXPECT_EQ(mApp.mFastForwardToUpdateNum, 100000 - 30 * 1000 / 10);
    Send(WM_CHAR, 'n');
    EXPECT_EQ(mApp.mFastForwardToUpdateNum, 501);
    EXPECT_TRUE(mApp.mFastForwardStep);
    Send(WM_CHAR, 'P');
    EXPECT_TRUE(mApp.mPaused);
    Send(WM_KEYDOWN, 0x7A);
    EXPECT_EQ(mApp.mHooks.back(), "DebugKeyDown 122");
}

TEST_F(Messages, RecordedInputPlaysBackTheSame)
{
    // Recording runs with this thread recorded as the primary one; of the ten messages only eight
    // give widget calls, since RecordingWidget records no mouse moves.
    mApp.mPrimaryThreadId = GetCurrentThreadId();
    mApp.mRecordingDemoBuffer = true;
    Send(WM_MOUSEMOVE, 0, Point(10, 20));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 20));
    Send(WM_LBUTTONUP, 0, Point(12, 22));
    Send(WM_MOUSEMOVE, 0, Point(300, 400)); // too far for a short move
    Send(WM_RBUTTONDBLCLK, MK_RBUTTON, Point(301, 399));
    Send(WM_RBUTTONUP, 0, Point(301, 399));
    Send(WM_KEYDOWN, 0x41);
    Send(WM_CHAR, 'a');
    Send(WM_KEYUP, 0x41);
    Send(WM_MOUSEWHEEL, Wheel(-2), Point(301, 399));
    DispatchAll();
    const std::vector<std::string> live = mWidget.mCalls;
    ASSERT_EQ(live.size(), 8u);

    // Playback starts at the buffer's front with the update count, the last demo mouse position
    // and mMouseIn reset, so one ProcessDemo call must replay the same eight calls, bring the
    // mouse back in and reach the buffer's end.
    mApp.mRecordingDemoBuffer = false;
    mApp.mPlayingDemoBuffer = true;
    mApp.mDemoBuffer.SeekFront();
    mApp.mLastDemoUpdateCnt = 0;
    mApp.mDemoNeedsCommand = true;
    mApp.mLastDemoMouseX = 0;
    mApp.mLastDemoMouseY = 0;
    mApp.mMouseIn = false;
    mWidget.mCalls.clear();
    mApp.ProcessDemo();
    EXPECT_EQ(mWidget.mCalls, live);
    EXPECT_TRUE(mApp.mMouseIn);
    EXPECT_TRUE(mApp.mDemoBuffer.AtEnd());
}
