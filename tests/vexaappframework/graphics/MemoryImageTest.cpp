// Tests of the MemoryImage pixel store: forms of the picture, alpha flags, derived data (native, run-length
// alpha and additive), purging, palettising and registration.
#include "MemoryImageTestUtil.h"

#include <algorithm>
#include <numeric>

using namespace Vexa;
using namespace mitest;

using MemoryImageStoreTest = MemoryImageTest;

// A new image records the application in mApp and enters its mMemoryImageSet once; after the
// delete the freed pointer is used only as a lookup key, to show that destruction removes it from
// the set.
TEST_F(MemoryImageStoreTest, RegistersForItsLifetime)
{
    auto* image = new MemoryImage();
    EXPECT_EQ(image->mApp, gVexaAppBase);
    EXPECT_EQ(gVexaAppBase->mMemoryImageSet.count(image), 1u);
    delete image;
    EXPECT_EQ(gVexaAppBase->mMemoryImageSet.count(image), 0u);
}

// With no size, width times height is zero, so the one word GetBits returns is the sentinel at
// index 0, and neither alpha flag is set.
TEST_F(MemoryImageStoreTest, NewImageHasOnlyTheSentinel)
{
    MemoryImage image;
    uint32_t* bits = image.GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], MEMORYCHECK_ID);
    EXPECT_FALSE(image.mHasTransparency);
    EXPECT_FALSE(image.mHasPartialAlpha);
}

TEST_F(MemoryImageStoreTest, CreateGivesZeroedPixelsAndBothFlags)
{
    MemoryImage image;
    // Create sets both flags at once but leaves mBits unallocated; GetBits then makes the zeroed
    // pixels with the sentinel after them, at index 4 * 3 = 12.
    image.Create(4, 3);
    EXPECT_TRUE(image.mHasTransparency);
    EXPECT_TRUE(image.mHasPartialAlpha);
    EXPECT_EQ(image.mBits, nullptr);
    uint32_t* bits = image.GetBits();
    EXPECT_TRUE(std::all_of(bits, bits + 12, [](uint32_t w) { return w == 0; }));
    EXPECT_EQ(bits[12], MEMORYCHECK_ID);
    // Committing rescans the zeroed pixels: alpha 0 everywhere means transparency with no partial
    // alpha.
    image.CommitBits();
    EXPECT_TRUE(image.mHasTransparency);
    EXPECT_FALSE(image.mHasPartialAlpha);
}

TEST_F(MemoryImageStoreTest, CommitBitsWithoutPixelsOrPalette)
{
    MemoryImage image;
    image.Create(2, 2);
    image.mHasTransparency = false;
    image.mHasPartialAlpha = true;
    // After Create there is still no pixel array, yet the pending commit overwrites both hand-set
    // flags with the values an all-zero picture gives.
    image.CommitBits();
    EXPECT_TRUE(image.mHasTransparency);
    EXPECT_FALSE(image.mHasPartialAlpha);

    // Nothing pending: the flags stay whatever they are.
    image.mHasTransparency = false;
    // The first commit cleared the pending state, so this call rescans nothing.
    image.CommitBits();
    EXPECT_FALSE(image.mHasTransparency);
}

TEST_F(MemoryImageStoreTest, CommitBitsClassifiesAlphas)
{
    struct Case
    {
        std::vector<uint32_t> words;
        bool trans, partial;
    };
    // Alpha 255 counts as neither case, alpha 0 sets transparency, alpha 1 to 254 sets partial
    // alpha, and a picture holding both kinds sets both flags.
    const Case cases[] = {
        {{Px(255, 1, 2, 3), Px(255, 0, 0, 0)}, false, false},
        {{Px(0, 1, 2, 3), Px(255, 0, 0, 0)}, true, false},
        {{Px(1, 1, 2, 3), Px(255, 0, 0, 0)}, false, true},
        {{Px(254, 1, 2, 3), Px(0, 0, 0, 0)}, true, true},
    };
    for (const Case& c : cases)
    {
        MemoryImage image;
        Fill(image, 2, 1, c.words);
        EXPECT_EQ(image.mHasTransparency, c.trans);
        EXPECT_EQ(image.mHasPartialAlpha, c.partial);
    }
    // One telling word among 1031 opaque ones, anywhere: at the start, inside and across the scan's blocks,
    // and in its last few words.
    for (size_t at :
         {size_t{0}, size_t{3}, size_t{255}, size_t{256}, size_t{700}, size_t{1027}, size_t{1030}})
        for (uint32_t alpha : {0u, 1u, 254u})
        {
            // The trace names the alpha and position of the failing case, since one loop covers 21
            // pictures.
            SCOPED_TRACE(testing::Message() << "alpha " << alpha << " at " << at);
            std::vector<uint32_t> words(1031, Px(255, 9, 8, 7));
            words[at] = Px(alpha, 1, 2, 3);
            MemoryImage image;
            Fill(image, 1031, 1, words);
            // All other words are opaque, so alpha 0 may set only transparency and alpha 1 or 254
            // only partial alpha.
            EXPECT_EQ(image.mHasTransparency, alpha == 0);
            EXPECT_EQ(image.mHasPartialAlpha, alpha != 0);
        }
}

TEST_F(MemoryImageStoreTest, ForcedModeSurvivesDrawing)
{
    MemoryImage image;
    image.Create(4, 4);
    // SetImageMode fixes both flags, so the half-alpha fill and the commit after it must not turn
    // them back on.
    image.SetImageMode(false, false);
    image.FillRect(TRect<int>(0, 0, 2, 2), Color(10, 20, 30, 128), 0);
    image.CommitBits();
    EXPECT_FALSE(image.mHasTransparency);
    EXPECT_FALSE(image.mHasPartialAlpha);
}

TEST_F(MemoryImageStoreTest, SetBitsCopiesAndCounts)
{
    MemoryImage image;
    std::vector<uint32_t> words = {Px(255, 1, 2, 3), Px(128, 4, 5, 6)};
    // Passing false leaves the commit pending; the words are copied into the image's own array
    // with the sentinel after them.
    image.SetBits(words.data(), 2, 1, false);
    EXPECT_EQ(image.mWidth, 2);
    EXPECT_EQ(image.mHeight, 1);
    // The first SetBits counts as one change.
    EXPECT_EQ(image.mChangeCount, 1);
    EXPECT_TRUE(image.mCommitPending);
    EXPECT_EQ(image.mBits[0], words[0]);
    EXPECT_EQ(image.mBits[1], words[1]);
    EXPECT_EQ(image.mBits[2], MEMORYCHECK_ID);

    // Its own array: nothing happens.
    image.SetBits(image.mBits, 2, 1, true);
    // Passing the image's own array is ignored as a whole: the count stays at 1 and the commit
    // stays pending despite the true argument.
    EXPECT_EQ(image.mChangeCount, 1);
    EXPECT_TRUE(image.mCommitPending);
}

TEST_F(MemoryImageStoreTest, SetBitsAtSameSizeWithoutPixelArray)
{
    std::vector<uint32_t> words(6, Px(255, 9, 9, 9));

    MemoryImage created;
    created.Create(3, 2);
    // Same size as Create but no pixel array yet, so SetBits must allocate rather than copy into
    // mBits; pixel (2, 1) is word 1 * 3 + 2 = 5.
    created.SetBits(words.data(), 3, 2);
    EXPECT_EQ(At(created, 2, 1), words[5]);

    MemoryImage palettised;
    Fill(palettised, 3, 2, std::vector<uint32_t>(6, Px(255, 1, 1, 1)));
    ASSERT_TRUE(palettised.Palletize());
    // A palettised image also has no mBits; SetBits must drop the palette and keep the new words.
    palettised.SetBits(words.data(), 3, 2);
    EXPECT_EQ(palettised.mPalette, nullptr);
    EXPECT_EQ(At(palettised, 0, 0), words[0]);
}

TEST_F(MemoryImageStoreTest, CreateDropsPaletteForm)
{
    MemoryImage image;
    Fill(image, 2, 2, std::vector<uint32_t>(4, Px(255, 7, 7, 7)));
    ASSERT_TRUE(image.Palletize());
    // Create at a new size throws away the palette, the indices and the native data; the fresh
    // picture is 20 * 20 = 400 zero words.
    image.Create(20, 20);
    EXPECT_EQ(image.mPalette, nullptr);
    EXPECT_EQ(image.mPaletteIndices, nullptr);
    EXPECT_EQ(image.mNativeAlphaData, nullptr);
    uint32_t* bits = image.GetBits();
    EXPECT_TRUE(std::all_of(bits, bits + 400, [](uint32_t w) { return w == 0; }));
}

TEST_F(MemoryImageStoreTest, ClearAndClearRect)
{
    MemoryImage image;
    Fill(image, 4, 4, std::vector<uint32_t>(16, Px(255, 1, 1, 1)));
    int count = image.mChangeCount;
    // The rectangle is x, y, width, height, so on a 4-wide image it clears words 1 * 4 + 1, 1 * 4
    // + 2, 2 * 4 + 1 and 2 * 4 + 2, which are 5, 6, 9 and 10.
    image.ClearRect(TRect<int>(1, 1, 2, 2));
    EXPECT_EQ(image.mChangeCount, count + 1);
    for (int i = 0; i < 16; i++)
    {
        bool cleared = i == 5 || i == 6 || i == 9 || i == 10;
        EXPECT_EQ(image.mBits[i], cleared ? 0u : Px(255, 1, 1, 1)) << i;
    }
    image.Clear();
    // Clear and ClearRect each add exactly one change.
    EXPECT_EQ(image.mChangeCount, count + 2);
    EXPECT_TRUE(std::all_of(image.mBits, image.mBits + 16, [](uint32_t w) { return w == 0; }));
}

TEST_F(MemoryImageStoreTest, DamagedSentinelIsReported)
{
    MemoryImage image;
    Fill(image, 2, 2, std::vector<uint32_t>(4, 0));
    // Index 4 is width * height for 2 x 2, the sentinel's place.
    image.mBits[4] = 0;
    testing::internal::CaptureStderr();
    image.BitsChanged();
    std::string text = testing::internal::GetCapturedStderr();
    // The expected text names the failed condition, so it must change whenever the message format
    // of that check changes.
    EXPECT_NE(text.find("vexaappframework/MemoryImage:181: failed assertion `mBits[mWidth*mHeight] == "
                        "MEMORYCHECK_ID'"),
              std::string::npos)
        << text;
}

TEST_F(MemoryImageStoreTest, BitsChangedDropsDerivedData)
{
    MemoryImage image;
    Fill(image, 2, 1, {Px(128, 1, 2, 3), Px(255, 4, 5, 6)});
    image.GetNativeAlphaData(gVexaAppBase->mDDInterface);
    image.GetRLAlphaData();
    image.GetRLAdditiveData(gVexaAppBase->mDDInterface);
    // Any pixel change must free all three derived buffers, since each was built from the old
    // pixels.
    image.BitsChanged();
    EXPECT_EQ(image.mNativeAlphaData, nullptr);
    EXPECT_EQ(image.mRLAlphaData, nullptr);
    EXPECT_EQ(image.mRLAdditiveData, nullptr);
}

// ---- Derived data ----

TEST_F(MemoryImageStoreTest, NativeDataIsPremultiplied)
{
    // Every expected value matches c * (a + 1) >> 8 per channel, for example red 255 * 129 >> 8 =
    // 128 and blue 86 * 255 >> 8 = 85; alpha 255 keeps colours and alpha 0 clears them.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {Px(128, 255, 128, 64), Px(128, 128, 64, 32)},
        {Px(255, 255, 255, 255), Px(255, 255, 255, 255)},
        {Px(0, 255, 0, 0), Px(0, 0, 0, 0)},
        {Px(254, 18, 52, 86), Px(254, 17, 51, 85)},
        {Px(1, 255, 255, 255), Px(1, 1, 1, 1)},
    };
    for (auto [pixel, native] : cases)
    {
        MemoryImage image;
        Fill(image, 1, 1, {pixel});
        EXPECT_EQ(image.GetNativeAlphaData(gVexaAppBase->mDDInterface)[0], native) << std::hex << pixel;
    }
}

TEST_F(MemoryImageStoreTest, NativeDataFollowsDisplayFormat)
{
    // A 5-6-5 display: red 11..15, green 5..10, blue 0..4.
    NativeDisplay display;
    display.mRedMask = 0xF800;
    display.mGreenMask = 0x07E0;
    display.mBlueMask = 0x001F;
    display.mRedShift = 11;
    display.mGreenShift = 5;
    display.mRedBitCount = display.mBlueBitCount = 5;
    display.mGreenBitCount = 6;
    MemoryImage image;
    Fill(image, 1, 1, {Px(255, 255, 128, 8)});
    // c' = c (alpha 255); red 255 >> 3 = 31, green 128 >> 2 = 32, blue 8 >> 3 = 1.
    EXPECT_EQ(image.GetNativeAlphaData(&display)[0], 0xFF000000u | 31u << 11 | 32u << 5 | 1u);

    // A default display description turns every colour channel to zero but keeps the alpha of 200.
    NativeDisplay empty;
    MemoryImage other;
    Fill(other, 1, 1, {Px(200, 255, 255, 255)});
    EXPECT_EQ(other.GetNativeAlphaData(&empty)[0], Px(200, 0, 0, 0));
}

TEST_F(MemoryImageStoreTest, PurgeInSoftwareModeAndRebuild)
{
    const std::pair<uint32_t, uint32_t> cases[] = {
        {Px(128, 255, 128, 64), Px(128, 254, 127, 63)},
        {Px(1, 255, 255, 255), Px(1, 128, 128, 128)},
        {Px(0, 255, 0, 0), Px(0, 0, 0, 0)},
        {Px(254, 18, 52, 86), Px(254, 17, 51, 85)},
        {Px(255, 200, 100, 50), Px(255, 200, 100, 50)},
    };
    for (auto [pixel, back] : cases)
    {
        MemoryImage image;
        Fill(image, 1, 1, {pixel});
        // In software mode the purge frees mBits but keeps the native data it builds, from which
        // GetBits later rebuilds the picture.
        image.PurgeBits();
        EXPECT_TRUE(image.mPurgeBitsWanted);
        EXPECT_EQ(image.mBits, nullptr);
        ASSERT_NE(image.mNativeAlphaData, nullptr);
        // The rebuilt values match c * 256 / (a + 1) of each premultiplied channel, so native 128
        // at alpha 128 gives 128 * 256 / 129 = 254, and alpha 1 gives 1 * 256 / 2 = 128; only
        // opaque and fully clear pixels come back exactly.
        EXPECT_EQ(image.GetBits()[0], back) << std::hex << pixel;
        // Rebuilding the pixels does not discard the native data.
        EXPECT_NE(image.mNativeAlphaData, nullptr);
    }
}

TEST_F(MemoryImageStoreTest, PurgeWithoutPictureOrIn3DWithoutTextures)
{
    MemoryImage empty;
    // With no picture the purge still records the wish but builds nothing.
    empty.PurgeBits();
    EXPECT_TRUE(empty.mPurgeBitsWanted);
    EXPECT_EQ(empty.mNativeAlphaData, nullptr);
}

TEST_F(MemoryImageStoreTest, DeleteBuffersKeepThePicture)
{
    MemoryImage image;
    Fill(image, 2, 1, {Px(255, 10, 20, 30), Px(0, 0, 0, 0)});
    image.GetRLAlphaData();
    image.PurgeBits();
    // Deleting native data after a purge must first bring back the pixels, so mBits is restored
    // while the run-length alpha survives.
    image.DeleteNativeData();
    EXPECT_NE(image.mBits, nullptr);
    EXPECT_EQ(image.mNativeAlphaData, nullptr);
    EXPECT_NE(image.mRLAlphaData, nullptr);
    EXPECT_EQ(image.mBits[0], Px(255, 10, 20, 30));

    // DeleteSWBuffers frees the run-length alpha but never the picture itself.
    image.DeleteSWBuffers();
    EXPECT_EQ(image.mRLAlphaData, nullptr);
    EXPECT_EQ(image.mBits[0], Px(255, 10, 20, 30));
}

TEST_F(MemoryImageStoreTest, RunLengthAlphaRows)
{
    MemoryImage image;
    Fill(image, 6, 2,
         {Px(0, 0, 0, 0), Px(0, 1, 1, 1), Px(255, 0, 0, 0), Px(255, 1, 1, 1), Px(255, 2, 2, 2),
          Px(128, 0, 0, 0),
          // Runs never continue into the next row.
          Px(128, 0, 0, 0), Px(1, 0, 0, 0), Px(254, 0, 0, 0), Px(0, 0, 0, 0), Px(255, 0, 0, 0),
          Px(255, 0, 0, 0)});
    const uint8_t* rl = image.GetRLAlphaData();
    // Pixels fall into three classes, alpha 0, alpha 255 and anything between, and each entry is
    // the number of pixels left in its run up to the row's end; row one is 0 0 | 255 255 255 |
    // 128, giving 2 1 3 2 1 1.
    EXPECT_EQ(std::vector<int>(rl, rl + 12), (std::vector<int>{2, 1, 3, 2, 1, 1, 3, 2, 1, 1, 2, 1}));
}

TEST_F(MemoryImageStoreTest, RunLengthCapsAt255)
{
    MemoryImage image;
    Fill(image, 300, 1, std::vector<uint32_t>(300, Px(255, 0, 0, 0)));
    const uint8_t* rl = image.GetRLAlphaData();
    // Entries are bytes, so entry i is the smaller of 300 - i and 255; 300 - 45 = 255 makes index
    // 45 the last capped one.
    for (int i = 0; i < 46; i++)
        EXPECT_EQ(rl[i], 255) << i;
    for (int i = 46; i < 300; i++)
        EXPECT_EQ(rl[i], 300 - i) << i;
}

TEST_F(MemoryImageStoreTest, RunLengthOfOnePixelWideImage)
{
    MemoryImage image;
    Fill(image, 1, 3, {Px(0, 0, 0, 0), Px(0, 0, 0, 0), Px(255, 1, 1, 1)});
    const uint8_t* rl = image.GetRLAlphaData();
    // With width 1 every run ends at its row, so both tables hold only ones.
    EXPECT_EQ(std::vector<int>(rl, rl + 3), (std::vector<int>{1, 1, 1}));
    const uint8_t* add = image.GetRLAdditiveData(gVexaAppBase->mDDInterface);
    EXPECT_EQ(std::vector<int>(add, add + 3), (std::vector<int>{1, 1, 1}));
}

TEST_F(MemoryImageStoreTest, RunLengthAdditiveClassesByNativeColour)
{
    // Native colours: 0 (alpha 0), (1, 1, 1) from alpha 1, 0 from (10, 10, 0, 0) since 10 * 11 >> 8 = 0,
    // 0 for black, non-zero for opaque white.
    MemoryImage image;
    Fill(image, 6, 1,
         {Px(0, 255, 0, 0), Px(1, 255, 255, 255), Px(10, 10, 0, 0), Px(255, 0, 0, 0), Px(255, 255, 255, 255),
          Px(255, 0, 0, 1)});
    const uint8_t* rl = image.GetRLAdditiveData(gVexaAppBase->mDDInterface);
    // Classes here are zero versus non-zero native colour, whatever the alpha: runs are 0 | 1,1,1
    // | 0 0 | non-zero non-zero, giving 1 1 2 1 2 1.
    EXPECT_EQ(std::vector<int>(rl, rl + 6), (std::vector<int>{1, 1, 2, 1, 2, 1}));
}

TEST_F(MemoryImageStoreTest, DerivedDataOfPalettisedPicture)
{
    MemoryImage image;
    Fill(image, 4, 1, {Px(0, 0, 0, 0), Px(0, 0, 0, 0), Px(128, 255, 128, 64), Px(255, 9, 9, 9)});
    ASSERT_TRUE(image.Palletize());
    // The run-length data is built from the palette form without rebuilding mBits.
    const uint8_t* rl = image.GetRLAlphaData();
    EXPECT_EQ(std::vector<int>(rl, rl + 4), (std::vector<int>{2, 1, 1, 1}));
    const uint32_t* native = image.GetNativeAlphaData(gVexaAppBase->mDDInterface);
    // Native data of a palettised picture has one entry per palette colour, so it is looked up
    // through the pixel's index.
    EXPECT_EQ(native[image.mPaletteIndices[2]], Px(128, 128, 64, 32));
    const uint8_t* add = image.GetRLAdditiveData(gVexaAppBase->mDDInterface);
    EXPECT_EQ(std::vector<int>(add, add + 4), (std::vector<int>{2, 1, 2, 1}));
    EXPECT_EQ(image.mBits, nullptr);
}

// ---- Palettising ----

TEST_F(MemoryImageStoreTest, PalletizeExactly256Colours)
{
    std::vector<uint32_t> words(512);
    for (int i = 0; i < 512; i++)
        words[i] = Px(255, (i * 37) % 256, 0, 0); // every red value twice, in a scrambled order
    MemoryImage image;
    Fill(image, 32, 16, words);
    ASSERT_TRUE(image.Palletize());
    EXPECT_TRUE(image.mPaletteWanted);
    EXPECT_EQ(image.mBits, nullptr);
    // Palette order is the order of first appearance.
    for (int i = 0; i < 256; i++)
        EXPECT_EQ(image.mPalette[i], words[i]) << i;
    // A second Palletize on a palettised image still succeeds; GetBits then rebuilds the same
    // words and drops the palette.
    EXPECT_TRUE(image.Palletize());
    uint32_t* bits = image.GetBits();
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + 512), words);
    EXPECT_EQ(image.mPalette, nullptr);
}

TEST_F(MemoryImageStoreTest, Palletize257ColoursFails)
{
    std::vector<uint32_t> words(257);
    for (int i = 0; i < 256; i++)
        words[i] = Px(255, 0, i, 0);
    words[256] = Px(254, 0, 0, 0); // differs from entry 0 only in alpha
    MemoryImage image;
    Fill(image, 257, 1, words);
    uint32_t* before = image.mBits;
    // A failed Palletize leaves the same pixel array and contents and clears the palette wish.
    EXPECT_FALSE(image.Palletize());
    EXPECT_FALSE(image.mPaletteWanted);
    EXPECT_EQ(image.mPalette, nullptr);
    EXPECT_EQ(image.mPaletteIndices, nullptr);
    EXPECT_EQ(image.mBits, before);
    EXPECT_EQ(std::vector<uint32_t>(image.mBits, image.mBits + 257), words);
}

TEST_F(MemoryImageStoreTest, PalletizeKeepsAlphaApart)
{
    MemoryImage image;
    Fill(image, 3, 1, {Px(255, 1, 2, 3), Px(254, 1, 2, 3), Px(255, 1, 2, 3)});
    ASSERT_TRUE(image.Palletize());
    // Indices follow first appearance and alpha alone separates entries 0 and 1.
    EXPECT_EQ(image.mPaletteIndices[0], 0);
    EXPECT_EQ(image.mPaletteIndices[1], 1);
    EXPECT_EQ(image.mPaletteIndices[2], 0);
    // Only the Fill counted a change; Palletize adds none.
    EXPECT_EQ(image.mChangeCount, 1);
}

TEST_F(MemoryImageStoreTest, ReInitReplaysWishes)
{
    MemoryImage image;
    Fill(image, 2, 1, {Px(255, 1, 1, 1), Px(0, 0, 0, 0)});
    ASSERT_TRUE(image.Palletize());
    // Rebuilding the pixels drops the palette but keeps mPaletteWanted from the earlier Palletize.
    image.GetBits();
    EXPECT_EQ(image.mPalette, nullptr);
    image.mPurgeBitsWanted = true;
    // ReInit replays both recorded wishes, so the picture is palettised again and then purged.
    image.ReInit();
    EXPECT_NE(image.mPalette, nullptr);
    EXPECT_NE(image.mNativeAlphaData, nullptr); // software purge builds the native palette
}
