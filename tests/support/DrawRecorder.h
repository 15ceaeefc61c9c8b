// A destination image that records the drawing operations it receives instead of drawing them: for
// tests that check what a widget draws (which picture, where, from which source rectangle, with which
// colour and mode) without reading pixels back.
#pragma once

#include <vector>

#include "core/Color.h"
#include "core/Rect.h"
#include "graphics/Image.h"

namespace gmtest
{
struct DrawCall
{
    enum Kind
    {
        FILL,        // FillRect
        IMAGE,       // Blt and StretchBlt: an image drawn into mDest from mSource
        IMAGE_MIRROR // BltMirror and StretchBltMirror
    };
    Kind mKind;
    Vexa::Image* mImage; // null for fills
    Vexa::TRect<int> mDest;
    Vexa::TRect<int> mSource;
    Vexa::Color mColor;
    int mDrawMode;
};

class DrawRecorder : public Vexa::Image
{
public:
    DrawRecorder(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }

    std::vector<DrawCall> mCalls;

    // The image draws of one picture, in order.
    std::vector<DrawCall> DrawsOf(Vexa::Image* image) const
    {
        std::vector<DrawCall> found;
        for (const DrawCall& call : mCalls)
        {
            if (call.mKind != DrawCall::FILL && call.mImage == image)
                found.push_back(call);
        }
        return found;
    }

    std::vector<DrawCall> Fills() const
    {
        std::vector<DrawCall> found;
        for (const DrawCall& call : mCalls)
        {
            if (call.mKind == DrawCall::FILL)
                found.push_back(call);
        }
        return found;
    }

    void FillRect(const Vexa::TRect<int>& rect, const Vexa::Color& color, int drawMode) override
    {
        mCalls.push_back({DrawCall::FILL, nullptr, rect, rect, color, drawMode});
    }
    void Blt(Vexa::Image* image, int x, int y, const Vexa::TRect<int>& src, const Vexa::Color& color,
             int drawMode) override
    {
        mCalls.push_back(
            {DrawCall::IMAGE, image, Vexa::TRect<int>(x, y, src.mWidth, src.mHeight), src, color, drawMode});
    }
    void StretchBlt(Vexa::Image* image, const Vexa::TRect<int>& dest, const Vexa::TRect<int>& src,
                    const Vexa::TRect<int>&, const Vexa::Color& color, int drawMode, bool) override
    {
        mCalls.push_back({DrawCall::IMAGE, image, dest, src, color, drawMode});
    }
    void BltMirror(Vexa::Image* image, int x, int y, const Vexa::TRect<int>& src, const Vexa::Color& color,
                   int drawMode) override
    {
        mCalls.push_back({DrawCall::IMAGE_MIRROR, image, Vexa::TRect<int>(x, y, src.mWidth, src.mHeight), src,
                          color, drawMode});
    }
    void StretchBltMirror(Vexa::Image* image, const Vexa::TRect<int>& dest, const Vexa::TRect<int>& src,
                          const Vexa::TRect<int>&, const Vexa::Color& color, int drawMode, bool) override
    {
        mCalls.push_back({DrawCall::IMAGE_MIRROR, image, dest, src, color, drawMode});
    }
};

// A picture of a given size with a grid of cels and nothing in it: only its identity and geometry matter
// to a DrawRecorder.
class BlankPicture : public Vexa::Image
{
public:
    BlankPicture(int width, int height, int columns = 1, int rows = 1)
    {
        mWidth = width;
        mHeight = height;
        mNumCols = columns;
        mNumRows = rows;
    }
};
} // namespace gmtest
