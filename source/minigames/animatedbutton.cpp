// The animated button's drawing.
#include "minigames/animatedbutton.h"

#include "app/VexaAppBase.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/SysFont.h"

// Draws the button in one of two ways. With neither a normal nor a pressed image it draws a plain
// bevelled rectangle; otherwise it draws its images tinted with mTint, choosing the picture by
// pressed, disabled, hover fade and hover state. Draw computes the label position once from the
// font and hands it to either path. A font is created the first time a labelled button without one
// draws.
AnimatedButton::AnimatedButton(int id, Vexa::ButtonListener* listener)
    : Vexa::ButtonWidget(id, listener), mTint(Vexa::Color::White)
{
    mIsOver = false;
}

AnimatedButton::~AnimatedButton() = default;

void AnimatedButton::DrawLabel(Vexa::Graphics* g, int x, int y, const Vexa::Color& colour)
{
    // Without a font there is no label, and it could not have been measured either.
    if (mFont == nullptr)
        return;
    g->SetColor(colour);
    g->DrawString(mLabel, x, y);
}

void AnimatedButton::DrawPlain(Vexa::Graphics* g, bool down, int labelX, int labelY)
{
    const int w = mWidth;
    const int h = mHeight;
    if (!mNoFrame)
    {
        g->SetColor(Vexa::Color(212, 212, 212));
        g->FillRect(0, 0, w, h);
    }
    // The light and dark edges swap when pressed, so the bevel looks sunken.
    const Vexa::Color& outer1 = down ? Vexa::Color::Black : Vexa::Color::White; // top and left
    const Vexa::Color& outer2 = down ? Vexa::Color::White : Vexa::Color::Black; // bottom and right
    if (!mNoFrame)
    {
        g->SetColor(outer1);
        // At 80 by 24 the light lines stop one pixel short, while the dark bottom and right lines
        // span the full size, so the dark edges own the far corners.
        g->FillRect(0, 0, w - 1, 1);
        g->FillRect(0, 0, 1, h - 1);
        g->SetColor(outer2);
        g->FillRect(0, h - 1, w, 1);
        g->FillRect(w - 1, 0, 1, h);
        g->SetColor(Vexa::Color(132, 132, 132));
        if (down)
        {
            // The inner grey line is the shadow: top-left when pressed, bottom-right when raised.
            g->FillRect(1, 1, w - 3, 1);
            g->FillRect(1, 1, 1, h - 3);
        }
        else
        {
            g->FillRect(1, h - 2, w - 2, 1);
            g->FillRect(w - 2, 1, 1, h - 2);
        }
    }
    if (down)
        DrawLabel(g, labelX + 1, labelY + 1, Vexa::Color::Black);
    else
        DrawLabel(g, labelX, labelY, GetColor(mIsOver ? 1 : 0));
}

void AnimatedButton::Draw(Vexa::Graphics* g)
{
    if (mNoDraw)
        return;
    if (mFont == nullptr && !mLabel.empty())
        mFont = new Vexa::SysFont(GetApp(), "SansSerif", 10, 0, false, false, false);
    if (mFont != nullptr)
        g->SetFont(mFont);

    int labelX = 0;
    int labelY = 0;
    if (mFont != nullptr)
    {
        int labelWidth = mFont->StringWidth(mLabel);
        // 0 centres the label and 1 right-aligns it; any other value leaves it at the left. A
        // 40-pixel label on a 100-pixel button starts at 30.
        if (mLabelAlignment == 0)
            labelX = (mWidth - labelWidth) / 2;
        else if (mLabelAlignment == 1)
            labelX = mWidth - labelWidth;
        int ascent = mFont->GetAscent();
        // Height 24 with ascent 12 gives (24 + 12 - 2 - 1) / 2 = 16.
        labelY = (mHeight + ascent - ascent / 6 - 1) / 2;
    }

    // Down needs a press with the pointer over an enabled button; mInvertPressed flips the result.
    bool down = mIsDown && mIsOver && !mDisabled;
    if (mInvertPressed)
        down = !down;
    const bool over = mIsOver;
    const int time = mUpdateCount;

    if (mImageNormal == nullptr && mImagePressed == nullptr)
    {
        DrawPlain(g, down, labelX, labelY);
        return;
    }

    g->SetColorizeImages(true);
    g->SetColor(mTint);
    if (down)
    {
        if (mImagePressed != nullptr)
            g->DrawImageAnim(mImagePressed, 0, 0, time);
        else if (mImageHover != nullptr)
            g->DrawImageAnim(mImageHover, 1, 1, time);
        else
            g->DrawImageAnim(mImageNormal, 1, 1, time);
        if (over)
        {
            // A shadow in black at alpha 164, three pixels off, lies under the label drawn at one
            // pixel.
            DrawLabel(g, labelX + 3, labelY + 3, Vexa::Color(0, 0, 0, 164));
            DrawLabel(g, labelX + 1, labelY + 1, GetColor(1));
        }
        // Colourising is switched off before this early return as well.
        g->SetColorizeImages(false);
        return;
    }

    // Order of precedence: the disabled image, then the hover cross-fade, then the hover image,
    // then the normal image.
    if (mDisabled && HaveButtonImage(mImageDisabled, mRectDisabled))
    {
        DrawButtonImage(g, mImageDisabled, mRectDisabled, 0, 0);
    }
    else if (mHoverAlpha > 0 && HaveButtonImage(mImageHover, mRectHover))
    {
        if (HaveButtonImage(mImageNormal, mRectNormal))
            DrawButtonImage(g, mImageNormal, mRectNormal, 0, 0);
        // mHoverAlpha is scaled by 255, so it is read as 0 to 1; 0.5 draws the hover image at
        // alpha 127 over the normal one.
        g->SetColor(Vexa::Color(mTint.mRed, mTint.mGreen, mTint.mBlue, static_cast<int>(mHoverAlpha * 255)));
        DrawButtonImage(g, mImageHover, mRectHover, 0, 0);
    }
    else if ((over || mIsDown) && HaveButtonImage(mImageHover, mRectHover))
    {
        g->DrawImageAnim(mImageHover, 0, 0, time);
    }
    else if (HaveButtonImage(mImageNormal, mRectNormal))
    {
        g->DrawImageAnim(mImageNormal, 0, 0, time);
        if (over)
        {
            // When hovered and there is no hover image, the normal image is drawn a second time in
            // draw mode 1, and mode 0 is restored afterwards.
            g->SetDrawMode(1);
            g->DrawImageAnim(mImageNormal, 0, 0, time);
            g->SetDrawMode(0);
        }
    }
    // In the image path the label is drawn only while the pointer is over the button.
    if (over)
    {
        DrawLabel(g, labelX + 2, labelY + 2, Vexa::Color(0, 0, 0, 164));
        DrawLabel(g, labelX, labelY, GetColor(1));
    }
    g->SetColorizeImages(false);
}
