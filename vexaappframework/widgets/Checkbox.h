// Checkbox: a two-state toggle drawn from two images, one image cut by two rectangles, or a drawn box
// with a cross; every mouse-down toggles it and tells the listener.
#pragma once

#include "widgets/Widget.h"

namespace Vexa
{
class CheckboxListener;
class Image;

// Images and listener are not owned; the listener may be null.
class Checkbox : public Widget
{
public:
    CheckboxListener* mListener;
    int mId;
    bool mChecked = false;
    Image* mImageUnchecked;
    Image* mImageChecked;
    TRect<int> mRectChecked;
    TRect<int> mRectUnchecked;
    Color mOutlineColor = Color(255, 255, 255, 255);
    Color mBoxColor = Color(80, 80, 80, 255);
    Color mCrossColor = Color(255, 255, 0, 255);

    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);
    ~Checkbox() override;

    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseDown(int x, int y, int btnNum, int clickCount) override;

    virtual void SetChecked(bool checked, bool notify = true);
    virtual bool IsChecked();
};
} // namespace Vexa
