// ButtonWidget: listener calls, hover fade and the image and drawn looks.
#include "widgets/ButtonWidget.h"

#include "widgets/ButtonListener.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "resources/SysFont.h"
#include "widgets/WidgetManager.h"

namespace Vexa
{
// Implements the push button's behaviour. The mouse handlers forward each event to the listener
// under the button's id and mark the button for redraw. Update sends held ticks and steps
// mHoverAlpha toward 1 while hovered, or toward 0 once the button is released and left. Draw turns
// that shared state into either the image look or a painted bevel, placing the label from the font
// metrics and mLabelAlignment. The table below holds the default colours, one RGB row per
// BUTTON_COLOR_ entry in enum order.
int gButtonWidgetColors[][3] = {{0, 0, 0},       {0, 0, 0},       {0, 0, 0},
                                {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};

// The constructor copies the default colour table into this widget's own colour list, so later
// SetColor calls change only this button.
ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mListener(listener)
{
    mHasAlpha = true;
    SetColors(gButtonWidgetColors, NUM_BUTTON_COLORS);
}

ButtonWidget::~ButtonWidget()
{
    // mFont is always the button's own copy, either from SetFont or created lazily in Draw, so
    // deleting it here never frees a caller's font.
    delete mFont;
}

void ButtonWidget::SetFont(Font* font)
{
    delete mFont;
    // The caller keeps its font; the previous copy is freed first so that repeated calls do not
    // leak.
    mFont = font->Duplicate();
}

bool ButtonWidget::IsButtonDown()
{
    // A button held down but dragged off counts as not down, which matches the pressed test in
    // Draw.
    return mIsDown && mIsOver && !mDisabled;
}

bool ButtonWidget::HaveButtonImage(Image* image, const TRect<int>& rect)
{
    // A source rectangle with nonzero width counts as an image even when the image pointer is
    // null.
    return image != nullptr || rect.mWidth != 0;
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const TRect<int>& rect, int x, int y)
{
    if (rect.mWidth != 0)
        g->DrawImage(mImageNormal, x, y, rect);
    else
        g->DrawImage(image, x, y);
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    // Only a disabled image changes how a disabled button looks, so only then is a redraw
    // requested.
    if (HaveButtonImage(mImageDisabled, mRectDisabled))
        MarkDirty();
}

bool ButtonWidget::HoverChangesLook()
{
    // Entering or leaving needs a repaint only if something Draw shows depends on mIsOver: a held
    // button (its pressed look needs mIsOver), a hover image, or a hover text colour that differs
    // from the normal one.
    return mIsDown || HaveButtonImage(mImageHover, mRectHover) ||
           GetColor(BUTTON_COLOR_TEXT_HOVER) != GetColor(BUTTON_COLOR_TEXT);
}

// ---- Input ----
void ButtonWidget::MouseDown(int, int, int, int clickCount)
{
    // The click count reaches the listener's two-argument ButtonPress, which by default falls back
    // to ButtonPress(id).
    mListener->ButtonPress(mId, clickCount);
    MarkDirty();
}

void ButtonWidget::MouseUp(int, int, int, int)
{
    // The click completes only if the release happens over the button while the application has
    // focus. Releasing elsewhere, or with no manager, sends no depress.
    if (mIsOver && mWidgetManager != nullptr && mWidgetManager->mAppHasFocus)
        mListener->ButtonDepress(mId);
    MarkDirty();
}

void ButtonWidget::MouseMove(int x, int y)
{
    mListener->ButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseEnter()
{
    // With no fade-in, the hover alpha is dropped to 0 so that Draw uses the plain hover branch
    // (driven by mIsOver) instead of the blended one.
    if (mHoverFadeInSpeed == 0 && mHoverAlpha > 0)
        mHoverAlpha = 0;
    if (HoverChangesLook())
        MarkDirty();
    mListener->ButtonMouseEnter(mId);
}

void ButtonWidget::MouseLeave()
{
    // With no fade-out, the hover look ends at once. With a fade-out but an alpha of 0 (because
    // there was no fade-in), the alpha jumps to 1 so Update fades it out from full; at a speed of
    // 0.1 that takes ten updates.
    if (mHoverFadeOutSpeed == 0 && mHoverAlpha > 0)
        mHoverAlpha = 0;
    else if (mHoverFadeOutSpeed > 0 && mHoverAlpha == 0)
        mHoverAlpha = 1.0;
    if (HoverChangesLook())
        MarkDirty();
    mListener->ButtonMouseLeave(mId);
}

void ButtonWidget::Update()
{
    Widget::Update();
    // A listener can use this per-update tick for actions that repeat while the button is held
    // over.
    if (mIsDown && mIsOver)
        mListener->ButtonDownTick(mId);
    // The fade-out runs only once the button is neither held nor hovered. The alpha is clamped at
    // 0, and each step marks a redraw.
    if (!mIsDown && !mIsOver && mHoverAlpha > 0)
    {
        if (mHoverFadeOutSpeed > 0)
        {
            mHoverAlpha -= mHoverFadeOutSpeed;
            if (mHoverAlpha < 0)
                mHoverAlpha = 0;
        }
        else
            mHoverAlpha = 0;
        MarkDirty();
    }
    else if (mIsOver && mHoverFadeInSpeed > 0 && mHoverAlpha < 1.0)
    {
        // The fade-in is clamped at 1.0; at a speed of 0.25 it reaches full hover in four updates.
        mHoverAlpha += mHoverFadeInSpeed;
        if (mHoverAlpha > 1.0)
            mHoverAlpha = 1.0;
        MarkDirty();
    }
}

// ---- Drawing ----
void ButtonWidget::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    // A default font is created only when there is a label to draw; the button then owns it like a
    // SetFont copy.
    if (mFont == nullptr && !mLabel.empty())
        mFont = new SysFont(GetApp(), "Arial Unicode MS", 10, 0, false, false, false);
    bool pressed = mIsDown && mIsOver && !mDisabled;
    // mInvertPressed swaps the pressed and released looks in both drawing styles.
    if (mInvertPressed)
        pressed = !pressed;
    int labelX = 0, labelY = 0;
    if (mFont != nullptr)
    {
        const int labelWidth = mFont->StringWidth(mLabel);
        // Alignment 0 centres the label, 1 right-aligns it, and any other value keeps it at x 0.
        if (mLabelAlignment == 0)
            labelX = (mWidth - labelWidth) / 2;
        else if (mLabelAlignment == 1)
            labelX = mWidth - labelWidth;
        const int ascent = mFont->GetAscent();
        // The baseline roughly centres the ascent vertically. With a height of 20 and an ascent of
        // 12, it lands at (20 + 12 - 2 - 1) / 2 = 14.
        labelY = (mHeight + ascent - ascent / 6 - 1) / 2;
    }
    g->SetFont(mFont);
    const int w = mWidth, h = mHeight;
    const bool hovered = mIsOver;
    // The image look needs a normal or a pressed image pointer; rectangles alone do not select it.
    if (mImageNormal != nullptr || mImagePressed != nullptr)
    {
        // Without a pressed image, the hover or normal image stands in, shifted one pixel right
        // and down. The label is also shifted, and it always uses the hover text colour.
        if (pressed)
        {
            if (HaveButtonImage(mImagePressed, mRectPressed))
                DrawButtonImage(g, mImagePressed, mRectPressed, 0, 0);
            else if (HaveButtonImage(mImageHover, mRectHover))
                DrawButtonImage(g, mImageHover, mRectHover, 1, 1);
            else
                DrawButtonImage(g, mImageNormal, mRectNormal, 1, 1);
            g->SetColor(GetColor(BUTTON_COLOR_TEXT_HOVER));
            g->DrawString(mLabel, labelX + 1, labelY + 1);
            return;
        }
        if (mDisabled && HaveButtonImage(mImageDisabled, mRectDisabled))
            DrawButtonImage(g, mImageDisabled, mRectDisabled, 0, 0);
        else if (mHoverAlpha > 0 && HaveButtonImage(mImageHover, mRectHover))
        {
            // During a fade, the normal image is drawn underneath and the hover image is tinted
            // with the alpha over it. For example, an alpha of 0.5 gives a tint alpha of 127.
            if (mHoverAlpha < 1.0 && HaveButtonImage(mImageNormal, mRectNormal))
                DrawButtonImage(g, mImageNormal, mRectNormal, 0, 0);
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, static_cast<int>(mHoverAlpha * 255)));
            DrawButtonImage(g, mImageHover, mRectHover, 0, 0);
            g->SetColorizeImages(false);
        }
        else if ((mIsOver || mIsDown) && HaveButtonImage(mImageHover, mRectHover))
            DrawButtonImage(g, mImageHover, mRectHover, 0, 0);
        else if (HaveButtonImage(mImageNormal, mRectNormal))
            DrawButtonImage(g, mImageNormal, mRectNormal, 0, 0);
        g->SetColor(GetColor(hovered ? BUTTON_COLOR_TEXT_HOVER : BUTTON_COLOR_TEXT));
        g->DrawString(mLabel, labelX, labelY);
        return;
    }
    // The painted look fills the face unless mNoFrame is set; the label is drawn either way.
    if (!mNoFrame)
    {
        g->SetColor(GetColor(BUTTON_COLOR_FACE));
        g->FillRect(0, 0, w, h);
    }
    if (pressed)
    {
        // Dark edges at the top and left and light edges at the bottom and right give a sunken
        // bevel, with the label nudged by one pixel.
        if (!mNoFrame)
        {
            g->SetColor(GetColor(BUTTON_COLOR_SHADOW));
            g->FillRect(0, 0, w - 1, 1);
            g->FillRect(0, 0, 1, h - 1);
            g->SetColor(GetColor(BUTTON_COLOR_HIGHLIGHT));
            g->FillRect(0, h - 1, w, 1);
            g->FillRect(w - 1, 0, 1, h);
            g->SetColor(GetColor(BUTTON_COLOR_MID_SHADOW));
            g->FillRect(1, 1, w - 3, 1);
            g->FillRect(1, 1, 1, h - 3);
        }
        g->SetColor(GetColor(hovered ? BUTTON_COLOR_TEXT_HOVER : BUTTON_COLOR_TEXT));
        g->DrawString(mLabel, labelX + 1, labelY + 1);
        return;
    }
    if (!mNoFrame)
    {
        // The raised bevel reverses the colours: highlight on the top and left, shadow and
        // mid-shadow on the bottom and right.
        g->SetColor(GetColor(BUTTON_COLOR_HIGHLIGHT));
        g->FillRect(0, 0, w - 1, 1);
        g->FillRect(0, 0, 1, h - 1);
        g->SetColor(GetColor(BUTTON_COLOR_SHADOW));
        g->FillRect(0, h - 1, w, 1);
        g->FillRect(w - 1, 0, 1, h);
        g->SetColor(GetColor(BUTTON_COLOR_MID_SHADOW));
        g->FillRect(1, h - 2, w - 2, 1);
        g->FillRect(w - 2, 1, 1, h - 2);
    }
    g->SetColor(GetColor(hovered ? BUTTON_COLOR_TEXT_HOVER : BUTTON_COLOR_TEXT));
    g->DrawString(mLabel, labelX, labelY);
}
} // namespace Vexa
