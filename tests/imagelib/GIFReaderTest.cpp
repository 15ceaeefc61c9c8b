// Tests of the GIF reader: block structure, colour tables, transparency, interlacing, the LZW code
// table's limits, and damaged files.
#include "ImageReaders.h"

#include "../../tools/GIFEncoder.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using giftest::EncodeGIF;
using giftest::GIFPicture;

namespace
{
using Picture = std::unique_ptr<ImageLib::Image>;

GIFPicture Pattern(int w, int h, int colors = 4)
{
    GIFPicture pic;
    pic.mWidth = w;
    pic.mHeight = h;
    for (int i = 0; i < colors; ++i)
        pic.mColors.push_back(static_cast<uint32_t>(0x010203 * (i + 1) + (i << 20)));
    for (int i = 0; i < w * h; ++i)
        pic.mIndices.push_back(static_cast<uint8_t>((i * 7 + i / w) % colors));
    return pic;
}

Picture Load(const std::vector<uint8_t>& bytes)
{
    static const std::string dir = gmtest::MakeTempDir("gif");
    EXPECT_TRUE(gmtest::WriteFile(dir + "/p.gif", std::string(bytes.begin(), bytes.end())));
    return Picture(ImageLib::GetGIFImage(dir + "/p.gif"));
}

// The pixel the reader should give for an index of the picture.
uint32_t Expected(const GIFPicture& pic, int index)
{
    if (index == pic.mTransparent || index >= static_cast<int>(pic.mColors.size()))
        return 0;
    return 0xFF000000u | pic.mColors[index];
}

void ExpectPixels(const Picture& p, const GIFPicture& pic, const char* what)
{
    ASSERT_NE(p, nullptr) << what;
    ASSERT_EQ(p->GetWidth(), pic.mWidth) << what;
    ASSERT_EQ(p->GetHeight(), pic.mHeight) << what;
    for (int i = 0; i < pic.mWidth * pic.mHeight; ++i)
        ASSERT_EQ(p->GetBits()[i], Expected(pic, pic.mIndices[i])) << what << " pixel " << i;
}
} // namespace

TEST(GIFReader, VersionsAndTables)
{
    GIFPicture pic = Pattern(11, 7);
    pic.mVersion = "GIF87a";
    ExpectPixels(Load(EncodeGIF(pic)), pic, "87a");
    pic.mVersion = "GIF89a";
    ExpectPixels(Load(EncodeGIF(pic)), pic, "89a");
    pic.mLocalTable = true;
    ExpectPixels(Load(EncodeGIF(pic)), pic, "local table");
    pic.mLeft = 30;
    pic.mTop = 40;
    ExpectPixels(Load(EncodeGIF(pic)), pic, "frame offsets");
    pic.mVersion = "GIF88a";
    EXPECT_EQ(Load(EncodeGIF(pic)), nullptr);
}

TEST(GIFReader, TransparentIndexGivesTransparentBlack)
{
    GIFPicture pic = Pattern(9, 9);
    pic.mTransparent = 3;
    Picture p = Load(EncodeGIF(pic));
    ExpectPixels(p, pic, "transparent");
    EXPECT_EQ(p->GetBits()[std::find(pic.mIndices.begin(), pic.mIndices.end(), 3) - pic.mIndices.begin()],
              0u);
}

TEST(GIFReader, InterlacedMatchesPlain)
{
    for (int h : {1, 2, 3, 4, 5, 9, 16})
    {
        GIFPicture pic = Pattern(6, h);
        pic.mInterlaced = true;
        ExpectPixels(Load(EncodeGIF(pic)), pic, ("interlaced height " + std::to_string(h)).c_str());
    }
}

TEST(GIFReader, FullCodeTableThenClearDecodesCompletely)
{
    // 256 colours of noisy data fill the 4096-entry table several times over.
    GIFPicture pic = Pattern(200, 150, 256);
    uint32_t seed = 1;
    for (auto& i : pic.mIndices)
    {
        seed = seed * 1103515245u + 12345u;
        i = static_cast<uint8_t>((seed >> 16) & 0xFF);
    }
    ExpectPixels(Load(EncodeGIF(pic)), pic, "full table");

    // Without the clear, decoding stops at the first code after the table filled; the rest is zero.
    pic.mClearWhenFull = false;
    Picture p = Load(EncodeGIF(pic));
    ASSERT_NE(p, nullptr);
    const int total = pic.mWidth * pic.mHeight;
    int decoded = 0;
    while (decoded < total && p->GetBits()[decoded] == Expected(pic, pic.mIndices[decoded]))
        ++decoded;
    EXPECT_GT(decoded, 3000);
    EXPECT_LT(decoded, total);
    for (int i = decoded; i < total; ++i)
        ASSERT_EQ(p->GetBits()[i], 0u) << i;
}

TEST(GIFReader, PictureFirstOnlyAndMissingPictures)
{
    GIFPicture pic = Pattern(5, 4);
    std::vector<uint8_t> two = EncodeGIF(pic);
    two.pop_back(); // trailer
    GIFPicture other = Pattern(3, 3, 2);
    std::vector<uint8_t> second = EncodeGIF(other);
    two.insert(two.end(), second.begin() + 13 + 6, second.end()); // its image block and trailer
    ExpectPixels(Load(two), pic, "two pictures");

    std::vector<uint8_t> extensionsOnly = {'G', 'I', 'F',  '8',  '9', 'a', 1,   0,   1, 0,  0,
                                           0,   0,   0x21, 0xFE, 3,   'a', 'b', 'c', 0, ';'};
    EXPECT_EQ(Load(extensionsOnly), nullptr);
    extensionsOnly.pop_back();
    EXPECT_EQ(Load(extensionsOnly), nullptr);
}

TEST(GIFReader, DamagedStreamsAreBoundedAndZeroFilled)
{
    GIFPicture pic = Pattern(20, 20);
    std::vector<uint8_t> bytes = EncodeGIF(pic);

    // Cut inside the code stream: the decoded start is right and the rest is transparent black.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() - 40));
    Picture p = Load(cut);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetBits()[0], Expected(pic, pic.mIndices[0]));
    EXPECT_EQ(p->GetBits()[399], 0u);

    // The first code after the clear is the next free code (6, with 2-bit colours), which has no entry and
    // no previous code to build one from: decoding ends there, and the 4x1 picture stays transparent black.
    const std::vector<uint8_t> freeCodeFirst = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x01, 0x00,
                                                0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00,
                                                0x01, 0x00, 0x00, 0x02, 0x01, 0x36, 0x00, 0x3b};
    p = Load(freeCodeFirst);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetWidth(), 4);
    ASSERT_EQ(p->GetHeight(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p->GetBits()[i], 0u) << i;

    // A minimum code size above 11 is refused.
    GIFPicture big = pic;
    big.mMinCodeSize = 12;
    EXPECT_EQ(Load(EncodeGIF(big)), nullptr);

    // Colour indices past the table (here: a 2-entry table, codes for 4 colours) are transparent black.
    GIFPicture narrow = Pattern(8, 8);
    narrow.mColors.resize(2);
    narrow.mMinCodeSize = 2;
    ExpectPixels(Load(EncodeGIF(narrow)), narrow, "indices past the table");

    // Sides above 32767 and of 0 are refused.
    for (int w : {0, 32768, 65535})
    {
        std::vector<uint8_t> b = bytes;
        const size_t desc = 13 + 3 * 4 + 1 + 4; // header, global table, separator, left and top
        b[desc] = static_cast<uint8_t>(w & 0xFF);
        b[desc + 1] = static_cast<uint8_t>(w >> 8);
        EXPECT_EQ(Load(b), nullptr) << w;
    }
}
