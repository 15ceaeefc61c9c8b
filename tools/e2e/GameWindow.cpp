// Finding and reading the window through Xlib; input the way a person's devices would send it, through the
// X server's test extension, so that it reaches the game through the platform layer: the pointer directly
// (no program started per move or click, which took tens of milliseconds, many of the game's updates when
// its clock runs fast), keys and text through xdotool.
#include "e2e/GameWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "e2e/Spawn.h"

namespace e2e
{
namespace
{
// The process id stored on a window by its toolkit, or 0.
pid_t WindowPid(Display* display, Window window)
{
    // Passing True as only_if_exists returns None when no client has created the atom, so no
    // window can carry it.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    // Asks for one 32-bit item. Xlib hands format-32 data back as longs in memory, which is why
    // data is read as an unsigned long.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr)
    {
        if (format == 32 && count == 1)
            pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

std::string WindowTitle(Display* display, Window window)
{
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name != nullptr)
    {
        title = name;
        XFree(name);
    }
    return title;
}

// Searches depth first: the window itself, then its children in the order XQueryTree gives them.
// The first viewable window with both the pid and the title wins, and 0 means none.
Window Search(Display* display, Window window, pid_t pid, const std::string& title)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
        WindowPid(display, window) == pid && WindowTitle(display, window) == title)
        return window;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = Search(display, children[i], pid, title);
        if (children != nullptr)
            XFree(children);
    }
    return found;
}

// Returning 0 discards the error; without this handler, Xlib's default handler ends the process.
int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

GameWindow::~GameWindow()
{
    if (mDisplay != nullptr)
        XCloseDisplay(mDisplay);
}

bool GameWindow::Open(const std::string& displayName)
{
    // Keeps the existing connection, and with it the found window, when the display name is
    // unchanged.
    if (mDisplay != nullptr && displayName == mDisplayName)
        return true; // a restarted game on the same display
    if (mDisplay != nullptr)
        XCloseDisplay(mDisplay);
    mDisplayName = displayName;
    mDisplay = XOpenDisplay(displayName.c_str());
    // A window that goes away between the search and the call is no reason to end the player.
    XSetErrorHandler(IgnoreXErrors);
    return mDisplay != nullptr;
}

bool GameWindow::Find(pid_t pid, const std::string& title)
{
    mPid = pid;
    mTitle = title;
    // Stores the pid and title so that Current can search again after the window is replaced.
    mWindow = Search(mDisplay, DefaultRootWindow(mDisplay), pid, title);
    return mWindow != 0;
}

unsigned long GameWindow::Current(int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (mWindow == 0)
        return 0;
    // Switching between full screen and a window makes a new window: the old one is gone or unmapped.
    XWindowAttributes attributes;
    // Searches again only when the stored window is not viewable.
    if (!(XGetWindowAttributes(mDisplay, mWindow, &attributes) && attributes.map_state == IsViewable))
    {
        const Window found = Search(mDisplay, DefaultRootWindow(mDisplay), mPid, mTitle);
        // When no replacement is found, the old id is returned with zero sizes, and Grab treats
        // that as unreadable.
        if (found == 0 || !XGetWindowAttributes(mDisplay, found, &attributes))
            return mWindow;
        mWindow = found;
    }
    *width = attributes.width;
    *height = attributes.height;
    return mWindow;
}

std::pair<int, int> GameWindow::ToWindow(int x, int y, int width, int height)
{
    // A window of another size than the game's screen shows the screen scaled and centred (full screen).
    if ((width == kScreenWidth && height == kScreenHeight) || width <= 0 || height <= 0)
        return {x, y};
    // Scales by the smaller ratio so the whole screen fits. A 1920 x 1080 window gives min(2.4,
    // 1.8) = 1.8, left (1920 - 1440) / 2 = 240 and top 0.
    const double scale =
        std::min(static_cast<double>(width) / kScreenWidth, static_cast<double>(height) / kScreenHeight);
    const double left = (width - kScreenWidth * scale) / 2;
    const double top = (height - kScreenHeight * scale) / 2;
    // Maps to a pixel's centre: point (100, 100) lands at 240 + 100.5 x 1.8, truncated to 420, and
    // 100.5 x 1.8, truncated to 180.
    return {static_cast<int>(left + (x + 0.5) * scale), static_cast<int>(top + (y + 0.5) * scale)};
}

XImage* GameWindow::Grab(int* width, int* height)
{
    const unsigned long window = Current(width, height);
    if (window == 0 || *width <= 0 || *height <= 0)
        return nullptr;
    // Reads the whole window; callers must release the result with XDestroyImage.
    return XGetImage(mDisplay, window, 0, 0, static_cast<unsigned>(*width), static_cast<unsigned>(*height),
                     AllPlanes, ZPixmap);
}

bool GameWindow::Capture(Frame* frame)
{
    int width = 0, height = 0;
    XImage* image = Grab(&width, &height);
    if (image == nullptr)
        return false;
    frame->mWidth = width;
    frame->mHeight = height;
    frame->mPixels.resize(static_cast<size_t>(width) * height);
    // Finds the position of a mask's lowest set bit: 0xFF0000 gives 16, and a zero mask gives 0.
    const auto shiftOf = [](unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        return shift;
    };
    const int rs = shiftOf(image->red_mask), gs = shiftOf(image->green_mask), bs = shiftOf(image->blue_mask);
    // Words of the machine's byte order are read straight from the rows; other layouts pixel by pixel.
    const bool words = image->bits_per_pixel == 32 &&
                       image->byte_order == (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst);
    for (int y = 0; y < height; ++y)
    {
        const char* row = image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line;
        for (int x = 0; x < width; ++x)
        {
            uint32_t word = 0;
            // When the image holds 32-bit words in the host's byte order, each word is copied
            // straight from the row. Any other layout goes through XGetPixel.
            if (words)
                std::memcpy(&word, row + static_cast<ptrdiff_t>(x) * 4, 4);
            const unsigned long p = words ? word : XGetPixel(image, x, y);
            // Moves each channel down by its mask's shift and keeps 8 bits, giving 0xFFRRGGBB like
            // the Frame layout.
            frame->mPixels[static_cast<size_t>(y) * width + x] =
                0xFF000000u | static_cast<uint32_t>(((p & image->red_mask) >> rs) & 0xFF) << 16 |
                static_cast<uint32_t>(((p & image->green_mask) >> gs) & 0xFF) << 8 |
                static_cast<uint32_t>(((p & image->blue_mask) >> bs) & 0xFF);
        }
    }
    XDestroyImage(image);
    return true;
}

bool GameWindow::ShowsAnything()
{
    int width = 0, height = 0;
    XImage* image = Grab(&width, &height);
    if (image == nullptr)
        return false;
    // A pixel counts as shown when any colour bit is set. The scan stops at the first such pixel.
    const unsigned long colour = image->red_mask | image->green_mask | image->blue_mask;
    bool shown = false;
    for (int y = 0; y < height && !shown; ++y)
    {
        const char* row = image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line;
        if (image->bits_per_pixel == 32)
        {
            const uint32_t* words = reinterpret_cast<const uint32_t*>(row);
            for (int x = 0; x < width && !shown; ++x)
                shown = (words[x] & colour) != 0;
        }
        else
            for (int x = 0; x < width && !shown; ++x)
                shown = (XGetPixel(image, x, y) & colour) != 0;
    }
    XDestroyImage(image);
    return shown;
}

void GameWindow::Xdotool(std::initializer_list<std::string> args)
{
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args);
    // DISPLAY is set to this object's display, so xdotool talks to the same X server as the Xlib
    // connection.
    RunProgram(argv, {"DISPLAY=" + mDisplayName});
}

bool GameWindow::FakeMotion(int x, int y)
{
    int width = 0, height = 0;
    const unsigned long window = Current(&width, &height);
    const std::pair<int, int> at = ToWindow(x, y, width, height);
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest motion takes root coordinates, so the window-relative point is first translated
    // through the window's place on the root.
    if (mDisplay == nullptr || window == 0 ||
        !XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), at.first, at.second, &rootX,
                               &rootY, &child))
        return false;
    XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), rootX, rootY, CurrentTime);
    return true;
}

void GameWindow::Move(int x, int y)
{
    if (FakeMotion(x, y))
        XSync(mDisplay, False);
}

void GameWindow::Click(int x, int y, int button, int count, int delayMs)
{
    if (!FakeMotion(x, y))
        return;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            // Syncing before the pause makes the earlier click reach the server first, so the
            // clicks arrive delayMs apart (100 ms by default).
            XSync(mDisplay, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        }
        XTestFakeButtonEvent(mDisplay, static_cast<unsigned>(button), True, CurrentTime);
        XTestFakeButtonEvent(mDisplay, static_cast<unsigned>(button), False, CurrentTime);
    }
    // Flushes the last button events so they are sent before returning.
    XSync(mDisplay, False);
}

void GameWindow::Press(int x, int y, int button)
{
    if (!FakeMotion(x, y))
        return;
    XTestFakeButtonEvent(mDisplay, static_cast<unsigned>(button), True, CurrentTime);
    // Leaves the button held; a matching Release ends the press.
    XSync(mDisplay, False);
}

void GameWindow::Release(int x, int y, int button)
{
    if (!FakeMotion(x, y))
        return;
    XTestFakeButtonEvent(mDisplay, static_cast<unsigned>(button), False, CurrentTime);
    XSync(mDisplay, False);
}

void GameWindow::Drag(int x0, int y0, int x1, int y1, int steps, int stepMs, int button)
{
    Press(x0, y0, button);
    for (int i = 1; i <= steps; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
        // Interpolates with integer division. Going from 0 to 100 in 3 steps gives 33, 66 and 100,
        // so the last step lands exactly on the end point.
        Move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    // Waits once more before the release, so that the last move is seen before the button goes up.
    std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    Release(x1, y1, button);
}

void GameWindow::Key(const std::string& name)
{
    // Keystrokes are sent with a delay of 40 ms.
    Xdotool({"key", "--delay", "40", name});
}

void GameWindow::KeyWithModifiers(const std::string& first, const std::string& second,
                                  const std::string& name)
{
    // Order: first down, second down, name down, then name up, second up, first up.
    Xdotool({"keydown", "--delay", "40", first,  "keydown", "--delay", "40", second,
             "keydown", "--delay", "40", name,   "keyup",   "--delay", "40", name,
             "keyup",   "--delay", "40", second, "keyup",   first});
}

void GameWindow::Type(const std::string& text)
{
    // Text is typed with a delay of 60 ms per character.
    Xdotool({"type", "--delay", "60", text});
}

void GameWindow::Focus()
{
    int width = 0, height = 0;
    // With --sync, xdotool waits until the focus has moved. The id comes from Current, so a
    // replaced window is found first.
    Xdotool({"windowfocus", "--sync", std::to_string(Current(&width, &height))});
}

void GameWindow::Unfocus()
{
    // Focusing the root window takes key input away from the game.
    Xdotool({"windowfocus", std::to_string(DefaultRootWindow(mDisplay))});
}
} // namespace e2e
