// Slider: a value from 0.0 to 1.0 shown by a thumb image over a track image stretched in three parts;
// the thumb can be dragged and a click on the track jumps there.
#pragma once

#include "widgets/Widget.h"

namespace Vexa
{
class Image;
class SliderListener;

// Images and listener are not owned; the listener must be set and the thumb image is needed for input.
class Slider : public Widget
{
public:
    SliderListener* mSliderListener;
    double mValue = 0.0;
    int mId;
    Image* mTrackImage;
    Image* mThumbImage;
    bool mDragging = false;
    int mGrabX = 0;
    int mGrabY = 0;
    bool mHorizontal = true;

    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    void Draw(Graphics* g) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y) override;
    void MouseDrag(int x, int y) override;

    virtual void SetValue(double value);
    virtual bool HasTransparencies();

private:
    int ThumbPos();
    bool OnThumb(int x, int y);
};
} // namespace Vexa
