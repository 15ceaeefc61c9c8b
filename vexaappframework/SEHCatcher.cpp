// Interim crash reporter.
#include "SEHCatcher.h"

namespace Vexa
{
VexaAppBase* SEHCatcher::mApp = nullptr;
bool SEHCatcher::mShowUI = true;
} // namespace Vexa
