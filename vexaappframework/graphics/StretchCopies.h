// StretchCopies: area-averaged stretched copies of one picture, kept for the sizes it was drawn at most
// recently. A particle system draws the same small picture at a handful of sizes many times a frame, and
// the filtering costs far more than the blit of its result; the copy is exactly what filtering again would
// give, since it depends only on the picture's pixels, the source rectangle and the size.
//
// Owned by the picture (MemoryImage::mStretchCopies), freed with it; copies made before the picture's last
// change (its mChangeCount) are never handed out. Small copies only, within a pixel budget per picture, the
// least recently used given up first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Rect.h"

namespace Vexa
{
class MemoryImage;
class VexaAppBase;

class StretchCopies
{
public:
    // Largest copy kept, and the pixels all copies of one picture may hold together.
    static constexpr int64_t kMaxCopyPixels = 128 * 128;
    static constexpr int64_t kBudgetPixels = 256 * 256;

    StretchCopies();
    ~StretchCopies();
    StretchCopies(const StretchCopies&) = delete;
    StretchCopies& operator=(const StretchCopies&) = delete;

    // The copy of the picture at changeCount for the source rectangle at width x height: a kept one, or a
    // new one that fill draws into (a blank picture of that size), kept for later. Null when the size is
    // too large to keep: the caller then stretches into a picture of its own.
    MemoryImage* Get(VexaAppBase* app, int changeCount, const TRect<double>& source, int width, int height,
                     const std::function<void(MemoryImage&)>& fill);

private:
    struct Copy
    {
        int mChangeCount;
        TRect<double> mSource;
        int mWidth, mHeight;
        uint64_t mLastUse;
        std::unique_ptr<MemoryImage> mImage;
    };
    std::vector<Copy> mCopies;
    uint64_t mUses;
};
} // namespace Vexa
