// Interim handle on a shared picture record.
#pragma once

namespace Vexa
{
class MemoryImage;
class SharedImage;

class SharedImageRef
{
public:
    SharedImage* mSharedImage = nullptr;
    MemoryImage* mUnsharedImage = nullptr;
    bool mOwnsUnshared = false;
};
} // namespace Vexa
