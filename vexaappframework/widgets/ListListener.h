// Callbacks of a list widget: clicks on a line, the list leaving the manager, hilite changes.
#pragma once

namespace Vexa
{
class ListListener
{
public:
    virtual void ListClicked(int id, int index, int clickCount) {}
    virtual void ListClosed(int id) {}
    virtual void ListHiliteChanged(int id, int oldIndex, int newIndex) {}
};
} // namespace Vexa
