// SurfaceLock: one nested LockSurface of a display image, held for a scope, with the locked surface as the
// blitters' drawing target.
#pragma once

#include "blitters/DDImageBlt.h"

namespace Vexa
{
// Fetches the image's surface (GetSurface makes it from the pixels when there is none) and locks it through
// the image's virtual LockSurface; the destructor calls UnlockSurface once when the lock was taken. A failed
// lock is not undone: test the lock before drawing. Nesting is the image's own count, so a scope inside
// another lock of the same image only raises and lowers it. Main thread only, like the blitters.
class SurfaceLock
{
public:
    explicit SurfaceLock(DDImage& image);
    ~SurfaceLock();
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    explicit operator bool() const { return mLocked; }
    // The locked surface; valid only while the lock is held.
    const BltTarget& Target() const { return mTarget; }

private:
    DDImage& mImage;
    bool mLocked;
    BltTarget mTarget;
};
} // namespace Vexa
