// Image registry and shared images of the application object.
#include "VexaAppBase.h"

namespace Vexa
{
void VexaAppBase::ReInitImages() {}
void VexaAppBase::DeleteNativeImageData() {}
void VexaAppBase::DeleteExtraImageData() {}
DDImage* VexaAppBase::GetImage(const std::string&, bool)
{
    return nullptr;
}
SharedImageRef VexaAppBase::GetSharedImage(const std::string&, const std::string&, bool* isNew)
{
    if (isNew != nullptr)
        *isNew = false;
    return SharedImageRef();
}
void VexaAppBase::SetAlphaDisabled(bool isDisabled)
{
    mAlphaDisabled = isDisabled;
}
} // namespace Vexa
