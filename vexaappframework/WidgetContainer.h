// Interim widget container: the tree operations the application object uses (add, remove, mark dirty).
#pragma once

#include <list>

namespace Vexa
{
class Widget;
class WidgetManager;

class WidgetContainer
{
public:
    std::list<Widget*> mWidgets;
    WidgetManager* mWidgetManager = nullptr;
    WidgetContainer* mParent = nullptr;
    bool mDirty = false;

    virtual ~WidgetContainer() = default;

    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual void MarkAllDirty();
    virtual void MarkDirty() { mDirty = true; }
};
} // namespace Vexa
