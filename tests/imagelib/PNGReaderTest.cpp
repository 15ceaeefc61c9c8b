// Tests of the PNG reader for every colour type and depth, interlaced or not, and of the PNG writer.
#include "ImageLib.h"
#include "ImageReaders.h"

#include "PictureFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

using namespace picturetest;

namespace
{
using Picture = std::unique_ptr<ImageLib::Image>;

// One colour type and bit depth to be written, read back and compared.
struct Kind
{
    const char* mName;
    int mColorType;
    int mDepth;
    bool mTrans; // palette with a transparency chunk
};

// Build's callers rely on the order of this table: KINDS[7] is the 8-bit RGB kind.
const Kind KINDS[] = {
    {"grey 1", PNG_COLOR_TYPE_GRAY, 1, false},
    {"grey 2", PNG_COLOR_TYPE_GRAY, 2, false},
    {"grey 4", PNG_COLOR_TYPE_GRAY, 4, false},
    {"grey 8", PNG_COLOR_TYPE_GRAY, 8, false},
    {"grey 16", PNG_COLOR_TYPE_GRAY, 16, false},
    {"grey alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
    {"grey alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
    {"rgb 8", PNG_COLOR_TYPE_RGB, 8, false},
    {"rgb 16", PNG_COLOR_TYPE_RGB, 16, false},
    {"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
    {"rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
    {"palette 8", PNG_COLOR_TYPE_PALETTE, 8, false},
    {"palette 8 trns", PNG_COLOR_TYPE_PALETTE, 8, true},
    {"palette 4 trns", PNG_COLOR_TYPE_PALETTE, 4, true},
};

// Builds a picture of the kind together with the pixels the reader must produce, worked out from the
// samples: low-bit grey scales by bit replication, 16-bit samples v * 257 reduce to v, a palette entry
// without a transparency value is opaque.
void Build(const Kind& k, int w, int h, PNGPicture& picture, std::vector<uint32_t>& expected)
{
    picture.mWidth = w;
    picture.mHeight = h;
    picture.mColorType = k.mColorType;
    picture.mDepth = k.mDepth;
    // For a palette kind, each pixel has one sample, which is its palette index.
    const int channels = k.mColorType == PNG_COLOR_TYPE_GRAY         ? 1
                         : k.mColorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : k.mColorType == PNG_COLOR_TYPE_RGB        ? 3
                         : k.mColorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                                                                     : 1;
    if (k.mColorType == PNG_COLOR_TYPE_PALETTE)
    {
        // The palette holds 1 << depth entries, so every index a sample can take is present.
        for (int i = 0; i < (1 << k.mDepth); ++i)
            picture.mPalette.push_back({uint8_t(i * 13), uint8_t(255 - i * 7), uint8_t(i * 29)});
        // Only indices 0 to 2 get a transparency value. Higher indices stay opaque through the
        // default alpha of 255.
        if (k.mTrans)
            picture.mTrans = {0, 100, 200};
    }
    // 16-bit kinds generate sample values in 0 to 255, so each still fits one byte. A depth of 4
    // gives samples 0 to 15.
    const int maxSample = (1 << (k.mDepth > 8 ? 8 : k.mDepth)) - 1;
    for (int y = 0; y < h; ++y)
    {
        std::vector<uint8_t> row;
        uint32_t acc = 0;
        int bits = 0;
        for (int x = 0; x < w; ++x)
        {
            uint8_t s[4];
            for (int c = 0; c < channels; ++c)
                s[c] = static_cast<uint8_t>((x * 5 + y * 3 + c * 77 + x * y) % (maxSample + 1));
            for (int c = 0; c < channels; ++c)
            {
                if (k.mDepth == 16)
                {
                    // Writing the byte twice stores the 16-bit value v * 257, big-endian. The
                    // reader is expected to reduce it back to v.
                    row.push_back(s[c]);
                    row.push_back(s[c]);
                }
                else if (k.mDepth == 8)
                    row.push_back(s[c]);
                else
                {
                    // Sub-byte samples are packed with the most significant bits first. Depths 1,
                    // 2 and 4 divide 8, so bits always reaches exactly 8 before the byte is
                    // flushed.
                    acc = (acc << k.mDepth) | s[c];
                    bits += k.mDepth;
                    if (bits == 8)
                    {
                        row.push_back(static_cast<uint8_t>(acc));
                        acc = 0;
                        bits = 0;
                    }
                }
            }
            // Alpha defaults to opaque for the kinds that carry no alpha.
            uint32_t r, g, b, a = 255;
            if (k.mColorType == PNG_COLOR_TYPE_PALETTE)
            {
                r = picture.mPalette[s[0]].red;
                g = picture.mPalette[s[0]].green;
                b = picture.mPalette[s[0]].blue;
                if (s[0] < picture.mTrans.size())
                    a = picture.mTrans[s[0]];
            }
            else if (channels <= 2)
            {
                // Scaling by 255 / maxSample gives the same result as bit replication. For
                // example, a 2-bit sample of 2 gives 2 * 255 / 3 = 170, which is binary 10101010.
                r = g = b = s[0] * 255u / maxSample;
                if (channels == 2)
                    a = s[1];
            }
            else
            {
                r = s[0];
                g = s[1];
                b = s[2];
                if (channels == 4)
                    a = s[3];
            }
            // The expected value is packed as alpha, red, green, blue from the high byte down, the
            // layout GetBits returns.
            expected.push_back((a << 24) | (r << 16) | (g << 8) | b);
        }
        // A row whose bits do not fill its last byte is padded with zero low bits. For example, 13
        // samples at depth 1 leave 5 bits, which are shifted left by 3.
        if (bits > 0)
            row.push_back(static_cast<uint8_t>(acc << (8 - bits)));
        picture.mRows.push_back(row);
    }
}
} // namespace

TEST(PNGReader, EveryColourTypeAndDepthPlainAndInterlaced)
{
    const std::string dir = gmtest::MakeTempDir("png");
    for (const Kind& k : KINDS)
        for (bool interlaced : {false, true})
        {
            PNGPicture picture;
            std::vector<uint32_t> expected;
            // The odd sizes 13 by 11 leave partly filled bytes at the end of low-depth rows. They
            // also leave uneven Adam7 passes when interlaced.
            Build(k, 13, 11, picture, expected);
            picture.mInterlaced = interlaced;
            ASSERT_TRUE(WritePNG(dir + "/k.png", picture)) << k.mName;
            Picture p(ImageLib::GetImage(dir + "/k.png", false));
            ASSERT_NE(p, nullptr) << k.mName;
            ASSERT_EQ(p->GetWidth(), 13);
            ASSERT_EQ(p->GetHeight(), 11);
            for (int i = 0; i < 13 * 11; ++i)
                ASSERT_EQ(p->GetBits()[i], expected[i])
                    << k.mName << (interlaced ? " interlaced" : "") << " pixel " << i;
        }
}

TEST(PNGReader, TruncatedAndForeignFilesFail)
{
    const std::string dir = gmtest::MakeTempDir("pngbad");
    PNGPicture picture;
    std::vector<uint32_t> expected;
    Build(KINDS[7], 40, 40, picture, expected);
    ASSERT_TRUE(WritePNG(dir + "/ok.png", picture));
    const std::string bytes = gmtest::ReadFile(dir + "/ok.png");
    // The cut points are: nothing, the 8-byte signature only, a cut inside the header chunk, and
    // the file without its last 20 bytes. Those 20 bytes take away the 12-byte end chunk and part
    // of what precedes it.
    for (size_t keep : {size_t(0), size_t(8), size_t(30), bytes.size() - 20})
    {
        ASSERT_TRUE(gmtest::WriteFile(dir + "/cut.png", bytes.substr(0, keep)));
        EXPECT_EQ(ImageLib::GetPNGImage(dir + "/cut.png"), nullptr) << keep;
    }
    ASSERT_TRUE(gmtest::WriteFile(dir + "/text.png", "hello, not a picture"));
    EXPECT_EQ(ImageLib::GetPNGImage(dir + "/text.png"), nullptr);
    // A path that does not exist must also give null.
    EXPECT_EQ(ImageLib::GetPNGImage(dir + "/missing.png"), nullptr);
}

TEST(PNGWriter, WrittenPictureReadsBackExactly)
{
    const std::string dir = gmtest::MakeTempDir("pngw");
    ImageLib::Image image;
    image.mWidth = 17;
    image.mHeight = 9;
    image.mBits = new uint32_t[17 * 9];
    for (int i = 0; i < 17 * 9; ++i)
        image.mBits[i] = static_cast<uint32_t>(i) * 0x9E3779B1u;
    ASSERT_TRUE(ImageLib::WritePNGImage(dir + "/shot.png", &image));
    Picture p(ImageLib::GetPNGImage(dir + "/shot.png"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetWidth(), 17);
    ASSERT_EQ(p->GetHeight(), 9);
    for (int i = 0; i < 17 * 9; ++i)
        ASSERT_EQ(p->GetBits()[i], image.mBits[i]) << i;

    // A path inside a folder that does not exist must fail.
    EXPECT_FALSE(ImageLib::WritePNGImage(dir + "/no/such/folder/shot.png", &image));
    struct stat st;
    // The failed write must not create the missing folder.
    EXPECT_NE(stat((dir + "/no").c_str(), &st), 0);
}
