// Tests of batches of picture loads: within a batch each file is read once and every request gets its own
// image of the same pixels; outside a batch every request reads the file.
#include "app/ImageLoadBatch.h"

#include "HeadlessApp.h"
#include "ImageLib.h"
#include "TestEnvironment.h"
#include "display/DDImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Vexa;

namespace
{
class ImageLoadBatchTest : public ::testing::Test
{
protected:
    void SetUp() override { mPath = gmtest::MakeTempDir("batch") + "/picture.png"; }

    // A 3 x 2 picture with a transparent and a half-transparent pixel.
    void WritePicture()
    {
        ImageLib::Image picture;
        picture.mWidth = 3;
        picture.mHeight = 2;
        picture.mBits =
            new uint32_t[6]{0xFF102030u, 0x00000000u, 0x80405060u, 0xFF708090u, 0xFFA0B0C0u, 0xFFD0E0F0u};
        ASSERT_TRUE(ImageLib::WritePNGImage(mPath, &picture));
    }

    static std::vector<uint32_t> Pixels(DDImage* image)
    {
        const uint32_t* bits = image->GetBits();
        return std::vector<uint32_t>(bits, bits + image->mWidth * image->mHeight);
    }

    gmtest::HeadlessApp mApp;
    std::string mPath;
};
} // namespace

TEST_F(ImageLoadBatchTest, ReadsEachFileOnceAndGivesEveryRequestItsOwnImage)
{
    WritePicture();
    std::unique_ptr<DDImage> unbatched(mApp.GetImage(mPath, true));
    ASSERT_NE(unbatched, nullptr);
    {
        ImageLoadBatch batch;
        EXPECT_EQ(ImageLoadBatch::Current(), &batch);
        std::unique_ptr<DDImage> first(mApp.GetImage(mPath, true));
        ASSERT_NE(first, nullptr);
        // The file is gone: the batch still has it.
        ASSERT_EQ(std::remove(mPath.c_str()), 0);
        std::unique_ptr<DDImage> second(mApp.GetImage(mPath, true));
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first.get(), second.get());
        for (DDImage* image : {first.get(), second.get()})
        {
            EXPECT_EQ(Pixels(image), Pixels(unbatched.get()));
            EXPECT_EQ(image->mFilePath, mPath);
            EXPECT_TRUE(image->mHasTransparency);
            EXPECT_TRUE(image->mHasPartialAlpha);
        }
        // Changing one image leaves the next request's pixels as the file had them.
        first->GetBits()[0] = 0xFFFFFFFFu;
        first->BitsChanged();
        std::unique_ptr<DDImage> third(mApp.GetImage(mPath, false));
        EXPECT_EQ(Pixels(third.get()), Pixels(unbatched.get()));
        EXPECT_EQ(batch.Image(mPath), batch.Image(mPath));

        // A name that did not load fails again, even once its file exists.
        const std::string later = mPath + ".later.png";
        EXPECT_EQ(mApp.GetImage(later, true), nullptr);
        {
            ImageLoadBatch inner;
            EXPECT_EQ(ImageLoadBatch::Current(), &batch);
        }
        EXPECT_EQ(ImageLoadBatch::Current(), &batch);
        WritePicture();
        ASSERT_EQ(std::rename(mPath.c_str(), later.c_str()), 0);
        EXPECT_EQ(mApp.GetImage(later, true), nullptr);
        ASSERT_EQ(std::remove(later.c_str()), 0);
    }
    EXPECT_EQ(ImageLoadBatch::Current(), nullptr);
    // Outside the batch the file is read again, and it is gone.
    EXPECT_EQ(mApp.GetImage(mPath, true), nullptr);
}
