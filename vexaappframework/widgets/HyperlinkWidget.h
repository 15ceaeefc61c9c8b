// HyperlinkWidget: a button drawn as underlined text whose colour changes under the mouse.
#pragma once

#include "widgets/ButtonWidget.h"

namespace Vexa
{
class HyperlinkWidget : public ButtonWidget
{
public:
    Color mColor = Color(255, 255, 255, 255);
    Color mOverColor = Color(255, 255, 255, 255);
    int mUnderlineSize = 1;
    int mUnderlineOffset = 3; // first underline row below the baseline

    HyperlinkWidget(int id, ButtonListener* listener);
    ~HyperlinkWidget() override;

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
};
} // namespace Vexa
