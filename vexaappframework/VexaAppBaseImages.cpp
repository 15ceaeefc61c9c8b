// Image registry and shared images of the application object.
#include "VexaAppBase.h"

#include "CritSect.h"
#include "DDInterface.h"

namespace Vexa
{
// ---- Live memory images ----

// Images made before the display exists (tools, tests) register without the lock: no other thread can be
// drawing then.
void VexaAppBase::AddMemoryImage(MemoryImage* image)
{
    if (mDDInterface == nullptr)
    {
        mMemoryImageSet.insert(image);
        return;
    }
    AutoCrit lock(mDDInterface->mCritSect);
    mMemoryImageSet.insert(image);
}

void VexaAppBase::RemoveMemoryImage(MemoryImage* image)
{
    if (mDDInterface == nullptr)
    {
        mMemoryImageSet.erase(image);
        return;
    }
    AutoCrit lock(mDDInterface->mCritSect);
    mMemoryImageSet.erase(image);
    Remove3DData(image);
}

void VexaAppBase::Remove3DData(MemoryImage* image)
{
    if (mDDInterface != nullptr)
        mDDInterface->Remove3DData(image);
}

void VexaAppBase::ReInitImages() {}
void VexaAppBase::DeleteNativeImageData() {}
void VexaAppBase::DeleteExtraImageData() {}
void VexaAppBase::CleanSharedImages() {}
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
