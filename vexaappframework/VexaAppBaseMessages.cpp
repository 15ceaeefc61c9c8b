// Window messages, focus and debug keys of the application object.
#include "VexaAppBase.h"

namespace Vexa
{
void VexaAppBase::GotFocus() {}
void VexaAppBase::LostFocus() {}
bool VexaAppBase::IsAltKeyUsed(unsigned long)
{
    return false;
}
bool VexaAppBase::DebugKeyDown(int)
{
    return false;
}
bool VexaAppBase::DebugKeyDownAsync(int, bool, bool)
{
    return false;
}
void VexaAppBase::HandleNotifyGameMessage(int, int) {}
bool VexaAppBase::AppCanRestore()
{
    return !mWindowDisabled;
}
} // namespace Vexa
