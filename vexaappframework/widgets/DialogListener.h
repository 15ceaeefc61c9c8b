// Callbacks a dialog reports to its owner when one of its buttons is pressed or released.
#pragma once

namespace Vexa
{
class DialogListener
{
public:
    virtual void DialogButtonPress(int dialogId, int buttonId) {}
    virtual void DialogButtonDepress(int dialogId, int buttonId) {}
};
} // namespace Vexa
