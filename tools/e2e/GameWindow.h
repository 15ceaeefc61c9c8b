// The game's window on the X display: found by its process, read back as frames (Xlib), and given real
// input: pointer moves, clicks and drags through the X server's test extension, keys, typed text and focus
// changes through xdotool.
#pragma once

#include <string>
#include <sys/types.h>
#include <utility>

#include "e2e/Frame.h"

typedef struct _XDisplay Display;
struct _XImage;

namespace e2e
{
class GameWindow
{
public:
    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // Connects to the display (once per display); false when it cannot be opened.
    bool Open(const std::string& displayName);
    // Looks for the mapped window of the process with the given title; false when none is found.
    bool Find(pid_t pid, const std::string& title);
    void Forget() { mWindow = 0; }
    bool Found() const { return mWindow != 0; }

    // The window's content; false when it cannot be read.
    bool Capture(Frame* frame);
    // True when the window shows anything but black (a quick look at its raw pixels, for timing the first
    // frame a program shows); false while it is black or cannot be read.
    bool ShowsAnything();

    // ---- Input (coordinates on the game's 800x600 screen, wherever the window shows it) ----
    void Move(int x, int y);
    // A move and a click in one go; count clicks delayMs apart.
    void Click(int x, int y, int button = 1, int count = 1, int delayMs = 100);
    void Press(int x, int y, int button = 1);
    void Release(int x, int y, int button = 1);
    // Press at the start, moves in steps of stepMs, release at the end.
    void Drag(int x0, int y0, int x1, int y1, int steps, int stepMs, int button = 1);
    // A key by its X name ("Return", "space", "shift+F8"), sent to the focused window.
    void Key(const std::string& name);
    // Modifier keys held down around a key, released after it as a person's hand lets go (xdotool's chord
    // in Key lets the modifiers go first).
    void KeyWithModifiers(const std::string& first, const std::string& second, const std::string& name);
    void Type(const std::string& text);
    // Gives the focus to the game's window, or takes it away to the root window.
    void Focus();
    void Unfocus();

private:
    static constexpr int kScreenWidth = 800, kScreenHeight = 600;

    // The game's window, found again when the one found last is no longer shown, with its size (zeros when
    // it cannot be read).
    unsigned long Current(int* width, int* height);
    // The window's content as the X server holds it (null when it cannot be read), and its size.
    ::_XImage* Grab(int* width, int* height);
    // A point of the game's screen in the coordinates of a window of that size.
    static std::pair<int, int> ToWindow(int x, int y, int width, int height);
    void Xdotool(std::initializer_list<std::string> args);
    // Moves the pointer to a point of the game's screen through the test extension; false when the
    // window's place cannot be told.
    bool FakeMotion(int x, int y);

    Display* mDisplay = nullptr;
    std::string mDisplayName;
    unsigned long mWindow = 0;
    pid_t mPid = 0;
    std::string mTitle;
};
} // namespace e2e
