// Callback of a check box: its new state after every toggle.
#pragma once

namespace Vexa
{
class CheckboxListener
{
public:
    virtual void CheckboxChecked(int id, bool checked) {}
};
} // namespace Vexa
