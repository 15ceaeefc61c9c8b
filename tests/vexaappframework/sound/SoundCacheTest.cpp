// Tests of the decoded-sound cache: its layout, when it is written, read, rejected and rewritten.
#include "SoundTestSupport.h"

#include "../../../tools/VorbisEncoder.h"

#include <filesystem>

namespace
{
// Fixture for the decoded-sound cache tests. It adds ways to read fixed-width fields from a cache
// file and to list what was written under the per-user folder, and it is used together with the
// base's Write, SetTime and Loaded.
class SoundCacheTest : public gmtest::SoundManagerTestBase
{
protected:
    std::string CacheFile(const std::string& name) { return mUser + "cached/" + name + ".wav"; }

    // Copies sizeof(T) bytes at offset in host byte order. A field that would run past the end
    // records a test failure and yields a zero-initialised T, so the copy never reads beyond the
    // string.
    template <class T> static T At(const std::string& bytes, size_t offset)
    {
        T value{};
        EXPECT_LE(offset + sizeof(T), bytes.size());
        if (offset + sizeof(T) <= bytes.size())
            std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return value;
    }

    // Every regular file under the per-user folder, relative to it.
    std::vector<std::string> UserFiles()
    {
        std::vector<std::string> out;
        // Paths are made relative to mUser, so a cache write shows up as "cached/sounds/esc.wav"
        // and can be compared directly with the expected lists.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mUser))
            if (entry.is_regular_file())
                out.push_back(std::filesystem::relative(entry.path(), mUser).string());
        return out;
    }

    // 700 mono frames at 22050 Hz decode to 700 × 2 = 1400 bytes. The other tone has 900 stereo
    // frames, which decode to 900 × 4 = 3600 bytes, so a re-decode is easy to tell apart.
    const std::string mTone = vorbistool::EncodeVorbis(gmtest::ToneSamples(700, 1), 1, 22050);
    const std::string mOtherTone = vorbistool::EncodeVorbis(gmtest::ToneSamples(900, 2), 2, 44100);
};

TEST_F(SoundCacheTest, DecodedOggIsCachedWithItsSourceAndScrambledData)
{
    Write("sounds/tone.ogg", mTone);
    SetTime("sounds/tone.ogg", 1700000000);
    ASSERT_TRUE(mManager->LoadSound(5, "sounds/tone"));
    const std::string samples = Loaded(5);
    ASSERT_EQ(samples.size(), 1400u);

    const std::string file = gmtest::ReadFile(CacheFile("sounds/tone"));
    const std::string source = "sounds/tone.ogg";
    const size_t n = source.size();
    const uint32_t d = 1400;
    // With n = 15 for "sounds/tone.ogg": the RIFF header is 12 bytes and fmt is 24, giving 36. The
    // "dep " chunk is 8 + 10 + n bytes, giving 54 + n. The "xor " chunk with its one key byte is 9
    // bytes, giving 63 + n. The data header is 8 bytes, giving 71 + n, and the samples follow, for
    // 1486 bytes in all.
    ASSERT_EQ(file.size(), 71 + n + d);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    // The RIFF size counts only fmt and data, as in a plain WAV: 4 + 24 + 8 + d. The "dep " and
    // "xor " chunks are left out of it.
    EXPECT_EQ(At<uint32_t>(file, 4), d + 36);
    EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(At<uint32_t>(file, 16), 16u);
    EXPECT_EQ(At<uint16_t>(file, 20), 1);
    EXPECT_EQ(At<uint16_t>(file, 22), 1);
    EXPECT_EQ(At<uint32_t>(file, 24), 22050u);
    // The byte rate is 22050 frames × block align 2.
    EXPECT_EQ(At<uint32_t>(file, 28), 44100u);
    EXPECT_EQ(At<uint16_t>(file, 32), 2);
    EXPECT_EQ(At<uint16_t>(file, 34), 16);
    EXPECT_EQ(file.substr(36, 4), "dep ");
    EXPECT_EQ(At<uint32_t>(file, 40), n + 10);
    EXPECT_EQ(At<uint16_t>(file, 44), n);
    EXPECT_EQ(file.substr(46, n), source);
    EXPECT_EQ(At<uint16_t>(file, 46 + n), 0);
    // The stored time is the source's modification time as set by SetTime, which later loads
    // compare against.
    EXPECT_EQ(At<uint32_t>(file, 48 + n), 1700000000u);
    EXPECT_EQ(file.substr(54 + n, 4), "xor ");
    EXPECT_EQ(At<uint32_t>(file, 58 + n), 1u);
    const uint8_t key = At<uint8_t>(file, 62 + n);
    EXPECT_EQ(file.substr(63 + n, 4), "data");
    EXPECT_EQ(At<uint32_t>(file, 67 + n), d);
    std::string unscrambled = file.substr(71 + n);
    for (char& c : unscrambled)
        c = static_cast<char>(c ^ key);
    EXPECT_EQ(unscrambled, samples);
    // The stored data must differ from the decode, so the samples are not written as they stand.
    EXPECT_NE(file.substr(71 + n), samples);
}

// With the one-byte source "x", every chunk after "fmt " moves by n = 1: "dep " stays at 36, "xor
// " is at 55, "data" is at 64, and the file is 71 + 1 + 4 = 76 bytes.
TEST_F(SoundCacheTest, OneBytePathPlacesTheChunks)
{
    Write("s.wav", gmtest::PcmWav("abcd", 1, 22050, 16));
    ASSERT_TRUE(mManager->LoadWAVSound(0, "s.wav"));
    ASSERT_TRUE(mManager->WriteWAV(0, mUser + "one.wav", "x"));
    const std::string file = gmtest::ReadFile(mUser + "one.wav");
    EXPECT_EQ(file.substr(36, 4), "dep ");
    EXPECT_EQ(file.substr(46, 1), "x");
    EXPECT_EQ(file.substr(55, 4), "xor ");
    EXPECT_EQ(file.substr(64, 4), "data");
    EXPECT_EQ(At<uint32_t>(file, 68), 4u);
    EXPECT_EQ(file.size(), 76u);
    // Writing fails for an empty output path, and for ids 1 and 256, where no sound has been
    // loaded.
    EXPECT_FALSE(mManager->WriteWAV(0, "", "x"));
    EXPECT_FALSE(mManager->WriteWAV(1, mUser + "none.wav", "x"));
    EXPECT_FALSE(mManager->WriteWAV(256, mUser + "none.wav", "x"));
}

TEST_F(SoundCacheTest, SecondLoadReadsTheCacheWithoutDecoding)
{
    Write("sounds/tone.ogg", mTone);
    SetTime("sounds/tone.ogg", 1600000000);
    ASSERT_TRUE(mManager->LoadSound(1, "sounds/tone"));
    const std::string decoded = Loaded(1);
    // The source can no longer be decoded, but its time is unchanged: only the cache can give the sound.
    Write("sounds/tone.ogg", "not a sound any more");
    // Restoring the same time makes the cache still match the source by time, even though its
    // content is now junk.
    SetTime("sounds/tone.ogg", 1600000000);
    ASSERT_TRUE(mManager->LoadSound(1, "sounds/tone"));
    EXPECT_EQ(Loaded(1), decoded);
}

TEST_F(SoundCacheTest, ChangedSourceIsDecodedAgainAndRecached)
{
    Write("sounds/tone.ogg", mTone);
    SetTime("sounds/tone.ogg", 1600000000);
    ASSERT_TRUE(mManager->LoadSound(1, "sounds/tone"));
    Write("sounds/tone.ogg", mOtherTone);
    // The time moves by 100 s, so the cache no longer matches. The rewritten cache holds the new
    // time at 48 + 15 and two channels at offset 22.
    SetTime("sounds/tone.ogg", 1600000100);
    ASSERT_TRUE(mManager->LoadSound(1, "sounds/tone"));
    EXPECT_EQ(mManager->mSourceDataSizes[1], 900u * 4);
    const std::string file = gmtest::ReadFile(CacheFile("sounds/tone"));
    EXPECT_EQ(At<uint32_t>(file, 48 + 15), 1600000100u);
    EXPECT_EQ(At<uint16_t>(file, 22), 2);
}

TEST_F(SoundCacheTest, CacheOfARemovedSourceIsRejected)
{
    Write("sounds/tone.ogg", mTone);
    ASSERT_TRUE(mManager->LoadSound(1, "sounds/tone"));
    ASSERT_FALSE(gmtest::ReadFile(CacheFile("sounds/tone")).empty());
    std::filesystem::remove(mData + "/sounds/tone.ogg");
    // A cache whose source has gone is not used: the load fails, the slot stays null and the load
    // by name returns -1.
    EXPECT_FALSE(mManager->LoadSound(1, "sounds/tone"));
    EXPECT_EQ(mManager->mSourceSounds[1], nullptr);
    EXPECT_EQ(mManager->LoadSound("sounds/tone"), -1);
}

TEST_F(SoundCacheTest, CacheCutShortIsDecodedAgain)
{
    Write("sounds/tone.ogg", mTone);
    ASSERT_TRUE(mManager->LoadSound(1, "sounds/tone"));
    const std::string whole = gmtest::ReadFile(CacheFile("sounds/tone"));
    // Dropping the last 10 bytes leaves the data chunk shorter than its declared size.
    ASSERT_TRUE(gmtest::WriteFile(CacheFile("sounds/tone"), whole.substr(0, whole.size() - 10)));
    ASSERT_TRUE(mManager->LoadSound(1, "sounds/tone"));
    EXPECT_EQ(mManager->mSourceDataSizes[1], 1400u);
    // The decode after the rejected cache writes a file equal, byte for byte, to the first one.
    EXPECT_EQ(gmtest::ReadFile(CacheFile("sounds/tone")), whole);
}

TEST_F(SoundCacheTest, WavSourceIsPreferredAndNeverCached)
{
    Write("sounds/both.wav", gmtest::PcmWav("wxyz", 1, 22050, 16));
    Write("sounds/both.ogg", mTone);
    ASSERT_TRUE(mManager->LoadSound(2, "sounds/both"));
    EXPECT_EQ(Loaded(2), "wxyz");
    // The WAV is chosen over the OGG of the same name, and nothing at all is written under the
    // per-user folder.
    EXPECT_TRUE(UserFiles().empty());
}

TEST_F(SoundCacheTest, OnlyRelativeNamesInsideTheCacheFolderAreCached)
{
    Write("ab.ogg", mTone);
    Write("sounds/esc.ogg", mTone);
    Write("../esc.ogg", mTone);
    struct Case
    {
        std::string name;
        std::string cached; // "" when no cache file may be written
        bool loads;         // a name that leaves the data folder loads nothing
    };
    const std::vector<Case> cases = {
        {"ab", "", true},
        {mData + "/sounds/esc", "", true},
        {"../esc", "", false},
        {"sounds/../../esc", "", false},
        {"sounds/./../sounds/esc", "cached/sounds/esc.wav", true},
        {"sounds\\esc", "cached/sounds/esc.wav", true},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        // The cache folder is cleared before each case, so the listing shows only what that one
        // name wrote.
        std::filesystem::remove_all(mUser + "cached");
        ASSERT_EQ(mManager->LoadSound(0, item.name), item.loads);
        const std::vector<std::string> files = UserFiles();
        if (item.cached.empty())
            EXPECT_TRUE(files.empty());
        else
            EXPECT_EQ(files, std::vector<std::string>{item.cached});
        // No case may write a cache file above the per-user folder, whatever ".." the name
        // contains.
        EXPECT_FALSE(std::filesystem::exists(mUser + "../esc.wav"));
    }
    // A drive-prefixed name and a backslash-rooted name get no cache path.
    EXPECT_EQ(mManager->GetCachePath("c:sound"), "");
    EXPECT_EQ(mManager->GetCachePath("\\sound"), "");
}

TEST_F(SoundCacheTest, LinearAuStaysSignedThroughTheCache)
{
    Write("lin.au", gmtest::AuFile(2, 8000, 1, "\x10\xF0"));
    SetTime("lin.au", 1500000000);
    ASSERT_TRUE(mManager->LoadSound(0, "lin"));
    ASSERT_TRUE(std::filesystem::exists(CacheFile("lin")));
    Write("lin.au", "gone");
    SetTime("lin.au", 1500000000);
    // The source is junk with an unchanged time, so this load comes from the cache and must keep
    // the signed 8-bit format.
    ASSERT_TRUE(mManager->LoadSound(0, "lin"));
    EXPECT_EQ(Loaded(0), "\x10\xF0");
    EXPECT_EQ(mManager->mSourceSounds[0]->mSoundHeader.format, Platform::kTwosComplementFormat);
    EXPECT_EQ(mManager->mSourceSounds[0]->mSoundHeader.sampleSize, 8);
}
} // namespace
