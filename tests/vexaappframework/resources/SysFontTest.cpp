/*
 * Checks the system font against real display images: its metrics grow with the point size, a
 * duplicate measures like the source but does not take its shadow flag, and text is drawn only
 * where allowed. Drawing is checked pixel by pixel: where the lit pixels fall after a translation,
 * which colour they take, and that nothing lands outside a clip rectangle. A plain MemoryImage is
 * checked to receive no text at all.
 */
#include <gtest/gtest.h>

#include <memory>

#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "HeadlessApp.h"
#include "graphics/MemoryImage.h"
#include "resources/SysFont.h"

using namespace Vexa;

namespace
{
// Counts the non-zero pixels, reading width times height entries, so bits must cover the whole
// image.
int CountNonZero(Image& image, uint32_t* bits)
{
    int count = 0;
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); i++)
        count += bits[i] != 0;
    return count;
}

TEST(SysFont, MetricsFollowThePointSizeAndCopiesMeasureAlike)
{
    SysFont small("Arial Unicode MS", 10, false, false, false);
    SysFont large("Tahoma", 20, false, false, false);
    EXPECT_GT(small.GetAscent(), 0);
    EXPECT_GE(small.GetHeight(), small.GetAscent());
    EXPECT_EQ(small.GetLineSpacing(), small.GetHeight());
    EXPECT_EQ(small.GetAscentPadding(), 0);
    EXPECT_GT(large.GetHeight(), small.GetHeight());
    EXPECT_GT(large.StringWidth("Hello"), small.StringWidth("Hello"));
    EXPECT_EQ(small.StringWidth(""), 0);
    // A kerning pair adds nothing here: the kerned width of 'V' before 'A' equals its plain width.
    EXPECT_EQ(small.CharWidthKern('V', 'A'), small.CharWidth('V'));
    // The flag is set on the source only, so the check on the copy shows Duplicate does not carry
    // mDrawShadow over.
    small.mDrawShadow = true;
    std::unique_ptr<Font> copy(small.Duplicate());
    EXPECT_EQ(copy->StringWidth("Hello world"), small.StringWidth("Hello world"));
    EXPECT_EQ(copy->GetHeight(), small.GetHeight());
    EXPECT_FALSE(static_cast<SysFont*>(copy.get())->mDrawShadow);
}

TEST(SysFont, DrawsIntoDisplayImagesOnlyWithinTheClip)
{
    gmtest::HeadlessApp app;
    SysFont font("Arial Unicode MS", 16, true, false, false);
    DDImage image(app.mDDInterface);
    image.Create(200, 60);
    Graphics g(&image);
    g.SetFont(&font);
    g.SetColor(Color(255, 128, 0, 0)); // alpha 0 does not hide the text
    // The translation shifts everything drawn after it: text placed at (0, 20) lands with its left
    // edge near x = 10 and its baseline at y = 25.
    g.Translate(10, 5);
    g.DrawString("Wide", 0, 20);
    uint32_t* bits = image.GetBits();
    // The bounds start past the opposite edges, so an image with no lit pixel keeps left at 200
    // and fails the check that left is at most 12.
    int left = 200, top = 60, bottom = -1;
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 200; x++)
            if (bits[y * 200 + x] != 0)
            {
                left = std::min(left, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(left, 10);
    EXPECT_LE(left, 12);
    EXPECT_LE(bottom, 25 + 1); // baseline at 20 + 5
    EXPECT_GE(top, 25 - font.GetAscent());
    // Looks for a pixel that came out opaque in the set colour: alpha and red above 0xF0, green
    // within 8 of 0x80, blue under 0x10.
    bool sawOrange = false;
    for (int i = 0; i < 200 * 60; i++)
        sawOrange |= (bits[i] >> 24) > 0xF0 && ((bits[i] >> 16) & 0xFF) > 0xF0 &&
                     ((bits[i] >> 8) & 0xFF) > 0x78 && ((bits[i] >> 8) & 0xFF) < 0x88 &&
                     (bits[i] & 0xFF) < 0x10;
    EXPECT_TRUE(sawOrange);

    DDImage clipped(app.mDDInterface);
    clipped.Create(200, 60);
    Graphics c(&clipped);
    c.SetFont(&font);
    // Only x from 0 to 14 may be touched; the string starts at x = 10, so at most its first five
    // columns can be drawn.
    c.ClipRect(0, 0, 15, 60);
    c.DrawString("Wide", 10, 30);
    uint32_t* clippedBits = clipped.GetBits();
    for (int y = 0; y < 60; y++)
        for (int x = 15; x < 200; x++)
            ASSERT_EQ(clippedBits[y * 200 + x], 0u) << x << "," << y;
    // Proves the clipped drawing wrote something, so the empty area checked above is not empty
    // merely because nothing was drawn.
    EXPECT_GT(CountNonZero(clipped, clippedBits), 0);
}

// The same call that fills a DDImage leaves a MemoryImage untouched.
TEST(SysFont, PlainMemoryImageGetsNothing)
{
    gmtest::HeadlessApp app;
    SysFont font("Arial Unicode MS", 12, false, false, false);
    MemoryImage image(&app);
    image.Create(100, 40);
    Graphics g(&image);
    g.SetFont(&font);
    g.DrawString("Text", 5, 20);
    EXPECT_EQ(CountNonZero(image, image.GetBits()), 0);
}
} // namespace
