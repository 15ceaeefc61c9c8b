// HyperlinkWidget: underlined label and full redraws on hover changes.
#include "widgets/HyperlinkWidget.h"

#include "graphics/Graphics.h"
#include "resources/SysFont.h"

namespace Vexa
{
// Sets the base button's mFingerOnHover flag, which is true for every hyperlink from construction
// on.
HyperlinkWidget::HyperlinkWidget(int id, ButtonListener* listener) : ButtonWidget(id, listener)
{
    mFingerOnHover = true;
}

HyperlinkWidget::~HyperlinkWidget() = default;

void HyperlinkWidget::Draw(Graphics* g)
{
    // With no font assigned, a default system font is made on the first draw and kept in mFont, so
    // later draws reuse it.
    if (mFont == nullptr)
        mFont = new SysFont(GetApp(), "Arial Unicode MS", 10, 0, false, false, false);
    const int labelWidth = mFont->StringWidth(mLabel);
    const int x = (mWidth - labelWidth) / 2;
    // Centres the label. For a 100-wide, 20-high widget, a 60-wide label and ascent 10, x = 20 and
    // the baseline y = (20 + 10) / 2 - 1 = 14.
    const int y = (mHeight + mFont->GetAscent()) / 2 - 1;
    g->SetColor(mIsOver ? mOverColor : mColor);
    g->SetFont(mFont);
    g->DrawString(mLabel, x, y);
    // The underline is mUnderlineSize one-pixel rows as wide as the label, starting
    // mUnderlineOffset rows below the baseline; a size of 0 draws none.
    for (int i = 0; i < mUnderlineSize; i++)
        g->FillRect(x, y + mUnderlineOffset + i, labelWidth, 1);
}

void HyperlinkWidget::MouseEnter()
{
    ButtonWidget::MouseEnter();
    // The text colour depends on mIsOver, so the whole widget is redrawn when the mouse enters or
    // leaves.
    MarkDirtyFull();
}

void HyperlinkWidget::MouseLeave()
{
    ButtonWidget::MouseLeave();
    MarkDirtyFull();
}
} // namespace Vexa
