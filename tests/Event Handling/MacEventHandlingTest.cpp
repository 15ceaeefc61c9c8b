// The window shell: platform events fed straight into the window's and the application's handlers and
// the messages the window procedure receives for them; then real windows (under the test X server) for
// creation, the frame timer, the quit path and the messages that travel through the event pump.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessApp.h"
#include "MacEventHandling.h"
#include "MacWindow.h"
#include "PlatformEventPump.h"
#include "PlatformVideo.h"
#include "PlatformWindow.h"
#include "Win32Compat.h"

namespace
{
// One call seen by RecordingProc. wParam and lParam are narrowed to 32 bits so expectations can be
// plain integer literals, and equality compares all four fields.
struct Received
{
    WindowRef window;
    uint32_t message;
    uint32_t wParam;
    int32_t lParam;

    bool operator==(const Received& other) const
    {
        return window == other.window && message == other.message && wParam == other.wParam &&
               lParam == other.lParam;
    }
};

// Lets gtest print a mismatching record with its message and parameters in hex, so a failed
// EXPECT_EQ on vectors shows readable values.
std::ostream& operator<<(std::ostream& out, const Received& r)
{
    return out << "{window " << r.window << ", 0x" << std::hex << r.message << ", 0x" << r.wParam << ", 0x"
               << r.lParam << std::dec << "}";
}

// Shared between RecordingProc and the tests; each fixture's SetUp clears it, so a test never sees
// calls left by an earlier one.
std::vector<Received> gReceived;
// What RecordingProc returns, so a test can check that a handler hands the procedure's result back
// as its own.
LRESULT gResult = 0;
// Copy of the creation record from the most recent WM_CREATE.
CREATESTRUCT gCreate;

// The procedure used for every handler and window in these tests: it appends each call to
// gReceived and returns gResult.
LRESULT RecordingProc(WindowRef window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        // The record is copied by value so its fields can be checked after MacCreateWindow
        // returns; lParam is then zeroed so the recorded WM_CREATE compares equal without knowing
        // the record's address.
        gCreate = *reinterpret_cast<const CREATESTRUCT*>(lParam);
        lParam = 0;
    }
    gReceived.push_back({window, message, static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam)});
    return gResult;
}

// GameWndProc and GameAppProc take the procedure through this untyped pointer, and the messages
// they produce reach RecordingProc through it.
void* ProcData()
{
    return reinterpret_cast<void*>(&RecordingProc);
}

WindowRef FakeWindow()
{
    // An arbitrary non-null handle that the shell tests only compare, never create; it shows which
    // messages carry the event's window and which carry nullptr.
    return reinterpret_cast<WindowRef>(static_cast<uintptr_t>(0x1000));
}

Platform::Event MakeEvent(Platform::EventKind kind)
{
    Platform::Event event;
    event.kind = kind;
    return event;
}

class Shell : public testing::Test
{
protected:
    void SetUp() override
    {
        gReceived.clear();
        gResult = 0;
        // The handlers remember which modifiers were down between events; resetting here keeps one
        // test's modifier steps from turning into key messages in the next.
        ResetModifierStates();
    }
};
} // namespace

// ---- Key codes ----

TEST(TranslatedCodes, MacKeyCodesBecomeWindowsKeyCodes)
{
    // Pairs of Mac key code and expected Windows key code; entries expecting 0 have no
    // translation, and the list samples the range from 0 up to 127, the last code the table
    // covers.
    const std::vector<std::pair<uint32_t, uint32_t>> cases = {
        {0, 65},    {1, 83},    {10, 0},   {11, 66},  {18, 49},  {24, 61},   {27, 189},  {29, 48},
        {36, 13},   {48, 9},    {49, 32},  {51, 8},   {53, 27},  {55, 164},  {56, 160},  {57, 20},
        {58, 0},    {59, 162},  {60, 161}, {62, 163}, {69, 107}, {75, 111},  {76, 13},   {78, 109},
        {82, 96},   {89, 103},  {91, 104}, {92, 105}, {96, 116}, {99, 114},  {100, 119}, {103, 122},
        {109, 121}, {111, 123}, {115, 36}, {116, 33}, {117, 46}, {118, 115}, {119, 35},  {120, 113},
        {121, 34},  {122, 112}, {123, 37}, {124, 39}, {125, 40}, {126, 38},  {127, 0},
    };
    for (const auto& [mac, windows] : cases)
        EXPECT_EQ(TranslateMacKeyCode(mac), windows) << "Mac key code " << mac;
}

TEST(TranslatedCodes, CodesPastTheTableTranslateToZero)
{
    // Any code from 128 up to the largest 32-bit value must translate to 0.
    for (uint32_t code : {128u, 200u, 255u, 0xFFFFFFFFu})
        EXPECT_EQ(TranslateMacKeyCode(code), 0u) << code;
}

// ---- Keyboard ----

TEST_F(Shell, KeyPressGivesKeyDownThenCharAndIsLeftToThePlatform)
{
    Platform::Event event = MakeEvent(Platform::EventKind::RawKeyDown);
    event.keyCode = 0;
    event.charCode = 'a';
    event.window = FakeWindow();
    // Key events are turned into messages yet still reported unhandled, so the platform keeps its
    // own key processing. Key code 0 becomes 0x41 (the table's 65) and the character 'a' arrives
    // as WM_CHAR 0x61; both messages carry a null window even though the event names FakeWindow.
    EXPECT_EQ(GameWndProc(event, ProcData()), eventNotHandledErr);
    EXPECT_EQ(gReceived,
              (std::vector<Received>{{nullptr, WM_KEYDOWN, 0x41, 0}, {nullptr, WM_CHAR, 0x61, 0}}));
}

TEST_F(Shell, KeyReleaseGivesKeyUpWithTheProceduresResult)
{
    // A key-up returns whatever the procedure returned, 7 here, where the key-down reports
    // eventNotHandledErr. Key code 99 maps to 114 in the table above.
    gResult = 7;
    Platform::Event event = MakeEvent(Platform::EventKind::RawKeyUp);
    event.keyCode = 99; // F3
    EXPECT_EQ(GameWndProc(event, ProcData()), 7);
    EXPECT_EQ(gReceived, (std::vector<Received>{{nullptr, WM_KEYUP, 114, 0}}));
}

TEST_F(Shell, KeyWithoutATranslationGivesKeyCodeZero)
{
    // An untranslated code (58), one past the table (128) and the platform's no-key value each
    // give WM_KEYDOWN with 0, while the character still arrives as WM_CHAR.
    for (uint32_t code : {58u, 128u, Platform::kNoKeyCode})
    {
        gReceived.clear();
        Platform::Event event = MakeEvent(Platform::EventKind::RawKeyDown);
        event.keyCode = code;
        event.charCode = 16;
        GameWndProc(event, ProcData());
        EXPECT_EQ(gReceived, (std::vector<Received>{{nullptr, WM_KEYDOWN, 0, 0}, {nullptr, WM_CHAR, 16, 0}}))
            << code;
    }
}

TEST_F(Shell, ModifierChangesBecomeKeyMessages)
{
    struct Step
    {
        uint32_t modifiers;
        std::vector<Received> expected;
    };
    using Platform::kModCapsLock;
    using Platform::kModCommand;
    using Platform::kModControl;
    using Platform::kModOption;
    using Platform::kModShift;
    // Each step is a complete modifier set and the expected messages are only the differences from
    // the previous step, so the steps must run in this order. 0x10, 0x11, 0x12 and 0x14 are the
    // Win32 Shift, Control, Alt and Caps Lock key codes.
    const std::vector<Step> steps = {
        // Command and Option both report Alt: pressed together, two key-downs; releasing one, one key-up.
        {kModCommand | kModOption, {{nullptr, WM_KEYDOWN, 0x12, 0}, {nullptr, WM_KEYDOWN, 0x12, 0}}},
        {kModCommand, {{nullptr, WM_KEYUP, 0x12, 0}}},
        {kModCommand, {}},
        {kModCommand | kModShift | kModControl,
         {{nullptr, WM_KEYDOWN, 0x10, 0}, {nullptr, WM_KEYDOWN, 0x11, 0}}},
        {kModCapsLock,
         {{nullptr, WM_KEYUP, 0x12, 0},
          {nullptr, WM_KEYUP, 0x10, 0},
          {nullptr, WM_KEYDOWN, 0x14, 0},
          {nullptr, WM_KEYUP, 0x11, 0}}},
        {0, {{nullptr, WM_KEYUP, 0x14, 0}}},
        {kModOption, {{nullptr, WM_KEYDOWN, 0x12, 0}}},
        {0, {{nullptr, WM_KEYUP, 0x12, 0}}},
    };
    for (size_t i = 0; i < steps.size(); ++i)
    {
        gReceived.clear();
        Platform::Event event = MakeEvent(Platform::EventKind::ModifiersChanged);
        event.modifiers = steps[i].modifiers;
        // In every step the modifier event is reported unhandled, whatever messages it produced.
        EXPECT_EQ(GameWndProc(event, ProcData()), eventNotHandledErr);
        EXPECT_EQ(gReceived, steps[i].expected) << "step " << i;
    }
}

// ---- Mouse ----

TEST_F(Shell, MouseEventsBecomeButtonMessagesWithFlagsAndPosition)
{
    using K = Platform::EventKind;
    struct Case
    {
        const char* name;
        K kind;
        uint16_t button;
        uint32_t modifiers;
        uint32_t clicks;
        uint32_t message;
        uint32_t wParam;
    };
    const uint32_t ctrl = Platform::kModControl;
    const uint32_t shift = Platform::kModShift;
    // wParam holds the Win32 mouse-key flags: 0x0001 left button, 0x0002 right, 0x0004 Shift,
    // 0x0008 Control. Control turns a left click into a right click (0x000A is right plus
    // Control), button 3 counts as right and 4 as left, two or more clicks make a double-click,
    // and releases, moves and drags carry only the modifier flags.
    const std::vector<Case> cases = {
        {"left press", K::MouseDown, 1, 0, 1, WM_LBUTTONDOWN, 0x0001},
        {"left double", K::MouseDown, 1, 0, 2, WM_LBUTTONDBLCLK, 0x0001},
        {"left triple", K::MouseDown, 1, 0, 3, WM_LBUTTONDBLCLK, 0x0001},
        {"Control+click", K::MouseDown, 1, ctrl, 1, WM_RBUTTONDOWN, 0x000A},
        {"Shift+click", K::MouseDown, 1, shift, 1, WM_LBUTTONDOWN, 0x0005},
        {"right press", K::MouseDown, 2, 0, 1, WM_RBUTTONDOWN, 0x0002},
        {"right double", K::MouseDown, 2, 0, 2, WM_RBUTTONDBLCLK, 0x0002},
        {"middle press counts as right", K::MouseDown, 3, 0, 1, WM_RBUTTONDOWN, 0x0002},
        {"fourth button counts as left", K::MouseDown, 4, 0, 1, WM_LBUTTONDOWN, 0x0001},
        {"left release", K::MouseUp, 1, 0, 1, WM_LBUTTONUP, 0},
        {"Control+release", K::MouseUp, 1, ctrl, 1, WM_RBUTTONUP, 0x0008},
        {"right release", K::MouseUp, 2, shift, 1, WM_RBUTTONUP, 0x0004},
        {"move", K::MouseMoved, 0, shift, 0, WM_MOUSEMOVE, 0x0004},
        {"drag", K::MouseDragged, 1, ctrl, 0, WM_MOUSEMOVE, 0x0008},
    };
    for (const Case& c : cases)
    {
        gReceived.clear();
        gResult = 3;
        Platform::Event event = MakeEvent(c.kind);
        event.window = FakeWindow();
        event.button = c.button;
        event.modifiers = c.modifiers;
        event.clickCount = c.clicks;
        // Coordinates are truncated and packed y high, x low: 50.7 and 60.2 become 50 (0x32) and
        // 60 (0x3C), giving lParam 0x003C0032.
        event.x = 50.7f;
        event.y = 60.2f;
        EXPECT_EQ(GameWndProc(event, ProcData()), 3) << c.name;
        EXPECT_EQ(gReceived, (std::vector<Received>{{FakeWindow(), c.message, c.wParam, 0x003C0032}}))
            << c.name;
    }
}

TEST_F(Shell, WheelStepsArePackedAsMultiplesOf120AndClamped)
{
    // The high word of wParam is the delta times 120 as a signed 16-bit value: 1 gives 120
    // (0x0078), -3 gives -360 (0xFE98). 273 gives 32760 (0x7FF8), the largest multiple of 120 that
    // fits, so 1000 is clamped there and -1000 to -32760 (0x8008).
    const std::vector<std::pair<int32_t, uint32_t>> cases = {
        {1, 0x00780000u},   {-1, 0xFF880000u},   {-3, 0xFE980000u},
        {273, 0x7FF80000u}, {1000, 0x7FF80000u}, {-1000, 0x80080000u},
    };
    for (const auto& [delta, wParam] : cases)
    {
        gReceived.clear();
        Platform::Event event = MakeEvent(Platform::EventKind::MouseWheelMoved);
        event.window = FakeWindow();
        event.wheelDelta = delta;
        event.x = 5;
        event.y = 6;
        GameWndProc(event, ProcData());
        EXPECT_EQ(gReceived, (std::vector<Received>{{FakeWindow(), WM_MOUSEWHEEL, wParam, 0x00060005}}))
            << delta;
    }

    gReceived.clear();
    Platform::Event event = MakeEvent(Platform::EventKind::MouseWheelMoved);
    event.wheelDelta = 1;
    // Modifier flags fill the low word, so Control puts 0x0008 beside the 120 in the high word.
    event.modifiers = Platform::kModControl;
    GameWndProc(event, ProcData());
    ASSERT_EQ(gReceived.size(), 1u);
    EXPECT_EQ(gReceived[0].wParam, 0x00780008u);
}

TEST_F(Shell, MouseAboveTheContentIsLeftToThePlatform)
{
    Platform::Event event = MakeEvent(Platform::EventKind::MouseDown);
    event.button = 1;
    event.clickCount = 1;
    // A negative y lies above the content, so nothing is sent and the event goes back to the
    // platform.
    event.y = -1.0f;
    EXPECT_EQ(GameWndProc(event, ProcData()), eventNotHandledErr);
    EXPECT_TRUE(gReceived.empty());

    // A y of 0 is inside; a negative x is still delivered, its low 16 bits giving 0xFFFC in
    // lParam.
    event.y = 0.0f;
    event.x = -4.0f;
    GameWndProc(event, ProcData());
    EXPECT_EQ(gReceived, (std::vector<Received>{{nullptr, WM_LBUTTONDOWN, 1, 0x0000FFFC}}));
}

// ---- Window, command and application events ----

TEST_F(Shell, WindowEventsBecomeWindowMessages)
{
    using K = Platform::EventKind;
    struct Case
    {
        K kind;
        uint32_t bounds;
        std::vector<Received> expected;
    };
    WindowRef w = FakeWindow();
    // WM_SIZE packs height over width (600 is 0x258, 800 is 0x320) and WM_MOVE packs top over left
    // (40 is 0x28, 100 is 0x64). When origin and size both change only WM_MOVE is expected; a
    // bounds change with neither flag sends nothing.
    const std::vector<Case> cases = {
        {K::WindowDrawContent, 0, {{w, WM_PAINT, 0, 0}}},
        {K::WindowActivated, 0, {{w, WM_ACTIVATE, 1, 0}}},
        {K::WindowDeactivated, 0, {{w, WM_ACTIVATE, 0, 0}}},
        {K::WindowShowing, 0, {{w, WM_SHOWWINDOW, 1, 0}}},
        {K::WindowHiding, 0, {{w, WM_SHOWWINDOW, 0, 0}}},
        {K::WindowClose, 0, {{w, WM_CLOSE, 0, 0}}},
        {K::WindowClosed, 0, {{w, WM_DESTROY, 0, 0}}},
        {K::WindowZoom, 0, {{w, WM_SIZE, SIZE_MAXIMIZED, 0x02580320}}},
        {K::WindowBoundsChanged,
         Platform::kBoundsOriginChanged | Platform::kBoundsSizeChanged,
         {{w, WM_MOVE, 0, 0x00280064}}},
        {K::WindowBoundsChanged, Platform::kBoundsSizeChanged, {{w, WM_SIZE, SIZE_RESTORED, 0x02580320}}},
        {K::WindowBoundsChanged, 0, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        gReceived.clear();
        Platform::Event event = MakeEvent(cases[i].kind);
        event.window = w;
        event.boundsAttributes = cases[i].bounds;
        event.left = 100;
        event.top = 40;
        event.width = 800;
        event.height = 600;
        const OSStatus result = GameWndProc(event, ProcData());
        // Events that send a message report noErr whatever the procedure returned; those that send
        // nothing are left to the platform.
        EXPECT_EQ(result, cases[i].expected.empty() ? eventNotHandledErr : noErr) << "case " << i;
        EXPECT_EQ(gReceived, cases[i].expected) << "case " << i;
    }
}

TEST_F(Shell, CommandsTravelToTheApplicationHandler)
{
    Platform::Event command = MakeEvent(Platform::EventKind::ProcessCommand);
    command.window = FakeWindow();
    command.commandId = FourCharCode("HPSF");
    command.commandAttributes = WM_TIMER;
    // The window handler ignores commands; only the application handler turns this one into
    // WM_TIMER for the command's window, returning the procedure's result (9).
    EXPECT_EQ(GameWndProc(command, ProcData()), eventNotHandledErr);
    EXPECT_TRUE(gReceived.empty());

    gResult = 9;
    EXPECT_EQ(GameAppProc(command, ProcData()), 9);
    EXPECT_EQ(gReceived, (std::vector<Received>{{FakeWindow(), WM_TIMER, 0, 0}}));

    gReceived.clear();
    // Any other command identifier is left unhandled.
    command.commandId = FourCharCode("abcd");
    EXPECT_EQ(GameAppProc(command, ProcData()), eventNotHandledErr);
    EXPECT_TRUE(gReceived.empty());
}

TEST_F(Shell, DebuggerCommandWritesALogLineInsteadOfStopping)
{
    Platform::Event command = MakeEvent(Platform::EventKind::ProcessCommand);
    command.commandId = FourCharCode("HPSG");
    // The command must print a line containing "Debugger" to standard error and send nothing, so
    // stderr is captured around the call.
    testing::internal::CaptureStderr();
    EXPECT_EQ(GameWndProc(command, ProcData()), eventNotHandledErr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Debugger"), std::string::npos);
    EXPECT_TRUE(gReceived.empty());
}

TEST_F(Shell, ApplicationEventsBecomeActivateAndQuitMessages)
{
    EXPECT_EQ(GameAppProc(MakeEvent(Platform::EventKind::AppActivated), ProcData()), noErr);
    EXPECT_EQ(GameAppProc(MakeEvent(Platform::EventKind::AppDeactivated), ProcData()), noErr);
    // Quit sends WM_QUIT but still reports unhandled, unlike the activation events; a kind the
    // application handler does not know sends nothing.
    EXPECT_EQ(GameAppProc(MakeEvent(Platform::EventKind::AppQuit), ProcData()), eventNotHandledErr);
    EXPECT_EQ(GameAppProc(MakeEvent(Platform::EventKind::MouseMoved), ProcData()), eventNotHandledErr);
    EXPECT_EQ(gReceived, (std::vector<Received>{{nullptr, WM_ACTIVATEAPP, 1, 0},
                                                {nullptr, WM_ACTIVATEAPP, 0, 0},
                                                {nullptr, WM_QUIT, 0, 0}}));
}

// ---- Real windows ----

namespace
{
class ShellWindow : public Shell
{
protected:
    void SetUp() override
    {
        // These tests need a real display; without one each test of this fixture is skipped, not
        // failed.
        if (!Platform::InitVideo())
            GTEST_SKIP() << "no display";
        Shell::SetUp();
        // Registers the application handler with the pump, so application events raised while
        // pumping reach RecordingProc.
        Platform::EventPump::SetApplicationHandler(GameAppProc, ProcData());
    }

    // Drops any test clock so later tests run on the real one.
    void TearDown() override { Platform::EventPump::SetClockForTesting(nullptr); }

    static WindowRef MakeWindow(int x = 20, int y = 30)
    {
        WindowRef window = nullptr;
        EXPECT_TRUE(MacCreateWindow(x, y, 200, 150, "shell test", RecordingProc, nullptr, &window));
        return window;
    }

    // Real windows receive messages besides those a test provokes, so checks filter gReceived by
    // message.
    static std::vector<Received> ReceivedOf(uint32_t message)
    {
        std::vector<Received> found;
        for (const Received& r : gReceived)
            if (r.message == message)
                found.push_back(r);
        return found;
    }
};

// Windows the frame timer fired for, in order; the timer test clears it before use.
std::vector<WindowRef> gTimerCalls;
void RecordTimer(WindowRef window)
{
    gTimerCalls.push_back(window);
}

void RecordQuit(void* data)
{
    // data points at the test's quit counter.
    ++*static_cast<int*>(data);
}
} // namespace

TEST_F(ShellWindow, CreationSendsTheCreationRecordAndMakesAHiddenWindow)
{
    int param = 0;
    WindowRef window = nullptr;
    // param's address is passed as the creation parameter and must come back as lpCreateParams.
    ASSERT_TRUE(MacCreateWindow(64, 48, 320, 240, "Created", RecordingProc, &param, &window));
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(gReceived.empty());
    // WM_CREATE is the first call the procedure sees and already carries the new window.
    EXPECT_EQ(gReceived[0], (Received{window, WM_CREATE, 0, 0}));
    EXPECT_EQ(gCreate.lpCreateParams, &param);
    EXPECT_EQ(gCreate.x, 64);
    EXPECT_EQ(gCreate.y, 48);
    EXPECT_EQ(gCreate.cx, 320);
    EXPECT_EQ(gCreate.cy, 240);
    EXPECT_STREQ(gCreate.lpszName, "Created");
    EXPECT_FALSE(IsWindowVisible(window));

    // Starts at a value the read must overwrite, so the 0 check shows the property was stored at
    // creation.
    uint32_t transparent = 0xFFFFFFFF;
    EXPECT_TRUE(GetWindowProperty(window, FourCharCode("HPSF"), FourCharCode("TRNS"), 4, &transparent));
    EXPECT_EQ(transparent, 0u);

    gReceived.clear();
    // Disposing sends exactly one more message, WM_DESTROY.
    DisposeWindow(window);
    EXPECT_EQ(gReceived, (std::vector<Received>{{window, WM_DESTROY, 0, 0}}));
}

TEST_F(ShellWindow, OneFrameTimerAimedAtTheLatestWindow)
{
    uint32_t now = 5000;
    // The pump reads this injected clock, so advancing now decides when the timer is due.
    Platform::EventPump::SetClockForTesting([&now]() { return now; });
    WindowRef first = MakeWindow();
    WindowRef second = MakeWindow();
    gTimerCalls.clear();

    // Installing for the second window replaces the first timer, so only the second is ever
    // called.
    MacInstallFrameTimer(first, 10, RecordTimer);
    MacInstallFrameTimer(second, 10, RecordTimer);
    MacPumpEvents();
    EXPECT_EQ(gTimerCalls, std::vector<WindowRef>{second}); // fires at once, at the second window only
    MacPumpEvents();
    // 9 ms after the first firing the 10 ms period has not passed; at 10 it fires once, and a
    // second pump at the same time does not fire again.
    now += 9;
    MacPumpEvents();
    EXPECT_EQ(gTimerCalls.size(), 1u);
    now += 1;
    MacPumpEvents();
    MacPumpEvents();
    EXPECT_EQ(gTimerCalls, (std::vector<WindowRef>{second, second}));

    // Disposing the window the timer aims at removes the timer, so later pumps call nothing.
    DisposeWindow(second);
    now += 100;
    MacPumpEvents();
    EXPECT_EQ(gTimerCalls.size(), 2u); // the timer went with its window
    DisposeWindow(first);
}

TEST_F(ShellWindow, TimerCommandReachesTheWindowProcedureAsTimerMessage)
{
    WindowRef window = MakeWindow();
    gReceived.clear();
    // WM_COMMAND with the "HPSF" identifier and WM_TIMER as lParam reaches the procedure as
    // WM_TIMER, like the command path of GameAppProc.
    EXPECT_EQ(SendMessage(window, WM_COMMAND, static_cast<int>(FourCharCode("HPSF")), WM_TIMER), noErr);
    EXPECT_EQ(gReceived, (std::vector<Received>{{window, WM_TIMER, 0, 0}}));

    gReceived.clear();
    // Other messages sent directly are not handled, and a posted key-down is accepted yet does not
    // reach the procedure at the next pump.
    EXPECT_EQ(SendMessage(window, WM_PAINT, 1, 2), eventNotHandledErr);
    EXPECT_EQ(PostMessage(window, WM_KEYDOWN, 0x41, 0), noErr);
    MacPumpEvents();
    EXPECT_TRUE(ReceivedOf(WM_PAINT).empty());
    EXPECT_TRUE(ReceivedOf(WM_KEYDOWN).empty());
    DisposeWindow(window);
}

TEST_F(ShellWindow, TerminationSignalsReachTheQuitHandlerAtTheNextPump)
{
    int quits = 0;
    MacInstallQuitHandler(RecordQuit, &quits);
    // Neither signal calls the quit handler at once; each adds one at the next pump, where a
    // WM_QUIT also reaches the procedure through the application handler. SIGINT's first check
    // expects 1 only because SIGTERM's pass already counted.
    for (int signal : {SIGTERM, SIGINT})
    {
        gReceived.clear();
        std::raise(signal);
        EXPECT_EQ(quits, signal == SIGTERM ? 0 : 1);
        MacPumpEvents();
        EXPECT_EQ(quits, signal == SIGTERM ? 1 : 2);
        EXPECT_EQ(ReceivedOf(WM_QUIT), (std::vector<Received>{{nullptr, WM_QUIT, 0, 0}}));
    }
    // A pump with no signal pending calls nothing.
    MacPumpEvents();
    EXPECT_EQ(quits, 2);
}

TEST_F(ShellWindow, WindowProcedureFindsTheApplicationThroughTheWindowProperty)
{
    gmtest::HeadlessApp owner;
    gmtest::HeadlessApp other; // now gVexaAppBase
    WindowRef window = MakeWindow();
    Vexa::VexaAppBase* ownerPtr = &owner;
    // The "USRD" property stores a pointer to the owning app; WindowProc reads it for messages
    // addressed to this window.
    SetWindowProperty(window, FourCharCode("HPSF"), FourCharCode("USRD"), sizeof(ownerPtr), &ownerPtr);

    Vexa::VexaAppBase::WindowProc(window, WM_KEYDOWN, 0x41, 0);
    // A null window has no property, so its message goes to gVexaAppBase, here other.
    Vexa::VexaAppBase::WindowProc(nullptr, WM_KEYUP, 0x41, 0);
    // Messages are queued in mDeferredMessages rather than handled at once.
    ASSERT_EQ(owner.mDeferredMessages.size(), 1u);
    EXPECT_EQ(owner.mDeferredMessages.front().hwnd, window);
    ASSERT_EQ(other.mDeferredMessages.size(), 1u);
    EXPECT_EQ(other.mDeferredMessages.front().message, WM_KEYUP);
    DisposeWindow(window);
}

TEST_F(ShellWindow, MoveWhileWindowedStoresThePreferredPosition)
{
    gmtest::HeadlessApp app;
    app.mWindow = MakeWindow(150, 90);
    ShowWindow(app.mWindow);
    // Moving keeps the 200 by 150 content size; the content's left and top read back here are what
    // the windowed case must store.
    MoveWindow(app.mWindow, 170, 110, false);
    MacPumpEvents();
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    GetWindowContentBounds(app.mWindow, &left, &top, &right, &bottom);
    EXPECT_EQ(right - left, 200);
    EXPECT_EQ(bottom - top, 150);

    app.mIsWindowed = false;
    // Outside windowed mode the deferred WM_MOVE leaves mPreferredX at -1.
    Vexa::VexaAppBase::WindowProc(app.mWindow, WM_MOVE, 0, 0);
    app.ProcessDeferredMessages(false);
    EXPECT_EQ(app.mPreferredX, -1);

    app.mIsWindowed = true;
    // In windowed mode processing the deferred WM_MOVE stores the content origin as the preferred
    // position.
    Vexa::VexaAppBase::WindowProc(app.mWindow, WM_MOVE, 0, 0);
    app.ProcessDeferredMessages(false);
    EXPECT_EQ(app.mPreferredX, left);
    EXPECT_EQ(app.mPreferredY, top);

    WindowRef window = app.mWindow;
    // mWindow is cleared first, so the app no longer refers to the window being disposed.
    app.mWindow = nullptr;
    DisposeWindow(window);
}

TEST_F(ShellWindow, FrameFlagAndDisplaySize)
{
    int width = 0;
    int height = 0;
    GetMainDisplaySize(&width, &height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);

    WindowRef window = MakeWindow();
    EXPECT_EQ(GetWRefCon(window), 0);
    // Setting the value to 1 makes the window borderless and 0 restores the border; the value
    // reads back as set.
    SetWRefCon(window, 1);
    EXPECT_EQ(GetWRefCon(window), 1);
    EXPECT_NE(SDL_GetWindowFlags(window->GetSDLWindow()) & SDL_WINDOW_BORDERLESS, 0u);
    SetWRefCon(window, 0);
    EXPECT_EQ(SDL_GetWindowFlags(window->GetSDLWindow()) & SDL_WINDOW_BORDERLESS, 0u);
    DisposeWindow(window);
}

TEST(ShellWindowFailure, FailedCreationIsReported)
{
    // The threadsafe style runs the body in a fresh child; naming a video driver that does not
    // exist makes window creation fail there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            WindowRef window = FakeWindow();
            const bool made = MacCreateWindow(0, 0, 100, 100, "none", RecordingProc, nullptr, &window);
            std::_Exit(!made && window == nullptr && gReceived.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
