// Window services over Platform::Window.
#include "MacWindow.h"

#include "PlatformCursor.h"
#include "PlatformDisplay.h"
#include "PlatformVideo.h"
#include "PlatformWindow.h"

// ---- Properties ----

bool SetWindowProperty(WindowRef window, uint32_t creator, uint32_t tag, uint32_t size, const void* data)
{
    // A null window gives false; for any other the bytes are handed to the platform and true is
    // returned.
    if (window == nullptr)
        return false;
    window->SetProperty(creator, tag, data, size);
    return true;
}

bool GetWindowProperty(WindowRef window, uint32_t creator, uint32_t tag, uint32_t size, void* data)
{
    if (window == nullptr)
        return false;
    size_t actual = 0;
    // The first call passes no buffer to learn the stored size; a mismatch, such as 4 bytes stored
    // and 8 requested, returns false with data untouched.
    if (!window->GetProperty(creator, tag, nullptr, 0, &actual) || actual != size)
        return false;
    return window->GetProperty(creator, tag, data, size, nullptr);
}

void RemoveWindowProperty(WindowRef window, uint32_t creator, uint32_t tag)
{
    // A null window is ignored, as in the other calls here.
    if (window != nullptr)
        window->RemoveProperty(creator, tag);
}

// ---- Life and visibility ----

bool OpenDesktopDisplay()
{
    return Platform::InitVideo();
}

void DisposeWindow(WindowRef window)
{
    Platform::Window::Dispose(window);
}

void ShowWindow(WindowRef window)
{
    if (window != nullptr)
        window->Show();
}

void HideWindow(WindowRef window)
{
    if (window != nullptr)
        window->Hide();
}

bool IsWindowVisible(WindowRef window)
{
    // A null window counts as not visible.
    return window != nullptr && window->IsVisible();
}

void SelectWindow(WindowRef window)
{
    if (window != nullptr)
        window->Select();
}

void CollapseWindow(WindowRef window, bool collapse)
{
    if (window != nullptr)
        window->Collapse(collapse);
}

bool IsWindowCollapsed(WindowRef window)
{
    return window != nullptr && window->IsCollapsed();
}

void SetWindowTitle(WindowRef window, const char* title)
{
    // A null title becomes the empty string, as in MacCreateWindow.
    if (window != nullptr)
        window->SetTitle(title != nullptr ? title : "");
}

// ---- Placement ----

bool GetWindowContentBounds(WindowRef window, int* left, int* top, int* right, int* bottom)
{
    // Zeros so that a null window still fills all four outputs.
    int l = 0;
    int t = 0;
    int r = 0;
    int b = 0;
    if (window != nullptr)
        window->GetContentBounds(l, t, r, b);
    *left = l;
    *top = t;
    *right = r;
    *bottom = b;
    return window != nullptr;
}

void MoveWindow(WindowRef window, int left, int top, bool bringToFront)
{
    if (window == nullptr)
        return;
    window->MoveTo(left, top);
    // Selecting after the move brings the window forward at its new place.
    if (bringToFront)
        window->Select();
}

void SizeWindow(WindowRef window, int width, int height)
{
    if (window != nullptr)
        window->SetSize(width, height);
}

void GetMainDisplaySize(int* width, int* height)
{
    Platform::GetDesktopSize(width, height);
}

void SetWRefCon(WindowRef window, long refCon)
{
    if (window != nullptr)
        window->SetRefCon(refCon);
}

long GetWRefCon(WindowRef window)
{
    // Null gives 0, the framed value.
    return window != nullptr ? window->GetRefCon() : 0;
}

// ---- Mouse and cursor ----

void GetGlobalMouse(int* x, int* y)
{
    Platform::GetGlobalMousePosition(x, y);
}

WindowRef FindWindowUnderMouse()
{
    return Platform::Window::UnderMouse();
}

void SetThemeCursor(ThemeCursor cursor)
{
    // Arrow for kThemeArrowCursor and for any value outside the four named shapes.
    switch (cursor)
    {
    case kThemePointingHandCursor:
        Platform::SetCursorShape(Platform::CursorShape::PointingHand);
        break;
    case kThemeClosedHandCursor:
        Platform::SetCursorShape(Platform::CursorShape::ClosedHand);
        break;
    case kThemeIBeamCursor:
        Platform::SetCursorShape(Platform::CursorShape::IBeam);
        break;
    case kThemeNotAllowedCursor:
        Platform::SetCursorShape(Platform::CursorShape::NotAllowed);
        break;
    default:
        Platform::SetCursorShape(Platform::CursorShape::Arrow);
        break;
    }
}
