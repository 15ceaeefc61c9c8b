// DialogButton: image-box look with a centred label that moves while the button is held.
#include "widgets/DialogButton.h"

#include "graphics/Graphics.h"
#include "resources/SysFont.h"

namespace Vexa
{
// Implements the dialog's own button. With a component image it stretches the image state by state
// (whole, or cut by the state rectangles) and shifts the label by the down offsets while held.
// Without one it defers to ButtonWidget's plain look. The table below holds this button's default
// colours in BUTTON_COLOR_ order.
int gDialogButtonColors[][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};

DialogButton::DialogButton(Image* boxImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mBoxImage(boxImage)
{
    mFingerOnHover = true;
    SetColors(gDialogButtonColors, NUM_BUTTON_COLORS);
}

DialogButton::~DialogButton() = default;

void DialogButton::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    // With no component image, the plain ButtonWidget look is used.
    if (mBoxImage == nullptr)
    {
        ButtonWidget::Draw(g);
        return;
    }
    if (mFont == nullptr && !mLabel.empty())
        mFont = new SysFont(GetApp(), "Arial Unicode MS", 12, 1, false, false, false);
    const bool down = IsButtonDown();
    const TRect<int> dest(0, 0, mWidth, mHeight);
    // Without a normal rectangle, one whole image serves every state. Translating before drawing
    // the box makes both the box and the label shift while the button is held.
    if (mRectNormal.mWidth == 0)
    {
        if (down)
            g->Translate(mDownOffsetX, mDownOffsetY);
        g->DrawImageBox(dest, mBoxImage);
    }
    else
    {
        // A disabled rectangle takes effect only with positive size; otherwise a disabled button
        // falls through to the pressed, hover or normal rectangle.
        if (mDisabled && mRectDisabled.mWidth > 0 && mRectDisabled.mHeight > 0)
            g->DrawImageBox(mRectDisabled, dest, mBoxImage);
        else if (down)
            g->DrawImageBox(mRectPressed, dest, mBoxImage);
        else if (mHoverAlpha > 0.0)
        {
            if (mHoverAlpha < 1.0)
                g->DrawImageBox(mRectNormal, dest, mBoxImage);
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, static_cast<int>(mHoverAlpha * 255)));
            g->DrawImageBox(mRectHover, dest, mBoxImage);
            g->SetColorizeImages(false);
        }
        else if (mIsOver)
            g->DrawImageBox(mRectHover, dest, mBoxImage);
        else
            g->DrawImageBox(mRectNormal, dest, mBoxImage);
        // Translating after drawing the box moves only the label, since the rectangles already
        // show the pressed state.
        if (down)
            g->Translate(mDownOffsetX, mDownOffsetY);
    }
    if (mFont != nullptr)
    {
        g->SetFont(mFont);
        g->SetColor(GetColor(mIsOver ? BUTTON_COLOR_TEXT_HOVER : BUTTON_COLOR_TEXT));
        // The label is centred on the offsets. With a height of 30, an ascent of 12 and no
        // padding, the baseline is at (30 + 12 - 2 - 1) / 2 = 19 plus mLabelOffsetY.
        const int x = mLabelOffsetX + (mWidth - mFont->StringWidth(mLabel)) / 2;
        const int y =
            mLabelOffsetY +
            (mHeight + mFont->GetAscent() - mFont->GetAscentPadding() - mFont->GetAscent() / 6 - 1) / 2;
        g->DrawString(mLabel, x, y);
    }
    // The translation is undone so later drawing through g is not displaced.
    if (down)
        g->Translate(-mDownOffsetX, -mDownOffsetY);
}
} // namespace Vexa
