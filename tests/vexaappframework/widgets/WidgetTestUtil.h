// Widgets that record every hook call as a line of text, for input-script tests of the widget manager.
#pragma once

#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "widgets/Widget.h"

namespace gmtest
{
class RecordingWidget : public Vexa::Widget
{
public:
    // Sets the rectangle fields directly instead of calling Resize.
    RecordingWidget(std::vector<std::string>* log, const std::string& name, int x, int y, int w, int h)
        : mLog(log), mName(name)
    {
        mX = x;
        mY = y;
        mWidth = w;
        mHeight = h;
    }
    ~RecordingWidget() override
    {
        if (mParent != nullptr)
            mParent->RemoveWidget(this);
    }

    void Add(const std::string& what) { mLog->push_back(mName + "." + what); }

    void Update() override
    {
        // Calls the base Update first, so the line is logged after the base handling.
        Widget::Update();
        Add("Update");
    }
    void UpdateF(float) override { Add("UpdateF"); }
    void Draw(Vexa::Graphics* g) override
    {
        Add("Draw");
        // Paints its whole rectangle in mFill at local 0,0, so drawing tests can read which widget
        // last painted a pixel.
        g->SetColor(mFill);
        g->FillRect(0, 0, mWidth, mHeight);
        // A negative mOverlayPriority means no overlay is deferred.
        if (mOverlayPriority >= 0)
            DeferOverlay(mOverlayPriority);
    }
    void DrawOverlay(Vexa::Graphics*, int priority) override { Add("Overlay" + std::to_string(priority)); }
    void GotFocus() override
    {
        Widget::GotFocus();
        Add("GotFocus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Add("LostFocus");
    }
    void KeyChar(char c) override { Add("KeyChar" + std::to_string(static_cast<int>(c))); }
    void KeyDown(Vexa::KeyCode key) override
    {
        Add("KeyDown" + std::to_string(static_cast<int>(key)));
        // Logs the key before passing it to the base, so any focus change the base makes comes
        // after this line.
        Widget::KeyDown(key);
    }
    void KeyUp(Vexa::KeyCode key) override { Add("KeyUp" + std::to_string(static_cast<int>(key))); }
    void MouseEnter() override { Add("Enter"); }
    void MouseLeave() override { Add("Leave"); }
    void MouseMove(int x, int y) override { Add("Move" + Pos(x, y)); }
    void MouseDown(int x, int y, int btnNum, int count) override
    {
        // Logs as "Down(x,y)b<button>c<count>", the form the manager tests match.
        Add("Down" + Pos(x, y) + "b" + std::to_string(btnNum) + "c" + std::to_string(count));
    }
    void MouseUp(int x, int y, int btnNum, int count) override
    {
        Add("Up" + Pos(x, y) + "b" + std::to_string(btnNum) + "c" + std::to_string(count));
    }
    void MouseDrag(int x, int y) override { Add("Drag" + Pos(x, y)); }
    void MouseWheel(int delta) override { Add("Wheel" + std::to_string(delta)); }

    // Formats a point as "(x,y)" for the log lines.
    static std::string Pos(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

    std::vector<std::string>* mLog;
    std::string mName;
    // Opaque red by default, which reads as 0xFFFF0000 in a MemoryImage.
    Vexa::Color mFill = Vexa::Color(255, 0, 0, 255);
    int mOverlayPriority = -1;
};
} // namespace gmtest
