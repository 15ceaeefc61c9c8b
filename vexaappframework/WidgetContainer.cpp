// Interim widget container and widget.
#include "Widget.h"

#include <algorithm>

namespace Vexa
{
void WidgetContainer::AddWidget(Widget* widget)
{
    // Adding a widget that is already in the list does nothing, so it is never listed twice.
    if (std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end())
        return;
    mWidgets.push_back(widget);
    widget->mParent = this;
    // The manager pointer is copied from this container at the time of adding. The widget's own
    // children keep whatever manager they had.
    widget->mWidgetManager = mWidgetManager;
    MarkDirty();
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    // Removing a widget that is not a direct child does nothing.
    if (it == mWidgets.end())
        return;
    mWidgets.erase(it);
    widget->mParent = nullptr;
    widget->mWidgetManager = nullptr;
    MarkDirty();
}

void WidgetContainer::MarkAllDirty()
{
    MarkDirty();
    for (Widget* widget : mWidgets)
        widget->MarkAllDirty();
}

void Widget::Resize(int x, int y, int width, int height)
{
    // An unchanged rectangle leaves the dirty mark alone.
    if (x == mX && y == mY && width == mWidth && height == mHeight)
        return;
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();
}
} // namespace Vexa
