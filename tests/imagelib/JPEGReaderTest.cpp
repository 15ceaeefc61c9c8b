// Tests of the JPEG reader: colour and greyscale files, truncated and empty files, four-component files.
#include "ImageLib.h"
#include "ImageReaders.h"

#include "PictureFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace picturetest;

namespace
{
using Picture = std::unique_ptr<ImageLib::Image>;

// 8 x 8 blocks of flat colour, so the decoded pixels come back within rounding of the samples.
std::vector<uint8_t> Blocks(int w, int h, int components)
{
    // Each component's value is constant over an 8 by 8 block and wraps at 256. For example, at x
    // = 8, y = 0, component 1 the value is 60 + 0 + 50 = 110. At x = 24, y = 16, component 2 it is
    // 180 + 200 + 100 = 480, which wraps to 224.
    std::vector<uint8_t> s;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c)
                s.push_back(static_cast<uint8_t>(((x / 8) * 60 + (y / 8) * 100 + c * 50) % 256));
    return s;
}

// Reads the pixel as alpha, red, green, blue from the high byte down. Alpha must be fully opaque,
// and each colour may differ from its sample by at most 3 to allow for JPEG rounding.
void ExpectNear(uint32_t pixel, int r, int g, int b, const std::string& what)
{
    EXPECT_EQ(pixel >> 24, 0xFFu) << what;
    EXPECT_LE(std::abs(int((pixel >> 16) & 0xFF) - r), 3) << what;
    EXPECT_LE(std::abs(int((pixel >> 8) & 0xFF) - g), 3) << what;
    EXPECT_LE(std::abs(int(pixel & 0xFF) - b), 3) << what;
}
} // namespace

TEST(JPEGReader, ColourAndGreyAreOpaqueAndClose)
{
    const std::string dir = gmtest::MakeTempDir("jpg");
    // Each pass writes a.jpg again in the same folder, first with three components and then with
    // one.
    for (int components : {3, 1})
    {
        const std::vector<uint8_t> s = Blocks(32, 24, components);
        WriteJPEG(dir + "/a.jpg", 32, 24, components, s);
        Picture p(ImageLib::GetImage(dir + "/a.jpg", false));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->GetWidth(), 32);
        ASSERT_EQ(p->GetHeight(), 24);
        for (int i = 0; i < 32 * 24; ++i)
        {
            // Each pixel has `components` samples in a row, so pixel i starts at sample i *
            // components.
            const uint8_t* px = &s[static_cast<size_t>(i) * components];
            const uint32_t v = p->GetBits()[i];
            if (components == 1)
            {
                // A greyscale file must come back with red, green and blue all equal to the one
                // sample.
                EXPECT_EQ((v >> 16) & 0xFF, v & 0xFF);
                EXPECT_EQ((v >> 8) & 0xFF, v & 0xFF);
                ExpectNear(v, px[0], px[0], px[0], "grey " + std::to_string(i));
            }
            else
                ExpectNear(v, px[0], px[1], px[2], "colour " + std::to_string(i));
        }
    }
}

TEST(JPEGReader, EmptyFailsAndTruncatedLoads)
{
    const std::string dir = gmtest::MakeTempDir("jpgcut");
    ASSERT_TRUE(gmtest::WriteFile(dir + "/empty.jpg", ""));
    EXPECT_EQ(ImageLib::GetJPEGImage(dir + "/empty.jpg"), nullptr);

    WriteJPEG(dir + "/a.jpg", 64, 64, 3, Blocks(64, 64, 3));
    const std::string bytes = gmtest::ReadFile(dir + "/a.jpg");
    // Keeping three quarters of the bytes leaves the headers and the first part of the scan
    // intact. The reader must still return a 64 by 64 picture rather than fail.
    ASSERT_TRUE(gmtest::WriteFile(dir + "/cut.jpg", bytes.substr(0, bytes.size() * 3 / 4)));
    Picture p(ImageLib::GetJPEGImage(dir + "/cut.jpg"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), 64);
    // The top-left block has x / 8 = y / 8 = 0, so its components are 0, 50 and 100. These survive
    // the truncation.
    ExpectNear(p->GetBits()[0], 0, 50, 100, "first pixel");

    // Two bytes are too few to hold any frame header, so this file must fail like the empty one.
    ASSERT_TRUE(gmtest::WriteFile(dir + "/head.jpg", bytes.substr(0, 2)));
    EXPECT_EQ(ImageLib::GetJPEGImage(dir + "/head.jpg"), nullptr);
}

TEST(JPEGReader, FourComponentFilesAreRefused)
{
    const std::string dir = gmtest::MakeTempDir("jpgcmyk");
    WriteJPEG(dir + "/cmyk.jpg", 16, 16, 4, Blocks(16, 16, 4));
    // The fixture writes these samples as CMYK, and the reader must return null for them.
    EXPECT_EQ(ImageLib::GetJPEGImage(dir + "/cmyk.jpg"), nullptr);
}
