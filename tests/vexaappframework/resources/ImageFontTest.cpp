// Image fonts: widths with spacing and kerning, point sizes and scaling, tags, and drawing: the order
// buckets, the command pool's limit, draw modes, colours and the glyph positions.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "FontFixtures.h"
#include "HeadlessApp.h"
#include "TestEnvironment.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resources/ImageFont.h"

using Vexa::Color;
using Vexa::ImageFont;
using Vexa::TRect;

namespace
{
using fontfixtures::Code;

// Fonts over a 40 x 10 glyph picture: 'A' is the cell (0, 0, 8, 10), 'V' (8, 0, 8, 10), 'o' (16, 0, 8, 10).
class ImageFonts : public ::testing::Test
{
protected:
    // A 40 x 10 white picture; the three 8-pixel cells use the first 24 columns.
    void SetUp() override
    {
        mDir = gmtest::MakeTempDir("imagefont");
        ASSERT_TRUE(fontfixtures::WritePicture(mDir + "/glyphs.png", 40, 10, 0xFFFFFFFF));
    }

    // A font whose descriptor is the common glyph set-up followed by the extra commands.
    ImageFont* Font(const std::string& extra, const std::string& layer = "Main")
    {
        // A new file name for each font, so fonts made in one test never share a descriptor path.
        const std::string path = mDir + "/font" + std::to_string(mCount++) + ".txt";
        // The character widths (7, 9, 6, and 4 for the space) differ from the 8-pixel cells, so
        // the tests can tell advance from cell. The layer name is a parameter so that a test can
        // give its first layer another name.
        gmtest::WriteFile(path, "CreateLayer " + layer + "; LayerSetImage " + layer + " 'glyphs.png';" +
                                    "LayerSetImageMap " + layer +
                                    " ('A' 'V' 'o') ((0 0 8 10) (8 0 8 10) (16 0 8 10));" +
                                    "LayerSetCharWidths " + layer + " ('A' 'V' 'o' ' ') (7 9 6 4);" +
                                    "LayerSetAscent " + layer + " 8;" + extra);
        // The caller owns the returned font; the tests hold it in a unique_ptr.
        ImageFont* font = new ImageFont(&mApp, path);
        EXPECT_TRUE(font->mFontData->mLoaded) << extra;
        return font;
    }

    gmtest::HeadlessApp mApp;
    std::string mDir;
    int mCount = 0;
};

TEST_F(ImageFonts, WidthsAddSpacingAndKerningBetweenCharacters)
{
    std::unique_ptr<ImageFont> font(Font("LayerSetSpacing Main 2; LayerSetKerningPairs Main ('AV') (-3);"));
    EXPECT_EQ(font->CharWidth('A'), 7) << "a single character has no spacing";
    // Spacing 2 goes between the characters and the AV pair adds -3: 7 + 9 + 2 - 3 = 15.
    EXPECT_EQ(font->StringWidth("AV"), 7 + 9 + 2 - 3);
    EXPECT_EQ(font->StringWidth("VA"), 9 + 7 + 2);
    // The pair counts with V second, so the character before it comes as the second argument: 9 +
    // 2 - 3 = 11.
    EXPECT_EQ(font->CharWidthKern('V', 'A'), 9 + 2 - 3);
    EXPECT_EQ(font->StringWidth(""), 0);
    int width = -1;
    Vexa::MemoryImage canvas;
    canvas.Create(100, 20);
    Vexa::Graphics g(&canvas);
    // The space has a width but no image cell, and the width out-parameter receives the total
    // advance.
    font->DrawStringEx(&g, 0, 10, "AVo A", Color::White, nullptr, nullptr, &width);
    EXPECT_EQ(width, font->StringWidth("AVo A")) << "drawing at the layer's own size advances as measured";
}

TEST_F(ImageFonts, PointSizesScaleLayersAndSelectThem)
{
    std::unique_ptr<ImageFont> font(Font("LayerSetPointSize Main 16; SetDefaultPointSize 12; LayerSetHeight "
                                         "Main 10; LayerSetOffset Main (4 0);"));
    // The default size 12 against the layer's 16 gives a scale of 0.75.
    EXPECT_EQ(font->GetPointSize(), 12);
    EXPECT_EQ(font->GetDefaultPointSize(), 12);
    // 6.75 is kept as 6, and the ascent 8 scales to exactly 6.
    EXPECT_EQ(font->CharWidth('V'), 6) << "9 * 12 / 16";
    EXPECT_EQ(font->GetAscent(), 6);
    EXPECT_EQ(font->GetHeight(), 7) << "10 * 0.75";
    ASSERT_EQ(font->mActiveLayers.size(), 1u);
    // Scaling gives the active layer a glyph picture of its own.
    EXPECT_TRUE(font->mActiveLayers.front().mOwnsImage);
    // Scaled cells sit side by side: 'A' is 8 * 0.75 = 6 wide at x 0, so 'V' starts at 6, and each
    // cell is 7 high.
    EXPECT_EQ(font->mActiveLayers.front().mGlyphRects[Code('V')], TRect<int>(6, 0, 6, 7))
        << "cells laid out anew, scaled";

    std::list<TRect<int>> areas;
    Vexa::MemoryImage canvas;
    canvas.Create(60, 20);
    Vexa::Graphics g(&canvas);
    font->DrawStringEx(&g, 10, 15, "AV", Color::White, nullptr, &areas, nullptr);
    ASSERT_EQ(areas.size(), 2u);
    // x is 10 + 4 * 0.75 = 13 and y is 15 - 6 = 9. The second glyph moves on by the width of 'A',
    // 7 * 0.75 = 5.25, kept as 5.
    EXPECT_EQ(areas.front(), TRect<int>(13, 9, 6, 7)) << "offset and ascent scaled by 0.75 too";
    EXPECT_EQ(areas.back(), TRect<int>(13 + 5, 9, 6, 7));

    // At 16 the scale is 1, so the width is the unscaled 9.
    font->SetPointSize(16);
    EXPECT_EQ(font->CharWidth('V'), 9);
    EXPECT_FALSE(font->mActiveLayers.front().mOwnsImage) << "at its own size the layer's picture is shared";
    // SetScale doubles the width on top of the point size, giving 18.
    font->SetScale(2.0);
    EXPECT_EQ(font->CharWidth('V'), 18);

    // This layer has a range instead of a point size. 12 lies within 10 to 14, so the widths are
    // unscaled.
    std::unique_ptr<ImageFont> ranged(Font("LayerPointRange Main 10 14; SetDefaultPointSize 12;"));
    EXPECT_EQ(ranged->CharWidth('A'), 7);
    // 15 is outside the range, so no layer is active and every measure is 0.
    ranged->SetPointSize(15);
    EXPECT_EQ(ranged->CharWidth('A'), 0) << "outside every layer's range";
    EXPECT_EQ(ranged->GetAscent(), 0);
    EXPECT_EQ(ranged->GetHeight(), 0);
    int width = -1;
    Vexa::MemoryImage canvas2;
    canvas2.Create(20, 20);
    Vexa::Graphics g2(&canvas2);
    // The areas list still holds the two earlier rectangles and comes back empty, so drawing
    // clears it first.
    ranged->DrawStringEx(&g2, 0, 10, "AAA", Color::White, nullptr, &areas, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(areas.empty());
}

TEST_F(ImageFonts, TagsPickLayers)
{
    // Bold is a copy of Main that requires the tag and widens 'A' to 12. Main excludes the same
    // tag, so adding and removing the tag switches between the two layers.
    std::unique_ptr<ImageFont> font(
        Font("CreateLayerFrom Bold Main; LayerRequireTags Bold ('bold');"
             "LayerSetCharWidths Bold ('A') (12); LayerExcludeTags Main ('Bold');"));
    EXPECT_EQ(font->CharWidth('A'), 7);
    EXPECT_TRUE(font->AddTag("Bold"));
    // Tags are stored in capitals, so adding BOLD again is refused as a duplicate.
    EXPECT_FALSE(font->AddTag("BOLD"));
    EXPECT_EQ(font->mTags, (std::vector<std::string>{"BOLD"}));
    EXPECT_TRUE(font->HasTag("bold"));
    EXPECT_EQ(font->CharWidth('A'), 12);
    EXPECT_EQ(font->mActiveLayers.size(), 1u) << "the main layer excludes the tag";
    EXPECT_TRUE(font->RemoveTag("bold"));
    // Removing a tag that is no longer there returns false.
    EXPECT_FALSE(font->RemoveTag("bold"));
    EXPECT_EQ(font->CharWidth('A'), 7);
}

TEST_F(ImageFonts, OrderBucketsDecideWhatLiesOnTop)
{
    // The front layer is made first but drawn last: its base order lands in bucket 255, the back one's in 0.
    std::unique_ptr<ImageFont> font(Font("LayerSetColorMult Front (0 1 0 1); LayerSetBaseOrder Front 200;"
                                         "CreateLayerFrom Back Front; LayerSetColorMult Back (1 0 0 1);"
                                         "LayerSetBaseOrder Back -300;",
                                         "Front"));
    Vexa::MemoryImage canvas;
    canvas.Create(20, 20);
    Vexa::Graphics g(&canvas);
    font->DrawString(&g, 2, 10, "A", Color::White, TRect<int>(0, 0, 20, 20));
    // This is row 5, column 4 of the 20-wide canvas. The glyph is drawn from x 2 and from y 10 - 8
    // = 2, so the pixel lies inside the cell of 'A'.
    const uint32_t pixel = canvas.GetBits()[5 * 20 + 4];
    EXPECT_EQ((pixel >> 16) & 0xFF, 0u) << "no red: the back layer lies under the front one";
    EXPECT_GE((pixel >> 8) & 0xFF, 0xF0u);
    // The front glyph took the first pool entry and the back glyph the second, and the bucket
    // heads still point at them after drawing.
    EXPECT_EQ(Vexa::gRenderHead[255], &Vexa::gRenderCommandPool[0]);
    EXPECT_EQ(Vexa::gRenderHead[0], &Vexa::gRenderCommandPool[1]);
    EXPECT_FALSE(g.GetColorizeImages()) << "the context's colorize flag comes back";
}

TEST_F(ImageFonts, CommandPoolCutsLongTexts)
{
    std::unique_ptr<ImageFont> font(Font("CreateLayerFrom Second Main;"));
    Vexa::MemoryImage canvas;
    canvas.Create(8, 8);
    Vexa::Graphics g(&canvas);
    std::list<TRect<int>> areas;
    int width = 0;
    // Two layers need two commands per character, so 2048 characters fill 4096 entries and the
    // 2049th finds none left.
    font->DrawStringEx(&g, 0, 8, std::string(2049, 'A'), Color::White, nullptr, &areas, &width);
    EXPECT_EQ(areas.size(), 4096u);
    EXPECT_EQ(width, 2048 * 7) << "the character past the pool is neither drawn nor measured";
}

TEST_F(ImageFonts, ColoursAndDrawModes)
{
    std::unique_ptr<ImageFont> font(Font(
        "LayerSetColorMult Main (1 0 0 0.5); LayerSetColorAdd Main 0x01640000; LayerSetDrawMode Main 1;"));
    Vexa::MemoryImage canvas;
    canvas.Create(20, 20);
    // A dark opaque background is written straight to the bits, so BitsChanged follows.
    for (int i = 0; i < 400; i++)
        canvas.GetBits()[i] = 0xFF101010;
    canvas.BitsChanged();
    Vexa::Graphics g(&canvas);
    // A distinct context colour, to check that drawing puts it back.
    g.SetColor(Color(1, 2, 3, 4));
    font->DrawString(&g, 0, 10, "A", Color(255, 255, 255, 255), TRect<int>(0, 0, 20, 20));
    // Multiplier (255, 0, 0, 127), then (100, 0, 0, 1) added: red capped at 255, alpha 128.
    EXPECT_EQ(Vexa::gRenderCommandPool[0].mColor, Color(255, 0, 0, 128));
    // The draw mode set on the layer reaches the render command.
    EXPECT_EQ(Vexa::gRenderCommandPool[0].mMode, 1);
    EXPECT_EQ(g.GetDrawMode(), 0) << "the context's mode comes back after each glyph";
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
    // Column 3, row 5 lies in the glyph drawn from (0, 2). The mode adds the colour, so red rises
    // while green and blue stay at 0x10.
    const uint32_t pixel = canvas.GetBits()[5 * 20 + 3];
    EXPECT_GT((pixel >> 16) & 0xFF, 0x10u) << "added to what was there";
    EXPECT_EQ(pixel & 0xFFFF, 0x1010u);
}

TEST_F(ImageFonts, CopiesShareTheData)
{
    // A layer size of 16 with a default of 8 gives a scale of 0.5, so each font holds a scaled
    // picture.
    std::unique_ptr<ImageFont> font(
        Font("Define Greeting 'hello'; LayerSetPointSize Main 16; SetDefaultPointSize 8;"));
    std::unique_ptr<Vexa::Font> copy(font->Duplicate());
    auto* imageCopy = dynamic_cast<ImageFont*>(copy.get());
    ASSERT_NE(imageCopy, nullptr);
    // The copy shares the font data and adds one reference.
    EXPECT_EQ(imageCopy->mFontData, font->mFontData);
    EXPECT_EQ(font->mFontData->mRefCount, 2);
    EXPECT_NE(imageCopy->mActiveLayers.front().mGlyphImage, font->mActiveLayers.front().mGlyphImage)
        << "scaled pictures are copied";
    EXPECT_EQ(imageCopy->StringWidth("AVo"), font->StringWidth("AVo"));
    // Define lookup ignores case and returns the text with its quotes, and an unknown name gives
    // an empty string.
    EXPECT_EQ(font->GetDefine("greeting"), "'hello'");
    EXPECT_EQ(font->GetDefine("nothing"), "");
    font.reset();
    // Releasing the original drops the count to 1, and the copy still measures: 9 * 0.5 = 4.5,
    // kept as 4.
    EXPECT_EQ(imageCopy->mFontData->mRefCount, 1);
    EXPECT_EQ(imageCopy->CharWidth('V'), 4);
}

TEST_F(ImageFonts, AFontWithoutDataDrawsNothing)
{
    // A missing descriptor still yields a font, but its data stays unloaded.
    ImageFont font(&mApp, mDir + "/missing.txt");
    EXPECT_FALSE(font.mFontData->mLoaded);
    EXPECT_EQ(font.StringWidth("abc"), 0);
    Vexa::MemoryImage canvas;
    canvas.Create(8, 8);
    Vexa::Graphics g(&canvas);
    int width = -1;
    font.DrawStringEx(&g, 0, 8, "abc", Color::White, nullptr, nullptr, &width);
    EXPECT_EQ(width, 0);
}
} // namespace
