// Interim stand-in (replaced by the shell's transition).
#pragma once

#include "widgets/Widget.h"

namespace Transitions
{
class FadeTransition : public Vexa::Widget
{
public:
    FadeTransition();
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
};
} // namespace Transitions
