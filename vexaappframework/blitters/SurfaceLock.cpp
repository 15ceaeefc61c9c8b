// SurfaceLock: the scoped surface lock of the software blitters.
#include "blitters/SurfaceLock.h"

#include "display/DDImage.h"

namespace Vexa
{
SurfaceLock::SurfaceLock(DDImage& image) : mImage(image), mLocked(false)
{
    image.GetSurface();
    mLocked = image.LockSurface();
    if (mLocked)
        mTarget = LockedTarget(image);
}

SurfaceLock::~SurfaceLock()
{
    if (mLocked)
        mImage.UnlockSurface();
}
} // namespace Vexa
