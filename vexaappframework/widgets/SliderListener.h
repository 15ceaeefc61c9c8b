// Callback of a slider: its value 0.0 to 1.0 while dragged and on release.
#pragma once

namespace Vexa
{
class SliderListener
{
public:
    virtual void SliderVal(int id, double value) {}
};
} // namespace Vexa
