// Interim widget: a rectangle in the tree with a virtual destructor.
#pragma once

#include "WidgetContainer.h"

namespace Vexa
{
class Widget : public WidgetContainer
{
public:
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;

    virtual void Resize(int x, int y, int width, int height);
};
} // namespace Vexa
