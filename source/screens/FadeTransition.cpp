// Interim stand-in.
#include "screens/FadeTransition.h"

#include "app/VexaAppBase.h"

namespace Transitions
{
FadeTransition::FadeTransition() {}
} // namespace Transitions

void Transitions::FadeTransition::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
    Vexa::gVexaAppBase->SafeDeleteWidget(this);
}
