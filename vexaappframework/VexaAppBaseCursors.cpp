// Cursors of the application object.
#include "VexaAppBase.h"

namespace Vexa
{
// Custom cursor images are never shown on this platform: the stored choice is accepted and ignored.
void VexaAppBase::EnableCustomCursors(bool enable)
{
    mCustomCursorsEnabled = false;
    EnforceCursor();
}
} // namespace Vexa
