// A random sweep of the MemoryImage software drawing: thousands of blits, fills, stretched and rotated draws
// and lines at random sizes, positions, colours and modes, clipped the way Graphics clips them. It checks
// that nothing outside the clip rectangle changes; the sanitizers check every memory access.
#include "MemoryImageTestUtil.h"

#include <algorithm>
#include <random>

using namespace Vexa;
using namespace mitest;

using MemoryImageSweepTest = MemoryImageTest;

namespace
{
class Sweep
{
public:
    explicit Sweep(uint32_t seed) : mRandom(seed) {}

    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(mRandom); }
    double Real(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(mRandom);
    }
    bool Chance(int percent) { return Int(0, 99) < percent; }

    uint32_t Pixel()
    {
        static const uint32_t alphas[] = {0, 0, 255, 255, 1, 128, 254};
        uint32_t a = Chance(60) ? alphas[Int(0, 6)] : static_cast<uint32_t>(Int(0, 255));
        return Px(a, Int(0, 255), Int(0, 255), Int(0, 255));
    }

    Color AnyColor()
    {
        switch (Int(0, 3))
        {
        case 0:
            return Color::White;
        case 1:
        {
            int k = Int(0, 255);
            return Color(k, k, k, Int(0, 255));
        }
        default:
            return Color(Int(0, 255), Int(0, 255), Int(0, 255), Int(0, 255));
        }
    }

    // A picture with runs, flat areas and noise, optionally palettised, and with random alpha flags for a
    // destination.
    void Picture(MemoryImage& image, int w, int h)
    {
        std::vector<uint32_t> words(static_cast<size_t>(w) * h);
        uint32_t run = Pixel();
        for (uint32_t& word : words)
        {
            if (Chance(10))
                run = Pixel();
            word = Chance(80) ? run : Pixel();
        }
        if (Chance(15))
            std::fill(words.begin(), words.end(), Px(255, Int(0, 255), 0, 0));
        image.SetBits(words.data(), w, h, Chance(70));
        if (Chance(20))
            image.Palletize();
    }

    // A clip rectangle inside the image, as SetClipRect leaves it.
    TRect<int> Clip(int w, int h)
    {
        if (Chance(30))
            return TRect<int>(0, 0, w, h);
        TRect<int> r(Int(-5, w), Int(-5, h), Int(0, w + 5), Int(0, h + 5));
        return r.Intersection(TRect<int>(0, 0, w, h));
    }

    TRect<int> SourceRect(const MemoryImage& src)
    {
        int x = Int(0, src.mWidth - 1), y = Int(0, src.mHeight - 1);
        return TRect<int>(x, y, Int(1, src.mWidth - x), Int(1, src.mHeight - y));
    }

    std::mt19937 mRandom;
};

// Graphics' clipping of a line to the clip rectangle's pixels; false when nothing is left.
bool ClipLine(const TRect<int>& clip, double& x0, double& y0, double& x1, double& y1)
{
    const double left = clip.mX, right = clip.mX + clip.mWidth - 1;
    const double top = clip.mY, bottom = clip.mY + clip.mHeight - 1;
    if (x0 > x1)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (x0 < left)
    {
        if (x1 < left)
            return false;
        y0 += (left - x0) * (y1 - y0) / (x1 - x0);
        x0 = left;
    }
    if (x1 >= clip.mX + clip.mWidth)
    {
        if (x0 >= clip.mX + clip.mWidth)
            return false;
        y1 += (right - x1) * (y1 - y0) / (x1 - x0);
        x1 = right;
    }
    if (y0 > y1)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (y0 < top)
    {
        if (y1 < top)
            return false;
        x0 += (top - y0) * (x1 - x0) / (y1 - y0);
        y0 = top;
    }
    if (y1 >= clip.mY + clip.mHeight)
    {
        if (y0 >= clip.mY + clip.mHeight)
            return false;
        x1 += (bottom - y1) * (x1 - x0) / (y1 - y0);
        y1 = bottom;
    }
    return true;
}

// True when every pixel outside the clip rectangle equals the copy taken before drawing.
bool OutsideUnchanged(MemoryImage& image, const std::vector<uint32_t>& before, const TRect<int>& clip)
{
    const uint32_t* bits = image.GetBits();
    for (int y = 0; y < image.mHeight; y++)
        for (int x = 0; x < image.mWidth; x++)
            if (!clip.Contains(x, y) &&
                bits[static_cast<size_t>(y) * image.mWidth + x] != before[y * image.mWidth + x])
                return false;
    return true;
}
} // namespace

TEST_F(MemoryImageSweepTest, RandomDrawingStaysInsideTheClip)
{
    Sweep sweep(20261212);
    for (int round = 0; round < 14000; round++)
    {
        MemoryImage dest;
        const int w = sweep.Int(1, 48), h = sweep.Int(1, 48);
        sweep.Picture(dest, w, h);
        if (sweep.Chance(30))
            dest.CommitBits();
        MemoryImage src;
        sweep.Picture(src, sweep.Int(1, 40), sweep.Int(1, 40));
        const TRect<int> clip = sweep.Clip(w, h);
        const Color color = sweep.AnyColor();
        const int mode = sweep.Chance(10) ? 2 : sweep.Int(0, 1);
        const uint32_t* bits = dest.GetBits();
        const std::vector<uint32_t> before(bits, bits + static_cast<size_t>(w) * h);
        const int op = round % 7;
        bool checkClip = true;

        switch (op)
        {
        case 0: // DrawImage: the clipped, adjusted source rectangle handed to Blt.
        {
            TRect<int> srcRect = sweep.SourceRect(src);
            int x = sweep.Int(-srcRect.mWidth, w), y = sweep.Int(-srcRect.mHeight, h);
            TRect<int> d = TRect<int>(x, y, srcRect.mWidth, srcRect.mHeight).Intersection(clip);
            TRect<int> adjusted(srcRect.mX + d.mX - x, srcRect.mY + d.mY - y, d.mWidth, d.mHeight);
            if (adjusted.mWidth >= 1 && adjusted.mHeight >= 1)
                dest.Blt(&src, d.mX, d.mY, adjusted, color, mode);
            break;
        }
        case 1: // FillRect cut to the clip.
        {
            TRect<int> r(sweep.Int(-10, w), sweep.Int(-10, h), sweep.Int(0, w + 10), sweep.Int(0, h + 10));
            Color fill = sweep.Chance(20) ? Color(sweep.Int(0, 255), 0, 0, 0) : color;
            dest.FillRect(r.Intersection(clip), fill, mode);
            break;
        }
        case 2: // Stretched draws with the clip handed on.
        {
            TRect<int> srcRect = sweep.SourceRect(src);
            TRect<int> d(sweep.Int(-20, w), sweep.Int(-20, h), sweep.Int(1, 3 * w), sweep.Int(1, 3 * h));
            dest.StretchBlt(&src, d, srcRect, clip, color, mode, sweep.Chance(40));
            break;
        }
        case 3: // Rotated and fractional draws.
        {
            TRect<int> srcRect = sweep.SourceRect(src);
            float x = static_cast<float>(sweep.Real(-srcRect.mWidth - 5.0, w + 5.0));
            float y = static_cast<float>(sweep.Real(-srcRect.mHeight - 5.0, h + 5.0));
            if (sweep.Chance(30))
                dest.BltF(&src, x, y, srcRect, clip, color, mode);
            else
            {
                double angle =
                    sweep.Chance(20) ? sweep.Int(-4, 4) * 3.14159265358979 / 2 : sweep.Real(-7.0, 7.0);
                float cx = static_cast<float>(sweep.Real(-5.0, srcRect.mWidth + 5.0));
                float cy = static_cast<float>(sweep.Real(-5.0, srcRect.mHeight + 5.0));
                dest.BltRotated(&src, x, y, srcRect, clip, color, mode, angle, cx, cy);
            }
            break;
        }
        case 4: // Plain lines.
        case 5: // Antialiased lines; their neighbour pixels may leave the clip (but never the image).
        {
            const double fractions[] = {0.0, 0.25, 0.5, 0.75};
            double x0 = sweep.Int(-10, w + 10) + fractions[sweep.Int(0, 3)];
            double y0 = sweep.Int(-10, h + 10) + fractions[sweep.Int(0, 3)];
            double x1 = sweep.Chance(15) ? x0 : sweep.Int(-10, w + 10) + fractions[sweep.Int(0, 3)];
            double y1 = sweep.Chance(15) ? y0 : sweep.Int(-10, h + 10) + fractions[sweep.Int(0, 3)];
            checkClip = false;
            if (clip.mWidth > 0 && clip.mHeight > 0 && ClipLine(clip, x0, y0, x1, y1))
            {
                // The clipper can leave an end point between the last pixel and the window's edge and move
                // the other one along the line past it; only lines whose ends lie in the clip must stay in
                // it.
                checkClip = op == 4 && clip.Contains(static_cast<int>(x0), static_cast<int>(y0)) &&
                            clip.Contains(static_cast<int>(x1), static_cast<int>(y1));
                if (op == 4)
                    dest.DrawLine(x0, y0, x1, y1, color, mode);
                else
                    dest.DrawLineAA(x0, y0, x1, y1, color, mode);
            }
            break;
        }
        case 6: // Coverage spans inside the clip.
        {
            if (clip.mWidth < 1 || clip.mHeight < 1)
                break;
            std::vector<unsigned char> coverage(static_cast<size_t>(clip.mWidth) * clip.mHeight);
            for (unsigned char& k : coverage)
                k = static_cast<unsigned char>(sweep.Int(0, 255));
            std::vector<Span> spans;
            for (int i = sweep.Int(0, 6); i > 0; i--)
            {
                int x = sweep.Int(clip.mX, clip.mX + clip.mWidth - 1);
                spans.push_back({sweep.Int(clip.mY, clip.mY + clip.mHeight - 1), x,
                                 sweep.Int(0, clip.mX + clip.mWidth - x)});
            }
            dest.FillScanLinesWithCoverage(spans.data(), static_cast<int>(spans.size()), color, mode,
                                           coverage.data(), clip.mX, clip.mY, clip.mWidth, clip.mHeight);
            break;
        }
        }

        ASSERT_EQ(dest.GetBits()[static_cast<size_t>(w) * h], MEMORYCHECK_ID) << "round " << round;
        if (checkClip)
        {
            ASSERT_TRUE(OutsideUnchanged(dest, before, clip)) << "round " << round << " op " << op;
        }
    }
}
