// Image: cel geometry, animation look-up and the base drawing operations, which draw nothing themselves.
#include "graphics/Image.h"

namespace Vexa
{
// A default image is 0 x 0 with a 1 x 1 cel grid, so the cel width and height divisions always
// have a non-zero divisor.
Image::Image() : mDrawn(false), mWidth(0), mHeight(0), mNumRows(1), mNumCols(1), mAnimInfo(nullptr) {}

Image::~Image()
{
    delete mAnimInfo;
}

TRect<int> Image::GetCelRect(int col, int row) const
{
    int w = GetCelWidth();
    int h = GetCelHeight();
    // Cels are equal cuts of the image: a 100 x 40 image with 4 columns and 2 rows gives 25 x 20
    // cels, and (3, 1) becomes (75, 20, 25, 20).
    return TRect<int>(col * w, row * h, w, h);
}

TRect<int> Image::GetCelRect(int cel) const
{
    // Cel 5 with 4 columns is column 1, row 1.
    return GetCelRect(cel % mNumCols, cel / mNumCols);
}

int Image::GetAnimCel(int time) const
{
    // Without an animation description, every time maps to cel 0.
    return mAnimInfo == nullptr ? 0 : mAnimInfo->GetCel(time);
}

TRect<int> Image::GetAnimCelRect(int time) const
{
    int cel = GetAnimCel(time);
    // With more than one column the strip is taken as a single row, so cels step across x at full
    // image height; otherwise they step down y at full width. A 120 x 30 image with 4 columns
    // gives cel 2 as (60, 0, 30, 30).
    if (mNumCols > 1)
    {
        int w = GetCelWidth();
        return TRect<int>(cel * w, 0, w, mHeight);
    }
    int h = GetCelHeight();
    return TRect<int>(0, cel * h, mWidth, h);
}

void Image::CopyAttributes(Image* from)
{
    mNumRows = from->mNumRows;
    mNumCols = from->mNumCols;
    // The old description is freed and the copy is deep, so each image deletes only its own.
    delete mAnimInfo;
    mAnimInfo = from->mAnimInfo == nullptr ? nullptr : new AnimInfo(*from->mAnimInfo);
}

// ---- Drawing operations ----

bool Image::PolyFill3D(const TPoint<int>*, int, const TRect<int>*, const Color&, int, int, int, bool)
{
    return false;
}

void Image::FillRect(const TRect<int>&, const Color&, int) {}

void Image::DrawRect(const TRect<int>& rect, const Color& color, int drawMode)
{
    // Top and bottom rows span width + 1 pixels; the sides fill only the height - 1 rows between
    // them, so no corner is drawn twice. For (10, 10, 4, 3): rows y = 10 and 13 over x = 10 to 14,
    // columns x = 10 and 14 over y = 11 to 12.
    FillRect(TRect<int>(rect.mX, rect.mY, rect.mWidth + 1, 1), color, drawMode);
    FillRect(TRect<int>(rect.mX, rect.mY + rect.mHeight, rect.mWidth + 1, 1), color, drawMode);
    FillRect(TRect<int>(rect.mX, rect.mY + 1, 1, rect.mHeight - 1), color, drawMode);
    FillRect(TRect<int>(rect.mX + rect.mWidth, rect.mY + 1, 1, rect.mHeight - 1), color, drawMode);
}

void Image::ClearRect(const TRect<int>&) {}

void Image::DrawLine(double, double, double, double, const Color&, int) {}

void Image::DrawLineAA(double, double, double, double, const Color&, int) {}

void Image::FillScanLines(Span* spans, int count, const Color& color, int drawMode)
{
    // Each span becomes a one-pixel-high FillRect, so a subclass that overrides only FillRect also
    // fills scan lines.
    for (int i = 0; i < count; i++)
        FillRect(TRect<int>(spans[i].mX, spans[i].mY, spans[i].mWidth, 1), color, drawMode);
}

void Image::FillScanLinesWithCoverage(Span*, int, const Color&, int, const unsigned char*, int, int, int, int)
{
}

void Image::Blt(Image*, int, int, const TRect<int>&, const Color&, int) {}

void Image::BltF(Image*, float, float, const TRect<int>&, const TRect<int>&, const Color&, int) {}

void Image::BltRotated(Image*, float, float, const TRect<int>&, const TRect<int>&, const Color&, int, double,
                       float, float)
{
}

void Image::StretchBlt(Image*, const TRect<int>&, const TRect<int>&, const TRect<int>&, const Color&, int,
                       bool)
{
}

void Image::BltMatrix(Image*, float, float, const VexaMatrix3&, const TRect<int>&, const Color&, int,
                      const TRect<int>&, bool)
{
}

void Image::BltTrianglesTex(Image*, const TriVertex (*)[3], int, const TRect<int>&, const Color&, int, float,
                            float, bool)
{
}

void Image::BltMirror(Image*, int, int, const TRect<int>&, const Color&, int) {}

void Image::StretchBltMirror(Image*, const TRect<int>&, const TRect<int>&, const TRect<int>&, const Color&,
                             int, bool)
{
}
} // namespace Vexa
