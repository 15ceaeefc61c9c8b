// Callback of a scroll bar: its position whenever it is set or moved.
#pragma once

namespace Vexa
{
class ScrollListener
{
public:
    virtual void ScrollPosition(int id, double position) {}
};
} // namespace Vexa
