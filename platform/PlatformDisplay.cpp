// The main display and full screen over SDL.
#include "PlatformDisplay.h"

#include "PlatformVideo.h"
#include "PlatformWindow.h"

#include <SDL.h>

#include <algorithm>

namespace Platform
{
namespace
{
// The full-screen window, the port size the game draws at, and the window's placement and
// reference constant from before full screen, which LeaveFullScreen restores.
struct FullScreenState
{
    Window* mWindow = nullptr;
    int mPortWidth = 0;
    int mPortHeight = 0;
    int mSavedLeft = 0;
    int mSavedTop = 0;
    int mSavedWidth = 0;
    int mSavedHeight = 0;
    long mSavedRefCon = 0;
};

FullScreenState gFullScreen;

// While mActive is set, GetDesktopRefreshRate reports mHertz and mReadable instead of asking SDL.
struct RefreshOverride
{
    bool mActive = false;
    bool mReadable = false;
    int mHertz = 0;
};
RefreshOverride gRefreshOverride;

// The game may dispose of the window it draws into before the display lets go of it.
bool IsLive(const Window* window)
{
    const auto& all = Window::All();
    return std::find(all.begin(), all.end(), window) != all.end();
}

// Lets the window system apply a placement before anybody reads the window's size back.
void SettleWindow()
{
    SDL_PumpEvents();
}
} // namespace

bool GetDesktopSize(int* width, int* height)
{
    *width = 0;
    *height = 0;
    SDL_DisplayMode mode;
    if (!InitVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    *width = mode.w;
    *height = mode.h;
    return true;
}

bool GetDesktopRefreshRate(int* hertz)
{
    *hertz = 0;
    if (gRefreshOverride.mActive)
    {
        *hertz = gRefreshOverride.mHertz;
        return gRefreshOverride.mReadable;
    }
    SDL_DisplayMode mode;
    if (!InitVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    *hertz = mode.refresh_rate;
    return true;
}

void SetRefreshRateForTesting(bool active, bool readable, int hertz)
{
    gRefreshOverride = RefreshOverride{active, readable, hertz};
}

bool EnterFullScreen(Window* window, int width, int height)
{
    if (window == nullptr || width <= 0 || height <= 0)
        return false;
    int desktopWidth = 0;
    int desktopHeight = 0;
    if (!GetDesktopSize(&desktopWidth, &desktopHeight))
        return false;
    // Moving full screen to a different window first restores the old one; entering again with the
    // same window keeps the placement saved the first time and only updates the port size.
    if (GetFullScreenWindow() != window)
    {
        LeaveFullScreen();
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        window->GetContentBounds(left, top, right, bottom);
        gFullScreen.mSavedLeft = left;
        gFullScreen.mSavedTop = top;
        gFullScreen.mSavedWidth = right - left;
        gFullScreen.mSavedHeight = bottom - top;
        gFullScreen.mSavedRefCon = window->GetRefCon();
        gFullScreen.mWindow = window;
    }
    gFullScreen.mPortWidth = width;
    gFullScreen.mPortHeight = height;
    // The reference constant is set to 1 while full screen and restored from mSavedRefCon when
    // leaving.
    window->SetRefCon(1);
    window->SetSize(desktopWidth, desktopHeight);
    window->MoveTo(0, 0);
    SettleWindow();
    return true;
}

bool LeaveFullScreen()
{
    Window* window = gFullScreen.mWindow;
    if (window == nullptr)
        return true;
    // Cleared before restoring; leaving when no window is full screen still succeeds.
    gFullScreen.mWindow = nullptr;
    window->SetRefCon(gFullScreen.mSavedRefCon);
    window->SetSize(gFullScreen.mSavedWidth, gFullScreen.mSavedHeight);
    window->MoveTo(gFullScreen.mSavedLeft, gFullScreen.mSavedTop);
    SettleWindow();
    return true;
}

Window* GetFullScreenWindow()
{
    return gFullScreen.mWindow;
}

// Drops the window without restoring it.
void ForgetFullScreenWindow(Window* window)
{
    if (window != nullptr && gFullScreen.mWindow == window)
        gFullScreen.mWindow = nullptr;
}

void GetWindowPortSize(Window* window, int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (window == nullptr || !IsLive(window))
        return;
    // A full-screen window reports the port size the game asked for, not its desktop-sized bounds.
    if (window == gFullScreen.mWindow)
    {
        *width = gFullScreen.mPortWidth;
        *height = gFullScreen.mPortHeight;
        return;
    }
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    window->GetContentBounds(left, top, right, bottom);
    *width = right - left;
    *height = bottom - top;
}

void GetWindowViewport(Window* window, int* x, int* y, int* width, int* height)
{
    *x = 0;
    *y = 0;
    *width = 0;
    *height = 0;
    if (window == nullptr || !IsLive(window))
        return;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window->GetSDLWindow(), &drawableWidth, &drawableHeight);
    if (window != gFullScreen.mWindow)
    {
        *width = drawableWidth;
        *height = drawableHeight;
        return;
    }
    // Largest rectangle of the port's aspect that fits, centred; integer arithmetic keeps it exact.
    const long portWidth = gFullScreen.mPortWidth;
    const long portHeight = gFullScreen.mPortHeight;
    // Compares cross products to choose which side fills; for example, drawable 1920x1080 with
    // port 640x480 gives 1440x1080 at x 240, y 0.
    if (drawableWidth * portHeight <= drawableHeight * portWidth)
    {
        *width = drawableWidth;
        *height = static_cast<int>(drawableWidth * portHeight / portWidth);
    }
    else
    {
        *height = drawableHeight;
        *width = static_cast<int>(drawableHeight * portWidth / portHeight);
    }
    *x = (drawableWidth - *width) / 2;
    *y = (drawableHeight - *height) / 2;
}

void WindowPointToPort(Window* window, float* x, float* y)
{
    // Only the full-screen window is scaled; points in other windows are left as they are.
    if (window == nullptr || window != gFullScreen.mWindow || !IsLive(window))
        return;
    int left = 0, bottom = 0, width = 0, height = 0;
    GetWindowViewport(window, &left, &bottom, &width, &height);
    int drawableWidth = 0, drawableHeight = 0, pointsWidth = 0, pointsHeight = 0;
    SDL_GL_GetDrawableSize(window->GetSDLWindow(), &drawableWidth, &drawableHeight);
    SDL_GetWindowSize(window->GetSDLWindow(), &pointsWidth, &pointsHeight);
    if (width <= 0 || height <= 0 || pointsWidth <= 0 || pointsHeight <= 0)
        return;
    // Points to drawable pixels (they differ on a high-density display); the viewport counts from the bottom.
    const double px = *x * static_cast<double>(drawableWidth) / pointsWidth;
    const double py = *y * static_cast<double>(drawableHeight) / pointsHeight;
    // The viewport's y counts from the bottom, so the top edge in top-down pixels is derived here;
    // continuing the example, the point (960, 540) maps to port (320, 240).
    const double top = drawableHeight - bottom - height;
    *x = static_cast<float>((px - left) * gFullScreen.mPortWidth / width);
    *y = static_cast<float>((py - top) * gFullScreen.mPortHeight / height);
}
} // namespace Platform
