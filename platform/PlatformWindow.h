// Platform::Window: a top-level window of the game over SDL, with the pieces the window shell relies on:
// an event handler, named properties, a reference constant that chooses a framed or frameless window,
// and its focus state. Main thread only.
#pragma once

#include "PlatformEvent.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;

namespace Platform
{
class Window
{
public:
    // Makes a hidden window whose content is width x height with its top-left corner at (left, top) in
    // desktop coordinates, with a title bar, a close and a minimise control, ready for OpenGL. Starts the
    // video subsystem when needed. Null when no window can be made. The caller owns the window and ends
    // it with Dispose.
    static Window* Create(int left, int top, int width, int height, const std::string& title);

    // Sends WindowClosed to the window's handler, stops the frame timer if it fires at this window,
    // destroys the window and frees the object. Null is ignored.
    static void Dispose(Window* window);

    // The live window with that SDL window id, or null.
    static Window* FromId(uint32_t sdlWindowId);

    // The window the mouse is over, or null (ours only; another program's window on top hides ours).
    static Window* UnderMouse();

    // Every live window, oldest first.
    static const std::vector<Window*>& All();

    SDL_Window* GetSDLWindow() const { return mWindow; }

    // Title as Latin-1 or UTF-8 text.
    void SetTitle(const std::string& title);

    void Show();
    void Hide();
    bool IsVisible() const;

    // Brings the window to the front and gives it the keyboard focus.
    void Select();

    // Minimises (collapse true) or restores the window.
    void Collapse(bool collapse);
    bool IsCollapsed() const;

    // Content rectangle in desktop coordinates.
    void GetContentBounds(int& left, int& top, int& right, int& bottom) const;
    void MoveTo(int left, int top);
    void SetSize(int width, int height);

    // 0: framed window (title bar, close and minimise); 1: frameless (full screen).
    void SetRefCon(long refCon);
    long GetRefCon() const { return mRefCon; }

    // Named properties: bytes stored under (creator, tag). GetProperty copies at most `size` bytes, sets
    // *actualSize (when given) to the stored size and is false when the property is missing.
    void SetProperty(uint32_t creator, uint32_t tag, const void* data, size_t size);
    bool GetProperty(uint32_t creator, uint32_t tag, void* buffer, size_t size, size_t* actualSize) const;
    void RemoveProperty(uint32_t creator, uint32_t tag);

    // The handler that receives this window's events; null removes it.
    void SetEventHandler(EventHandler handler, void* userData);

    // Hands the event to the window's handler; kEventNotHandled when it has none.
    int32_t HandleEvent(const Event& event);

    // Keyboard focus as last reported by the platform.
    bool HasFocus() const { return mHasFocus; }
    void SetHasFocus(bool focus) { mHasFocus = focus; }

    // A number that moves whenever what the window shows may have changed or been lost: every swap of a
    // context drawing into it, and every change the window system reports (exposed, shown, resized,
    // restored) or the game asks for (shown, resized, collapsed). While it stands still the window still
    // shows the last frame swapped into it.
    uint64_t GetShownEpoch() const { return mShownEpoch; }
    void NoteShownChanged() { ++mShownEpoch; }

private:
    explicit Window(SDL_Window* window);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* mWindow;
    long mRefCon = 0;
    bool mHasFocus = false;
    uint64_t mShownEpoch = 0;
    EventHandler mHandler = nullptr;
    void* mHandlerData = nullptr;
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>> mProperties;
};
} // namespace Platform
