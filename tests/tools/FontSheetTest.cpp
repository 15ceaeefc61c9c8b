// The font sheet of the demo data folder: every font draws its line, written to a PNG file and read
// back, with ink inside the line's box and nothing in the gaps between the boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "../../tools/FontSheet.h"
#include "HeadlessApp.h"
#include "ImageLib.h"
#include "TestEnvironment.h"

TEST(FontSheet, EveryFontInksItsBoxOnly)
{
    setenv("GRAVEMONT_DATA", (std::string(GM_BINARY_DIR) + "/Resources").c_str(), 1);
    gmtest::HeadlessApp app;
    Vexa::MemoryImage sheet;
    std::vector<fontsheet::Line> lines;
    std::string error;
    {
        Vexa::ResourceManager manager(&app);
        ASSERT_TRUE(fontsheet::Render(manager, sheet, &lines, &error)) << error;
    }
    unsetenv("GRAVEMONT_DATA");
    ASSERT_EQ(lines.size(), 14u);

    ImageLib::Image out;
    out.mWidth = sheet.GetWidth();
    out.mHeight = sheet.GetHeight();
    out.mBits = new uint32_t[static_cast<size_t>(out.mWidth) * static_cast<size_t>(out.mHeight)];
    std::copy(sheet.GetBits(), sheet.GetBits() + out.mWidth * out.mHeight, out.mBits);
    const std::string path = gmtest::MakeTempDir("fontsheet") + "/sheet.png";
    ASSERT_TRUE(ImageLib::WritePNGImage(path, &out));
    std::unique_ptr<ImageLib::Image> back(ImageLib::GetImage(path, false));
    ASSERT_NE(back, nullptr);

    const auto inked = [&](int x, int y)
    { return (back->mBits[y * back->mWidth + x] | 0xFF000000u) != fontsheet::kBackground; };
    int previousBottom = -1;
    for (const fontsheet::Line& line : lines)
    {
        const Vexa::TRect<int>& box = line.mBox;
        ASSERT_GT(box.mWidth, 200) << line.mId;
        ASSERT_LT(box.mX + box.mWidth, back->mWidth) << line.mId;
        int ink = 0;
        for (int y = box.mY; y < box.mY + box.mHeight; y++)
            for (int x = box.mX; x < box.mX + box.mWidth; x++)
                ink += inked(x, y) ? 1 : 0;
        EXPECT_GT(ink, box.mWidth * box.mHeight / 30) << line.mId << " draws too little inside its box";
        // The rows half way between this box and the one above, and the columns right of the text, are clean.
        const int gapRow = (previousBottom + box.mY) / 2;
        for (int x = 0; x < back->mWidth && previousBottom >= 0; x++)
            EXPECT_FALSE(inked(x, gapRow)) << line.mId << " above, at x " << x;
        for (int y = box.mY; y < box.mY + box.mHeight; y++)
            for (int x = box.mX + box.mWidth + 8; x < back->mWidth; x++)
                ASSERT_FALSE(inked(x, y)) << line.mId << " right of its text at (" << x << ", " << y << ")";
        previousBottom = box.mY + box.mHeight;
    }
}
