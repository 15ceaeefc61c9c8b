// Window records with properties, visibility and placement (interim: nothing is put on a screen).
#include "MacWindow.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "MacEventHandling.h"

struct OpaqueWindowPtr
{
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>> mProperties;
    bool mVisible = false;
    int mLeft = 0;
    int mTop = 0;
    int mWidth = 0;
    int mHeight = 0;
    WNDPROC mProc = nullptr;
};

bool SetWindowProperty(WindowRef window, uint32_t creator, uint32_t tag, uint32_t size, const void* data)
{
    if (window == nullptr)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    window->mProperties[{creator, tag}] = std::vector<uint8_t>(bytes, bytes + size);
    return true;
}

bool GetWindowProperty(WindowRef window, uint32_t creator, uint32_t tag, uint32_t size, void* data)
{
    if (window == nullptr)
        return false;
    auto it = window->mProperties.find({creator, tag});
    if (it == window->mProperties.end() || it->second.size() != size)
        return false;
    std::memcpy(data, it->second.data(), size);
    return true;
}

void RemoveWindowProperty(WindowRef window, uint32_t creator, uint32_t tag)
{
    if (window != nullptr)
        window->mProperties.erase({creator, tag});
}

void DisposeWindow(WindowRef window)
{
    if (window == nullptr)
        return;
    MacForgetWindow(window);
    delete window;
}

void ShowWindow(WindowRef window)
{
    if (window != nullptr)
        window->mVisible = true;
}

void HideWindow(WindowRef window)
{
    if (window != nullptr)
        window->mVisible = false;
}

bool IsWindowVisible(WindowRef window)
{
    return window != nullptr && window->mVisible;
}

void SelectWindow(WindowRef) {}

bool IsWindowCollapsed(WindowRef)
{
    return false;
}

bool GetWindowContentBounds(WindowRef window, int* left, int* top, int* right, int* bottom)
{
    const bool ok = window != nullptr;
    *left = ok ? window->mLeft : 0;
    *top = ok ? window->mTop : 0;
    *right = ok ? window->mLeft + window->mWidth : 0;
    *bottom = ok ? window->mTop + window->mHeight : 0;
    return ok;
}

void MoveWindow(WindowRef window, int left, int top, bool)
{
    if (window == nullptr)
        return;
    window->mLeft = left;
    window->mTop = top;
}

void GetMainDisplaySize(int* width, int* height)
{
    *width = 1280;
    *height = 1024;
}

void GetGlobalMouse(int* x, int* y)
{
    *x = 0;
    *y = 0;
}

void SetThemeCursor(ThemeCursor) {}

bool MacCreateWindow(int x, int y, int width, int height, const char*, WNDPROC proc, void*,
                     WindowRef* outWindow)
{
    auto* window = new OpaqueWindowPtr;
    window->mProc = proc;
    window->mLeft = x;
    window->mTop = y;
    window->mWidth = width;
    window->mHeight = height;
    *outWindow = window;
    return true;
}

WNDPROC GetWindowProc(WindowRef window)
{
    return window != nullptr ? window->mProc : nullptr;
}
