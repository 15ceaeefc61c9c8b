// SharedImage: the record of a picture shared by name and variant, with the number of handles on it.
#pragma once

#include <atomic>

namespace Vexa
{
class DDImage;

// Records live in the application's mSharedImageMap and are made and destroyed only by the application,
// under the display lock. The count is changed by handles on the loading thread and the main thread, so
// it is atomic.
class SharedImage
{
public:
    DDImage* mImage = nullptr; // owned by the record; null until loaded (or when the file is missing)
    std::atomic<int> mRefCount{0};
    // Set, and waiters woken, once the request that made the record has stored mImage (the load runs
    // outside the map's lock, so a second request for the name waits on this before it reads mImage).
    std::atomic<bool> mLoaded{false};

    SharedImage() = default;
    // Map insertion copies a fresh record; only the image pointer and the values are carried over.
    SharedImage(const SharedImage& other)
        : mImage(other.mImage), mRefCount(other.mRefCount.load()), mLoaded(other.mLoaded.load())
    {
    }
    SharedImage& operator=(const SharedImage&) = delete;
};
} // namespace Vexa
