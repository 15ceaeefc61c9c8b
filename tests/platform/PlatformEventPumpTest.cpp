// The event pump's reading of SDL events, fed with events pushed into SDL's queue for a hidden window:
// key presses with their text, held keys, modifier keys, mouse buttons and bounds changes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "PlatformDisplay.h"
#include "PlatformEventPump.h"
#include "PlatformVideo.h"
#include "PlatformWindow.h"

namespace
{
// The handler is a plain function, so it records into this global. SetUp clears it after its first
// pump, so each test sees only its own events.
std::vector<Platform::Event> gEvents;

// Appends every event the pump delivers to this window and reports no error.
int32_t Record(const Platform::Event& event, void*)
{
    gEvents.push_back(event);
    return Platform::kNoErr;
}

class EventPump : public testing::Test
{
protected:
    Platform::Window* mWindow = nullptr;
    uint32_t mId = 0;

    void SetUp() override
    {
        // Tests are skipped, not failed, when video cannot start.
        if (!Platform::InitVideo())
            GTEST_SKIP() << "no display";
        mWindow = Platform::Window::Create(10, 10, 100, 80, "pump test");
        ASSERT_NE(mWindow, nullptr);
        mWindow->SetEventHandler(Record, nullptr);
        // Pushed events carry this ID so that the pump routes them to the test window.
        mId = SDL_GetWindowID(mWindow->GetSDLWindow());
        // Draining events left over from creating and showing the window keeps them out of the
        // test's count.
        Platform::EventPump::Pump();
        gEvents.clear();
    }

    void TearDown() override
    {
        if (mWindow != nullptr)
        {
            // The handler is cleared before disposal, so nothing the disposal triggers reaches
            // Record.
            mWindow->SetEventHandler(nullptr, nullptr);
            Platform::Window::Dispose(mWindow);
        }
    }

    // Pushes one keyboard event. A nonzero repeat marks it as an auto-repeat of a held key.
    void Key(bool down, SDL_Scancode scancode, SDL_Keycode sym, int repeat = 0, uint16_t mod = 0)
    {
        SDL_Event e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = mId;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = static_cast<Uint8>(repeat);
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    void Text(const char* utf8)
    {
        SDL_Event e = {};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = mId;
        // The event is zeroed and at most size - 1 bytes are copied, so the text always ends in a
        // zero byte.
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        SDL_PushEvent(&e);
    }

    void WindowEvent(SDL_WindowEventID id)
    {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = mId;
        e.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&e);
    }

    void Button(bool down, uint8_t button, uint8_t clicks)
    {
        SDL_Event e = {};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = mId;
        e.button.button = button;
        e.button.clicks = clicks;
        // Every button event lands at window position 12, 34.
        e.button.x = 12;
        e.button.y = 34;
        SDL_PushEvent(&e);
    }
};
} // namespace

// The text event is not delivered on its own. Its UTF-8 "é" becomes charCode 0xE9 on the key-down
// before it. F3 has no text and gets charCode 16 instead.
TEST_F(EventPump, KeyPressCarriesItsTextAsALatin1Byte)
{
    Key(true, SDL_SCANCODE_E, SDLK_e);
    Text("\xC3\xA9");
    Key(false, SDL_SCANCODE_E, SDLK_e);
    Key(true, SDL_SCANCODE_F3, SDLK_F3);
    Platform::EventPump::Pump();
    ASSERT_EQ(gEvents.size(), 3u);
    EXPECT_EQ(gEvents[0].kind, Platform::EventKind::RawKeyDown);
    EXPECT_EQ(gEvents[0].keyCode, 14u);
    EXPECT_EQ(gEvents[0].charCode, 0xE9);
    EXPECT_EQ(gEvents[1].kind, Platform::EventKind::RawKeyUp);
    EXPECT_EQ(gEvents[1].keyCode, 14u);
    EXPECT_EQ(gEvents[2].keyCode, 99u);
    EXPECT_EQ(gEvents[2].charCode, 16);
}

// Repeated key-downs and their text produce no events, so a held key gives only its first press
// and the final release.
TEST_F(EventPump, HeldKeySendsOneKeyDown)
{
    Key(true, SDL_SCANCODE_B, SDLK_b);
    Text("b");
    for (int i = 0; i < 5; ++i)
    {
        Key(true, SDL_SCANCODE_B, SDLK_b, 1);
        Text("b");
    }
    Key(false, SDL_SCANCODE_B, SDLK_b);
    Platform::EventPump::Pump();
    ASSERT_EQ(gEvents.size(), 2u);
    EXPECT_EQ(gEvents[0].kind, Platform::EventKind::RawKeyDown);
    EXPECT_EQ(gEvents[0].charCode, 'b');
    EXPECT_EQ(gEvents[1].kind, Platform::EventKind::RawKeyUp);
}

// Tracing the pushes: left Control gives ctrl, and right Control adds nothing new. Releasing the
// left one leaves ctrl held, and Shift gives ctrl | shift. The click sees ctrl | shift, then the
// releases give shift and 0. Caps Lock comes from the event's KMOD_CAPS. None of these keys may
// produce a RawKeyDown.
TEST_F(EventPump, ModifierKeysOnlyChangeModifiers)
{
    Key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL);
    Key(true, SDL_SCANCODE_RCTRL, SDLK_RCTRL);
    Key(false, SDL_SCANCODE_LCTRL, SDLK_LCTRL); // the right one still holds Control
    Key(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    Button(true, SDL_BUTTON_LEFT, 1);
    Key(false, SDL_SCANCODE_RCTRL, SDLK_RCTRL);
    Key(false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    Key(true, SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 0, KMOD_CAPS);
    Platform::EventPump::Pump();

    std::vector<uint32_t> changes;
    uint32_t buttonModifiers = 0;
    for (const Platform::Event& event : gEvents)
    {
        ASSERT_NE(event.kind, Platform::EventKind::RawKeyDown);
        if (event.kind == Platform::EventKind::ModifiersChanged)
            changes.push_back(event.modifiers);
        if (event.kind == Platform::EventKind::MouseDown)
            buttonModifiers = event.modifiers;
    }
    const uint32_t ctrl = Platform::kModControl;
    const uint32_t shift = Platform::kModShift;
    EXPECT_EQ(changes, (std::vector<uint32_t>{ctrl, ctrl | shift, shift, 0, Platform::kModCapsLock}));
    EXPECT_EQ(buttonModifiers, ctrl | shift);
}

// SDL numbers the buttons left 1, middle 2, right 3, but here right comes out as 2 and middle as
// 3. The position arrives as floats.
TEST_F(EventPump, MouseButtonsAndClickCounts)
{
    Button(true, SDL_BUTTON_LEFT, 2);
    Button(false, SDL_BUTTON_RIGHT, 1);
    Button(true, SDL_BUTTON_MIDDLE, 1);
    Platform::EventPump::Pump();
    ASSERT_EQ(gEvents.size(), 3u);
    EXPECT_EQ(gEvents[0].kind, Platform::EventKind::MouseDown);
    EXPECT_EQ(gEvents[0].button, 1);
    EXPECT_EQ(gEvents[0].clickCount, 2u);
    EXPECT_EQ(gEvents[0].x, 12.0f);
    EXPECT_EQ(gEvents[0].y, 34.0f);
    EXPECT_EQ(gEvents[0].window, mWindow);
    EXPECT_EQ(gEvents[1].kind, Platform::EventKind::MouseUp);
    EXPECT_EQ(gEvents[1].button, 2);
    EXPECT_EQ(gEvents[2].button, 3);
}

// In full screen the port is shown scaled to fit the desktop, centred: positions arrive in the port's pixels,
// those on the black bars outside it.
TEST_F(EventPump, FullScreenPositionsArePortPixels)
{
    int desktopWidth = 0, desktopHeight = 0;
    ASSERT_TRUE(Platform::GetDesktopSize(&desktopWidth, &desktopHeight));
    ASSERT_TRUE(Platform::EnterFullScreen(mWindow, 200, 100));
    Platform::EventPump::Pump();
    gEvents.clear();
    // For example, on a 1920 by 1080 desktop the scale is min(9.6, 10.8) = 9.6. The left bar is 0
    // pixels wide and the top bar (1080 - 960) / 2 = 60.
    const double scale = std::min(desktopWidth / 200.0, desktopHeight / 100.0);
    const double left = (desktopWidth - 200 * scale) / 2, top = (desktopHeight - 100 * scale) / 2;
    const struct
    {
        double mPortX, mPortY;
    } cases[] = {{100, 50}, {10, 10}, {0.5, 99.5}, {199.5, 0.5}, {-1, 50}};
    for (const auto& c : cases)
    {
        SDL_Event e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = mId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        // std::lround places each press on the nearest whole window pixel. That rounding is why
        // the comparison allows up to 1 / scale of error.
        e.button.x = static_cast<int>(std::lround(left + c.mPortX * scale));
        e.button.y = static_cast<int>(std::lround(top + c.mPortY * scale));
        SDL_PushEvent(&e);
    }
    Platform::EventPump::Pump();
    // Each pushed press must yield exactly one event.
    ASSERT_EQ(gEvents.size(), std::size(cases));
    for (size_t i = 0; i < gEvents.size(); ++i)
    {
        // A window pixel covers 1 / scale port pixels.
        EXPECT_NEAR(gEvents[i].x, cases[i].mPortX, 1.0 / scale) << i;
        EXPECT_NEAR(gEvents[i].y, cases[i].mPortY, 1.0 / scale) << i;
    }
    // Leaving full screen here restores the window before TearDown disposes it.
    EXPECT_TRUE(Platform::LeaveFullScreen());
}

// Moved, resized and size-changed pushed back to back merge into one change with both flags,
// reporting the window's 100 by 80 size. Exposed becomes a draw request. The size change after it
// cannot merge across it, so it arrives alone.
TEST_F(EventPump, BoundsChangesArrivingTogetherAreOneChange)
{
    WindowEvent(SDL_WINDOWEVENT_MOVED);
    WindowEvent(SDL_WINDOWEVENT_RESIZED);
    WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    WindowEvent(SDL_WINDOWEVENT_EXPOSED);
    WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    Platform::EventPump::Pump();
    ASSERT_EQ(gEvents.size(), 3u);
    EXPECT_EQ(gEvents[0].kind, Platform::EventKind::WindowBoundsChanged);
    EXPECT_EQ(gEvents[0].boundsAttributes, Platform::kBoundsOriginChanged | Platform::kBoundsSizeChanged);
    EXPECT_EQ(gEvents[0].width, 100);
    EXPECT_EQ(gEvents[0].height, 80);
    EXPECT_EQ(gEvents[1].kind, Platform::EventKind::WindowDrawContent);
    EXPECT_EQ(gEvents[2].boundsAttributes, Platform::kBoundsSizeChanged);
}

// A close request and a maximise are delivered as WindowClose and WindowZoom.
TEST_F(EventPump, CloseRequestAndZoom)
{
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    WindowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    Platform::EventPump::Pump();
    ASSERT_EQ(gEvents.size(), 2u);
    EXPECT_EQ(gEvents[0].kind, Platform::EventKind::WindowClose);
    EXPECT_EQ(gEvents[1].kind, Platform::EventKind::WindowZoom);
}
