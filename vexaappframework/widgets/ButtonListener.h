// Callbacks a button reports to its owner; every one does nothing unless overridden.
#pragma once

namespace Vexa
{
class ButtonListener
{
public:
    virtual void ButtonPress(int id) {}
    virtual void ButtonPress(int id, int clickCount) { ButtonPress(id); }
    virtual void ButtonDepress(int id) {}
    virtual void ButtonDownTick(int id) {}
    virtual void ButtonMouseEnter(int id) {}
    virtual void ButtonMouseLeave(int id) {}
    virtual void ButtonMouseMove(int id, int x, int y) {}
};
} // namespace Vexa
