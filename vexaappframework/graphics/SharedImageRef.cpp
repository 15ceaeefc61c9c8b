// SharedImageRef: counting references to shared picture records.
#include "graphics/SharedImageRef.h"

#include "display/DDImage.h"
#include "graphics/SharedImage.h"
#include "app/VexaAppBase.h"

namespace Vexa
{
SharedImageRef::SharedImageRef() : mSharedImage(nullptr), mUnsharedImage(nullptr), mOwnsUnshared(false) {}

SharedImageRef::SharedImageRef(SharedImage* record)
    : mSharedImage(record), mUnsharedImage(nullptr), mOwnsUnshared(false)
{
    if (mSharedImage != nullptr)
        mSharedImage->mRefCount++;
}

SharedImageRef::SharedImageRef(const SharedImageRef& other)
    : mSharedImage(other.mSharedImage), mUnsharedImage(other.mUnsharedImage), mOwnsUnshared(false)
{
    if (mSharedImage != nullptr)
        mSharedImage->mRefCount++;
}

SharedImageRef::~SharedImageRef()
{
    Release();
}

// Both pointers are cleared at the end, so a second call, such as the destructor after an explicit
// Release, changes no count and deletes nothing.
void SharedImageRef::Release()
{
    if (mOwnsUnshared && mUnsharedImage != nullptr)
        delete mUnsharedImage;
    mUnsharedImage = nullptr;
    // Only the drop to zero raises the flag; the record and its image stay in the map until the
    // application's cleanup, and without an application object no flag is set.
    if (mSharedImage != nullptr && --mSharedImage->mRefCount == 0 && gVexaAppBase != nullptr)
        gVexaAppBase->mCleanupSharedImages = true;
    mSharedImage = nullptr;
}

SharedImageRef& SharedImageRef::operator=(const SharedImageRef& other)
{
    // The new record is counted before the old one is released, so assigning a handle to itself
    // never lets the count touch zero: at count 1, a = a goes to 2, then back to 1, and raises no
    // cleanup flag.
    SharedImage* record = other.mSharedImage;
    if (record != nullptr)
        record->mRefCount++;
    Release();
    mSharedImage = record;
    return *this;
}

SharedImageRef& SharedImageRef::operator=(SharedImage* record)
{
    record->mRefCount++;
    Release();
    mSharedImage = record;
    return *this;
}

SharedImageRef& SharedImageRef::operator=(MemoryImage* image)
{
    Release();
    mUnsharedImage = image;
    return *this;
}

SharedImageRef::operator DDImage*()
{
    return mSharedImage != nullptr ? mSharedImage->mImage : nullptr;
}

SharedImageRef::operator MemoryImage*()
{
    if (mUnsharedImage != nullptr)
        return mUnsharedImage;
    return mSharedImage != nullptr ? mSharedImage->mImage : nullptr;
}

SharedImageRef::operator Image*()
{
    // Goes through the MemoryImage conversion, so an unshared image wins over the record's.
    return static_cast<MemoryImage*>(*this);
}

MemoryImage* SharedImageRef::operator->()
{
    return static_cast<MemoryImage*>(*this);
}
} // namespace Vexa
