// SharedImageRef: a handle that counts as one reference to a shared picture record, or carries a picture
// that is not shared at all.
#pragma once

namespace Vexa
{
class DDImage;
class Image;
class MemoryImage;
class SharedImage;

// While mSharedImage is set the handle holds exactly one unit of its record's count. Releasing the last
// reference frees nothing: it flags the application (mCleanupSharedImages), which frees unreferenced
// records in CleanSharedImages. A handle belongs to one thread at a time.
class SharedImageRef
{
public:
    SharedImage* mSharedImage;
    MemoryImage* mUnsharedImage;
    bool mOwnsUnshared; // releasing the handle deletes mUnsharedImage

    SharedImageRef();
    explicit SharedImageRef(SharedImage* record);
    // References the other's record and copies its unshared pointer, without ownership.
    SharedImageRef(const SharedImageRef& other);
    ~SharedImageRef();

    void Release();
    // References the other's record; the unshared pointer stays null.
    SharedImageRef& operator=(const SharedImageRef& other);
    // The record must not be null.
    SharedImageRef& operator=(SharedImage* record);
    // Holds the image as the unshared image; mOwnsUnshared keeps its value.
    SharedImageRef& operator=(MemoryImage* image);

    // The record's image, or null without a record (an unshared image is ignored).
    operator DDImage*();
    // The unshared image when there is one, else the record's image, else null.
    operator MemoryImage*();
    operator Image*();
    MemoryImage* operator->();
};
} // namespace Vexa
