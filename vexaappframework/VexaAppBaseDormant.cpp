// Services nothing in the running game reaches: recorded-input demos, the command line, the crash
// report, screen-saver mode and opening web addresses.
#include "VexaAppBase.h"

namespace Vexa
{
void VexaAppBase::WriteDemoBuffer() {}
void VexaAppBase::DoParseCmdLine()
{
    mCmdLineParsed = true;
}
void VexaAppBase::ParseCmdLine(const std::string&) {}
void VexaAppBase::HandleCmdLineParam(const std::string&, const std::string&) {}
bool VexaAppBase::CheckSignature(const Buffer&, const std::string&)
{
    return false;
}
void VexaAppBase::LogScreenSaverError(const std::string&) {}
void VexaAppBase::URLOpenFailed(const std::string&)
{
    mURLOpening = false;
}
void VexaAppBase::URLOpenSucceeded(const std::string&)
{
    mURLOpening = false;
}
bool VexaAppBase::OpenURL(const std::string&, bool)
{
    return false;
}
void VexaAppBase::SEHOccured() {}
std::string VexaAppBase::GetGameSEHInfo()
{
    return std::string();
}
void VexaAppBase::GetSEHWebParams(std::map<std::string, std::string>*) {}
std::string VexaAppBase::NotifyCrashHook()
{
    return std::string();
}
} // namespace Vexa
