// Tests of picture loading's front (names, reader order, alpha pictures), the TGA and JPEG 2000 readers
// and the dormant record archive.
#include "ImageLib.h"
#include "ImageReaders.h"
#include "SFOperator.h"

#include "PictureFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

using namespace picturetest;

namespace
{
using Picture = std::unique_ptr<ImageLib::Image>;

// An opaque RGBA PNG of the given size, every pixel one colour 0xRRGGBB and alpha a.
void SolidPNG(const std::string& path, int w, int h, uint32_t rgb, uint8_t a = 255)
{
    // Each row holds w pixels of 4 bytes R, G, B, A; a defaults to 255.
    PNGPicture picture;
    picture.mWidth = w;
    picture.mHeight = h;
    picture.mColorType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int y = 0; y < h; ++y)
    {
        std::vector<uint8_t> row;
        for (int x = 0; x < w; ++x)
            row.insert(row.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a});
        picture.mRows.push_back(row);
    }
    // A failed ASSERT here only returns from this helper; the calling test goes on.
    ASSERT_TRUE(WritePNG(path, picture));
}

void SolidTGA(const std::string& path, int w, int h, uint32_t pixel)
{
    // 32 bits with descriptor 0x28 is the top-down layout the TGA reader accepts; pixel is given
    // as 0xAARRGGBB, as the reader returns it.
    ASSERT_TRUE(gmtest::WriteFile(path, TGABytes(w, h, 32, 0x28, std::vector<uint32_t>(w * h, pixel))));
}

struct Settings
{
    // Resets both globals to true and 0xFFFFFF when a test ends, even when an assertion ends it
    // early.
    ~Settings()
    {
        ImageLib::gAutoLoadAlpha = true;
        ImageLib::gAlphaComposeColor = 0xFFFFFF;
    }
};
} // namespace

TEST(ImageLibFront, ExtensionPicksOneReaderWithoutRegardToCase)
{
    const std::string dir = gmtest::MakeTempDir("front");
    SolidPNG(dir + "/face.png", 3, 2, 0x102030);
    SolidTGA(dir + "/face.tga", 5, 5, 0xFF000000);
    // The ".PNG" extension picks the PNG reader, so the 3-wide PNG comes back rather than the 5×5
    // TGA.
    Picture p(ImageLib::GetImage(dir + "/face.PNG", false));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), 3);
    // Alpha 255 goes in the top byte, above 0x102030.
    EXPECT_EQ(p->GetBits()[0], 0xFF102030u);
    // Extensions outside the table and a bare dot read nothing.
    EXPECT_EQ(ImageLib::GetImage(dir + "/face.", false), nullptr);
    EXPECT_TRUE(gmtest::WriteFile(dir + "/face.bmp", "x"));
    // A file exists at face.bmp, yet its extension picks no reader.
    EXPECT_EQ(ImageLib::GetImage(dir + "/face.bmp", false), nullptr);
}

TEST(ImageLibFront, NameWithoutExtensionTriesReadersInOrder)
{
    const std::string dir = gmtest::MakeTempDir("order");
    // PNG comes before GIF and after TGA and JPEG; an unreadable TGA is passed over.
    SolidPNG(dir + "/face.png", 4, 1, 0x00FF00);
    // The unreadable TGA and the header-only GIF leave the PNG as the picture found, 4 pixels
    // wide.
    ASSERT_TRUE(gmtest::WriteFile(dir + "/face.tga", "not a picture"));
    ASSERT_TRUE(gmtest::WriteFile(dir + "/face.gif", "GIF89a"));
    Picture p(ImageLib::GetImage(dir + "/face", false));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), 4);

    // Once the TGA is readable it wins, 2 pixels wide, since TGA is tried before PNG.
    SolidTGA(dir + "/face.tga", 2, 2, 0xFF112233);
    Picture t(ImageLib::GetImage(dir + "/face", false));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetWidth(), 2);

    // A dot before the last separator is no extension.
    ASSERT_EQ(mkdir((dir + "/pics.old").c_str(), 0755), 0);
    // "pics.old/face" is taken as a name without extension, so the readers are tried and the TGA
    // is found.
    SolidTGA(dir + "/pics.old/face.tga", 1, 1, 0xFF445566);
    Picture o(ImageLib::GetImage(dir + "/pics.old/face", false));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetBits()[0], 0xFF445566u);
}

TEST(ImageLibFront, AlphaPictureGreenBecomesAlpha)
{
    Settings restore;
    const std::string dir = gmtest::MakeTempDir("alpha");
    SolidPNG(dir + "/face.png", 4, 4, 0x112233);
    // Green 0xAB of the "_face" picture becomes the alpha of every pixel, 0xAB112233; that
    // picture's own alpha of 7 plays no part.
    SolidPNG(dir + "/_face.png", 4, 4, 0x00AB00, 7);
    Picture p(ImageLib::GetImage(dir + "/face.png", true));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p->GetBits()[i], 0xAB112233u);

    // With alpha loading off, the alpha picture is not looked for.
    ImageLib::gAutoLoadAlpha = false;
    Picture q(ImageLib::GetImage(dir + "/face.png", true));
    EXPECT_EQ(q->GetBits()[0], 0xFF112233u);
    ImageLib::gAutoLoadAlpha = true;

    // An alpha picture of another size is ignored.
    SolidPNG(dir + "/_face.png", 8, 8, 0x00AB00);
    Picture r(ImageLib::GetImage(dir + "/face.png", true));
    EXPECT_EQ(r->GetWidth(), 4);
    EXPECT_EQ(r->GetBits()[0], 0xFF112233u);
}

TEST(ImageLibFront, AlphaPictureAfterNameAndAloneTakeComposeColour)
{
    Settings restore;
    const std::string dir = gmtest::MakeTempDir("alpha2");
    // "<name>_" is the second place looked at, for a name without extension.
    SolidTGA(dir + "/face.tga", 2, 2, 0xFF010203);
    SolidPNG(dir + "/face_.png", 2, 2, 0x004000);
    Picture p(ImageLib::GetImage(dir + "/face", true));
    ASSERT_NE(p, nullptr);
    // Green 0x40 of "face_.png" becomes the alpha: 0x40 over 0x010203.
    EXPECT_EQ(p->GetBits()[3], 0x40010203u);

    // Only the alpha picture: the compose colour with the alpha picture's green as alpha.
    SolidPNG(dir + "/_glow.png", 3, 2, 0x7F80FF);
    Picture g(ImageLib::GetImage(dir + "/glow", true));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetWidth(), 3);
    // Green 0x80 of 0x7F80FF becomes the alpha over the compose colour 0xFFFFFF.
    EXPECT_EQ(g->GetBits()[0], 0x80FFFFFFu);
    ImageLib::gAlphaComposeColor = 0x12345678;
    Picture c(ImageLib::GetImage(dir + "/glow", true));
    // Only the low 24 bits of the compose colour are kept; its top byte 0x12 is replaced by the
    // alpha 0x80.
    EXPECT_EQ(c->GetBits()[5], 0x80345678u);
    EXPECT_EQ(ImageLib::GetImage(dir + "/nothing", true), nullptr);
}

TEST(TGAReader, ReadsTopDown32BitPixels)
{
    const std::string dir = gmtest::MakeTempDir("tga");
    const std::vector<uint32_t> pixels = {0x80FF0000, 0xFF00FF00, 0x000000FF, 0x12345678, 0xFFFFFFFF, 0};
    ASSERT_TRUE(gmtest::WriteFile(dir + "/a.tga", TGABytes(3, 2, 32, 0x28, pixels)));
    Picture p(ImageLib::GetTGAImage(dir + "/a.tga"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), 3);
    EXPECT_EQ(p->GetHeight(), 2);
    // Pixels come back unchanged and in the order written, including alpha 0 and the all-zero
    // pixel.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p->GetBits()[i], pixels[i]) << i;
}

TEST(TGAReader, WidthBytesAreLittleEndian)
{
    const std::string dir = gmtest::MakeTempDir("tga800");
    // 800 is 0x0320, stored as 20 03; reading it most significant byte first would give 8195.
    ASSERT_TRUE(gmtest::WriteFile(dir + "/w.tga", TGABytes(800, 1, 32, 0x28, std::vector<uint32_t>(800, 1))));
    Picture p(ImageLib::GetTGAImage(dir + "/w.tga"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), 800);
}

TEST(TGAReader, RefusesOtherKindsAndShortFiles)
{
    const std::string dir = gmtest::MakeTempDir("tgabad");
    const std::vector<uint32_t> four(4, 0xFF000000);
    const std::string full = TGABytes(2, 2, 32, 0x28, four);
    // The cases are a 24-bit file, a bottom-up descriptor 0x08, a header cut at 10 bytes, pixel
    // data one byte short, an empty file and a zero width; each is refused.
    struct Case
    {
        const char* mName;
        std::string mBytes;
    } cases[] = {
        {"24 bits", TGABytes(2, 2, 24, 0x28, four)},
        {"bottom up", TGABytes(2, 2, 32, 0x08, four)},
        {"short header", full.substr(0, 10)},
        {"short pixels", full.substr(0, full.size() - 1)},
        {"empty", ""},
        {"zero width", TGABytes(0, 2, 32, 0x28, {})},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(gmtest::WriteFile(dir + "/x.tga", c.mBytes));
        EXPECT_EQ(ImageLib::GetTGAImage(dir + "/x.tga"), nullptr) << c.mName;
    }
    EXPECT_EQ(ImageLib::GetTGAImage(dir + "/missing.tga"), nullptr);
}

TEST(JPEG2000Reader, CodeStreamAndJP2DecodeLosslessly)
{
    const std::string dir = gmtest::MakeTempDir("j2k");
    // "P6\n40 33\n255\n" is 13 bytes, which is why pixel i's RGB starts at offset 13 + 3i.
    std::string ppm = "P6\n40 33\n255\n";
    for (int i = 0; i < 40 * 33 * 3; ++i)
        ppm += static_cast<char>((i * 7 + i / 120) & 0xFF);
    ASSERT_TRUE(gmtest::WriteFile(dir + "/in.ppm", ppm));
    // ".j2k" holds a bare code stream and ".jp2" the boxed file form; GetImage reads both by
    // extension, and the test expects exact equality.
    for (const char* name : {"/a.j2k", "/a.jp2"})
    {
        ASSERT_TRUE(OpjCompress(dir + "/in.ppm", dir + name)) << name;
        Picture p(ImageLib::GetImage(dir + name, false));
        ASSERT_NE(p, nullptr) << name;
        ASSERT_EQ(p->GetWidth(), 40);
        ASSERT_EQ(p->GetHeight(), 33);
        for (int i = 0; i < 40 * 33; ++i)
        {
            const uint8_t* s = reinterpret_cast<const uint8_t*>(ppm.data()) + 13 + i * 3;
            ASSERT_EQ(p->GetBits()[i], 0xFF000000u | (s[0] << 16) | (s[1] << 8) | s[2]) << name << " " << i;
        }
    }
}

TEST(JPEG2000Reader, GreyIsGreyAndAlphaIsIgnored)
{
    const std::string dir = gmtest::MakeTempDir("j2kalpha");
    std::string pgm = "P5\n32 32\n255\n";
    for (int i = 0; i < 32 * 32; ++i)
        pgm += static_cast<char>(i & 0xFF);
    ASSERT_TRUE(gmtest::WriteFile(dir + "/g.pgm", pgm));
    ASSERT_TRUE(OpjCompress(dir + "/g.pgm", dir + "/g.j2k"));
    Picture g(ImageLib::GetImage(dir + "/g.j2k", false));
    ASSERT_NE(g, nullptr);
    // Grey byte 77 (0x4D) is repeated into R, G and B under alpha 0xFF.
    EXPECT_EQ(g->GetBits()[77], 0xFF4D4D4Du);

    SolidPNG(dir + "/t.png", 32, 32, 0x336699, 10);
    ASSERT_TRUE(OpjCompress(dir + "/t.png", dir + "/t.jp2"));
    Picture t(ImageLib::GetImage(dir + "/t.jp2", false));
    ASSERT_NE(t, nullptr);
    // The source alpha of 10 is dropped; the pixel is opaque.
    EXPECT_EQ(t->GetBits()[0], 0xFF336699u);
}

TEST(JPEG2000Reader, DamagedDataIsRefused)
{
    const std::string dir = gmtest::MakeTempDir("j2kbad");
    std::string ppm = "P6\n32 32\n255\n" + std::string(32 * 32 * 3, 'x');
    ASSERT_TRUE(gmtest::WriteFile(dir + "/in.ppm", ppm));
    ASSERT_TRUE(OpjCompress(dir + "/in.ppm", dir + "/a.j2k"));
    const std::string bytes = gmtest::ReadFile(dir + "/a.j2k");
    // Cuts at 0, 3 and 40 bytes and at half the file are each refused, as is a PPM saved under a
    // .j2k name.
    for (size_t keep : {size_t(0), size_t(3), size_t(40), bytes.size() / 2})
    {
        ASSERT_TRUE(gmtest::WriteFile(dir + "/cut.j2k", bytes.substr(0, keep)));
        EXPECT_EQ(ImageLib::GetImage(dir + "/cut.j2k", false), nullptr) << keep;
    }
    ASSERT_TRUE(gmtest::WriteFile(dir + "/png.j2k", gmtest::ReadFile(dir + "/in.ppm")));
    EXPECT_EQ(ImageLib::GetImage(dir + "/png.j2k", false), nullptr);
}

// A code stream header: start marker and SIZ segment with the given image and tile sizes, 3 components.
std::string CodeStreamHeader(uint32_t w, uint32_t h, uint32_t tw, uint32_t th)
{
    // Start-of-codestream marker FF4F, then the SIZ marker FF51. Its length 47 is 38 plus 3 bytes
    // for each of the 3 components.
    std::string out = "\xFF\x4F\xFF\x51";
    auto put = [&out](uint32_t v, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // Capabilities 0, image size, image offset 0, tile size, tile offset 0, then the component
    // count.
    put(47, 2);
    put(0, 2);
    put(w, 4);
    put(h, 4);
    put(0, 4);
    put(0, 4);
    put(tw, 4);
    put(th, 4);
    put(0, 4);
    put(0, 4);
    put(3, 2);
    // Each component: Ssiz 7 (8-bit unsigned) and sampling 1×1.
    for (int c = 0; c < 3; ++c)
        out += std::string("\x07\x01\x01", 3);
    // 200 zero bytes follow the header, with no tile data.
    return out + std::string(200, '\0');
}

TEST(JPEG2000Reader, OversizedPicturesAndTileCountsAreRefusedBeforeDecoding)
{
    const std::string dir = gmtest::MakeTempDir("j2ksize");
    const struct
    {
        uint32_t mW, mH, mTW, mTH;
    } cases[] = {
        {131078, 1, 6, 5}, {16385, 1, 64, 64}, {8192, 4096, 512, 512}, {800, 600, 1, 1}, {800, 600, 0, 0}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(gmtest::WriteFile(dir + "/big.j2k", CodeStreamHeader(c.mW, c.mH, c.mTW, c.mTH)));
        EXPECT_EQ(ImageLib::GetImage(dir + "/big.j2k", false), nullptr) << c.mW << " x " << c.mH;
    }
}

TEST(RecordArchive, ReportsFailureWithoutData)
{
    const std::string dir = gmtest::MakeTempDir("sfop");
    ASSERT_TRUE(gmtest::WriteFile(dir + "/arch", std::string(64, 'z')));
    ImageLib::SFOperator op(std::fopen((dir + "/arch").c_str(), "rb"),
                            {{"Images/Face.png", 10, 30, 4}, {"images/far.png", 100, 100, 20}});
    std::vector<uint8_t> data = {1};
    // The record is found and its bytes read, but no data comes of it: failure, not success.
    EXPECT_FALSE(op.GetBinaryByName(data, "images\\FACE.png"));
    EXPECT_TRUE(data.empty());
    // A record reaching past the end of the file is a read error.
    EXPECT_FALSE(op.GetBinaryByName(data, "images/far.png"));
    EXPECT_EQ(op.GetLastError(), "Error reading data");
    // ImageLib::archBase is still null after both calls.
    EXPECT_EQ(ImageLib::archBase, nullptr);
}
