// Record of a picture shared by name: the image and the number of handles that reference it.
#pragma once

namespace Vexa
{
class DDImage;

class SharedImage
{
public:
    DDImage* mImage = nullptr;
    int mRefCount = 0;
};
} // namespace Vexa
