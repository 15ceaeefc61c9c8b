// ScrollbuttonWidget: bevel and arrow drawing.
#include "widgets/ScrollbuttonWidget.h"

#include "graphics/Graphics.h"

namespace Vexa
{
// Draws a scroll-bar arrow button as a grey bevelled box with a small triangle in black, or in
// grey when disabled; the bar, the button id and the arrow type pick the triangle's direction.
ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener, int type)
    : ButtonWidget(id, listener), mArrowType(type)
{
}

ScrollbuttonWidget::~ScrollbuttonWidget() = default;

void ScrollbuttonWidget::Draw(Graphics* g)
{
    const int w = mWidth, h = mHeight;
    int o = 0;
    g->SetColor(Color(212, 212, 212, 255));
    g->FillRect(0, 0, w, h);
    // The sunken look shows only while the button is held, the pointer is over it and it is
    // enabled; o then shifts the arrow one pixel right and down.
    if (mIsDown && mIsOver && !mDisabled)
    {
        o = 1;
        g->SetColor(Color(132, 132, 132, 255));
        g->DrawRect(0, 0, w - 1, h - 1);
    }
    else
    {
        g->SetColor(Color(255, 255, 255, 255));
        g->FillRect(1, 1, w - 2, 1);
        g->FillRect(1, 1, 1, h - 2);
        g->SetColor(Color(0, 0, 0, 255));
        g->FillRect(0, h - 1, w, 1);
        g->FillRect(w - 1, 0, 1, h);
        g->SetColor(Color(132, 132, 132, 255));
        g->FillRect(1, h - 2, w - 2, 1);
        g->FillRect(w - 2, 1, 1, h - 2);
    }
    g->SetColor(mDisabled ? Color(132, 132, 132, 255) : Color(0, 0, 0, 255));
    // Arrow types 3 and 4 give a sideways triangle even on a vertical bar.
    if (mHorizontal || mArrowType == 3 || mArrowType == 4)
    {
        const bool right = mId != 0 && mArrowType != 3;
        // Four columns of 2 * i + 1 pixels, 1 to 7, make the triangle. For a right arrow the
        // 1-pixel tip sits 3 pixels right of the 7-pixel base; a left arrow mirrors this.
        for (int i = 0; i < 4; i++)
        {
            if (right)
                g->FillRect((w - 4) / 2 - i + o + 3, h / 2 - i + o - 1, 1, 2 * i + 1);
            else
                g->FillRect((w - 4) / 2 + i + o, h / 2 - i + o - 1, 1, 2 * i + 1);
        }
    }
    else
    {
        const bool down = mId != 0 && mArrowType != 1;
        // The same four steps as rows: a down arrow has its tip 3 pixels below its widest row, an
        // up arrow 3 pixels above it.
        for (int i = 0; i < 4; i++)
        {
            if (down)
                g->FillRect(w / 2 - i + o - 1, (h - 4) / 2 - i + o + 3, 2 * i + 1, 1);
            else
                g->FillRect(w / 2 - i + o - 1, (h - 4) / 2 + i + o, 2 * i + 1, 1);
        }
    }
}
} // namespace Vexa
