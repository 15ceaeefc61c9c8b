// Tests of the MemoryImage software lines: straight lines as fills, the pixel sets of plain lines, their
// opaque, translucent and additive plots, and the weights of antialiased lines.
#include "MemoryImageTestUtil.h"

#include <set>
#include <utility>

using namespace Vexa;
using namespace mitest;

using MemoryImageLinesTest = MemoryImageTest;

namespace
{
const uint32_t kWhite = Px(255, 255, 255, 255);

// The pixels that differ from white after drawing on an all-white image.
std::set<std::pair<int, int>> Touched(MemoryImage& image)
{
    std::set<std::pair<int, int>> touched;
    for (int y = 0; y < image.mHeight; y++)
        for (int x = 0; x < image.mWidth; x++)
            if (At(image, x, y) != kWhite)
                touched.insert({x, y});
    return touched;
}

std::set<std::pair<int, int>> RectPixels(int x, int y, int w, int h)
{
    std::set<std::pair<int, int>> pixels;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            pixels.insert({i, j});
    return pixels;
}

void White(MemoryImage& image, int w, int h)
{
    Fill(image, w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, kWhite));
}
} // namespace

TEST_F(MemoryImageLinesTest, StraightLinesAreFills)
{
    struct Case
    {
        double x1, y1, x2, y2;
        std::set<std::pair<int, int>> pixels;
    };
    const Case cases[] = {
        {3, 5, 10, 5, RectPixels(3, 5, 8, 1)},
        {10, 5, 3, 5, RectPixels(3, 5, 8, 1)},
        {2.5, 3, 7.25, 3, RectPixels(2, 3, 6, 1)},
        {4, 9, 4, 2, RectPixels(4, 2, 1, 8)},
    };
    for (const Case& c : cases)
        for (int mode = 0; mode < 3; mode++)
            for (bool aa : {false, true})
            {
                MemoryImage image;
                White(image, 12, 12);
                if (aa)
                    image.DrawLineAA(c.x1, c.y1, c.x2, c.y2, Color(0, 0, 0, 255), mode);
                else
                    image.DrawLine(c.x1, c.y1, c.x2, c.y2, Color(0, 0, 0, 255), mode);
                EXPECT_EQ(Touched(image), c.pixels)
                    << c.x1 << "," << c.y1 << " mode " << mode << " aa " << aa;
                // The fill is the normal one whatever the mode: opaque black is stored as it is.
                auto [x, y] = *c.pixels.begin();
                EXPECT_EQ(At(image, x, y), Px(255, 0, 0, 0));
            }
}

TEST_F(MemoryImageLinesTest, PlainLinePixelSets)
{
    using Pixels = std::set<std::pair<int, int>>;
    struct Case
    {
        double x1, y1, x2, y2;
        Pixels pixels;
    };
    const Case cases[] = {
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {5, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        // Upwards to the right: the minor coordinate steps by -1.
        {0, 2, 5, 0, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}, {5, 0}}},
    };
    for (const Case& c : cases)
        for (int mode = 0; mode < 2; mode++)
        {
            MemoryImage image;
            White(image, 8, 8);
            image.DrawLine(c.x1, c.y1, c.x2, c.y2, Color(0, 0, 0, 255), mode);
            if (mode == 0)
                EXPECT_EQ(Touched(image), c.pixels) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
            else
                EXPECT_EQ(Touched(image).size(), 0u); // adding black to white changes nothing

            // The additive line steps the same pixels: adding red to black shows them.
            MemoryImage black;
            Fill(black, 8, 8, std::vector<uint32_t>(64, Px(255, 0, 0, 0)));
            black.DrawLine(c.x1, c.y1, c.x2, c.y2, Color(255, 0, 0, 255), 1);
            Pixels red;
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++)
                    if (At(black, x, y) != Px(255, 0, 0, 0))
                        red.insert({x, y});
            EXPECT_EQ(red, c.pixels);
        }
}

TEST_F(MemoryImageLinesTest, PlainLinePlots)
{
    struct Case
    {
        const char* what;
        Color color;
        int mode;
        uint32_t dest, expected;
    };
    const Case cases[] = {
        // (255 * 255 + 127) >> 8 = 254.
        {"opaque white", Color(255, 255, 255, 255), 0, Px(0, 9, 9, 9), Px(255, 254, 254, 254)},
        // P_red = (((255 * 128 + 128) >> 8) * 255 + 127) >> 8 = 127; kept (255 * 128 + 127) >> 8 = 127.
        {"translucent over white", Color(255, 0, 0, 128), 0, kWhite, Px(255, 254, 127, 127)},
        // Over a transparent pixel the line keeps the over-blended alpha 0 + (255 * 128) / 255 = 128.
        {"translucent over transparent", Color(255, 0, 0, 128), 0, Px(0, 0, 0, 0), Px(128, 127, 0, 0)},
        // A_new = 100 + (155 * 128) / 255 = 177.
        {"translucent over translucent", Color(255, 0, 0, 128), 0, Px(100, 0, 0, 0), Px(177, 127, 0, 0)},
        {"additive white", Color(255, 255, 255, 255), 1, Px(10, 1, 2, 3), Px(255, 255, 255, 255)},
        {"additive alpha 0", Color(255, 255, 255, 0), 1, Px(10, 1, 2, 3), Px(255, 1, 2, 3)},
        // k = (200 * 128) / 255 = 100.
        {"additive translucent", Color(200, 200, 0, 128), 1, Px(10, 100, 200, 3), Px(255, 200, 255, 3)},
    };
    for (const Case& c : cases)
    {
        MemoryImage image;
        Fill(image, 4, 4, std::vector<uint32_t>(16, c.dest));
        image.DrawLine(0, 0, 3, 1, c.color, c.mode);
        EXPECT_EQ(At(image, 0, 0), c.expected) << c.what << std::hex << " got " << At(image, 0, 0);
        EXPECT_EQ(At(image, 3, 1), c.expected) << c.what;
        EXPECT_EQ(At(image, 0, 3), c.dest) << c.what;
    }
}

TEST_F(MemoryImageLinesTest, OtherModeDrawsNothingButCounts)
{
    MemoryImage image;
    White(image, 6, 6);
    int count = image.mChangeCount;
    image.DrawLine(0, 0, 5, 3, Color(0, 0, 0, 255), 2);
    EXPECT_TRUE(Touched(image).empty());
    EXPECT_EQ(image.mChangeCount, count + 1);
    image.DrawLineAA(0, 0, 5, 3, Color(0, 0, 0, 255), 2);
    EXPECT_EQ(image.mChangeCount, count + 2);
}

TEST_F(MemoryImageLinesTest, AntialiasedLineWeights)
{
    MemoryImage image;
    White(image, 6, 4);
    int count = image.mChangeCount;
    image.DrawLineAA(0, 0, 4, 2, Color(0, 0, 0, 255), 0);
    EXPECT_EQ(image.mChangeCount, count + 2);
    auto grey = [](uint32_t v) { return Px(255, v, v, v); };
    // Weight 127 gives (0 * 127 + 255 * 129) >> 8 = 128; weight 128 gives 127.
    EXPECT_EQ(At(image, 0, 0), grey(0));
    EXPECT_EQ(At(image, 1, 0), grey(128));
    EXPECT_EQ(At(image, 1, 1), grey(127));
    EXPECT_EQ(At(image, 2, 1), grey(0));
    EXPECT_EQ(At(image, 2, 2), kWhite);
    EXPECT_EQ(At(image, 3, 1), grey(128));
    EXPECT_EQ(At(image, 3, 2), grey(127));
    EXPECT_EQ(At(image, 4, 2), grey(128));
    EXPECT_EQ(Touched(image).size(), 7u);
}

TEST_F(MemoryImageLinesTest, AntialiasedTranslucentColourAndTransparentPixels)
{
    // Effective alpha (255 * 129) >> 8 = 128 at full weight: over a transparent pixel A_new = 128, f = 255.
    MemoryImage image;
    Fill(image, 4, 2, std::vector<uint32_t>(8, 0));
    image.DrawLineAA(0, 0, 3, 1, Color(255, 0, 0, 128), 0);
    EXPECT_EQ(At(image, 0, 0), Px(128, 254, 0, 0));
    // Zero weight over transparent pixels leaves them: (1, 1) neighbours (1, 0) with weight 0 here.
    MemoryImage clear;
    Fill(clear, 4, 2, std::vector<uint32_t>(8, 0));
    clear.DrawLineAA(0, 0, 3, 0.5, Color(0, 0, 255, 255), 0);
    EXPECT_EQ(At(clear, 0, 1), 0u);
}

TEST_F(MemoryImageLinesTest, AntialiasedNegativeStepStaysOnItsRow)
{
    // x-major with y falling from 3.7 to 3.2 inside one row: the step is taken as 0 and every pixel of row 3
    // gets the full weight (the start fraction of x is 0, so e starts at 0).
    MemoryImage image;
    White(image, 11, 5);
    image.DrawLineAA(0, 3.7, 10, 3.2, Color(0, 0, 0, 255), 0);
    for (int x = 0; x <= 10; x++)
        EXPECT_EQ(At(image, x, 3), Px(255, 0, 0, 0)) << x;
    EXPECT_EQ(Touched(image), RectPixels(0, 3, 11, 1));

    // y-major with x falling from 3.7 to 3.2 inside one column: stays in column 3 on a 5-wide image.
    MemoryImage tall;
    White(tall, 5, 10);
    tall.DrawLineAA(3.7, 0, 3.2, 9, Color(0, 0, 0, 255), 0);
    for (auto [x, y] : Touched(tall))
        EXPECT_TRUE(x == 3 || x == 4) << x << "," << y;
}

TEST_F(MemoryImageLinesTest, AntialiasedLineNeverWrapsPastTheLeftEdge)
{
    // A leftward y-major line reaching column 0: the neighbour left of column 0 would be the last pixel of
    // the row above (the stepping reaches column 0 at row 7).
    MemoryImage image;
    White(image, 10, 10);
    image.DrawLineAA(2.9, 0, 0, 9, Color(0, 0, 0, 255), 0);
    for (auto [x, y] : Touched(image))
        EXPECT_LE(x, 4) << x << "," << y;
    EXPECT_NE(At(image, 0, 9), kWhite);
}

TEST_F(MemoryImageLinesTest, AdditiveAntialiasedLineChangesNoPixel)
{
    MemoryImage image;
    Fill(image, 6, 6, std::vector<uint32_t>(36, Px(255, 0, 0, 0)));
    int count = image.mChangeCount;
    image.DrawLineAA(0, 0, 5, 3, Color(255, 255, 255, 255), 1);
    for (int i = 0; i < 36; i++)
        EXPECT_EQ(image.mBits[i], Px(255, 0, 0, 0));
    EXPECT_EQ(image.mChangeCount, count + 1);
}

TEST_F(MemoryImageLinesTest, LineEndMovedPastTheImageByClippingIsCut)
{
    // Clipping (0.5, 2.9)-(9, 3) to a 10 x 3 window leaves the first end between the last row and the
    // window's edge and moves the second along the line to row 2, far left of the image: (-76, 2). Only the
    // pixels inside the image may be plotted; here the stepping leaves the line's box at column 0 before it
    // reaches the image, so nothing changes (a plot at column -1 would land on the row above).
    for (int mode = 0; mode < 2; mode++)
    {
        MemoryImage image;
        White(image, 10, 3);
        image.DrawLine(0.5, 2.9, -76.0, 2.0, Color(0, 0, 0, 255), mode);
        EXPECT_TRUE(Touched(image).empty());
    }
}
