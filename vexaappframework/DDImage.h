// Interim display image: a picture of 0xAARRGGBB pixels bound to the display interface.
#pragma once

#include <cstdint>
#include <vector>

#include "Image.h"

namespace Vexa
{
class DDInterface;

class DDImage : public Image
{
public:
    explicit DDImage(DDInterface* display) : mDDInterface(display) {}

    // Frees the pixels and sets the size; all pixels 0.
    void Create(int width, int height)
    {
        mWidth = width;
        mHeight = height;
        mBits.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    }
    // The pixels as 0xAARRGGBB words, row by row; null when there are none.
    uint32_t* GetBits() { return mBits.empty() ? nullptr : mBits.data(); }
    void BitsChanged() { mChangeCount++; }

    DDInterface* mDDInterface;
    std::vector<uint32_t> mBits;
    int mChangeCount = 0;
};
} // namespace Vexa
