// Interim stand-in.
#include "screens/FadeTransition.h"

namespace Transitions
{
FadeTransition::FadeTransition() {}
} // namespace Transitions
