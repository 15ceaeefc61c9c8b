// Widget: the base of every visible element: input state set by the manager, colour table, hit insets,
// tab neighbours, the input hooks, layout relative to another widget, and small text and number drawing.
#pragma once

#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Insets.h"
#include "widgets/KeyCodes.h"
#include "widgets/WidgetContainer.h"

namespace Vexa
{
class Graphics;
class Image;
class VexaAppBase;

enum
{
    LAYOUT_SAME_WIDTH = 1,
    LAYOUT_SAME_HEIGHT = 2,
    LAYOUT_SET_LEFT = 16,
    LAYOUT_SET_TOP = 32,
    LAYOUT_SET_WIDTH = 64,
    LAYOUT_SET_HEIGHT = 128,
    LAYOUT_ABOVE = 256,
    LAYOUT_BELOW = 512,
    LAYOUT_RIGHT_OF = 1024,
    LAYOUT_LEFT_OF = 2048,
    LAYOUT_SAME_LEFT = 4096,
    LAYOUT_SAME_RIGHT = 8192,
    LAYOUT_SAME_TOP = 16384,
    LAYOUT_SAME_BOTTOM = 32768,
    LAYOUT_GROW_TO_RIGHT = 65536,
    LAYOUT_GROW_TO_LEFT = 131072,
    LAYOUT_GROW_TO_TOP = 262144,
    LAYOUT_GROW_TO_BOTTOM = 524288,
    LAYOUT_CENTER_H = 1048576,
    LAYOUT_CENTER_V = 2097152,
};

// Cursor numbers the widgets ask the application for.
enum
{
    CURSOR_POINTER = 0,
    CURSOR_HAND = 1,
    CURSOR_DRAGGING = 2,
    CURSOR_TEXT = 3,
};

// Widgets are owned by whoever creates them and must be removed from their parent before deletion.
// Positions given to the hooks are in the widget's own coordinates. Main thread only.
class Widget : public WidgetContainer
{
public:
    bool mVisible = true;
    bool mAcceptsMouse = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    bool mHasTransparentParts = false;
    std::vector<Color> mColors;
    Insets mHitInsets;
    bool mFingerOnHover = false;
    bool mWantsFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;

    static bool mWriteColoredString;

    Widget();
    ~Widget() override;

    void Update() override;
    void UpdateF(float frac) override;
    void Draw(Graphics* g) override;

    virtual void OrderInManagerChanged();
    virtual void SetVisible(bool visible);
    virtual void SetColors(int (*colors)[3], int numColors);
    virtual void SetColors(int (*colors)[4], int numColors);
    virtual void SetColor(int index, const Color& color);
    virtual const Color& GetColor(int index);
    virtual Color GetColor(int index, const Color& defaultColor);
    virtual void SetDisabled(bool disabled);
    virtual void ShowFinger(bool on);
    virtual void Resize(int x, int y, int width, int height);
    virtual void Resize(const TRect<int>& rect);
    virtual void Move(int x, int y);
    virtual bool WantsFocus();
    virtual void DrawOverlay(Graphics* g);
    virtual void DrawOverlay(Graphics* g, int priority);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(char c);
    virtual void KeyDown(KeyCode key);
    virtual void KeyUp(KeyCode key);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int x, int y);
    virtual void MouseDown(int x, int y, int clickCount);
    virtual void MouseDown(int x, int y, int btnNum, int clickCount);
    virtual void MouseUp(int x, int y);
    virtual void MouseUp(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y, int btnNum, int clickCount);
    virtual void MouseDrag(int x, int y);
    virtual void MouseWheel(int delta);
    virtual bool IsPointVisible(int x, int y);
    virtual TRect<int> WriteCenteredLine(Graphics* g, int y, const std::string& line);
    virtual TRect<int> WriteCenteredLine(Graphics* g, int y, const std::string& line, Color color,
                                         Color shadowColor, const TPoint<int>& shadowOffset);
    virtual int WriteString(Graphics* g, const std::string& text, int x, int y, int width, int justification,
                            bool drawString, int offset, int length);
    virtual int WriteWordWrapped(Graphics* g, const TRect<int>& rect, const std::string& line,
                                 int lineSpacing, int justification);
    virtual int GetWordWrappedHeight(Graphics* g, int width, const std::string& text, int lineSpacing);
    virtual int GetNumDigits(int number);
    virtual void WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* numberStrip, int spacing);
    virtual bool Contains(int x, int y);
    virtual TRect<int> GetInsetRect();

    int Left() { return mX; }
    int Top() { return mY; }
    int Width() { return mWidth; }
    int Height() { return mHeight; }
    void DeferOverlay(int priority = 0);
    // Places this widget relative to another (its parent's position counts as 0, 0); see the LAYOUT bits.
    void Layout(int layoutFlags, Widget* relativeWidget, int leftPad = 0, int topPad = 0, int widthPad = 0,
                int heightPad = 0);

    // The application of this widget's manager, or the global one while detached; may be null.
    VexaAppBase* GetApp();
    // Asks the application for one of the CURSOR_ numbers (nothing without an application).
    void SetAppCursor(int cursorNum);
};
} // namespace Vexa
