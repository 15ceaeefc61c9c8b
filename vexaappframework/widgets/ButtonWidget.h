// ButtonWidget: the push button, drawn from state images (whole or cut by source rectangles) or as a
// bevelled box with a centred label; it reports presses, clicks, held ticks and hover to its listener.
#pragma once

#include <string>

#include "widgets/Widget.h"

namespace Vexa
{
class ButtonListener;
class Font;
class Image;

enum
{
    BUTTON_COLOR_TEXT,
    BUTTON_COLOR_TEXT_HOVER,
    BUTTON_COLOR_SHADOW,
    BUTTON_COLOR_HIGHLIGHT,
    BUTTON_COLOR_MID_SHADOW,
    BUTTON_COLOR_FACE,
    NUM_BUTTON_COLORS
};

extern int gButtonWidgetColors[][3];

// The listener must not be null; images are not owned; the font is the button's own duplicate.
class ButtonWidget : public Widget
{
public:
    int mId;
    std::string mLabel;
    int mLabelAlignment = 0; // 0 centred, 1 right, other values left
    Font* mFont = nullptr;
    Image* mImageNormal = nullptr;
    Image* mImageHover = nullptr;
    Image* mImagePressed = nullptr;
    Image* mImageDisabled = nullptr;
    TRect<int> mRectNormal;
    TRect<int> mRectHover;
    TRect<int> mRectPressed;
    TRect<int> mRectDisabled;
    bool mInvertPressed = false;
    bool mNoDraw = false;
    bool mNoFrame = false;
    ButtonListener* mListener;
    double mHoverAlpha = 0.0;
    double mHoverFadeOutSpeed = 0.0;
    double mHoverFadeInSpeed = 0.0;

    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int btnNum, int clickCount) override;
    void MouseUp(int x, int y, int btnNum, int clickCount) override;

    virtual void DrawButtonImage(Graphics* g, Image* image, const TRect<int>& rect, int x, int y);
    virtual void SetFont(Font* font);
    virtual bool IsButtonDown();

    bool HaveButtonImage(Image* image, const TRect<int>& rect);

protected:
    bool HoverChangesLook();
};
} // namespace Vexa
