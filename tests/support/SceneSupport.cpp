// The comparison scene of the display paths and the frame comparison.
#include "SceneSupport.h"

#include "core/Color.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "app/VexaAppBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace gmtest
{
SceneImages::SceneImages(Vexa::VexaAppBase* app)
{
    // Each picture is computed as 0xAARRGGBB words and handed to its image through SetBits; the
    // destructor deletes both.
    mBackground = new Vexa::DDImage(app->mDDInterface);
    std::vector<uint32_t> bits(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            // Red follows x, green y and blue x + y, each kept in 0..254 by the integer division;
            // at x = 400, y = 300 all three are 127.
            const uint32_t r = static_cast<uint32_t>(x * 255 / 800);
            const uint32_t g = static_cast<uint32_t>(y * 255 / 600);
            const uint32_t b = static_cast<uint32_t>((x + y) * 255 / 1400);
            bits[static_cast<size_t>(y) * 800 + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    mBackground->SetBits(bits.data(), 800, 600);

    mSprite = new Vexa::DDImage(app->mDDInterface);
    std::vector<uint32_t> sprite(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // The distance is from the pixel centre to the image centre (32, 32); falloff is 1
            // there and 0 from radius 32 on, so the corners are fully transparent. The centre
            // pixel (31, 31) lies 0.707 away, giving falloff 0.978 and alpha 215.
            const double dx = x + 0.5 - 32.0;
            const double dy = y + 0.5 - 32.0;
            const double falloff = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) / 32.0);
            const uint32_t a = static_cast<uint32_t>(falloff * 220.0);
            // x * 4 is at most 252, so red and green stay within 8 bits; blue is fixed at 0x80.
            const uint32_t r = static_cast<uint32_t>(x * 4);
            const uint32_t g = static_cast<uint32_t>(y * 4);
            sprite[static_cast<size_t>(y) * 64 + x] = a << 24 | r << 16 | g << 8 | 0x80u;
        }
    mSprite->SetBits(sprite.data(), 64, 64);
}

SceneImages::~SceneImages()
{
    delete mSprite;
    delete mBackground;
}

namespace
{
// Fills the convex polygon row by row: pixels whose centre lies inside, cut to the clip rectangle.
void FillPolyRows(Vexa::DDImage* screen, const Vexa::TPoint<int>* points, int count,
                  const Vexa::TRect<int>& clip, const Vexa::Color& color)
{
    // Each row inside the clip is cut by the horizontal line through its pixel centres. The
    // half-open test counts a vertex shared by two edges only once and never takes a horizontal
    // edge, so the division below never has a zero divisor.
    for (int y = clip.mY; y < clip.mY + clip.mHeight; ++y)
    {
        const double cy = y + 0.5;
        double left = 1e9;
        double right = -1e9;
        for (int i = 0; i < count; ++i)
        {
            const Vexa::TPoint<int>& p = points[i];
            const Vexa::TPoint<int>& q = points[(i + 1) % count];
            if ((p.mY <= cy && q.mY > cy) || (q.mY <= cy && p.mY > cy))
            {
                const double x = p.mX + (cy - p.mY) * (q.mX - p.mX) / static_cast<double>(q.mY - p.mY);
                // Only the leftmost and rightmost crossings are kept, so each row gets one span,
                // as a convex polygon needs.
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // A row that meets no edge keeps left at 1e9 and right at -1e9 and draws nothing. Rows of
        // the clip below the pentagon's lowest point (540) end here.
        if (left > right)
            continue;
        // ceil(v - 0.5) is the first pixel whose centre lies at or right of v, so the span's
        // pixels have centres in [left, right). For left = 300.2 the span starts at 300 (centre
        // 300.5); for right = 420.6 pixel 420 is the last one filled.
        int x0 = static_cast<int>(std::ceil(left - 0.5));
        int x1 = static_cast<int>(std::ceil(right - 0.5));
        // The span is cut to the clip's columns, with x1 exclusive.
        x0 = std::max(x0, clip.mX);
        x1 = std::min(x1, clip.mX + clip.mWidth);
        if (x1 > x0)
            screen->FillRect(Vexa::TRect<int>(x0, y, x1 - x0, 1), color, 0);
    }
}
} // namespace

std::vector<std::vector<int>> DrawScene(Vexa::DDImage* screen, SceneImages& images, bool is3D)
{
    std::vector<std::vector<int>> rotatedBoxes;
    Vexa::Graphics g(screen);
    g.DrawImage(images.mBackground, 0, 0);

    Vexa::DDImage* sprite = images.mSprite;
    for (int i = 0; i < 30; ++i)
    {
        // The grid has 6 columns 128 apart and 5 rows 112 apart, but the kind is chosen by i % 5,
        // so it shifts by one per row. Sprite 7 sits at (148, 132) and is drawn rotated.
        const int x = 20 + (i % 6) * 128;
        const int y = 20 + (i / 6) * 112;
        switch (i % 5)
        {
        case 0:
            g.DrawImage(sprite, x, y);
            break;
        case 1:
            g.SetColorizeImages(true);
            g.SetColor(Vexa::Color(255, 200, 120, 200));
            g.DrawImage(sprite, x, y);
            g.SetColorizeImages(false);
            break;
        case 2:
            g.DrawImageRotatedF(sprite, static_cast<float>(x), static_cast<float>(y), 0.3 + i * 0.2);
            // The 92-pixel box is centred on the sprite's unrotated square at (x + 32, y + 32) and
            // is wider than its diagonal of about 90.5. Six sprites (2, 7, 12, 17, 22, 27) get
            // one.
            rotatedBoxes.push_back({x - 14, y - 14, 92, 92});
            break;
        case 3:
            // The fast stretch: the software path's filtered stretch of a translucent source goes through a
            // transparent black canvas and comes out darker than the blend the 3D path makes.
            g.SetFastStretch(true);
            // The whole 64 x 64 source is stretched to 96 x 80, reaching 10 pixels left of and 5
            // above the grid position.
            g.DrawImage(sprite, Vexa::TRect<int>(x - 10, y - 5, 96, 80), Vexa::TRect<int>(0, 0, 64, 64));
            g.SetFastStretch(false);
            break;
        default:
            g.DrawImageMirror(sprite, x, y);
            break;
        }
    }

    // Both quads are filled in draw mode 1, the second with alpha 160; the mode is set back to 0
    // before the polygons and lines.
    g.SetDrawMode(1);
    g.SetColor(Vexa::Color(60, 30, 10, 255));
    g.FillRect(100, 450, 150, 100);
    g.SetColor(Vexa::Color(10, 40, 90, 160));
    g.FillRect(500, 60, 120, 180);
    g.SetDrawMode(0);

    const Vexa::TPoint<int> triangle[3] = {Vexa::TPoint<int>(300, 300), Vexa::TPoint<int>(420, 330),
                                           Vexa::TPoint<int>(340, 420)};
    const Vexa::TPoint<int> pentagon[5] = {Vexa::TPoint<int>(650, 380), Vexa::TPoint<int>(720, 400),
                                           Vexa::TPoint<int>(740, 480), Vexa::TPoint<int>(680, 540),
                                           Vexa::TPoint<int>(620, 470)};
    const Vexa::TRect<int> whole(0, 0, 800, 600);
    // The clip runs past the screen (to 840, 620), so for the pentagon (x 620..740, y 380..540) it
    // cuts away only the parts left of 640 and above 420.
    const Vexa::TRect<int> cut(640, 420, 200, 200);
    const Vexa::Color polyColour(230, 240, 40, 255);
    const Vexa::Color clippedColour(40, 220, 230, 180);
    // Both paths draw the same shapes with the same clips and colours, so their frames can be
    // compared.
    if (is3D)
    {
        screen->PolyFill3D(triangle, 3, &whole, polyColour, 0, 0, 0, false);
        screen->PolyFill3D(pentagon, 5, &cut, clippedColour, 0, 0, 0, false);
    }
    else
    {
        FillPolyRows(screen, triangle, 3, whole, polyColour);
        FillPolyRows(screen, pentagon, 5, cut, clippedColour);
    }

    // The lines are drawn last, over everything else.
    g.SetColor(Vexa::Color(255, 255, 255));
    g.DrawLine(10, 590, 790, 590);
    g.DrawLine(50, 100, 50, 500);
    g.SetColor(Vexa::Color(255, 0, 128));
    g.DrawLine(100, 100, 700, 400);
    return rotatedBoxes;
}

FrameDifference CompareFrames(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width,
                              int height, const std::vector<std::vector<int>>& boxes)
{
    // Every pixel of every box is marked, with each box cut to the frame; an empty box list leaves
    // the mask all zero.
    std::vector<uint8_t> inBoxes(static_cast<size_t>(width) * height, 0);
    for (const std::vector<int>& box : boxes)
        for (int y = std::max(0, box[1]); y < std::min(height, box[1] + box[3]); ++y)
            for (int x = std::max(0, box[0]); x < std::min(width, box[0] + box[2]); ++x)
                inBoxes[static_cast<size_t>(y) * width + x] = 1;
    return CompareFramesMasked(a, b, width, height, inBoxes);
}

FrameDifference CompareFramesMasked(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width,
                                    int height, const std::vector<uint8_t>& inBoxes)
{
    // Shifts 0, 8 and 16 take blue, green and red; alpha is never compared.
    auto channel = [](uint32_t word, int shift) { return static_cast<int>((word >> shift) & 0xFF); };
    auto step = [&](uint32_t p, uint32_t q)
    {
        int largest = 0;
        for (int shift = 0; shift <= 16; shift += 8)
            largest = std::max(largest, std::abs(channel(p, shift) - channel(q, shift)));
        return largest;
    };
    std::vector<uint8_t> hard(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t i = static_cast<size_t>(y) * width + x;
            // A pixel is marked hard when the step to its right or lower neighbour exceeds 40 in
            // either frame. Only the left or upper pixel of an edge is marked; the 7 x 7 window
            // below reaches both sides.
            const bool right = x + 1 < width && (step(a[i], a[i + 1]) > 40 || step(b[i], b[i + 1]) > 40);
            const bool down =
                y + 1 < height && (step(a[i], a[i + width]) > 40 || step(b[i], b[i + width]) > 40);
            if (right || down)
                hard[i] = 1;
        }
    FrameDifference result;
    double total = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t i = static_cast<size_t>(y) * width + x;
            // The colour set holds whole words of the first frame, alpha included.
            colours.insert(a[i]);
            int largest = 0;
            for (int shift = 0; shift <= 16; shift += 8)
            {
                const int d = std::abs(channel(a[i], shift) - channel(b[i], shift));
                total += d;
                largest = std::max(largest, d);
            }
            bool nearEdge = false;
            // The window covers every pixel within 3 in both x and y, cut at the frame's borders.
            for (int dy = -3; dy <= 3 && !nearEdge; ++dy)
                for (int dx = -3; dx <= 3 && !nearEdge; ++dx)
                {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                        hard[static_cast<size_t>(ny) * width + nx])
                        nearEdge = true;
                }
            // Pixels near an edge count only toward the mean. Pixels in a box feed mMaxInBoxes and
            // never move the worst position. Because of the strict >, mWorstX and mWorstY keep the
            // first pixel in row order with the largest difference.
            if (!nearEdge && inBoxes[i] != 0)
                result.mMaxInBoxes = std::max(result.mMaxInBoxes, largest);
            else if (!nearEdge && largest > result.mMaxAwayFromEdges)
            {
                result.mMaxAwayFromEdges = largest;
                result.mWorstX = x;
                result.mWorstY = y;
            }
        }
    // Each pixel adds three channel differences, so an 800 x 600 frame divides the total by
    // 1,440,000.
    result.mMean = total / (3.0 * width * height);
    result.mDistinctColours = static_cast<int>(colours.size());
    return result;
}
} // namespace gmtest
