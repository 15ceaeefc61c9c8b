// ScrollbuttonWidget: the arrow button at each end of a scroll bar, a bevelled box with a small triangle.
#pragma once

#include "widgets/ButtonWidget.h"

namespace Vexa
{
class ScrollbuttonWidget : public ButtonWidget
{
public:
    bool mHorizontal = false;
    int mArrowType; // 0 by id (0 up or left, other ids down or right); 1 up, 2 down, 3 left, 4 right

    ScrollbuttonWidget(int id, ButtonListener* listener, int type = 0);
    ~ScrollbuttonWidget() override;

    void Draw(Graphics* g) override;
};
} // namespace Vexa
