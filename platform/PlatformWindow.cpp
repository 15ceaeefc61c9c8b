// Platform::Window over SDL.
#include "PlatformWindow.h"

#include "PlatformDisplay.h"
#include "PlatformEventPump.h"
#include "PlatformText.h"
#include "PlatformVideo.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Platform
{
namespace
{
// The registry of live windows, in creation order (the constructor appends), which is why All
// lists the oldest first.
std::vector<Window*>& LiveWindows()
{
    static std::vector<Window*> windows;
    return windows;
}
} // namespace

Window::Window(SDL_Window* window) : mWindow(window)
{
    LiveWindows().push_back(this);
}

Window::~Window()
{
    // The object leaves every lookup (FromId, UnderMouse, All) before its SDL window is destroyed,
    // so none of them returns a window whose SDL handle is gone.
    ForgetFullScreenWindow(this);
    auto& windows = LiveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    SDL_DestroyWindow(mWindow);
}

Window* Window::Create(int left, int top, int width, int height, const std::string& title)
{
    if (!InitVideo())
        return nullptr;
    // A Latin-1 title that is not valid UTF-8 is converted, so the byte 0xE9 is shown as é.
    const std::string name = ToDisplayUtf8(title);
    // The window starts hidden; the caller places it and calls Show, which also moves the shown
    // epoch.
    SDL_Window* window =
        SDL_CreateWindow(name.c_str(), left, top, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    // A display without OpenGL still gets a window, so that input and messages work; the display
    // interface reports its own failure when it cannot draw into it.
    if (window == nullptr)
        window = SDL_CreateWindow(name.c_str(), left, top, width, height, SDL_WINDOW_HIDDEN);
    if (window == nullptr)
    {
        std::fprintf(stderr, "platform: cannot make a window: %s\n", SDL_GetError());
        return nullptr;
    }
    return new Window(window);
}

void Window::Dispose(Window* window)
{
    if (window == nullptr)
        return;
    // WindowClosed reaches the handler while the window is still whole, so the handler can still
    // read its properties; the pump is told next, and only then is the object freed.
    Event closed;
    closed.kind = EventKind::WindowClosed;
    closed.window = window;
    window->HandleEvent(closed);
    EventPump::WindowDisposed(window);
    delete window;
}

Window* Window::FromId(uint32_t sdlWindowId)
{
    // A linear search by SDL id; ids of windows that are not ours or already disposed give null.
    for (Window* window : LiveWindows())
        if (SDL_GetWindowID(window->mWindow) == sdlWindowId)
            return window;
    return nullptr;
}

Window* Window::UnderMouse()
{
    // Before video has started the mouse focus is not queried.
    if (!IsVideoReady())
        return nullptr;
    SDL_Window* focus = SDL_GetMouseFocus();
    // The focus may be null or an SDL window made elsewhere; only a registered window matches.
    for (Window* window : LiveWindows())
        if (window->mWindow == focus)
            return window;
    return nullptr;
}

const std::vector<Window*>& Window::All()
{
    return LiveWindows();
}

void Window::SetTitle(const std::string& title)
{
    SDL_SetWindowTitle(mWindow, ToDisplayUtf8(title).c_str());
}

void Window::Show()
{
    SDL_ShowWindow(mWindow);
    // Hide does not move the epoch; showing, collapsing and resizing do.
    NoteShownChanged();
}

void Window::Hide()
{
    SDL_HideWindow(mWindow);
}

bool Window::IsVisible() const
{
    return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_SHOWN) != 0;
}

void Window::Select()
{
    SDL_RaiseWindow(mWindow);
}

void Window::Collapse(bool collapse)
{
    if (collapse)
        SDL_MinimizeWindow(mWindow);
    else
        SDL_RestoreWindow(mWindow);
    NoteShownChanged();
}

bool Window::IsCollapsed() const
{
    return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::GetContentBounds(int& left, int& top, int& right, int& bottom) const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(mWindow, &left, &top);
    SDL_GetWindowSize(mWindow, &width, &height);
    // Right and bottom lie one past the content: left 100 and width 640 give right 740.
    right = left + width;
    bottom = top + height;
}

void Window::MoveTo(int left, int top)
{
    SDL_SetWindowPosition(mWindow, left, top);
}

void Window::SetSize(int width, int height)
{
    SDL_SetWindowSize(mWindow, width, height);
    NoteShownChanged();
}

void Window::SetRefCon(long refCon)
{
    mRefCon = refCon;
    // Only 1 removes the frame; 0 or any other value gives a framed window, and the value is kept
    // as given.
    SDL_SetWindowBordered(mWindow, refCon == 1 ? SDL_FALSE : SDL_TRUE);
}

void Window::SetProperty(uint32_t creator, uint32_t tag, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // An existing property under the same key is replaced; a size of 0 stores an empty value that
    // GetProperty still finds.
    mProperties[{creator, tag}] = std::vector<uint8_t>(bytes, bytes + size);
}

bool Window::GetProperty(uint32_t creator, uint32_t tag, void* buffer, size_t size, size_t* actualSize) const
{
    auto it = mProperties.find({creator, tag});
    if (it == mProperties.end())
        return false;
    if (actualSize != nullptr)
        *actualSize = it->second.size();
    // A stored value of 10 bytes read with size 4 copies 4 and reports 10; with size 0 the buffer
    // is never touched, so a null buffer can be used just to learn the size.
    const size_t count = std::min(size, it->second.size());
    if (count > 0)
        std::memcpy(buffer, it->second.data(), count);
    return true;
}

void Window::RemoveProperty(uint32_t creator, uint32_t tag)
{
    // Removing a missing property does nothing.
    mProperties.erase({creator, tag});
}

void Window::SetEventHandler(EventHandler handler, void* userData)
{
    mHandler = handler;
    mHandlerData = userData;
}

int32_t Window::HandleEvent(const Event& event)
{
    if (mHandler == nullptr)
        return kEventNotHandled;
    // The handler's result is returned unchanged.
    return mHandler(event, mHandlerData);
}
} // namespace Platform
