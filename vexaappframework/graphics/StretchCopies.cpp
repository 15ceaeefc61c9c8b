/*
 * Drops copies of an older change count, returns a match on size and source rectangle with its use
 * stamp refreshed, or else evicts least recently used copies until the new one fits the budget and
 * keeps a fresh picture drawn by fill.
 */
#include "graphics/StretchCopies.h"

#include <algorithm>

#include "graphics/MemoryImage.h"

namespace Vexa
{
StretchCopies::StretchCopies() : mUses(0) {}

StretchCopies::~StretchCopies() = default;

MemoryImage* StretchCopies::Get(VexaAppBase* app, int changeCount, const TRect<double>& source, int width,
                                int height, const std::function<void(MemoryImage&)>& fill)
{
    // The product is taken in 64 bits so that a huge width times height cannot overflow before the
    // size check.
    const int64_t pixels = static_cast<int64_t>(width) * height;
    if (width <= 0 || height <= 0 || pixels > kMaxCopyPixels)
        return nullptr;
    // Copies of an earlier state of the picture are of no more use.
    mCopies.erase(std::remove_if(mCopies.begin(), mCopies.end(),
                                 [&](const Copy& copy) { return copy.mChangeCount != changeCount; }),
                  mCopies.end());
    ++mUses;
    for (Copy& copy : mCopies)
        if (copy.mWidth == width && copy.mHeight == height && copy.mSource == source)
        {
            copy.mLastUse = mUses;
            return copy.mImage.get();
        }

    int64_t held = pixels;
    for (const Copy& copy : mCopies)
        held += static_cast<int64_t>(copy.mWidth) * copy.mHeight;
    // Example: four kept 128x128 copies (65536) plus a new 64x64 one (4096) make 69632, so the
    // least recently used copy goes and 53248 remains.
    while (held > kBudgetPixels && !mCopies.empty())
    {
        auto oldest = std::min_element(mCopies.begin(), mCopies.end(), [](const Copy& a, const Copy& b)
                                       { return a.mLastUse < b.mLastUse; });
        held -= static_cast<int64_t>(oldest->mWidth) * oldest->mHeight;
        mCopies.erase(oldest);
    }

    auto image = std::make_unique<MemoryImage>(app);
    image->Create(width, height);
    fill(*image);
    mCopies.push_back(Copy{changeCount, source, width, height, mUses, std::move(image)});
    return mCopies.back().mImage.get();
}
} // namespace Vexa
