// Tests of shared-picture handles and the application's image registry: shared pictures by name, clean-up,
// loading, copying, HSL colours, and walking the live images while another thread makes and frees them.
#include "graphics/SharedImageRef.h"

#include "display/DDImage.h"
#include "HeadlessApp.h"
#include "ImageLib.h"
#include "graphics/SharedImage.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace Vexa;

namespace
{
class SharedImageTest : public ::testing::Test
{
protected:
    gmtest::HeadlessApp mApp;

    // Writes a w x h picture whose pixel i is base + i (or, with spread, opaque channels that differ by at
    // least 17 between neighbours) and returns its path.
    std::string WritePicture(const std::string& dir, const std::string& name, int w, int h, uint32_t base,
                             bool spread = false)
    {
        ImageLib::Image picture;
        picture.mWidth = w;
        picture.mHeight = h;
        picture.mBits = new uint32_t[w * h];
        for (int i = 0; i < w * h; ++i)
            picture.mBits[i] =
                spread ? 0xFF000000u | ((i * 17) & 0xFF) << 16 | ((i * 29) & 0xFF) << 8 | ((i * 53) & 0xFF)
                       : base + static_cast<uint32_t>(i);
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(ImageLib::WritePNGImage(path, &picture));
        return path;
    }
};
} // namespace

TEST_F(SharedImageTest, HandlesCountReferencesAndFlagTheLastRelease)
{
    SharedImage record;
    record.mImage = new DDImage(mApp.mDDInterface);
    {
        SharedImageRef a(&record);
        {
            SharedImageRef b(a);
            EXPECT_EQ(record.mRefCount, 2);
        }
        EXPECT_EQ(record.mRefCount, 1);
        EXPECT_FALSE(mApp.mCleanupSharedImages);
        EXPECT_EQ(static_cast<DDImage*>(a), record.mImage);
    }
    EXPECT_EQ(record.mRefCount, 0);
    EXPECT_TRUE(mApp.mCleanupSharedImages);
    EXPECT_NE(record.mImage, nullptr);
    delete record.mImage;
}

TEST_F(SharedImageTest, UnsharedImagesConvertAndCopyAsTheContractSays)
{
    MemoryImage* image = new MemoryImage();
    SharedImageRef a;
    a = image;
    EXPECT_EQ(static_cast<MemoryImage*>(a), image);
    EXPECT_EQ(static_cast<Image*>(a), image);
    EXPECT_EQ(static_cast<DDImage*>(a), nullptr);
    SharedImageRef copied(a);
    EXPECT_EQ(static_cast<MemoryImage*>(copied), image);
    SharedImageRef assigned;
    assigned = a;
    EXPECT_EQ(static_cast<MemoryImage*>(assigned), nullptr);
    delete image;

    // An owning handle deletes its image when released, reassigned or destroyed (ASan reports a leak
    // otherwise).
    SharedImageRef owner;
    owner.mOwnsUnshared = true;
    owner = new MemoryImage();
    owner = new MemoryImage();
    owner.Release();
    EXPECT_TRUE(owner.mOwnsUnshared);
    owner = new MemoryImage();
}

TEST_F(SharedImageTest, SharedPicturesByNameAndCleanUp)
{
    const std::string dir = gmtest::MakeTempDir("shared");
    const std::string path = WritePicture(dir, "face.png", 3, 2, 0xFF000010);
    bool isNew = false;
    SharedImageRef a = mApp.GetSharedImage(path, "", &isNew);
    EXPECT_TRUE(isNew);
    DDImage* image = a;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetBits()[5], 0xFF000015u);

    // Letter case does not matter; the second request loads nothing and reports an old record.
    std::string upper = path;
    upper.replace(upper.size() - 8, 8, "FACE.PNG");
    SharedImageRef b = mApp.GetSharedImage(upper, "", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(static_cast<DDImage*>(b), image);
    EXPECT_EQ(a.mSharedImage->mRefCount, 2);

    // Released and asked for again before the clean-up: the same record survives.
    a.Release();
    b.Release();
    EXPECT_TRUE(mApp.mCleanupSharedImages);
    SharedImageRef c = mApp.GetSharedImage(path, "", &isNew);
    EXPECT_FALSE(isNew);
    mApp.CleanSharedImages();
    EXPECT_EQ(static_cast<DDImage*>(c), image);
    EXPECT_EQ(mApp.mSharedImageMap.size(), 1u);

    c.Release();
    mApp.CleanSharedImages();
    EXPECT_TRUE(mApp.mSharedImageMap.empty());
    EXPECT_FALSE(mApp.mCleanupSharedImages);

    // A missing file keeps a record without a picture; a name starting with '!' gets an empty picture.
    SharedImageRef missing = mApp.GetSharedImage(dir + "/none.png", "v");
    EXPECT_EQ(static_cast<DDImage*>(missing), nullptr);
    SharedImageRef blank = mApp.GetSharedImage("!canvas", "");
    ASSERT_NE(static_cast<DDImage*>(blank), nullptr);
    EXPECT_EQ(static_cast<DDImage*>(blank)->GetWidth(), 0);
    missing.Release();
    blank.Release();
    mApp.CleanSharedImages();
}

TEST_F(SharedImageTest, SecondRequestWaitsForThePictureTheFirstIsLoading)
{
    // Both threads ask for the same name at the same moment, round after round; the one that made the
    // record loads the file outside the map's lock, and the other must still get the picture, not null.
    const std::string dir = gmtest::MakeTempDir("shared-race");
    const std::string path = WritePicture(dir, "race.png", 40, 30, 0xFF000000, true);
    constexpr int kRounds = 200;
    std::barrier start(2);
    std::vector<SharedImageRef> refs[2];
    auto requester = [&](int side)
    {
        for (int round = 0; round < kRounds; ++round)
        {
            start.arrive_and_wait();
            refs[side].push_back(mApp.GetSharedImage(path, std::to_string(round)));
        }
    };
    std::thread other(requester, 1);
    requester(0);
    other.join();
    int nulls = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        DDImage* mine = refs[0][round];
        DDImage* theirs = refs[1][round];
        nulls += (mine == nullptr) + (theirs == nullptr);
        EXPECT_EQ(mine, theirs) << round;
    }
    EXPECT_EQ(nulls, 0) << "of " << 2 * kRounds << " requests";
    refs[0].clear();
    refs[1].clear();
    mApp.CleanSharedImages();
    EXPECT_TRUE(mApp.mSharedImageMap.empty());
}

TEST_F(SharedImageTest, GetImageCopyImageAndHSL)
{
    const std::string dir = gmtest::MakeTempDir("registry");
    const std::string path = WritePicture(dir, "big.png", 20, 20, 0, true);
    EXPECT_EQ(mApp.GetImage(dir + "/missing.png"), nullptr);
    DDImage* image = mApp.GetImage(path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mFilePath, path);
    image->mNumCols = 2;
    DDImage* copy = mApp.CopyImage(image, TRect<int>(5, 5, 10, 10));
    EXPECT_EQ(copy->GetWidth(), 10);
    // The blend into the new image may round a channel down by one.
    auto near = [](uint32_t a, uint32_t b)
    {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1)
                return false;
        return true;
    };
    EXPECT_TRUE(near(copy->GetBits()[0], image->GetBits()[5 * 20 + 5]));
    EXPECT_TRUE(near(copy->GetBits()[9 * 10 + 9], image->GetBits()[14 * 20 + 14]));
    EXPECT_EQ(copy->mNumCols, 2);
    delete copy;
    delete image;

    struct
    {
        int h, s, l;
        uint32_t rgb;
    } cases[] = {{0, 0, 128, 0xFF808080},
                 {0, 255, 128, 0xFFFF0101},
                 {43, 255, 128, 0xFFF9FF01},
                 {256, 255, 128, 0xFFFF0101}};
    for (const auto& c : cases)
        EXPECT_EQ(mApp.HSLToRGB(c.h, c.s, c.l), c.rgb) << c.h << "," << c.s << "," << c.l;
}

TEST_F(SharedImageTest, WalkingLiveImagesHoldsTheDisplayLock)
{
    // The loading thread keeps replacing images while the main thread walks the set; without the lock the
    // walk reads freed tree nodes.
    std::atomic<bool> stop{false};
    std::atomic<int> replaced{0};
    std::thread loader(
        [&stop, &replaced]
        {
            std::vector<MemoryImage*> live(64, nullptr);
            for (size_t i = 0; !stop; i = (i * 7 + 3) % live.size())
            {
                delete live[i];
                live[i] = new MemoryImage();
                ++replaced;
            }
            for (MemoryImage* image : live)
                delete image;
        });
    while (replaced < 20000)
    {
        mApp.ReInitImages();
        mApp.DeleteNativeImageData();
    }
    mApp.DeleteExtraImageData();
    stop = true;
    loader.join();
}
